// The run's state as the views may read it: the active run, the queue's
// pass and what waits to start. Each record is owned and written by one
// controller (named at it, with what holds); everyone else reads it here,
// on the window's thread.
#pragma once

#include "run/keep_awake.h"
#include "run/launch.h"
#include "run/output_queue.h"
#include "run/queue.h"
#include "run/retry.h"
#include "run/run_log_file.h"
#include "run/run_request.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One pass over the queue: from OK (or a command line) with recordings in
// the queue to its summary line. Its recordings are the queue's items in
// the pass (QueueItem::inPass), fixed when it starts (and joined by what is
// handed over to it); it runs them one at a time, each started from a
// message of its own so that the window answers between them: the first in
// the list's order that waits and is not held back for a retry (retry.h).
struct QueuePass {
    bool active = false;
    bool unattended = false;    // started from a command line: no message box may hold it up
    size_t toRunWaiting = 0;    // how many of its items wait (counted at the start and after edits)
    std::wstring currentPath;   // the running item, found by path: items above it may be removed meanwhile
    std::wstring outputFolder;  // its results' folder, in full: where recordings that join it go too
    std::wstring resumeFirst;   // --resume: the interrupted recording runs first
    RetryRules rules;           // read from the settings file when it started
    bool retried = false;       // a recording failed and was tried again later
    size_t done = 0;
    size_t doneOnRetry = 0;     // of done: on a later try
    size_t failed = 0;
    size_t failedAfterTries = 0; // of failed: after every try it had
    size_t cancelled = 0;
    // The running item's engine failed; the failure is confirmed a moment
    // later, unless the session's end came meanwhile (then Windows ended
    // the engine, and the item is interrupted, not failed).
    std::optional<unsigned> failurePending;
    bool outageEnded = false;   // failures in a row outlasted every pause
    bool batteryTold = false;   // "may sleep on battery" was said for this stretch on battery
    std::wstring lastDateFolder;     // of the last item that succeeded
    std::wstring typedLabel;         // the label it runs with
    std::vector<std::wstring> taken; // names in the day's folder before it began
    bool stopRequested = false;      // Cancel between two items
    bool cancelledByUser = false;    // Cancel stopped it
    bool stopAfterThis = false;      // "Stop after this recording": the running item is the last
    bool stoppedEarly = false;       // it stopped because the engine or the output folder could not be used
    std::wstring summary;            // its summary line, once it has ended
};

// A start of the queue: OK pressed, or a command line that nobody may be
// there to answer (unattended: no message box then holds it up, the log
// tells instead). A named start runs exactly the recordings given, in their
// order (a command line's); otherwise every item waiting at the start runs,
// top to bottom.
struct QueueStart {
    RunRequest fields;
    bool unattended = false;
    bool named = false;
    std::vector<std::wstring> recordings; // a named start's, once its folders are read
    std::vector<std::wstring> alsoAdded;  // a command line's bare paths: read with it, only added
    // Another start handed it to this window: it waits for no box and holds
    // no one else up; it joins the pass that runs, or starts once the
    // window is free (startWhenFree).
    bool handedOver = false;
    // --resume: the pass the session's end interrupted goes on, its tries
    // and its pause as they were, the interrupted recording first.
    bool continuing = false;
};

// The active run: one engine at a time. Owned and written by
// run_controller.cpp only. What holds:
// - running is true from a successful start of the engine until every line
//   of that run is shown; engine holds the process exactly then;
// - cancelled and endedByCancel belong to the running run: cleared at each
//   start, set by Cancel;
// - inputsDisabled is what the controls show: true from a start (or a
//   start waiting for its folders) until the window is free again.
struct RunState {
    bool running = false;
    EngineRun engine;
    bool cancelled = false;     // Cancel was pressed: a queue stops after this run
    // Cancel ended the engine while it still ran: its exit code says nothing
    // of the recording. (An engine that had ended by itself keeps its result.)
    bool endedByCancel = false;
    unsigned lastExitCode = 0;  // of the run that ended last
    ULONGLONG startedAt = 0;    // when the running (or last) run's engine started (GetTickCount64)
    std::wstring outputFolder;  // where the most recently started run's results are expected
    std::wstring lastInput;     // the recording of the most recently started run
    bool inputsDisabled = false;
    RunLog runLog;              // the running run's log on disk (null when none could be made)
    bool logIncomplete = false; // the last run's log file could not be written whole
    std::shared_ptr<OutputQueue> output; // the running run's output, for how long it has been silent
    int silenceLimitSeconds = 0; // the running run is ended after this long without output (0: never)
    bool endedBySilence = false; // the running run was ended so
    // While a run or a pass is active: the computer stays awake, and Windows
    // names the work when it is about to end the session.
    KeepAwake awake;
    std::wstring workReason;
};

// The queue's pass. Owned and written by pass_controller.cpp only. What
// holds: while queue.active, the run inputs stay disabled, also between
// items; every run started meanwhile is the item at queue.currentPath.
struct PassState {
    QueuePass queue;
    // Windows asked to end the session: nothing new starts (no pass, no
    // item), and a run that ends is interrupted, whatever its exit code.
    // Kept across a pass's start; lifted when the session goes on.
    bool sessionHold = false;
    // Items interrupted during the hold: they wait again if it is lifted.
    std::vector<std::wstring> interruptedInHold;
};

// The starts that wait. Owned and written by pass_starts.cpp only. What holds:
// - startPending: a queue start waits for its folders to be read (OK with
//   a folder in the input field, a command line): busy already, and Cancel
//   drops it;
// - startLater: handed-over recordings that wait for the single run or the
//   start before them: they start as soon as the window is free, or join
//   the pass that start begins.
struct StartState {
    bool startPending = false;
    std::optional<QueueStart> startLater;
};

// A pass that waits, owned by pass_waits.cpp: paused after failures in a
// row, or until a failed recording may be tried again. Invariant: kind is
// None exactly while the pass does not wait; until is then meaningless.
struct PassWait {
    enum Kind { None, Pause, Retry } kind = None;
    UtcTime until = 0;
    // Windows reported the Internet back during this pause and that ended
    // it early: once per pause.
    bool endedEarly = false;
};

extern const RunState& runState;
extern const PassState& passState;
extern const StartState& startState;
extern const PassWait& passWait;

// A queue's pass is active: between its start and its summary line.
inline bool queueRunning()
{
    return passState.queue.active;
}

// A run or a queue's pass is active, or a start waits for its folders:
// the run inputs are disabled.
inline bool runBusy()
{
    return runState.running || passState.queue.active || startState.startPending;
}

// The items of the pass that have ended.
size_t finishedItems(const QueuePass& pass);
// "k of n tries" as the list and the log show it: the failed tries, a free
// probe's included, never more than the tries there are.
int triesShown(int failures, const RetryRules& rules);
// The items of this pass: those finished, the one starting or running, and
// those still to run (which the user may remove meanwhile).
size_t passTotal(const QueuePass& pass, const RunQueue& queue);

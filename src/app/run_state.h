// The run's state as the views may read it: the active run, the queue's
// pass and what waits to start. Each record is owned and written by one
// controller (named at it, with what holds); everyone else reads it here,
// on the window's thread.
#pragma once

#include "run/keep_awake.h"
#include "run/launch.h"
#include "run/queue.h"
#include "run/run_log_file.h"
#include "run/run_request.h"

#include <optional>
#include <string>
#include <vector>

// One pass over the queue: from OK (or a command line) with recordings in
// the queue to its summary line. It runs the items of toRun in that order,
// one at a time, each started from a message of its own so that the window
// answers between them; an item that has gone from the list or no longer
// waits by its turn is passed over.
struct QueuePass {
    bool active = false;
    bool unattended = false;    // started from a command line: no message box may hold it up
    std::vector<std::wstring> toRun; // paths of the items still to start, in order
    size_t toRunWaiting = 0;    // how many of them wait (counted at the start and after edits)
    std::wstring currentPath;   // the running item, found by path: items above it may be removed meanwhile
    size_t done = 0;
    size_t failed = 0;
    size_t cancelled = 0;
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
    std::wstring outputFolder;  // where the most recently started run's results are expected
    bool inputsDisabled = false;
    RunLog runLog;              // the running run's log on disk (null when none could be made)
    // While a run or a pass is active: the computer stays awake, and Windows
    // names the work when it is about to end the session.
    KeepAwake awake;
    std::wstring workReason;
};

// The queue's pass and the starts that wait. Owned and written by
// pass_controller.cpp only. What holds:
// - while queue.active, the run inputs stay disabled, also between items;
//   every run started meanwhile is the item at queue.currentPath;
// - startPending: a queue start waits for its folders to be read (OK with
//   a folder in the input field, a command line): busy already, and Cancel
//   drops it;
// - startLater: handed-over recordings that wait for the single run or the
//   start before them: they start as soon as the window is free, or join
//   the pass that start begins.
struct PassState {
    QueuePass queue;
    bool startPending = false;
    std::optional<QueueStart> startLater;
};

extern const RunState& runState;
extern const PassState& passState;

// A queue's pass is active: between its start and its summary line.
inline bool queueRunning()
{
    return passState.queue.active;
}

// A run or a queue's pass is active, or a start waits for its folders:
// the run inputs are disabled.
inline bool runBusy()
{
    return runState.running || passState.queue.active || passState.startPending;
}

// The items of the pass that have ended.
size_t finishedItems(const QueuePass& pass);
// The items of this pass: those finished, the one starting or running, and
// those still to run (which the user may remove meanwhile).
size_t passTotal(const QueuePass& pass, const RunQueue& queue);

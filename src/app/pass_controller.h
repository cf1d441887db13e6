// The queue's pass: the items one after another (each from a message of
// its own), tried again and paused as the retry rules say, where a run ends
// (runShown: a single run, or an item of the pass), and the window or the
// session going during a run. Its starts are pass_starts.h's. Owns
// PassState (run_state.h). All of it on the window's thread.
#pragma once

#include "app/queue_controller.h"
#include "app/run_state.h"

// A start's checks passed: the pass begins with the waiting items at
// toRun (waiting of them), its results below the start's output folder, the
// names taken in the day's folder avoided; the window is busy from now on.
void beginRunningPass(const QueueStart& start, const std::vector<std::wstring>& toRun, size_t waiting,
    std::vector<std::wstring> taken);
// Recordings handed over while the pass runs join it, each once.
void joinRunningPass(const std::vector<std::wstring>& recordings);

// WM_NEXT_ITEM: the pass goes on with its next item, or ends.
void startNextItem();

// The user changed the list during a pass: its count of what is left follows.
void recountPass();
// The pass's progress changed: the power request names where it stands.
void followPassProgress();

// Every line of the run is shown: the one place where a run ends. Logs
// "Done." or the failure with its exit code; then a single run goes idle and
// opens its result folder, while a queue's item is marked and the pass goes
// on with its next item or ends with its summary.
void runShown(unsigned exitCode);

// Cancel during a run: the engine is ended, and a pass stops after it.
void cancelRunningItem();
// Cancel between two items or during a pause: the pass ends, the rest waits.
void stopPassBetweenItems();
// A run or a pass has just ended, or Cancel stopped one: an idle Cancel
// within a moment of it was meant for it.
void noteRunEnded();
bool runEndedAMomentAgo();

// The window is closing: ends the engine and everything it started.
void endRunForClose();

// The session ends: the run ends as the window goes (its item interrupted,
// or kept with its result when the engine had ended), and nothing more
// starts. True when a pass was active.
bool stopForSessionEnd();

// "Stop after this recording": the running item finishes and the rest of
// the pass waits; chosen again, the pass goes on. During a pause the pass
// ends at once.
void toggleStopAfterThis();

// The timer after an item's engine failed: the failure is confirmed (marked,
// counted, tried again later or not) and the pass goes on.
void confirmFailure();
// Try now: a pause, or a wait for a recording's next try, ends now.
void tryNow();
// From Windows' question whether the session may end until its end, or
// until it said the session goes on: nothing new starts, and a run that
// ends is interrupted. Lifted, the pass goes on.
void holdForSessionEnd(bool hold);
// At a pass's start, and when the power source changes: the log says once
// that the computer may sleep on battery.
void tellIfOnBattery();

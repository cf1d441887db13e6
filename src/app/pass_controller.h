// The queue's pass and the starts of it: OK or a command line with
// recordings in the queue, the items one after another (each from a message
// of its own), where a run ends (runShown: a single run, or an item of the
// pass), Cancel, and the window going during a run. Owns PassState
// (run_state.h). All of it on the window's thread.
#pragma once

#include "app/queue_controller.h"
#include "app/run_state.h"

// OK with items in the queue: adds the input field's file, checks once what
// every item needs (the output folder among it), and runs the pass with the
// output root, speaker count and clips of the request. False when nothing
// started. A folder in the input field is read first, on its own thread;
// the queue then starts when its recordings are in. An unattended start
// checks the items' folder names without message boxes: an item whose
// name cannot be used fails alone when its turn comes.
bool startQueue(const QueueStart& start);

// WM_NEXT_ITEM: the pass goes on with its next item, or ends.
void startNextItem();

// WM_PATHS_EXPANDED: folders read on another thread are in. Their
// recordings join the queue (queue_controller.h); a start that waited for
// them begins now, when it is still wanted: a command line's runs exactly
// what it names, a handed-over one joins the running pass or waits for the
// window to be free.
void takeArrivedPaths(PathsArrived* arrived);

// A handed-over start whose recordings are read: joins the running pass,
// waits for the window to be free (a single run, another start reading its
// folders), or starts now.
void startWhenFree(const QueueStart& start);
// WM_START_LATER: the window is free, and what waited starts.
void startWhatWaited();

// A queue start waits for its folders to be read: busy from now on.
void beginPendingStart();

// The user changed the list during a pass: its count of what is left follows.
void recountPass();
// The pass's progress changed: the power request names where it stands.
void followPassProgress();

// Every line of the run is shown: the one place where a run ends. Logs
// "Done." or the failure with its exit code; then a single run goes idle and
// opens its result folder, while a queue's item is marked and the pass goes
// on with its next item or ends with its summary.
void runShown(unsigned exitCode);

// The Cancel button: stops the active run (and with it the queue's pass,
// also between two items); while idle it closes the window, except within a
// moment of a run's or a queue's end, or of a Cancel that stopped one (the
// click was meant for the run).
void cancelOrClose();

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

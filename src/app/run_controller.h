// "A run": one engine at a time, started for a single recording or for an
// item of the queue (pass_controller.h decides which, and where a run
// ends). Here: the engine's start with its log and log file, its end,
// Cancel's end of it, keeping the computer awake while work runs, and the
// run inputs' busy state. All of it on the window's thread.
#pragma once

#include "app/open_folder.h"
#include "app/run_state.h"
#include "run/launch.h"
#include "run/run_request.h"
#include "text/catalogue.h"

#include <optional>
#include <string>

// What stops a run or a pass, in a message box over the window.
void refuse(const Refusal& refusal);

// A single run of the request (the window's fields): checks the input and
// what a run needs, telling the user in a message box when something fails.
// Refuses silently while a run or a queue is active. True when the engine runs.
bool launchRun(const RunRequest& request);

// Starts a checked request: remembers the paths and choices, starts the
// engine with its output going to the log (and the run's log file), and
// logs the start line and the output folder. Nothing is told when it could
// not start.
StartResult startRun(const RunRequest& request);

// Every line of the run is shown: the engine is released, "Done." or the
// failure with its exit code is logged, and the run's log file ends with it.
void finishRun(unsigned exitCode);
// After finishRun, for a single run: the window is free again and the
// result folder opens.
void endSingleRun();

// A run's last line, also its log file's.
void logRunEnd(unsigned exitCode);

// Cancel during a run: ends the engine and everything it started (once).
void cancelRun();

// The silence timer: a run whose engine has printed nothing for the limit
// (item_silence_limit_s) is ended as Cancel ends it, and counts as failed.
void checkSilence();

// The window goes (closed, or the session ends) during a run: the engine is
// ended. One that had ended by itself keeps its result: its last lines are
// kept now, not shown, and logged with its end (exitCode). One still
// running: the log's last line says why (whyStopped). Then the caller marks
// its item, and closeRunAsWindowGoes ends the log file with it.
struct RunAsWindowGoes {
    bool wasRunning = false;
    std::optional<unsigned> exitCode; // the engine had ended by itself
};
RunAsWindowGoes stopRunAsWindowGoes(TextId whyStopped);
void closeRunAsWindowGoes();
// The window has gone: nothing of a run is left.
void forgetRun();

// Work runs (a run, or a pass between its items too): the computer stays
// awake (unless keep_awake is false in the settings file), and Windows
// names the work when it is about to end the session.
void workGoesOn(const std::wstring& reason);
void workEnded();

// Disables the inputs of a run while it is active; Cancel stays enabled.
// Free again, what another start handed over meanwhile starts
// (WM_START_LATER).
void setBusy(bool busy);

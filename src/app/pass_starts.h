// The starts of the queue's pass: OK or a command line with recordings in
// the queue, handed-over work that waits for the window to be free, the
// folders a start waits for, and Cancel, which stops a run, a start or a
// pass. Owns StartState (run_state.h); the pass itself is
// pass_controller's. All of it on the window's thread.
#pragma once

#include "app/folder_reader.h"
#include "app/run_state.h"

// OK with items in the queue: adds the input field's file, checks once what
// every item needs (the output folder among it), and runs the pass with the
// output root, speaker count and clips of the request. False when nothing
// started. A folder in the input field is read first, on its own thread;
// the queue then starts when its recordings are in. An unattended start
// checks the items' folder names without message boxes: an item whose
// name cannot be used fails alone when its turn comes.
bool startQueue(const QueueStart& start);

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

// The Cancel button: stops the active run (and with it the queue's pass,
// also between two items or during a pause), or a start that waits for its
// folders; while idle it closes the window, except within a moment of a
// run's or a queue's end, or of a Cancel that stopped one (the click was
// meant for the run).
void cancelOrClose();

// The window has gone, and what waited to start with it.
void forgetStarts();

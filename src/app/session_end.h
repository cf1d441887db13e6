// When Windows ends the session (a log-off, a restart for an update), and
// the queue's return after it (--resume). All of it on the window's thread.
#pragma once

// Windows asks whether the session may end: while work runs it is told
// what runs (it shows it while the program holds the end up), and the
// session may end. During a pass nothing new starts from now on, and an
// HKCU RunOnce value brings the window back at the next sign-in.
void sessionMayEnd();
// The session goes on after all (WM_ENDSESSION with FALSE: endCancelled,
// or no end came within half a minute): the pass goes on; when Windows
// said so, nothing comes back at sign-in.
void sessionGoesOn(bool endCancelled);

// The session ends: within Windows' few seconds the engine is ended as
// Cancel does, the running item is marked interrupted, queue.json saved and
// the run's log file written whole. Nothing more starts, and no countdown:
// the window closes next. A pass comes back after the restart (--resume:
// resumeQueue).
void endSession();

// --resume: the interrupted item runs again, then the waiting ones, with
// the choices they were queued with; nothing else starts by itself.
void resumeQueue();

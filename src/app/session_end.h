// When Windows ends the session (a log-off, a restart for an update), and
// the queue's return after it (--resume). All of it on the window's thread.
#pragma once

// Windows asks whether the session may end: while work runs it is told
// what runs (it shows it to the user), and the session may end.
void sessionMayEnd();

// The session ends: within Windows' few seconds the engine is ended as
// Cancel does, the running item is marked interrupted, queue.json saved and
// the run's log file written whole. Nothing more starts, and no countdown:
// the window closes next. A pass comes back after the restart (--resume:
// resumeQueue).
void endSession();

// --resume: the interrupted item runs again, then the waiting ones, with
// the choices they were queued with; nothing else starts by itself.
void resumeQueue();

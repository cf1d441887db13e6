// A pass that waits (run_state.h, PassWait): the timer that ends the wait,
// Try now, and Windows' report that the Internet is back, which ends a
// pause early. When a wait ends the pass goes on through WM_NEXT_ITEM. All
// of it on the window's thread, except the network's callback, which only
// posts a message.
#pragma once

#include "app/run_state.h"

#include <string>

// The pass waits until then (UTC).
void waitForPass(PassWait::Kind kind, UtcTime until);
// The wait's timer: ends it once its time has come.
void passWaitDue();
// Try now, Cancel, Stop after this recording: the wait ends at once.
void endPassWait();
// The pass has ended: it waits for nothing any more.
void stopPassWait();
// Whether a pause was ended before its time (the Internet back, Try now):
// the next step then ends it. Asking clears it.
bool takeEarlyWake();

// WM_NETWORK_HINT: Windows reported the Internet (wParam 1) or none (0).
// A pause ends early once the Internet's return has held a few seconds.
void networkReported(bool internet);
void networkSettled();

// Hears Windows' connectivity hints (Windows 10 2004 and later; where the
// function is missing, nothing is heard) and stops hearing them.
void watchNetwork();
void stopWatchingNetwork();

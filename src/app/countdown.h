// What the computer does when a pass is done (nothing, sleep, shut down),
// and the countdown before it does it. Owns the choice and whether a
// countdown is due; all of it on the window's thread.
#pragma once

#include "run/when_done.h"

// The choice; not remembered across starts.
void chooseWhenDone(WhenDone what);
WhenDone whenDoneChoice();

// A pass ended as asked (not cancelled, not stopped, the engine started):
// its countdown comes from a message of its own, when a choice was made.
void countdownAfterPass();

// WM_WHEN_DONE: after a pass that ended as asked, a box counts down before
// the computer sleeps or shuts down; its Cancel keeps the computer on. It
// waits for an open box of the window's, and never opens while work runs.
void countDownWhenDone();

// Someone is there after all (they handed the window work): an open
// countdown ends as if its Cancel were pressed; one still to come does not
// open.
void stopCountdown();

// The session ends or the window goes: no countdown comes.
void dropCountdown();

// A pass ended as asked and its countdown is still to come.
bool countdownIsDue();

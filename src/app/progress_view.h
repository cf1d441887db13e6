// The window's title and taskbar button as the run and the queue's pass
// stand, and the notice of a pass's end that nobody saw. A view: it reads
// the run's and the queue's state and commands nothing.
#pragma once

#include <string>

// "(2/5) " while a pass runs, for the window's title; empty otherwise.
std::wstring queueTitlePrefix();

// A pass's progress: the title counts, the taskbar fills (red once an item
// failed, yellow while it stops).
void showPassProgress();
// A single run: the taskbar moves while it runs, and shows how it ended
// (flashing when the window is not in front).
void showRunStarted();
void showRunEnded();
// A pass ended: the title loses its count, the taskbar shows the outcome,
// and whoever left the queue to run alone hears of its end.
void showPassEnded();

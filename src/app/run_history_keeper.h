// How long runs took, for the queue's estimate: each successful run's
// duration is kept in run_history.json (run/run_history.h) with its
// recording's size, and the waiting items are estimated from it. Neither a
// controller nor a view: it changes no state the window shows, and the
// views may ask it for estimates. On the window's thread.
#pragma once

#include <optional>
#include <string>

// A run of the recording succeeded after so many seconds (from the
// engine's start to its end): kept in run_history.json. A file that cannot
// be written costs only the estimate.
void keepRunDuration(const std::wstring& recording, double seconds);

// The estimate uses a recording's playing time where the shell's property
// system knows it (read lazily, on a thread of its own, which posts
// WM_MEDIA_DURATIONS to the main window when some are known), else its size.

// The seconds until the waiting item at index is done, when the items
// before it run first (each waiting one in list order, as they run);
// nothing before three runs succeeded, or for an item that does not wait.
std::optional<double> secondsUntilDone(size_t index);

// The seconds the running pass still needs: its waiting items, what
// remains of the running one and of a pause; nothing without an estimate
// or anything left.
std::optional<long long> passSecondsLeft();

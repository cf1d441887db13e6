// Dropped, picked and handed-over files and folders, read on threads of
// their own (a large or a network folder may take long; never on the
// window's thread), with the count found so far for the list. Owns the
// batches being read; what is read joins the queue (queue_controller.h).
// On the window's thread, except the reading itself.
#pragma once

#include "app/run_state.h"
#include "run/queue.h"

#include <optional>
#include <string>
#include <vector>

// What a thread that read folders hands the window: the paths sorted out,
// and the start of the queue to make once they are in, if any.
struct PathsArrived {
    ExpandedPaths expanded;
    std::optional<QueueStart> thenStart;
    ExpandedPaths alsoAdded; // the start's bare paths, sorted out
    unsigned long long batch = 0; // which addToRunQueueLater it answers
};

// Adds files and the recordings of folders (with their subfolders), each
// once, the folders read on a thread of their own: the window receives
// WM_PATHS_EXPANDED with a PathsArrived and passes it to the pass
// controller's takeArrivedPaths (which then owns it). A lead file (the one
// the user put in the input field) goes first, whatever its type, when
// anything else is added. A folder without recordings, or one that cannot
// be read, is told in a message box (in the log only for an unattended
// start); files that are not recordings are counted in one log line. A
// start to make waits until the folders are in (whoever makes it has made
// it pending). own: the choices a command line gave every recording of its
// start (also those listed already, unless running).
void addToRunQueueLater(std::vector<std::wstring> paths, std::wstring lead = {},
    std::optional<QueueStart> thenStart = {}, OwnChoices own = {});

// The answer of a reading thread arrived: the choices its start gave its
// recordings; nothing when it is from before the queue was closed (its
// paths were kept then).
std::optional<OwnChoices> takeArrival(unsigned long long batch);

// The window is going (closed, or the session ends) while folders are
// still being read: the paths given are read here and now and join the
// queue, waiting, and the threads' late answers are ignored. When the
// session ends there is no time to list a large folder: the paths are kept
// as given in queue.json and read at the next start.
void keepWhatIsBeingRead(bool sessionEnds = false);

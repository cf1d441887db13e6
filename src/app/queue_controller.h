// The queue of recordings the window shows, kept in queue.json: recordings
// added (dropped, picked, given on the command line), edits from the list,
// and the item states the run controller reports. The list view reads it;
// every change goes through the functions here. All of it on the window's
// thread, except the reading of folders.
#pragma once

#include "app/queue_state.h"
#include "app/run_state.h"
#include "run/engine_contract.h"
#include "run/queue.h"

#include <optional>
#include <string>
#include <vector>

// The queue (runQueue, queue_state.h) is owned and written by
// queue_controller.cpp only. What holds: no two items share a path (as
// Windows compares paths); at most one item is Running, and only while the
// pass controller runs it; the file is written after every change, when
// this window keeps it (queue_file.h). Every change is told to the window
// (changes.h), which shows it.

// At start: the saved queue, the item that was running marked interrupted;
// what there is to tell goes to the log.
void loadSavedQueue();

// What was still being read when the last session ended, to be read now.
std::vector<std::wstring> takePathsToRead();
// The session ends: these are kept as given, to be read at the next start.
void keepPathsToRead(const std::vector<std::wstring>& paths);
// A save held back, one waiting for a file another program held, or one
// that failed (a full disk, a locked file), now: the session ends, and the
// process with it. Also now and then while a save is owed (by timer).
void saveQueueIfPending();
// The user closes the window: what is not saved yet is saved, tried again
// for about a second; false when the file still lags behind the queue.
bool settleQueueSave();
// The window is going: the queue is forgotten, and so is the claim on its file.
void closeQueue();

// This window keeps queue.json; another one's list lives in memory only,
// and tries now and then to keep the file (claimQueueFileAgain, by timer):
// when the keeper has gone, its saved items are taken in before this
// window's own.
bool queueFileKept();
void claimQueueFileAgain();

// Adds what was found (and what a start's bare paths gave, when given),
// then tells what was not. Returns whether the window is still there
// afterwards (it may close while a box of the telling is open).
bool addArrivedPaths(const ExpandedPaths& expanded, const ExpandedPaths* alsoAdded, bool quiet, const OwnChoices& own);

// Longer paths would not fit on the engine's command line.
constexpr size_t LONGEST_QUEUED_PATH = COMMAND_LINE_LIMIT - 1024;
// How many items wait that are none of the paths.
size_t waitingItemsBesides(const std::vector<std::wstring>& paths);

// The queue changed: saved, shown, and a running pass's title and taskbar follow.
void queueEdited();

// For the run controller's pass.
// A saved queue that could not be read before joins now if it can.
void takeInSavedQueueIfPending();
// Files already sorted out join the queue at once, each once (the input
// field's file at OK, whatever its type).
void addRecordingsNow(const std::vector<std::wstring>& files);
// Files and folders (read here and now) join the queue, waiting.
void addPathsNow(const std::vector<std::wstring>& paths, const OwnChoices& own = {});
// The pass's choices and labels for every waiting item (see assignLabels).
void prepareQueueItems(const RunRequest& fields, const std::vector<std::wstring>& taken);
// The items at these paths that wait, in this order.
std::vector<QueueItem> waitingItemsOf(const std::vector<std::wstring>& paths);
// The running item at path: its label and the folder claimed for it, then
// how it ended (Waiting when it never started). False when no such item
// runs (the user removed it).
void setRunningItemLabel(const std::wstring& path, const std::wstring& label, const std::wstring& folder);
bool markRunningItem(const std::wstring& path, ItemState state, unsigned exitCode = 0,
    const std::wstring& resultFolder = {});
// The running item's log on disk, for its list's Open log.
void setRunningItemLog(const std::wstring& path, const std::wstring& logFile);
// After Windows restarted the program: interrupted items wait again; the
// paths of them, then of the items that waited already, in list order.
std::vector<std::wstring> resumableItems();
// Recordings named on a command line that finished before wait again; how
// many did.
size_t makeWaitAgain(const std::vector<std::wstring>& paths);
// Writes queue.json now, also when a save was held back a moment ago.
void saveQueueNow();

// The pass's items (see RunQueue's items: inPass, tries, output folder).
// A pass begins with the waiting items at paths, their results going below
// outputFolder (a full path); continuing one that the session's end
// interrupted keeps its tries and its pause.
void beginPassItems(const std::vector<std::wstring>& paths, const std::wstring& outputFolder, bool continuing);
// Handed-over recordings join the running pass.
void joinPassItems(const std::vector<std::wstring>& paths, const std::wstring& outputFolder);
// How many of the pass's items still wait.
size_t passItemsWaiting();
// The pass as the retry rules see it, and their counters kept.
RetryState passRetryState();
void keepPassRetryState(const RetryState& state);
// The item's place in the list.
std::optional<size_t> itemIndexOf(const std::wstring& path);
// The waiting item at index, now running.
std::optional<QueueItem> beginItemAt(size_t index);
// What the list says beside the running item's state: its recording was not
// found, its log file could not be written whole.
void noteRunningItem(const std::wstring& path, bool notFound, bool logIncomplete);

// For the list: the items at the indexes that are not running go; failed,
// cancelled and interrupted ones wait again; finished ones go.
void removeQueueItems(const std::vector<size_t>& indexes);
void runQueueItemsAgain(const std::vector<size_t>& indexes);
void clearFinishedQueueItems();
// The list's own choices for the waiting items at the indexes (the others
// show what they ran with and keep it); the labels follow, so no two
// folders clash. A label is one folder name (checked by whoever asks);
// an empty one gives the window's label back.
void setOwnSpeakerCount(const std::vector<size_t>& indexes, int count);
void setOwnClips(const std::vector<size_t>& indexes, bool makeClips);
void setOwnLabel(const std::vector<size_t>& indexes, const std::wstring& label);
void dropOwnChoices(const std::vector<size_t>& indexes);
// The user's order: the items at the indexes move together (see moveItems,
// moveItemsBefore); the selection stays on them. Their new indexes.
std::vector<size_t> moveQueueItems(const std::vector<size_t>& indexes, MoveTo where);
std::vector<size_t> moveQueueItemsBefore(const std::vector<size_t>& indexes, size_t row);

// The queue of recordings that run one after another: its rules, free of
// windows and files so they can be tested directly. The list control shows
// it; the launch runs one item at a time; queue.json keeps it across starts.
#pragma once

#include "run/retry.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ItemState { Waiting, Running, Done, Failed, Cancelled, Interrupted };

// Choices a recording was given of its own (by the command line that added
// it), which win over the queue's. Invariants: speakerCount is 2..10; label
// is one folder name (isValidFolderName), never empty.
struct OwnChoices {
    std::optional<int> speakerCount;
    std::optional<bool> makeClips;
    std::optional<std::wstring> label; // in place of the queue's typed label
};

struct QueueItem {
    std::wstring path;
    std::wstring label; // what the engine gets with --label; unique among the queue's items
    ItemState state = ItemState::Waiting;
    unsigned exitCode = 0;     // when failed
    std::wstring resultFolder; // when done (and while it runs: the folder claimed for it)
    std::wstring logFile;      // its run's log on disk, once it started
    OwnChoices own;
    // The output folder it runs with, as a full path: fixed when its pass
    // starts, so a later change of the current folder or of the field
    // cannot send a retry somewhere else.
    std::wstring outputFolder;
    // Its part in the running pass (see retry.h). Invariant: triesUsed <=
    // failures; lastFailure is set exactly when failures > 0.
    bool inPass = false;
    int triesUsed = 0;
    int failures = 0;
    std::optional<UtcTime> lastFailure;
    // What the list says of it beside its state: its recording was not
    // there when its turn came; its run's log file could not be written whole.
    bool notFound = false;
    bool logIncomplete = false;
};

// What every item of a queue runs with: set when OK is pressed.
// Invariant: pauseEnd is set only while pauseLevel > 0.
struct RunQueue {
    std::vector<QueueItem> items;
    std::wstring outputRoot;
    std::wstring typedLabel; // the name label typed at OK, which the items' labels begin with
    int speakerCount = 2;
    bool makeClips = false;
    // The running pass's outage state (see RetryState), kept across a restart.
    int retryRow = 0;
    int pauseLevel = 0;
    std::optional<UtcTime> pauseEnd;
    // Files and folders that were still being read when the session ended,
    // as they were given: read at the next start (listing a large folder
    // would outlast the few seconds Windows gives).
    std::vector<std::wstring> toRead;
};

// What an item runs with: its own choices, else the queue's.
struct ItemChoices {
    int speakerCount = 2;
    bool makeClips = false;
    std::wstring typedLabel;
};
ItemChoices choicesFor(const RunQueue& queue, const QueueItem& item);

// A pass starts with the waiting items at paths: each joins it with no
// tries used and its output folder fixed as outputFolder (a full path, so a
// later start from another folder sends its results to the same place),
// and the outage state starts afresh; every other item leaves any earlier
// pass. Continuing a pass (after Windows ended the session), an item that
// was in it keeps its tries and its folder, and the pass its pause.
void beginPass(RunQueue& queue, const std::vector<std::wstring>& paths, const std::wstring& outputFolder, bool continuing);

// The pass as the retry rules see it: an item is pending when it is in the
// pass and waiting. keepRetryState writes the rules' counters back (row,
// pause, each item's tries, failures and last failure); the items' states
// stay the caller's, who sets them from afterOutcome's answer.
RetryState retryStateOf(const RunQueue& queue);
void keepRetryState(RunQueue& queue, const RetryState& state);

// Where selected items move. Several move together and keep their order;
// an item that is running keeps its place, the others move around it.
enum class MoveTo { Up, Down, Top, Bottom };
// Returns the moved items' new indexes, in order (a running one's too, unmoved).
std::vector<size_t> moveItems(RunQueue& queue, std::vector<size_t> indexes, MoveTo where);
// A drag: the selected items go together, in their order, to just before
// the item at row (after the last item when row is the item count),
// running items keeping their places as above.
std::vector<size_t> moveItemsBefore(RunQueue& queue, std::vector<size_t> indexes, size_t row);

// As Windows compares paths: ordinal, ignoring case.
bool samePath(std::wstring_view left, std::wstring_view right);
// The form in which two paths that samePath finds equal are equal: upper
// case by the invariant table.
std::wstring pathKey(const std::wstring& path);

// A file the recording filter of the input picker lists.
bool isRecording(std::wstring_view path);

// In the order Explorer shows names: numbers by value ("2.wav" before
// "10.wav"), ignoring case.
void sortLikeExplorer(std::vector<std::wstring>& paths);

// A subfolder is entered unless it is another name for a folder somewhere
// else (a junction, a symbolic link, a mounted volume), which could lead
// back up; a reparse point that stands for the folder itself (a cloud
// folder whose files are kept online, say) is entered like any folder.
bool entersFolder(unsigned long attributes, unsigned long reparseTag);

// The recordings in a folder and its subfolders, as Explorer lists them
// (each folder's subfolders first, then its files, in Explorer's name
// order); hidden and system files and folders are left out. Files that are
// not recordings are counted in skipped; unreadable tells whether a folder
// could not be read.
struct FolderScan {
    std::vector<std::wstring> recordings;
    size_t skipped = 0;
    bool unreadable = false;
};
// found, when given, counts the recordings as they are found, for a
// window that shows the progress of a long reading.
FolderScan recordingsIn(const std::wstring& folder, std::atomic<size_t>* found = nullptr);

// The names of everything in a folder, nothing when it cannot be listed:
// the result folders of the day that exist already, which a queue's labels
// avoid.
std::vector<std::wstring> namesIn(const std::wstring& folder);

// What a drop, a pick or a command line gives, sorted out: the recordings
// (a folder's as above, in the order given), and what is told about the
// rest. Every path is made full first ("." and ".." resolved, against the
// current folder, short names made long), so one file given in two
// spellings is one recording.
// Touches the file system only, so it may run on any thread.
struct ExpandedPaths {
    std::vector<std::wstring> recordings;
    size_t skipped = 0;                  // files that are not recordings
    std::vector<std::wstring> missing;   // nothing there
    std::vector<std::wstring> tooLong;   // longer than a command line can carry
    std::vector<std::wstring> unreadable; // folders that could not be listed
    std::vector<std::wstring> empty;      // folders without recordings
};
ExpandedPaths expandPaths(const std::vector<std::wstring>& paths, size_t longestPath,
    std::atomic<size_t>* found = nullptr);

// Appends the files that are not queued yet, in their order, as waiting
// items; returns how many were added.
size_t addToQueue(RunQueue& queue, const std::vector<std::wstring>& files);

// The saved queue, read late (it could not be read at start), joins the
// queue: its items first, as they were there first, then the items added
// since; a file in both stays as the queue has it. An empty queue takes the
// saved one's output root, speaker count and clips too, and its pass's
// outage state.
void takeInSaved(RunQueue& queue, RunQueue saved);

// An item's label: its stem, or "<typed>-<stem>" when a label was typed.
std::wstring itemLabel(std::wstring_view typed, std::wstring_view path);

// The label of a later item whose name is taken: "x (2)", "x (3)", ...
std::wstring numberedLabel(std::wstring_view base, int number);

// Gives the waiting items their labels, so that no two items of the queue
// (nor a name in taken: result folders of the day that exist already) share
// one: a later one gets " (2)", " (3)" and so on. Names compare as Windows
// compares folder names. An item's own label is its name itself (numbered
// the same way on a clash).
void assignLabels(RunQueue& queue, std::wstring_view typed, const std::vector<std::wstring>& taken);

// The first waiting item from the top, or none.
std::optional<size_t> nextWaiting(const RunQueue& queue);

// After a restart: the item that was running was interrupted.
void markInterrupted(RunQueue& queue);

// Failed, cancelled and interrupted items (and done ones too, when a command
// line names them) wait again; others stay as they are.
void runAgain(RunQueue& queue, const std::vector<size_t>& indexes, bool alsoDone = false);

// Removes the items at the indexes that are not running.
void removeItems(RunQueue& queue, std::vector<size_t> indexes);

// Removes done, failed and cancelled items.
void clearFinished(RunQueue& queue);

struct QueueSummary {
    size_t done = 0;
    size_t failed = 0;
    size_t cancelled = 0;
    size_t notRun = 0; // waiting or interrupted
};
QueueSummary summarize(const RunQueue& queue);

// queue.json: the items (path, label, state, exit code, result folder, log
// file, own choices, output folder, their part in the pass) and what they
// run with, with the pass's outage state; never any account value.
std::string queueToJson(const RunQueue& queue);

// A saved queue as read. An entry that is no item of a queue (no path, an
// unknown state, members of the wrong type) costs only itself: it is left
// out and counted, the first one named. A later entry for a recording that
// is there already (as Windows compares paths) is left out too, as adding
// it would. Choices of the wrong type or out of range read as the defaults;
// an item's own choice that is so (a speaker count out of 2..10, a label
// that is no folder name) is dropped, costing only itself. A file written
// before items had own choices or a pass reads as it always did.
struct SavedQueue {
    RunQueue queue;
    size_t leftOut = 0;
    std::wstring firstLeftOut;       // its path, when it had one
    size_t firstLeftOutPosition = 0; // counted from 1
};
// Nothing when the text is no such document at all (not JSON, no object, no
// list of items).
std::optional<SavedQueue> queueFromJson(std::string_view text);

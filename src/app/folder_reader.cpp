#include "app/folder_reader.h"

#include "app/queue_controller.h"
#include "app/window_state.h"
#include "util/paths.h"

#include <atomic>
#include <map>
#include <memory>
#include <thread>

namespace {

// Folders being read on threads of their own, and the recordings found in
// them so far: while it lasts, the list shows the count and the pointer its
// busy shape.
size_t readingThreads = 0;
std::atomic<size_t> recordingsFound{0};
// The paths each reading thread was given, until its answer is taken.
std::map<unsigned long long, std::vector<std::wstring>> beingRead;
// The own choices a start gave its batch.
std::map<unsigned long long, OwnChoices> batchChoices;
unsigned long long lastBatch = 0;
constexpr UINT PROGRESS_SHOWN_EVERY_MS = 250;

} // namespace

void addToRunQueueLater(std::vector<std::wstring> paths, std::wstring lead, std::optional<QueueStart> thenStart, OwnChoices own)
{
    HWND window = mainState.mainWindow;
    // Kept here too until the thread's answer arrives: the window may close
    // (or the session end) first, and what was dropped or handed over must
    // not go with the thread.
    const unsigned long long batch = ++lastBatch;
    std::vector<std::wstring>& kept = beingRead[batch];
    if (own.speakerCount || own.makeClips || own.label) {
        batchChoices[batch] = std::move(own);
    }
    if (!lead.empty()) {
        kept.push_back(lead);
    }
    kept.insert(kept.end(), paths.begin(), paths.end());
    if (thenStart) {
        kept.insert(kept.end(), thenStart->alsoAdded.begin(), thenStart->alsoAdded.end());
    }
    if (readingThreads++ == 0) {
        recordingsFound = 0;
        SetTimer(window, QUEUE_PROGRESS_TIMER_ID, PROGRESS_SHOWN_EVERY_MS, nullptr);
    }
    // Reading a large or a network folder may take long: never on the
    // window's thread. The window takes the result when it arrives; if the
    // window has gone meanwhile, the result goes with the thread (the paths
    // were read again and kept as it went).
    std::thread([window, batch, paths = std::move(paths), lead = std::move(lead), thenStart = std::move(thenStart)] {
        auto arrived = std::make_unique<PathsArrived>(
            PathsArrived{expandPaths(paths, LONGEST_QUEUED_PATH, &recordingsFound), thenStart});
        arrived->batch = batch;
        if (thenStart && !thenStart->alsoAdded.empty()) {
            arrived->alsoAdded = expandPaths(thenStart->alsoAdded, LONGEST_QUEUED_PATH, &recordingsFound);
        }
        std::vector<std::wstring>& recordings = arrived->expanded.recordings;
        if (!lead.empty() && !recordings.empty()) {
            recordings.insert(recordings.begin(), longNamePath(lead));
        }
        if (PostMessageW(window, WM_PATHS_EXPANDED, 0, reinterpret_cast<LPARAM>(arrived.get()))) {
            arrived.release(); // the window's now
        }
    }).detach();
}

std::optional<size_t> recordingsBeingRead()
{
    if (readingThreads == 0) {
        return std::nullopt;
    }
    return recordingsFound.load();
}

std::optional<OwnChoices> takeArrival(unsigned long long batch)
{
    if (beingRead.erase(batch) == 0) {
        return std::nullopt;
    }
    OwnChoices own;
    if (const auto given = batchChoices.find(batch); given != batchChoices.end()) {
        own = std::move(given->second);
        batchChoices.erase(given);
    }
    if (readingThreads > 0 && --readingThreads == 0) {
        KillTimer(mainState.mainWindow, QUEUE_PROGRESS_TIMER_ID);
    }
    return own;
}

void keepWhatIsBeingRead(bool sessionEnds)
{
    for (auto& [batch, batchPaths] : beingRead) {
        const auto own = batchChoices.find(batch);
        if (sessionEnds && own == batchChoices.end()) {
            keepPathsToRead(batchPaths);
        } else {
            addPathsNow(batchPaths, own == batchChoices.end() ? OwnChoices{} : own->second);
        }
    }
    beingRead.clear();
    batchChoices.clear();
    readingThreads = 0;
}

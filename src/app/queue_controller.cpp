#include "app/queue_controller.h"

#include "app/changes.h"
#include "app/log_pane.h"
#include "app/window_state.h"
#include "run/queue_file.h"
#include "text/catalogue.h"
#include "util/paths.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <unordered_map>
#include <unordered_set>

namespace {

RunQueue theQueue;
QueueFile queueFile;


// How often a window that does not keep queue.json tries to.
constexpr UINT CLAIM_AGAIN_MS = 2000;
// How often a save that failed is tried again while nothing changes.
constexpr UINT OWED_SAVE_AGAIN_MS = 60000;


void tell(const std::wstring& notice)
{
    if (!notice.empty()) {
        appendLog(notice);
    }
}

// While items fail one after another, the whole file would be written for
// each: at most a few saves a second, the last one always made.
constexpr ULONGLONG SAVE_SPACING_MS = 300;
ULONGLONG lastSaveAt = 0;
bool saveHeldBack = false;

void saveQueue()
{
    const ULONGLONG now = GetTickCount64();
    if (lastSaveAt != 0 && now - lastSaveAt < SAVE_SPACING_MS) {
        if (!saveHeldBack && mainState.mainWindow != nullptr) {
            saveHeldBack = SetTimer(mainState.mainWindow, QUEUE_SAVE_TIMER_ID, static_cast<UINT>(SAVE_SPACING_MS), nullptr) != 0;
        }
        if (saveHeldBack) {
            return;
        }
    }
    saveQueueNow();
}

QueueItem* runningItemAt(const std::wstring& path)
{
    for (QueueItem& item : theQueue.items) {
        if (item.state == ItemState::Running && samePath(item.path, path)) {
            return &item;
        }
    }
    return nullptr;
}

bool hasChoices(const OwnChoices& own)
{
    return own.speakerCount || own.makeClips || own.label;
}

// A start's choices win over what its recordings had of their own, one by
// one; a running item keeps what it runs with.
void giveOwnChoices(const std::vector<std::wstring>& paths, const OwnChoices& own)
{
    if (!hasChoices(own)) {
        return;
    }
    std::unordered_set<std::wstring> named;
    for (const std::wstring& path : paths) {
        named.insert(pathKey(path));
    }
    for (QueueItem& item : theQueue.items) {
        if (item.state != ItemState::Running && named.count(pathKey(item.path)) > 0) {
            item.own.speakerCount = own.speakerCount ? own.speakerCount : item.own.speakerCount;
            item.own.makeClips = own.makeClips ? own.makeClips : item.own.makeClips;
            item.own.label = own.label ? own.label : item.own.label;
        }
    }
}

// Labels follow a change of the items while a pass runs (its items are
// labelled at its start otherwise).
void relabelForPass()
{
    if (passState.queue.active) {
        assignLabels(theQueue, passState.queue.typedLabel, passState.queue.taken);
    }
}

// Adds what was found first, then tells what was not: the window may close
// (or the session end) while a box of the telling is open, and what was
// found must be in the queue by then. Returns whether the window is still
// there afterwards.
bool addExpandedPaths(std::initializer_list<const ExpandedPaths*> all, bool quiet, const OwnChoices& own)
{
    size_t added = 0;
    for (const ExpandedPaths* expanded : all) {
        added += addToQueue(theQueue, expanded->recordings);
        giveOwnChoices(expanded->recordings, own);
    }
    if (hasChoices(own) && added == 0) {
        queueEdited(); // listed already: only their choices changed
    }
    if (added > 0) {
        if (passState.queue.active) {
            // Arrived while the queue runs (a folder still being read when
            // OK was pressed): they run too, under labels of their own.
            assignLabels(theQueue, passState.queue.typedLabel, passState.queue.taken);
        }
        queueEdited();
    }
    bool boxShown = quiet; // unattended: the log only
    // The first folder that is told gets a message box; more of them (a drop
    // of many) only a log line, so nobody clicks through a hundred boxes.
    const auto tellFolder = [&](TextId text, const std::wstring& folder) {
        if (!boxShown) {
            boxShown = true;
            showMessage(mainState.mainWindow, text, folder, MB_OK | MB_ICONWARNING);
        } else {
            appendLog(fillPlaceholder(uiText(text), folder));
        }
    };
    for (const ExpandedPaths* expanded : all) {
        for (const std::wstring& folder : expanded->unreadable) {
            tellFolder(T_ERR_FOLDER_UNREADABLE, folder);
        }
        for (const std::wstring& folder : expanded->empty) {
            tellFolder(T_ERR_NO_RECORDINGS, folder);
        }
        for (const std::wstring& path : expanded->tooLong) {
            appendLog(fillPlaceholder(uiText(T_ERR_PATH_TOO_LONG), path.substr(0, MAX_PATH) + L"..."));
        }
        for (const std::wstring& path : expanded->missing) {
            appendLog(std::wstring(uiText(T_ERR_NO_FILE)) + L" " + path);
        }
        if (expanded->skipped > 0) {
            appendLog(fillPlaceholder(uiText(T_LOG_SKIPPED), std::to_wstring(expanded->skipped)));
        }
    }
    return mainState.mainWindow != nullptr;
}

} // namespace

const RunQueue& runQueue = theQueue;

void saveQueueNow()
{
    if (saveHeldBack) {
        KillTimer(mainState.mainWindow, QUEUE_SAVE_TIMER_ID);
        saveHeldBack = false;
    }
    lastSaveAt = GetTickCount64();
    takeInSavedQueueIfPending();
    tell(saveQueueFile(queueFile, theQueue));
    // A save that failed is owed: tried again with the next change, now and
    // then meanwhile (the disk may take writes again while nothing changes,
    // after the queue's last item, say), and at close.
    if (mainState.mainWindow != nullptr) {
        if (queueFile.saveOwed) {
            SetTimer(mainState.mainWindow, QUEUE_OWED_TIMER_ID, OWED_SAVE_AGAIN_MS, nullptr);
        } else {
            KillTimer(mainState.mainWindow, QUEUE_OWED_TIMER_ID);
        }
    }
}

bool settleQueueSave()
{
    for (int attempt = 0; attempt < 4 && (saveHeldBack || queueFile.unread || queueFile.saveOwed); ++attempt) {
        if (attempt > 0) {
            Sleep(250);
        }
        saveQueueNow();
    }
    return !queueFile.saveOwed;
}

void loadSavedQueue()
{
    tell(loadQueueFile(queueFile, theQueue, mainState.mainWindow));
    reflectChange(CHANGE_LIST);
    if (!queueFile.owned || queueFile.unread) {
        // The window that keeps the file may close before this one, and a
        // program that holds it may let go: tried again now and then.
        SetTimer(mainState.mainWindow, QUEUE_CLAIM_TIMER_ID, CLAIM_AGAIN_MS, nullptr);
    }
}

bool queueFileKept()
{
    return queueFile.owned;
}

void claimQueueFileAgain()
{
    if (queueFile.owned) {
        // A saved queue another program held joins as soon as it can be
        // read, and what was added meanwhile is saved with it.
        if (queueFile.unread) {
            saveQueueNow();
        }
        if (!queueFile.unread) {
            KillTimer(mainState.mainWindow, QUEUE_CLAIM_TIMER_ID);
        }
        return;
    }
    // The saved items go before this window's own: the user's selection
    // stays with the items it was on, not with their rows.
    reflectChange(CHANGE_ROWS_SHIFTING);
    std::wstring notice;
    if (!claimQueueFileAgain(queueFile, theQueue, mainState.mainWindow, notice)) {
        return;
    }
    if (!queueFile.unread) {
        KillTimer(mainState.mainWindow, QUEUE_CLAIM_TIMER_ID);
    }
    if (passState.queue.active) {
        assignLabels(theQueue, passState.queue.typedLabel, passState.queue.taken);
    }
    appendLog(fillPlaceholder(uiText(T_LOG_QUEUE_TAKEN_OVER), queueFilePath()));
    tell(notice);
    reflectChange(CHANGE_PASS_EDITED);
    saveQueueNow();
    reflectChange(CHANGE_LIST | CHANGE_SELECTION_KEPT | CHANGE_PROGRESS);
}

void saveQueueIfPending()
{
    if (saveHeldBack || queueFile.unread || queueFile.saveOwed) {
        saveQueueNow();
    }
}

void closeQueue()
{
    // Whatever is not saved yet (a held-back save, a file another program
    // held until now) is saved as the window goes.
    saveQueueIfPending();
    theQueue = RunQueue{};
    queueFile = QueueFile{};
    lastSaveAt = 0;
}

std::vector<std::wstring> takePathsToRead()
{
    return std::exchange(theQueue.toRead, {});
}

void keepPathsToRead(const std::vector<std::wstring>& paths)
{
    theQueue.toRead.insert(theQueue.toRead.end(), paths.begin(), paths.end());
    saveHeldBack = true; // written with the session's last save
}

void beginPassItems(const std::vector<std::wstring>& paths, const std::wstring& outputFolder, bool continuing)
{
    beginPass(theQueue, paths, outputFolder, continuing);
    saveQueue();
}

void joinPassItems(const std::vector<std::wstring>& paths, const std::wstring& outputFolder)
{
    std::unordered_set<std::wstring> joining;
    for (const std::wstring& path : paths) {
        joining.insert(pathKey(path));
    }
    for (QueueItem& item : theQueue.items) {
        if (!item.inPass && item.state == ItemState::Waiting && joining.count(pathKey(item.path)) > 0) {
            item.inPass = true;
            item.triesUsed = 0;
            item.failures = 0;
            item.lastFailure.reset();
            item.outputFolder = outputFolder;
        }
    }
    saveQueue();
}

size_t passItemsWaiting()
{
    return static_cast<size_t>(std::count_if(theQueue.items.begin(), theQueue.items.end(),
        [](const QueueItem& item) { return item.inPass && item.state == ItemState::Waiting; }));
}

RetryState passRetryState()
{
    return retryStateOf(theQueue);
}

void keepPassRetryState(const RetryState& state)
{
    keepRetryState(theQueue, state);
}

std::optional<size_t> itemIndexOf(const std::wstring& path)
{
    for (size_t index = 0; index < theQueue.items.size(); ++index) {
        if (samePath(theQueue.items[index].path, path)) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<QueueItem> beginItemAt(size_t index)
{
    if (index >= theQueue.items.size() || theQueue.items[index].state != ItemState::Waiting) {
        return std::nullopt;
    }
    QueueItem& item = theQueue.items[index];
    item.state = ItemState::Running;
    item.notFound = false;
    item.logIncomplete = false;
    return item;
}

void noteRunningItem(const std::wstring& path, bool notFound, bool logIncomplete)
{
    if (QueueItem* item = runningItemAt(path); item != nullptr) {
        item->notFound = item->notFound || notFound;
        item->logIncomplete = item->logIncomplete || logIncomplete;
    }
}

bool addArrivedPaths(const ExpandedPaths& expanded, const ExpandedPaths* alsoAdded, bool quiet, const OwnChoices& own)
{
    if (alsoAdded != nullptr) {
        return addExpandedPaths({&expanded, alsoAdded}, quiet, own);
    }
    return addExpandedPaths({&expanded}, quiet, own);
}

size_t waitingItemsBesides(const std::vector<std::wstring>& paths)
{
    std::unordered_set<std::wstring> named;
    for (const std::wstring& path : paths) {
        named.insert(pathKey(path));
    }
    return static_cast<size_t>(std::count_if(theQueue.items.begin(), theQueue.items.end(),
        [&](const QueueItem& item) { return item.state == ItemState::Waiting && named.count(pathKey(item.path)) == 0; }));
}

void queueEdited()
{
    saveQueue();
    reflectChange(CHANGE_LIST | CHANGE_PROGRESS);
}

void takeInSavedQueueIfPending()
{
    if (!queueFile.unread) {
        return;
    }
    // The saved items go before the others: the user's selection stays
    // with the items it was on, not with their rows.
    reflectChange(CHANGE_ROWS_SHIFTING);
    if (!takeInIfPending(queueFile, theQueue)) {
        return;
    }
    if (passState.queue.active) {
        assignLabels(theQueue, passState.queue.typedLabel, passState.queue.taken);
    }
    reflectChange(CHANGE_PASS_EDITED | CHANGE_LIST | CHANGE_SELECTION_KEPT);
}

void addRecordingsNow(const std::vector<std::wstring>& files)
{
    std::vector<std::wstring> paths;
    for (const std::wstring& file : files) {
        paths.push_back(longNamePath(file));
    }
    if (addToQueue(theQueue, paths) > 0) {
        queueEdited();
    }
}

void addPathsNow(const std::vector<std::wstring>& paths, const OwnChoices& own)
{
    // On the window's thread: the window is going and cannot wait for
    // another.
    const std::vector<std::wstring> recordings = expandPaths(paths, LONGEST_QUEUED_PATH).recordings;
    addRecordingsNow(recordings);
    giveOwnChoices(recordings, own);
    if (hasChoices(own)) {
        saveQueue();
    }
}

void prepareQueueItems(const RunRequest& fields, const std::vector<std::wstring>& taken)
{
    theQueue.outputRoot = fields.outputRoot;
    theQueue.typedLabel = fields.label;
    theQueue.speakerCount = fields.speakerCount;
    theQueue.makeClips = fields.makeClips;
    assignLabels(theQueue, fields.label, taken);
    saveQueue();
    reflectChange(CHANGE_LIST);
}

std::vector<QueueItem> waitingItemsOf(const std::vector<std::wstring>& paths)
{
    std::unordered_map<std::wstring, size_t> waiting;
    for (size_t index = 0; index < theQueue.items.size(); ++index) {
        if (theQueue.items[index].state == ItemState::Waiting) {
            waiting.emplace(pathKey(theQueue.items[index].path), index);
        }
    }
    std::vector<QueueItem> items;
    for (const std::wstring& path : paths) {
        if (const auto found = waiting.find(pathKey(path)); found != waiting.end()) {
            items.push_back(theQueue.items[found->second]);
            waiting.erase(found);
        }
    }
    return items;
}

void setRunningItemLabel(const std::wstring& path, const std::wstring& label, const std::wstring& folder)
{
    if (QueueItem* item = runningItemAt(path); item != nullptr) {
        item->label = label;
        // Kept in queue.json while it runs: after a crash its folder is
        // removed if the engine wrote nothing there.
        item->resultFolder = folder;
        item->logFile.clear();
    }
}

void setRunningItemLog(const std::wstring& path, const std::wstring& logFile)
{
    if (QueueItem* item = runningItemAt(path); item != nullptr) {
        item->logFile = logFile;
    }
}

std::vector<std::wstring> resumableItems()
{
    std::vector<std::wstring> interrupted;
    std::vector<std::wstring> waiting;
    for (QueueItem& item : theQueue.items) {
        if (item.state == ItemState::Interrupted) {
            item.state = ItemState::Waiting;
            interrupted.push_back(item.path);
        } else if (item.state == ItemState::Waiting) {
            waiting.push_back(item.path);
        }
    }
    interrupted.insert(interrupted.end(), waiting.begin(), waiting.end());
    return interrupted;
}

size_t makeWaitAgain(const std::vector<std::wstring>& paths)
{
    std::unordered_set<std::wstring> named;
    for (const std::wstring& path : paths) {
        named.insert(pathKey(path));
    }
    std::vector<size_t> indexes;
    for (size_t index = 0; index < theQueue.items.size(); ++index) {
        const ItemState state = theQueue.items[index].state;
        if (state != ItemState::Waiting && state != ItemState::Running && named.count(pathKey(theQueue.items[index].path)) > 0) {
            indexes.push_back(index);
        }
    }
    runAgain(theQueue, indexes, true);
    return indexes.size();
}

bool markRunningItem(const std::wstring& path, ItemState state, unsigned exitCode, const std::wstring& resultFolder)
{
    QueueItem* item = runningItemAt(path);
    if (item == nullptr) {
        return false;
    }
    item->state = state;
    item->exitCode = exitCode;
    item->resultFolder = resultFolder;
    return true;
}

void removeQueueItems(const std::vector<size_t>& indexes)
{
    removeItems(theQueue, indexes);
    reflectChange(CHANGE_PASS_EDITED);
    queueEdited();
}

void runQueueItemsAgain(const std::vector<size_t>& indexes)
{
    if (!passState.queue.active) {
        runAgain(theQueue, indexes);
        queueEdited();
    }
}

void clearFinishedQueueItems()
{
    clearFinished(theQueue);
    reflectChange(CHANGE_PASS_EDITED);
    queueEdited();
}

namespace {

// Changes the own choices of the waiting items at the indexes.
template <typename Change>
void changeOwnChoices(const std::vector<size_t>& indexes, Change change)
{
    bool changed = false;
    for (const size_t index : indexes) {
        if (index < theQueue.items.size() && theQueue.items[index].state == ItemState::Waiting) {
            change(theQueue.items[index].own);
            changed = true;
        }
    }
    if (changed) {
        relabelForPass();
        queueEdited();
    }
}

} // namespace

void setOwnSpeakerCount(const std::vector<size_t>& indexes, int count)
{
    changeOwnChoices(indexes, [count](OwnChoices& own) { own.speakerCount = count; });
}

void setOwnClips(const std::vector<size_t>& indexes, bool makeClips)
{
    changeOwnChoices(indexes, [makeClips](OwnChoices& own) { own.makeClips = makeClips; });
}

void setOwnLabel(const std::vector<size_t>& indexes, const std::wstring& label)
{
    changeOwnChoices(indexes, [&label](OwnChoices& own) {
        own.label = label.empty() ? std::nullopt : std::optional<std::wstring>(label);
    });
}

void dropOwnChoices(const std::vector<size_t>& indexes)
{
    changeOwnChoices(indexes, [](OwnChoices& own) { own = OwnChoices{}; });
}

namespace {

template <typename Move>
std::vector<size_t> moveSelected(Move move)
{
    // The selection stays with its items, not with their rows.
    reflectChange(CHANGE_ROWS_SHIFTING);
    std::vector<size_t> moved = move();
    saveQueue();
    reflectChange(CHANGE_LIST | CHANGE_SELECTION_KEPT | CHANGE_PROGRESS);
    return moved;
}

} // namespace

std::vector<size_t> moveQueueItems(const std::vector<size_t>& indexes, MoveTo where)
{
    return moveSelected([&] { return moveItems(theQueue, indexes, where); });
}

std::vector<size_t> moveQueueItemsBefore(const std::vector<size_t>& indexes, size_t row)
{
    return moveSelected([&] { return moveItemsBefore(theQueue, indexes, row); });
}

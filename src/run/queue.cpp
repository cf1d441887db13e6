/*
 * Keeps the run queue. It gathers recordings from dropped paths (expandPaths, recordingsIn) and
 * adds them without duplicates. It gives waiting items result folder labels that differ from each
 * other and from the names already taken, reorders, resets and removes items, carries a pass's
 * retry counters, and saves and loads the whole queue as JSON. Paths and labels compare through
 * pathKey, an invariant-locale uppercase copy, held in hash sets, so a queue of thousands is never
 * compared item by item. moveItems, moveItemsBefore and removeItems leave running items where they
 * are.
 */
#include "run/queue.h"

#include "run/output_root.h"
#include "run/run_request.h"
#include "util/paths.h"
#include "util/text.h"

#include <windows.h>
#include <shlwapi.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace {

// Compares ordinally and ignores case. Lengths beyond INT_MAX cannot be passed to
// CompareStringOrdinal, so such strings never match.
bool sameName(std::wstring_view left, std::wstring_view right)
{
    if (left.size() > INT_MAX || right.size() > INT_MAX) {
        return false;
    }
    return CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
               static_cast<int>(right.size()), TRUE)
        == CSTR_EQUAL;
}

// Compared without case by isRecording, so "X.WAV" counts as a recording.
constexpr const wchar_t* RECORDING_EXTENSIONS[] = {
    L"mp3", L"wav", L"mp4", L"mkv", L"mov", L"flv", L"m4a", L"aac", L"wma", L"avi"};

struct StateName {
    ItemState state;
    const char* name;
};

// The names states are saved under. itemFrom maps them back, and an entry whose state string is
// not in this table is left out on load.
constexpr StateName STATE_NAMES[] = {
    {ItemState::Waiting, "waiting"},
    {ItemState::Running, "running"},
    {ItemState::Done, "done"},
    {ItemState::Failed, "failed"},
    {ItemState::Cancelled, "cancelled"},
    {ItemState::Interrupted, "interrupted"},
};

// Interrupted is not finished, so clearFinished keeps interrupted items and runAgain can queue
// them again.
bool finished(ItemState state)
{
    return state == ItemState::Done || state == ItemState::Failed || state == ItemState::Cancelled;
}

} // namespace

bool samePath(std::wstring_view left, std::wstring_view right)
{
    // Only the strings as given are compared: a relative path and its full form, or "/" against
    // "\", do not match.
    return sameName(left, right);
}

bool isRecording(std::wstring_view path)
{
    // The extension counts only when the last dot lies in the last name. For "C:\a.b\file" that
    // dot comes before the last backslash, so the result is false. "x." gives an empty extension,
    // which matches no known one.
    const size_t nameStart = path.find_last_of(L"\\/:");
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring_view::npos || (nameStart != std::wstring_view::npos && dot < nameStart)) {
        return false;
    }
    const std::wstring_view extension = path.substr(dot + 1);
    return std::any_of(std::begin(RECORDING_EXTENSIONS), std::end(RECORDING_EXTENSIONS),
        [&](const wchar_t* known) { return sameName(extension, known); });
}

void sortLikeExplorer(std::vector<std::wstring>& paths)
{
    // StrCmpLogicalW compares runs of digits as numbers, so "2.wav" sorts before "10.wav". The
    // stable sort keeps names it calls equal in their given order.
    std::stable_sort(paths.begin(), paths.end(),
        [](const std::wstring& left, const std::wstring& right) { return StrCmpLogicalW(left.c_str(), right.c_str()) < 0; });
}

bool entersFolder(unsigned long attributes, unsigned long reparseTag)
{
    // A plain folder is entered. A reparse point is entered unless its tag is a name surrogate
    // (symbolic links and junctions), so a scan does not follow such links.
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 || !IsReparseTagNameSurrogate(reparseTag);
}

namespace {

// Depth first: the folder's subfolders, in sorted order, are scanned before its own files are
// appended, so recordings of inner folders come before the folder's own in the result.
void scanFolder(const std::wstring& folder, FolderScan& scan, std::atomic<size_t>* counted)
{
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileExW((longPathForm(folder) + L"\\*").c_str(), FindExInfoBasic, &found,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        // A search that finds nothing (ERROR_FILE_NOT_FOUND) is not unreadable. Any other failure
        // marks the whole scan unreadable, and the mark stays once set, even when later folders
        // read fine.
        scan.unreadable = scan.unreadable || GetLastError() != ERROR_FILE_NOT_FOUND;
        return;
    }
    std::vector<std::wstring> folders;
    std::vector<std::wstring> files;
    do {
        const std::wstring name = found.cFileName;
        // Dot entries and hidden or system entries are passed over without counting as skipped.
        if (name == L"." || name == L".." || (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) {
            continue;
        }
        const std::wstring path = joinPath(folder, name);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // For a reparse point, dwReserved0 holds the reparse tag that entersFolder tests.
            if (entersFolder(found.dwFileAttributes, found.dwReserved0)) {
                folders.push_back(path);
            }
        } else if (isRecording(name)) {
            files.push_back(path);
        } else {
            // Only files that are not recordings count as skipped; folders that are not entered
            // are not counted.
            ++scan.skipped;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    sortLikeExplorer(folders);
    sortLikeExplorer(files);
    for (const std::wstring& inner : folders) {
        scanFolder(inner, scan, counted);
    }
    scan.recordings.insert(scan.recordings.end(), files.begin(), files.end());
    // Advanced after each folder's files are added. Being atomic, it can be read from another
    // thread while the scan runs.
    if (counted != nullptr) {
        *counted += files.size();
    }
}

} // namespace

FolderScan recordingsIn(const std::wstring& folder, std::atomic<size_t>* found)
{
    FolderScan scan;
    // The counter passed in is added to, never reset, so it can go on across several folders.
    scanFolder(folder, scan, found);
    return scan;
}

std::vector<std::wstring> namesIn(const std::wstring& folder)
{
    // Every entry, hidden ones and folders included, except "." and "..". A folder that cannot be
    // listed gives an empty list, the same as an empty folder.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileExW((longPathForm(fullPath(folder)) + L"\\*").c_str(), FindExInfoBasic, &found,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        if (std::wstring_view name = found.cFileName; name != L"." && name != L"..") {
            names.emplace_back(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

namespace {

// A folder's entries, listed once, by name (the long one and the short
// one), for many paths in it: under Wine each look at the file system for
// one path costs a few milliseconds, and a drop of ten thousand files
// picked in one folder took most of a minute.
struct FolderListing {
    // The folder in its long form; lookUp joins an entry's long name to it.
    std::wstring longFolder;
    struct Entry {
        std::wstring longName;
        DWORD attributes = 0;
    };
    // Keyed by pathKey, so a look-up ignores case. An entry's 8.3 short name maps to the same
    // entry as its long name.
    std::unordered_map<std::wstring, Entry> byName;
};

// So many paths in one folder are looked up in its listing.
constexpr size_t PATHS_FOR_A_LISTING = 16;

// FindExInfoStandard, unlike the scans, fills cAlternateFileName, the short name. emplace keeps
// the first entry when two keys collide. A folder that cannot be listed gives an empty map, so
// every look-up falls back to the file system.
FolderListing listFolder(const std::wstring& folder)
{
    FolderListing listing;
    listing.longFolder = longNamePath(folder);
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileExW((longPathForm(fullPath(folder)) + L"\\*").c_str(), FindExInfoStandard, &found,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return listing;
    }
    do {
        const FolderListing::Entry entry{found.cFileName, found.dwFileAttributes};
        listing.byName.emplace(pathKey(found.cFileName), entry);
        if (found.cAlternateFileName[0] != L'\0') {
            listing.byName.emplace(pathKey(found.cAlternateFileName), entry);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return listing;
}

struct Looked {
    std::wstring path; // in its long form
    PathKind kind = PathKind::Missing;
};

// The path in its long form and what is there: from the folder's listing
// when there is one that names it plainly, from the file system otherwise
// (links, whose targets count, and anything the listing does not name).
Looked lookUp(const std::wstring& given, const std::wstring& full, const FolderListing* listing)
{
    // A name with no entry, a reparse point (whose target decides what it is), or an empty name (a
    // path ending in a separator) goes on to the file system below.
    if (listing != nullptr) {
        const size_t separator = full.find_last_of(L"\\/");
        const std::wstring name = separator == std::wstring::npos ? full : full.substr(separator + 1);
        const auto found = name.empty() ? listing->byName.end() : listing->byName.find(pathKey(name));
        if (found != listing->byName.end() && (found->second.attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            const bool folder = (found->second.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            return Looked{joinPath(listing->longFolder, found->second.longName), folder ? PathKind::Folder : PathKind::File};
        }
    }
    // The given path, not the full one, is turned into its long form here.
    Looked looked{longNamePath(given)};
    looked.kind = pathKind(looked.path);
    return looked;
}

} // namespace

ExpandedPaths expandPaths(const std::vector<std::wstring>& paths, size_t longestPath, std::atomic<size_t>* found)
{
    ExpandedPaths expanded;
    // The first pass counts given paths per parent folder, so only a folder holding at least
    // PATHS_FOR_A_LISTING of them is listed. With 16 files from one folder it is listed once; with
    // 15, each file is looked up alone.
    std::vector<std::wstring> fulls;
    std::unordered_map<std::wstring, size_t> perFolder;
    fulls.reserve(paths.size());
    for (const std::wstring& given : paths) {
        fulls.push_back(fullPath(given));
        ++perFolder[pathKey(parentDirectory(fulls.back()))];
    }
    std::unordered_map<std::wstring, FolderListing> listings;
    for (size_t index = 0; index < paths.size(); ++index) {
        const std::wstring folder = parentDirectory(fulls[index]);
        const std::wstring folderKey = pathKey(folder);
        const FolderListing* listing = nullptr;
        // A folder's listing is made the first time one of its paths comes up, and then reused for
        // the rest.
        if (perFolder[folderKey] >= PATHS_FOR_A_LISTING) {
            auto known = listings.find(folderKey);
            if (known == listings.end()) {
                known = listings.emplace(folderKey, listFolder(folder)).first;
            }
            listing = &known->second;
        }
        const Looked looked = lookUp(paths[index], fulls[index], listing);
        const std::wstring& path = looked.path;
        // Measured on the long form, so a short 8.3 path that grows beyond longestPath is reported
        // as too long and nothing else is done with it.
        if (path.size() > longestPath) {
            expanded.tooLong.push_back(path);
            continue;
        }
        switch (looked.kind) {
        case PathKind::Folder: {
            // Recordings found in the readable parts of a folder are still taken when some part is
            // unreadable. Such a folder is reported as unreadable, never also as empty.
            FolderScan scan = recordingsIn(path, found);
            expanded.skipped += scan.skipped;
            if (scan.unreadable) {
                expanded.unreadable.push_back(path);
            } else if (scan.recordings.empty()) {
                expanded.empty.push_back(path);
            }
            expanded.recordings.insert(expanded.recordings.end(), std::make_move_iterator(scan.recordings.begin()),
                std::make_move_iterator(scan.recordings.end()));
            break;
        }
        case PathKind::File:
            // Duplicates are not removed here; addToQueue drops them by pathKey.
            if (isRecording(path)) {
                expanded.recordings.push_back(path);
                if (found != nullptr) {
                    ++*found;
                }
            } else {
                ++expanded.skipped;
            }
            break;
        case PathKind::Missing:
            expanded.missing.push_back(path);
            break;
        }
    }
    return expanded;
}

// Uppercase with the invariant locale, so keys of names differing only in case are equal. The
// result is written into a copy of the same length. An empty string, or one longer than INT_MAX,
// comes back as given.
std::wstring pathKey(const std::wstring& path)
{
    std::wstring key = path;
    if (!key.empty() && key.size() <= INT_MAX) {
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.c_str(), static_cast<int>(path.size()), key.data(),
            static_cast<int>(key.size()), nullptr, nullptr, 0);
    }
    return key;
}

size_t addToQueue(RunQueue& queue, const std::vector<std::wstring>& files)
{
    // A drop of thousands of files must not compare each with every other.
    std::unordered_set<std::wstring> queued;
    // Holds existing items and the earlier files of the same drop, so a path that is already
    // queued or given twice is added once, at its first place. Returns how many were added.
    queued.reserve(queue.items.size() + files.size());
    for (const QueueItem& item : queue.items) {
        queued.insert(pathKey(item.path));
    }
    size_t added = 0;
    for (const std::wstring& file : files) {
        if (queued.insert(pathKey(file)).second) {
            queue.items.push_back(QueueItem{file});
            ++added;
        }
    }
    return added;
}

void takeInSaved(RunQueue& queue, RunQueue saved)
{
    // Saved items go first, in saved order, then the current items. A saved item whose path is
    // already queued is dropped in favour of the current one.
    std::unordered_set<std::wstring> current;
    current.reserve(queue.items.size());
    for (const QueueItem& item : queue.items) {
        current.insert(pathKey(item.path));
    }
    std::vector<QueueItem> items;
    items.reserve(saved.items.size() + queue.items.size());
    for (QueueItem& item : saved.items) {
        if (current.count(pathKey(item.path)) == 0) {
            items.push_back(std::move(item));
        }
    }
    // Tested before the items are replaced. The saved settings are taken only into a queue that
    // had no items, so a queue built in this session keeps its own.
    if (queue.items.empty()) {
        queue.outputRoot = std::move(saved.outputRoot);
        queue.typedLabel = std::move(saved.typedLabel);
        queue.speakerCount = saved.speakerCount;
        queue.makeClips = saved.makeClips;
        queue.retryRow = saved.retryRow;
        queue.pauseLevel = saved.pauseLevel;
        queue.pauseEnd = saved.pauseEnd;
    }
    items.insert(items.end(), std::make_move_iterator(queue.items.begin()), std::make_move_iterator(queue.items.end()));
    queue.items = std::move(items);
    // Appended without removing duplicates.
    queue.toRead.insert(queue.toRead.end(), saved.toRead.begin(), saved.toRead.end());
}

std::wstring itemLabel(std::wstring_view typed, std::wstring_view path)
{
    // The typed label, a hyphen and the file's stem, or the stem alone when nothing was typed.
    const std::wstring stem = fileStem(path);
    return typed.empty() ? stem : std::wstring(typed) + L"-" + stem;
}

std::wstring numberedLabel(std::wstring_view base, int number)
{
    // ("x", 3) gives "x (3)".
    return std::wstring(base) + L" (" + std::to_wstring(number) + L")";
}

void assignLabels(RunQueue& queue, std::wstring_view typed, const std::vector<std::wstring>& taken)
{
    // Folder names compare as paths do; a set keeps a queue of thousands
    // (and a date folder of thousands) from comparing each with every other.
    std::unordered_set<std::wstring> used;
    // Names already in the date folder are taken, as are the labels of items that are not waiting,
    // so a waiting item never gets the folder name of one that has run or is running.
    for (const std::wstring& name : taken) {
        used.insert(pathKey(name));
    }
    for (const QueueItem& item : queue.items) {
        if (item.state != ItemState::Waiting && !item.label.empty()) {
            used.insert(pathKey(item.label));
        }
    }
    // Where each name's numbering goes on: the thousandth "x.wav" must not
    // try the 999 numbers before it again.
    std::unordered_map<std::wstring, int> nextNumber;
    // Every waiting item is labelled again on each call, own labels included, in list order, so
    // earlier items keep the plain name.
    for (QueueItem& item : queue.items) {
        if (item.state != ItemState::Waiting) {
            continue;
        }
        // An own label is the result folder's name itself; the typed one
        // goes before each recording's name.
        const std::wstring base = item.own.label ? *item.own.label : itemLabel(typed, item.path);
        // Example: if "x" and "x (2)" are taken, the first "x" gets "x (3)", and the next waiting
        // "x" starts from 4 and gets "x (4)".
        std::wstring label = base;
        if (!used.insert(pathKey(label)).second) {
            // Numbering starts at 2, so the first repeat is "x (2)". The counter is keyed by
            // pathKey, so "X" and "x" share one numbering.
            int& number = nextNumber.try_emplace(pathKey(base), 2).first->second;
            do {
                label = numberedLabel(base, number++);
            } while (!used.insert(pathKey(label)).second);
        }
        item.label = std::move(label);
    }
}

ItemChoices choicesFor(const RunQueue& queue, const QueueItem& item)
{
    // Each own choice overrides the queue's. Without an own label, the result carries the typed
    // label, not itemLabel's combined name.
    return ItemChoices{item.own.speakerCount.value_or(queue.speakerCount), item.own.makeClips.value_or(queue.makeClips),
        item.own.label.value_or(queue.typedLabel)};
}

// Waiting items named in paths join the pass. Every other item leaves it, and every item's tries,
// failures and last failure are reset. When continuing, an item already in the pass that joins
// again keeps all of these, and a joining item keeps any output folder it already has. A new pass
// also resets the queue's retry row and pause.
void beginPass(RunQueue& queue, const std::vector<std::wstring>& paths, const std::wstring& outputFolder, bool continuing)
{
    std::unordered_set<std::wstring> named;
    for (const std::wstring& path : paths) {
        named.insert(pathKey(path));
    }
    for (QueueItem& item : queue.items) {
        const bool joins = item.state == ItemState::Waiting && named.count(pathKey(item.path)) > 0;
        if (continuing && joins && item.inPass) {
            continue; // its tries and its folder as they were
        }
        item.inPass = joins;
        item.triesUsed = 0;
        item.failures = 0;
        item.lastFailure.reset();
        if (joins && (!continuing || item.outputFolder.empty())) {
            item.outputFolder = outputFolder;
        }
    }
    if (!continuing) {
        queue.retryRow = 0;
        queue.pauseLevel = 0;
        queue.pauseEnd.reset();
    }
}

RetryState retryStateOf(const RunQueue& queue)
{
    // One entry per item, in queue order. inPass is set only for waiting items in the pass, and
    // lastFailure is 0 when there was none.
    RetryState state;
    state.row = queue.retryRow;
    state.pauseLevel = queue.pauseLevel;
    state.pauseEnd = queue.pauseEnd;
    state.items.reserve(queue.items.size());
    for (const QueueItem& item : queue.items) {
        state.items.push_back(ItemRetry{item.inPass && item.state == ItemState::Waiting, item.triesUsed, item.failures,
            item.lastFailure.value_or(0)});
    }
    return state;
}

void keepRetryState(RunQueue& queue, const RetryState& state)
{
    // The pause end is kept only with a positive pause level. Entries are matched to items by
    // index, so the queue must not have been reordered or changed since retryStateOf; otherwise
    // counters land on whatever item now stands at that index.
    queue.retryRow = state.row;
    queue.pauseLevel = state.pauseLevel;
    queue.pauseEnd = state.pauseLevel > 0 ? state.pauseEnd : std::nullopt;
    for (size_t index = 0; index < queue.items.size() && index < state.items.size(); ++index) {
        QueueItem& item = queue.items[index];
        const ItemRetry& kept = state.items[index];
        item.triesUsed = kept.triesUsed;
        item.failures = kept.failures;
        // lastFailure is restored only when failures is positive; inPass is not restored here.
        item.lastFailure = kept.failures > 0 ? std::optional<UtcTime>(kept.lastFailure) : std::nullopt;
    }
}

namespace {

// The selected items, and the items that may move in list order: running
// items stay where they are and are stepped over.
struct Movable {
    // Indexed by old position.
    std::vector<bool> selected;
    // Old indexes of the items that are not running, ascending; these are the places items may
    // move into.
    std::vector<size_t> places;
};

Movable movableItems(const std::vector<QueueItem>& items, const std::vector<size_t>& indexes)
{
    // Out-of-range indexes are ignored. A selected running item is flagged but never placed, since
    // it has no place.
    Movable movable{std::vector<bool>(items.size(), false), {}};
    for (const size_t index : indexes) {
        if (index < items.size()) {
            movable.selected[index] = true;
        }
    }
    for (size_t index = 0; index < items.size(); ++index) {
        if (items[index].state != ItemState::Running) {
            movable.places.push_back(index);
        }
    }
    return movable;
}

// Puts the item order[n] into the movable place n; returns the selected
// items' new indexes, in order.
std::vector<size_t> placeItems(std::vector<QueueItem>& items, const Movable& movable, const std::vector<size_t>& order)
{
    // order must hold exactly the old indexes in places, each once. Running items keep their own
    // index.
    const std::vector<bool>& selected = movable.selected;
    const std::vector<size_t>& movablePlaces = movable.places;
    std::vector<QueueItem> moved(items.size());
    std::vector<size_t> newIndex(items.size());
    for (size_t index = 0; index < items.size(); ++index) {
        if (items[index].state == ItemState::Running) {
            newIndex[index] = index;
        }
    }
    for (size_t place = 0; place < movablePlaces.size(); ++place) {
        newIndex[order[place]] = movablePlaces[place];
    }
    for (size_t index = 0; index < items.size(); ++index) {
        // Every item has a new index, so moved is filled completely.
        moved[newIndex[index]] = std::move(items[index]);
    }
    items = std::move(moved);
    std::vector<size_t> result;
    for (size_t index = 0; index < selected.size(); ++index) {
        if (selected[index]) {
            result.push_back(newIndex[index]);
        }
    }
    // The selected items' new positions, ascending, so the caller can select them again.
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

std::vector<size_t> moveItems(RunQueue& queue, std::vector<size_t> indexes, MoveTo where)
{
    std::vector<QueueItem>& items = queue.items;
    const Movable movable = movableItems(items, indexes);
    // Starts as the identity: each movable item stays in its own place.
    std::vector<size_t> order = movable.places; // the old index that goes to each movable place
    const auto isSelected = [&](size_t old) { return movable.selected[old]; };
    switch (where) {
    case MoveTo::Top:
        // Example: places [0,1,3,4] with item 2 running, and item 3 selected. order becomes
        // [3,0,1,4], so item 3 goes to row 0 and items 0 and 1 move down past the running row.
        std::stable_partition(order.begin(), order.end(), isSelected);
        break;
    case MoveTo::Bottom:
        std::stable_partition(order.begin(), order.end(), [&](size_t old) { return !isSelected(old); });
        break;
    case MoveTo::Up:
        // From the top: a selected item passes the unselected one above it;
        // one already at the top holds those below it back.
        for (size_t place = 1; place < order.size(); ++place) {
            // Example: selected {1,2} under an unselected 0. Place 1 swaps to [1,0,2], then place
            // 2 swaps to [1,2,0], so the block moves up by one together.
            if (isSelected(order[place]) && !isSelected(order[place - 1])) {
                std::swap(order[place], order[place - 1]);
            }
        }
        break;
    case MoveTo::Down:
        // The mirror of Up, going from the bottom, so a selected block moves down one place
        // together.
        for (size_t place = order.size(); place-- > 1;) {
            if (isSelected(order[place - 1]) && !isSelected(order[place])) {
                std::swap(order[place], order[place - 1]);
            }
        }
        break;
    }
    return placeItems(items, movable, order);
}

std::vector<size_t> moveItemsBefore(RunQueue& queue, std::vector<size_t> indexes, size_t row)
{
    std::vector<QueueItem>& items = queue.items;
    const Movable movable = movableItems(items, indexes);
    // The selected items gather where the unselected items before the row end.
    std::vector<size_t> order;
    // Places ascend, so gatherAt ends as the number of unselected movable items before row.
    // Example: five items, item 3 selected, row 1: order becomes [0,3,1,2,4]. A row beyond the end
    // puts the selection after all unselected items.
    std::vector<size_t> chosen;
    size_t gatherAt = 0;
    for (const size_t old : movable.places) {
        if (movable.selected[old]) {
            chosen.push_back(old);
        } else {
            order.push_back(old);
            if (old < row) {
                gatherAt = order.size();
            }
        }
    }
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(gatherAt), chosen.begin(), chosen.end());
    return placeItems(items, movable, order);
}

std::optional<size_t> nextWaiting(const RunQueue& queue)
{
    // The first waiting item in list order, which the order set by moveItems decides.
    for (size_t index = 0; index < queue.items.size(); ++index) {
        if (queue.items[index].state == ItemState::Waiting) {
            return index;
        }
    }
    return std::nullopt;
}

void markInterrupted(RunQueue& queue)
{
    for (QueueItem& item : queue.items) {
        if (item.state == ItemState::Running) {
            item.state = ItemState::Interrupted;
        }
    }
}

// Only failed, cancelled or interrupted items go back to waiting, and done ones only with
// alsoDone. Waiting and running items and out-of-range indexes are left alone. The label stays
// until assignLabels gives a new one.
void runAgain(RunQueue& queue, const std::vector<size_t>& indexes, bool alsoDone)
{
    for (const size_t index : indexes) {
        if (index < queue.items.size()) {
            QueueItem& item = queue.items[index];
            if (item.state == ItemState::Failed || item.state == ItemState::Cancelled
                || item.state == ItemState::Interrupted || (alsoDone && item.state == ItemState::Done)) {
                item.state = ItemState::Waiting;
                item.exitCode = 0;
                item.resultFolder.clear();
            }
        }
    }
}

void removeItems(RunQueue& queue, std::vector<size_t> indexes)
{
    // Sorted and unique, so an index given twice removes one item. Erasing from the back keeps the
    // smaller indexes valid, and running items are skipped.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index) {
        if (*index < queue.items.size() && queue.items[*index].state != ItemState::Running) {
            queue.items.erase(queue.items.begin() + static_cast<std::ptrdiff_t>(*index));
        }
    }
}

void clearFinished(RunQueue& queue)
{
    queue.items.erase(std::remove_if(queue.items.begin(), queue.items.end(),
                          [](const QueueItem& item) { return finished(item.state); }),
        queue.items.end());
}

QueueSummary summarize(const RunQueue& queue)
{
    QueueSummary summary;
    for (const QueueItem& item : queue.items) {
        switch (item.state) {
        case ItemState::Done:
            ++summary.done;
            break;
        case ItemState::Failed:
            ++summary.failed;
            break;
        case ItemState::Cancelled:
            ++summary.cancelled;
            break;
        case ItemState::Waiting:
        case ItemState::Interrupted:
        case ItemState::Running:
            ++summary.notRun;
            break;
        }
    }
    return summary;
}

std::string queueToJson(const RunQueue& queue)
{
    nlohmann::json document;
    document["output_root"] = wideToUtf8(queue.outputRoot);
    document["label"] = wideToUtf8(queue.typedLabel);
    document["speakers"] = queue.speakerCount;
    document["clips"] = queue.makeClips;
    document["retry_row"] = queue.retryRow;
    document["pause_level"] = queue.pauseLevel;
    if (queue.pauseEnd) {
        document["pause_end_utc"] = *queue.pauseEnd;
    }
    document["items"] = nlohmann::json::array();
    for (const QueueItem& item : queue.items) {
        nlohmann::json entry;
        entry["path"] = wideToUtf8(item.path);
        entry["label"] = wideToUtf8(item.label);
        for (const StateName& state : STATE_NAMES) {
            if (state.state == item.state) {
                entry["state"] = state.name;
            }
        }
        entry["exit_code"] = item.exitCode;
        entry["result_folder"] = wideToUtf8(item.resultFolder);
        entry["log_file"] = wideToUtf8(item.logFile);
        if (item.own.speakerCount) {
            entry["own_speakers"] = *item.own.speakerCount;
        }
        if (item.own.makeClips) {
            entry["own_clips"] = *item.own.makeClips;
        }
        if (item.own.label) {
            entry["own_label"] = wideToUtf8(*item.own.label);
        }
        entry["output_folder"] = wideToUtf8(item.outputFolder);
        entry["in_pass"] = item.inPass;
        entry["tries_used"] = item.triesUsed;
        entry["failures"] = item.failures;
        if (item.lastFailure) {
            entry["last_failure_utc"] = *item.lastFailure;
        }
        if (item.notFound) {
            entry["not_found"] = true;
        }
        if (item.logIncomplete) {
            entry["log_incomplete"] = true;
        }
        document["items"].push_back(std::move(entry));
    }
    if (!queue.toRead.empty()) {
        document["to_read"] = nlohmann::json::array();
        for (const std::wstring& path : queue.toRead) {
            document["to_read"].push_back(wideToUtf8(path));
        }
    }
    return document.dump(2);
}

namespace {

// A missing member, or one nlohmann cannot convert to T, gives the fallback. Any conversion
// nlohmann accepts is taken, unlike exactMember.
template <typename T>
T memberOr(const nlohmann::json& object, const char* key, T fallback)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    try {
        return found->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

// A member of exactly this type (a whole number for a number), or nothing.
template <typename T>
std::optional<T> exactMember(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return std::nullopt;
    }
    if constexpr (std::is_same_v<T, bool>) {
        return found->is_boolean() ? std::optional<T>(found->get<bool>()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return found->is_string() ? std::optional<T>(found->get<std::string>()) : std::nullopt;
    } else {
        if (!found->is_number_integer()) {
            return std::nullopt;
        }
        // Beyond the type's range is out of range, never wrapped into it.
        if (found->is_number_unsigned()) {
            // Example: 3000000000 asked for as int exceeds 2147483647, so the result is nothing
            // rather than a wrapped negative number.
            const auto value = found->get<std::uint64_t>();
            return value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? std::optional<T>(static_cast<T>(value))
                                                                                       : std::nullopt;
        }
        const auto value = found->get<std::int64_t>();
        return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max()
            ? std::optional<T>(static_cast<T>(value))
            : std::nullopt;
    }
}

// One entry of the items, or nothing when it is no item of a queue.
std::optional<QueueItem> itemFrom(const nlohmann::json& entry)
{
    // The path and state must be strings; otherwise the entry is left out and counted by
    // queueFromJson.
    if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() || !entry.contains("state")
        || !entry["state"].is_string()) {
        return std::nullopt;
    }
    QueueItem item;
    item.path = utf8ToWide(entry["path"].get<std::string>());
    const std::string state = entry["state"].get<std::string>();
    const auto known = std::find_if(std::begin(STATE_NAMES), std::end(STATE_NAMES),
        [&](const StateName& name) { return state == name.name; });
    // An empty path or an unknown state name also leaves the entry out.
    if (item.path.empty() || known == std::end(STATE_NAMES)) {
        return std::nullopt;
    }
    item.state = known->state;
    item.label = utf8ToWide(memberOr<std::string>(entry, "label", {}));
    item.exitCode = memberOr<unsigned>(entry, "exit_code", 0);
    item.resultFolder = utf8ToWide(memberOr<std::string>(entry, "result_folder", {}));
    item.logFile = utf8ToWide(memberOr<std::string>(entry, "log_file", {}));
    // Own choices that are out of range are dropped: the queue's apply.
    if (const auto speakers = exactMember<int>(entry, "own_speakers");
        speakers && *speakers >= 2 && *speakers <= 10) {
        // Only a whole number from 2 to 10 gets here; any other value leaves the own count unset,
        // so the queue's applies.
        item.own.speakerCount = speakers;
    }
    item.own.makeClips = exactMember<bool>(entry, "own_clips");
    if (const auto label = exactMember<std::string>(entry, "own_label")) {
        std::wstring wide = utf8ToWide(*label);
        // An own label is kept only when it is non-empty and a valid folder name.
        if (!wide.empty() && isValidFolderName(wide)) {
            item.own.label = std::move(wide);
        }
    }
    item.outputFolder = utf8ToWide(memberOr<std::string>(entry, "output_folder", {}));
    item.inPass = memberOr<bool>(entry, "in_pass", false);
    // Failures cannot be negative, and tries are clamped into 0..failures. Tries 5 with failures 3
    // gives 3; negative failures give 0, and tries 0.
    item.failures = std::max(0, exactMember<int>(entry, "failures").value_or(0));
    item.triesUsed = std::clamp(exactMember<int>(entry, "tries_used").value_or(0), 0, item.failures);
    // Read only with failures. A missing or unusable time gives 0 while the failures stay.
    if (item.failures > 0) {
        item.lastFailure = exactMember<UtcTime>(entry, "last_failure_utc").value_or(0);
    }
    item.notFound = memberOr<bool>(entry, "not_found", false);
    item.logIncomplete = memberOr<bool>(entry, "log_incomplete", false);
    return item;
}

} // namespace

// Returns nothing only when the text is not JSON or has no "items" array. Every other fault costs
// at most the entries or members concerned.
std::optional<SavedQueue> queueFromJson(std::string_view text)
{
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (!document.is_object() || !document.contains("items") || !document["items"].is_array()) {
        return std::nullopt;
    }
    SavedQueue saved;
    RunQueue& queue = saved.queue;
    // A queue saved before the installed program kept its results in
    // Documents named them relative to its working folder.
    queue.outputRoot = resolvedOutputRoot(utf8ToWide(memberOr<std::string>(document, "output_root", {})));
    // A missing or unusable label is empty.
    queue.typedLabel = utf8ToWide(memberOr<std::string>(document, "label", {}));
    const int speakers = memberOr<int>(document, "speakers", 2);
    // Any speaker count outside 2..10, or a missing one, becomes 2.
    queue.speakerCount = speakers >= 2 && speakers <= 10 ? speakers : 2;
    queue.makeClips = memberOr<bool>(document, "clips", false);
    queue.retryRow = std::max(0, exactMember<int>(document, "retry_row").value_or(0));
    queue.pauseLevel = std::max(0, exactMember<int>(document, "pause_level").value_or(0));
    // The pause end is read only with a positive pause level; otherwise it stays unset.
    if (queue.pauseLevel > 0) {
        queue.pauseEnd = exactMember<UtcTime>(document, "pause_end_utc");
    }
    if (const auto toRead = document.find("to_read"); toRead != document.end() && toRead->is_array()) {
        for (const nlohmann::json& path : *toRead) {
            // Entries that are not strings, or are empty, are skipped.
            if (path.is_string() && !path.get<std::string>().empty()) {
                queue.toRead.push_back(utf8ToWide(path.get<std::string>()));
            }
        }
    }
    std::unordered_set<std::wstring> paths;
    size_t position = 0;
    for (const nlohmann::json& entry : document["items"]) {
        ++position;
        std::optional<QueueItem> item = itemFrom(entry);
        if (!item) {
            // Post-increment: only the first bad entry records its 1-based position, and its path
            // when that is a string. Bad entries 2 and 5 give leftOut 2 and position 2.
            if (saved.leftOut++ == 0) {
                saved.firstLeftOutPosition = position;
                if (entry.is_object() && entry.contains("path") && entry["path"].is_string()) {
                    saved.firstLeftOut = utf8ToWide(entry["path"].get<std::string>());
                }
            }
            continue;
        }
        // A later entry with the same path by pathKey is dropped silently and not counted as left
        // out.
        if (paths.insert(pathKey(item->path)).second) {
            queue.items.push_back(std::move(*item));
        }
    }
    return saved;
}

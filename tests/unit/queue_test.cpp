// The queue's rules: adding, order, duplicates, labels, states, its file,
// moves, retries through an outage, the estimate of the time left, and what
// stops a pass.
#include "run/pass_checks.h"
#include "run/queue.h"
#include "run/retry.h"
#include "run/run_history.h"
#include "text/catalogue.h"
#include "support/temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Builds a queue through addToQueue, not by filling items directly, so each test starts from the
// same duplicate check and starting state that real adding gives.
RunQueue queueOf(const std::vector<std::wstring>& files)
{
    RunQueue queue;
    addToQueue(queue, files);
    return queue;
}

// Collects the labels in queue order so that a case can compare the whole list in one assertion.
std::vector<std::wstring> labelsOf(const RunQueue& queue)
{
    std::vector<std::wstring> labels;
    for (const QueueItem& item : queue.items) {
        labels.push_back(item.label);
    }
    return labels;
}

} // namespace

TEST(Queue, RecordingsAreKnownByTheirExtensionAndSortedAsExplorerShowsThem)
{
    // Only the ending decides, without regard to case. "...wma" counts, and so does a dot inside a
    // folder name ("y.z") that comes before the file's own extension.
    for (const wchar_t* yes : {L"a.wav", L"C:\\x\\talk.MP3", L"D:\\y.z\\m.m4a", L"b.Avi", L"...wma"}) {
        EXPECT_TRUE(isRecording(yes)) << yes;
    }
    // The extension must be the last one in the last path part: "C:\x.wav\file" and "a.wav.bak"
    // are refused. A bare "wav", a trailing dot and an empty path have none.
    for (const wchar_t* no : {L"a.txt", L"wav", L"C:\\x.wav\\file", L"a.wav.bak", L"a.", L""}) {
        EXPECT_FALSE(isRecording(no)) << no;
    }
    std::vector<std::wstring> paths = {L"x\\10.wav", L"x\\2.wav", L"x\\B.wav", L"x\\a.wav", L"x\\1.wav"};
    // Runs of digits compare by value, so 2 comes before 10, and letters compare without case, so
    // a comes before B.
    sortLikeExplorer(paths);
    EXPECT_EQ(paths, (std::vector<std::wstring>{L"x\\1.wav", L"x\\2.wav", L"x\\10.wav", L"x\\a.wav", L"x\\B.wav"}));
}

TEST(Queue, AFolderGivesItsRecordingsAsExplorerListsThem)
{
    TempFolder folder;
    // Folders are made before the files written into them. ".hidden" gets the hidden attribute so
    // the scan can be shown to skip it.
    for (const wchar_t* sub : {L"day 10", L"day 2", L"day 2\\inner", L".hidden"}) {
        CreateDirectoryW(folder.file(sub).c_str(), nullptr);
    }
    SetFileAttributesW(folder.file(L".hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    for (const wchar_t* file : {L"10.wav", L"2.WAV", L"notes.txt", L"day 2\\b.mp3", L"day 2\\a.mp4",
             L"day 2\\inner\\x.m4a", L"day 10\\y.wav", L".hidden\\z.wav", L"secret.wav"}) {
        writeBytes(folder.file(file), "x");
    }
    SetFileAttributesW(folder.file(L"secret.wav").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // At each level subfolders come before files. Subfolders follow Explorer order ("day 2" before
    // "day 10"), and a nested folder's recordings come before its parent's own files. The hidden
    // folder and the hidden file are dropped without being counted, so skipped is 1, for notes.txt
    // alone. ".mp4" counts as a recording.
    const FolderScan scan = recordingsIn(folder.path());
    std::vector<std::wstring> expected;
    for (const wchar_t* file : {L"day 2\\inner\\x.m4a", L"day 2\\a.mp4", L"day 2\\b.mp3", L"day 10\\y.wav", L"2.WAV",
             L"10.wav"}) {
        expected.push_back(folder.file(file));
    }
    EXPECT_EQ(scan.recordings, expected);
    EXPECT_EQ(scan.skipped, 1u) << "notes.txt";
    EXPECT_FALSE(scan.unreadable);
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(recordingsIn(folder.file(L"missing")).recordings.empty());
}

TEST(Queue, TheSameFileIsNeverQueuedTwice)
{
    RunQueue queue = queueOf({L"C:\\rec\\a.wav", L"C:\\rec\\b.wav"});
    // The return is the count actually added. "c:\REC\A.WAV" matches a.wav without regard to case,
    // and c.wav given twice in one call is added once, so 1.
    EXPECT_EQ(addToQueue(queue, {L"c:\\REC\\A.WAV", L"C:\\rec\\c.wav", L"C:\\rec\\c.wav"}), 1u);
    ASSERT_EQ(queue.items.size(), 3u);
    // The new item keeps the spelling it was given and starts Waiting.
    EXPECT_EQ(queue.items[2].path, L"C:\\rec\\c.wav");
    EXPECT_EQ(queue.items[2].state, ItemState::Waiting);

    // Three spellings of one file are one recording once the paths are full
    // and long.
    TempFolder folder;
    const std::wstring file = folder.file(L"a rather long recording name.wav");
    writeBytes(file, "x");
    std::wstring shortName(MAX_PATH, L'\0');
    // GetShortPathNameW returns the length it wrote, so the resize trims the spare nulls. The
    // ASSERT_NE stops the test where the volume gives no short name, since the check below would
    // then prove nothing.
    shortName.resize(GetShortPathNameW(file.c_str(), shortName.data(), MAX_PATH));
    ASSERT_NE(shortName, file);
    // A ".." detour, the short name and the plain path all expand to the one full long path.
    // Adding them yields a single item whose path equals file.
    const ExpandedPaths expanded =
        expandPaths({folder.file(L"sub\\..\\a rather long recording name.wav"), shortName, file}, 32767);
    RunQueue spelled;
    EXPECT_EQ(addToQueue(spelled, expanded.recordings), 1u);
    EXPECT_EQ(spelled.items.at(0).path, file);

    // A saved queue read late goes first; a file in both stays as the queue
    // has it, and a queue with items keeps what it runs with.
    RunQueue saved = queueOf({L"C:\\rec\\old.wav", L"C:\\REC\\C.WAV"});
    saved.items[1].state = ItemState::Done;
    saved.outputRoot = L"D:\\saved";
    saved.pauseLevel = 1;
    saved.pauseEnd = 90;
    // Before this call the queue holds a, b and c. The saved old.wav is put in front, and the
    // saved "C:\REC\C.WAV" is dropped as the same file. The queue's c.wav stays Waiting, not the
    // saved Done, and the queue's own empty output root and lack of a pause end are kept.
    takeInSaved(queue, saved);
    std::vector<std::wstring> paths;
    for (const QueueItem& item : queue.items) {
        paths.push_back(item.path);
    }
    EXPECT_EQ(paths, (std::vector<std::wstring>{L"C:\\rec\\old.wav", L"C:\\rec\\a.wav", L"C:\\rec\\b.wav", L"C:\\rec\\c.wav"}));
    EXPECT_EQ(queue.items[3].state, ItemState::Waiting);
    EXPECT_EQ(queue.outputRoot, L"");
    RunQueue empty;
    // An empty queue takes everything that was saved, including its output root and the end of a
    // pause in progress.
    takeInSaved(empty, saved);
    EXPECT_EQ(empty.items.size(), 2u);
    EXPECT_EQ(empty.outputRoot, L"D:\\saved");
    EXPECT_EQ(empty.pauseEnd, 90) << "a restart during a pause keeps its end";
    EXPECT_FALSE(queue.pauseEnd.has_value());
}

TEST(Queue, LabelsAreUniqueInTheQueueAndOnTheDay)
{
    struct Case {
        // typed is the label entered by hand; taken holds labels already used on the day; labels
        // is the expected result in queue order.
        std::wstring typed;
        std::vector<std::wstring> files;
        std::vector<std::wstring> taken;
        std::vector<std::wstring> labels;
    };
    // Same name in two folders gives "x (2)". A typed label becomes a "meeting-" prefix, and the
    // clash test ignores case while X keeps its own case. With "x" and "X (2)" already taken, the
    // next free number is 3. A file already named "x (2)" gets that name, because it does not
    // clash.
    const Case cases[] = {
        {L"", {L"C:\\a\\x.wav", L"C:\\b\\x.wav", L"C:\\b\\y.mp3"}, {}, {L"x", L"x (2)", L"y"}},
        {L"meeting", {L"C:\\a\\x.wav", L"C:\\b\\X.wav"}, {}, {L"meeting-x", L"meeting-X (2)"}},
        {L"", {L"C:\\a\\x.wav"}, {L"x", L"X (2)"}, {L"x (3)"}},
        {L"", {L"C:\\a\\x.wav", L"C:\\a\\x (2).wav"}, {}, {L"x", L"x (2)"}},
    };
    for (const Case& test : cases) {
        RunQueue queue = queueOf(test.files);
        assignLabels(queue, test.typed, test.taken);
        EXPECT_EQ(labelsOf(queue), test.labels) << test.typed;
    }
    // A done item keeps its label, and a later one cannot take it.
    RunQueue queue = queueOf({L"C:\\a\\x.wav"});
    assignLabels(queue, L"", {});
    queue.items[0].state = ItemState::Done;
    addToQueue(queue, {L"C:\\b\\x.wav"});
    // Relabelling runs over the whole queue. The Done item keeps "x", so the newcomer with the
    // same stem gets "x (2)".
    assignLabels(queue, L"", {});
    EXPECT_EQ(labelsOf(queue), (std::vector<std::wstring>{L"x", L"x (2)"}));
}

TEST(Queue, StatesDecideWhatRunsNextAndWhatIsCounted)
{
    RunQueue queue = queueOf({L"a.wav", L"b.wav", L"c.wav", L"d.wav", L"e.wav"});
    EXPECT_EQ(nextWaiting(queue), 0u);
    queue.items[0].state = ItemState::Done;
    queue.items[1].state = ItemState::Failed;
    queue.items[1].exitCode = 3;
    queue.items[2].state = ItemState::Running;
    // nextWaiting returns the first Waiting index, passing over Done, Failed and Running items:
    // here that is index 3.
    EXPECT_EQ(nextWaiting(queue), 3u);

    markInterrupted(queue); // the program ended while c.wav ran
    EXPECT_EQ(queue.items[2].state, ItemState::Interrupted);
    // The interrupted item is counted with the two still waiting as notRun, 1 + 2 = 3. The failed
    // item counts once, whatever its exit code.
    const QueueSummary summary = summarize(queue);
    EXPECT_EQ(summary.done, 1u);
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(summary.cancelled, 0u);
    EXPECT_EQ(summary.notRun, 3u);

    // The Failed and Interrupted items go back to Waiting and their exit code is cleared. The Done
    // one is left as it is, so the next to run is index 1.
    runAgain(queue, {0, 1, 2});
    EXPECT_EQ(queue.items[0].state, ItemState::Done) << "a done item is not run again";
    EXPECT_EQ(queue.items[1].state, ItemState::Waiting);
    EXPECT_EQ(queue.items[1].exitCode, 0u);
    EXPECT_EQ(queue.items[2].state, ItemState::Waiting);
    EXPECT_EQ(nextWaiting(queue), 1u);

    queue.items[3].state = ItemState::Running;
    queue.items[4].state = ItemState::Cancelled;
    // Index 3 is Running and stays. Index 1 is given twice but is removed once, leaving a, c, d, e
    // with d at index 2.
    removeItems(queue, {3, 1, 1});
    ASSERT_EQ(queue.items.size(), 4u) << "a running item is never removed";
    EXPECT_EQ(queue.items[2].path, L"d.wav");
    // The Done a and the Cancelled e go. The Waiting c and the Running d stay, in their order.
    clearFinished(queue);
    ASSERT_EQ(queue.items.size(), 2u);
    EXPECT_EQ(queue.items[0].path, L"c.wav");
    EXPECT_EQ(queue.items[1].path, L"d.wav");
}

TEST(Queue, TheFileKeepsEverythingButAccountValuesAndRefusesWhatItIsNot)
{
    // A non-ASCII folder and embedded quotes check that the JSON keeps wide text and escapes
    // quotes both ways.
    RunQueue queue = queueOf({L"C:\\录音\\a.wav", L"C:\\rec\\b \"q\".mp3"});
    queue.outputRoot = L"D:\\out";
    queue.speakerCount = 4;
    queue.makeClips = true;
    assignLabels(queue, L"", {});
    queue.items[0].state = ItemState::Done;
    queue.items[0].resultFolder = L"D:\\out\\2026-12-09\\a";
    queue.items[1].state = ItemState::Failed;
    // This value is above the largest signed 32-bit int, so it checks that the exit code comes
    // back whole and unsigned.
    queue.items[1].exitCode = 0xC0000005u;
    queue.items[1].own = OwnChoices{10, false, L"会议 B"};
    queue.items[1].outputFolder = L"\\\\server\\share\\out";
    queue.items[1].inPass = true;
    queue.items[1].triesUsed = 1;
    queue.items[1].failures = 2;
    queue.items[1].lastFailure = 1796000000; // beyond 2^31: no 32-bit time anywhere
    queue.retryRow = 4;
    queue.pauseLevel = 2;
    queue.pauseEnd = 4102444800;
    // leftOut of 0 means no item was dropped while reading.
    const std::optional<SavedQueue> saved = queueFromJson(queueToJson(queue));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->leftOut, 0u);
    const RunQueue* back = &saved->queue;
    EXPECT_EQ(back->outputRoot, queue.outputRoot);
    EXPECT_EQ(back->speakerCount, 4);
    EXPECT_TRUE(back->makeClips);
    ASSERT_EQ(back->items.size(), 2u);
    for (size_t index = 0; index < 2; ++index) {
        EXPECT_EQ(back->items[index].path, queue.items[index].path);
        EXPECT_EQ(back->items[index].label, queue.items[index].label);
        EXPECT_EQ(back->items[index].state, queue.items[index].state);
        EXPECT_EQ(back->items[index].exitCode, queue.items[index].exitCode);
        EXPECT_EQ(back->items[index].resultFolder, queue.items[index].resultFolder);
        EXPECT_EQ(back->items[index].own.speakerCount, queue.items[index].own.speakerCount);
        EXPECT_EQ(back->items[index].own.makeClips, queue.items[index].own.makeClips);
        EXPECT_EQ(back->items[index].own.label, queue.items[index].own.label);
        EXPECT_EQ(back->items[index].outputFolder, queue.items[index].outputFolder);
        EXPECT_EQ(back->items[index].inPass, queue.items[index].inPass);
        EXPECT_EQ(back->items[index].triesUsed, queue.items[index].triesUsed);
        EXPECT_EQ(back->items[index].failures, queue.items[index].failures);
        EXPECT_EQ(back->items[index].lastFailure, queue.items[index].lastFailure);
    }
    EXPECT_EQ(back->retryRow, 4);
    EXPECT_EQ(back->pauseLevel, 2);
    EXPECT_EQ(back->pauseEnd, queue.pauseEnd);
    EXPECT_EQ(queueToJson(queue).find("access_key"), std::string::npos);
    // Refused outright: no text, a cut-off object, a top-level array, items that is not an array,
    // and an object with no items at all. An empty items array is accepted further down.
    for (const char* broken : {"", "{", "[]", "{\"items\": 5}", "{\"output_root\": \"o\"}"}) {
        EXPECT_FALSE(queueFromJson(broken).has_value()) << broken;
    }
}

TEST(Queue, AHandEditedFileLosesOnlyWhatCannotBeRead)
{
    // An unknown state, an empty path, a path of another type and a second
    // spelling of a1.wav cost only themselves; choices out of range or of
    // another type read as the defaults.
    const std::optional<SavedQueue> saved = queueFromJson(R"({"output_root": 5, "speakers": 99, "clips": "yes",
        "items": [{"path": "C:\\a1.wav", "state": "done", "label": "a1", "exit_code": 0, "result_folder": "D:\\r"},
                  {"path": "C:\\b.wav", "state": "exploded"},
                  {"path": "", "state": "waiting"},
                  {"path": 7, "state": "waiting"},
                  {"path": "C:\\A1.WAV", "state": "waiting"},
                  {"path": "C:\\c.wav", "state": "failed", "exit_code": "three"}]})");
    // File-wide values of the wrong type or out of range fall back: a numeric output_root reads as
    // empty, 99 speakers as 2, and clips "yes" as false.
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->queue.outputRoot, L"");
    EXPECT_EQ(saved->queue.speakerCount, 2);
    EXPECT_FALSE(saved->queue.makeClips);
    ASSERT_EQ(saved->queue.items.size(), 2u);
    EXPECT_EQ(saved->queue.items[0].path, L"C:\\a1.wav");
    EXPECT_EQ(saved->queue.items[0].resultFolder, L"D:\\r");
    EXPECT_EQ(saved->queue.items[1].path, L"C:\\c.wav");
    // An exit code that is not a number reads as 0, and the item itself is kept.
    EXPECT_EQ(saved->queue.items[1].exitCode, 0u);
    EXPECT_EQ(saved->leftOut, 3u);
    // b.wav is the second entry and the first to be dropped. Its position of 2 shows that
    // positions count from one.
    EXPECT_EQ(saved->firstLeftOut, L"C:\\b.wav");
    EXPECT_EQ(saved->firstLeftOutPosition, 2u);
    // Written before items had own choices and a pass: nothing of them.
    for (const QueueItem& item : saved->queue.items) {
        EXPECT_FALSE(item.own.speakerCount || item.own.makeClips || item.own.label);
        EXPECT_EQ(item.outputFolder, L"");
        EXPECT_FALSE(item.inPass);
        EXPECT_EQ(item.triesUsed + item.failures, 0);
        EXPECT_FALSE(item.lastFailure.has_value());
    }
    EXPECT_EQ(saved->queue.retryRow + saved->queue.pauseLevel, 0);
    EXPECT_FALSE(saved->queue.pauseEnd.has_value());

    // An own choice that cannot be costs only that choice; counters that
    // break their invariants are brought back within them.
    const struct {
        const char* entry;
        std::optional<int> speakers;
        std::optional<bool> clips;
        std::optional<std::wstring> label;
        int triesUsed;
        int failures;
        std::optional<UtcTime> lastFailure;
    } entries[] = {
        {R"("own_speakers": 10, "own_clips": false, "own_label": "a b")", 10, false, L"a b", 0, 0, {}},
        {R"("own_speakers": 1, "own_clips": 1, "own_label": "a:b")", {}, {}, {}, 0, 0, {}},
        {R"("own_speakers": 11, "own_label": "CON.txt")", {}, {}, {}, 0, 0, {}},
        {R"("own_speakers": 4294967299, "own_label": "x.")", {}, {}, {}, 0, 0, {}},
        {R"("own_speakers": 3.0, "own_label": "")", {}, {}, {}, 0, 0, {}},
        {R"("own_speakers": "5", "own_label": "..")", {}, {}, {}, 0, 0, {}},
        {R"("tries_used": 5, "failures": 2, "last_failure_utc": 100)", {}, {}, {}, 2, 2, 100},
        {R"("tries_used": 1, "failures": 0, "last_failure_utc": 100)", {}, {}, {}, 0, 0, {}},
        {R"("tries_used": -1, "failures": 1)", {}, {}, {}, 0, 1, 0},
    };
    for (const auto& test : entries) {
        const std::optional<SavedQueue> one =
            queueFromJson(std::string(R"({"items": [{"path": "C:\\a.wav", "state": "waiting", )") + test.entry + "}]}");
        ASSERT_TRUE(one.has_value()) << test.entry;
        ASSERT_EQ(one->queue.items.size(), 1u) << test.entry;
        const QueueItem& item = one->queue.items[0];
        EXPECT_EQ(item.own.speakerCount, test.speakers) << test.entry;
        EXPECT_EQ(item.own.makeClips, test.clips) << test.entry;
        EXPECT_EQ(item.own.label, test.label) << test.entry;
        EXPECT_EQ(item.triesUsed, test.triesUsed) << test.entry;
        EXPECT_EQ(item.failures, test.failures) << test.entry;
        EXPECT_EQ(item.lastFailure, test.lastFailure) << test.entry;
    }
    const std::optional<SavedQueue> noPause = queueFromJson(R"({"pause_level": 0, "pause_end_utc": 5, "items": []})");
    ASSERT_TRUE(noPause.has_value());
    // With pause_level 0 there is no pause, so a stored pause_end_utc is not read.
    EXPECT_FALSE(noPause->queue.pauseEnd.has_value()) << "a pause end belongs to a pause";
}

TEST(Queue, SelectedItemsMoveTogetherAroundTheRunningOne)
{
    const struct {
        const wchar_t* before; // one letter an item; R runs
        std::vector<size_t> selected;
        MoveTo where;
        const wchar_t* after;
        std::vector<size_t> selectedAfter;
        // When set, the selection is dropped before this index through moveItemsBefore, and where
        // is not used.
        std::optional<size_t> droppedBefore = {}; // a drag in place of where
    } cases[] = {
        {L"abcde", {1, 3}, MoveTo::Up, L"badce", {0, 2}},
        {L"abcde", {0, 2}, MoveTo::Up, L"acbde", {0, 1}},
        {L"abcde", {0, 1}, MoveTo::Up, L"abcde", {0, 1}},
        {L"abcde", {1, 3}, MoveTo::Down, L"acbed", {2, 4}},
        {L"abcde", {3, 4}, MoveTo::Down, L"abcde", {3, 4}},
        {L"abcde", {3, 1}, MoveTo::Top, L"bdace", {0, 1}},
        {L"abcde", {0, 2}, MoveTo::Bottom, L"bdeac", {3, 4}},
        {L"aRcde", {2}, MoveTo::Up, L"cRade", {0}},
        {L"aRcde", {0}, MoveTo::Down, L"cRade", {2}},
        {L"aRcde", {3, 4}, MoveTo::Top, L"dReac", {0, 2}},
        {L"aRcde", {1, 4}, MoveTo::Top, L"eRacd", {0, 1}},
        {L"abcdR", {0}, MoveTo::Bottom, L"bcdaR", {3}},
        {L"abc", {7}, MoveTo::Top, L"abc", {}},
        {L"abcde", {0, 1}, MoveTo::Top, L"cdabe", {2, 3}, 4},
        {L"abcde", {3}, MoveTo::Top, L"dabce", {0}, 0},
        {L"abcde", {3, 1}, MoveTo::Top, L"acebd", {3, 4}, 5},
        {L"abcde", {1, 2}, MoveTo::Top, L"abcde", {1, 2}, 2},
        {L"aRcde", {0}, MoveTo::Top, L"cRdae", {3}, 4},
        {L"aRcde", {4}, MoveTo::Top, L"aRecd", {2}, 1},
    };
    for (const auto& test : cases) {
        RunQueue queue;
        for (const wchar_t* letter = test.before; *letter != L'\0'; ++letter) {
            // Each item's path is its letter, so joining the paths reads back the order.
            queue.items.push_back(QueueItem{std::wstring(1, *letter)});
            if (*letter == L'R') {
                queue.items.back().state = ItemState::Running;
            }
        }
        const std::vector<size_t> selectedAfter = test.droppedBefore
            ? moveItemsBefore(queue, test.selected, *test.droppedBefore)
            : moveItems(queue, test.selected, test.where);
        std::wstring after;
        for (const QueueItem& item : queue.items) {
            after += item.path;
        }
        EXPECT_EQ(after, test.after) << test.before << " " << static_cast<int>(test.where);
        EXPECT_EQ(selectedAfter, test.selectedAfter) << test.before << " " << static_cast<int>(test.where);
    }
}

TEST(Queue, FoldersAreEnteredUnlessTheyAreAnotherNameForAFolderElsewhere)
{
    struct Case {
        DWORD attributes;
        DWORD tag;
        bool entered;
    } cases[] = {
        {FILE_ATTRIBUTE_DIRECTORY, 0, true},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_MOUNT_POINT, false}, // a junction
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, false},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, 0x9000001Au, true}, // a cloud file placeholder
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_DEDUP, true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(entersFolder(test.attributes, test.tag), test.entered) << std::hex << test.tag;
    }
}

TEST(Queue, WhatStopsAPassIsToldOnceWithTheNamesToBlame)
{
    TempFolder folder;
    const std::wstring root = folder.file(L"out");
    // Makes count items with paths C:\r\0.wav, C:\r\1.wav and so on, all given the same label.
    const auto items = [](size_t count, const wchar_t* label) {
        std::vector<QueueItem> made;
        for (size_t index = 0; index < count; ++index) {
            made.push_back(QueueItem{L"C:\\r\\" + std::to_wstring(index) + L".wav", label});
        }
        return made;
    };
    const struct {
        std::vector<QueueItem> items;
        std::wstring typed;
        TextId text;
        std::vector<std::wstring> values;
    } cases[] = {
        {{}, L"", T_ERR_NOTHING_WAITS, {}},
        {items(1, L"CON"), L"", T_ERR_ITEM_NAME_NO_LABEL, {L"C:\\r\\0.wav"}},
        {items(1, L"x-..."), L"x", T_ERR_ITEM_NAME, {L"C:\\r\\0.wav"}},
        // Every unusable name in one box: the first five, and how many more.
        {items(7, L"..."), L"", T_ERR_ITEM_NAMES_NO_LABEL,
            {L"7", L"\nC:\\r\\0.wav\nC:\\r\\1.wav\nC:\\r\\2.wav\nC:\\r\\3.wav\nC:\\r\\4.wav\n"
                    + fillPlaceholder(uiText(T_MORE_ITEMS), L"2")}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.items.size());
        const std::optional<Refusal> refusal = checkPassStart(one.items, one.typed, root, false);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->text, one.text);
        EXPECT_EQ(refusal->values, one.values);
    }
    // Unattended, names are checked when each item's turn comes.
    const std::optional<Refusal> unattended = checkPassStart(items(2, L"CON"), L"", root, true);
    // The check may refuse for another reason or not at all, but never for the names, which are
    // checked per item later.
    EXPECT_TRUE(!unattended || unattended->text != T_ERR_ITEM_NAMES_NO_LABEL);

    // Result folders go below the output folder's date folder: a file in its
    // place fails every item alike, and is told before the first.
    EXPECT_EQ(checkOutputRoot(root), std::nullopt);
    writeBytes(folder.file(L"file"), "x");
    const std::optional<Refusal> file = checkOutputRoot(folder.file(L"file"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->text, T_ERR_OUTPUT_UNUSABLE);
    EXPECT_EQ(file->values, std::vector<std::wstring>{folder.file(L"file")});
}

namespace {

// One look at what the pass does next, at a given time; a start is ended
// there and then with the outcome given.
struct PassStep {
    // at is when nextStep is asked. item and probe are expected only for a Start; until is
    // expected only for a Pause or a WaitForRetry.
    UtcTime at;
    NextStep::Kind kind;
    size_t item = 0;      // Start
    bool probe = false;   // Start
    UtcTime until = 0;    // Pause, WaitForRetry
    Outcome outcome = Outcome::Success;
    bool failed = false;  // the outcome used the recording's last try
};

struct PassCase {
    // items is how many recordings the pass starts with; steps are checked in order against one
    // shared RetryState.
    const char* name;
    RetryRules rules;
    size_t items;
    std::vector<PassStep> steps;
};

} // namespace

TEST(Queue, APassRidesOutAnOutageAndGivesUpOnlyAsTheRulesSay)
{
    using K = NextStep::Kind;
    constexpr Outcome OK = Outcome::Success;
    constexpr Outcome FAIL = Outcome::Failure;
    const PassCase cases[] = {
        {"an outage of three: pauses of 60 then 120 s; a success resets the row and the failed ones run again",
            RetryRules{2, 60, 3, 0}, 5,
            {{0, K::Start, 0, false, 0, FAIL}, {0, K::Start, 1, false, 0, FAIL}, {0, K::Start, 2, false, 0, FAIL},
                {30, K::Pause, 0, false, 60}, {60, K::Start, 3, true, 0, FAIL}, {61, K::Pause, 0, false, 180},
                {180, K::Start, 4, true, 0, OK}, {180, K::Start, 0, false, 0, OK}, {180, K::Start, 1, false, 0, OK},
                {180, K::Start, 2, false, 0, OK}, {180, K::Start, 3, false, 0, OK}, {180, K::Finished}}},
        {"a recording that keeps failing waits for the others, then 60, 120 s; failed after its last try",
            RetryRules{2, 60, 3, 0}, 2,
            {{0, K::Start, 0, false, 0, FAIL}, {0, K::Start, 1, false, 0, OK}, {5, K::WaitForRetry, 0, false, 60},
                {60, K::Start, 0, false, 0, FAIL}, {60, K::WaitForRetry, 0, false, 180},
                {180, K::Start, 0, false, 0, FAIL, true}, {180, K::Finished}}},
        {"retries off: a failure is final, but a probe that had not failed keeps its try",
            RetryRules{0, 60, 1, 0}, 2,
            {{0, K::Start, 0, false, 0, FAIL, true}, {0, K::Pause, 0, false, 60}, {60, K::Start, 1, true, 0, FAIL},
                {60, K::Pause, 0, false, 180}, {180, K::Start, 1, true, 0, OK}, {180, K::Finished}}},
        {"with no fresh recording left the row's recordings probe in turn and use tries",
            RetryRules{1, 60, 2, 0}, 2,
            {{0, K::Start, 0, false, 0, FAIL}, {1, K::Start, 1, false, 0, FAIL}, {1, K::Pause, 0, false, 61},
                {61, K::Start, 0, true, 0, FAIL, true}, {61, K::Pause, 0, false, 181},
                {181, K::Start, 1, true, 0, FAIL, true}, {181, K::Finished}}},
        {"a probe failing after the full hour's pause ends the pass",
            RetryRules{2, 1800, 1, 0}, 3,
            {{0, K::Start, 0, false, 0, FAIL}, {0, K::Pause, 0, false, 1800}, {1800, K::Start, 1, true, 0, FAIL},
                {1800, K::Pause, 0, false, 5400}, {5400, K::Start, 2, true, 0, FAIL}, {5400, K::EndOutage}}},
    };
    for (const PassCase& test : cases) {
        SCOPED_TRACE(test.name);
        RetryState state;
        // Every item starts from ItemRetry{true}, in the same state.
        state.items.assign(test.items, ItemRetry{true});
        size_t number = 0;
        for (const PassStep& step : test.steps) {
            SCOPED_TRACE(number++);
            const NextStep next = nextStep(state, step.at, test.rules);
            ASSERT_EQ(next.kind, step.kind);
            if (next.kind == K::Start) {
                EXPECT_EQ(next.item, step.item);
                EXPECT_EQ(next.probe, step.probe);
                // The outcome is reported at the same time the step was asked, as the pass would
                // do right after the run ends.
                EXPECT_EQ(afterOutcome(state, next.item, step.outcome, step.at, test.rules).failed, step.failed);
            } else if (next.kind != K::Finished && next.kind != K::EndOutage) {
                EXPECT_EQ(next.until, step.until);
            }
        }
    }
    // A cancel or an interruption says nothing of an outage: the row stays.
    RetryState state;
    state.items.assign(2, ItemRetry{true});
    afterOutcome(state, 0, Outcome::Failure, 0, RetryRules{});
    // NotCounted keeps the row at 1 from item 0's failure, yet item 1 is no longer pending.
    afterOutcome(state, 1, Outcome::NotCounted, 0, RetryRules{});
    EXPECT_EQ(state.row, 1);
    EXPECT_FALSE(state.items[1].pending);
    // The pauses double up to the hour and stay there.
    EXPECT_EQ(pauseSeconds(RetryRules{2, 60, 3, 0}, 6), 1920);
    EXPECT_EQ(pauseSeconds(RetryRules{2, 60, 3, 0}, 7), 3600);
    EXPECT_EQ(pauseSeconds(RetryRules{2, 60, 3, 0}, 400), 3600);
}

TEST(Queue, TheTimeLeftIsTheMedianOfRecentRunsOnceThreeHaveSucceeded)
{
    constexpr std::uint64_t MB = 1024 * 1024;
    const std::optional<double> none;
    // The fields are run seconds, bytes and, if known, media seconds.
    const FinishedRun slow{600, 10 * MB, 60};  // 10 s per media second, 60 s per MB
    const FinishedRun fast{60, 10 * MB, 60};   // 1 s per media second, 6 s per MB
    const FinishedRun noMedia{120, 10 * MB};   // 12 s per MB
    const struct {
        const char* name;
        std::vector<FinishedRun> runs;
        std::uint64_t bytes;
        std::optional<double> media;
        std::optional<double> seconds;
    } cases[] = {
        {"two runs say nothing", {slow, slow}, 10 * MB, 60.0, none},
        {"three: by media seconds", {fast, slow, slow}, 1 * MB, 30.0, 300.0},
        {"the median, not the mean: one outage-slowed run does not sway it", {fast, fast, slow}, 1 * MB, 30.0, 30.0},
        {"a recording of unknown length goes by size", {fast, slow, slow}, 2 * MB, none, 120.0},
        {"fewer than three runs knew their length: by size", {noMedia, noMedia, slow, fast}, 5 * MB, 30.0, 60.0},
        {"only the last twenty count",
            [&] {
                std::vector<FinishedRun> runs(30, slow);
                runs.insert(runs.end(), 20, fast);
                return runs;
            }(),
            1 * MB, 100.0, 100.0},
        {"runs that break the rules are never kept", {FinishedRun{0, MB, 1}, FinishedRun{5, MB, -1}, slow, slow}, MB, 1.0, none},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RunHistory history;
        for (const FinishedRun& run : test.runs) {
            addRun(history, run);
        }
        const std::optional<double> seconds = estimateSeconds(history, test.bytes, test.media);
        ASSERT_EQ(seconds.has_value(), test.seconds.has_value());
        if (seconds) {
            EXPECT_DOUBLE_EQ(*seconds, *test.seconds);
        }
        // The file gives back what was kept.
        const RunHistory back = runHistoryFromJson(runHistoryToJson(history));
        // Whatever was kept survives a round trip through the JSON, so the estimate is unchanged.
        EXPECT_EQ(estimateSeconds(back, test.bytes, test.media), seconds);
    }
    RunHistory full;
    for (int run = 0; run < 250; ++run) {
        addRun(full, FinishedRun{static_cast<double>(run + 1), MB});
    }
    ASSERT_EQ(full.runs.size(), HISTORY_LIMIT);
    // With seconds 1 to 250, a front of 51 means the newest 200 are kept, which is HISTORY_LIMIT
    // here.
    EXPECT_EQ(full.runs.front().seconds, 51) << "the oldest go first";
    // Negative bytes, seconds given as a string, and a null media_seconds each drop their run.
    // Only the last entry is kept.
    EXPECT_EQ(runHistoryFromJson(R"({"runs": [{"seconds": 5, "bytes": -1}, {"seconds": "5", "bytes": 1},
        {"seconds": 5, "bytes": 1, "media_seconds": null}, {"seconds": 5, "bytes": 1}]})").runs.size(), 1u);
    for (const char* broken : {"", "[]", "{\"runs\": 1}"}) {
        EXPECT_TRUE(runHistoryFromJson(broken).runs.empty()) << broken;
    }

    const LanguageIndex saved = currentLanguage;
    // The language is saved and restored afterwards so that later tests see the one they started
    // with.
    setUiLanguage(1);
    // Time is rounded up to whole minutes, with at least 1 minute shown. 3541 s rounds up to 60
    // min and so reads "1 h 0 min"; 7800 s is 130 min, which reads "2 h 10 min".
    const std::pair<double, const wchar_t*> texts[] = {{0, L"about 1 min left"}, {61, L"about 2 min left"},
        {3540, L"about 59 min left"}, {3541, L"about 1 h 0 min left"}, {7800, L"about 2 h 10 min left"}};
    for (const auto& [seconds, text] : texts) {
        EXPECT_EQ(timeLeftText(seconds), text) << seconds;
    }
    setUiLanguage(saved);
}

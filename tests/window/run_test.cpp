// Runs inside this program: a pump thread that cannot be started, and a pump
// reading an engine that no job holds.
#include "app/command_line.h"
#include "app/commands.h"
#include "app/ids.h"
#include "app/log_pane.h"
#include "app/queue_controller.h"
#include "app/countdown.h"
#include "app/pass_controller.h"
#include "app/pass_starts.h"
#include "app/run_controller.h"
#include "app/session_end.h"
#include "app/window_state.h"
#include "run/output_queue.h"
#include "run/pump.h"
#include "run/when_done.h"
#include "util/paths.h"
#include "support/config_scope.h"
#include "support/log_text.h"
#include "support/message_boxes.h"
#include "support/standin.h"
#include "support/temp_folder.h"
#include "support/window_harness.h"
#include "text/catalogue.h"
#include "util/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

const std::string ACCOUNT = "{\"access_key_id\": \"id\", \"access_key_secret\": \"s\", \"appkey\": \"k\", "
                            "\"oss_bucket\": \"b\", \"region\": \"r\", \"ui_lang\": \"en\", \"queue_retries\": 0}";

bool failingStart(PumpContext*)
{
    return false;
}

std::vector<std::wstring> logLines()
{
    return splitLog(windowText(mainState.controls[CTL_LOG]));
}

// Each test gets an open window, an account config with every field filled, a temporary folder and
// a recording inside it. Members are built in declaration order, so `folder` exists before
// `recording` takes a path from it.
class InProcessRun : public OpenWindowTest {
protected:
    void SetUp() override
    {
        OpenWindowTest::SetUp();
        // Only the four header bytes are written, which is enough for the recording to exist as a
        // file.
        writeBytes(recording, "RIFF");
    }
    void TearDown() override
    {
        // Environment variables are process-wide, so a script left set by one test would reach the
        // next test's engine.
        SetEnvironmentVariableW(L"STANDIN_SCRIPT", nullptr);
        OpenWindowTest::TearDown();
    }
    // Every test runs the same recording into `out` inside the temporary folder; the remaining
    // fields are the same in every test.
    RunRequest request() const { return RunRequest{recording, folder.file(L"out"), L"", 2, false}; }
    bool waitForEnd()
    {
        // Returns false if the run is still going after 60 seconds. Messages are pumped meanwhile,
        // so the window can take the engine's end.
        return pumpUntil([] { return !runState.running; }, 60000);
    }

    ConfigScope config{ACCOUNT};
    TempFolder folder;
    std::wstring recording = folder.file(L"talk.wav");
};

} // namespace

namespace {

// A job that ends nothing when the run closes it: the test keeps a handle of
// its own to see the helper and to end it afterwards.
UniqueHandle testJob;

// No limits are set on the job, and its handle is duplicated into `testJob` before the original is
// returned. When the run closes the handle it was given, the job therefore stays open through the
// test's copy, and a process in it keeps running.
UniqueHandle looseJob()
{
    UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), job.get(), GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    testJob.reset(copy);
    return job;
}

} // namespace

TEST_F(InProcessRun, AHelperOutsideAnyJobCannotKeepTheRunBusy)
{
    // Ending the run cannot end the helper that holds the pipe.
    const JobMaker realJob = createJobForRun;
    // The loose maker is swapped in only around `launchRun`. It is restored before any ASSERT, so
    // a failed assertion cannot leave it in place for later tests.
    createJobForRun = looseJob;
    // The engine prints one line and exits with 6, while the helper from the `child` step is left
    // running with the pipe.
    SetEnvironmentVariableW(L"STANDIN_SCRIPT", L"child:0;text:engine finished;exit:6");
    const bool started = launchRun(request());
    createJobForRun = realJob;
    ASSERT_TRUE(started);
    ASSERT_TRUE(pumpUntil([] { return !runState.running; }, 15000)) << "the run ends although the pipe stays open";
    const std::wstring failed = fillPlaceholder(uiText(T_MSG_FAILED), L"6");
    // The failure line may come after `running` has dropped, so the test pumps until it is last.
    // The result is not checked here because the expectations below check it.
    pumpUntil([&] { return logLines().back() == failed; }, 5000);
    const std::vector<std::wstring> lines = logLines();
    EXPECT_EQ(lines[lines.size() - 2], L"engine finished");
    EXPECT_EQ(lines.back(), failed) << "with the engine's own exit code";
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
    // The test's own handle reaches the job after the run has let go of it; at least one active
    // process there shows the helper outlived the run.
    ASSERT_TRUE(QueryInformationJobObject(testJob.get(), JobObjectBasicAccountingInformation, &accounting,
        sizeof accounting, nullptr));
    EXPECT_GE(accounting.ActiveProcesses, 1u) << "the helper itself is out of the window's reach";
    // Terminating the job ends the helper so it does not outlive the test; the handle is then
    // closed.
    TerminateJobObject(testJob.get(), 1);
    testJob.reset();
}

TEST_F(InProcessRun, APumpThatCannotStartLeavesNoEngineAndAnIdleWindow)
{
    const PumpStarter realStart = startPumpThread;
    startPumpThread = failingStart;
    // With `hang`, an engine that had been started would never end, so a leftover one would show
    // as a non-null process below.
    SetEnvironmentVariableW(L"STANDIN_SCRIPT", L"hang");
    MessageBoxSeen seen;
    // `launchRun` shows its error box modally on this thread and does not return until the box is
    // answered. A second thread therefore waits up to 20 seconds for a box of this process and
    // presses OK.
    std::thread watcher([&] {
        seen = waitForMessageBox(GetCurrentProcessId(), 20000);
        answerMessageBox(seen, IDOK);
    });
    const bool started = launchRun(request());
    // The join comes after `launchRun` returns, which it can only do once the watcher has answered
    // the box.
    watcher.join();
    startPumpThread = realStart;
    EXPECT_FALSE(started);
    EXPECT_EQ(seen.text, uiText(T_ERR_START));
    EXPECT_EQ(seen.icon, IDI_ERROR);
    EXPECT_EQ(seen.owner, window);
    EXPECT_FALSE(runState.running);
    EXPECT_EQ(runState.engine.process, nullptr);
    EXPECT_TRUE(IsWindowEnabled(mainState.controls[CTL_OK]));
}

namespace {

// Windows refuses posts to a queue that holds 10,000 messages already; Wine
// never does, so the refusal is made here.
std::atomic<int> refusalsLeft{0};

// Example: with `refusalsLeft` at 40, the first 40 posts return FALSE and the counter drops to 0;
// the 41st and later posts reach the real queue.
BOOL refusingPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (refusalsLeft > 0) {
        --refusalsLeft;
        return FALSE;
    }
    return PostMessageW(window, message, wParam, lParam);
}

} // namespace

TEST_F(InProcessRun, RefusedNotificationsLoseNoLineAndAreTriedAgainWhileTheEngineIsSilent)
{
    // The engine writes 20000 numbered lines, then `last`, then exits with 4.
    SetEnvironmentVariableW(L"STANDIN_SCRIPT", L"lines:20000:60;text:last;exit:4");
    const NotificationPoster realPost = postNotification;
    postNotification = refusingPost;
    refusalsLeft = 40;
    ASSERT_TRUE(launchRun(request()));
    const bool ended = waitForEnd();
    postNotification = realPost;
    ASSERT_TRUE(ended);
    // A counter at 0 shows that all 40 refusals were used up, so the pump posted again after each
    // one.
    EXPECT_EQ(refusalsLeft, 0) << "the pump kept trying";
    // The kept log file is read, not the pane, so every line the run recorded is counted.
    const std::vector<std::wstring> lines = splitLog(utf8ToWide(keptText(keptLog())));
    // The total is 4 leading lines, the 20000 engine lines, `last` and the failure message: 20026.
    ASSERT_EQ(lines.size(), 4u + 20000u + 2u);
    for (size_t index = 0; index < 20000; ++index) {
        // Numbering starts at 1, and only the first 14 characters are compared. The index is
        // streamed so that a failure names the first line that is out of place.
        ASSERT_EQ(lines[4 + index].substr(0, 14), numberedLine(index + 1)) << index;
    }
    EXPECT_EQ(lines[lines.size() - 2], L"last");
    EXPECT_EQ(lines.back(), fillPlaceholder(uiText(T_MSG_FAILED), L"4"));

    // An engine that falls silent after its line brings the pump no next
    // step: the line is shown all the same while it waits.
    const std::wstring go = folder.file(L"go");
    // The engine writes `said`, then waits until the file `go` exists, and only then exits with 0.
    SetEnvironmentVariableW(L"STANDIN_SCRIPT", (L"text:said;await:" + go + L";exit:0").c_str());
    postNotification = refusingPost;
    refusalsLeft = 10; // more than the engine's writes
    ASSERT_TRUE(launchRun(request()));
    // `go` has not been written yet, so `said` must appear while the engine is still waiting.
    const bool shown = pumpUntil(
        [] {
            const std::vector<std::wstring> now = logLines();
            return std::find(now.begin(), now.end(), L"said") != now.end();
        },
        20000);
    // Creating `go` lets the waiting engine exit.
    writeBytes(go, "");
    const bool endedToo = waitForEnd();
    postNotification = realPost;
    EXPECT_TRUE(shown) << "while the engine waits";
    EXPECT_EQ(refusalsLeft, 0);
    EXPECT_TRUE(endedToo);
}

TEST_F(InProcessRun, CancelKeepsTheResultOfAnEngineThatHadEndedAndASecondClickChangesNothing)
{
    // Each case gives the engine script, whether the engine exits before Cancel, and the state and
    // exit code the first item must end with.
    struct Case {
        const wchar_t* script;
        bool endsBefore; // the engine ends before Cancel is clicked
        ItemState state;
        unsigned exitCode;
    } cases[] = {
        {L"text:finished;exit:0", true, ItemState::Done, 0},
        {L"text:finished;exit:3", true, ItemState::Failed, 3},
        {L"text:working;hang", false, ItemState::Cancelled, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.script);
        const std::wstring second = folder.file(L"second.wav");
        // A second recording keeps a second item in the queue, so the test can see that the queue
        // stops after the first.
        writeBytes(second, "RIFF");
        // `closeQueue` removes the previous case's queue before the new one is filled.
        closeQueue();
        addRecordingsNow({recording, second});
        SetEnvironmentVariableW(L"STANDIN_SCRIPT", test.script);
        // The case's index, from the pointer difference, gives the roots `out0`, `out1` and
        // `out2`, so the cases' results stay apart.
        const std::wstring root = folder.file(L"out" + std::to_wstring(&test - cases));
        // The request carries no input path, while the queue holds the two recordings.
        ASSERT_TRUE(startQueue({RunRequest{L"", root, L"", 2, false}}));
        if (test.endsBefore) {
            // The engine has ended; the window has not taken its end yet.
            ASSERT_EQ(WaitForSingleObject(runState.engine.process.get(), 20000), WAIT_OBJECT_0);
        }
        // The second click must change nothing: the expectations below are the same as for one
        // click.
        handleCommand(IDC_BTN_CANCEL, BN_CLICKED);
        handleCommand(IDC_BTN_CANCEL, BN_CLICKED);
        // No file manager opens in this program's desktop.
        const FolderOpener realOpener = folderOpener;
        folderOpener = [](const std::wstring&, HWND, UINT) {};
        const bool ended = pumpUntil([] { return !queueRunning(); }, 60000);
        folderOpener = realOpener;
        ASSERT_TRUE(ended);
        // An engine that had already exited keeps Done with 0 or Failed with 3; only the one still
        // running becomes Cancelled, with exit code 0.
        EXPECT_EQ(runQueue.items[0].state, test.state);
        EXPECT_EQ(runQueue.items[0].exitCode, test.exitCode);
        EXPECT_EQ(runQueue.items[1].state, ItemState::Waiting) << "Cancel still stops the queue";
        EXPECT_TRUE(IsWindow(window));
    }
}

namespace {

// Every action passed to `performWhenDone` is appended here in order, for comparison with each
// case's expected list.
std::vector<WhenDone> actions;
// -1 is neither 0, which means that no box is expected, nor a button id of the box.
constexpr int HAND_OVER = -1;

bool recordAction(WhenDone what)
{
    actions.push_back(what);
    // Reports success to the caller without doing anything.
    return true;
}

} // namespace

TEST_F(InProcessRun, TheCountdownAfterAQueueKeepsTheComputerOnWhenCancelledOrSomeoneBringsWorkAndNeverFollowsACancelledQueue)
{
    // Never the real thing in a test.
    const WhenDoneAction realAction = performWhenDone;
    performWhenDone = recordAction;
    const FolderOpener realOpener = folderOpener;
    folderOpener = [](const std::wstring&, HWND, UINT) {};
    actions.clear();
    // Sleep is chosen as the when-done action through the same menu command the user would pick.
    SendMessageW(window, WM_COMMAND, IDM_WHEN_DONE_SLEEP, 0);
    struct Case {
        const wchar_t* script;
        WORD stop;         // pressed while the item runs: Cancel or "Stop after this recording"; 0: none
        int button;        // in the countdown box; 0: no box is expected; HAND_OVER: a start hands work over
        std::vector<WhenDone> done;
        TextId line;
    } cases[] = {
        {L"exit:0", 0, IDCANCEL, {}, T_LOG_STAYS_ON},
        {L"exit:0", 0, 100, {WhenDone::Sleep}, T_LOG_SLEEPING}, // "Sleep now"
        {L"exit:0", 0, HAND_OVER, {}, T_LOG_STAYS_ON},
        {L"text:working;hang", IDC_BTN_CANCEL, 0, {}, T_LOG_QUEUE_SUMMARY},
        {L"text:working;sleep:500;exit:0", IDM_STOP_AFTER, 0, {}, T_LOG_QUEUE_SUMMARY},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(&test - cases);
        actions.clear();
        closeQueue();
        addRecordingsNow({recording});
        SetEnvironmentVariableW(L"STANDIN_SCRIPT", test.script);
        MessageBoxSeen box;
        std::thread watcher([&] {
            // The watcher waits 30 seconds when a box is expected and 3 seconds otherwise;
            // `box.box` stays null when none came.
            box = waitForMessageBox(GetCurrentProcessId(), test.button != 0 ? 30000 : 3000);
            if (box.box != nullptr && test.button == HAND_OVER) {
                COPYDATASTRUCT nothing = {HANDED_OVER_DATA, 0, nullptr};
                // A WM_COPYDATA with HANDED_OVER_DATA and no payload is the hand-over the case
                // names. The timeout keeps the watcher from blocking for good if the window does
                // not answer.
                SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&nothing), SMTO_NORMAL, 10000, nullptr);
            } else if (box.box != nullptr && test.button != 0) {
                answerMessageBox(box, test.button);
            }
        });
        ASSERT_TRUE(startQueue({RunRequest{L"", folder.file(L"out"), L"", 2, false}}));
        if (test.stop != 0) {
            // The stop is sent right after the queue starts, while its only item is still running.
            handleCommand(test.stop, BN_CLICKED);
        }
        const std::wstring expected = uiText(test.line);
        const bool seen = pumpUntil([&] {
            const std::vector<std::wstring> lines = logLines();
            return std::find_if(lines.begin(), lines.end(), [&](const std::wstring& line) {
                // Only the first 8 characters of the expected text are compared as a prefix, so
                // lines that go on past them still match.
                return line.rfind(expected.substr(0, 8), 0) == 0;
            }) != lines.end() && !queueRunning();
        }, 60000);
        // When no box is expected, the window is pumped for 3.5 seconds, longer than the watcher's
        // 3-second wait, so a box opened by mistake would still be caught.
        pumpUntil([] { return false; }, test.button != 0 ? 0 : 3500); // a box would have come by now
        watcher.join();
        EXPECT_TRUE(seen);
        EXPECT_EQ(actions, test.done);
        if (test.button != 0) {
            // The box must mention 60.
            EXPECT_NE(box.text.find(L"60"), std::wstring::npos) << "it counts down from a minute";
        } else {
            EXPECT_EQ(box.box, nullptr) << "no countdown after a queue the user stopped";
        }
    }
    // The when-done choice is reset to Nothing before the real action and folder opener are
    // restored.
    SendMessageW(window, WM_COMMAND, IDM_WHEN_DONE_NOTHING, 0);
    performWhenDone = realAction;
    folderOpener = realOpener;
}

TEST_F(InProcessRun, TheCountdownWaitsForABoxOfTheWindowsAndWorkHandedOverBeforeItOpensEndsIt)
{
    const WhenDoneAction realAction = performWhenDone;
    performWhenDone = recordAction;
    const FolderOpener realOpener = folderOpener;
    folderOpener = [](const std::wstring&, HWND, UINT) {};
    SendMessageW(window, WM_COMMAND, IDM_WHEN_DONE_SLEEP, 0);
    // Handed over while the last item runs (taken once the box has gone,
    // after the queue's end) or after the end, while the countdown waits.
    for (const bool duringTheRun : {true, false}) {
        actions.clear();
        closeQueue();
        addRecordingsNow({recording});
        SetEnvironmentVariableW(L"STANDIN_SCRIPT", L"exit:0");
        EnableWindow(window, FALSE); // as the question before closing does
        ASSERT_TRUE(startQueue({RunRequest{L"", folder.file(L"out"), L"", 2, false}}));
        COPYDATASTRUCT nothing = {HANDED_OVER_DATA, 0, nullptr};
        if (duringTheRun) {
            // In the first pass the work arrives while the only item is still running.
            SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&nothing));
        }
        ASSERT_TRUE(pumpUntil([] { return !queueRunning(); }, 60000));
        // One more second of pumping gives a countdown time to try to open.
        pumpUntil([] { return false; }, 1000);
        if (!duringTheRun) {
            // The window is still disabled, so the countdown is due but has not opened.
            EXPECT_TRUE(countdownIsDue()) << "it waits for the box";
            SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&nothing));
        }
        // Once the window is enabled again, a countdown that is due may open, and the handed-over
        // work must cancel it.
        EnableWindow(window, TRUE);
        // A countdown that opened first is cancelled by the work: had it
        // not been, it would have acted after its minute.
        EXPECT_TRUE(pumpUntil([] { return !countdownIsDue() && logLines().back() == uiText(T_LOG_STAYS_ON); }, 30000));
        // A further second is pumped so that an action, had one been taken, would be recorded
        // before the check.
        pumpUntil([] { return false; }, 1000);
        EXPECT_TRUE(actions.empty()) << "no countdown after all";
    }
    SendMessageW(window, WM_COMMAND, IDM_WHEN_DONE_NOTHING, 0);
    performWhenDone = realAction;
    folderOpener = realOpener;
}

TEST_F(InProcessRun, TheSessionsEndOrClosingKeepsTheResultOfAnEngineThatHadEndedAndEveryLineItSaid)
{
    // Both the session's end and the close path are tried, each given as a plain function that
    // ends the run.
    for (void (*windowGoes)() : {endSession, endRunForClose}) {
        closeQueue();
        addRecordingsNow({recording});
        SetEnvironmentVariableW(L"STANDIN_SCRIPT", L"lines:20000:60;exit:0");
        ASSERT_TRUE(startQueue({RunRequest{L"", folder.file(L"out"), L"", 2, false}}));
        // The engine ends while the window has shown nothing of it: no
        // message is taken until the window goes.
        ASSERT_EQ(WaitForSingleObject(runState.engine.process.get(), 60000), WAIT_OBJECT_0);
        // This is the first moment the window can learn of the engine's end and its 20000 lines.
        windowGoes();
        ASSERT_EQ(runQueue.items.size(), 1u);
        EXPECT_EQ(runQueue.items[0].state, ItemState::Done) << "not interrupted: it needs no second run";
        EXPECT_EQ(pathKind(runQueue.items[0].resultFolder), PathKind::Folder) << "its result stays";
        EXPECT_FALSE(runState.running || queueRunning()) << "nothing more starts";
        // The item's own log file must hold everything, although the pane had shown none of it.
        const std::vector<std::wstring> kept = splitLog(utf8ToWide(readBytes(runQueue.items[0].logFile)));
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back(), uiText(T_MSG_DONE));
        // Exactly 20000 lines start with `line `, so none was lost or repeated.
        EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::wstring& line) { return line.rfind(L"line ", 0) == 0; }),
            20000);
        EXPECT_EQ(kept[kept.size() - 2].substr(0, 13), L"line 00020000");
    }
}

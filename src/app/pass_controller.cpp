#include "app/pass_controller.h"

#include "app/changes.h"
#include "app/countdown.h"
#include "app/folder_reader.h"
#include "app/log_pane.h"
#include "app/pass_waits.h"
#include "app/run_controller.h"
#include "app/run_history_keeper.h"
#include "app/window_state.h"
#include "config/config.h"
#include "run/pass_checks.h"
#include "run/result_folder.h"
#include "run/return_at_sign_in.h"
#include "text/catalogue.h"
#include "util/paths.h"
#include "util/text.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

namespace {

PassState thePass;

// A run or a queue has just ended, or Cancel stopped one: an idle Cancel
// within this moment was meant for it and does not close the window.
ULONGLONG lastRunEndedAt = 0;
constexpr ULONGLONG CANCEL_MEANT_FOR_RUN_MS = 1500;

// How long after an item's engine failed its failure is confirmed.
constexpr UINT FAILURE_CONFIRMED_AFTER_MS = 2000;

void endQueue()
{
    QueuePass& pass = thePass.queue;
    // Not run: what this pass left waiting (also after "Stop after this
    // recording"), not what an earlier one left interrupted.
    recountPass();
    const size_t notRun = pass.toRunWaiting;
    pass.active = false;
    stopPassWait();
    KillTimer(mainState.mainWindow, FAILURE_CONFIRM_TIMER_ID);
    lastRunEndedAt = GetTickCount64();
    // What was done on a later try, and what failed after its last, once
    // a recording has been tried again.
    pass.summary = pass.retried || pass.doneOnRetry > 0 || pass.failedAfterTries > 0
        ? fillPlaceholders(uiText(T_LOG_QUEUE_SUMMARY_TRIES),
              {std::to_wstring(pass.done), std::to_wstring(pass.doneOnRetry), std::to_wstring(pass.failed),
                  std::to_wstring(pass.failedAfterTries), std::to_wstring(pass.cancelled), std::to_wstring(notRun)})
        : fillPlaceholders(uiText(T_LOG_QUEUE_SUMMARY),
              {std::to_wstring(pass.done), std::to_wstring(pass.failed), std::to_wstring(pass.cancelled),
                  std::to_wstring(notRun)});
    appendLog(pass.summary);
    saveQueueNow();
    reflectChange(CHANGE_LIST);
    setBusy(false);
    reflectChange(CHANGE_PASS_ENDED);
    workEnded();
    UnregisterApplicationRestart();
    unregisterReturnAtSignIn();
    // One folder for the whole queue, not one per item.
    if (!pass.lastDateFolder.empty()) {
        openFolder(pass.lastDateFolder);
    }
    // Never after a queue the user cancelled or stopped after a recording,
    // whose engine did not start, or that an outage ended.
    if (!pass.cancelledByUser && !pass.stopAfterThis && !pass.stoppedEarly && !pass.outageEnded) {
        countdownAfterPass();
    }
}

// The next step of the pass comes from the message loop, so the window
// answers (and a Cancel is seen) between two items even when many fail at
// once.
void postNextItem()
{
    if (!PostMessageW(mainState.mainWindow, WM_NEXT_ITEM, 0, 0)) {
        // Windows' message queue is full: the timer comes when there is room.
        SetTimer(mainState.mainWindow, NEXT_ITEM_TIMER_ID, USER_TIMER_MINIMUM, nullptr);
    }
}

// Marks the item that was to run failed, with the reason in the log after
// its start line, so the log reads as for any run. Such a failure says
// nothing of an outage: it never counts for the retries.
void failItem(const std::wstring& path, const std::wstring& reason, bool notFound = false)
{
    appendLog(std::wstring(uiText(T_LOG_START)) + path);
    appendLog(reason);
    noteRunningItem(path, notFound, false);
    markRunningItem(path, ItemState::Failed);
    ++thePass.queue.failed;
}

// How Windows ends a console program when the session ends (a log-off):
// STATUS_CONTROL_C_EXIT.
constexpr unsigned ENDED_WITH_SESSION = 0xC000013Au;

// The retry rules hear how the item's engine ended; a failure with tries
// left makes it wait again. Returns the state the item is marked with.
ItemState countOutcome(Outcome outcome, ItemState marked)
{
    QueuePass& pass = thePass.queue;
    const std::optional<size_t> index = itemIndexOf(pass.currentPath);
    if (!index) {
        return marked;
    }
    RetryState state = passRetryState();
    if (*index >= state.items.size()) {
        return marked;
    }
    const int failuresBefore = state.items[*index].failures;
    // The rules see the running item as still to run.
    state.items[*index].pending = true;
    const AfterOutcome after = afterOutcome(state, *index, outcome, utcNow(), pass.rules);
    keepPassRetryState(state);
    if (outcome == Outcome::Success && failuresBefore > 0) {
        ++pass.doneOnRetry;
    }
    if (after.triesAgain) {
        pass.retried = true;
        appendLog(fillPlaceholders(uiText(T_LOG_TRIED_AGAIN_LATER),
            {pass.currentPath, std::to_wstring(triesShown(state.items[*index].failures, pass.rules)),
                std::to_wstring(pass.rules.retries + 1)}));
        return ItemState::Waiting;
    }
    if (outcome == Outcome::Failure && pass.rules.retries > 0 && state.items[*index].triesUsed > pass.rules.retries) {
        ++pass.failedAfterTries;
    }
    if (after.passEnds) {
        pass.outageEnded = true;
    }
    return marked;
}

// The folder an item claimed is removed again when it ended without a
// result and nothing was written into it, so that running it again does
// not go to "x (2)".
void removeIfEmpty(const std::wstring& folder)
{
    if (!folder.empty()) {
        RemoveDirectoryW(longPathForm(fullPath(folder)).c_str());
    }
}

// A queue's item has ended: marked by how it ended.
void itemEnded(unsigned exitCode)
{
    QueuePass& pass = thePass.queue;
    const std::wstring folder = fullPath(runState.outputFolder);
    noteRunningItem(pass.currentPath, false, runState.logIncomplete);
    // Cancel pressed after the engine had ended by itself (its last lines
    // still being shown) stops the queue, but the item keeps its own result.
    if (runState.endedByCancel) {
        removeIfEmpty(folder);
        if (markRunningItem(pass.currentPath, ItemState::Cancelled)) {
            ++pass.cancelled;
        }
    } else if (exitCode == 0 && pathKind(folder) != PathKind::Folder) {
        // The output folder was removed or renamed while the engine ran:
        // its results are not where the list would send the user.
        appendLog(fillPlaceholder(uiText(T_LOG_RESULT_GONE), folder));
        if (markRunningItem(pass.currentPath, ItemState::Failed, 0, folder)) {
            ++pass.failed;
        }
    } else if (exitCode == 0) {
        countOutcome(Outcome::Success, ItemState::Done);
        // How long it took, for the estimate of the queues to come.
        keepRunDuration(pass.currentPath, static_cast<double>(GetTickCount64() - runState.startedAt) / 1000.0);
        if (markRunningItem(pass.currentPath, ItemState::Done, 0, folder)) {
            pass.lastDateFolder = parentDirectory(folder);
            ++pass.done;
        }
    } else if (exitCode == ENDED_WITH_SESSION || thePass.sessionHold) {
        // Windows ended the engine with the session (it may come before the
        // window hears of it): nothing is wrong with the recording. Should
        // the session go on after all, it waits again.
        removeIfEmpty(folder);
        if (markRunningItem(pass.currentPath, ItemState::Interrupted) && thePass.sessionHold) {
            thePass.interruptedInHold.push_back(pass.currentPath);
        }
    } else {
        removeIfEmpty(folder);
        const ItemState state = countOutcome(Outcome::Failure, ItemState::Failed);
        if (markRunningItem(pass.currentPath, state, state == ItemState::Failed ? exitCode : 0) && state == ItemState::Failed) {
            ++pass.failed;
        }
    }
    recountPass(); // one that waits for its next try counts as still to run
    queueEdited();
}

} // namespace

const PassState& passState = thePass;

void beginRunningPass(const QueueStart& start, const std::vector<std::wstring>& toRun, size_t waiting,
    std::vector<std::wstring> taken)
{
    const RunRequest& fields = start.fields;
    thePass.queue = QueuePass{};
    QueuePass& pass = thePass.queue;
    pass.active = true;
    pass.unattended = start.unattended;
    // Where its results go, in full: a later start from another folder, a
    // retry after a restart, puts them in the same place.
    pass.outputFolder = fullPath(fields.outputRoot);
    const ReadRetryRules rules = retryRulesFrom(loadConfig());
    pass.rules = rules.rules;
    for (const std::string& key : rules.outOfRange) {
        appendLog(fillPlaceholders(uiText(T_LOG_SETTING_OUT_OF_RANGE), {utf8ToWide(key), configFilePath()}));
    }
    beginPassItems(toRun, pass.outputFolder, start.continuing);
    if (start.continuing && !toRun.empty()) {
        pass.resumeFirst = toRun.front();
    }
    pass.toRunWaiting = waiting; // the items of the pass, all waiting now
    pass.typedLabel = fields.label;
    pass.taken = std::move(taken);
    tellIfOnBattery();
    setBusy(true);
    // An update restart of Windows brings the program back to go on with it
    // (crashes and hangs do not: a queue that makes it crash must not loop).
    RegisterApplicationRestart(L"--resume", RESTART_NO_CRASH | RESTART_NO_HANG);
}

// Recordings that join the running pass at its end (handed over while it
// runs); each once.
void joinRunningPass(const std::vector<std::wstring>& recordings)
{
    QueuePass& pass = thePass.queue;
    if (!pass.active) {
        return;
    }
    joinPassItems(recordings, pass.outputFolder);
    recountPass();
    reflectChange(CHANGE_PROGRESS);
}

void cancelRunningItem()
{
    if (!runState.cancelled) {
        thePass.queue.cancelledByUser = thePass.queue.active;
    }
    cancelRun();
    unregisterReturnAtSignIn();
    lastRunEndedAt = GetTickCount64();
}

void stopPassBetweenItems()
{
    // Between two items, or during a pause: the next one does not start,
    // the pause ends now, and the rest stays waiting.
    if (!thePass.queue.stopRequested) {
        thePass.queue.stopRequested = true;
        thePass.queue.cancelledByUser = true;
        appendLog(uiText(T_MSG_CANCELLING));
    }
    unregisterReturnAtSignIn();
    endPassWait();
    lastRunEndedAt = GetTickCount64();
}

void noteRunEnded()
{
    lastRunEndedAt = GetTickCount64();
}

bool runEndedAMomentAgo()
{
    return lastRunEndedAt != 0
        && GetTickCount64() - lastRunEndedAt < std::max<ULONGLONG>(GetDoubleClickTime(), CANCEL_MEANT_FOR_RUN_MS);
}

void startNextItem()
{
    KillTimer(mainState.mainWindow, NEXT_ITEM_TIMER_ID);
    QueuePass& pass = thePass.queue;
    if (!pass.active || runState.running || pass.failurePending) {
        return;
    }
    // Cancel and Stop after end the pass also during a pause or while
    // Windows' question is pending.
    if (pass.stopRequested || pass.stopAfterThis) {
        endQueue();
        return;
    }
    if (thePass.sessionHold || passWait.kind != PassWait::None) {
        return;
    }
    const UtcTime now = utcNow();
    RetryState state = passRetryState();
    // The pause ended before its time (the Internet back): it ends now.
    if (takeEarlyWake() && state.pauseLevel > 0) {
        state.pauseEnd = now;
        keepPassRetryState(state);
    }
    NextStep step = nextStep(state, now, pass.rules);
    if (step.kind == NextStep::Start && !pass.resumeFirst.empty()) {
        // --resume: the interrupted recording first, as before the restart.
        if (const std::optional<size_t> first = itemIndexOf(pass.resumeFirst);
            first && *first < state.items.size() && state.items[*first].pending && state.items[*first].failures == 0) {
            step.item = *first;
        }
    }
    pass.resumeFirst.clear();
    switch (step.kind) {
    case NextStep::Finished:
        endQueue();
        return;
    case NextStep::EndOutage:
        // Probing all night is no use with wrong account values: the rest
        // waits, and nothing happens to the computer at the end.
        appendLog(fillPlaceholder(uiText(T_LOG_OUTAGE_ENDS), std::to_wstring(step.row)));
        pass.outageEnded = true;
        endQueue();
        return;
    case NextStep::Pause:
        appendLog(fillPlaceholders(uiText(T_LOG_PAUSED), {std::to_wstring(state.row), localTimeText(step.until)}));
        waitForPass(PassWait::Pause, step.until);
        reflectChange(CHANGE_PROGRESS | CHANGE_LIST);
        return;
    case NextStep::WaitForRetry:
        waitForPass(PassWait::Retry, step.until);
        reflectChange(CHANGE_PROGRESS | CHANGE_LIST);
        return;
    case NextStep::Start:
        break;
    }
    const std::optional<QueueItem> next = beginItemAt(step.item);
    if (!next) {
        postNextItem();
        return;
    }
    pass.currentPath = next->path;
    recountPass();
    // Its own choices where it has them, else the window's at OK; its
    // output folder as fixed when the pass began.
    const ItemChoices choices = choicesFor(runQueue, *next);
    RunRequest request{next->path, next->outputFolder.empty() ? runQueue.outputRoot : next->outputFolder, next->label,
        choices.speakerCount, choices.makeClips};
    queueEdited();
    // An item that cannot run (its file has gone, its folder name is not
    // allowed, its command line too long) fails with a log line and the
    // pass goes on, since nobody may be there to answer a message box.
    if (pathKind(request.inputPath) != PathKind::File) {
        // In words for a queue: nobody is there to choose again at 3 a.m.
        failItem(request.inputPath, fillPlaceholder(uiText(T_LOG_RECORDING_NOT_FOUND), request.inputPath), true);
        postNextItem();
        return;
    }
    if (!planRunNow(request).fits) {
        failItem(request.inputPath, uiText(T_ERR_COMMAND_TOO_LONG));
        postNextItem();
        return;
    }
    // Items added while the queue runs (or started unattended) were not
    // checked before it began, and a taken name's number may make it
    // too long.
    const ClaimedFolder claimed =
        claimResultFolder(request, next->own.label ? *next->own.label : itemLabel(pass.typedLabel, request.inputPath));
    request.label = claimed.label;
    if (!isValidFolderName(request.label)) {
        const bool labelled = !pass.typedLabel.empty() || next->own.label;
        failItem(request.inputPath, fillPlaceholder(uiText(labelled ? T_ERR_ITEM_NAME : T_ERR_ITEM_NAME_NO_LABEL),
            request.inputPath));
        postNextItem();
        return;
    }
    if (!claimed.made) {
        // The output folder went away or became unusable since OK: every
        // item after this one would fail the same way, so the pass stops
        // and they wait for the next OK.
        appendLog(fillPlaceholder(uiText(T_ERR_OUTPUT_UNUSABLE), request.outputRoot));
        markRunningItem(request.inputPath, ItemState::Waiting); // not run: counted as such
        pass.stoppedEarly = true;
        endQueue();
        return;
    }
    setRunningItemLabel(request.inputPath, request.label, fullPath(claimed.folder));
    const StartResult started = startRun(request);
    if (started == StartResult::Started) {
        if (runState.runLog != nullptr) {
            setRunningItemLog(request.inputPath, runState.runLog->path);
        }
        reflectChange(CHANGE_PROGRESS);
        return;
    }
    // Nothing was written there: the name is free again.
    removeIfEmpty(claimed.folder);
    if (started == StartResult::TooLong) {
        failItem(request.inputPath, uiText(T_ERR_COMMAND_TOO_LONG));
        postNextItem();
        return;
    }
    // An engine that cannot start at all ends the pass; the rest wait.
    appendLog(uiText(T_ERR_START));
    markRunningItem(request.inputPath, ItemState::Waiting);
    pass.stoppedEarly = true;
    endQueue();
}

void recountPass()
{
    if (thePass.queue.active) {
        thePass.queue.toRunWaiting = passItemsWaiting();
    }
}

void followPassProgress()
{
    const QueuePass& pass = thePass.queue;
    if (!pass.active) {
        return;
    }
    const size_t total = passTotal(pass, runQueue);
    const std::wstring reason = fillPlaceholders(uiText(T_POWER_REASON_QUEUE),
        {std::to_wstring(std::min(total, finishedItems(pass) + 1)), std::to_wstring(total)});
    if (reason != runState.workReason) {
        workGoesOn(reason);
    }
}

void runShown(unsigned exitCode)
{
    if (!runState.running) {
        return;
    }
    finishRun(exitCode);
    QueuePass& pass = thePass.queue;
    if (pass.active) {
        // Windows may end the engine before the window hears that the
        // session ends: a failure is confirmed a moment later, unless the
        // session's end came meanwhile.
        if (exitCode != 0 && exitCode != ENDED_WITH_SESSION && !runState.cancelled && !thePass.sessionHold) {
            pass.failurePending = exitCode;
            SetTimer(mainState.mainWindow, FAILURE_CONFIRM_TIMER_ID, FAILURE_CONFIRMED_AFTER_MS, nullptr);
            return;
        }
        itemEnded(exitCode);
        if (runState.cancelled || pass.stopAfterThis) {
            endQueue();
        } else {
            postNextItem();
        }
        return;
    }
    lastRunEndedAt = GetTickCount64();
    if (exitCode == 0) {
        keepRunDuration(runState.lastInput, static_cast<double>(GetTickCount64() - runState.startedAt) / 1000.0);
    }
    endSingleRun();
}

void confirmFailure()
{
    KillTimer(mainState.mainWindow, FAILURE_CONFIRM_TIMER_ID);
    QueuePass& pass = thePass.queue;
    if (!pass.failurePending) {
        return;
    }
    const unsigned exitCode = *std::exchange(pass.failurePending, std::nullopt);
    if (!pass.active) {
        return;
    }
    itemEnded(exitCode);
    if (pass.stopAfterThis) {
        endQueue();
    } else {
        postNextItem();
    }
}

void tryNow()
{
    if (!thePass.queue.active || passWait.kind == PassWait::None) {
        return;
    }
    // The pause ends now, and every recording waiting for its next try may
    // have it.
    const UtcTime now = utcNow();
    RetryState state = passRetryState();
    if (state.pauseLevel > 0) {
        state.pauseEnd = now;
    }
    for (ItemRetry& item : state.items) {
        if (item.pending && item.failures > 0) {
            item.lastFailure = 0;
        }
    }
    keepPassRetryState(state);
    endPassWait();
}

void holdForSessionEnd(bool hold)
{
    QueuePass& pass = thePass.queue;
    if (thePass.sessionHold == hold) {
        return;
    }
    thePass.sessionHold = hold;
    if (hold) {
        return;
    }
    // The session goes on, and so does the pass: what was interrupted
    // meanwhile waits again, a failure is confirmed, a start that waited
    // begins.
    const std::vector<std::wstring> interrupted = std::exchange(thePass.interruptedInHold, {});
    if (pass.active && !interrupted.empty()) {
        makeWaitAgain(interrupted);
        recountPass();
        queueEdited();
    }
    if (pass.active && pass.failurePending) {
        confirmFailure();
    } else if (pass.active) {
        postNextItem();
    }
    if (startState.startLater) {
        PostMessageW(mainState.mainWindow, WM_START_LATER, 0, 0);
    }
}

void tellIfOnBattery()
{
    QueuePass& pass = thePass.queue;
    SYSTEM_POWER_STATUS power = {};
    if (!pass.active || !GetSystemPowerStatus(&power)) {
        return;
    }
    // On battery Windows ends power requests some minutes after its sleep
    // timeout on Modern Standby machines: said once per stretch on battery.
    const bool onBattery = power.ACLineStatus == 0;
    if (onBattery && !pass.batteryTold) {
        appendLog(uiText(T_LOG_ON_BATTERY));
    }
    pass.batteryTold = onBattery;
}

namespace {

// The window goes (closed, or the session ends) during a run. An engine
// that had ended by itself keeps its result, and the run ends as it would
// have. One still running is ended, and its item is interrupted, its folder
// gone if the engine wrote nothing there (so that running it again uses the
// same name). Returns whether a run was going on.
bool endRunAsWindowGoes(TextId whyStopped)
{
    QueuePass& pass = thePass.queue;
    if (pass.failurePending) {
        // Its engine had failed a moment ago: the session's end is what
        // ended it; a close keeps the failure.
        KillTimer(mainState.mainWindow, FAILURE_CONFIRM_TIMER_ID);
        const unsigned exitCode = *std::exchange(pass.failurePending, std::nullopt);
        if (whyStopped == T_LOG_SESSION_END) {
            thePass.sessionHold = true;
        }
        itemEnded(exitCode);
        return true;
    }
    const RunAsWindowGoes run = stopRunAsWindowGoes(whyStopped);
    if (!run.wasRunning) {
        return false;
    }
    if (thePass.queue.active && run.exitCode) {
        itemEnded(*run.exitCode);
    } else if (thePass.queue.active) {
        removeIfEmpty(runState.outputFolder);
        markRunningItem(thePass.queue.currentPath, ItemState::Interrupted);
    }
    closeRunAsWindowGoes();
    return true;
}

} // namespace

void endRunForClose()
{
    const bool queueWasActive = thePass.queue.active;
    if (endRunAsWindowGoes(T_LOG_CLOSED_DURING_RUN) && queueWasActive) {
        saveQueueNow();
    }
    if (queueWasActive) {
        // The user closed it: nothing comes back at the next sign-in.
        UnregisterApplicationRestart();
        unregisterReturnAtSignIn();
    }
    KillTimer(mainState.mainWindow, NEXT_ITEM_TIMER_ID);
    KillTimer(mainState.mainWindow, FAILURE_CONFIRM_TIMER_ID);
    stopPassWait();
    forgetRun();
    thePass = PassState{};
    dropCountdown();
    chooseWhenDone(WhenDone::Nothing);
    lastRunEndedAt = 0;
}

bool stopForSessionEnd()
{
    const bool queueWasActive = thePass.queue.active;
    thePass.sessionHold = true; // the run that ends now is interrupted
    endRunAsWindowGoes(T_LOG_SESSION_END);
    thePass.queue.active = false;
    KillTimer(mainState.mainWindow, NEXT_ITEM_TIMER_ID);
    stopPassWait();
    // The session has ended: no hold is left to lift.
    thePass.sessionHold = false;
    thePass.interruptedInHold.clear();
    return queueWasActive;
}

void toggleStopAfterThis()
{
    QueuePass& pass = thePass.queue;
    if (!pass.active) {
        return;
    }
    pass.stopAfterThis = !pass.stopAfterThis;
    appendLog(uiText(pass.stopAfterThis ? T_LOG_STOP_AFTER : T_LOG_GO_ON));
    if (pass.stopAfterThis) {
        // Nothing comes back after a restart, and a pause ends now.
        unregisterReturnAtSignIn();
        endPassWait();
    }
    reflectChange(CHANGE_PROGRESS);
}

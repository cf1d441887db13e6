#include "app/run_controller.h"

#include "app/changes.h"
#include "app/log_pane.h"
#include "app/window_state.h"
#include "config/config.h"
#include "run/output_queue.h"
#include "run/result_folder.h"
#include "run/retry.h"
#include "util/paths.h"

#include <memory>
#include <utility>

namespace {

RunState theRun;

// The log files could not be written (a read-only installation): told once.
bool logsUnwritableTold = false;

constexpr UINT SILENCE_CHECKED_EVERY_MS = 1000;

std::wstring fileName(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

} // namespace

const RunState& runState = theRun;

void refuse(const Refusal& refusal)
{
    showMessage(mainState.mainWindow, refusal.text, refusal.values, MB_OK | (refusal.error ? MB_ICONERROR : MB_ICONWARNING));
}

void workGoesOn(const std::wstring& reason)
{
    theRun.workReason = reason;
    if (configFlag(loadConfig(), "keep_awake", true)) {
        keepAwake(theRun.awake, reason);
    }
    ShutdownBlockReasonCreate(mainState.mainWindow, reason.c_str());
}

void workEnded()
{
    letSleep(theRun.awake);
    theRun.workReason.clear();
    ShutdownBlockReasonDestroy(mainState.mainWindow);
}

void setBusy(bool busy)
{
    theRun.inputsDisabled = busy;
    reflectChange(CHANGE_BUSY);
    // Free again: what another start handed over meanwhile starts now.
    if (!busy && startState.startLater) {
        PostMessageW(mainState.mainWindow, WM_START_LATER, 0, 0);
    }
}

StartResult startRun(const RunRequest& request)
{
    rememberChoices(request);
    const LaunchPlan plan = planRunNow(request);
    auto output = std::make_shared<OutputQueue>(mainState.mainWindow, WM_RUN_OUTPUT);
    const StartResult started = startEngine(plan, output, theRun.engine);
    if (started != StartResult::Started) {
        return started;
    }
    theRun.running = true;
    theRun.cancelled = false;
    theRun.endedByCancel = false;
    theRun.endedBySilence = false;
    theRun.logIncomplete = false;
    theRun.outputFolder = plan.outputFolder;
    theRun.startedAt = GetTickCount64();
    theRun.lastInput = request.inputPath;
    // An engine that hangs without a word would hold a night's queue for
    // ever: with a limit set, it is ended after that long.
    theRun.output = output;
    theRun.silenceLimitSeconds = retryRulesFrom(loadConfig()).rules.silenceLimitSeconds;
    if (theRun.silenceLimitSeconds > 0) {
        SetTimer(mainState.mainWindow, SILENCE_TIMER_ID, SILENCE_CHECKED_EVERY_MS, nullptr);
    }
    setBusy(true);
    if (!passState.queue.active) {
        reflectChange(CHANGE_RUN_STARTED);
        workGoesOn(fillPlaceholder(uiText(T_POWER_REASON_RUN), fileName(request.inputPath)));
    }
    // Its lines on disk too, in a file named as its result folder.
    SYSTEMTIME now;
    GetLocalTime(&now);
    theRun.runLog = openRunLog(logsFolder(), now, fileName(plan.outputFolder));
    if (theRun.runLog == nullptr && !logsUnwritableTold) {
        logsUnwritableTold = true; // once: the runs go on without
        appendLog(fillPlaceholder(uiText(T_LOG_NO_LOG_FILES), logsFolder()));
    }
    keepRunLogIn(theRun.runLog.get());
    appendLog(std::wstring(uiText(T_LOG_START)) + request.inputPath);
    if (theRun.runLog != nullptr) {
        appendLog(fillPlaceholder(uiText(T_LOG_FILE), theRun.runLog->path));
    }
    appendLog(std::wstring(uiText(T_LBL_OUTPUT)) + L" " + theRun.outputFolder);
    readRunOutput(std::move(output));
    return StartResult::Started;
}

bool launchRun(const RunRequest& request)
{
    // Nothing starts while Windows is about to end the session.
    if (theRun.running || passState.queue.active || passState.sessionHold) {
        return false;
    }
    std::optional<Refusal> refusal = checkInput(request.inputPath);
    if (!refusal) {
        refusal = checkRunConditions(request.label, {{runFolderName(request)}}, request.outputRoot);
    }
    if (refusal) {
        refuse(*refusal);
        return false;
    }
    if (const StartResult started = startRun(request); started != StartResult::Started) {
        refuse(started == StartResult::TooLong ? Refusal{T_ERR_COMMAND_TOO_LONG} : Refusal{T_ERR_START, {}, true});
        return false;
    }
    return true;
}

void logRunEnd(unsigned exitCode)
{
    if (exitCode != 0) {
        appendLog(fillPlaceholder(uiText(T_MSG_FAILED), exitCodeText(exitCode)));
    } else {
        appendLog(uiText(T_MSG_DONE));
    }
}

void finishRun(unsigned exitCode)
{
    releaseEngine(theRun.engine);
    KillTimer(mainState.mainWindow, SILENCE_TIMER_ID);
    theRun.output.reset();
    theRun.running = false;
    theRun.lastExitCode = exitCode;
    logRunEnd(exitCode);
    // Never only "Log file: ..." when the file lacks lines (a full disk).
    if (theRun.runLog != nullptr && theRun.runLog->writing->incomplete) {
        theRun.logIncomplete = true;
        appendLog(fillPlaceholder(uiText(T_LOG_LOG_FILE_INCOMPLETE), theRun.runLog->path));
    }
    // The file ends with the run's last line; its thread writes the rest.
    keepRunLogIn(nullptr);
    theRun.runLog.reset();
}

void endSingleRun()
{
    workEnded();
    setBusy(false);
    reflectChange(CHANGE_RUN_ENDED);
    if (theRun.lastExitCode == 0 && !theRun.outputFolder.empty()) {
        openFolder(theRun.outputFolder);
    }
}

void checkSilence()
{
    if (!theRun.running || theRun.output == nullptr || theRun.silenceLimitSeconds <= 0 || theRun.endedBySilence
        || theRun.cancelled) {
        return;
    }
    const ULONGLONG silent = GetTickCount64() - theRun.output->lastOutputAt;
    if (!silenceLimitReached(static_cast<std::int64_t>(silent / 1000), RetryRules{0, 1, 1, theRun.silenceLimitSeconds})) {
        return;
    }
    // Ended as Cancel ends it, everything it started with it; the run
    // counts as failed.
    KillTimer(mainState.mainWindow, SILENCE_TIMER_ID);
    theRun.endedBySilence = true;
    appendLog(fillPlaceholder(uiText(T_LOG_SILENCE_ENDED), std::to_wstring(theRun.silenceLimitSeconds)));
    terminateEngine(theRun.engine);
}

void cancelRun()
{
    // A second click finds the engine ended by the first: nothing more to do.
    if (theRun.cancelled) {
        return;
    }
    theRun.cancelled = true; // a queue stops after this item
    theRun.endedByCancel = engineStillRunning(theRun.engine);
    terminateEngine(theRun.engine);
    appendLog(uiText(T_MSG_CANCELLING));
}

RunAsWindowGoes stopRunAsWindowGoes(TextId whyStopped)
{
    if (!theRun.running) {
        terminateEngine(theRun.engine);
        releaseEngine(theRun.engine);
        return {};
    }
    const bool stillRunning = engineStillRunning(theRun.engine);
    terminateEngine(theRun.engine);
    const std::optional<unsigned> ended = stillRunning ? std::nullopt : keepOutputNow(2000);
    if (ended) {
        logRunEnd(*ended);
    } else {
        appendLog(uiText(whyStopped));
    }
    return RunAsWindowGoes{true, ended};
}

void closeRunAsWindowGoes()
{
    KillTimer(mainState.mainWindow, SILENCE_TIMER_ID);
    keepRunLogIn(nullptr);
    if (theRun.runLog != nullptr) {
        flushRunLogNow(*theRun.runLog);
    }
    releaseEngine(theRun.engine);
    theRun.running = false;
}

void forgetRun()
{
    workEnded();
    theRun = RunState{};
}

#include "app/session_end.h"

#include "app/countdown.h"
#include "app/log_pane.h"
#include "app/pass_controller.h"
#include "app/pass_starts.h"
#include "app/queue_controller.h"
#include "app/window_state.h"
#include "run/return_at_sign_in.h"
#include "text/catalogue.h"

#include <utility>

namespace {

// A yes to Windows' question that no end of the session follows is lifted
// after this long: the pass must not wait for ever for an end that never
// comes (another program refused it without Windows saying so).
constexpr UINT HOLD_LIFTED_AFTER_MS = 30000;

bool holding = false;

} // namespace

void sessionMayEnd()
{
    if (!runState.workReason.empty()) {
        ShutdownBlockReasonCreate(mainState.mainWindow, runState.workReason.c_str());
    }
    // From now on nothing new starts (no pass, no item), and an engine that
    // Windows ends first leaves its item interrupted. Whatever ends the
    // session (a log-off, a restart the user chose, an update), the next
    // sign-in brings the window back to go on with a pass, or with a start
    // that waits.
    holding = true;
    holdForSessionEnd(true);
    if (passState.queue.active || startState.startPending || startState.startLater) {
        registerReturnAtSignIn(whenDoneChoice());
    }
    SetTimer(mainState.mainWindow, SESSION_HOLD_TIMER_ID, HOLD_LIFTED_AFTER_MS, nullptr);
}

void sessionGoesOn(bool endCancelled)
{
    KillTimer(mainState.mainWindow, SESSION_HOLD_TIMER_ID);
    if (!holding) {
        return;
    }
    holding = false;
    // Windows said so: nothing comes back at the next sign-in. Only half a
    // minute without an end: the value stays (the end may still come
    // later, a box of another program's holding it up); it goes with the
    // pass.
    if (endCancelled) {
        unregisterReturnAtSignIn();
    }
    if (passState.queue.active || startState.startLater) {
        appendLog(uiText(T_LOG_SESSION_GOES_ON));
    }
    holdForSessionEnd(false);
}

void endSession()
{
    KillTimer(mainState.mainWindow, SESSION_HOLD_TIMER_ID);
    holding = false;
    // Within Windows' few seconds, first what must not be lost: the engine
    // ended, the item marked, queue.json saved; then the run's log file
    // (stopForSessionEnd writes it). The value that brings the window back
    // stays, and so does the restart registration.
    const bool startWaited = startState.startPending || startState.startLater;
    const bool queueWasActive = stopForSessionEnd();
    dropCountdown();
    if (queueWasActive) {
        saveQueueNow();
    } else {
        saveQueueIfPending();
    }
    // Also when Windows asked nothing first, or the value went with a hold
    // that was lifted: the work comes back at the next sign-in.
    if (queueWasActive || startWaited) {
        registerReturnAtSignIn(whenDoneChoice());
    }
}

void resumeQueue()
{
    std::vector<std::wstring> paths = resumableItems();
    if (paths.empty()) {
        return;
    }
    appendLog(uiText(T_LOG_RESUMED));
    appendLog(fillPlaceholder(uiText(T_LOG_RETURNED), std::to_wstring(paths.size())));
    QueueStart start;
    // The folder the pass began with, in full: a start at sign-in has
    // another current folder (one it may not even write to).
    std::wstring outputRoot = runQueue.outputRoot;
    if (const std::optional<size_t> first = itemIndexOf(paths.front());
        first && !runQueue.items[*first].outputFolder.empty()) {
        outputRoot = runQueue.items[*first].outputFolder;
    }
    start.fields = RunRequest{L"", outputRoot, runQueue.typedLabel, runQueue.speakerCount, runQueue.makeClips};
    start.unattended = true;
    start.named = true;
    start.continuing = true;
    start.recordings = std::move(paths);
    startQueue(start);
}

/*
 * Shows how a run and the queue's pass stand in the window's title and on its taskbar button,
 * reading passState, runQueue, passWait and runState without changing them. queueTitlePrefix
 * builds the title's count, pause and estimate; showPassProgress puts it before the app title and
 * fills the taskbar, and showPassEnded puts the bare title back.
 */
#include "app/progress_view.h"

#include "app/queue_state.h"
#include "app/run_history_keeper.h"
#include "app/run_state.h"
#include "run/run_history.h"
#include "app/taskbar.h"
#include "app/window_state.h"
#include "text/catalogue.h"

#include <algorithm>

std::wstring queueTitlePrefix()
{
    const QueuePass& pass = passState.queue;
    if (!pass.active) {
        return {};
    }
    const size_t total = passTotal(pass, runQueue);
    // Capped at the total: with 5 of 5 finished the title reads (5/5), not (6/5).
    const size_t position = std::min(total, finishedItems(pass) + 1);
    std::wstring prefix = L"(" + std::to_wstring(position) + L"/" + std::to_wstring(total);
    // One format for whatever else the pass has to say: "(3/12, paused until 03:40) ".
    if (passWait.kind != PassWait::None) {
        prefix += L", " + fillPlaceholder(uiText(T_TITLE_PAUSED), localTimeText(passWait.until));
    }
    // "Will it be done by morning?": an estimate, marked as one, once this
    // installation has finished enough runs to make it.
    if (const std::optional<long long> left = passSecondsLeft()) {
        // Added only when passSecondsLeft gives an estimate; without one the prefix ends after the
        // count or the pause.
        prefix += L", " + timeLeftText(*left);
    }
    return prefix + L") ";
}

void showPassProgress()
{
    const QueuePass& pass = passState.queue;
    if (!pass.active) {
        return;
    }
    const bool stopping = pass.stopAfterThis || pass.stopRequested || runState.cancelled;
    showQueueOnTaskbar(mainState.mainWindow, finishedItems(pass), passTotal(pass, runQueue), pass.failed > 0, stopping);
    SetWindowTextW(mainState.mainWindow, (queueTitlePrefix() + uiText(T_APP_TITLE)).c_str());
}

void showRunStarted()
{
    showRunOnTaskbar(mainState.mainWindow, RunProgress::Active);
}

void showRunEnded()
{
    showRunOnTaskbar(mainState.mainWindow, runState.lastExitCode == 0 ? RunProgress::Done : RunProgress::Failed);
}

void showPassEnded()
{
    const QueuePass& pass = passState.queue;
    SetWindowTextW(mainState.mainWindow, uiText(T_APP_TITLE));
    // A pass that stopped early shows as failed even when no item failed.
    const bool failure = pass.failed > 0 || pass.stoppedEarly;
    showRunOnTaskbar(mainState.mainWindow, failure ? RunProgress::Failed : RunProgress::Done);
    // The notice is shown only when another window is in front.
    if (GetForegroundWindow() != mainState.mainWindow) {
        showQueueNotice(mainState.mainWindow, mainState.icons.small.get(), uiText(T_APP_TITLE), pass.summary, failure);
    }
}

#include "app/session_end.h"

#include "app/countdown.h"
#include "app/log_pane.h"
#include "app/pass_controller.h"
#include "app/queue_controller.h"
#include "app/window_state.h"
#include "text/catalogue.h"

#include <utility>

void sessionMayEnd()
{
    if (!runState.workReason.empty()) {
        ShutdownBlockReasonCreate(mainState.mainWindow, runState.workReason.c_str());
    }
}

void endSession()
{
    // The restart registration stays, so Windows brings the program back
    // to go on with the queue.
    const bool queueWasActive = stopForSessionEnd();
    dropCountdown();
    if (queueWasActive) {
        saveQueueNow();
    } else {
        saveQueueIfPending();
    }
}

void resumeQueue()
{
    std::vector<std::wstring> paths = resumableItems();
    if (paths.empty()) {
        return;
    }
    appendLog(uiText(T_LOG_RESUMED));
    QueueStart start;
    start.fields = RunRequest{L"", runQueue.outputRoot, runQueue.typedLabel, runQueue.speakerCount, runQueue.makeClips};
    start.unattended = true;
    start.named = true;
    start.recordings = std::move(paths);
    startQueue(start);
}

#include "app/pass_starts.h"

#include "app/folder_reader.h"
#include "app/log_pane.h"
#include "app/pass_controller.h"
#include "app/queue_controller.h"
#include "app/run_controller.h"
#include "app/window_state.h"
#include "run/pass_checks.h"
#include "text/catalogue.h"
#include "util/paths.h"

#include <memory>
#include <utility>

namespace {

StartState theStarts;

// What stops a pass before it starts, or before an item: in a message box
// when someone pressed OK, in the log when a command line started it.
void refuseForPass(const Refusal& refusal, bool unattended)
{
    if (unattended) {
        appendLog(fillPlaceholders(uiText(refusal.text), refusal.values));
    } else {
        refuse(refusal);
    }
}

} // namespace

const StartState& startState = theStarts;

bool startQueue(const QueueStart& start)
{
    const RunRequest& fields = start.fields;
    if (runState.running || passState.queue.active) {
        return false;
    }
    if (passState.sessionHold) {
        // Windows is about to end the session: it starts when the session
        // goes on, or comes back at the next sign-in.
        startWhenFree(start);
        return true;
    }
    takeInSavedQueueIfPending(); // its items are labelled with the rest
    if (!fields.inputPath.empty()) {
        switch (pathKind(fields.inputPath)) {
        case PathKind::Missing:
            showMessage(mainState.mainWindow, T_ERR_NO_FILE, MB_OK | MB_ICONWARNING);
            return false;
        case PathKind::File:
            // Whatever its type: a single run would take it too. One that is
            // in the list already and finished was asked for again.
            addRecordingsNow({fields.inputPath});
            if (makeWaitAgain({longNamePath(fields.inputPath)}) > 0) {
                queueEdited();
            }
            break;
        case PathKind::Folder: {
            // Read on a thread of its own; the queue starts once it is in.
            QueueStart later = start;
            later.fields.inputPath.clear();
            if (!later.handedOver) {
                beginPendingStart();
            }
            addToRunQueueLater({fields.inputPath}, {}, later);
            return true;
        }
        }
    }
    // Result folders of the day from before (an earlier queue, a restart, a
    // cleared list) are never shared either.
    std::vector<std::wstring> taken = namesIn(joinPath(fields.outputRoot, todayFolderName()));
    prepareQueueItems(fields, taken);
    std::vector<std::wstring> toRun;
    if (start.named) {
        toRun = start.recordings;
    } else {
        for (const QueueItem& item : runQueue.items) {
            if (item.state == ItemState::Waiting) {
                toRun.push_back(item.path);
            }
        }
    }
    const std::vector<QueueItem> items = waitingItemsOf(toRun);
    if (const std::optional<Refusal> refusal = checkPassStart(items, fields.label, fields.outputRoot, start.unattended)) {
        refuseForPass(*refusal, start.unattended);
        return false;
    }
    beginRunningPass(start, toRun, items.size(), std::move(taken));
    // What another start handed over while this one read its folders runs
    // with it (a pass of every waiting item has it already).
    if (std::optional<QueueStart> waited = std::exchange(theStarts.startLater, std::nullopt); waited && start.named) {
        joinRunningPass(waited->recordings);
    }
    startNextItem();
    return true;
}

void takeArrivedPaths(PathsArrived* arrived)
{
    const std::unique_ptr<PathsArrived> owned(arrived);
    const std::optional<OwnChoices> own = takeArrival(owned->batch);
    if (!own) {
        return; // from before the queue was closed: kept already
    }
    const bool quiet = owned->thenStart && owned->thenStart->unattended;
    if (!owned->thenStart || !owned->thenStart->named) {
        if (!addArrivedPaths(owned->expanded, nullptr, quiet, *own)) {
            return; // closed meanwhile: what was found is kept, nothing starts
        }
    }
    if (!owned->thenStart) {
        return;
    }
    QueueStart& start = *owned->thenStart;
    bool wanted = start.handedOver;
    if (!wanted) {
        wanted = theStarts.startPending;
        theStarts.startPending = false;
    }
    if (start.named) {
        // A command line runs exactly what it names, also recordings that
        // ran before; what waited from before (not what it added) waits on.
        start.recordings = owned->expanded.recordings;
        // Also no "waiting from before": what handed-over starts added
        // while this one read its folders, and which follows it.
        std::vector<std::wstring> named = start.recordings;
        if (theStarts.startLater) {
            named.insert(named.end(), theStarts.startLater->recordings.begin(), theStarts.startLater->recordings.end());
        }
        const size_t before = waitingItemsBesides(named);
        if (!addArrivedPaths(owned->expanded, &owned->alsoAdded, quiet, *own) || !wanted) {
            return;
        }
        if (const size_t again = makeWaitAgain(start.recordings); again > 0) {
            appendLog(fillPlaceholder(uiText(T_LOG_NAMED_AGAIN), std::to_wstring(again)));
            queueEdited();
        }
        if (passState.queue.active || start.handedOver) {
            // Handed over: beside this window's own work, which is no
            // "waiting from before".
            startWhenFree(start);
            return;
        }
        if (before > 0) {
            appendLog(fillPlaceholder(uiText(T_LOG_LEFT_WAITING), std::to_wstring(before)));
        }
    }
    if (wanted && !startQueue(start) && !runBusy()) {
        setBusy(false); // refused: told, and the window is usable again
    }
}

void startWhenFree(const QueueStart& start)
{
    if (passState.queue.active) {
        joinRunningPass(start.recordings);
    } else if (runBusy() || passState.sessionHold) {
        if (!theStarts.startLater) {
            theStarts.startLater = start;
        } else {
            std::vector<std::wstring>& waiting = theStarts.startLater->recordings;
            waiting.insert(waiting.end(), start.recordings.begin(), start.recordings.end());
        }
    } else {
        startQueue(start); // unattended: a refusal is told in the log
    }
}

void startWhatWaited()
{
    if (!theStarts.startLater || runBusy() || passState.sessionHold) {
        return; // it is posted again when the window is free
    }
    const QueueStart waited = std::move(*theStarts.startLater);
    theStarts.startLater.reset();
    startQueue(waited);
}

void beginPendingStart()
{
    theStarts.startPending = true;
    setBusy(true);
}

void cancelOrClose()
{
    if (runState.running && runState.engine.process != nullptr) {
        cancelRunningItem();
        return;
    }
    if (theStarts.startPending) {
        // OK or a command line waits for its folders: the start is dropped,
        // the recordings still join the list.
        theStarts.startPending = false;
        appendLog(uiText(T_MSG_CANCELLING));
        setBusy(false);
        noteRunEnded();
        return;
    }
    if (passState.queue.active) {
        stopPassBetweenItems();
        return;
    }
    // A click meant for a run that has just ended (a double click on Cancel,
    // or a click that reached a window busy with the end of a queue) must
    // not close the window too.
    if (runEndedAMomentAgo()) {
        return;
    }
    PostMessageW(mainState.mainWindow, WM_CLOSE, 0, 0);
}

void forgetStarts()
{
    theStarts = StartState{};
}

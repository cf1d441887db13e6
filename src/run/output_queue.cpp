/*
 * Carries the engine's log lines and exit code from the pump thread to the window thread, all
 * under the queue's lock. The pump adds lines and the run's end, and each addition posts the
 * queue's message to the window. attended stays set until the window has emptied the queue, so no
 * second message is posted meanwhile. The window drains the queue with takeOutput, which wakes a
 * pump waiting for room. closeOutputQueue drops what waits, makes blocked calls return false and
 * sets the gone event.
 */
#include "run/output_queue.h"

NotificationPoster postNotification = PostMessageW;

OutputQueue::OutputQueue(HWND target, UINT notification) : window(target), message(notification)
{
}

namespace {

// With the lock held. A refused post leaves the queue unattended, so the
// pump tries again: at its next step, or while it waits for the engine.
void notifyWindow(OutputQueue& queue)
{
    if (!queue.attended && !queue.closed) {
        queue.attended = postNotification(queue.window, queue.message, 0, 0) != FALSE;
    }
}

constexpr auto RETRY = std::chrono::milliseconds(NOTICE_RETRY_MS);

} // namespace

bool queueLines(OutputQueue& queue, std::vector<LogLine>& lines)
{
    if (lines.empty()) {
        return true;
    }
    std::unique_lock<std::mutex> guard(queue.lock);
    // A full queue holds the pump here: it posts again and wakes on room's signal or after RETRY.
    while (!queue.closed && (queue.lines.size() >= MAX_WAITING_LINES || queue.units >= MAX_WAITING_UNITS)) {
        notifyWindow(queue);
        queue.room.wait_for(guard, RETRY);
    }
    if (queue.closed) {
        return false;
    }
    for (LogLine& line : lines) {
        // units sums the sizes of the waiting texts and is checked against MAX_WAITING_UNITS.
        queue.units += line.text.size();
        queue.lines.push_back(std::move(line));
    }
    lines.clear();
    queue.lastOutputAt = GetTickCount64();
    notifyWindow(queue);
    return true;
}

bool queueRunEnd(OutputQueue& queue, unsigned exitCode)
{
    std::unique_lock<std::mutex> guard(queue.lock);
    queue.exitCode = exitCode;
    // Nothing would come after this to try again: the end must get through.
    for (;;) {
        notifyWindow(queue);
        if (queue.closed) {
            return false;
        }
        if (queue.attended) {
            return true;
        }
        queue.room.wait_for(guard, RETRY);
    }
}

bool noticeStillOwed(OutputQueue& queue)
{
    std::lock_guard<std::mutex> guard(queue.lock);
    if (queue.lines.empty()) {
        return false;
    }
    notifyWindow(queue);
    return !queue.attended && !queue.closed;
}

TakenOutput takeOutput(OutputQueue& queue, size_t most)
{
    TakenOutput taken;
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        // With most 50 and 120 lines waiting, 50 are taken, more is true and the exit code stays
        // queued.
        const size_t count = std::min(most, queue.lines.size());
        taken.lines.reserve(count);
        for (size_t index = 0; index < count; ++index) {
            queue.units -= queue.lines.front().text.size();
            taken.lines.push_back(std::move(queue.lines.front()));
            queue.lines.pop_front();
        }
        taken.more = !queue.lines.empty();
        // Only an emptied queue hands over the exit code, so the end reaches the window after
        // every line. Clearing attended lets the next arrival post again.
        if (!taken.more) {
            taken.exitCode = queue.exitCode;
            queue.exitCode.reset();
            queue.attended = false;
        }
    }
    queue.room.notify_all();
    return taken;
}

void closeOutputQueue(OutputQueue& queue)
{
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        queue.closed = true;
        queue.lines.clear();
        queue.units = 0;
    }
    queue.room.notify_all();
    SetEvent(queue.gone.get());
}

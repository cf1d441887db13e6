/*
 * Counting helpers that the views read over a queue pass: how many items have ended, how large the
 * pass is now, and how many tries to show.
 */
#include "app/run_state.h"

#include <algorithm>

size_t finishedItems(const QueuePass& pass)
{
    return pass.done + pass.failed + pass.cancelled;
}

size_t passTotal(const QueuePass& pass, const RunQueue& queue)
{
    const size_t running = static_cast<size_t>(std::count_if(queue.items.begin(), queue.items.end(),
        [](const QueueItem& item) { return item.state == ItemState::Running; }));
    if (pass.stopAfterThis) {
        return finishedItems(pass) + running; // the rest waits for the next OK
    }
    return finishedItems(pass) + running + pass.toRunWaiting;
}

int triesShown(int failures, const RetryRules& rules)
{
    // Caps the count at the first try plus every retry, e.g. with retries at 2, five failures show
    // as 3.
    return std::min(failures, rules.retries + 1);
}

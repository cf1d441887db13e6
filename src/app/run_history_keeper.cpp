#include "app/run_history_keeper.h"

#include "app/queue_state.h"
#include "run/run_history.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// Read once, when an estimate is first asked for, and kept in step with the
// runs this window records (another window's runs join at the next start).
std::optional<RunHistory> history;
// The recordings' sizes, read once each: the list asks for every row it paints.
std::unordered_map<std::wstring, std::uint64_t> sizes;

const RunHistory& knownHistory()
{
    if (!history) {
        history = loadRunHistory(runHistoryPath());
    }
    return *history;
}

std::uint64_t recordingSize(const std::wstring& path)
{
    const std::wstring key = pathKey(path);
    if (const auto known = sizes.find(key); known != sizes.end()) {
        return known->second;
    }
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    std::uint64_t size = 0;
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    sizes.emplace(key, size);
    return size;
}

std::optional<double> itemSeconds(const QueueItem& item)
{
    return estimateSeconds(knownHistory(), recordingSize(item.path), std::nullopt);
}

} // namespace

void keepRunDuration(const std::wstring& recording, double seconds)
{
    sizes.erase(pathKey(recording)); // as it is now
    const FinishedRun run{seconds, recordingSize(recording), std::nullopt};
    recordRun(runHistoryPath(), run);
    if (history) {
        addRun(*history, run);
    }
}

std::optional<double> secondsUntilDone(size_t index)
{
    const std::vector<QueueItem>& items = runQueue.items;
    if (index >= items.size() || items[index].state != ItemState::Waiting) {
        return std::nullopt;
    }
    double total = 0;
    for (size_t before = 0; before <= index; ++before) {
        if (items[before].state != ItemState::Waiting) {
            continue;
        }
        const std::optional<double> seconds = itemSeconds(items[before]);
        if (!seconds) {
            return std::nullopt;
        }
        total += *seconds;
    }
    return total;
}

std::optional<long long> passSecondsLeft()
{
    double total = 0;
    bool any = false;
    for (const QueueItem& item : runQueue.items) {
        if (item.inPass && item.state == ItemState::Waiting) {
            const std::optional<double> seconds = itemSeconds(item);
            if (!seconds) {
                return std::nullopt;
            }
            total += *seconds;
            any = true;
        }
    }
    if (!any) {
        return std::nullopt;
    }
    return static_cast<long long>(std::ceil(total));
}

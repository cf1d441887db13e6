#include "app/run_history_keeper.h"

#include "app/queue_state.h"
#include "app/run_state.h"
#include "app/window_state.h"
#include "run/run_history.h"

#include <windows.h>
#include <propkey.h>
#include <shobjidl.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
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

// Recordings' playing times, read through the shell's property system
// (whatever handler Windows has for the type) on a thread of its own: a
// handler may open the file, and a file on a network share may take long.
// Without GPS_OPENSLOWITEM, a file kept online is not fetched for it.
struct DurationReading {
    std::mutex lock;
    std::deque<std::wstring> wanted;
    std::unordered_map<std::wstring, std::optional<double>> known; // by pathKey; none: no such property
    bool reading = false;
    HWND window = nullptr; // told when some are known
};

// Never destroyed: the reading thread may still run while the program ends.
DurationReading& durations()
{
    static DurationReading* const reading = new DurationReading;
    return *reading;
}

std::optional<double> readMediaSeconds(const std::wstring& path)
{
    IPropertyStore* store = nullptr;
    if (FAILED(SHGetPropertyStoreFromParsingName(path.c_str(), nullptr, GPS_DEFAULT, IID_PPV_ARGS(&store)))) {
        return std::nullopt;
    }
    PROPVARIANT value;
    PropVariantInit(&value);
    std::optional<double> seconds;
    // In units of 100 ns.
    if (SUCCEEDED(store->GetValue(PKEY_Media_Duration, &value)) && value.vt == VT_UI8 && value.uhVal.QuadPart > 0) {
        seconds = static_cast<double>(value.uhVal.QuadPart) / 1e7;
    }
    PropVariantClear(&value);
    store->Release();
    return seconds;
}

void readDurations()
{
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    DurationReading& reading = durations();
    for (;;) {
        std::wstring path;
        {
            const std::lock_guard<std::mutex> held(reading.lock);
            if (reading.wanted.empty()) {
                reading.reading = false;
                break;
            }
            path = std::move(reading.wanted.front());
            reading.wanted.pop_front();
        }
        const std::optional<double> seconds = readMediaSeconds(path);
        HWND window = nullptr;
        {
            const std::lock_guard<std::mutex> held(reading.lock);
            reading.known[pathKey(path)] = seconds;
            window = reading.window;
        }
        if (seconds && window != nullptr) {
            PostMessageW(window, WM_MEDIA_DURATIONS, 0, 0);
        }
    }
    if (com) {
        CoUninitialize();
    }
}

// Known, or asked for now (nothing meanwhile: the size stands in).
std::optional<double> mediaSeconds(const std::wstring& path)
{
    DurationReading& reading = durations();
    const std::lock_guard<std::mutex> held(reading.lock);
    const std::wstring key = pathKey(path);
    if (const auto known = reading.known.find(key); known != reading.known.end()) {
        return known->second;
    }
    reading.known.emplace(key, std::nullopt); // asked once
    reading.wanted.push_back(path);
    reading.window = mainState.mainWindow;
    if (!reading.reading) {
        try {
            std::thread(readDurations).detach();
            reading.reading = true;
        } catch (const std::system_error&) {
            reading.wanted.clear(); // no thread to be had: the sizes do
        }
    }
    return std::nullopt;
}

std::optional<double> itemSeconds(const QueueItem& item)
{
    const RunHistory& known = knownHistory();
    if (known.runs.size() < ESTIMATE_MINIMUM_RUNS) {
        return std::nullopt; // nothing to estimate with: no recording is read for it
    }
    return estimateSeconds(known, recordingSize(item.path), mediaSeconds(item.path));
}

} // namespace

void keepRunDuration(const std::wstring& recording, double seconds)
{
    sizes.erase(pathKey(recording)); // as it is now
    std::optional<double> playing;
    {
        DurationReading& reading = durations();
        const std::lock_guard<std::mutex> held(reading.lock);
        if (const auto known = reading.known.find(pathKey(recording)); known != reading.known.end()) {
            playing = known->second;
        }
    }
    const FinishedRun run{seconds, recordingSize(recording), playing};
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
        const bool waits = item.inPass && item.state == ItemState::Waiting;
        if (!waits && item.state != ItemState::Running) {
            continue;
        }
        const std::optional<double> seconds = itemSeconds(item);
        if (!seconds) {
            return std::nullopt;
        }
        // What remains of the running one: its estimate less what it ran.
        const double ran = waits ? 0.0 : static_cast<double>(GetTickCount64() - runState.startedAt) / 1000.0;
        total += std::max(0.0, *seconds - ran);
        any = true;
    }
    if (!any) {
        return std::nullopt;
    }
    // And what remains of a pause.
    if (passWait.kind != PassWait::None) {
        total += static_cast<double>(std::max<UtcTime>(0, passWait.until - utcNow()));
    }
    return static_cast<long long>(std::ceil(total));
}

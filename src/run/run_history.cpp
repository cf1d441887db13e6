/*
 * Keeps the most recent finished runs (seconds taken, bytes, media length when known) and
 * estimates from them how long a recording will take. runHistoryFromJson and runHistoryToJson
 * convert the list to and from run_history.json, and every run goes through addRun, which drops
 * runs that break its rules and trims the oldest beyond HISTORY_LIMIT. recordRun reads, appends
 * and writes the file back in one call. estimateSeconds prefers seconds per media second and falls
 * back to seconds per megabyte, each the median of recent runs.
 */
#include "run/run_history.h"

#include "text/catalogue.h"
#include "util/files.h"
#include "util/paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

bool keepsInvariants(const FinishedRun& run)
{
    // Seconds and the media length become ratios and divisors, so zero, negative, NaN or infinite
    // values are refused.
    return std::isfinite(run.seconds) && run.seconds > 0
        && (!run.mediaSeconds || (std::isfinite(*run.mediaSeconds) && *run.mediaSeconds > 0));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An even count averages the two middle values: {2, 4, 6, 8} gives 5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

constexpr double MEGABYTE = 1024.0 * 1024.0;

} // namespace

void addRun(RunHistory& history, const FinishedRun& run)
{
    if (!keepsInvariants(run)) {
        return;
    }
    history.runs.push_back(run);
    // The oldest runs are erased from the front, so the newest HISTORY_LIMIT remain.
    if (history.runs.size() > HISTORY_LIMIT) {
        history.runs.erase(history.runs.begin(),
            history.runs.begin() + static_cast<std::ptrdiff_t>(history.runs.size() - HISTORY_LIMIT));
    }
}

std::optional<double> estimateSeconds(const RunHistory& history, std::uint64_t bytes, std::optional<double> mediaSeconds)
{
    if (history.runs.size() < ESTIMATE_MINIMUM_RUNS) {
        return std::nullopt;
    }
    std::vector<double> perMediaSecond;
    std::vector<double> perMegabyte;
    // Newest first, each list capped at ESTIMATE_RUNS; one run can count in both lists.
    for (auto run = history.runs.rbegin(); run != history.runs.rend(); ++run) {
        if (run->mediaSeconds && perMediaSecond.size() < ESTIMATE_RUNS) {
            perMediaSecond.push_back(run->seconds / *run->mediaSeconds);
        }
        // An empty recording says nothing of the time a megabyte takes.
        if (run->bytes > 0 && perMegabyte.size() < ESTIMATE_RUNS) {
            perMegabyte.push_back(run->seconds / (static_cast<double>(run->bytes) / MEGABYTE));
        }
    }
    // 600 s of media at a median of 0.5 s per media second estimates 300 s.
    if (mediaSeconds && *mediaSeconds > 0 && perMediaSecond.size() >= ESTIMATE_MINIMUM_RUNS) {
        return *mediaSeconds * median(perMediaSecond);
    }
    // Used when the recording's length is unknown or too few runs had one.
    if (perMegabyte.size() >= ESTIMATE_MINIMUM_RUNS) {
        return static_cast<double>(bytes) / MEGABYTE * median(perMegabyte);
    }
    return std::nullopt;
}

std::wstring timeLeftText(double seconds)
{
    // A negative, huge or non-finite estimate is bounded first; 61 s rounds up to 2 minutes and
    // anything under a minute shows 1.
    const double bounded = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e9) : 0.0;
    const auto minutes = std::max<long long>(1, static_cast<long long>(std::ceil(bounded / 60)));
    if (minutes < 60) {
        return fillPlaceholder(uiText(T_TIME_LEFT_MINUTES), std::to_wstring(minutes));
    }
    // 3700 s rounds up to 62 minutes and is shown as 1 hour and 2 minutes.
    return fillPlaceholders(uiText(T_TIME_LEFT_HOURS), {std::to_wstring(minutes / 60), std::to_wstring(minutes % 60)});
}

std::wstring runHistoryPath()
{
    return executableDirectory() + L"\\run_history.json";
}

std::string runHistoryToJson(const RunHistory& history)
{
    nlohmann::json document;
    document["runs"] = nlohmann::json::array();
    for (const FinishedRun& run : history.runs) {
        nlohmann::json entry{{"seconds", run.seconds}, {"bytes", run.bytes}};
        if (run.mediaSeconds) {
            entry["media_seconds"] = *run.mediaSeconds;
        }
        document["runs"].push_back(std::move(entry));
    }
    return document.dump(1);
}

RunHistory runHistoryFromJson(std::string_view text)
{
    RunHistory history;
    nlohmann::json document;
    // A text that does not parse gives an empty history rather than an error.
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return history;
    }
    if (!document.is_object() || !document.contains("runs") || !document["runs"].is_array()) {
        return history;
    }
    for (const nlohmann::json& entry : document["runs"]) {
        // An entry of the wrong shape is skipped alone; bytes must be a non-negative integer, so a
        // fraction or a negative one drops the entry.
        if (!entry.is_object() || !entry.contains("seconds") || !entry["seconds"].is_number() || !entry.contains("bytes")
            || !entry["bytes"].is_number_unsigned()) {
            continue;
        }
        FinishedRun run{entry["seconds"].get<double>(), entry["bytes"].get<std::uint64_t>()};
        if (const auto media = entry.find("media_seconds"); media != entry.end()) {
            if (!media->is_number()) {
                // A media_seconds that is not a number drops the whole entry, not only its media
                // length.
                continue;
            }
            run.mediaSeconds = media->get<double>();
        }
        // addRun applies the same rules and limit as for a new run, so a hand-edited file cannot
        // bring in a bad value.
        addRun(history, run);
    }
    return history;
}

RunHistory loadRunHistory(const std::wstring& path)
{
    std::string bytes;
    // Any failure to read, a missing file included, gives an empty history.
    if (readWholeFile(path, bytes) != ReadResult::Ok) {
        return {};
    }
    return runHistoryFromJson(bytes);
}

bool recordRun(const std::wstring& path, const FinishedRun& run)
{
    std::string bytes;
    const ReadResult read = readWholeFile(path, bytes);
    // One held by another program is not empty: it is left for the next run.
    if (read != ReadResult::Ok && read != ReadResult::Missing) {
        return false;
    }
    // A missing file starts a new history with this run alone.
    RunHistory history = read == ReadResult::Ok ? runHistoryFromJson(bytes) : RunHistory{};
    addRun(history, run);
    return writeWholeFileSafely(path, runHistoryToJson(history));
}

// How long runs took, kept apart from the queue in run_history.json beside
// the executable, so the queue can tell roughly how long its waiting
// recordings will still take. Only an estimate hangs on it: a file that
// cannot be read costs the estimate until three more runs have succeeded,
// nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One successful run. Invariants: seconds > 0; mediaSeconds, when set, > 0.
struct FinishedRun {
    double seconds = 0;                 // from the engine's start to its end
    std::uint64_t bytes = 0;            // the recording's size
    std::optional<double> mediaSeconds; // its playing time, when known
};

// Invariant: runs in the order they finished, at most HISTORY_LIMIT of them
// (the oldest go first): the estimate follows the machine and the network
// as they are now, not as they were a year ago.
struct RunHistory {
    std::vector<FinishedRun> runs;
};
constexpr size_t HISTORY_LIMIT = 200;
// The estimate takes the median over so many recent runs, so that one run
// slowed by an outage or a sleeping laptop does not sway it.
constexpr size_t ESTIMATE_RUNS = 20;
// Fewer runs than this give no estimate: two say too little.
constexpr size_t ESTIMATE_MINIMUM_RUNS = 3;

// Appends a run that keeps the invariants (others are ignored) and drops
// the oldest beyond the limit.
void addRun(RunHistory& history, const FinishedRun& run);

// The seconds a recording will take: its playing time times the median
// seconds per media second of the last ESTIMATE_RUNS runs that knew theirs,
// when it knows its own and at least ESTIMATE_MINIMUM_RUNS such runs exist;
// else its size times the median seconds per megabyte of the last
// ESTIMATE_RUNS runs. Nothing before ESTIMATE_MINIMUM_RUNS runs.
std::optional<double> estimateSeconds(const RunHistory& history, std::uint64_t bytes,
    std::optional<double> mediaSeconds);

// "about 2 h 10 min left" in the current language: whole minutes, rounded
// up (at least one), with hours from an hour on.
std::wstring timeLeftText(double seconds);

std::wstring runHistoryPath();

// The document as text and back; entries that break the invariants are left
// out, and a text that is no such document reads as an empty history.
std::string runHistoryToJson(const RunHistory& history);
RunHistory runHistoryFromJson(std::string_view text);

// Reads the file as it is now, adds the run and writes it back through a
// temporary file, so two windows finishing runs both keep theirs. False
// when it could not be written, or read (another program held it: then it
// is left as it is).
bool recordRun(const std::wstring& path, const FinishedRun& run);
RunHistory loadRunHistory(const std::wstring& path);

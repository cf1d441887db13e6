// How a queue pass rides out an outage (the network gone for an hour, the
// service down): a recording that fails is tried again later in the same
// pass, and failures in a row pause the whole pass instead of burning
// through every waiting recording in a minute. Pure: the clock is read by
// the caller and passed in, so every wait can be tested to the second.
#pragma once

#include "config/config.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Seconds since 1970-01-01 00:00 UTC: the same instant whatever the time
// zone or a daylight-saving change, so a wait kept in queue.json across a
// restart still ends when it should.
using UtcTime = std::int64_t;

// The current time as UtcTime, for callers (the rules below never read it).
UtcTime utcNow();
// "03:40": a time in the user's local time and format, for the log and the
// title; empty when it cannot be shown.
std::wstring localTimeText(UtcTime time);

// The user's retry choices. Invariant: every value is within its range
// (retryRulesFrom never gives anything else).
struct RetryRules {
    int retries = 2;              // queue_retries, 0..10: more tries per recording; 0 turns retrying off
    int waitSeconds = 60;         // queue_retry_wait_s, 1..3600: the first wait; each further one doubles
    int pauseAfterFailures = 3;   // queue_pause_after_failures, 1..100: failed starts in a row that pause the pass
    int silenceLimitSeconds = 0;  // item_silence_limit_s, 0 (off) or 1..86400: an engine silent so long is ended
};

// The rules as aliyun_config.json gives them. A member that is missing
// reads as its default; one out of range or of another type (a fraction, a
// text) reads as its default too and is named in outOfRange, in the order
// above, for one log line.
struct ReadRetryRules {
    RetryRules rules;
    std::vector<std::string> outOfRange;
};
ReadRetryRules retryRulesFrom(const AppConfig& config);

// True when an engine that printed nothing for silentSeconds is to be
// ended; its end then counts as a failure like a non-zero exit code.
bool silenceLimitReached(std::int64_t silentSeconds, const RetryRules& rules);

// One recording of the queue as the rules see it. Invariants: triesUsed <=
// failures; lastFailure is meaningful only when failures > 0.
struct ItemRetry {
    bool pending = false; // in the running pass and still to run: not run yet, or failed with tries left
    int triesUsed = 0;    // counted failed runs; once it exceeds RetryRules::retries the recording has failed
    int failures = 0;     // failed runs in this pass, free probes included
    UtcTime lastFailure = 0;
};

// The pass's state. Invariants: pauseLevel > 0 exactly while the pass is
// probing (a pause came after the row reached its limit and no start has
// succeeded since); pauseEnd is set only while pauseLevel > 0; items are
// the queue's items in list order.
struct RetryState {
    int row = 0;                      // failed engine starts since the last success, whichever recordings
    int pauseLevel = 0;               // pauses since the last success
    std::optional<UtcTime> pauseEnd;  // the latest pause ends then
    bool outageTooLong = false;       // a probe failed after a pause of the full hour: the pass ends
    std::vector<ItemRetry> items;
};

// The longest pause: longer outages end the pass rather than leave it
// waiting all night for nothing.
constexpr int LONGEST_PAUSE_SECONDS = 3600;

// The k-th pause since the last success: min(wait x 2^(k-1), one hour).
std::int64_t pauseSeconds(const RetryRules& rules, int level);
// A failed recording's earliest next try after its last failure:
// wait x 2^(failures-1).
std::int64_t retryWaitSeconds(const RetryRules& rules, int failures);

enum class Outcome {
    Success,
    Failure,   // a non-zero exit code, or ended by the silence limit
    NotCounted // cancelled, interrupted, or never started (its file gone): says nothing about an outage
};

// What an outcome did, for the log and the list.
struct AfterOutcome {
    bool triesAgain = false;           // a counted failure with tries left: the recording waits again
    bool failed = false;               // a counted failure with no try left
    std::optional<UtcTime> pauseUntil; // the pass pauses until then
    bool passEnds = false;             // a probe failed after a full hour's pause
};
// The engine of item (in the last step's Start) ended with outcome at now.
// A probe's failure uses no try of a recording that had not failed in the
// pass; every other counted failure uses one.
AfterOutcome afterOutcome(RetryState& state, size_t item, Outcome outcome, UtcTime now, const RetryRules& rules);

// What the pass does next.
struct NextStep {
    enum Kind {
        Start,        // start item (probe: the first start after a pause)
        Pause,        // the pass pauses until `until`
        WaitForRetry, // only failed recordings are left, none due before `until`
        EndOutage,    // the outage outlasted the pauses: the pass ends after `row` failures in a row
        Finished,     // nothing in the pass is left to run
    } kind = Finished;
    size_t item = 0;
    bool probe = false;
    UtcTime until = 0;
    int row = 0;
};
// Recordings that have not failed in the pass go first, in list order; a
// failed one follows once they have run and its wait is over (the first
// due in list order). After a pause the probe is the next recording that
// has not failed in the pass; when none is left, the failed ones probe in
// turn, the longest-failed first, and the pause was their wait.
NextStep nextStep(const RetryState& state, UtcTime now, const RetryRules& rules);

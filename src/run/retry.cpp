/*
 * Turns the retry settings of the configuration into RetryRules and steers a queue pass through
 * failures. afterOutcome records each engine's end in RetryState, and nextStep reads that state to
 * choose the next start, pause or wait; the caller alternates the two and passes in the time, read
 * with utcNow. Waits grow by doubling from waitSeconds. A pause level above zero makes the next
 * start a probe, and a probe that fails after a pause of LONGEST_PAUSE_SECONDS ends the pass.
 */
#include "run/retry.h"

#include <windows.h>

#include <algorithm>

namespace {

// One configuration member: its key, the RetryRules field it fills through a pointer to member,
// and the inclusive range its value must lie in.
struct RuleMember {
    const char* key;
    int RetryRules::*value;
    int lowest;
    int highest;
    bool zeroTurnsOff; // 0 is allowed below the range
};

// retryRulesFrom walks this table in order, so outOfRange names bad keys in this order too.
constexpr RuleMember RULE_MEMBERS[] = {
    {"queue_retries", &RetryRules::retries, 0, 10, false},
    {"queue_retry_wait_s", &RetryRules::waitSeconds, 1, 3600, false},
    {"queue_pause_after_failures", &RetryRules::pauseAfterFailures, 1, 100, false},
    {"item_silence_limit_s", &RetryRules::silenceLimitSeconds, 1, 86400, true},
};

// base x 2^(exponent), stopping at cap: the doubling would overflow long
// before any exponent a pass can reach, but a hand-edited queue.json can
// claim anything.
std::int64_t doubled(std::int64_t base, int exponent, std::int64_t cap)
{
    std::int64_t value = base;
    // The loop stops as soon as value reaches cap, so it never doubles past twice the cap; with
    // base 60 and cap 3600, exponent 3 gives 480, while exponent 10 stops at 3840 and min returns
    // 3600.
    for (int step = 0; step < exponent && value < cap; ++step) {
        value *= 2;
    }
    return std::min(value, cap);
}

// failures counts free probes too, so a recording whose only failure was a probe still counts as
// failed here.
bool hasFailed(const ItemRetry& item)
{
    return item.failures > 0;
}

} // namespace

UtcTime utcNow()
{
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    // The two 32-bit halves make one count of 100 ns ticks.
    const std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // FILETIME counts 100 ns steps from 1601; 11644473600 s lie between the two epochs.
    return static_cast<UtcTime>(ticks / 10000000ull) - 11644473600ll;
}

ReadRetryRules retryRulesFrom(const AppConfig& config)
{
    ReadRetryRules read;
    // A configuration that is not an object leaves every rule at its default and names no key.
    if (!config.is_object()) {
        return read;
    }
    for (const RuleMember& member : RULE_MEMBERS) {
        const auto found = config.find(member.key);
        if (found == config.end()) {
            continue;
        }
        // Anything but an integer (a fraction, a text, a bool) leaves fits false: the key is
        // listed and its default kept. queue_retries 11 is listed too, while item_silence_limit_s
        // 0 fits only through zeroTurnsOff.
        bool fits = false;
        if (found->is_number_integer()) {
            // Compared as the widest type: 2^40 must not wrap into the range.
            const bool negative = !found->is_number_unsigned() && found->get<std::int64_t>() < 0;
            if (!negative) {
                // The value is known not to be negative here, so reading it unsigned keeps it
                // whole.
                const std::uint64_t value = found->get<std::uint64_t>();
                fits = (value >= static_cast<std::uint64_t>(member.lowest) && value <= static_cast<std::uint64_t>(member.highest))
                    || (member.zeroTurnsOff && value == 0);
                if (fits) {
                    // The value lies within an int range here, so the cast keeps it.
                    read.rules.*member.value = static_cast<int>(value);
                }
            }
        }
        if (!fits) {
            read.outOfRange.emplace_back(member.key);
        }
    }
    return read;
}

bool silenceLimitReached(std::int64_t silentSeconds, const RetryRules& rules)
{
    // A limit of 0 turns the check off however long the engine was silent.
    return rules.silenceLimitSeconds > 0 && silentSeconds >= rules.silenceLimitSeconds;
}

std::int64_t pauseSeconds(const RetryRules& rules, int level)
{
    // A level of 0 counts as 1. With a wait of 60: level 1 pauses 60 s, level 2 120 s, and level 7
    // would reach 3840 s, so it pauses the full 3600 s.
    return doubled(rules.waitSeconds, std::max(level, 1) - 1, LONGEST_PAUSE_SECONDS);
}

// With a wait of 60, the first failure waits 60 s and the third 240 s.
std::int64_t retryWaitSeconds(const RetryRules& rules, int failures)
{
    // No cap of its own but a day's: a recording's wait follows its own
    // failures, and the retries' limit keeps them few.
    return doubled(rules.waitSeconds, std::max(failures, 1) - 1, 86400);
}

// An index past the items changes nothing and reports nothing. Success clears the row and any
// pause; NotCounted only takes the recording out of the pass and leaves the row as it was.
AfterOutcome afterOutcome(RetryState& state, size_t item, Outcome outcome, UtcTime now, const RetryRules& rules)
{
    AfterOutcome after;
    if (item >= state.items.size()) {
        return after;
    }
    ItemRetry& one = state.items[item];
    // Read before anything changes: a pause level above zero means this start was the probe.
    const bool probe = state.pauseLevel > 0;
    switch (outcome) {
    case Outcome::Success:
        one.pending = false;
        state.row = 0;
        state.pauseLevel = 0;
        state.pauseEnd.reset();
        return after;
    case Outcome::NotCounted:
        one.pending = false;
        return after;
    case Outcome::Failure:
        break;
    }
    // A probe tests the service, not the recording: one that had not failed
    // before keeps all its tries.
    const bool usesTry = !probe || hasFailed(one);
    ++one.failures;
    one.lastFailure = now;
    if (usesTry) {
        ++one.triesUsed;
    }
    // With retries 2, the first and second counted failures try again and the third fails the
    // recording; with retries 0 the first counted failure does.
    if (one.triesUsed > rules.retries) {
        one.pending = false;
        after.failed = true;
    } else {
        after.triesAgain = true;
    }
    ++state.row;
    // A probe that fails after a full hour's pause ends the pass; outageTooLong stays set, so
    // nextStep answers EndOutage from then on.
    if (probe && pauseSeconds(rules, state.pauseLevel) >= LONGEST_PAUSE_SECONDS) {
        state.outageTooLong = true;
        after.passEnds = true;
        return after;
    }
    // row is not reset by a pause, so once it reaches the limit each further failure, a failed
    // probe included, raises the level and doubles the next pause.
    if (state.row >= rules.pauseAfterFailures) {
        ++state.pauseLevel;
        state.pauseEnd = now + pauseSeconds(rules, state.pauseLevel);
        after.pauseUntil = state.pauseEnd;
    }
    return after;
}

NextStep nextStep(const RetryState& state, UtcTime now, const RetryRules& rules)
{
    NextStep next;
    // Checked first: the pass ends even while recordings are still pending.
    if (state.outageTooLong) {
        next.kind = NextStep::EndOutage;
        next.row = state.row;
        return next;
    }
    const auto& items = state.items;
    const auto fresh = std::find_if(items.begin(), items.end(),
        [](const ItemRetry& item) { return item.pending && !hasFailed(item); });
    const bool anyPending = std::any_of(items.begin(), items.end(), [](const ItemRetry& item) { return item.pending; });
    // With nothing pending, next stays Finished.
    if (!anyPending) {
        return next;
    }
    if (state.pauseLevel > 0) {
        // A pause whose end has passed, or that has no end, leads to the probe.
        if (state.pauseEnd && now < *state.pauseEnd) {
            next.kind = NextStep::Pause;
            next.until = *state.pauseEnd;
            return next;
        }
        next.kind = NextStep::Start;
        next.probe = true;
        if (fresh != items.end()) {
            next.item = static_cast<size_t>(fresh - items.begin());
            return next;
        }
        // The longest-failed first, so the row's recordings take turns.
        std::optional<size_t> oldest;
        // oldest is always set: anyPending holds and no fresh recording is left. Ties keep the
        // earlier one in list order, as the comparison is strict.
        for (size_t index = 0; index < items.size(); ++index) {
            if (items[index].pending && (!oldest || items[index].lastFailure < items[*oldest].lastFailure)) {
                oldest = index;
            }
        }
        next.item = *oldest;
        return next;
    }
    // Without a pause, recordings that have not failed go first, in list order.
    if (fresh != items.end()) {
        next.kind = NextStep::Start;
        next.item = static_cast<size_t>(fresh - items.begin());
        return next;
    }
    std::optional<UtcTime> soonest;
    // The first due recording in list order starts, not the one due earliest; the others only give
    // the time to wait until.
    for (size_t index = 0; index < items.size(); ++index) {
        if (!items[index].pending) {
            continue;
        }
        const UtcTime due = items[index].lastFailure + retryWaitSeconds(rules, items[index].failures);
        if (due <= now) {
            next.kind = NextStep::Start;
            next.item = index;
            return next;
        }
        soonest = soonest ? std::min(*soonest, due) : due;
    }
    // soonest is set: every pending recording has failed here, and none of them was due.
    next.kind = NextStep::WaitForRetry;
    next.until = *soonest;
    return next;
}

std::wstring localTimeText(UtcTime time)
{
    // Seconds since 1970 to the FILETIME's 100-ns ticks since 1601.
    const ULONGLONG ticks = static_cast<ULONGLONG>(time) * 10000000ull + 116444736000000000ull;
    // The tick count split into the FILETIME's low and high halves.
    const FILETIME utc = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utcTime = {};
    SYSTEMTIME local = {};
    // Either conversion failing gives the empty text the header promises.
    if (!FileTimeToSystemTime(&utc, &utcTime) || !SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &local)) {
        return {};
    }
    wchar_t text[64] = {};
    // GetTimeFormatEx returns 0 on any failure, also when the text would not fit in 64 characters.
    if (GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &local, nullptr, text, 64) == 0) {
        return {};
    }
    return text;
}

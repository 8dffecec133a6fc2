/*
 * Supplies the time, either a fixed moment or the system clock plus an offset, and splits it into
 * local calendar fields. The current-time queries all go through Now, so SetFixed and Advance
 * affect them alike. Now drops the lock before any calendar work starts.
 */
#include "engine/time/Clock.h"

#include <ctime>
#include <mutex>

namespace engine {

namespace {

// The network thread stamps requests, so the clock state is guarded.
struct State {
    std::mutex mutex;
    bool fixed = false;
    Clock::time_point fixedAt{};
    Clock::duration offset{};
};
State& S() {
    static State s;
    return s;
}

}  // namespace

std::int64_t Date::DaysSinceEpoch() const {
    using namespace std::chrono;
    // A day past the month's end rolls over: 30 February 2023 counts as 2 March.
    sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                  std::chrono::day{static_cast<unsigned>(day)}};
    return days.time_since_epoch().count();
}

Clock::time_point Clock::Now() {
    std::lock_guard lock(S().mutex);
    if (S().fixed) return S().fixedAt;
    return std::chrono::system_clock::now() + S().offset;
}

std::int64_t Clock::UnixSeconds() {
    using namespace std::chrono;
    // Rounds down before 1970 too: half a second before the epoch gives -1, where a plain cast
    // would give 0.
    return duration_cast<seconds>(floor<seconds>(Now()).time_since_epoch()).count();
}

double Clock::UnixSecondsPrecise() {
    using namespace std::chrono;
    return duration_cast<std::chrono::duration<double>>(Now().time_since_epoch()).count();
}

LocalTime Clock::ToLocal(time_point t) {
    using namespace std::chrono;
    // Rounding down keeps the fraction non-negative: -0.25 s splits into -1 s and 0.75 s, so
    // millisecond becomes 750.
    auto whole = floor<seconds>(t);
    auto fraction = t - whole;
    std::time_t secs = system_clock::to_time_t(time_point(whole));
    std::tm tm{};
    // A time that cannot be converted comes back as the default, midnight on 1 January 1970.
    if (!localtime_r(&secs, &tm)) return LocalTime{};
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.millisecond = static_cast<int>(duration_cast<milliseconds>(fraction).count());
    lt.dayOfYear = tm.tm_yday + 1;
    lt.dayOfWeek = static_cast<DayOfWeek>(tm.tm_wday);
    // Built from the clock fields, so 01:02:03.5 gives 3723.5; on a day when the clocks change
    // this can differ from the time elapsed.
    lt.secondsSinceMidnight = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec +
                              duration_cast<std::chrono::duration<double>>(fraction).count();
    return lt;
}

LocalTime Clock::LocalNow() { return ToLocal(Now()); }

Date Clock::Today() { return LocalNow().date(); }

void Clock::SetFixed(time_point t) {
    std::lock_guard lock(S().mutex);
    S().fixed = true;
    S().fixedAt = t;
    S().offset = duration::zero();
}

void Clock::Advance(duration d) {
    std::lock_guard lock(S().mutex);
    if (S().fixed) S().fixedAt += d;
    else S().offset += d;
}

void Clock::UseSystem() {
    std::lock_guard lock(S().mutex);
    S().fixed = false;
    S().offset = duration::zero();
}

bool Clock::IsFixed() {
    std::lock_guard lock(S().mutex);
    return S().fixed;
}

}  // namespace engine

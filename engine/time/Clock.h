#pragma once
#include <chrono>
#include <compare>
#include <cstdint>

namespace engine {

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar day in the local time zone.
struct Date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    auto operator<=>(const Date&) const = default;

    // Days since 1970-01-01; differences count calendar days.
    std::int64_t DaysSinceEpoch() const;
    static int DaysBetween(const Date& from, const Date& to) {
        return static_cast<int>(to.DaysSinceEpoch() - from.DaysSinceEpoch());
    }
};

// A moment on the local wall clock.
struct LocalTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..60 (a leap second)
    int millisecond = 0;
    int dayOfYear = 1;  // 1..366
    DayOfWeek dayOfWeek = DayOfWeek::Thursday;
    double secondsSinceMidnight = 0;  // with the fraction of the current second

    Date date() const { return Date{year, month, day}; }
};

// Wall time and the local calendar. Game code asks here instead of the system so tests can
// fix or move the time. The local time zone is the process's (TZ); tests pin it with
// setenv("TZ", "UTC", 1) and tzset().
class Clock {
public:
    using time_point = std::chrono::system_clock::time_point;
    using duration = std::chrono::system_clock::duration;

    Clock() = delete;

    static time_point Now();
    static std::int64_t UnixSeconds();
    static double UnixSecondsPrecise();
    static LocalTime LocalNow();
    static Date Today();
    static LocalTime ToLocal(time_point t);

    // Stops the clock at t; Advance moves it.
    static void SetFixed(time_point t);
    // Moves the clock: a fixed clock by exactly d, the system clock by an offset kept until UseSystem.
    static void Advance(duration d);
    // Back to the system clock without offset.
    static void UseSystem();
    static bool IsFixed();
};

}  // namespace engine

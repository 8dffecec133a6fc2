/*
 * Checks the wall clock and its calendar in three states: fixed at a chosen instant, running with
 * the system, and shifted by an offset. Instants are built in UTC and the clock turns them into
 * local fields using the process time zone, so each test pins that zone first. The clock and the
 * zone are both global to the process, and the fixture puts both back after each test.
 */
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine {
namespace {

using namespace std::chrono;

// Pins the process time zone for one test and puts the old one back.
class ScopedTimeZone {
public:
    // The old value is copied into a string because setenv may invalidate the pointer from getenv.
    // tzset makes the C library read the changed variable.
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // A variable that did not exist before is removed again. Instances must end in reverse order
    // of creation, as nested scopes do, since each restores what it found.
    ~ScopedTimeZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

// Builds the instant in UTC, whatever TZ says. The time parts are added as durations to midnight
// of the day.
Clock::time_point At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0, int ms = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss} + milliseconds{ms};
}

class ClockTest : public ::testing::Test {
protected:
    // Drops a fixed time or an offset, so it cannot leak into the next test.
    void TearDown() override { Clock::UseSystem(); }
    ScopedTimeZone utc_{"UTC"};
};

struct CalendarCase {
    const char* name;
    Clock::time_point at;
    LocalTime expected;
};

class ClockCalendar : public ClockTest, public ::testing::WithParamInterface<CalendarCase> {};

TEST_P(ClockCalendar, FixedTimeGivesItsCalendarFields) {
    Clock::SetFixed(GetParam().at);
    LocalTime lt = Clock::LocalNow();
    const LocalTime& e = GetParam().expected;
    EXPECT_EQ(lt.year, e.year);
    EXPECT_EQ(lt.month, e.month);
    EXPECT_EQ(lt.day, e.day);
    EXPECT_EQ(lt.hour, e.hour);
    EXPECT_EQ(lt.minute, e.minute);
    EXPECT_EQ(lt.second, e.second);
    EXPECT_EQ(lt.millisecond, e.millisecond);
    EXPECT_EQ(lt.dayOfYear, e.dayOfYear);
    EXPECT_EQ(lt.dayOfWeek, e.dayOfWeek);
    EXPECT_DOUBLE_EQ(lt.secondsSinceMidnight, e.secondsSinceMidnight);
    EXPECT_EQ(Clock::Today(), (Date{e.year, e.month, e.day}));
}

// Day of year starts at 1: for 1 March 2024 it is 31 + 29 + 1 = 61, and 13:45:30.250 is 46800 +
// 2700 + 30.25 = 49530.25 seconds. BeforeEpoch is -3599.5 seconds, which must round down to -3600
// with 500 milliseconds left over; rounding toward zero would give 23:00:01 and a negative
// remainder.
INSTANTIATE_TEST_SUITE_P(
    ClockDays, ClockCalendar,
    ::testing::Values(
        CalendarCase{"Epoch", At(1970, 1, 1), {1970, 1, 1, 0, 0, 0, 0, 1, DayOfWeek::Thursday, 0.0}},
        CalendarCase{"LeapDayPassed", At(2024, 3, 1, 13, 45, 30, 250),
                     {2024, 3, 1, 13, 45, 30, 250, 61, DayOfWeek::Friday, 49530.25}},
        CalendarCase{"LastSecondOfCommonYear", At(2023, 12, 31, 23, 59, 59),
                     {2023, 12, 31, 23, 59, 59, 0, 365, DayOfWeek::Sunday, 86399.0}},
        CalendarCase{"LastDayOfLeapYear", At(2024, 12, 31, 6), {2024, 12, 31, 6, 0, 0, 0, 366, DayOfWeek::Tuesday, 21600.0}},
        CalendarCase{"BeforeEpoch", At(1969, 12, 31, 23, 0, 0, 500),
                     {1969, 12, 31, 23, 0, 0, 500, 365, DayOfWeek::Wednesday, 82800.5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, FixedClockStandsStillAndAdvancesExactly) {
    Clock::SetFixed(At(2024, 3, 1, 12));
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::UnixSeconds(), 1709294400);
    EXPECT_EQ(Clock::Now(), Clock::Now());
    // 36 hours after noon on 1 March is midnight on 3 March, plus 1.5 seconds. UnixSeconds drops
    // the half second, and DaysBetween gives 2 because it compares dates, not elapsed hours.
    Clock::Advance(hours{36} + milliseconds{1500});
    EXPECT_EQ(Clock::Now(), At(2024, 3, 3, 0, 0, 1, 500));
    EXPECT_EQ(Clock::UnixSeconds(), 1709424001);
    EXPECT_DOUBLE_EQ(Clock::UnixSecondsPrecise(), 1709424001.5);
    EXPECT_EQ(Date::DaysBetween(Date{2024, 3, 1}, Clock::Today()), 2);
}

TEST_F(ClockTest, LocalCalendarFollowsTheTimeZone) {
    // POSIX writes the offset as what must be added to local time to reach UTC, hence the minus
    // sign. 20:30 UTC becomes 04:30 on the next day, so date, weekday and day of year all move on.
    ScopedTimeZone plusEight("CST-8");  // eight hours ahead of UTC, no daylight saving
    Clock::SetFixed(At(2024, 3, 1, 20, 30));
    LocalTime lt = Clock::LocalNow();
    EXPECT_EQ(lt.date(), (Date{2024, 3, 2}));
    EXPECT_EQ(lt.hour, 4);
    EXPECT_EQ(lt.dayOfYear, 62);
    EXPECT_EQ(lt.dayOfWeek, DayOfWeek::Saturday);
    EXPECT_DOUBLE_EQ(lt.secondsSinceMidnight, 4 * 3600 + 30 * 60);
}

// The leap day makes the first span one longer than the same span in 2023. The result is signed,
// negative when the second date is earlier, and ordering looks at the year before the month.
TEST_F(ClockTest, DaysBetweenCountsCalendarDays) {
    EXPECT_EQ(Date::DaysBetween({2024, 2, 28}, {2024, 3, 1}), 2);
    EXPECT_EQ(Date::DaysBetween({2023, 2, 28}, {2023, 3, 1}), 1);
    EXPECT_EQ(Date::DaysBetween({2024, 1, 1}, {2023, 12, 31}), -1);
    EXPECT_LT((Date{2023, 12, 31}), (Date{2024, 1, 1}));
}

// Real time passes between the calls, so the result is held between two system readings instead of
// being compared exactly.
TEST_F(ClockTest, SystemClockCanBeOffsetAndRestored) {
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFixed());
    auto before = system_clock::now();
    Clock::Advance(hours{1});
    auto now = Clock::Now();
    auto after = system_clock::now();
    EXPECT_GE(now, before + hours{1});
    EXPECT_LE(now, after + hours{1});

    // Selecting the system clock again must also discard the hour added above.
    Clock::UseSystem();
    before = system_clock::now();
    now = Clock::Now();
    after = system_clock::now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace engine

/*
 * Turns the local calendar date into a day number, keeps it in Prefs and converts older
 * day-of-year values on reading.
 */
#include "garage/daily/DailyDays.h"

#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"

namespace dailydays {

int Today() { return static_cast<int>(engine::Clock::Today().DaysSinceEpoch()); }

int DaysAgo(int daysBack) { return Today() - daysBack; }

int Read(const std::string& key) {
    const int stored = engine::Prefs::GetInt(key, 0);
    if (stored <= 0) return 0;
    if (stored > 366) return stored;
    const engine::Date today = engine::Clock::Today();
    // With January 1 as day 20000, a stored 32 gives 20031.
    return static_cast<int>(engine::Date{today.year, 1, 1}.DaysSinceEpoch()) + stored - 1;
}

void Write(const std::string& key, int day) { engine::Prefs::SetInt(key, day); }

}  // namespace dailydays

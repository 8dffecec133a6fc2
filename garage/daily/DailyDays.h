#pragma once
#include <string>

// Days of the daily rewards: calendar days of the local clock counted from 1970-01-01, so a streak
// goes on across New Year and the same date a year later is another day.
namespace dailydays {

// Today's day number.
int Today();
// The day number `daysBack` days before today.
int DaysAgo(int daysBack);
// The stored day under `key`: 0 when none. Older saves held the day of the year (1..366); such a
// value is read as that day of the current year.
int Read(const std::string& key);
void Write(const std::string& key, int day);

}  // namespace dailydays

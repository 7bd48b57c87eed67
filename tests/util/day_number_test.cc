// Day numbers: the calendar count and today's number in the local time zone.
#include "util/day_number.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Days from 1 January 1970 of a date of the Gregorian calendar, by a
// different road than Julien (eras of 400 years).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t DayNumberOf(int64_t y, int m, int d) { return DaysFromCivil(y, m, d) - DaysFromCivil(2001, 1, 1); }

int64_t JulienDay(int32_t an, int32_t ms, int32_t jr) {
  return static_cast<int64_t>(Julien(an, ms, jr) - Julien(2001, 1, 1));
}

TEST(DayNumber, JulienOfTheStartDay) { EXPECT_EQ(2483986.0, Julien(2001, 1, 1)); }

TEST(DayNumber, KnownDates) {
  struct DateCase {
    int32_t an, ms, jr;
    int64_t day;
  };
  const DateCase cases[] = {
      {2001, 1, 1, 0},      {2001, 1, 2, 1},     {2000, 12, 31, -1},  {2001, 3, 1, 59},
      {2004, 2, 29, 1154},  {2004, 3, 1, 1155},  {2010, 6, 15, 3452}, {2026, 12, 17, 9481},
      {2000, 2, 29, -307},  {2100, 3, 1, 36218}, {1900, 3, 1, -36831},
  };
  for (const DateCase& c : cases) {
    double value = Julien(c.an, c.ms, c.jr);
    EXPECT_EQ(value, static_cast<double>(static_cast<int64_t>(value))) << "not a whole number";
    EXPECT_EQ(c.day, JulienDay(c.an, c.ms, c.jr)) << c.an << "-" << c.ms << "-" << c.jr;
  }
}

TEST(DayNumber, EveryDayFrom1801To2200FollowsTheCalendar) {
  const int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::optional<int64_t> previous;
  for (int32_t an = 1801; an <= 2200; an++) {
    bool leap = (an % 4 == 0 && an % 100 != 0) || an % 400 == 0;
    for (int32_t ms = 1; ms <= 12; ms++) {
      int days = kDaysInMonth[ms - 1] + (ms == 2 && leap ? 1 : 0);
      for (int32_t jr = 1; jr <= days; jr++) {
        int64_t day = JulienDay(an, ms, jr);
        ASSERT_EQ(DayNumberOf(an, ms, jr), day) << an << "-" << ms << "-" << jr;
        if (previous) {
          ASSERT_EQ(*previous + 1, day) << an << "-" << ms << "-" << jr;
        }
        previous = day;
      }
    }
  }
}

// Sets TZ for the life of the object and puts the previous value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& tz) {
    const char* old = getenv("TZ");
    if (old != nullptr) old_ = old;
    setenv("TZ", tz.c_str(), 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// A POSIX TZ value for a zone whose local time is UTC + `offset` seconds
// (POSIX counts the offset westwards, hence the sign).
std::string ZoneAt(int64_t offset) {
  int64_t west = -offset;
  char sign = west < 0 ? '-' : '+';
  int64_t a = west < 0 ? -west : west;
  char buf[32];
  snprintf(buf, sizeof buf, "LMK%c%02d:%02d:%02d", sign, static_cast<int>(a / 3600),
           static_cast<int>(a / 60 % 60), static_cast<int>(a % 60));
  return buf;
}

// Today's day number in the zone UTC + `offset`, from the UTC calendar.
int64_t ExpectedDayAt(time_t now, int64_t offset) {
  time_t shifted = now + static_cast<time_t>(offset);
  struct tm utc {};
  gmtime_r(&shifted, &utc);
  return DayNumberOf(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
}

TEST(DayNumber, DiffJourIsTodayInTheLocalZone) {
  const int64_t offsets[] = {0, -12 * 3600, -(9 * 3600 + 1800), 5 * 3600 + 2700, 13 * 3600, 14 * 3600};
  for (int64_t offset : offsets) {
    ScopedTimeZone zone(ZoneAt(offset));
    // Asked again when the date changed while asking.
    for (int attempt = 0; attempt < 3; attempt++) {
      int64_t before = ExpectedDayAt(time(nullptr), offset);
      int64_t today = DIFF_JOUR();
      int64_t after = ExpectedDayAt(time(nullptr), offset);
      if (before != after) continue;
      EXPECT_EQ(before, today) << "zone " << ZoneAt(offset);
      break;
    }
  }
}

TEST(DayNumber, LocalMidnightAddsOneDay) {
  // Two zones two hours apart, chosen so that the present moment is 23:00
  // in the first and 01:00 of the next day in the second: the same instant
  // on either side of local midnight.
  const int64_t kDay = 86400;
  time_t now = time(nullptr);
  int64_t utc_seconds = static_cast<int64_t>(now) % kDay;
  int64_t offset = (23 * 3600 - utc_seconds) % kDay;
  if (offset > kDay / 2) offset -= kDay;
  if (offset <= -kDay / 2) offset += kDay;
  int64_t before_midnight = 0;
  int64_t after_midnight = 0;
  {
    ScopedTimeZone zone(ZoneAt(offset));
    before_midnight = DIFF_JOUR();
  }
  {
    ScopedTimeZone zone(ZoneAt(offset + 2 * 3600));
    after_midnight = DIFF_JOUR();
  }
  EXPECT_EQ(ExpectedDayAt(now, offset), before_midnight);
  EXPECT_EQ(before_midnight + 1, after_midnight);
}

}  // namespace

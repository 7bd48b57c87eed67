// Day numbers: days since 1 January 2001 in the local calendar.
#include "util/day_number.h"

#include <ctime>

#include "util/stop.h"

namespace {

constexpr int32_t kEpochYear = 2001;
constexpr int32_t kTmYearBase = 1900;  // struct tm counts years from 1900

}  // namespace

double Julien(int32_t an, int32_t ms, int32_t jr) {
  // Signed 32-bit divisions that cut towards zero, as C++ does for int32_t.
  int32_t a = (ms - 14) / 12;  // -1 for January and February, else 0
  int32_t t1 = ((an + 4800 + a) * 1461) / 4;
  int32_t t2 = (367 * ms - 4404 * a - 734) / 12;
  int32_t t3 = (((an + 4900 + a) / 100) * 3) / 4;
  double result = static_cast<double>(t1);
  result += static_cast<double>(t2);
  result -= static_cast<double>(t3);
  result += static_cast<double>(jr);
  return result;
}

int64_t DIFF_JOUR() {
  time_t now = time(nullptr);
  // localtime reads the time zone (TZ) anew at each call.
  const struct tm* local = localtime(&now);
  if (local == nullptr) {
    // Only a clock beyond the years that struct tm can hold gets here; no
    // answer can be dated then, and a wrong date must not reach the store.
    STOP_PROCESS(kExitDayRange, "error DIFF_JOUR: the clock cannot be read as a local date\n");
  }
  double today = Julien(local->tm_year + kTmYearBase, local->tm_mon + 1, local->tm_mday);
  return static_cast<int64_t>(today - Julien(kEpochYear, 1, 1));
}

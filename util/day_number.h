// Day numbers: days since 1 January 2001 in the local calendar, the only
// form in which the store keeps dates.
#ifndef LOMEK_UTIL_DAY_NUMBER_H
#define LOMEK_UTIL_DAY_NUMBER_H

#include <cstdint>

// Julian Day Number of the date plus 32075 (only differences are used);
// 2483986 for 1 January 2001.
double Julien(int32_t an, int32_t ms, int32_t jr);

// Today's day number from the system clock and the local time zone.
int64_t DIFF_JOUR();

#endif  // LOMEK_UTIL_DAY_NUMBER_H

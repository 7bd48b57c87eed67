// Day numbers: days since 1 January 2001 in the local calendar, the only
// form in which the store keeps dates.
#ifndef LOMEK_UTIL_DAY_NUMBER_H
#define LOMEK_UTIL_DAY_NUMBER_H

#include <cstdint>

// Julian Day Number of the date plus 32075 (only differences are used);
// 2483986 for 1 January 2001. Year as written (2001), month 1 to 12, day of
// the month 1 to 31; the result is an exact integer held in a double.
double Julien(int32_t an, int32_t ms, int32_t jr);

// Today's day number (0 for 1 January 2001, negative before) from the
// system clock and the local time zone at the moment of the call; it changes
// at local midnight. Callers take it once per operation.
int64_t DIFF_JOUR();

#endif  // LOMEK_UTIL_DAY_NUMBER_H

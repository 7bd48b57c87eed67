// The answer journal "lomek_journal": what "!stat" reads of it.
#ifndef LOMEK_STORE_JOURNAL_H
#define LOMEK_STORE_JOURNAL_H

#include <cstdint>
#include <vector>

// Answers per day, from every journal file of the working directory
// ("lomek_journal" and the kept "lomek_journal.YYYY-MM"): right and wrong
// markings (skips not counted) whose day number lies in [first_day,
// last_day], less those taken back by an undo. Days without answers are
// left out. Sorted by day.
struct Trf_day_count {
  int64_t day = 0;
  int right = 0;
  int wrong = 0;
};
std::vector<Trf_day_count> JOURNAL_DAY_COUNTS(int64_t first_day, int64_t last_day);

#endif  // LOMEK_STORE_JOURNAL_H

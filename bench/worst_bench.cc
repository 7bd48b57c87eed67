// Cost of "!worst" (WORST_WORDS_LESSON, first pass and completion pass) on a
// store of 200 lessons of 500 entries, compared with reading every
// statistics file once with plain buffered reads in the same run.
#include "bench/special_fixture.h"
#include "schedule/worst_lessons.h"

int main() {
  Trf_special_fixture fixture;
  Trf_book& book = fixture.start.book;
  const double ratio = fixture.MedianRatio("!worst:", [&] { WORST_WORDS_LESSON(kWorstScore, &book); });
  printf("  entries kept: %d\n", fixture.start.t_posit.nb_posit);
  PrintRatioResult("!worst", ratio, 5);
  return 0;
}

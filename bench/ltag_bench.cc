// Cost of "!ltag" (the tag list, without the window) on a store of 200
// lessons of 500 entries, compared with reading every statistics file once
// with plain buffered reads in the same run.
#include "bench/special_fixture.h"
#include "schedule/tag_list.h"

int main() {
  Trf_special_fixture fixture;
  Trf_book& book = fixture.start.book;
  int tags = 0;
  const double ratio = fixture.MedianRatio("!ltag:", [&] { tags = TAG_LIST(&book, {}); });
  printf("  tags listed: %d\n", tags);
  PrintRatioResult("!ltag", ratio, 5);
  return 0;
}

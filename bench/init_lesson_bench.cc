// Cost of loading a 5000-entry lesson (INIT_LESSON), compared with reading
// its statistics file once with plain buffered reads in the same run.
#include "bench/lesson_fixture.h"

#include <vector>

int main() {
  Trf_lesson_fixture fixture;
  Trf_book& book = fixture.start.book;
  std::vector<double> ratios;
  double plain_all = 0, load_all = 0;
  {
    // The loader prints trace; the figures measure the work, not the
    // terminal.
    QuietStdout quiet;
    for (int sample = 0; sample < kSamples; ++sample) {
      double plain = 0, load = 0;
      for (int round = 0; round < kLessonRounds; ++round) {
        plain += PlainLessonRead();
        auto t0 = Clock::now();
        INIT_LESSON(1, &book);
        load += Seconds(t0, Clock::now());
      }
      ratios.push_back(load / plain);
      plain_all += plain;
      load_all += load;
    }
  }
  const int loads = kSamples * kLessonRounds;
  printf("lesson of %d entries, %d samples of %d loads\n", fixture.start.t_posit.nb_posit, kSamples,
         kLessonRounds);
  printf("plain buffered read of the statistics file: %8.3f ms\n", 1e3 * plain_all / loads);
  printf("INIT_LESSON:                                %8.3f ms\n", 1e3 * load_all / loads);
  PrintRatioResult("INIT_LESSON", Median(ratios), 4);
  return 0;
}

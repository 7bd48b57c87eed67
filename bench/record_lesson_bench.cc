// Cost of recording a 5000-entry lesson with every entry answered
// (RECORD_LESSON: every statistics line rewritten, the file written whole
// through a temporary file), compared with reading its statistics file
// once with plain buffered reads in the same run. Also shows what the one
// sync of the written file costs, against the same write without it.
#include "bench/lesson_fixture.h"

#include <fcntl.h>

#include <vector>

namespace {

// Writes a copy of the statistics file, with or without an fsync before
// the rename over a scratch name: the share of a recording that the sync
// takes.
double PlainRewrite(bool sync) {
  auto t0 = Clock::now();
  FILE* in = fopen("IDX1/idx1_big.txt", "rb");
  std::string bytes;
  char chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
  fclose(in);
  FILE* out = fopen("IDX1/scratch.tmp", "wb");
  fwrite(bytes.data(), 1, bytes.size(), out);
  fflush(out);
  if (sync) fsync(fileno(out));
  fclose(out);
  rename("IDX1/scratch.tmp", "IDX1/scratch");
  return Seconds(t0, Clock::now());
}

}  // namespace

int main() {
  Trf_lesson_fixture fixture;
  Trf_book& book = fixture.start.book;
  std::vector<double> ratios;
  double plain_all = 0, record_all = 0, write_all = 0, write_sync_all = 0;
  {
    QuietStdout quiet;
    for (int sample = 0; sample < kSamples; ++sample) {
      double plain = 0, record = 0;
      for (int round = 0; round < kLessonRounds; ++round) {
        INIT_LESSON(1, &book);
        fixture.AnswerEveryEntry();
        plain += PlainLessonRead();
        auto t0 = Clock::now();
        RECORD_LESSON(&book);
        record += Seconds(t0, Clock::now());
        write_all += PlainRewrite(false);
        write_sync_all += PlainRewrite(true);
      }
      ratios.push_back(record / plain);
      plain_all += plain;
      record_all += record;
    }
  }
  const int rounds = kSamples * kLessonRounds;
  printf("lesson of %d entries, %d samples of %d recordings\n", fixture.start.t_posit.nb_posit, kSamples,
         kLessonRounds);
  printf("plain buffered read of the statistics file:  %8.3f ms\n", 1e3 * plain_all / rounds);
  printf("plain read + write + rename, no sync:         %8.3f ms\n", 1e3 * write_all / rounds);
  printf("plain read + write + fsync + rename:          %8.3f ms (the sync: %.3f ms)\n",
         1e3 * write_sync_all / rounds, 1e3 * (write_sync_all - write_all) / rounds);
  printf("RECORD_LESSON (every line rewritten):         %8.3f ms\n", 1e3 * record_all / rounds);
  PrintRatioResult("RECORD_LESSON", Median(ratios), 10);
  return 0;
}

// The 5000-entry lesson that the INIT_LESSON and RECORD_LESSON benchmarks
// load and record, in a temporary working directory, and its baseline: the
// statistics file read once with plain buffered reads.
#ifndef LOMEK_BENCH_LESSON_FIXTURE_H
#define LOMEK_BENCH_LESSON_FIXTURE_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/lomek_0.h"
#include "app/startup.h"
#include "bench/bench_support.h"
#include "schedule/lesson_load.h"
#include "store/record.h"
#include "store/stat_line.h"
#include "tests/support/stat_file_lines.h"
#include "util/day_number.h"

constexpr int kLessonEntries = 5000;
constexpr int kLessonRounds = 20;  // loads (and recordings) timed per sample

inline void WriteLessonStore(int64_t today) {
  mkdir("IDX1", 0777);
  FILE* fp = fopen("IDX1/idx1_big.txt", "wb");
  fputs("./IDX1/idx1_big.txt big \r\n", fp);
  fputs(StatSeparatorLine().c_str(), fp);
  for (int i = 1; i <= kLessonEntries; ++i) {
    fprintf(fp, "#word %d *big %d * tag%d \r\n", i, i * 40, i % 7);
    const int64_t nb = i % 5;
    const int64_t nok = i % 3;
    fprintf(fp, "%s\r\n", STAT_LINE_FROM_VALUES(nb, nok, nb ? today - i % 90 : 0, nok ? today - i % 60 : 0).c_str());
    fprintf(fp, "%s\r\n", kEmptyStatLine);
  }
  fputs("# END_OF_FILE * 200000  \r\n", fp);
  fclose(fp);
}

inline double PlainLessonRead() {
  auto t0 = Clock::now();
  FILE* fp = fopen("IDX1/idx1_big.txt", "rb");
  char line[256];
  size_t bytes = 0;
  while (fgets(line, sizeof line, fp) != nullptr) bytes += strlen(line);
  fclose(fp);
  auto t1 = Clock::now();
  if (bytes == 0) fprintf(stderr, "empty file\n");
  return Seconds(t0, t1);
}

// The lesson's store in a fresh temporary directory, and the records as
// the start-up holds and wires them, with the lesson as lesson 1.
struct Trf_lesson_fixture {
  std::string dir;
  Trf_start start;

  Trf_lesson_fixture() {
    dir = (std::filesystem::temp_directory_path() / "lomek_lesson_bench").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (chdir(dir.c_str()) != 0) exit(1);
    WriteLessonStore(DIFF_JOUR());
    Trf_string& catalogue = start.G_dozevo;
    catalogue.st_lesson = "big.txt";
    catalogue.nb_lesson = 1;
    catalogue.st_alias = " big ";
    WIRE_RECORDS(&start);
    start.book.ilesson = 1;
    start.book.nbt_lesson = 1;
    start.book.fp_log = fopen("bench_log", "w");
  }
  ~Trf_lesson_fixture() {
    fclose(start.book.fp_log);
    std::filesystem::remove_all(dir);
  }

  // Every entry answered once more in each direction, as after a long
  // drill: a recording then rewrites every statistics line.
  void AnswerEveryEntry() {
    Trf_posit& posit = start.t_posit;
    for (int i = 1; i <= posit.nb_posit; ++i) {
      posit.QRcum_nb[i] += 1;
      posit.QRcum_err[i] = 0;
      posit.RQcum_nok[i] += 1;
    }
  }
};

#endif  // LOMEK_BENCH_LESSON_FIXTURE_H

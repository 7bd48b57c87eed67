// Cost of loading a 5000-entry lesson (INIT_LESSON) and of recording it
// (RECORD_LESSON with every entry answered), each compared with reading its
// statistics file once with plain buffered reads in the same run.
#include "app/lomek_0.h"
#include "app/startup.h"
#include "bench/bench_support.h"
#include "schedule/lesson_load.h"
#include "store/record.h"
#include "store/stat_line.h"
#include "util/day_number.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kEntries = 5000;
constexpr int kRounds = 20;

void WriteStore(int64_t today) {
  mkdir("IDX1", 0777);
  FILE* fp = fopen("IDX1/idx1_big.txt", "wb");
  fputs("./IDX1/idx1_big.txt big \r\n", fp);
  fputs(STAT_SEPARATOR_LINE().c_str(), fp);
  for (int i = 1; i <= kEntries; ++i) {
    fprintf(fp, "#word %d *big %d * tag%d \r\n", i, i * 40, i % 7);
    const int64_t nb = i % 5;
    const int64_t nok = i % 3;
    fprintf(fp, "%s\r\n", STAT_LINE_FROM_VALUES(nb, nok, nb ? today - i % 90 : 0, nok ? today - i % 60 : 0).c_str());
    fprintf(fp, "%s\r\n", kEmptyStatLine);
  }
  fputs("# END_OF_FILE * 200000  \r\n", fp);
  fclose(fp);
}

double PlainRead() {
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

}  // namespace

int main() {
  const std::string dir = (std::filesystem::temp_directory_path() / "lomek_lesson_bench").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (chdir(dir.c_str()) != 0) return 1;
  const int64_t today = DIFF_JOUR();
  WriteStore(today);

  // The records as the start-up holds and wires them.
  Trf_start start;
  Trf_string& catalogue = start.G_dozevo;
  catalogue.st_lesson = "big.txt";
  catalogue.nb_lesson = 1;
  catalogue.st_alias = " big ";
  WIRE_RECORDS(&start);
  Trf_book& book = start.book;
  Trf_posit& posit = start.t_posit;
  book.ilesson = 1;
  book.nbt_lesson = 1;
  book.fp_log = fopen("bench_log", "w");
  double plain = 0, load = 0, record = 0;
  {
    // The loader prints both orderings as trace; the figures measure the
    // work, not the terminal.
    QuietStdout quiet;
    for (int round = 0; round < kRounds; ++round) {
      plain += PlainRead();
      auto t0 = Clock::now();
      INIT_LESSON(1, &book);
      auto t1 = Clock::now();
      load += Seconds(t0, t1);
      // Every entry answered once more in each direction, as after a long
      // drill: every statistics line is rewritten.
      for (int i = 1; i <= posit.nb_posit; ++i) {
        posit.QRcum_nb[i] += 1;
        posit.QRcum_err[i] = 0;
        posit.RQcum_nok[i] += 1;
      }
      auto t2 = Clock::now();
      RECORD_LESSON(&book);
      auto t3 = Clock::now();
      record += Seconds(t2, t3);
    }
  }
  printf("lesson of %d entries, %d rounds\n", posit.nb_posit, kRounds);
  printf("plain buffered read of the statistics file: %8.3f ms\n", 1e3 * plain / kRounds);
  printf("INIT_LESSON:                                %8.3f ms  ratio %.2f\n", 1e3 * load / kRounds,
         load / plain);
  printf("RECORD_LESSON (every line rewritten):       %8.3f ms  ratio %.2f\n", 1e3 * record / kRounds,
         record / plain);
  fclose(book.fp_log);
  std::filesystem::remove_all(dir);
  return 0;
}

// The store that the "!worst" and "!ltag" benchmarks read: 200 lessons of
// 500 entries in a temporary working directory, with the baseline of both,
// every statistics file read once with plain buffered reads.
#ifndef LOMEK_BENCH_SPECIAL_FIXTURE_H
#define LOMEK_BENCH_SPECIAL_FIXTURE_H

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/lomek_0.h"
#include "app/startup.h"
#include "bench/bench_support.h"
#include "store/stat_line.h"
#include "tests/support/stat_file_lines.h"
#include "util/day_number.h"
#include "util/line_reader.h"


constexpr int kSpecialLessons = 200;
constexpr int kEntriesPerLesson = 500;
constexpr int kDistinctTags = 60;
constexpr int kRuns = 3;  // each timing is the best of this many runs
constexpr size_t kReadBlock = 65536;

// One statistics line: a third never answered, the rest answered a few
// times over the last year (never today, so that every answered entry is a
// candidate).
inline std::string RandomStatLine(std::mt19937& rng, int64_t today) {
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> count(0, 8);
  std::uniform_int_distribution<int> back(1, 365);
  if (percent(rng) < 33) return kEmptyStatLine;
  int64_t nb = count(rng);
  int64_t nok = count(rng);
  if (nb == 0 && nok == 0) nb = 1;
  return STAT_LINE_FROM_VALUES(nb, nok, nb > 0 ? today - back(rng) : 0, nok > 0 ? today - back(rng) : 0);
}

// Writes the store into the current directory and fills the catalogue.
inline void MakeStore(Trf_string& catalogue, std::vector<std::string>& paths) {
  mkdir("IDX1", 0777);
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> tag(1, kDistinctTags);
  std::uniform_int_distribution<int> tags_per_entry(0, 3);
  const int64_t today = DIFF_JOUR();
  catalogue.st_alias = " ";
  for (int l = 1; l <= kSpecialLessons; ++l) {
    const std::string name = "lesson" + std::to_string(l) + ".txt";
    const std::string alias = "a" + std::to_string(l);
    const std::string path = "./IDX1/idx1_" + name;
    std::string text = StatHeaderLine(path, alias) + StatSeparatorLine();
    for (int e = 1; e <= kEntriesPerLesson; ++e) {
      std::string tail = " Q1";
      for (int t = tags_per_entry(rng); t > 0; --t) tail += " tag" + std::to_string(tag(rng));
      text += StatEntryLine("word" + std::to_string(e) + " *" + tail, alias, 40 * e);
      text += RandomStatLine(rng, today) + "\r\n" + RandomStatLine(rng, today) + "\r\n";
    }
    text += StatEndLine(40 * kEntriesPerLesson + 40);
    FILE* fp = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), fp);
    fclose(fp);
    paths.push_back(path);
    catalogue.st_lesson += (l == 1 ? "les/" : " &/") + name;
    catalogue.st_alias += alias + " ";
  }
  catalogue.nb_lesson = kSpecialLessons;
  catalogue.spath_idx1 = "./IDX1";
}

// Every statistics file read once in blocks; returns the line count so
// that the reads are not optimised away.
inline long PlainRead(const std::vector<std::string>& paths) {
  std::vector<char> buffer(kReadBlock);
  long lines = 0;
  for (const std::string& path : paths) {
    FILE* fp = fopen(path.c_str(), "rb");
    size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), fp)) > 0) {
      lines += std::count(buffer.begin(), buffer.begin() + static_cast<long>(got), '\n');
    }
    fclose(fp);
  }
  return lines;
}

// Every statistics file read once line by line with the system's line
// reader, which every reading loop of the store goes through: the share of
// the commands' time that reading lines takes.
inline long LineReaderRead(const std::vector<std::string>& paths) {
  long lines = 0;
  std::string line;
  for (const std::string& path : paths) {
    FILE* fp = fopen(path.c_str(), "rb");
    int64_t nc = 0;
    while (aln_getline(nc, line, fp) >= 0) ++lines;
    fclose(fp);
  }
  return lines;
}

template <typename Work>
double Best(Work work) {
  double best = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    Clock::time_point start = Clock::now();
    work();
    best = std::min(best, Seconds(start, Clock::now()));
  }
  return best;
}


// The store in a fresh temporary directory and the records as the
// start-up holds and wires them.
struct Trf_special_fixture {
  std::filesystem::path previous;
  std::string dir;
  Trf_start start;
  std::vector<std::string> paths;

  Trf_special_fixture() {
    previous = std::filesystem::current_path();
    dir = (std::filesystem::temp_directory_path() / "lomek_special_bench_XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) {
      perror("temporary directory");
      exit(1);
    }
    MakeStore(start.G_dozevo, paths);
    WIRE_RECORDS(&start);
    start.book.nbt_lesson = kSpecialLessons;
    start.book.sens_qr = kSensQR;
    start.book.fp_log = fopen("bench_log", "w");
  }
  ~Trf_special_fixture() {
    fclose(start.book.fp_log);
    if (chdir(previous.c_str()) != 0) perror("chdir");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // kSamples ratios of `work` (best of kRuns) to the plain read (best of
  // kRuns), taken in turns; prints the figures and returns the median.
  template <typename Work>
  double MedianRatio(const char* what, Work work) {
    std::vector<double> ratios;
    double plain_best = 1e30, work_best = 1e30, reader_best = 1e30;
    long lines = 0;
    {
      QuietStdout quiet;
      for (int sample = 0; sample < kSamples; ++sample) {
        const double plain = Best([&] { lines = PlainRead(paths); });
        const double reader = Best([&] { LineReaderRead(paths); });
        const double timed = Best(work);
        ratios.push_back(timed / plain);
        plain_best = std::min(plain_best, plain);
        reader_best = std::min(reader_best, reader);
        work_best = std::min(work_best, timed);
      }
    }
    printf("%d lessons of %d entries, %ld lines, %d samples, each timing the best of %d runs\n", kSpecialLessons,
           kEntriesPerLesson, lines, kSamples, kRuns);
    printf("  plain buffered read of every statistics file: %.4f s\n", plain_best);
    printf("  the same, line by line with aln_getline:      %.4f s  ratio %.1f\n", reader_best,
           reader_best / plain_best);
    printf("  %-46s %.4f s\n", what, work_best);
    return Median(ratios);
  }
};

#endif  // LOMEK_BENCH_SPECIAL_FIXTURE_H

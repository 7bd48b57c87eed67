// Cost of the two commands that read the whole statistics store: "!worst"
// (WORST_WORDS_LESSON, first pass and completion pass) and "!ltag" (the tag
// list, without the window), on a generated store of 200 lessons of 500
// entries, compared with reading every statistics file once with plain
// buffered reads.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/lomek_0.h"
#include "app/startup.h"
#include "bench/bench_support.h"
#include "schedule/tag_list.h"
#include "schedule/worst_lessons.h"
#include "store/stat_line.h"
#include "util/day_number.h"
#include "util/line_reader.h"

namespace {

constexpr int kLessons = 200;
constexpr int kEntriesPerLesson = 500;
constexpr int kDistinctTags = 60;
constexpr int kRuns = 5;  // each figure is the best of this many runs
constexpr size_t kReadBlock = 65536;

// One statistics line: a third never answered, the rest answered a few
// times over the last year (never today, so that every answered entry is a
// candidate).
std::string RandomStatLine(std::mt19937& rng, int64_t today) {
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
void MakeStore(Trf_string& catalogue, std::vector<std::string>& paths) {
  mkdir("IDX1", 0777);
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> tag(1, kDistinctTags);
  std::uniform_int_distribution<int> tags_per_entry(0, 3);
  const int64_t today = DIFF_JOUR();
  catalogue.st_alias = " ";
  for (int l = 1; l <= kLessons; ++l) {
    const std::string name = "lesson" + std::to_string(l) + ".txt";
    const std::string alias = "a" + std::to_string(l);
    const std::string path = "./IDX1/idx1_" + name;
    std::string text = STAT_HEADER_LINE(path, alias) + STAT_SEPARATOR_LINE();
    for (int e = 1; e <= kEntriesPerLesson; ++e) {
      std::string tail = " Q1";
      for (int t = tags_per_entry(rng); t > 0; --t) tail += " tag" + std::to_string(tag(rng));
      text += STAT_ENTRY_LINE("word" + std::to_string(e) + " *" + tail, alias, 40 * e);
      text += RandomStatLine(rng, today) + "\r\n" + RandomStatLine(rng, today) + "\r\n";
    }
    text += STAT_END_LINE(40 * kEntriesPerLesson + 40);
    FILE* fp = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), fp);
    fclose(fp);
    paths.push_back(path);
    catalogue.st_lesson += (l == 1 ? "les/" : " &/") + name;
    catalogue.st_alias += alias + " ";
  }
  catalogue.nb_lesson = kLessons;
  catalogue.spath_idx1 = "./IDX1";
}

// Every statistics file read once in blocks; returns the line count so
// that the reads are not optimised away.
long PlainRead(const std::vector<std::string>& paths) {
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
long LineReaderRead(const std::vector<std::string>& paths) {
  long lines = 0;
  std::string line;
  for (const std::string& path : paths) {
    FILE* fp = fopen(path.c_str(), "rb");
    int64_t nc = 0;
    int64_t nbytes = kLineInitialCapacity;
    while (aln_getline(nc, line, nbytes, fp) >= 0) ++lines;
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

}  // namespace

int main() {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "lomek_special_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
    perror("temporary directory");
    return 1;
  }

  // The records as the start-up holds and wires them.
  Trf_start start;
  Trf_string& catalogue = start.G_dozevo;
  std::vector<std::string> paths;
  MakeStore(catalogue, paths);
  WIRE_RECORDS(&start);
  Trf_book& book = start.book;
  Trf_posit& posit = start.t_posit;
  book.nbt_lesson = kLessons;
  book.sens_qr = kSensQR;
  book.fp_log = fopen("bench_log", "w");

  long lines = 0;
  int worst_entries = 0;
  int tags = 0;
  double plain = 0;
  double reader = 0;
  double worst = 0;
  double ltag = 0;
  {
    QuietStdout quiet;
    plain = Best([&] { lines = PlainRead(paths); });
    reader = Best([&] { LineReaderRead(paths); });
    worst = Best([&] {
      WORST_WORDS_LESSON(kWorstScore, &book);
      worst_entries = posit.nb_posit;
    });
    ltag = Best([&] { tags = TAG_LIST(&book, {}); });
  }
  fclose(book.fp_log);

  printf("special_bench: %d lessons of %d entries, %ld lines, best of %d runs\n", kLessons, kEntriesPerLesson,
         lines, kRuns);
  printf("  plain buffered read of every statistics file: %.4f s\n", plain);
  printf("  the same, line by line with aln_getline:      %.4f s  ratio %.1f\n", reader, reader / plain);
  printf("  !worst (%d entries kept):                     %.4f s  ratio %.1f\n", worst_entries, worst,
         worst / plain);
  printf("  !ltag  (%d tags listed, no window):           %.4f s  ratio %.1f\n", tags, ltag, ltag / plain);

  if (chdir(previous.c_str()) != 0) perror("chdir");
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  return 0;
}

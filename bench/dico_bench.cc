// Cost of the dictionary export ("!dico") on a store of 100000 entries,
// compared with `sort -f` of the same entry lines run in the same process
// tree, and the peak memory of the export.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/lomek_0.h"
#include "app/startup.h"
#include "bench/bench_support.h"
#include "store/dico.h"

namespace {

constexpr int kLessons = 40;
constexpr int kEntriesPerLesson = 2500;  // 3 lines each: a large real lesson
constexpr int kRuns = 3;                 // best of

// An entry name: two to four syllables, some capitalised, some with an
// accented letter in CP1252 or in the accent notation.
std::string EntryName(std::mt19937& rng) {
  static const char* const kSyllables[] = {"ab", "ber", "ca", "da", "el", "fu", "gra", "hin", "ist", "jo",
                                           "ka", "lum", "mo", "na", "or", "pe", "qui", "ra", "so", "tu",
                                           "ur", "ve", "wo", "xa", "yo", "ze"};
  std::uniform_int_distribution<int> syllable(0, 25);
  std::uniform_int_distribution<int> count(2, 4);
  std::uniform_int_distribution<int> percent(0, 99);
  std::string name;
  for (int s = count(rng); s > 0; s--) name += kSyllables[syllable(rng)];
  const int p = percent(rng);
  if (p < 30) name[0] = static_cast<char>(name[0] - 'a' + 'A');
  if (p >= 30 && p < 40) name[1] = '\xE9';
  if (p >= 40 && p < 45) name.insert(0, "\\'e");
  if (percent(rng) < 20) name += " der";
  return name + " ";
}

void WriteStore(std::mt19937& rng) {
  mkdir("IDX1", 0777);
  const std::string stats = "     1      ;     0      ;    300     ;     0      ;\r\n";
  for (int n = 1; n <= kLessons; n++) {
    const std::string alias = "a" + std::to_string(n);
    const std::string path = "./IDX1/idx1_l" + std::to_string(n) + ".txt";
    FILE* fp = fopen(path.c_str(), "wb");
    if (fp == nullptr) {
      perror(path.c_str());
      exit(1);
    }
    fprintf(fp, "%s %s \r\n%s\r\n", path.c_str(), alias.c_str(), std::string(53, '#').c_str());
    for (int i = 0; i < kEntriesPerLesson; i++) {
      fprintf(fp, "#%s*%s %d * noun \r\n%s%s", EntryName(rng).c_str(), alias.c_str(), 20 + 40 * i,
              stats.c_str(), stats.c_str());
    }
    fputs("# END_OF_FILE * 100000  \r\n", fp);
    fclose(fp);
  }
}

// Runs `sort -f` of the work file (no shell) and returns the wall time.
double TimeSortF() {
  const Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("LC_ALL", "C", 1);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDERR_FILENO);
    execlp("sort", "sort", "-f", "-o", "sorted_by_sort", kDicoWorkFile, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const Clock::time_point end = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "sort -f failed\n");
    exit(1);
  }
  return Seconds(start, end);
}

long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t length = strlen(field);
  while (std::getline(in, line)) {
    if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length + 1);
  }
  return -1;
}

// Resets the peak resident size to the present one, so that VmHWM afterwards
// measures the export alone. False when the kernel does not allow it.
bool ResetPeak() {
  FILE* fp = fopen("/proc/self/clear_refs", "w");
  if (fp == nullptr) return false;
  bool ok = fputs("5", fp) >= 0;
  return fclose(fp) == 0 && ok;
}

}  // namespace

int main() {
  std::string dir_pattern = (std::filesystem::temp_directory_path() / "lomek_dico_bench_XXXXXX").string();
  if (mkdtemp(dir_pattern.data()) == nullptr) {
    perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path dir = dir_pattern;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);

  std::mt19937 rng(100000);
  WriteStore(rng);

  // The records as the start-up holds and wires them.
  Trf_start start;
  Trf_string& catalogue = start.G_dozevo;
  for (int n = 1; n <= kLessons; n++) {
    catalogue.st_lesson += (n == 1 ? "les/l1.txt" : " &/l" + std::to_string(n) + ".txt");
    catalogue.st_alias += " a" + std::to_string(n);
  }
  catalogue.st_alias += " ";
  catalogue.nb_lesson = kLessons;
  catalogue.spath_idx1 = "./IDX1";
  WIRE_RECORDS(&start);
  Trf_book& book = start.book;
  book.nbt_lesson = kLessons;
  book.fp_log = fopen("lomek_log", "w");

  // A first export warms the page cache for both contenders; the peak of
  // the second is measured.
  {
    QuietStdout quiet;
    LOMEK_DICO(&book);
  }
  const bool peak_reset = ResetPeak();
  const long rss_before = StatusKb("VmRSS:");
  // The export and sort -f take turns, so that both see the same load of
  // the machine; the figure is the median of the samples' ratios.
  double dico = 1e9;
  double sort_f = 1e9;
  std::vector<double> ratios;
  for (int r = 0; r < kSamples; r++) {
    double once = 0;
    {
      QuietStdout quiet;
      const Clock::time_point start = Clock::now();
      if (!LOMEK_DICO(&book)) {
        fprintf(stderr, "LOMEK_DICO failed\n");
        return 1;
      }
      once = Seconds(start, Clock::now());
    }
    const double sort_once = TimeSortF();
    ratios.push_back(once / sort_once);
    dico = std::min(dico, once);
    sort_f = std::min(sort_f, sort_once);
  }
  const long peak = StatusKb("VmHWM:");
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);

  // The sort alone, on the offsets of the work file's lines.
  double sort_only = 1e9;
  {
    FILE* fp_words = fopen(kDicoWorkFile, "rb");
    std::vector<int64_t> lines(1, 0);
    int64_t offset = 0;
    for (int c = getc(fp_words); c != EOF; c = getc(fp_words)) {
      if (offset == 0 || c == '\n') lines.push_back(c == '\n' ? offset + 1 : 0);
      offset++;
    }
    lines.pop_back();  // the offset after the last line's LF
    for (int r = 0; r < kRuns; r++) {
      std::vector<int64_t> add = lines;
      QuietStdout quiet;
      const Clock::time_point start = Clock::now();
      MERGESORT_ABC_FILE(1, static_cast<int64_t>(add.size()) - 1, add, fp_words);
      sort_only = std::min(sort_only, Seconds(start, Clock::now()));
    }
    fclose(fp_words);
  }

  const long entries = static_cast<long>(kLessons) * kEntriesPerLesson;
  const long work_bytes = static_cast<long>(std::filesystem::file_size(kDicoWorkFile));
  const long offsets_kb = entries * static_cast<long>(sizeof(int64_t)) / 1024;
  printf("dico_bench: %ld entries in %d lessons, work file %ld bytes\n", entries, kLessons, work_bytes);
  printf("  LOMEK_DICO (best of %d)      %8.3f s\n", kSamples, dico);
  printf("  sort -f of the same lines   %8.3f s  (LC_ALL=C, best of %d)\n", sort_f, kSamples);
  printf("  ratio LOMEK_DICO / sort -f  %8.2f\n", dico / sort_f);
  printf("  of which MERGESORT_ABC_FILE %8.3f s, ratio to sort -f %.2f\n", sort_only, sort_only / sort_f);
  if (peak_reset) {
    printf("  peak resident size during the export: %ld kB above the %ld kB before it (VmHWM %ld kB)\n",
           peak - rss_before, rss_before, peak);
  } else {
    printf("  peak resident size (VmHWM) %ld kB, resident before the export %ld kB\n", peak, rss_before);
  }
  printf("  ru_maxrss of the whole run  %ld kB\n", usage.ru_maxrss);
  const long keyed_bytes = static_cast<long>(sizeof(std::string) + sizeof(int64_t));
  printf("  bound: one offset per entry %ld kB, plus the work file read whole %ld kB\n", offsets_kb,
         work_bytes / 1024);
  printf("  plus the keys formed ahead: %ld bytes per entry %ld kB, twice with the sort's buffer,\n"
         "  and the key texts that do not fit in place\n",
         keyed_bytes, keyed_bytes * entries / 1024);

  PrintRatioResult("!dico", Median(ratios), 3);
  fclose(book.fp_log);
  std::filesystem::current_path(previous);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}

// Peak memory of lomek-import on a word list of 620,000 entries (about 50
// MB) against the same program on a list of one row, in the same run: each
// import runs as a child process, whose peak resident size (ru_maxrss)
// wait4 gives. The figure is the difference per MB of the list: what the
// import keeps of the list in memory. The time of the large import is
// printed too. Usage: import_bench [LOMEK_IMPORT] (default: the one built
// beside this program).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

constexpr int kEntries = 620000;
// Every this many rows repeats an earlier question, as real lists do.
constexpr int kRepeatEvery = 97;
constexpr double kGoal = 1;  // MB of peak memory per MB of list
constexpr double kBytesPerKilobyte = 1024;

const char* const kWords[] = {"casa",  "albero", "finestra", "cane",     "gatto",   "libro",   "strada", "citt\xC3\xA0",
                              "mare",  "monte",  "pane",     "acqua",    "vino",    "sole",    "luna",   "stella",
                              "fiore", "porta",  "tavolo",   "sedia",    "giorno",  "notte",   "tempo",  "perch\xC3\xA9"};
const char* const kMeanings[] = {"house", "tree",  "window", "dog",   "cat",   "book",  "street", "town",
                                 "sea",   "mount", "bread",  "water", "wine",  "sun",   "moon",   "star",
                                 "flower", "door", "table",  "chair", "day",   "night", "time",   "why"};
constexpr int kNbWords = sizeof kWords / sizeof kWords[0];

// The list: question, response and two tags a row, about 80 bytes.
size_t WRITE_LIST(const std::string& path, int entries) {
  FILE* fp = fopen(path.c_str(), "wb");
  if (fp == nullptr) return 0;
  for (int i = 1; i <= entries; i++) {
    const int n = i % kRepeatEvery == 0 ? i / 2 : i;
    const int a = n % kNbWords;
    const int b = (n / kNbWords) % kNbWords;
    fprintf(fp, "la %s del %s num. %07d\tthe %s of the %s, no. %07d\tnoun common set%d\n", kWords[a], kWords[b], n,
            kMeanings[a], kMeanings[b], n, n % 40);
  }
  fclose(fp);
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

struct Run {
  bool ok = false;
  double seconds = 0;
  double peak_kb = 0;
};

// lomek-import --store STORE LIST LESSON in a child process, its output
// sent to the null device.
Run IMPORT(const std::string& program, const std::string& store, const std::string& list, const std::string& lesson) {
  Run run;
  fflush(stdout);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    std::vector<std::string> args = {program, "--store", store, list, lesson};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = Seconds(start, Clock::now());
  run.peak_kb = static_cast<double>(usage.ru_maxrss);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : LOMEK_IMPORT_BINARY;
  std::string root = (std::filesystem::temp_directory_path() / "lomek_import_bench_XXXXXX").string();
  if (mkdtemp(root.data()) == nullptr) {
    perror("mkdtemp");
    return 1;
  }
  const std::string store = root + "/store";
  mkdir(store.c_str(), 0755);
  FILE* conf = fopen((store + "/lomek.conf").c_str(), "wb");
  if (conf == nullptr) return 1;
  fputs("# import benchmark\nWhich_lesson :>\n<:\n", conf);
  fclose(conf);
  const size_t list_bytes = WRITE_LIST(root + "/words.tsv", kEntries);
  WRITE_LIST(root + "/one.tsv", 1);

  std::vector<double> per_mb, seconds, peaks, bases;
  bool ok = list_bytes > 0;
  for (int sample = 0; sample < kSamples && ok; sample++) {
    const std::string n = std::to_string(sample + 1);
    Run base = IMPORT(program, store, root + "/one.tsv", "one" + n + ".txt");
    Run big = IMPORT(program, store, root + "/words.tsv", "words" + n + ".txt");
    ok = base.ok && big.ok;
    per_mb.push_back((big.peak_kb - base.peak_kb) * kBytesPerKilobyte / static_cast<double>(list_bytes));
    seconds.push_back(big.seconds);
    peaks.push_back(big.peak_kb / kBytesPerKilobyte);
    bases.push_back(base.peak_kb / kBytesPerKilobyte);
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  if (!ok) {
    printf("import: lomek-import failed (%s)\n", program.c_str());
    return 1;
  }
  printf("list: %d entries, %.1f MB\n", kEntries, static_cast<double>(list_bytes) / (kBytesPerKilobyte * kBytesPerKilobyte));
  printf("lomek-import of the list: %.2f s, peak %.1f MB; of a one-row list: peak %.1f MB (medians of %d)\n",
         Median(seconds), Median(peaks), Median(bases), kSamples);
  PrintValueResult("import", Median(per_mb), "MB/MB", kGoal);
  return 0;
}

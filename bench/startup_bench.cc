// Times the index building of the start-up (CALC_INDEX) on a generated store
// of 200 lessons of 500 entries, (a) with everything up to date and (b) with
// every lesson touched so that every copy and statistics file is rebuilt with
// its history, against plain buffered I/O of the same bytes in the same run.
// Also checks that one rebuild grows linearly with the size of the lesson.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/lomek_0.h"
#include "bench/bench_support.h"
#include "store/index_build.h"
#include "store/stat_line.h"

namespace {

constexpr int kLessons = 200;
constexpr int kEntriesPerLesson = 500;
constexpr int kRuns = 3;              // each figure is the best of this many runs
constexpr size_t kPlainBlock = 65536;  // block size of the plain-I/O baseline

double SECONDS_SINCE(Clock::time_point start) { return Seconds(start, Clock::now()); }

// A lesson as users write them: alias line, lesson text block, entries with
// tags and count words, a few UTF-8 lines, LF line ends.
std::string MAKE_LESSON(int lesson, int entries) {
  std::string s = "!# les" + std::to_string(lesson) + "\n";
  s += "####### Lesson text\nSome text about lesson " + std::to_string(lesson) + ".\n#######\n";
  for (int k = 1; k <= entries; k++) {
    std::string n = std::to_string(k);
    s += "# word " + n + " of lesson " + std::to_string(lesson) + " * Q1 tag" +
         std::to_string(k % 7) + "\n";
    s += (k % 10 == 0) ? "Q> l'\xC3\xA9t\xC3\xA9 num\xC3\xA9ro " + n + "\n" : "Q> question " + n + "\n";
    s += "R> response " + n + ", with a longer explanation\n";
  }
  return s;
}

void SET_MTIME(const std::string& path, time_t when) {
  struct timespec times[2];
  times[0].tv_sec = when;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::string READ_ALL(const std::string& path) {
  std::string out;
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) return out;
  std::vector<char> buf(kPlainBlock);
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), fp)) > 0) out.append(buf.data(), n);
  fclose(fp);
  return out;
}

void WRITE_ALL(const std::string& path, const std::string& bytes) {
  FILE* fp = fopen(path.c_str(), "wb");
  if (fp == nullptr) return;
  fwrite(bytes.data(), 1, bytes.size(), fp);
  fclose(fp);
}

double TIME_CALC_INDEX(Trf_string* cat) {
  Trf_posit posit;
  FILE* log = fopen("lomek_log", "w");
  Clock::time_point start = Clock::now();
  {
    QuietStdout quiet;
    CALC_INDEX(log, cat, &posit);
  }
  double t = SECONDS_SINCE(start);
  fclose(log);
  return t;
}

// Plain buffered I/O of the bytes a full rebuild reads and writes: each
// lesson and each old statistics file read whole, each copy and each new
// statistics file written whole (optionally synced, as the rebuild syncs
// every file it replaces).
double TIME_PLAIN_REBUILD(const std::vector<std::string>& lessons, bool sync) {
  Clock::time_point start = Clock::now();
  size_t bytes = 0;
  for (size_t i = 0; i < lessons.size(); i++) {
    std::string name = "les" + std::to_string(i + 1) + ".txt";
    std::string lesson = READ_ALL("lessons/" + name);
    std::string stats = READ_ALL("IDX1/idx1_" + name);
    for (const auto& [path, data] : {std::pair<std::string, const std::string*>{"plain/c_" + name, &lesson},
                                     {"plain/i_" + name, &stats}}) {
      FILE* fp = fopen(path.c_str(), "wb");
      fwrite(data->data(), 1, data->size(), fp);
      fflush(fp);
      if (sync) fsync(fileno(fp));
      fclose(fp);
    }
    bytes += lesson.size() + stats.size();
  }
  if (bytes == 0) printf("(nothing read)\n");
  return SECONDS_SINCE(start);
}

// Plain I/O of what an up-to-date start touches: three file times and the
// first block of each copy (its alias line).
double TIME_PLAIN_UP_TO_DATE(int lessons) {
  Clock::time_point start = Clock::now();
  std::vector<char> buf(4096);
  for (int i = 1; i <= lessons; i++) {
    std::string name = "les" + std::to_string(i) + ".txt";
    struct stat st;
    stat(("lessons/" + name).c_str(), &st);
    stat(("CPY/" + name).c_str(), &st);
    stat(("IDX1/idx1_" + name).c_str(), &st);
    FILE* fp = fopen(("CPY/" + name).c_str(), "rb");
    if (fp != nullptr) {
      if (fread(buf.data(), 1, 100, fp) == 0) printf("(empty copy)\n");
      fclose(fp);
    }
  }
  return SECONDS_SINCE(start);
}

// Gives every statistics line of a file a history, as drilling would.
void FILL_HISTORY(const std::string& path) {
  const std::string recorded = "     4      ;     1      ;    700     ;    650     ;";
  std::string s = READ_ALL(path);
  for (size_t at = 0; (at = s.find(kEmptyStatLine, at)) != std::string::npos; at += recorded.size()) {
    s.replace(at, recorded.size(), recorded);
  }
  WRITE_ALL(path, s);
}

// Lessons newer than their copies, copies and statistics files old: the next
// start rebuilds everything.
void TOUCH_ALL(int lessons) {
  time_t now = time(nullptr);
  for (int i = 1; i <= lessons; i++) {
    std::string name = "les" + std::to_string(i) + ".txt";
    SET_MTIME("CPY/" + name, now - 2000);
    SET_MTIME("IDX1/idx1_" + name, now - 2000);
    SET_MTIME("lessons/" + name, now - 1000);
  }
}

}  // namespace

int main() {
  std::string root = (std::filesystem::temp_directory_path() / "lomek_startup_bench_XXXXXX").string();
  if (mkdtemp(root.data()) == nullptr) {
    perror("mkdtemp");
    return 1;
  }
  std::string previous = std::filesystem::current_path().string();
  if (chdir(root.c_str()) != 0) return 1;
  mkdir("lessons", 0777);
  mkdir("plain", 0777);

  std::vector<std::string> lessons;
  Trf_string cat;
  cat.spath_idx1 = "./IDX1";
  for (int i = 1; i <= kLessons; i++) {
    lessons.push_back(MAKE_LESSON(i, kEntriesPerLesson));
    std::string name = "les" + std::to_string(i) + ".txt";
    WRITE_ALL("lessons/" + name, lessons.back());
    SET_MTIME("lessons/" + name, time(nullptr) - 3000);
    cat.st_lesson += (i == 1 ? "lessons/" : " &/") + name;
  }
  cat.nb_lesson = kLessons;

  TIME_CALC_INDEX(&cat);  // first start: builds the store
  for (int i = 1; i <= kLessons; i++) FILL_HISTORY("IDX1/idx1_les" + std::to_string(i) + ".txt");
  TIME_CALC_INDEX(&cat);  // and warms the caches

  double up_to_date = 1e9, plain_up = 1e9;
  double rebuild = 1e9, plain = 1e9, plain_sync = 1e9;
  for (int run = 0; run < kRuns; run++) {
    up_to_date = std::min(up_to_date, TIME_CALC_INDEX(&cat));
    plain_up = std::min(plain_up, TIME_PLAIN_UP_TO_DATE(kLessons));
    TOUCH_ALL(kLessons);
    rebuild = std::min(rebuild, TIME_CALC_INDEX(&cat));
    plain = std::min(plain, TIME_PLAIN_REBUILD(lessons, false));
    plain_sync = std::min(plain_sync, TIME_PLAIN_REBUILD(lessons, true));
  }
  std::string check = READ_ALL("IDX1/idx1_les1.txt");
  bool carried = check.find("     4      ;     1      ;    700     ;    650     ;") != std::string::npos;

  printf("store: %d lessons of %d entries (%zu bytes of lessons)\n", kLessons, kEntriesPerLesson,
         lessons.size() * lessons[0].size());
  printf("(a) up to date:  CALC_INDEX %.4f s, plain I/O (file times, alias block) %.4f s, "
         "ratio %.2f; against the plain full rewrite %.3f\n",
         up_to_date, plain_up, up_to_date / plain_up, up_to_date / plain);
  printf("(b) all rebuilt: CALC_INDEX %.4f s, plain buffered read+write %.4f s, ratio %.2f; "
         "plain with one fsync per written file %.4f s, ratio %.2f%s\n",
         rebuild, plain, rebuild / plain, plain_sync, rebuild / plain_sync,
         carried ? "" : "  (history NOT carried!)");

  // One lesson rebuilt at two sizes: the time per entry must stay flat.
  double per_entry[2];
  const int sizes[2] = {300, 3000};  // 3000 entries of 3 lines: a lesson of 9000 lines
  for (int s = 0; s < 2; s++) {
    WRITE_ALL("lessons/big.txt", MAKE_LESSON(0, sizes[s]));
    Trf_string one;
    one.spath_idx1 = "./IDX1";
    one.st_lesson = "lessons/big.txt";
    one.nb_lesson = 1;
    TIME_CALC_INDEX(&one);
    FILL_HISTORY("IDX1/idx1_big.txt");
    double best = 1e9;
    for (int run = 0; run < kRuns; run++) {
      time_t now = time(nullptr);
      SET_MTIME("IDX1/idx1_big.txt", now - 2000);
      SET_MTIME("CPY/big.txt", now - 1000);
      best = std::min(best, TIME_CALC_INDEX(&one));
    }
    per_entry[s] = best / sizes[s];
  }
  printf("one rebuild with history: %.2f us per entry at %d entries, %.2f us at %d "
         "(ratio %.2f; 1 = linear)\n",
         per_entry[0] * 1e6, sizes[0], per_entry[1] * 1e6, sizes[1], per_entry[1] / per_entry[0]);

  if (chdir(previous.c_str()) != 0) return 1;
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return carried ? 0 : 1;
}

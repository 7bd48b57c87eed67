// A generated store for the start-up benchmarks: lessons written as users
// write them, their statistics given a history, file times set so that the
// next start rebuilds everything, and the plain-I/O baseline of a full
// rebuild (the same bytes read and written, one sync for the whole).
#ifndef LOMEK_BENCH_REBUILD_STORE_H
#define LOMEK_BENCH_REBUILD_STORE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/lomek_0.h"
#include "bench/bench_support.h"
#include "store/index_build.h"
#include "store/stat_line.h"

// Block size of the plain-I/O baseline.
constexpr size_t kPlainBlock = 65536;
// What drilling leaves on a statistics line.
constexpr const char* kRecordedLine = "     4      ;     1      ;    700     ;    650     ;";

inline double MEDIAN(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A lesson as users write them: alias line, lesson text block, entries with
// tags and count words, a few UTF-8 lines, LF line ends.
inline std::string MAKE_LESSON(int lesson, int entries) {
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

inline void SET_MTIME(const std::string& path, time_t when) {
  struct timespec times[2];
  times[0].tv_sec = when;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline std::string READ_ALL(const std::string& path) {
  std::string out;
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) return out;
  std::vector<char> buf(kPlainBlock);
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), fp)) > 0) out.append(buf.data(), n);
  fclose(fp);
  return out;
}

inline void WRITE_ALL(const std::string& path, const std::string& bytes) {
  FILE* fp = fopen(path.c_str(), "wb");
  if (fp == nullptr) return;
  fwrite(bytes.data(), 1, bytes.size(), fp);
  fclose(fp);
}

inline std::string LESSON_NAME(int i) { return "les" + std::to_string(i) + ".txt"; }

inline double TIME_CALC_INDEX(Trf_string* cat) {
  Trf_posit posit;
  FILE* log = fopen("lomek_log", "w");
  Clock::time_point start = Clock::now();
  {
    QuietStdout quiet;
    CALC_INDEX(log, cat, &posit);
  }
  double t = Seconds(start, Clock::now());
  fclose(log);
  return t;
}

// Gives every statistics line of a file a history, as drilling would.
inline void FILL_HISTORY(const std::string& path) {
  const std::string recorded = kRecordedLine;
  std::string s = READ_ALL(path);
  for (size_t at = 0; (at = s.find(kEmptyStatLine, at)) != std::string::npos; at += recorded.size()) {
    s.replace(at, recorded.size(), recorded);
  }
  WRITE_ALL(path, s);
}

// Lessons newer than their copies, copies and statistics files old: the next
// start rebuilds everything.
inline void TOUCH_ALL(int lessons) {
  time_t now = time(nullptr);
  for (int i = 1; i <= lessons; i++) {
    SET_MTIME("CPY/" + LESSON_NAME(i), now - 2000);
    SET_MTIME("IDX1/idx1_" + LESSON_NAME(i), now - 2000);
    SET_MTIME("lessons/" + LESSON_NAME(i), now - 1000);
  }
}

// Writes `lessons` lessons of `entries` entries into lessons/ of the current
// directory, builds their store and gives it a history. Fills `cat`.
inline void MAKE_STORE(int lessons, int entries, Trf_string* cat) {
  mkdir("lessons", 0777);
  cat->spath_idx1 = "./IDX1";
  cat->st_lesson.clear();
  for (int i = 1; i <= lessons; i++) {
    WRITE_ALL("lessons/" + LESSON_NAME(i), MAKE_LESSON(i, entries));
    SET_MTIME("lessons/" + LESSON_NAME(i), time(nullptr) - 3000);
    cat->st_lesson += (i == 1 ? "lessons/" : " &/") + LESSON_NAME(i);
  }
  cat->nb_lesson = lessons;
  TIME_CALC_INDEX(cat);  // first start: builds the store
  for (int i = 1; i <= lessons; i++) FILL_HISTORY("IDX1/idx1_" + LESSON_NAME(i));
  TIME_CALC_INDEX(cat);  // and warms the caches
}

// Plain I/O of the bytes a full rebuild reads and writes: each lesson and
// each old statistics file read whole, a copy and a statistics file of the
// same sizes written whole into plain/, then one sync for the whole.
inline double TIME_PLAIN_REBUILD(int lessons) {
  mkdir("plain", 0777);
  Clock::time_point start = Clock::now();
  size_t bytes = 0;
  for (int i = 1; i <= lessons; i++) {
    std::string lesson = READ_ALL("lessons/" + LESSON_NAME(i));
    std::string stats = READ_ALL("IDX1/idx1_" + LESSON_NAME(i));
    WRITE_ALL("plain/c_" + LESSON_NAME(i), lesson);
    WRITE_ALL("plain/i_" + LESSON_NAME(i), stats);
    bytes += lesson.size() + stats.size();
  }
  int dir = open("plain", O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    syncfs(dir);
    close(dir);
  }
  if (bytes == 0) printf("(nothing read)\n");
  return Seconds(start, Clock::now());
}

// True when the first statistics file carried its history.
inline bool HISTORY_CARRIED() {
  return READ_ALL("IDX1/idx1_" + LESSON_NAME(1)).find(kRecordedLine) != std::string::npos;
}

#endif  // LOMEK_BENCH_REBUILD_STORE_H

// Times the index building of the start-up (CALC_INDEX) on a generated store
// of 200 lessons of 500 entries, (a) with everything up to date and (b) with
// every lesson touched so that every copy and statistics file is rebuilt with
// its history, against plain I/O of the same bytes in the same run (one sync
// for the whole). Medians of three runs; the rebuild's ratio is printed last.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/rebuild_store.h"

namespace {

constexpr int kLessons = 200;
constexpr int kEntriesPerLesson = 500;
constexpr int kRuns = 3;  // each figure is the median of this many runs
constexpr double kGoal = 3;

// Plain I/O of what an up-to-date start touches: three file times and the
// first block of each copy (its alias line).
double TIME_PLAIN_UP_TO_DATE(int lessons) {
  Clock::time_point start = Clock::now();
  std::vector<char> buf(4096);
  for (int i = 1; i <= lessons; i++) {
    std::string name = LESSON_NAME(i);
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
  return Seconds(start, Clock::now());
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

  Trf_string cat;
  MAKE_STORE(kLessons, kEntriesPerLesson, &cat);
  size_t lesson_bytes = 0;
  for (int i = 1; i <= kLessons; i++) lesson_bytes += READ_ALL("lessons/" + LESSON_NAME(i)).size();

  std::vector<double> up_to_date, plain_up, rebuild, plain;
  for (int run = 0; run < kRuns; run++) {
    up_to_date.push_back(TIME_CALC_INDEX(&cat));
    plain_up.push_back(TIME_PLAIN_UP_TO_DATE(kLessons));
    TOUCH_ALL(kLessons);
    rebuild.push_back(TIME_CALC_INDEX(&cat));
    plain.push_back(TIME_PLAIN_REBUILD(kLessons));
  }
  bool carried = HISTORY_CARRIED();

  printf("store: %d lessons of %d entries (%zu bytes of lessons)\n", kLessons, kEntriesPerLesson,
         lesson_bytes);
  printf("(a) up to date:  CALC_INDEX %.4f s, plain I/O (file times, alias block) %.4f s, "
         "ratio %.2f\n",
         MEDIAN(up_to_date), MEDIAN(plain_up), MEDIAN(up_to_date) / MEDIAN(plain_up));
  printf("(b) all rebuilt: CALC_INDEX %.4f s, plain read+write with one sync %.4f s%s\n",
         MEDIAN(rebuild), MEDIAN(plain), carried ? "" : "  (history NOT carried!)");

  if (chdir(previous.c_str()) != 0) return 1;
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  printf("rebuild: ratio %.2f (goal %g)\n", MEDIAN(rebuild) / MEDIAN(plain), kGoal);
  return carried ? 0 : 1;
}

// Times a full start-up rebuild with history (CALC_INDEX after every lesson
// was touched) on stores of 50 and of 400 lessons of 500 entries: the time
// per entry must stay flat as the store grows. Medians of three runs; the
// ratio of the large store's time per entry to the small one's is printed
// last.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/rebuild_store.h"

namespace {

constexpr int kSmallLessons = 50;
constexpr int kLargeLessons = 400;
constexpr int kEntriesPerLesson = 500;
constexpr int kRuns = 3;  // each figure is the median of this many runs
constexpr double kGoal = 1.3;

// Seconds per entry of a full rebuild of a store of `lessons` lessons, built
// in its own directory under `root`; false in `carried` when the history
// was lost.
double PER_ENTRY(const std::string& root, int lessons, bool& carried) {
  std::string dir = root + "/" + std::to_string(lessons);
  std::filesystem::create_directory(dir);
  if (chdir(dir.c_str()) != 0) return 0;
  Trf_string cat;
  MAKE_STORE(lessons, kEntriesPerLesson, &cat);
  std::vector<double> times;
  for (int run = 0; run < kRuns; run++) {
    TOUCH_ALL(lessons);
    times.push_back(TIME_CALC_INDEX(&cat));
  }
  carried = carried && HISTORY_CARRIED();
  double per_entry = MEDIAN(times) / (static_cast<double>(lessons) * kEntriesPerLesson);
  printf("%d lessons of %d entries: rebuild %.4f s, %.3f us per entry\n", lessons,
         kEntriesPerLesson, MEDIAN(times), per_entry * 1e6);
  if (chdir(root.c_str()) != 0) return 0;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return per_entry;
}

}  // namespace

int main() {
  std::string root = (std::filesystem::temp_directory_path() / "lomek_growth_bench_XXXXXX").string();
  if (mkdtemp(root.data()) == nullptr) {
    perror("mkdtemp");
    return 1;
  }
  std::string previous = std::filesystem::current_path().string();
  bool carried = true;
  double small = PER_ENTRY(root, kSmallLessons, carried);
  double large = PER_ENTRY(root, kLargeLessons, carried);
  if (!carried) printf("(history NOT carried!)\n");
  if (chdir(previous.c_str()) != 0) return 1;
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  printf("rebuild growth: ratio %.2f (goal %g)\n", large / small, kGoal);
  return carried ? 0 : 1;
}

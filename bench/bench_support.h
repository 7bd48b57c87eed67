// Small pieces shared by the timing programs: a steady clock in seconds and
// a scope that sends standard output to the null device, so that the trace
// the system prints is kept out of the figures.
#ifndef LOMEK_BENCH_BENCH_SUPPORT_H
#define LOMEK_BENCH_BENCH_SUPPORT_H

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Each benchmark takes this many samples and reports their median.
constexpr int kSamples = 3;

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The last line of a benchmark: "<name>: ratio <R> (goal <G>)".
inline void PrintRatioResult(const char* name, double ratio, double goal) {
  printf("%s: ratio %.2f (goal %g)\n", name, ratio, goal);
}

// The last line of a benchmark that measures a value: "<name>: <V> <unit> (goal <G>)".
inline void PrintValueResult(const char* name, double value, const char* unit, double goal) {
  printf("%s: %.2f %s (goal %g)\n", name, value, unit, goal);
}

// While it lives, standard output goes to the null device.
class QuietStdout {
 public:
  QuietStdout() {
    fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    if (freopen("/dev/null", "w", stdout) == nullptr) perror("freopen");
  }
  ~QuietStdout() {
    fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    clearerr(stdout);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_ = -1;
};

#endif  // LOMEK_BENCH_BENCH_SUPPORT_H

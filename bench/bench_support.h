// Small pieces shared by the timing programs: a steady clock in seconds and
// a scope that sends standard output to the null device, so that the trace
// the system prints is kept out of the figures.
#ifndef LOMEK_BENCH_BENCH_SUPPORT_H
#define LOMEK_BENCH_BENCH_SUPPORT_H

#include <unistd.h>

#include <chrono>
#include <cstdio>

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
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

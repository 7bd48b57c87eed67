// Ending the process on unrepairable data, formatting and log lines.
#include "util/stop.h"

#include <cstdarg>
#include <cstdlib>
#include <vector>

namespace {

Trf_stop_hook stop_hook = nullptr;
Trf_stop_notice stop_notice = nullptr;

}  // namespace

void SET_STOP_HOOK_FOR_TESTS(Trf_stop_hook hook) { stop_hook = hook; }

void SET_STOP_NOTICE(Trf_stop_notice notice) { stop_notice = notice; }

void STOP_PROCESS(int status, const std::string& stdout_text, FILE* fp_log) {
  fputs(stdout_text.c_str(), stdout);
  fflush(stdout);
  if (fp_log != nullptr) fflush(fp_log);
  if (stop_notice != nullptr) {
    Trf_stop_notice notice = stop_notice;
    stop_notice = nullptr;
    notice(status, stdout_text);
  }
  // A hook that throws leaves the notice already cleared, so a later stop in the same process
  // shows none until SET_STOP_NOTICE is called again.
  if (stop_hook != nullptr) stop_hook(status);
  // exit, unlike _exit, runs the atexit handlers, and the batch given to HOLD_BATCH_AT_EXIT is
  // committed there.
  exit(status);
}

void STOP_PROCESS_LOG(int status, const std::string& log_text, FILE* fp_log) {
  if (fp_log != nullptr) {
    fputs(log_text.c_str(), fp_log);
    fflush(fp_log);
  }
  STOP_PROCESS(status, log_text, fp_log);
}

std::string FMT(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its va_list, so it runs on a copy and leaves args for the second
  // pass.
  va_copy(copy, args);
  int needed = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  // An empty result (0) and a formatting error (negative) both return an empty string.
  if (needed > 0) {
    // One byte more for the closing NUL: "%d" with 120 needs 3, gets 4, and 3 are kept.
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    vsnprintf(buffer.data(), buffer.size(), format, args);
    out.assign(buffer.data(), static_cast<size_t>(needed));
  }
  va_end(args);
  return out;
}

void LOG_LINE(FILE* fp_log, const std::string& text) {
  if (fp_log == nullptr) return;
  fputs(text.c_str(), fp_log);
  fflush(fp_log);
}

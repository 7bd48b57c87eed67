// Scratch directory, file helpers and invariants of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The sanitizer runtime finds these functions by their unmangled names at startup, hence extern
// "C".
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
// UBSan by default reports an error and runs on; halting ends the process at the first one.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

void ENTER_SCRATCH_DIR() {
  static bool entered = false;
  if (entered) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/lomek_fuzz_XXXXXX";
  // mkdtemp writes the chosen name over the X's in `pattern`, so chdir must come second.
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
    std::perror("lomek fuzz: scratch directory");
    std::abort();
  }
  entered = true;
}

// "wb" truncates, so nothing of a longer earlier input remains.
void WRITE_FILE(const std::string& path, const std::string& bytes) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (fp == nullptr) {
    std::perror(path.c_str());
    std::abort();
  }
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), fp);
  std::fclose(fp);
}

std::string READ_FILE(const std::string& path) {
  std::string bytes;
  FILE* fp = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened gives the same result as an empty one.
  if (fp == nullptr) return bytes;
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, fp)) > 0) bytes.append(block, n);
  std::fclose(fp);
  return bytes;
}

void EXPECT_INVARIANT(bool ok, const char* what) {
  if (ok) return;
  std::fputs("lomek fuzz: invariant broken: ", stderr);
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  // The abort signal makes the fuzzer report the current input.
  std::abort();
}

// Scratch directory, file helpers and the child process of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" const char* __asan_default_options() { return "exitcode=86:detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=86:halt_on_error=1:print_stacktrace=1"; }

void ENTER_SCRATCH_DIR() {
  static bool entered = false;
  if (entered) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/lomek_fuzz_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
    std::perror("lomek fuzz: scratch directory");
    std::abort();
  }
  entered = true;
}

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
  if (fp == nullptr) return bytes;
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, fp)) > 0) bytes.append(block, n);
  std::fclose(fp);
  return bytes;
}

void RUN_IN_CHILD(const std::function<void()>& body) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("lomek fuzz: fork");
    std::abort();
  }
  if (pid == 0) {
    // The child's exit is the system's answer: it leaves at once with its
    // status, before the fuzzer's own exit handler (registered earlier, so
    // run later) could take the exit for a finding.
    on_exit([](int status, void*) { _exit(status); }, nullptr);
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
      dup2(null_fd, 1);
      // The sanitizers' report stays on standard error when asked for.
      if (std::getenv("LOMEK_FUZZ_CHILD_STDERR") == nullptr) dup2(null_fd, 2);
      close(null_fd);
    }
    body();
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "lomek fuzz: the child died by signal %d\n", WTERMSIG(status));
    std::abort();
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kSanitizerExitStatus) {
    std::fputs("lomek fuzz: the sanitizers stopped the child (run the input again with "
               "LOMEK_FUZZ_CHILD_STDERR=1 to see their report)\n",
               stderr);
    std::abort();
  }
}

void EXPECT_INVARIANT(bool ok, const char* what) {
  if (ok) return;
  std::fputs("lomek fuzz: invariant broken: ", stderr);
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

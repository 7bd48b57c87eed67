// Temporary directories, file helpers and byte comparison for the tests.
#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives every test program the build and source directories, unless the
// caller's environment already names them.
// The texts that the tests compare are the untranslated ones, whatever
// language the caller's environment asks for: messages in the C locale,
// every other category as the environment has it (LC_ALL, which would
// override LC_MESSAGES, is handed on through LANG). A test of the
// translations asks for its language itself (support/translation_support.h).
const bool kDirsSet = [] {
  setenv("LOMEK_BINARY_DIR", LOMEK_BUILT_BINARY_DIR, 0);
  setenv("LOMEK_SOURCE_DIR", LOMEK_BUILT_SOURCE_DIR, 0);
  const char* all = getenv("LC_ALL");
  if (all != nullptr && *all != '\0') setenv("LANG", all, 1);
  unsetenv("LC_ALL");
  unsetenv("LANGUAGE");
  setenv("LC_MESSAGES", "C", 1);
  return true;
}();

}  // namespace

// If mkdtemp fails, path_ stays empty and entered_ false, and the destructor relies on both to
// know that there is nothing to leave or remove.
TempDir::TempDir(bool enter) {
  (void)kDirsSet;
  std::string pattern = (std::filesystem::temp_directory_path() / "lomek_test_XXXXXX").string();
  // mkdtemp replaces the six X's in place, so it needs a writable buffer; `made` points into
  // `pattern` and is copied to path_ before `pattern` goes away.
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
    return;
  }
  path_ = made;
  if (enter) {
    previous_ = std::filesystem::current_path().string();
    if (chdir(path_.c_str()) == 0) entered_ = true;
  }
}

TempDir::~TempDir() {
  if (entered_) {
    if (chdir(previous_.c_str()) != 0) perror("chdir back");
  }
  // The error_code overload reports a failed removal without throwing, which matters inside a
  // destructor.
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

// A file that cannot be opened yields an empty string, the same result as an empty file.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

FileSizeLimit::FileSizeLimit(long bytes) {
  // Flushes every open stream first, so that text buffered earlier is written under the old limit.
  std::fflush(nullptr);
  getrlimit(RLIMIT_FSIZE, &previous_);
  previous_action_ = signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = previous_;
  // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the soft one
  // again without privileges.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit)) << "the file size limit cannot be set";
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &previous_);
  signal(SIGXFSZ, previous_action_);
}

void StdoutToStderr() {
  // Text already buffered must go out before descriptor 1 is redirected, or it would end up on
  // standard error too.
  fflush(stdout);
  dup2(2, 1);
}

void SetMtime(const std::string& path, time_t when) {
  struct timespec times[2];
  times[0].tv_sec = when;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0)) << path;
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

void ReplaceByDirectory(const std::string& path) {
  ASSERT_EQ(0, remove(path.c_str())) << path;
  ASSERT_EQ(0, mkdir(path.c_str(), 0755)) << path;
}

// A backslash is doubled so that the byte 0xC9, shown as \xC9, cannot be mistaken for those four
// characters in the input. The loop variable is unsigned so that high bytes compare as 0x80 to
// 0xFF, not as negative values.
std::string Printable(const std::string& bytes) {
  std::string out;
  char buf[8];
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  // Starts up to 40 bytes before the difference: at 100 the excerpt covers bytes 60 to 159, at 10
  // it starts at 0. `from` never exceeds either size, so substr cannot throw, even when one string
  // is a prefix of the other.
  size_t from = at > 40 ? at - 40 : 0;
  return ::testing::AssertionFailure()
         << "first difference at byte " << at << " (expected " << expected.size() << " bytes, got "
         << actual.size() << ")\n  expected: ..." << Printable(expected.substr(from, 100))
         << "\n  actual:   ..." << Printable(actual.substr(from, 100));
}

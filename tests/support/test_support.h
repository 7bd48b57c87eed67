// Helpers shared by the tests: a temporary working directory, whole-file
// reads and writes, and a byte-for-byte comparison that names the first
// difference.
#ifndef LOMEK_TESTS_SUPPORT_TEST_SUPPORT_H
#define LOMEK_TESTS_SUPPORT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <ctime>
#include <string>

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object dies. With `enter` the process changes
// into it and back to the previous directory at the end.
class TempDir {
 public:
  explicit TempDir(bool enter = false);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
  bool entered_ = false;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// Puts an empty directory where the file `path` was: a file that opens for
// reading but cannot be read. Fails the test when that is not possible.
void ReplaceByDirectory(const std::string& path);

// Sets the access and modification times of `path` to `when` (whole
// seconds), failing the test when that is not possible. Tests make a file
// older or newer this way instead of sleeping.
void SetMtime(const std::string& path, time_t when);

// Success when the two byte strings are equal; otherwise the failure names
// the offset of the first difference and shows both sides around it.
::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual);

// In a death test's child: sends standard output to standard error, where
// the death test's regex looks, so that stop messages printed on standard
// output can be matched.
void StdoutToStderr();

// While it lives, no file of the process may grow beyond `bytes`: a write
// past it fails (EFBIG) as on a full disk, instead of raising SIGXFSZ.
// Restores the earlier limit and signal action when it dies.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit previous_{};
  void (*previous_action_)(int) = nullptr;
};

// Shows bytes with control and high bytes escaped, for failure messages.
std::string Printable(const std::string& bytes);

// A well-mixed 64-bit value for index k (splitmix64): the same pseudo-random
// test texts in every run.
inline uint64_t Mixed(uint64_t k) {
  uint64_t z = k + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

#endif  // LOMEK_TESTS_SUPPORT_TEST_SUPPORT_H

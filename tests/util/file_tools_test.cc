// The lesson copy (line ends, conversion, block boundaries), byte copies,
// backups and the comparison of file times.
#include "util/file_tools.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "util/line_reader.h"
#include "util/replace_file.h"

namespace {

using std::string;

template <size_t N>
string B(const char (&text)[N]) {
  return string(text, N - 1);
}

// The stops print on standard output; death tests match standard error.
void STDOUT_TO_STDERR() { dup2(STDERR_FILENO, STDOUT_FILENO); }

struct Copied {
  int result;
  string bytes;
};

Copied WIN_FILE_OF(const TempDir& dir, const string& source_bytes) {
  WriteFileBytes(dir.file("lesson.txt"), source_bytes);
  int r = win_file(dir.file("lesson.txt"), dir.file("copy.txt"));
  return {r, ReadFileBytes(dir.file("copy.txt"))};
}

struct WinCase {
  string input;
  string expected;
  int changes;
};

void CHECK_WIN_CASES(const std::vector<WinCase>& cases) {
  TempDir dir;
  for (const WinCase& c : cases) {
    SCOPED_TRACE("input: " + Printable(c.input.size() > 80 ? "..." + c.input.substr(c.input.size() - 80)
                                                           : c.input));
    Copied out = WIN_FILE_OF(dir, c.input);
    EXPECT_TRUE(SameBytes(c.expected, out.bytes));
    EXPECT_EQ(out.result, c.changes);
  }
}

TEST(WinFile, LineEnds) {
  CHECK_WIN_CASES({
      {"a\nb", "a\r\nb", 1},
      {"a\rb", "a\r\nb", 1},
      {"a\r\nb", "a\r\r\nb", 1},
      {"a\r", "a\r", 0},
      {"a\r\r\nb", "a\r\r\nb", 1},
      {"a\r\rb", "a\r\nb", 1},        // the second CR of the block is dropped
      {"a\r\r\rb", "a\r\n\r\nb", 2},  // only the one right after the CR
      {"\n\n", "\r\n\r\n", 2},
      {"\r\n", "\r\r\n", 1},
      {"", "", 0},
      {"abc", "abc", 0},
      {B("a\tb\0c\n"), B("a\tb\0c\r\n"), 1},  // tabs and NULs are the reader's business
  });
}

TEST(WinFile, Encoding) {
  CHECK_WIN_CASES({
      {"\xC3\xA9t\xC3\xA9\n", "\xE9t\xE9\r\n", 2},
      {"\xE9t\xE9\n", "\xE9t\xE9\r\n", 1},
      {"\xD0\x96\n", "\xD0\x96\r\n", 2},  // conversion refused: written as read
      {"\xC3\xA9 \xE9t\n", "\xC3\xA9 \xE9t\r\n", 1},
      {"caf\xC3\r\xA9", "caf\xC3\r\n\xA9", 1},  // a line end breaks the sequence
      {"\xE2\x82\xAC\r\xC3\xA0\n", "\x80\r\n\xE0\r\n", 4},
      {"\xF8\x80\x80\x80\n", "\xF8\x80\x80\x80\r\n", 1},  // 0xF8 opens nothing
      {"\xF7\x80\x80\x80\n", "\xF7\x80\x80\x80\r\n", 2},  // handed over, refused
  });
}

TEST(WinFile, BlockBoundaries) {
  const string a511(511, 'a');
  const string a510(510, 'a');
  CHECK_WIN_CASES({
      // An ASCII line across the boundary: one piece per block, nothing changes.
      {string(600, 'a') + "\n", string(600, 'a') + "\r\n", 1},
      // é cut after its first byte: completed, converted.
      {a511 + "\xC3" + "\xA9" + "b\n", a511 + "\xE9" + "b\r\n", 2},
      // € cut after two of its bytes.
      {a510 + "\xE2\x82" + "\xAC\n", a510 + "\x80\r\n", 2},
      // A cut sequence that CP1252 cannot hold: the piece is replaced.
      {a511 + "\xD0" + "\x96" + "b\n", string(kCutPieceErrorText) + "b\r\n", 2},
      // The next block begins with a line end: the sequence is broken.
      {a511 + "\xC3" + "\n", a511 + "\xC3\r\n", 1},
      // The next block begins with a byte that continues nothing.
      {a511 + "\xC3" + "z\n", a511 + "\xC3z\r\n", 1},
      // The file ends right after the opener.
      {a511 + "\xC3", a511 + "\xC3", 0},
      // A CR that ends the block and one that begins the next: not dropped.
      {a511 + "\r" + "\rb", a511 + "\r\n\r\nb", 2},
      // CR LF across the boundary: the same as inside a block.
      {a511 + "\r" + "\nb", a511 + "\r\r\nb", 1},
  });
  EXPECT_EQ(string(kCutPieceErrorText).size(), 15u);
}

// Every line end and encoding of the source reads back, through the line
// reader, as the same lines from the copy.
TEST(WinFile, CopyReadsAsTheSameLines) {
  string source = "Le\xC3\xA7on\r\nQ> caf\xE9\nR> \xE2\x82\xAC\r\r\nx\ry\r\n\n";
  // A long line whose first é begins at byte 511 and ends at byte 512.
  const size_t pad = static_cast<size_t>(kFileBlockSize) - 1 - source.size();
  source += string(pad, 'b') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 fin\n";
  source += "\xD0\x96\nEND_OF_FILE\r\n";
  TempDir dir;
  WriteFileBytes(dir.file("lesson.txt"), source);
  ASSERT_GE(win_file(dir.file("lesson.txt"), dir.file("copy.txt")), 0);

  auto lines_of = [](const string& path) {
    std::vector<string> lines;
    FILE* fp = fopen(path.c_str(), "rb");
    if (fp == nullptr) return lines;
    int64_t nc = 0;
    string ss;
    while (aln_getline(nc, ss, fp) >= 0) lines.push_back(ss);
    fclose(fp);
    return lines;
  };
  std::vector<string> from_source = lines_of(dir.file("lesson.txt"));
  std::vector<string> from_copy = lines_of(dir.file("copy.txt"));
  ASSERT_EQ(from_source.size(), from_copy.size());
  for (size_t k = 0; k < from_source.size(); k++) {
    EXPECT_TRUE(SameBytes(from_source[k], from_copy[k])) << "line " << k;
  }
  ASSERT_EQ(from_copy.size(), 9u);
  EXPECT_TRUE(SameBytes(string(pad, 'b') + "\xE9\xE9\xE9\xE9 fin", from_copy[6]));
  EXPECT_TRUE(SameBytes("END_OF_FILE", from_copy[8]));
}

TEST(WinFile, OpenFailures) {
  TempDir dir;
  EXPECT_EQ(win_file(dir.file("missing.txt"), dir.file("copy.txt")), -1);
  EXPECT_FALSE(FileExists(dir.file("copy.txt")));  // an old copy would be kept

  WriteFileBytes(dir.file("lesson.txt"), "a\n");
  EXPECT_EQ(win_file(dir.file("lesson.txt"), dir.file("no_dir/copy.txt")), -2);
}

// The destination is written over in place: nothing of a longer file that
// it held stays after the copy.
TEST(WinFile, LeavesNothingOfALongerDestination) {
  TempDir dir;
  WriteFileBytes(dir.file("lesson.txt"), "a\nb\n");
  WriteFileBytes(dir.file("copy.txt"), string(3000, 'z'));
  EXPECT_EQ(win_file(dir.file("lesson.txt"), dir.file("copy.txt")), 2);
  EXPECT_EQ(ReadFileBytes(dir.file("copy.txt")), "a\r\nb\r\n");
}

// The copy gives the source's bytes and nothing of what the destination
// held.
TEST(CopierFichier, CopiesEveryByte) {
  TempDir dir;
  string bytes;
  for (int k = 0; k < 1300; k++) bytes.push_back(static_cast<char>(k * 7 % 256));
  WriteFileBytes(dir.file("src"), bytes);
  WriteFileBytes(dir.file("dst"), string(5000, 'z'));  // replaced, not overlaid
  EXPECT_EQ(copier_fichier(dir.file("src"), dir.file("dst")), 0);
  EXPECT_TRUE(SameBytes(bytes, ReadFileBytes(dir.file("dst"))));
  WriteFileBytes(dir.file("short"), "ab");
  EXPECT_EQ(copier_fichier(dir.file("short"), dir.file("dst")), 0);
  EXPECT_EQ(ReadFileBytes(dir.file("dst")), "ab");

  WriteFileBytes(dir.file("empty"), "");
  EXPECT_EQ(copier_fichier(dir.file("empty"), dir.file("dst")), 0);
  EXPECT_EQ(ReadFileBytes(dir.file("dst")), "");

  EXPECT_EQ(copier_fichier(dir.file("missing"), dir.file("dst2")), 1);
  EXPECT_FALSE(FileExists(dir.file("dst2")));
  EXPECT_EQ(copier_fichier(dir.file("src"), dir.file("no_dir/dst")), 2);
}

// /dev/full takes every open and refuses every write, as a full disk does.
TEST(CopyTools, AWriteThatFailsIsNotAWholeCopy) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  TempDir dir;
  string bytes(3000, 'a');
  for (size_t k = 0; k < bytes.size(); k += 40) bytes[k] = '\n';
  WriteFileBytes(dir.file("src"), bytes);
  EXPECT_EQ(copier_fichier(dir.file("src"), "/dev/full"), 3);
  EXPECT_EQ(win_file(dir.file("src"), "/dev/full"), kCopyIncomplete);
  WriteFileBytes(dir.file("small"), "a\n");  // a single buffered block
  EXPECT_EQ(copier_fichier(dir.file("small"), "/dev/full"), 3);
  EXPECT_EQ(win_file(dir.file("small"), "/dev/full"), kCopyIncomplete);
}

TEST(BackUpFile, BesideTheFile) {
  TempDir dir(/*enter=*/true);
  WriteFileBytes("verbs.txt", "v\r\n");
  ASSERT_EQ(mkdir("IDX1", 0755), 0);
  WriteFileBytes("IDX1/idx1_verbs", "1 2\r\n");

  EXPECT_EQ(back_up_file("verbs.txt"), std::optional<string>("./cpy_verbs.txt"));
  EXPECT_TRUE(SameBytes("v\r\n", ReadFileBytes("cpy_verbs.txt")));

  EXPECT_EQ(back_up_file("IDX1/idx1_verbs"), std::optional<string>("./IDX1/cpy_idx1_verbs"));
  EXPECT_TRUE(SameBytes("1 2\r\n", ReadFileBytes("IDX1/cpy_idx1_verbs")));

  // An earlier backup is replaced.
  WriteFileBytes("IDX1/idx1_verbs", "3\r\n");
  EXPECT_EQ(back_up_file("./IDX1/idx1_verbs"), std::optional<string>("./IDX1/cpy_idx1_verbs"));
  EXPECT_TRUE(SameBytes("3\r\n", ReadFileBytes("IDX1/cpy_idx1_verbs")));

  EXPECT_EQ(back_up_file("missing.txt"), std::nullopt);
  EXPECT_FALSE(FileExists("cpy_missing.txt"));
  EXPECT_EQ(back_up_file(""), std::nullopt);
}

// A copy that fails on the way (the file outgrows what the disk takes) is
// no backup, and the backup made before it stays whole.
TEST(BackUpFile, AFailedCopyLeavesTheEarlierBackupWhole) {
  TempDir dir(/*enter=*/true);
  WriteFileBytes("idx1_verbs", string(6000, 'n'));
  WriteFileBytes("cpy_idx1_verbs", "earlier backup\r\n");
  {
    FileSizeLimit limit(1000);
    EXPECT_EQ(back_up_file("idx1_verbs"), std::nullopt);
  }
  EXPECT_TRUE(SameBytes("earlier backup\r\n", ReadFileBytes("cpy_idx1_verbs")));
  EXPECT_EQ(REMOVE_REPLACE_LEFTOVERS(".").size(), 0u);
}

// Sets a file's modification time to `seconds` + `nanoseconds`.
void SET_MTIME(const string& path, time_t seconds, long nanoseconds = 0) {
  struct timespec times[2];
  times[0].tv_sec = seconds;
  times[0].tv_nsec = 0;
  times[1].tv_sec = seconds;
  times[1].tv_nsec = nanoseconds;
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST(DiffTimeFile, ComparesModificationSeconds) {
  struct Case {
    const char* what;
    time_t origin;
    long origin_ns;
    time_t derived;
    long derived_ns;
    double expected;
  };
  const time_t t = 1780000000;
  const Case cases[] = {
      {"derived later", t, 0, t + 1, 0, 1.0},
      {"derived much later", t, 0, t + 86400 * 400, 0, 1.0},
      {"same second", t, 100, t, 999999999, 0.0},
      {"same second, derived earlier within it", t, 999999999, t, 0, 0.0},
      {"derived earlier", t, 0, t - 1, 999999999, -1.0},
  };
  TempDir dir;
  string origin = dir.file("lesson.txt");
  string derived = dir.file("copy.txt");
  WriteFileBytes(origin, "o");
  WriteFileBytes(derived, "d");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SET_MTIME(origin, c.origin, c.origin_ns);
    SET_MTIME(derived, c.derived, c.derived_ns);
    EXPECT_EQ(DIFF_TIME_FILE(origin, derived), c.expected);
  }
  EXPECT_EQ(DIFF_TIME_FILE(origin, dir.file("missing")), -1.0);
}

// When daylight saving time ends an hour of local time repeats; the later
// of two times in it can read as the earlier one in local calendar text.
TEST(DiffTimeFile, OrdersTimesAcrossTheRepeatedHour) {
  const char* old_tz = getenv("TZ");
  string saved = old_tz != nullptr ? old_tz : "";
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();

  // 25 October 2026: 00:30 UTC is 02:30 summer time, 01:10 UTC is 02:10
  // winter time, forty minutes later.
  const time_t first = 1792888200;   // 2026-10-25 00:30:00 UTC
  const time_t second = 1792890600;  // 2026-10-25 01:10:00 UTC
  char first_text[32];
  char second_text[32];
  struct tm tm_first;
  struct tm tm_second;
  localtime_r(&first, &tm_first);
  localtime_r(&second, &tm_second);
  asctime_r(&tm_first, first_text);
  asctime_r(&tm_second, second_text);
  EXPECT_STREQ(first_text, "Sun Oct 25 02:30:00 2026\n");
  EXPECT_STREQ(second_text, "Sun Oct 25 02:10:00 2026\n");

  TempDir dir;
  string origin = dir.file("lesson.txt");
  string derived = dir.file("copy.txt");
  WriteFileBytes(origin, "o");
  WriteFileBytes(derived, "d");
  SET_MTIME(origin, first);
  SET_MTIME(derived, second);
  EXPECT_EQ(DIFF_TIME_FILE(origin, derived), 1.0);
  EXPECT_EQ(DIFF_TIME_FILE(derived, origin), -1.0);

  if (old_tz != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// Times after the year 9999 have no asctime text; they are still ordered.
// Only a file system that keeps such times (tmpfs) can show it.
TEST(DiffTimeFile, OrdersTimesBeyondTheYear9999) {
  char pattern[] = "/dev/shm/lomek_far_times_XXXXXX";
  if (mkdtemp(pattern) == nullptr) GTEST_SKIP() << "no /dev/shm on this system";
  const string dir = pattern;
  const string origin = dir + "/lesson.txt";
  const string derived = dir + "/copy.txt";
  WriteFileBytes(origin, "o");
  WriteFileBytes(derived, "d");
  const time_t far = 253402300800 + 86400 * 400;  // in the year 10001
  SET_MTIME(origin, far);
  SET_MTIME(derived, far + 1);
  struct stat st;
  const bool kept = stat(derived.c_str(), &st) == 0 && st.st_mtime == far + 1;
  if (kept) {
    EXPECT_EQ(DIFF_TIME_FILE(origin, derived), 1.0);
    EXPECT_EQ(DIFF_TIME_FILE(derived, origin), -1.0);
    EXPECT_EQ(DIFF_TIME_FILE(origin, origin), 0.0);
    SET_MTIME(origin, 1780000000);  // one time with a text, one without
    EXPECT_EQ(DIFF_TIME_FILE(origin, derived), 1.0);
    EXPECT_EQ(DIFF_TIME_FILE(derived, origin), -1.0);
  }
  unlink(origin.c_str());
  unlink(derived.c_str());
  rmdir(dir.c_str());
  if (!kept) GTEST_SKIP() << "the file system does not keep times after the year 9999";
}

TEST(DiffTimeFileDeathTest, MissingOriginStops) {
  TempDir dir;
  string origin = dir.file("lomek.conf");
  WriteFileBytes(dir.file("state"), "s");
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        DIFF_TIME_FILE(origin, dir.file("state"));
      },
      ::testing::ExitedWithCode(1), "Error file .*lomek\\.conf  does not exist stop \n");
}

TEST(WindowsDifftime, FieldByField) {
  struct Case {
    const char* first;
    const char* second;
    double expected;
  };
  const Case cases[] = {
      {"Wed Jun 30 21:49:08 1993\n", "Wed Jun 30 21:49:08 1993\n", 0.0},
      {"Thu Jun 30 21:49:08 1993\n", "Wed Jun 30 21:49:08 1993\n", 0.0},  // weekday ignored
      {"Wed Jun 30 21:49:08 1994\n", "Wed Jun 30 21:49:08 1993\n", 1.0},
      {"Wed Jan  1 00:00:00 1994\n", "Wed Dec 31 23:59:59 1993\n", 1.0},  // year decides
      {"Wed Feb  1 00:00:00 1993\n", "Wed Jan 31 23:59:59 1993\n", 1.0},
      {"Wed Sep  1 00:00:00 1993\n", "Wed Oct  1 00:00:00 1993\n", -1.0},
      {"Wed Dec  1 00:00:00 1993\n", "Wed Nov 30 00:00:00 1993\n", 1.0},
      {"Wed Jun  3 21:49:08 1993\n", "Wed Jun 12 01:00:00 1993\n", -1.0},  // day in two places
      {"Wed Jun 30 09:49:08 1993\n", "Wed Jun 30 10:00:00 1993\n", -1.0},
      {"Wed Jun 30 21:50:00 1993\n", "Wed Jun 30 21:49:59 1993\n", 1.0},
      {"Wed Jun 30 21:49:08 1993\n", "Wed Jun 30 21:49:09 1993\n", -1.0},
      // Years differ: the months are not read.
      {"Wed Xyz 30 21:49:08 1994\n", "Wed Jun 30 21:49:08 1993\n", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Printable(c.first) + " vs " + Printable(c.second));
    double deltat = 99.0;
    WINDOWS_DIFFTIME(deltat, c.first, c.second);
    EXPECT_EQ(deltat, c.expected);
    WINDOWS_DIFFTIME(deltat, c.second, c.first);
    EXPECT_EQ(deltat, -c.expected);
  }
}

// On texts made by asctime itself the result is the sign of the difference
// of the two times, over a spread of dates.
TEST(WindowsDifftime, AgreesWithAsctimeOfOrderedTimes) {
  std::vector<time_t> times;
  for (time_t t = 0; t < 40LL * 365 * 86400; t += 7777777) times.push_back(t);
  times.push_back(times.back() + 1);
  for (size_t k = 0; k + 1 < times.size(); k++) {
    char a[32];
    char b[32];
    struct tm ta;
    struct tm tb;
    gmtime_r(&times[k], &ta);
    gmtime_r(&times[k + 1], &tb);
    asctime_r(&ta, a);
    asctime_r(&tb, b);
    double deltat = 0.0;
    WINDOWS_DIFFTIME(deltat, b, a);
    EXPECT_EQ(deltat, 1.0) << Printable(b) << " vs " << Printable(a);
    WINDOWS_DIFFTIME(deltat, a, a);
    EXPECT_EQ(deltat, 0.0) << Printable(a);
  }
}

TEST(WindowsDifftimeDeathTest, UnreadableMonthStops) {
  double deltat = 0.0;
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        WINDOWS_DIFFTIME(deltat, "Wed jun 30 21:49:08 1993\n", "Wed Jun 30 21:49:08 1993\n");
      },
      ::testing::ExitedWithCode(5), "^error sm_timer in WINDOWS_DIFFTIME stop \n$");
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        WINDOWS_DIFFTIME(deltat, "Wed Jun 30 21:49:08 1993\n", "Wed J,n 30 21:49:08 1993\n");
      },
      ::testing::ExitedWithCode(5), "^error sm_timer1 in WINDOWS_DIFFTIME stop \n$");
  // Both unreadable: the first is named.
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        WINDOWS_DIFFTIME(deltat, "Wed ??? 30 21:49:08 1993\n", "Wed ,,, 30 21:49:08 1993\n");
      },
      ::testing::ExitedWithCode(5), "^error sm_timer in WINDOWS_DIFFTIME stop \n$");
  // A text too short to hold a month.
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        WINDOWS_DIFFTIME(deltat, "", "");
      },
      ::testing::ExitedWithCode(5), "^error sm_timer in WINDOWS_DIFFTIME stop \n$");
}

}  // namespace

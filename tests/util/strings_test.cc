// Numbers from a line, the parts of a path, blank handling.
#include "util/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Table-driven checks of the number scanners, the path splitters and the blank-squeezing resize.
// Each row holds an input with the result it must give, and a loop passes it through the one
// function under test, naming the input when a check fails. The two scanners share a calling
// convention: the vector's slot 0 receives the count, the numbers follow from slot 1, and the
// return value is the position the scan reached. Two further tests cover a reused vector and an
// overlong run of digits.
struct IntCase {
  int n;
  std::string input;
  std::vector<int> values;  // i_extracted[1..count]
  // Index of the first character left unread, once the blanks after the last number are skipped:
  // "1 2 3" with n=2 gives 4, the place of the "3".
  int position;
};

TEST(ExtrNInt, Cases) {
  const std::string long_run(150, '1');
  // A scan that gets stuck after it has begun still reports n numbers, filling the rest with 0:
  // "12x 7" with n=3 gives 12, 0, 0 and stays at the "x". An "x" as the first non-blank character
  // gives a count of 0 instead.
  const IntCase cases[] = {
      {3, "  12 7", {12, 7}, 6},
      {3, "-4", {0, 0, 0}, 0},        // a sign is never consumed
      {2, "+4 5", {0, 0}, 0},
      {3, ".5", {0, 0, 0}, 0},
      {4, "5 -3 8", {5, 0, 0, 0}, 2},
      {3, "12x 7", {12, 0, 0}, 2},
      {2, "x", {}, 0},
      {2, "   x", {}, 3},
      {2, "", {}, 0},
      {2, "   ", {}, 3},
      {2, "1 2 3", {1, 2}, 4},        // stops after n numbers
      {2, "007   10  ", {7, 10}, 10},
      {1, "2147483647", {INT_MAX}, 10},
      {1, "99999999999", {INT_MAX}, 11},      // held at the end of the range
      {2, long_run, {INT_MAX, INT_MAX}, 150},  // 100 digits, then the other 50
      {0, "12", {}, 0},
  };
  for (const IntCase& c : cases) {
    std::vector<int> extracted;
    int position = EXTR_N_INT(c.n, c.input, extracted);
    SCOPED_TRACE("n=" + std::to_string(c.n) + " input \"" + c.input + "\"");
    EXPECT_EQ(c.position, position);
    // The vector goes in empty, so the function must size it itself. This check and the next stop
    // the test before the loop could index past the end.
    ASSERT_GE(extracted.size(), static_cast<size_t>(std::max(c.n, 0)) + 1);
    ASSERT_EQ(static_cast<int>(c.values.size()), extracted[0]);
    for (size_t k = 0; k < c.values.size(); k++) EXPECT_EQ(c.values[k], extracted[k + 1]) << "k=" << k + 1;
  }
}

TEST(ExtrNInt, ResetsTheCountOfAnEarlierCall) {
  // The slots are filled with 7 beforehand, so a count left untouched would show as 7, not 0.
  std::vector<int> extracted(10, 7);
  EXTR_N_INT(3, "x", extracted);
  EXPECT_EQ(0, extracted[0]);
}

struct LintCase {
  int n;
  std::string input;
  std::vector<int64_t> values;
  int position;
};

TEST(ExtrNLint, Cases) {
  // Unlike the int scanner, this one takes signs and passes over the rest of a run up to the next
  // blank: "3x" gives 3, "9.5" gives 9, and the scan goes on behind them.
  const LintCase cases[] = {
      {2, "-4 9", {-4, 9}, 4},
      {3, "  +12 3x 9.5", {12, 3, 9}, 12},
      {2, ".5 7", {0, 7}, 4},
      {3, "1 a 2", {1, 0, 2}, 5},  // the run "a" is checked only as the first character
      {2, "x", {}, 0},
      {2, "  ", {}, 2},
      {1, "9223372036854775807", {INT64_MAX}, 19},
      {1, "-9223372036854775808", {INT64_MIN}, 20},
      {1, "99999999999999999999", {INT64_MAX}, 20},
      {1, "12345678901234", {12345678901234}, 14},
      {2, "1 2 3", {1, 2}, 4},
      {4, "3  ", {3}, 3},
  };
  for (const LintCase& c : cases) {
    std::vector<int64_t> extracted;
    int position = EXTR_N_LINT(c.n, c.input, extracted);
    SCOPED_TRACE("n=" + std::to_string(c.n) + " input \"" + c.input + "\"");
    EXPECT_EQ(c.position, position);
    ASSERT_EQ(static_cast<int64_t>(c.values.size()), extracted[0]);
    for (size_t k = 0; k < c.values.size(); k++) EXPECT_EQ(c.values[k], extracted[k + 1]) << "k=" << k + 1;
  }
}

TEST(ExtrNLint, ANumberIsAtMostAHundredCharacters) {
  // The zeros use up the whole length allowed for one number, so "42" has to come out as a second
  // number. Without the cut the run would read as 42 and the count would be 2.
  std::string line = std::string(kMaxNumberLength, '0') + "42 5";
  std::vector<int64_t> extracted;
  int position = EXTR_N_LINT(3, line, extracted);
  ASSERT_EQ(3, extracted[0]);
  EXPECT_EQ(0, extracted[1]);
  EXPECT_EQ(42, extracted[2]);
  EXPECT_EQ(5, extracted[3]);
  EXPECT_EQ(static_cast<int>(line.size()), position);
}

struct PathCase {
  std::string input;
  // No value means the function gave no result, which differs from an empty text: as a file name,
  // "les/" gives "" but "" gives no value.
  std::optional<std::string> expected;
};

TEST(Paths, PathFromString) {
  // The directory comes back with "/" for every backslash and a closing "/". It gets "./" in front
  // unless it starts with ".", "/" or a capital drive letter.
  const PathCase cases[] = {
      {"les/a.txt", "./les/"},
      {"a.txt", "./"},
      {"D:\\l\\a.txt", "D:/l/"},
      {"../l/a.txt", "../l/"},
      {"./l/a.txt", "./l/"},
      {"/home/u/a.txt", "/home/u/"},
      {"\\x\\a.txt", "/x/"},
      {"les\\sub/a.txt", "./les/sub/"},
      {"  les/a.txt", "./les/"},       // leading blanks skipped
      {"  /a.txt", "/"},
      {"D:a/b", "D:a/"},
      {"d:\\x", "./d:/"},              // only an upper-case drive letter
      {"les/", "./les/"},
      {" / a", "/"},
      {"   ", "./"},
      {"", std::nullopt},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(c.expected, PATH_FROM_STRING(c.input)) << "input \"" << c.input << "\"";
  }
}

TEST(Paths, FileNameFromString) {
  const PathCase cases[] = {
      {"les\\a.txt", "a.txt"},
      {"les/sub\\a.txt", "a.txt"},
      {"les\\sub/a.txt", "a.txt"},
      {"a.txt", "a.txt"},
      {"/x/a b.txt", "a b.txt"},
      {"les/", ""},
      {"", std::nullopt},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(c.expected, FILE_NAME_FROM_STRING(c.input)) << "input \"" << c.input << "\"";
  }
}

TEST(Paths, RmPathFromString) {
  const PathCase cases[] = {
      {"les/a.txt", "&/a.txt"},
      {"/x/y/a.txt", "&/a.txt"},
      {"les\\a.txt", "&/les\\a.txt"},  // only "/" separates here
      {"a.txt", "&/a.txt"},
      {"x/", "&/"},
      {"", std::nullopt},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(c.expected, RM_PATH_FROM_STRING(c.input)) << "input \"" << c.input << "\"";
  }
}

TEST(Blancs, ResizeString) {
  struct ResizeCase {
    int lssd;
    std::string input;
    std::string expected;
    std::string trace;  // standard output
  };
  // Runs of blanks shrink to one blank at the least, from the left: "a   b   c" has 9 characters,
  // so a length of 6 takes two blanks from the first run and one from the second. If that is not
  // enough the text is cut, and j in the trace is the length after shrinking: "a  b" to 2 shrinks
  // to 3, then is cut to "a ".
  const ResizeCase cases[] = {
      {6, "a  b", "a  b  ", ""},
      {3, "a  b", "a b", ""},
      {4, "a  b", "a  b", ""},
      {5, "a   b   c", "a b c", ""},
      {7, "a   b   c", "a b   c", ""},   // runs on the left go first
      {6, "a   b   c", "a b  c", ""},
      {3, " a  ", " a ", ""},
      {2, "a  b", "a ", "error RESIZE_STRING j=3 lssd=2 \n"},
      {3, "abcdef", "abc", "error RESIZE_STRING j=6 lssd=3 \n"},
      {3, "", "   ", ""},
      {0, "", "", ""},
      {0, "ab", "", "error RESIZE_STRING j=2 lssd=0 \n"},
      {-2, "ab", "", "error RESIZE_STRING j=2 lssd=-2 \n"},
  };
  for (const ResizeCase& c : cases) {
    std::string s = c.input;
    // The capture has to surround the call alone; rows with an empty trace thereby also check that
    // nothing is printed.
    testing::internal::CaptureStdout();
    RESIZE_STRING(c.lssd, s);
    std::string out = testing::internal::GetCapturedStdout();
    SCOPED_TRACE("lssd=" + std::to_string(c.lssd) + " input \"" + c.input + "\"");
    EXPECT_EQ(c.expected, s);
    EXPECT_EQ(c.trace, out);
  }
}

}  // namespace

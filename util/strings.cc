// Small text helpers: numbers from a line, the parts of a path, blanks.
#include "util/strings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

bool IS_BLANC(char c) { return c == ' '; }

size_t SKIP_BLANCS(std::string_view s, size_t i) {
  while (i < s.size() && IS_BLANC(s[i])) i++;
  return i;
}

namespace {

bool IS_DIGIT(char c) { return c >= '0' && c <= '9'; }

bool IS_SEPARATOR(char c) { return c == '/' || c == '\\'; }

// Steps 1 and 2 shared by both extractions: the count is 0 and the position
// is that of the first non-blank character; false when that character cannot
// start a number (or the text holds nothing but blanks).
template <typename T>
bool START_EXTRACTION(int n, std::string_view s, std::vector<T>& i_extracted, size_t& i) {
  size_t needed = static_cast<size_t>(std::max(n, 0)) + 1;
  if (i_extracted.size() < needed) i_extracted.resize(needed);
  i_extracted[0] = 0;
  i = SKIP_BLANCS(s, 0);
  if (i >= s.size()) return false;
  char c = s[i];
  return IS_DIGIT(c) || c == '.' || c == '+' || c == '-';
}

// The run of digits at `i`, at most kMaxNumberLength of them, as a decimal
// int; 0 for an empty run. A value beyond the range of int is held at the
// nearest end of the range instead of wrapping.
int READ_DIGITS(std::string_view s, size_t& i) {
  int64_t value = 0;
  int length = 0;
  while (i < s.size() && IS_DIGIT(s[i]) && length < kMaxNumberLength) {
    if (value <= INT_MAX) value = value * 10 + (s[i] - '0');
    i++;
    length++;
  }
  return static_cast<int>(std::min<int64_t>(value, INT_MAX));
}

}  // namespace

int EXTR_N_INT(int n, std::string_view s, std::vector<int>& i_extracted) {
  size_t i = 0;
  if (!START_EXTRACTION(n, s, i_extracted, i)) return static_cast<int>(i);
  int k = 1;
  for (; k <= n && i < s.size(); k++) {
    if (!IS_DIGIT(s[i])) {
      // A sign or a point is never consumed: every remaining value reads as
      // an empty run of digits.
      for (; k <= n; k++) i_extracted[k] = 0;
      break;
    }
    i_extracted[k] = READ_DIGITS(s, i);
    i = SKIP_BLANCS(s, i);
  }
  i_extracted[0] = k - 1;
  return static_cast<int>(i);
}

int EXTR_N_LINT(int n, std::string_view s, std::vector<int64_t>& i_extracted) {
  size_t i = 0;
  if (!START_EXTRACTION(n, s, i_extracted, i)) return static_cast<int>(i);
  int k = 1;
  for (; k <= n && i < s.size(); k++) {
    size_t start = i;
    while (i < s.size() && !IS_BLANC(s[i]) && i - start < static_cast<size_t>(kMaxNumberLength)) i++;
    // strtoll gives 0 when the run does not begin with a number and holds
    // values out of range at LLONG_MIN / LLONG_MAX. The run is at most
    // kMaxNumberLength characters: it is terminated in a buffer of its own.
    char number[kMaxNumberLength + 1];
    const size_t length = i - start;
    s.copy(number, length, start);
    number[length] = '\0';
    i_extracted[k] = strtoll(number, nullptr, 10);
    i = SKIP_BLANCS(s, i);
  }
  i_extracted[0] = k - 1;
  return static_cast<int>(i);
}

std::optional<std::string> PATH_FROM_STRING(const std::string& string) {
  if (string.empty()) return std::nullopt;
  size_t first = SKIP_BLANCS(string, 0);
  size_t last = string.find_last_of("/\\");
  if (last == std::string::npos || last < first) return std::string("./");
  std::string path = string.substr(first, last - first + 1);
  std::replace(path.begin(), path.end(), '\\', '/');
  char c = string[first];
  bool drive = c >= 'A' && c <= 'Z' && first + 1 < string.size() && string[first + 1] == ':';
  bool rooted = c == '.' || IS_SEPARATOR(c) || drive;
  if (!rooted) path.insert(0, "./");
  return path;
}

std::optional<std::string> FILE_NAME_FROM_STRING(const std::string& string) {
  if (string.empty()) return std::nullopt;
  size_t last = string.find_last_of("/\\");
  if (last == std::string::npos) return string;
  return string.substr(last + 1);
}

std::optional<std::string> RM_PATH_FROM_STRING(const std::string& path) {
  if (path.empty()) return std::nullopt;
  size_t last = path.rfind('/');
  std::string name = last == std::string::npos ? path : path.substr(last + 1);
  return "&/" + name;
}

void RESIZE_STRING(int lssd, std::string& ss) {
  size_t target = static_cast<size_t>(std::max(lssd, 0));
  if (ss.size() <= target) {
    ss.resize(target, ' ');
    return;
  }
  // Drop the second and following blanks of each run, from the left, until
  // the text has lost its surplus.
  size_t surplus = ss.size() - target;
  size_t j = 0;
  for (size_t i = 0; i < ss.size(); i++) {
    if (surplus > 0 && i > 0 && IS_BLANC(ss[i]) && IS_BLANC(ss[i - 1])) {
      surplus--;
      continue;
    }
    ss[j++] = ss[i];
  }
  ss.resize(j);
  if (ss.size() > target) {
    printf("error RESIZE_STRING j=%d lssd=%d \n", static_cast<int>(j), lssd);
    ss.resize(target);
  }
}

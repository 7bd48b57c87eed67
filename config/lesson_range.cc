// Range members found from a directory listing.
#include "config/lesson_range.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>

namespace {

// The digits of a member stand for an int: a longer run names no member.
constexpr size_t kMaxMemberDigits = 10;

// The number written by the digits of `name` from position `from`, when
// they are in plain decimal (no leading zero) and followed by `after` (the
// rest of the name, or its next characters).
std::optional<int64_t> MEMBER_NUMBER(const std::string& name, size_t from,
                                     const std::string& after, bool whole) {
  size_t to = from;
  while (to < name.size() && isdigit(static_cast<unsigned char>(name[to]))) ++to;
  const size_t digits = to - from;
  if (digits == 0 || digits > kMaxMemberDigits) return std::nullopt;
  if (digits > 1 && name[from] == '0') return std::nullopt;
  if (whole ? name.compare(to, std::string::npos, after) != 0
            : name.compare(to, after.size(), after) != 0) {
    return std::nullopt;
  }
  int64_t n = 0;
  for (size_t k = from; k < to; ++k) n = n * 10 + (name[k] - '0');
  if (n > INT_MAX) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::vector<std::string>> LIST_RANGE_DIR(const std::string& dir) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) {
    if (errno == ENOENT || errno == ENOTDIR) return std::vector<std::string>();
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
  closedir(d);
  return names;
}

void FOR_EACH_RANGE_MEMBER(const std::optional<std::vector<std::string>>& names,
                           const std::string& head, const std::string& after, bool whole, int n1,
                           int n2, const std::function<void(int64_t)>& member) {
  const int step = n1 <= n2 ? 1 : -1;
  if (!names) {
    for (int64_t n = n1;; n += step) {
      member(n);
      if (n == n2) break;
    }
    return;
  }
  const int64_t low = std::min(n1, n2);
  const int64_t high = std::max(n1, n2);
  std::vector<int64_t> present;
  for (const std::string& name : *names) {
    if (name.compare(0, head.size(), head) != 0) continue;
    std::optional<int64_t> n = MEMBER_NUMBER(name, head.size(), after, whole);
    if (n && *n >= low && *n <= high) present.push_back(*n);
  }
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());
  if (step < 0) std::reverse(present.begin(), present.end());
  for (int64_t n : present) member(n);
}

// Tag syntax: the untagged test, tag reading and the tag lessons' test.
#include "schedule/tags.h"

#include "store/entry_line.h"
#include "util/accents.h"

#include <algorithm>
#include <optional>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The word of `s` that begins at `i` and ends at the next blank or at `end`.
std::string_view word_at(std::string_view s, int i, int end) {
  int j = i;
  while (j < end && s[static_cast<size_t>(j)] != ' ') ++j;
  return s.substr(static_cast<size_t>(i), static_cast<size_t>(j - i));
}

int skip_blanks(std::string_view s, int i, int end) {
  while (i < end && s[static_cast<size_t>(i)] == ' ') ++i;
  return i;
}

}  // namespace

bool IS_NUMBER_WORD(std::string_view word) {
  // A lone "Q" or "R" fails here, so TAGGED_WORD_LINE reads it as a tag.
  if (word.size() < 2 || (word[0] != 'Q' && word[0] != 'R')) return false;
  for (size_t k = 1; k < word.size(); ++k) {
    if (!is_digit(word[k])) return false;
  }
  return true;
}

int NOTAG(std::string_view s) {
  const size_t l = s.size();
  if (l == 0) return 1;
  size_t j = 1;
  // The search also looks inside words: "* Quiz" gives 0 because no digit follows the Q.
  size_t q = s.find('Q', 1);
  if (q != std::string_view::npos) {
    if (q + 1 >= l || !is_digit(s[q + 1])) return 0;
    j = s.find(' ', q);
    if (j == std::string_view::npos) return 1;
  }
  // Without a Q word j is still 1 and the whole section is searched; otherwise an R word standing
  // before the Q word is not looked at.
  size_t r = s.find('R', j);
  if (r != std::string_view::npos) {
    if (r + 1 >= l || !is_digit(s[r + 1])) return 0;
    j = s.find(' ', r);
    if (j == std::string_view::npos) return 1;
  }
  while (j < l && s[j] == ' ') ++j;
  return j >= l ? 1 : 0;
}

int TAGGED_WORD_LINE(int& i, int lssd, std::string_view ssd, std::string& tag) {
  const int end = std::min(lssd, static_cast<int>(ssd.size()));
  int k = skip_blanks(ssd, i, end);
  // A third number word in a row becomes a tag itself: "Q1 R2 Q3 noun" gives "* Q3 *", then "*
  // noun *" on the next call.
  for (int passed = 0; passed < kMaxNumberWordsBeforeTag; ++passed) {
    if (k >= end) break;
    std::string_view word = word_at(ssd, k, end);
    if (!IS_NUMBER_WORD(word)) break;
    k = skip_blanks(ssd, k + static_cast<int>(word.size()), end);
  }
  if (k >= end) {
    i = k;
    tag = kBlankTag;
    return 0;
  }
  // The word up to its blank, at most kMaxTagChars characters, appended at
  // once; a "*" in it becomes a blank.
  const int word_end = std::min(end, k + kMaxTagChars);
  const int start = k;
  while (k < word_end && ssd[static_cast<size_t>(k)] != ' ') ++k;
  tag.assign("* ");
  tag.append(ssd.data() + start, static_cast<size_t>(k - start));
  // Done before the closing "*" is added and past the opening one. The tag table numbers its tags
  // by counting "*", so one left inside would shift every later number.
  std::replace(tag.begin() + 2, tag.end(), '*', ' ');
  tag += " *";
  // After a cut at kMaxTagChars nothing is skipped, and the next call resumes inside the same
  // word. Trailing blanks are consumed here, so they yield no extra blank tag.
  k = skip_blanks(ssd, k, end);
  i = k;
  return k < end ? 1 : 0;
}

bool TAG_TEST(std::string& line, const std::string& ss_tag) {
  const std::optional<std::string_view> tail = ENTRY_LINE_TAIL(line);
  if (!tail) return false;
  // The tag section runs from the "*" that opens the tail.
  const size_t second = static_cast<size_t>(tail->data() - line.data()) - 1;
  std::string section = line.substr(second);
  RM_ACCENTS(section);
  line.replace(second, std::string::npos, section);
  if (ss_tag.empty()) return NOTAG(std::string_view(line).substr(second)) != 0;
  line += ' ';
  return line.find(ss_tag, second) != std::string::npos;
}

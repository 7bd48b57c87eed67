// Recognising the kinds of line in a lesson file.
#include "store/lesson_lines.h"

namespace {

bool CONTAINS(std::string_view s, std::string_view what) {
  return s.find(what) != std::string_view::npos;
}

// Returns s.size() when nothing but blanks is left, so a caller must test the result before
// indexing with it.
size_t SKIP_LESSON_BLANKS(std::string_view s, size_t i) {
  while (i < s.size() && IS_LESSON_BLANK(s[i])) i++;
  return i;
}

// Position just after the "#" of an entry head and its blanks; npos when `s`
// is not an entry head.
size_t AFTER_HEAD_MARK(std::string_view s) {
  if (!IS_ENTRY_HEAD(s)) return std::string_view::npos;
  // The inner call finds the "#" that IS_ENTRY_HEAD has proved is there, and + 1 steps over it:
  // for "  # der" it gives 2, and the outer call goes from 3 to 4.
  return SKIP_LESSON_BLANKS(s, SKIP_LESSON_BLANKS(s, 0) + 1);
}

}  // namespace

bool IS_LESSON_BLANK(char c) { return c == ' ' || c == '\t'; }

// Plain ranges keep this independent of the locale; an accented letter fails them all and so ends
// an alias.
bool IS_ALIAS_CHAR(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

bool IS_ALIAS_LINE(std::string_view s) { return CONTAINS(s, kAliasMarker); }

std::string ALIAS_FROM_LINE(std::string_view s) {
  size_t mark = s.find(kAliasMarker);
  if (mark == std::string_view::npos) return std::string();
  size_t start = SKIP_LESSON_BLANKS(s, mark + kAliasMarker.size());
  size_t end = start;
  while (end < s.size() && IS_ALIAS_CHAR(s[end])) end++;
  return std::string(s.substr(start, end - start));
}

bool IS_BLOCK_LINE(std::string_view s) { return CONTAINS(s, kBlockMarker); }

bool IS_TEXT_BLOCK_LINE(std::string_view s) {
  // The "#" must be the very first character here, while IS_ENTRY_HEAD lets blanks precede it.
  return !s.empty() && s[0] == '#' && CONTAINS(s, kTextBlockMarker);
}

bool IS_ENTRY_HEAD(std::string_view s) {
  size_t i = SKIP_LESSON_BLANKS(s, 0);
  if (i >= s.size() || s[i] != '#') return false;
  // Seven "#" contain six, so the block test keeps out text-block lines too.
  return !IS_REFERENCE_LINE(s) && !IS_BLOCK_LINE(s);
}

bool IS_NAMELESS_HEAD(std::string_view s) {
  size_t i = AFTER_HEAD_MARK(s);
  return i != std::string_view::npos && i == s.size();
}

std::optional<std::string> ENTRY_HEAD_NAME(std::string_view s) {
  size_t i = AFTER_HEAD_MARK(s);
  if (i == std::string_view::npos) return std::nullopt;
  // A "*" right after the blanks, as in "# * x", gives an empty name, which is not the same as
  // nullopt.
  size_t star = s.find('*', i);
  if (star == std::string_view::npos) return std::nullopt;
  std::string name;
  for (; i < star; i++) {
    if (IS_LESSON_BLANK(s[i])) {
      // The empty() test must come first, since back() on an empty string is undefined. A TAB also
      // becomes a space: "#der", two TABs, "Hund *" gives "der Hund ".
      if (name.empty() || name.back() != ' ') name += ' ';
    } else {
      name += s[i];
    }
  }
  return name;
}

std::optional<std::string> ENTRY_HEAD_TAIL(std::string_view s) {
  size_t i = AFTER_HEAD_MARK(s);
  if (i == std::string_view::npos) return std::nullopt;
  size_t star = s.find('*', i);
  if (star == std::string_view::npos) return std::nullopt;
  // A "*" that ends the line gives an empty tail, not nullopt. Blanks stay as they are, unlike in
  // the name.
  return std::string(s.substr(star + 1));
}

bool IS_REFERENCE_LINE(std::string_view s) { return s.size() >= 2 && s[0] == '#' && s[1] == '#'; }

bool IS_QUESTION_LINE(std::string_view s) { return CONTAINS(s, kQuestionMarker); }

bool IS_RESPONSE_LINE(std::string_view s) { return CONTAINS(s, kResponseMarker); }

bool IS_COMMENT_LINE(std::string_view s) {
  size_t i = SKIP_LESSON_BLANKS(s, 0);
  // An alias line such as "!# de1" passes as well, so a reader that must tell them apart also
  // needs IS_ALIAS_LINE.
  return i < s.size() && s[i] == '!';
}

bool IS_SOUND_LINE(std::string_view s) { return IS_SOUND_RANGE_LINE(s) || IS_WHOLE_SOUND_LINE(s); }

bool IS_SOUND_RANGE_LINE(std::string_view s) {
  // substr shortens itself to the line's length, so lines under three characters need no size
  // check.
  return (!s.empty() && s[0] == kSoundAnyLead) || s.substr(0, kSoundRangeLead.size()) == kSoundRangeLead;
}

bool IS_WHOLE_SOUND_LINE(std::string_view s) {
  return (!s.empty() && s[0] == kSoundAnyLead) || s.substr(0, kSoundWholeLead.size()) == kSoundWholeLead;
}

bool IS_END_LINE(std::string_view s) { return CONTAINS(s, kEndMarker); }

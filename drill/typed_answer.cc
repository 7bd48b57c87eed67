// Typed answers compared letter by letter with the expected text.
#include "drill/typed_answer.h"

#include <glib.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "util/accents.h"
#include "util/encoding.h"

namespace {

// Costs of the alignment: an accent difference is cheaper than another
// letter, which is cheaper than a letter dropped and another added.
constexpr int kAccentCost = 1;
constexpr int kWrongCost = 3;
constexpr int kGapCost = 2;

constexpr Typed_letter kBlank = ' ';
// First value past the CP1252 bytes; foreign letters start far above it, at kForeignLetter.
constexpr Typed_letter kByteEnd = 0x100;

bool IS_TYPED_BLANK(Typed_letter c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The lower case of a CP1252 letter; any other letter as it is.
Typed_letter LOWER_LETTER(Typed_letter c) {
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  // Capitals here sit 0x20 below their small letters: 0xC9 becomes 0xE9. 0xD7 is the
  // multiplication sign, which has no case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
  }
}

// The letter without its accent (lower case in, lower case out).
Typed_letter PLAIN_LETTER(Typed_letter c) {
  // Foreign letters must leave here: the cast to char below would cut them down to an unrelated
  // byte.
  if (c >= kByteEnd || c < 0x80) return c;
  std::string s(1, static_cast<char>(c));
  RM_ACCENTS(s);
  // One letter in must give one letter out, so a result of another length is dropped and the
  // letter keeps its accent.
  if (s.size() != 1) return c;
  return static_cast<unsigned char>(s[0]);
}

std::vector<Typed_letter> PLAIN_LETTERS(const std::vector<Typed_letter>& letters) {
  std::vector<Typed_letter> plain;
  for (Typed_letter c : letters) plain.push_back(PLAIN_LETTER(c));
  return plain;
}

int SUBSTITUTION_COST(Typed_letter expected, Typed_letter typed) {
  if (expected == typed) return 0;
  if (PLAIN_LETTER(expected) == PLAIN_LETTER(typed)) return kAccentCost;
  return kWrongCost;
}

// The least-cost alignment of `typed` on `expected` (Levenshtein with a
// backtrace), and its cost.
std::vector<Typed_step> ALIGN(const std::vector<Typed_letter>& expected, const std::vector<Typed_letter>& typed,
                              int* cost_out) {
  const size_t n = expected.size();
  const size_t m = typed.size();
  // cost[i][j] is the least cost of aligning the first i expected letters with the first j typed
  // ones. Row 0 and column 0 hold only gaps, as one side is still empty there.
  std::vector<std::vector<int>> cost(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = 1; i <= n; i++) cost[i][0] = static_cast<int>(i) * kGapCost;
  for (size_t j = 1; j <= m; j++) cost[0][j] = static_cast<int>(j) * kGapCost;
  for (size_t i = 1; i <= n; i++) {
    for (size_t j = 1; j <= m; j++) {
      // Expected "chat" and typed "cat" cost 2, one gap for the h. Expected "cat" and typed "cut"
      // cost 3 as one replaced letter, not 4 as two gaps.
      cost[i][j] = std::min({cost[i - 1][j - 1] + SUBSTITUTION_COST(expected[i - 1], typed[j - 1]),
                             cost[i - 1][j] + kGapCost, cost[i][j - 1] + kGapCost});
    }
  }
  if (cost_out != nullptr) *cost_out = cost[n][m];
  std::vector<Typed_step> steps;
  size_t i = n;
  size_t j = m;
  while (i > 0 || j > 0) {
    // The walk goes back from the far corner and takes the diagonal first when costs tie. Expected
    // "aa" and typed "a" therefore match on the last a, and the first a is the missing one.
    if (i > 0 && j > 0 && cost[i][j] == cost[i - 1][j - 1] + SUBSTITUTION_COST(expected[i - 1], typed[j - 1])) {
      const int c = SUBSTITUTION_COST(expected[i - 1], typed[j - 1]);
      // The mark is read back from the cost, so the accent and wrong costs must stay different
      // from each other and from 0.
      const Typed_mark mark = c == 0 ? Typed_mark::same : c == kAccentCost ? Typed_mark::accent : Typed_mark::wrong;
      steps.push_back({mark, typed[j - 1]});
      i--;
      j--;
    } else if (j > 0 && cost[i][j] == cost[i][j - 1] + kGapCost) {
      steps.push_back({Typed_mark::inserted, typed[j - 1]});
      j--;
    } else {
      // i is above 0 here: with i at 0 the row holds only typed gaps, so the branch above has
      // already taken the step.
      steps.push_back({Typed_mark::missing, expected[i - 1]});
      i--;
    }
  }
  // The walk collected the steps from the last letter to the first.
  std::reverse(steps.begin(), steps.end());
  return steps;
}

std::string UTF8_OF_LETTER(Typed_letter c) {
  if (c < kByteEnd) return UTF8_FROM_CP1252(std::string(1, static_cast<char>(c)));
  // g_unichar_to_utf8 writes at most 6 bytes and no ending nul; the zeroed buffer supplies it.
  gchar text[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(c - kForeignLetter), text);
  return text;
}

std::string ESCAPED(const std::string& text) {
  // GLib allocates the escaped text, so it is copied into a string before g_free.
  gchar* escaped = g_markup_escape_text(text.c_str(), -1);
  std::string out = escaped;
  g_free(escaped);
  return out;
}

}  // namespace

std::vector<Typed_letter> TYPED_NORMAL(const std::vector<Typed_letter>& letters) {
  std::vector<Typed_letter> out;
  bool blank_pending = false;
  for (Typed_letter c : letters) {
    if (IS_TYPED_BLANK(c)) {
      // A blank is only remembered here, and written when a letter follows. Runs at either end
      // thus vanish: "  Le   Chat " becomes "le chat".
      blank_pending = !out.empty();
      continue;
    }
    if (blank_pending) out.push_back(kBlank);
    blank_pending = false;
    out.push_back(LOWER_LETTER(c));
  }
  return out;
}

std::vector<Typed_letter> LETTERS_OF_CP1252(const std::string& cp1252) {
  std::vector<Typed_letter> out;
  // Through unsigned char, because a signed char 0xE9 would widen to 0xFFFFFFE9 and match no
  // letter.
  for (char c : cp1252) out.push_back(static_cast<unsigned char>(c));
  return out;
}

std::vector<Typed_letter> LETTERS_OF_UTF8(const std::string& utf8) {
  std::vector<Typed_letter> out;
  const char* p = utf8.c_str();
  const char* end = p + utf8.size();
  while (p < end) {
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    // GLib returns -1 for an invalid sequence and -2 for one cut short. Only one byte is consumed,
    // so reading resumes at the very next byte.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      out.push_back(static_cast<unsigned char>(*p));
      p++;
      continue;
    }
    const char* next = g_utf8_next_char(p);
    std::optional<std::string> byte = CP1252_FROM_UTF8_STRICT(std::string(p, next));
    // A character that fits one CP1252 byte is stored as that byte, so a typed e acute (two bytes
    // in UTF-8) becomes 0xE9 and equals the expected letter.
    if (byte && byte->size() == 1) {
      out.push_back(static_cast<unsigned char>((*byte)[0]));
    } else {
      out.push_back(kForeignLetter + c);
    }
    p = next;
  }
  return out;
}

std::vector<std::vector<Typed_letter>> TYPED_ALTERNATIVES(const std::string& expected) {
  std::vector<std::vector<Typed_letter>> out;
  std::string part;
  // The loop runs one step past the end so that the last part is closed like the others: "chat,
  // chien;" gives "chat" and "chien", and the empty part after ";" is dropped.
  for (size_t i = 0; i <= expected.size(); i++) {
    if (i == expected.size() || expected[i] == ',' || expected[i] == ';') {
      std::vector<Typed_letter> normal = TYPED_NORMAL(LETTERS_OF_CP1252(part));
      if (!normal.empty()) out.push_back(normal);
      part.clear();
    } else {
      part += expected[i];
    }
  }
  // Keeps at least one alternative for COMPARE_TYPED to choose from; it may itself be empty when
  // the expected text is empty or blank.
  if (out.empty()) out.push_back(TYPED_NORMAL(LETTERS_OF_CP1252(expected)));
  return out;
}

Typed_result COMPARE_TYPED(const std::string& expected_cp1252, const std::string& typed_utf8) {
  const std::vector<Typed_letter> typed = TYPED_NORMAL(LETTERS_OF_UTF8(typed_utf8));
  const std::vector<std::vector<Typed_letter>> alternatives = TYPED_ALTERNATIVES(expected_cp1252);
  Typed_result result;
  int best = std::numeric_limits<int>::max();
  for (const std::vector<Typed_letter>& alternative : alternatives) {
    Typed_verdict verdict = Typed_verdict::wrong;
    if (alternative == typed) {
      verdict = Typed_verdict::right;
    } else if (PLAIN_LETTERS(alternative) == PLAIN_LETTERS(typed)) {
      verdict = Typed_verdict::accent;
    }
    int cost = 0;
    std::vector<Typed_step> steps = ALIGN(alternative, typed, &cost);
    // A better verdict wins; within one verdict, the nearer alternative.
    const bool better = static_cast<int>(verdict) < static_cast<int>(result.verdict) ||
                        (verdict == result.verdict && cost < best);
    if (better || result.expected.empty()) {
      result.verdict = verdict;
      result.expected = alternative;
      result.steps = std::move(steps);
      best = cost;
    }
  }
  return result;
}

std::string TYPED_MARKUP(const std::vector<Typed_step>& steps) {
  std::string out;
  for (const Typed_step& step : steps) {
    // The letter is escaped before the span is put around it, so a typed "<" shows as text while
    // the span stays markup.
    const std::string letter = ESCAPED(UTF8_OF_LETTER(step.letter));
    switch (step.mark) {
      case Typed_mark::same: out += letter; break;
      case Typed_mark::accent:
        out += std::string("<span foreground=\"") + kTypedAccentColour + "\" underline=\"single\">" + letter + "</span>";
        break;
      case Typed_mark::wrong:
        out += std::string("<span foreground=\"") + kTypedWrongColour + "\" underline=\"single\">" + letter + "</span>";
        break;
      case Typed_mark::inserted:
        out += std::string("<span foreground=\"") + kTypedWrongColour +
               "\" underline=\"single\" strikethrough=\"true\">" + letter + "</span>";
        break;
      case Typed_mark::missing:
        // The step holds the expected letter, but only the placeholder is shown in its place.
        out += std::string("<span foreground=\"") + kTypedWrongColour + "\" underline=\"single\">" +
               ESCAPED(kMissingPlaceholder) + "</span>";
        break;
    }
  }
  return out;
}

std::string UTF8_OF_LETTERS(const std::vector<Typed_letter>& letters, bool escaped) {
  std::string out;
  for (Typed_letter c : letters) out += UTF8_OF_LETTER(c);
  return escaped ? ESCAPED(out) : out;
}

// Typed answers compared with the expected text, without a display: the
// normalisation, the alternatives, the accent near miss, and the letter
// by letter comparison as Pango markup.
#ifndef LOMEK_DRILL_TYPED_ANSWER_H
#define LOMEK_DRILL_TYPED_ANSWER_H

#include <cstdint>
#include <string>
#include <vector>

// A letter of a compared text: a CP1252 byte (below 0x100), or a character
// that CP1252 lacks, typed by the user, as kForeignLetter plus its code
// point, so that it never equals a CP1252 letter.
using Typed_letter = uint32_t;
constexpr Typed_letter kForeignLetter = 0x1000000;

// The verdict of a comparison: the text matched, it matched once accents
// are left aside (a near miss the user decides), or it did not.
enum class Typed_verdict { right, accent, wrong };

// How a letter of the comparison is shown.
enum class Typed_mark {
  same,      // as expected
  accent,    // the expected letter but for its accent
  wrong,     // typed in place of another letter
  inserted,  // typed where the expected text has nothing
  missing,   // expected, not typed (shown as kMissingPlaceholder)
};

struct Typed_step {
  Typed_mark mark;
  Typed_letter letter;  // the typed letter; the expected one when missing
};

// `letters` normalised for comparison: lower case (CP1252 letters too),
// blanks at the ends dropped, every inner run of blanks one blank.
std::vector<Typed_letter> TYPED_NORMAL(const std::vector<Typed_letter>& letters);

// The letters of CP1252 text, and of UTF-8 text as typed (each character
// that CP1252 holds as its byte, any other as kForeignLetter plus its code
// point; bytes that are no UTF-8 as themselves).
std::vector<Typed_letter> LETTERS_OF_CP1252(const std::string& cp1252);
std::vector<Typed_letter> LETTERS_OF_UTF8(const std::string& utf8);

// The alternatives of an expected text (CP1252, accent notation decoded):
// its parts between "," and ";", each TYPED_NORMAL, empty ones left out;
// the whole text normalised when no part is left.
std::vector<std::vector<Typed_letter>> TYPED_ALTERNATIVES(const std::string& expected);

// The comparison of a typed text with the expected one.
struct Typed_result {
  Typed_verdict verdict = Typed_verdict::wrong;
  std::vector<Typed_letter> expected;  // the alternative compared with (normalised)
  std::vector<Typed_step> steps;       // the typed text, letter by letter, aligned on it
};

// Compares `typed_utf8` with `expected_cp1252`: right when it equals an
// alternative, accent when it equals one once accents are folded away,
// else wrong. The alternative shown is the matching one, else the nearest
// (fewest changes); the steps align the typed text on it (least changes,
// an accent difference counting less than another letter).
Typed_result COMPARE_TYPED(const std::string& expected_cp1252, const std::string& typed_utf8);

// The placeholder shown for a missing letter.
constexpr const char* kMissingPlaceholder = "_";
// Colours of the marked letters (Pango colour names).
constexpr const char* kTypedWrongColour = "#c00000";
constexpr const char* kTypedAccentColour = "#c06000";

// The steps as Pango markup (UTF-8): same letters plain; wrong, inserted
// and missing letters in kTypedWrongColour, underlined (an inserted one
// struck through as well); accent differences in kTypedAccentColour,
// underlined. Every letter is escaped for markup.
std::string TYPED_MARKUP(const std::vector<Typed_step>& steps);

// Letters as UTF-8 text, escaped for markup when `escaped`.
std::string UTF8_OF_LETTERS(const std::vector<Typed_letter>& letters, bool escaped = false);

#endif  // LOMEK_DRILL_TYPED_ANSWER_H

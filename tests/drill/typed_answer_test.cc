// Typed answers compared with the expected text: the verdicts, the
// alternatives, the accent near miss, the letter by letter markup, and the
// preferences file that keeps the mode.
#include "drill/typed_answer.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <fstream>
#include <string>

#include "drill/typed_prefs.h"
#include "support/test_support.h"

namespace {

// Turns a verdict into a word, so that a failed comparison prints "accent" against "wrong" where a
// scoped enum has no printed form of its own.
const char* VerdictName(Typed_verdict v) {
  // No default case, so that a compiler that warns on switches can point at an enumerator added
  // later; the return after the switch serves a value that matches none.
  switch (v) {
    case Typed_verdict::right: return "right";
    case Typed_verdict::accent: return "accent";
    case Typed_verdict::wrong: return "wrong";
  }
  return "?";
}

TEST(TypedAnswer, TheVerdictFollowsCaseBlanksAlternativesAndAccents) {
  struct Case {
    const char* expected;  // CP1252, the notation decoded
    const char* typed;     // UTF-8
    Typed_verdict verdict;
    const char* shown;     // the alternative compared with, UTF-8
  };
  // A wrong answer is still reported against one alternative, and not simply the first: "the houn"
  // gives "the hound", not "the dog". The literal "M\xFC" "de" is in two pieces because a hex
  // escape takes every hex digit after it, and d and e are hex digits.
  const Case cases[] = {
      {"der Hund", "der Hund", Typed_verdict::right, "der hund"},
      {"der Hund", "  DER   hund ", Typed_verdict::right, "der hund"},
      {"der Hund", "der\tHund", Typed_verdict::right, "der hund"},
      {"der Hund", "derHund", Typed_verdict::wrong, "der hund"},
      {"der Hund", "die Hund", Typed_verdict::wrong, "der hund"},
      {"der Hund", "", Typed_verdict::wrong, "der hund"},
      {"the dog, the hound", "the hound", Typed_verdict::right, "the hound"},
      {"the dog; the hound", "the dog", Typed_verdict::right, "the dog"},
      {"the dog, the hound", "the houn", Typed_verdict::wrong, "the hound"},
      {"caf\xE9", "caf\xC3\xA9", Typed_verdict::right, "caf\xC3\xA9"},
      {"caf\xE9", "CAF\xC3\x89", Typed_verdict::right, "caf\xC3\xA9"},
      {"caf\xE9", "cafe", Typed_verdict::accent, "caf\xC3\xA9"},
      {"cafe", "caf\xC3\xA9", Typed_verdict::accent, "cafe"},
      {"M\xFC" "de, caf\xE9", "cafe", Typed_verdict::accent, "caf\xC3\xA9"},
      {"\x9C" "uvre", "\xC5\x93uvre", Typed_verdict::right, "\xC5\x93uvre"},
      // A character that CP1252 lacks never matches a CP1252 letter.
      {"cafe", "caf\xC4\x97", Typed_verdict::wrong, "cafe"},
      // A text of separators alone is its one alternative.
      {",", ",", Typed_verdict::right, ","},
      {",", "", Typed_verdict::wrong, ","},
  };
  for (const Case& c : cases) {
    const Typed_result r = COMPARE_TYPED(c.expected, c.typed);
    EXPECT_STREQ(VerdictName(c.verdict), VerdictName(r.verdict)) << c.expected << " / " << c.typed;
    // The text compared with comes back in lower case, so "der Hund" is expected here as "der
    // hund".
    EXPECT_EQ(c.shown, UTF8_OF_LETTERS(r.expected)) << c.expected << " / " << c.typed;
  }
}

TEST(TypedAnswer, TheMarkupMarksEachDifferenceAndEscapesTheText) {
  const std::string red = std::string("<span foreground=\"") + kTypedWrongColour + "\" underline=\"single\">";
  const std::string orange = std::string("<span foreground=\"") + kTypedAccentColour + "\" underline=\"single\">";
  const std::string struck =
      std::string("<span foreground=\"") + kTypedWrongColour + "\" underline=\"single\" strikethrough=\"true\">";
  struct Case {
    const char* expected;
    const char* typed;
    std::string markup;
  };
  // The markup shows what was typed, not the right spelling: "hand" for "hund" marks the a. A
  // letter left out has nothing to show, so an underscore stands in its place, as in "hun_". Of a
  // doubled letter the first is struck out: "hunnd" gives "hu", a struck n, then "nd".
  const Case cases[] = {
      {"hund", "hund", "hund"},
      {"hund", "hand", "h" + red + "a</span>nd"},
      {"hund", "hun", "hun" + red + "_</span>"},
      {"hund", "hunnd", "hu" + struck + "n</span>nd"},
      {"caf\xE9", "cafe", "caf" + orange + "e</span>"},
      {"a<b&c", "a<b&c", "a&lt;b&amp;c"},
      {"a<b", "a>b", "a" + red + "&gt;</span>b"},
  };
  for (const Case& c : cases) {
    const Typed_result r = COMPARE_TYPED(c.expected, c.typed);
    const std::string markup = TYPED_MARKUP(r.steps);
    EXPECT_EQ(c.markup, markup) << c.expected << " / " << c.typed;
  }
  // Typed markup is data: it stays text, and the whole line parses.
  const std::string markup = TYPED_MARKUP(COMPARE_TYPED("x", "<i>b</i>").steps);
  EXPECT_EQ(std::string::npos, markup.find("<i>")) << markup;
  // A length of -1 means the text ends at its null byte; the outputs are all null because only the
  // success of the parse matters.
  EXPECT_TRUE(pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr)) << markup;
}

TEST(TypedPrefs, TheModeIsKeptAndAnUnreadableFileMeansOff) {
  TempDir dir(true);
  // This read must come before the first write, as it counts on the file not being there yet.
  EXPECT_FALSE(READ_TYPED_PREF(kPrefsFile)) << "no file";
  ASSERT_TRUE(WRITE_TYPED_PREF(kPrefsFile, true));
  EXPECT_TRUE(READ_TYPED_PREF(kPrefsFile));
  EXPECT_EQ("type on\n", ReadFileBytes(kPrefsFile));
  ASSERT_TRUE(WRITE_TYPED_PREF(kPrefsFile, false));
  EXPECT_FALSE(READ_TYPED_PREF(kPrefsFile));
  // The last text begins with a valid "type on" line and must still read as off.
  for (const char* text : {"", "type maybe\n", "\x01\x02garbage", "type on\ntype off\n"}) {
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the next line reads it. Opening it also empties the file of the previous text.
    std::ofstream(kPrefsFile, std::ios::binary) << text;
    EXPECT_FALSE(READ_TYPED_PREF(kPrefsFile)) << text;
  }
  // A carriage return before the line feed is accepted on reading, though writing gives a line
  // feed alone. The loop left a file that reads as off, so the true below can come only from this
  // text.
  std::ofstream(kPrefsFile, std::ios::binary) << "type on\r\n";
  EXPECT_TRUE(READ_TYPED_PREF(kPrefsFile));
  // A directory that cannot be written to: the write fails, nothing else.
  EXPECT_FALSE(WRITE_TYPED_PREF("no-such-dir/lomek_prefs", true));
}

}  // namespace

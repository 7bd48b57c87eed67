// Decoding of the accent notation, French spacing and accent folding.
#include "util/accents.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "support/test_support.h"

namespace {

struct Case {
  std::string input;
  std::string expected;
};

std::string Decoded(std::string s) {
  DECODE_ACCENTS(s);
  return s;
}

std::string Decoded1(std::string s) {
  DECODE1_ACCENTS(s);
  return s;
}

std::string Folded(std::string s) {
  RM_ACCENTS(s);
  return s;
}

// The notation table: sign and letter after the backslash, CP1252 result.
const std::map<std::pair<char, char>, std::string>& NotationTable() {
  static const std::map<std::pair<char, char>, std::string> table = {
      {{'`', 'a'}, "\xE0"}, {{'\'', 'a'}, "\xE1"}, {{'^', 'a'}, "\xE2"}, {{'~', 'a'}, "\xE3"},
      {{':', 'a'}, "\xE4"}, {{'a', 'e'}, "\xE6"},  {{',', 'c'}, "\xE7"}, {{'`', 'e'}, "\xE8"},
      {{'\'', 'e'}, "\xE9"}, {{'^', 'e'}, "\xEA"}, {{':', 'e'}, "\xEB"}, {{'^', 'i'}, "\xEE"},
      {{':', 'i'}, "\xEF"}, {{'~', 'n'}, "\xF1"},  {{'^', 'o'}, "\xF4"}, {{':', 'o'}, "\xF6"},
      {{'`', 'u'}, "\xF9"}, {{'^', 'u'}, "\xFB"},  {{':', 'u'}, "\xFC"}, {{'`', 'A'}, "\xC0"},
      {{'^', 'A'}, "\xC2"}, {{'`', 'E'}, "\xC8"},  {{'\'', 'E'}, "\xC9"}, {{'^', 'E'}, "\xCA"},
      {{':', 'E'}, "\xCB"}, {{'A', 'E'}, "\xC6"},  {{',', 'C'}, "\xC7"}, {{'^', 'I'}, "\xCE"},
      {{':', 'I'}, "\xCF"}, {{'~', 'N'}, "\xD1"},  {{'^', 'O'}, "\xD4"}, {{':', 'O'}, "\xD6"},
      {{'`', 'U'}, "\xD9"}, {{'^', 'U'}, "\xDB"},  {{':', 'U'}, "\xDC"}, {{'o', 'e'}, "oe"},
      {{'O', 'E'}, "OE"},
  };
  return table;
}

TEST(DecodeAccents, EveryRowOfTheNotationTable) {
  ASSERT_EQ(37u, NotationTable().size());
  for (const auto& [notation, code] : NotationTable()) {
    std::string input = std::string("x\\") + notation.first + notation.second + "y";
    EXPECT_TRUE(SameBytes("x" + code + "y", Decoded(input))) << "input " << Printable(input);
  }
}

TEST(DecodeAccents, EverySignWithEveryOtherLetterIsNotRecognised) {
  // Not recognised: the backslash stays, the sign is dropped, the letter is
  // read on as plain text.
  const std::string signs = "`'^:~,";
  for (char sign : signs) {
    for (int k = 0; k < 52; k++) {
      char letter = static_cast<char>(k < 26 ? 'a' + k : 'A' + k - 26);
      auto row = NotationTable().find({sign, letter});
      std::string expected = row != NotationTable().end() ? row->second : std::string("\\") + letter;
      std::string input = std::string("\\") + sign + letter;
      EXPECT_TRUE(SameBytes(expected, Decoded(input))) << "input " << Printable(input);
    }
  }
}

TEST(DecodeAccents, WalkCases) {
  const Case cases[] = {
      {"caf\\'e", "caf\xE9"},
      {"\\oeuvre", "oeuvre"},
      {"\\OEuvre", "OEuvre"},
      {"\\\\n", "\\n"},            // two backslashes give one
      {"\\\\'e", "\\'e"},          // the way to write the notation itself
      {"a\\qz", "a\\z"},           // unrecognised: the character after the backslash goes
      {"\\'i\\`o\\'u\\:A\\'A", "\\i\\o\\u\\A\\A"},
      {"\\Oe", "\\e"},
      {"a\\q", "aq"},              // backslash second to last: dropped
      {"x\\'", "x'"},
      {"ab\\", "ab"},              // backslash last: dropped
      {"\\", ""},
      {"\\'e\\`a\\^o", "\xE9\xE0\xF4"},
      {"\x93mot\x94", "\"mot\""},
      {"\x91x\x92", "'x'"},
      {"a\x96" "b", "a-b"},
      {"\x97\x80\xE9\xFF\xA0", "\x97\x80\xE9\xFF\xA0"},  // other bytes as they are
      {"a\tb", "a        b"},
      {"\t\\'e", "        \xE9"},
      {"Quoi ?", "Quoi ?"},        // no French spacing here
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameBytes(c.expected, Decoded(c.input))) << "input " << Printable(c.input);
  }
}

TEST(DecodeAccents, TroAccentAdvancesBothPositions) {
  struct PositionCase {
    std::string text;
    size_t i_after;
    size_t j_after;
    std::string written;
  };
  const PositionCase cases[] = {
      {"\\'e", 3, 1, "\xE9"},
      {"\\oe", 3, 2, "oe"},
      {"\\qz", 2, 1, "\\"},
      {"\\'", 1, 0, ""},  // fewer than two characters after the backslash
  };
  for (const PositionCase& c : cases) {
    std::string s = c.text;
    size_t i = 0;
    size_t j = 0;
    TRO_ACCENT(i, j, s);
    EXPECT_EQ(c.i_after, i) << "input " << Printable(c.text);
    ASSERT_EQ(c.j_after, j) << "input " << Printable(c.text);
    EXPECT_TRUE(SameBytes(c.written, s.substr(0, j))) << "input " << Printable(c.text);
  }
}

TEST(DecodeAccents, FrenchSpacing) {
  const Case cases[] = {
      {"\xAB mot \xBB", "\xAB\xA0mot\xA0\xBB"},
      {"Quoi ?", "Quoi\xA0?"},
      {"< x >", "<\xA0x\xA0>"},
      {"\" x \"", "\"\xA0x\xA0\""},
      {"\x93 mot \x94", "\"\xA0mot\xA0\""},  // after the quote replacement
      {"a \" b", "a \"\xA0" "b"},           // an opening quote takes the blank after only
      {"x ; y : z ! w", "x\xA0; y\xA0: z\xA0! w"},
      {"a  ?", "a \xA0?"},                  // only the blank right before
      {"\xAB  x", "\xAB\xA0 x"},            // only the blank right after
      {" ?", "\xA0?"},
      {"? x", "? x"},                       // first character: nothing before it
      {"x <", "x <"},                       // last character: nothing after it
      {"Quoi\t?", "Quoi       \xA0?"},
      {"\\'e ?", "\xE9\xA0?"},
      {"caf\\'e !", "caf\xE9\xA0!"},
      {"\\ ?", "\\?"},                      // the blank was dropped with the notation
      {"a-b", "a-b"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameBytes(c.expected, Decoded1(c.input))) << "input " << Printable(c.input);
  }
}

// The folding table: bytes that change and what they become.
std::string FoldedByte(unsigned char c) {
  if (c >= 0xE0 && c <= 0xE5) return "a";
  if (c == 0xE7) return "c";
  if (c >= 0xE8 && c <= 0xEB) return "e";
  if (c == 0xEE || c == 0xEF) return "i";
  if (c == 0xF1) return "n";
  if (c == 0xF4 || c == 0xF6) return "o";
  if (c == 0xF9 || c == 0xFB || c == 0xFC) return "u";
  if (c == 0xC7) return "C";
  if (c >= 0xC8 && c <= 0xCB) return "E";
  if (c == 0xCE || c == 0xCF) return "I";
  if (c == 0xD1) return "N";
  if (c == 0xD4 || c == 0xD6) return "O";
  if (c == 0xD9 || c == 0xDB || c == 0xDC) return "U";
  if (c == 0xE6) return "ae";
  if (c == 0xC6) return "AE";
  return std::string(1, static_cast<char>(c));
}

TEST(RmAccents, EveryByteFoldsByTheTable) {
  for (int c = 1; c < 256; c++) {
    if (c == '\\') continue;
    std::string input = "<" + std::string(1, static_cast<char>(c)) + ">";
    EXPECT_TRUE(SameBytes("<" + FoldedByte(static_cast<unsigned char>(c)) + ">", Folded(input)))
        << "byte " << c;
  }
}

TEST(RmAccents, WalkCases) {
  const Case cases[] = {
      {"\\'el\\`eve", "eleve"},
      {"\xE9l\xE8ve", "eleve"},
      {"el\\`eve", "eleve"},
      {"c\xE6sar", "caesar"},                  // one byte longer
      {"\xC6on \xE6 \xC6", "AEon ae AE"},
      {"\xE6\\'\xE6", "aeae"},
      {"\xC0 \xC2 \xC5 \xEC\xED\xF2\xF3\xF5\xFA\xFD\xFF\xF8\xDF", "\xC0 \xC2 \xC5 \xEC\xED\xF2\xF3\xF5\xFA\xFD\xFF\xF8\xDF"},
      {"\xC9T\xC9 \xE9t\xE9", "ETE ete"},      // case is kept
      {"\\'x\\,c\\~n\\:A\\'A", "xcnAA"},        // any letter after a sign
      {"\\'\xE9", "\xE9"},                     // the letter after a sign is written as it is
      {"\\ae\\AE\\oe\\OE", "aeAEoeOE"},
      {"\\Oe", "\\e"},
      {"a\\qz", "a\\z"},
      {"\\\\n", "\\n"},
      {"a\\q", "aq"},
      {"ab\\", "ab"},
      {"\x93mot\x94", "\x93mot\x94"},          // quotes are left to the display
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameBytes(c.expected, Folded(c.input))) << "input " << Printable(c.input);
  }
}

TEST(RmAccents, NotationAndLettersCompareEqual) {
  for (const auto& [notation, code] : NotationTable()) {
    std::string written = std::string("\\") + notation.first + notation.second;
    // Folding changes only bytes above 0xC5: the letters of \`A and \^A
    // (0xC0, 0xC2) stay as they are, while their notation folds to A.
    std::string expected = code == "\xC0" || code == "\xC2" ? std::string("A") : Folded(code);
    EXPECT_TRUE(SameBytes(expected, Folded(written))) << "notation " << written;
  }
}

TEST(RmAccents, WorkAccentCountsLigatures) {
  std::string s = "\xE6x\xC6\xE9";
  int nb = 0;
  for (size_t i = 0; i < s.size(); i++) WORK_ACCENT(i, nb, s);
  EXPECT_EQ(2, nb);
  EXPECT_TRUE(SameBytes("\xE6x\xC6" "e", s));
}

TEST(RmAccents, WorkRmAccentAdvancesBothPositions) {
  struct PositionCase {
    std::string text;
    size_t i_after;
    size_t j_after;
    std::string written;
  };
  const PositionCase cases[] = {
      {"\\'e", 3, 1, "e"},
      {"\\~z", 3, 1, "z"},
      {"\\AE", 3, 2, "AE"},
      {"\\qz", 2, 1, "\\"},
      {"\\'", 1, 0, ""},
  };
  for (const PositionCase& c : cases) {
    std::string s = c.text;
    size_t i = 0;
    size_t j = 0;
    WORK_RM_ACCENT(i, j, s);
    EXPECT_EQ(c.i_after, i) << "input " << Printable(c.text);
    ASSERT_EQ(c.j_after, j) << "input " << Printable(c.text);
    EXPECT_TRUE(SameBytes(c.written, s.substr(0, j))) << "input " << Printable(c.text);
  }
}

}  // namespace

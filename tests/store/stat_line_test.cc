// Statistics lines: the twelve-character number field, the four- and
// six-number parsers with their corrections, and the line writers.
#include "store/stat_line.h"

#include "support/test_support.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// A line of fields written as the store writes them: a number centred by
// LNB_12CHAR, or twelve blanks for an empty field; each followed by ";".
std::string Line(const std::vector<std::optional<int64_t>>& fields) {
  std::string line;
  for (const auto& f : fields) line += (f ? LNB_12CHAR(*f) : std::string(12, ' ')) + ";";
  return line;
}

const std::optional<int64_t> kNone;

TEST(LNB_12CHAR, CentresTheNumberInTwelveCharacters) {
  struct Case {
    int64_t nb;
    const char* expected;
  } cases[] = {
      {0, "     0      "},             // 5 blanks, digit, 6 blanks
      {7, "     7      "},
      {120, "    120     "},           // 4, three digits, 5
      {4017, "    4017    "},          // a four-digit day number: 4, digits, 4
      {-1, "     -1     "},            // the minus sign counts
      {12345678901, "12345678901 "},   // eleven digits: no blank before
      {123456789012, "123456789012"},  // twelve digits alone
      {1234567890123, "123456789012"}, // longer: its first twelve characters
      {INT64_MIN, "-92233720368"},
  };
  for (const Case& c : cases) {
    std::string field = LNB_12CHAR(c.nb);
    EXPECT_EQ(field, c.expected) << "nb=" << c.nb;
    EXPECT_EQ(field.size(), 12u) << "nb=" << c.nb;
  }
  // The field written in place is the same text, for every length of
  // number and on both sides of each power of ten.
  std::vector<int64_t> values = {0, -1, -12345678901, INT64_MIN, INT64_MAX};
  for (int64_t power = 1;; power *= 10) {
    for (int64_t near : {power - 1, power, power + 1, 7 * power}) values.push_back(near);
    if (power > INT64_MAX / 10) break;  // 10^18, the last power that fits
  }
  for (int64_t nb : values) {
    char field[12];
    PUT_12CHAR(nb, field);
    EXPECT_EQ(LNB_12CHAR(nb), std::string(field, sizeof field)) << "nb=" << nb;
  }
}

struct Case4 {
  const char* what;
  int64_t date0;
  std::string line;
  std::array<int64_t, 4> expected;
  int result;
};

TEST(CHECK_EXTRACT_4LINT, ReadsAndCorrectsEachField) {
  const std::string sound = "     3      ;     1      ;    400     ;    300     ;";
  const Case4 cases[] = {
      {"four empty fields", 500, kEmptyStatLine, {0, 0, 0, 0}, 0},
      {"four zeros", 500, Line({0, 0, 0, 0}), {0, 0, 0, 0}, 0},
      {"sound line", 500, sound, {3, 1, 400, 300}, 0},
      {"dates equal to today", 500, Line({3, 1, 500, 500}), {3, 1, 500, 500}, 0},
      // A day after today is an error and becomes today; its count stays.
      {"right-answer day in the future", 350, sound, {3, 1, 350, 300}, 1},
      {"wrong-answer day in the future", 350, Line({3, 1, 300, 360}), {3, 1, 300, 350}, 1},
      {"both days in the future", 350, Line({3, 1, 400, 360}), {3, 1, 350, 350}, 1},
      {"days eight days ahead", 500, Line({5, 3, 508, 508}), {5, 3, 500, 500}, 1},
      {"a day in the future without its count is dropped", 350, Line({0, 1, 400, 300}), {0, 1, 0, 300}, 1},
      {"a clock before the first day gives day 0", -3, Line({5, 3, 10, 10}), {5, 3, 0, 0}, 1},
      {"a day without its count is dropped", 500, Line({0, 2, 400, kNone}), {0, 2, 0, 0}, 0},
      {"wrong-answer day without its count", 500, Line({4, 0, 400, 300}), {4, 0, 400, 0}, 0},
      {"51 characters, sound numbers", 500, sound.substr(0, 51), {3, 1, 400, 300}, 1},
      {"53 characters, sound numbers", 500, sound + " ", {3, 1, 400, 300}, 1},
      {"negative right count", 500, Line({-3, 1, 400, 300}), {0, 1, 0, 300}, 1},
      {"negative wrong count", 500, Line({3, -1, 400, 300}), {3, 0, 400, 0}, 1},
      {"negative right day", 500, Line({3, 1, -4, 300}), {3, 1, 0, 300}, 1},
      {"negative wrong day", 500, Line({3, 1, 400, -2}), {3, 1, 400, 0}, 1},
      {"right and wrong counts are not compared", 500, Line({1, 9, 400, 300}), {1, 9, 400, 300}, 0},
      {"first \";\" one place early", 500,
       "     3     ; " + sound.substr(13), {3, 1, 400, 300}, 1},
      {"stray text in a field keeps the other fields in place", 500,
       "     3      ;    abc     ;    400     ;    300     ;", {3, 0, 400, 0}, 1},
      // A second ";" is stray text too: the fields are read as they stand,
      // and the line is faulty.
      {"a second \";\" after field 1", 500,
       "     3      ;;    1      ;    400     ;    300     ;", {3, 1, 400, 300}, 1},
      {"a second \";\" after field 3", 500,
       "     3      ;     1      ;    400     ;;    300    ;", {3, 1, 400, 300}, 1},
      {"a \";\" put in, moving the fields after it", 500,
       "     3      ;;     1      ;    400     ;    300     ;", {3, 1, 400, 300}, 1},
      {"two numbers in one field", 500,
       "   3   5    ;     1      ;    400     ;    300     ;", {3, 1, 400, 300}, 1},
      {"twelve-digit numbers touching their \";\"", 500,
       "123456789012;123456789012;" + Line({400, 300}), {123456789012, 123456789012, 400, 300}, 0},
      {"empty text", 500, "", {0, 0, 0, 0}, 1},
      {"a plus sign and leading zeros", 500,
       "    +5      ;    007     ;" + Line({400, 300}), {5, 7, 400, 300}, 0},
      {"a point in a field", 500, "    4.5     ;" + Line({1, 400, 300}), {4, 1, 400, 300}, 1},
      {"a right count too large for its field voids it and its day", 500,
       "9223372036854775807;" + Line({1, 400, 300}), {0, 1, 0, 300}, 1},
      {"a wrong count beyond the 64-bit range", 500,
       "     3      ;123456789012345678901234;" + Line({400, 300}), {3, 0, 400, 0}, 1},
      {"thirteen digits in a day", 500, "     3      ;     1      ;1000000000000;    300     ;",
       {3, 1, 0, 300}, 1},
  };
  for (const Case4& c : cases) {
    std::vector<int64_t> got = {77};  // element 0 stays untouched
    int result = CHECK_EXTRACT_4LINT(c.date0, c.line, got);
    SCOPED_TRACE(std::string(c.what) + ": \"" + c.line + "\" today=" + std::to_string(c.date0));
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[0], 77);
    EXPECT_EQ((std::array<int64_t, 4>{got[1], got[2], got[3], got[4]}), c.expected);
    EXPECT_EQ(result, c.result);
  }
}

// A field read in place gives the values that the field-by-field reading
// gives (the same line one character longer is read that way), and a line
// whose fields are blanks around at most one run of digits is sound. Fields: every mix of blanks and one digit, then
// blanks and digits with one other byte at each place.
TEST(CHECK_EXTRACT_4LINT, FieldsReadInPlaceReadAsFieldByField) {
  std::vector<std::string> fields;
  for (unsigned mix = 0; mix < (1u << 12); ++mix) {
    std::string f(12, ' ');
    for (int j = 0; j < 12; ++j) {
      if (mix & (1u << j)) f[static_cast<size_t>(j)] = static_cast<char>('0' + j % 10);
    }
    fields.push_back(f);
  }
  for (char other : {'/', ':', '+', '-', '.', 'a', ';', '\t', '\x1f', '\x7f', '\x80', '\xa0', '\xb9', '\xff', '\0'}) {
    for (const char* base : {"            ", "    42      ", "123456789012"}) {
      for (size_t at = 0; at < 12; ++at) {
        std::string f = base;
        f[at] = other;
        fields.push_back(f);
      }
    }
  }
  const std::string rest = Line({1, 400, 300});
  for (const std::string& f : fields) {
    const std::string line = f + ";" + rest;
    ASSERT_EQ(52u, line.size());
    std::vector<int64_t> in_place(5, 0), by_field(5, 0);
    const int result = CHECK_EXTRACT_4LINT(500, line, in_place);
    EXPECT_EQ(1, CHECK_EXTRACT_4LINT(500, line + " ", by_field));
    SCOPED_TRACE("field \"" + f + "\"");
    EXPECT_EQ(by_field, in_place);
    const size_t b = f.find_first_not_of(' ');
    size_t e = b == std::string::npos ? b : f.find_first_not_of("0123456789", b);
    if (e != std::string::npos) e = f.find_first_not_of(' ', e);
    if (e == std::string::npos) {
      EXPECT_EQ(0, result);
    }
    std::vector<int64_t> viewed(5, 0);
    EXPECT_EQ(result, CHECK_EXTRACT_4LINT_VIEW(500, line, viewed));
    EXPECT_EQ(in_place, viewed);
  }
}

TEST(CHECK_EXTRACT_4LINT, EachFieldPlaceReadsInPlaceAsFieldByField) {
  // Every field place: the same odd or plain field text, the other three
  // fields holding values, read in place and (one blank longer, so the
  // line is read field by field) the general way.
  std::vector<std::string> texts = {"            ", "      7     ", "123456789012", "  1  2      ",
                                    "    42      ", "     9000   ", "999999999999", "0           "};
  for (char other : {'/', ':', '+', '-', '.', 'a', ';', '\t', '\x1f', '\x7f', '\x80', '\xff', '\0'}) {
    for (const char* base : {"            ", "    42      ", "123456789012"}) {
      for (size_t at = 0; at < 12; ++at) {
        std::string f = base;
        f[at] = other;
        texts.push_back(f);
      }
    }
  }
  for (size_t count = 1; count <= 12; ++count) {
    for (size_t lead = 0; lead + count <= 12; ++lead) {
      std::string f(12, ' ');
      for (size_t j = 0; j < count; ++j) f[lead + j] = "908172635440"[j];
      texts.push_back(f);
    }
  }
  const std::vector<std::optional<int64_t>> values = {3, 1, 400, 300};
  for (size_t place = 0; place < 4; ++place) {
    for (const std::string& text : texts) {
      std::string line;
      for (size_t k = 0; k < 4; ++k) line += (k == place ? text : LNB_12CHAR(*values[k])) + ";";
      ASSERT_EQ(52u, line.size());
      SCOPED_TRACE("field " + std::to_string(place + 1) + " \"" + text + "\"");
      std::vector<int64_t> in_place(5, 0), by_field(5, 0), viewed(5, 0);
      const int result = CHECK_EXTRACT_4LINT(500, line, in_place);
      EXPECT_EQ(1, CHECK_EXTRACT_4LINT(500, line + " ", by_field));
      EXPECT_EQ(by_field, in_place);
      EXPECT_EQ(result, CHECK_EXTRACT_4LINT_VIEW(500, line, viewed));
      EXPECT_EQ(in_place, viewed);
    }
  }
}

struct Case6 {
  const char* what;
  std::string line;
  std::array<int64_t, 6> expected;
  int result;
};

TEST(CHECK_EXTRACT_6LINT, ReadsAndCorrectsBothDirections) {
  const int64_t today = 500;
  const Case6 cases[] = {
      {"QR only, RQ empty", Line({5, 2, 400, kNone, kNone, kNone}), {5, 2, 400, 0, 0, 500}, 0},
      {"all empty: days read as today", Line({kNone, kNone, kNone, kNone, kNone, kNone}),
       {0, 0, 500, 0, 0, 500}, 0},
      {"sound line", Line({5, 2, 400, 4, 1, 300}), {5, 2, 400, 4, 1, 300}, 0},
      {"QR wrong above total", Line({2, 5, 400, 3, 1, 450}), {0, 0, 500, 3, 1, 450}, 1},
      {"RQ wrong above total", Line({5, 2, 400, 1, 3, 450}), {5, 2, 400, 0, 0, 500}, 1},
      // A day after today is an error and becomes today; the counts stay.
      {"QR day in the future", Line({5, 2, 600, 4, 1, 300}), {5, 2, 500, 4, 1, 300}, 1},
      {"RQ day in the future", Line({5, 2, 400, 4, 1, 700}), {5, 2, 400, 4, 1, 500}, 1},
      {"negative QR day reads as today", Line({5, 2, -1, 4, 1, 300}), {5, 2, 500, 4, 1, 300}, 1},
      {"negative RQ total", Line({5, 2, 400, -4, 1, 300}), {5, 2, 400, 0, 0, 500}, 1},
      {"negative QR wrong", Line({5, -2, 400, 4, 1, 300}), {5, 0, 400, 4, 1, 300}, 1},
      {"77 characters", Line({5, 2, 400, 4, 1, 300}).substr(0, 77), {5, 2, 400, 4, 1, 300}, 1},
      {"a four-number line", Line({3, 1, 400, 300}), {3, 1, 400, 300, 0, 500}, 1},
  };
  for (const Case6& c : cases) {
    std::vector<int64_t> got;
    int result = CHECK_EXTRACT_6LINT(today, c.line, got);
    SCOPED_TRACE(std::string(c.what) + ": \"" + c.line + "\"");
    ASSERT_GE(got.size(), 7u);
    EXPECT_EQ((std::array<int64_t, 6>{got[1], got[2], got[3], got[4], got[5], got[6]}), c.expected);
    EXPECT_EQ(result, c.result);
  }
}

TEST(StatLineWriters, ValuesLineRoundTripsThroughTheParser) {
  const std::array<int64_t, 4> cases[] = {
      {0, 0, 0, 0}, {3, 1, 400, 300}, {1, 0, 8000, 0}, {123456789012, 5, 400, 399}};
  for (const auto& v : cases) {
    std::string line = STAT_LINE_FROM_VALUES(v[0], v[1], v[2], v[3]);
    SCOPED_TRACE("\"" + line + "\"");
    EXPECT_EQ(line.size(), static_cast<size_t>(kStatLineLength));
    for (int k = 1; k <= 4; k++) EXPECT_EQ(line[13 * k - 1], ';');
    std::vector<int64_t> got;
    EXPECT_EQ(CHECK_EXTRACT_4LINT(9000, line, got), 0);
    EXPECT_EQ((std::array<int64_t, 4>{got[1], got[2], got[3], got[4]}), v);
  }
  EXPECT_EQ(STAT_LINE_FROM_VALUES(3, 1, 400, 300),
            "     3      ;     1      ;    400     ;    300     ;");
}

TEST(StatLineWriters, LineKindsAndEntryKey) {
  EXPECT_TRUE(IS_STAT_ENTRY_LINE("#der Hund *de1 120 * Q1 animal "));
  EXPECT_TRUE(IS_STAT_ENTRY_LINE("#"));
  EXPECT_FALSE(IS_STAT_ENTRY_LINE("##la casa *es1 "));
  EXPECT_FALSE(IS_STAT_ENTRY_LINE(" #x*"));
  EXPECT_TRUE(IS_STAT_REFERENCE_LINE("##la casa *es1 "));
  EXPECT_FALSE(IS_STAT_REFERENCE_LINE("#"));

  EXPECT_TRUE(IS_STAT_ENTRY_LINE("# #x *de1 5 * y "));

  // A head once written as it was read, without statistics lines.
  struct Case {
    const char* line;
    const char* next;
    bool without_stats;
  } cases[] = {
      {"# #x * y ", "#der Hund *de1 20 * ", true},
      {"#   #x * y ", "# END_OF_FILE * 43  ", true},
      {"# #x * y ", "##el gato *es1 ", true},
      {"# #x *de1 5 * y ", kEmptyStatLine, false},  // with its statistics lines
      {"# #x * y ", "", false},                     // the file ends: cut short, not this
      {"#der Hund *de1 20 * ", "#die Katze *de1 40 * ", false},
      {"##x * y ", "#der Hund *de1 20 * ", false},  // a reference line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.without_stats, IS_STAT_HEAD_WITHOUT_STATS(c.line, c.next)) << c.line << " / " << c.next;
  }
}

}  // namespace

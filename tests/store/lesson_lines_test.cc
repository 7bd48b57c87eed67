// The kinds of line in a lesson file, and the name, tail and alias taken
// from them.
#include "store/lesson_lines.h"

#include "support/test_support.h"

#include <optional>
#include <string>

namespace {

// One bit per kind of line.
constexpr unsigned kAlias = 1u << 0;
constexpr unsigned kBlock = 1u << 1;
constexpr unsigned kTextBlock = 1u << 2;
constexpr unsigned kHead = 1u << 3;
constexpr unsigned kNameless = 1u << 4;
constexpr unsigned kReference = 1u << 5;
constexpr unsigned kQuestion = 1u << 6;
constexpr unsigned kResponse = 1u << 7;
constexpr unsigned kComment = 1u << 8;
constexpr unsigned kSound = 1u << 9;
constexpr unsigned kEnd = 1u << 10;

unsigned KindsOf(const std::string& s) {
  return (IS_ALIAS_LINE(s) ? kAlias : 0) | (IS_BLOCK_LINE(s) ? kBlock : 0) |
         (IS_TEXT_BLOCK_LINE(s) ? kTextBlock : 0) | (IS_ENTRY_HEAD(s) ? kHead : 0) |
         (IS_NAMELESS_HEAD(s) ? kNameless : 0) | (IS_REFERENCE_LINE(s) ? kReference : 0) |
         (IS_QUESTION_LINE(s) ? kQuestion : 0) | (IS_RESPONSE_LINE(s) ? kResponse : 0) |
         (IS_COMMENT_LINE(s) ? kComment : 0) | (IS_SOUND_LINE(s) ? kSound : 0) |
         (IS_END_LINE(s) ? kEnd : 0);
}

TEST(LessonLines, KindsOfLine) {
  struct Case {
    const char* line;
    unsigned kinds;
  } cases[] = {
      {"!#   de-1_x more", kAlias | kComment},
      {"# der Hund * Q1 animal", kHead},
      {"#der Hund*", kHead},
      {"   #  Haus *", kHead},
      {"#", kHead | kNameless},
      {"  #   ", kHead | kNameless},
      {"##der Hund *de1", kReference},
      {"# #x * y", kHead},                         // a head whose name begins with "#"
      {" ##x", kHead},                             // a blank before the "##": no reference
      {"###### Vocabulary", kBlock | kReference},  // six "#": a block, no head
      {"# ###### x", kBlock},                      // "######" anywhere
      {"#######", kBlock | kTextBlock | kReference},
      {" #######", kBlock},                        // the text marker begins with "#"
      {"#Q> word", kHead | kQuestion},
      {"Q> der Hund", kQuestion},
      {"  R> the dog", kResponse},
      {"  ! a comment", kComment},
      {"? hund.wav", kSound},
      {"<)) hund.wav 0 100", kSound},
      {"<() hund.wav", kSound},
      {" <() hund.wav", 0},                        // sound lines begin in the first column
      {"<)start)", 0},
      {"text END_OF_FILE more", kEnd},
      {"", 0},
      {"plain text", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KindsOf(c.line), c.kinds) << "\"" << c.line << "\"";
}

// A sound line names a range of a file ("<))"), a whole file ("<()"), or,
// beginning with "?", either: the card display tries both rules on it.
TEST(LessonLines, KindsOfSoundLine) {
  struct Case {
    const char* line;
    bool range, whole;
  } cases[] = {
      {"? hund.wav 0 100", true, true},
      {"?", true, true},
      {"<)) hund.wav 0 100", true, false},
      {"<() hund.wav", false, true},
      {" <() hund.wav", false, false},
      {"<)start)", false, false},
      {"<)", false, false},
      {"Q> ? hund", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.range, IS_SOUND_RANGE_LINE(c.line)) << "\"" << c.line << "\"";
    EXPECT_EQ(c.whole, IS_WHOLE_SOUND_LINE(c.line)) << "\"" << c.line << "\"";
    EXPECT_EQ(c.range || c.whole, IS_SOUND_LINE(c.line)) << "\"" << c.line << "\"";
  }
}

TEST(LessonLines, NameAndTailOfAHead) {
  struct Case {
    const char* line;
    std::optional<std::string> name, tail;
  } cases[] = {
      {"# der Hund * Q1 animal", "der Hund ", " Q1 animal"},
      {"#der Hund*", "der Hund", ""},          // a different entry: no trailing blank
      {"#  der   Hund  *x", "der Hund ", "x"}, // a run of blanks counts as one
      {"#der Hund", std::nullopt, std::nullopt},
      {"##der Hund *de1", std::nullopt, std::nullopt},
      {"# *tag", "", "tag"},
      {"# #x * y", "#x ", " y"},               // a name may begin with "#"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ENTRY_HEAD_NAME(c.line), c.name) << "\"" << c.line << "\"";
    EXPECT_EQ(ENTRY_HEAD_TAIL(c.line), c.tail) << "\"" << c.line << "\"";
  }
}

TEST(LessonLines, AliasOfAnAliasLine) {
  EXPECT_EQ(ALIAS_FROM_LINE("!#   de-1_x more words"), "de-1_x");
  EXPECT_EQ(ALIAS_FROM_LINE("!#es1,"), "es1");
  EXPECT_EQ(ALIAS_FROM_LINE("!#  "), "");
  EXPECT_EQ(ALIAS_FROM_LINE("no alias"), "");
  EXPECT_EQ(ALIAS_FROM_LINE("!# a !# b"), "a");
}

}  // namespace

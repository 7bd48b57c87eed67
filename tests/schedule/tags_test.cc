// Tag syntax: the untagged test, tag reading and the tag lessons' test.
#include "schedule/tags.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Notag, SectionsWithAndWithoutATag) {
  struct Case {
    const char* section;
    int expected;
  };
  const Case cases[] = {
      {"", 1},
      {"*", 1},
      {"* ", 1},
      {"* Q2 R1 ", 1},
      {"* Q3", 1},
      {"* Q3 ", 1},
      {"* R4 ", 1},
      {"* Q2 verb ", 0},
      {"* noun ", 0},
      {"* R1 verb ", 0},
      {"* Question ", 0},   // a Q without a digit after it is a tag
      {"* Rhyme Q1 ", 1},  // the Q search comes first and passes the R of Rhyme
      {"* Q", 0},
      // A word followed by a Q number word counts as untagged: the Q search
      // finds the number word and the section ends after it.
      {"* noun Q2", 1},
      {"* noun Q2 ", 1},
      {"* noun Q2 R1 ", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, NOTAG(c.section)) << "section \"" << c.section << "\"";
}

std::vector<std::string> AllTags(const std::string& section, std::vector<int>* results = nullptr) {
  std::vector<std::string> tags;
  int i = 1;  // after the section's "*"
  std::string tag;
  for (int guard = 0; guard < 20; ++guard) {
    int more = TAGGED_WORD_LINE(i, static_cast<int>(section.size()), section, tag);
    tags.push_back(tag);
    if (results != nullptr) results->push_back(more);
    if (more == 0) break;
  }
  return tags;
}

TEST(TaggedWordLine, ReadsTagsOneAfterAnother) {
  struct Case {
    std::string section;
    std::vector<std::string> tags;
  };
  const std::string w100(100, 'x');
  const Case cases[] = {
      {"* Q1 R2 verb irregular ", {"* verb *", "* irregular *"}},
      {"* Q1 R2 ", {"*   *"}},
      {"*", {"*   *"}},
      {"* noun Q1 ", {"* noun *", "*   *"}},
      {"* a*b ", {"* a b *"}},
      // Only two number words are passed over before a tag.
      {"* Q1 R2 Q3 x", {"* Q3 *", "* x *"}},
      {"* Q1x ", {"* Q1x *"}},
      {"* " + w100 + " ", {"* " + std::string(96, 'x') + " *", "* xxxx *"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.tags, AllTags(c.section)) << "section \"" << c.section << "\"";
  }
}

TEST(TaggedWordLine, ReturnsZeroWithTheLastTag) {
  std::vector<int> results;
  AllTags("* Q1 R2 verb irregular ", &results);
  EXPECT_EQ((std::vector<int>{1, 0}), results);
  results.clear();
  AllTags("* verb", &results);
  EXPECT_EQ((std::vector<int>{0}), results);
}

TEST(TaggedWordLine, ReadsNoFurtherThanTheGivenLength) {
  const std::string section = "* noun verb ";
  int i = 1;
  std::string tag;
  EXPECT_EQ(0, TAGGED_WORD_LINE(i, 7, section, tag));
  EXPECT_EQ("* noun *", tag);
}

TEST(TagTest, RequestedTagsAndTheLineWritten) {
  struct Case {
    std::string line;
    std::string tag;
    bool passes;
    std::string line_after;
  };
  const Case cases[] = {
      {"#Hund *de1 10 * noun ", " noun ", true, "#Hund *de1 10 * noun  "},
      // The requested tag is lower-cased, the section is not.
      {"#Hund *de1 10 * Noun ", " noun ", false, "#Hund *de1 10 * Noun  "},
      // Accents of the section are folded in the line itself.
      {"#\\'ete *fr1 10 * v\\'erbe ", " verbe ", true, "#\\'ete *fr1 10 * verbe  "},
      {"#Hund *de1 10 * Q1 noun verb ", " noun verb ", true, "#Hund *de1 10 * Q1 noun verb  "},
      {"#Hund *de1 10 * nouns ", " noun ", false, "#Hund *de1 10 * nouns  "},
      // A tag text in the key or the alias is not in the section.
      {"#noun *de1 10 * verb ", " noun ", false, "#noun *de1 10 * verb  "},
      // Entries without a tag: nothing appended.
      {"#Hund *de1 10 * Q1 ", "", true, "#Hund *de1 10 * Q1 "},
      {"#Hund *de1 10 * ", "", true, "#Hund *de1 10 * "},
      {"#Hund *de1 10 * noun ", "", false, "#Hund *de1 10 * noun "},
      // Fewer than two "*": never passes.
      {"#Hund *de1 10 noun ", " noun ", false, "#Hund *de1 10 noun "},
      {"#Hund *de1 10 ", "", false, "#Hund *de1 10 "},
      {"#Hund ", "", false, "#Hund "},
      // A line that is no entry line has no tag section, whatever it holds.
      {"Hund *de1 10 * noun ", " noun ", false, "Hund *de1 10 * noun "},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(c.passes, TAG_TEST(line, c.tag)) << "line \"" << c.line << "\" tag \"" << c.tag << "\"";
    EXPECT_EQ(c.line_after, line) << "line \"" << c.line << "\" tag \"" << c.tag << "\"";
  }
}

}  // namespace

// The line of a new lesson added to lomek.conf: where the lesson list ends
// as lomek reads it, and every other byte of the file kept.
#include "import/store_conf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// The word handed to CONF_WITH_LESSON in the tests below: a path from the store's folder, with
// neither indent nor line end, since both are worked out from the text of the configuration. The
// expected texts spell the same word out, so a change here has to be made in them too.
constexpr const char* kWord = "lessons/it.txt";

// Compares whole files before and after, so a byte changed far from the list fails a case as
// surely as a misplaced line does.
TEST(StoreConf, TheLessonsLineGoesBeforeTheEndOfTheListThatLomekReads) {
  struct Case {
    const char* name;
    std::string conf;
    std::string changed;
  };
  // Stands before the list in the first case and is the whole file in the "no list" case, where
  // the new entry has to follow it.
  const std::string settings = "# lomek\nHoriz_pix_total :> 1100 <:\nFont_lesson :> Sans 13 <:\n";
  // The indent of the new line is copied from what stands next to it. After "
  // lessons/spanish.txt" it is three spaces, in an empty list it is the four spaces of the end
  // marker, and after " a.txt b.txt" it is one space while the marker itself moves to column one.
  const std::vector<Case> cases = {
      {"an indented list and its end marker on a line of its own",
       settings + "Which_lesson :>\n   lessons/german.txt\n   lessons/spanish.txt\n<:\n",
       settings + "Which_lesson :>\n   lessons/german.txt\n   lessons/spanish.txt\n   lessons/it.txt\n<:\n"},
      {"comments in the list and after its last word; settings after it",
       "Which_lesson :>\n  # the first lessons\n  lessons/l1->3.txt   # a range\n  # lessons/old.txt\n  <:\n"
       "Path_idx1 :> ./IDX1 <:\n",
       "Which_lesson :>\n  # the first lessons\n  lessons/l1->3.txt   # a range\n  # lessons/old.txt\n"
       "  lessons/it.txt\n  <:\nPath_idx1 :> ./IDX1 <:\n"},
      {"a \"<:\" in a comment does not end the list",
       "Which_lesson :>\nlessons/a.txt # not the end <:\n<: the end\n",
       "Which_lesson :>\nlessons/a.txt # not the end <:\nlessons/it.txt\n<: the end\n"},
      {"the end marker after words: it moves to a line of its own",
       "Which_lesson :>\n a.txt b.txt <:\nVerti_pix_total :> 800 <:\n",
       "Which_lesson :>\n a.txt b.txt \n lessons/it.txt\n<:\nVerti_pix_total :> 800 <:\n"},
      {"an empty list", "Which_lesson :>\n<:\n", "Which_lesson :>\nlessons/it.txt\n<:\n"},
      {"an empty list with an indented end marker", "Which_lesson :>\n    <:\n",
       "Which_lesson :>\n    lessons/it.txt\n    <:\n"},
      {"Pages on one line", "Pages :> lessons/a.txt <:\n", "Pages :> lessons/a.txt \nlessons/it.txt\n<:\n"},
      {"an empty Pages", "Pages :> <:\n", "Pages :> \nlessons/it.txt\n<:\n"},
      {"Pages over lines", "Pages :>\n  a.txt\n  b.txt <:\n", "Pages :>\n  a.txt\n  b.txt \n  lessons/it.txt\n<:\n"},
      {"the last of two lists is the one lomek keeps: Which_lesson",
       "Pages :> a.txt <:\nWhich_lesson :>\n b.txt\n<:\n", "Pages :> a.txt <:\nWhich_lesson :>\n b.txt\n lessons/it.txt\n<:\n"},
      {"the last of two lists: Pages", "Which_lesson :>\n b.txt\n<:\nPages :> a.txt <:\n",
       "Which_lesson :>\n b.txt\n<:\nPages :> a.txt \nlessons/it.txt\n<:\n"},
      {"values over lines and end markers glued to words before the list",
       "Coef_Err :>\n 9 3 2\n 6 10<:\nFont_vocab :> Sans<:\nWhich_lesson :>\n a.txt\n<:\n",
       "Coef_Err :>\n 9 3 2\n 6 10<:\nFont_vocab :> Sans<:\nWhich_lesson :>\n a.txt\n lessons/it.txt\n<:\n"},
      {"settings without a value", "Level_dico 5\nWhich_lesson :>\n a.txt\n<:\n",
       "Level_dico 5\nWhich_lesson :>\n a.txt\n lessons/it.txt\n<:\n"},
      {"CR LF line ends", "# x\r\nWhich_lesson :>\r\n  a.txt\r\n<:\r\n",
       "# x\r\nWhich_lesson :>\r\n  a.txt\r\n  lessons/it.txt\r\n<:\r\n"},
      {"CR line ends", "Which_lesson :>\r  a.txt\r<:\r", "Which_lesson :>\r  a.txt\r  lessons/it.txt\r<:\r"},
      {"no final line end", "Which_lesson :>\n  a.txt\n<:", "Which_lesson :>\n  a.txt\n  lessons/it.txt\n<:"},
      {"no list: a Which_lesson entry at the end", settings,
       settings + "Which_lesson :>\n   lessons/it.txt\n<:\n"},
      {"no list and no final line end", "Font_vocab :> Sans 15 <:",
       "Font_vocab :> Sans 15 <:\nWhich_lesson :>\n   lessons/it.txt\n<:\n"},
      {"no list, CR LF", "Font_vocab :> Sans 15 <:\r\n",
       "Font_vocab :> Sans 15 <:\r\nWhich_lesson :>\r\n   lessons/it.txt\r\n<:\r\n"},
      {"an empty file", "", "Which_lesson :>\n   lessons/it.txt\n<:\n"},
      {"an indent too wide for one read of the line is left out",
       "Which_lesson :>\n" + std::string(90, ' ') + "a.txt\n<:\n",
       "Which_lesson :>\n" + std::string(90, ' ') + "a.txt\nlessons/it.txt\n<:\n"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> changed = CONF_WITH_LESSON(c.conf, kWord);
    // An ASSERT, because the next line dereferences the optional; it also ends the loop, so the
    // cases after a refused one are not run.
    ASSERT_TRUE(changed.has_value()) << c.name;
    EXPECT_TRUE(SameBytes(c.changed, *changed)) << c.name;
  }
}

// A list line longer than one read: the end marker stands in a later piece
// of its line, so the new line goes right before it, with no indent (the
// piece does not begin a line).
TEST(StoreConf, AnEndMarkerInTheSecondPieceOfALongLine) {
  std::string words;
  // Words w0 to w9 take 7 bytes with their space and the later ones 8, so the loop stops after w16
  // with 126 bytes (70 + 7 * 8).
  for (int i = 0; words.size() < 120; i++) words += " w" + std::to_string(i) + ".txt";
  const std::string conf = "Which_lesson :>\n" + words + " <:\n";
  // Measures the whole text, which is 146 bytes here: 16 for the keyword's line, 126 of words and
  // 4 for the marker and its line end.
  ASSERT_GT(conf.size(), 100u);
  // A refusal becomes an empty text through value_or, which fails the comparison instead of
  // dereferencing an empty optional. The space before the marker stays at the end of the words'
  // line.
  EXPECT_TRUE(SameBytes("Which_lesson :>\n" + words + " \nlessons/it.txt\n<:\n", CONF_WITH_LESSON(conf, kWord).value_or("")));
}

// No value is returned for these, so a caller can tell a file it must leave alone from one it may
// rewrite. The neighbours in the table above show how narrow the limits are: Pages may hold words
// on the line of its ":>" where Which_lesson may not, and "Level_dico 5" passes without a ":>"
// where "Horiz_pix_total 1100" does not.
TEST(StoreConf, AFileThatLomekRefusesHasNoEndToFind) {
  struct Case {
    const char* name;
    std::string conf;
  };
  const std::vector<Case> cases = {
      {"words after Which_lesson's \":>\"", "Which_lesson :> a.txt <:\n"},
      {"no end marker", "Which_lesson :>\n a.txt\n"},
      {"a line without a keyword", "Which_lesson :>\n a.txt\n<:\nnonsense\n"},
      {"a blank line", "\nWhich_lesson :>\n a.txt\n<:\n"},
      {"a keyword without \":>\"", "Horiz_pix_total 1100\nWhich_lesson :>\n<:\n"},
      {"a value without its end", "Font_lesson :> Sans\n"},
  };
  for (const Case& c : cases) EXPECT_FALSE(CONF_WITH_LESSON(c.conf, kWord).has_value()) << c.name;
}

}  // namespace

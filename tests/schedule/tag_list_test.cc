// The tag list: the tags of the catalogue, their counts, their order and
// the file "./lomek_ltag".
#include "schedule/tag_list.h"

#include "support/special_store.h"
#include "support/test_support.h"
#include "util/day_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const long T = static_cast<long>(DIFF_JOUR());

Special_entry Tagged(const std::string& key, const std::string& tail, bool qr, bool rq) {
  return {key, tail, qr ? Stats(1, 0, T - 3, 0) : NoStats(), rq ? Stats(0, 1, 0, T - 3) : NoStats()};
}

TEST(TagList, BlankTagFirstThenTheTagsWithAccentsFolded) {
  TempDir dir(true);
  Special_lesson l1{"l1.txt",
                    "a1",
                    {Tagged("e1 ", " z", false, false), Tagged("e2 ", " \\'ecole", true, false),
                     Tagged("e3 ", " ecole", false, true), Tagged("e4 ", " Apple", false, false),
                     Tagged("e5 ", " apple Q1", false, false), Tagged("e6 ", " Q1 R2", true, true),
                     Tagged("e7 ", "", false, false), Tagged("e8 ", " z z", false, true)}};
  Special_lesson l2{"l2.txt", "a2", {Tagged("e9 ", " ecole", true, true)}};
  Special_store s;
  MakeSpecialStore(s, {l1, l2});
  std::vector<std::string> shown;

  const int n = TAG_LIST(&s.book, [&](std::string& line) { shown.push_back(line); });

  EXPECT_EQ(6, n);
  // The accent notation of the first "ecole" is decoded in the file.
  const std::string expected =
      "!   *   * nb=3  QR=1  RQ=1 \n"
      "!   * Apple * nb=1  QR=0  RQ=0 \n"
      "!   * apple * nb=1  QR=0  RQ=0 \n"
      "!   * \xE9"
      "cole * nb=1  QR=1  RQ=0 \n"
      "!   * ecole * nb=2  QR=1  RQ=2 \n"
      "!   * z * nb=3  QR=0  RQ=2 \n";
  EXPECT_TRUE(SameBytes(expected, ReadFileBytes("lomek_ltag")));
  // The card pane is given each line as formed, before it trims and decodes.
  ASSERT_EQ(6u, shown.size());
  EXPECT_EQ(" *   * nb=3  QR=1  RQ=1 ", shown[0]);
  EXPECT_EQ(" * \\'ecole * nb=1  QR=1  RQ=0 ", shown[3]);
}

// The tag of the 10050th entry line of a statistics file is listed.
TEST(TagList, ATagPastTenThousandLinesIsListed) {
  TempDir dir(true);
  Special_lesson l1{"l1.txt", "a1", {}};
  for (int k = 1; k < 10050; ++k) l1.entries.push_back(Tagged("w" + std::to_string(k) + " ", " early", false, false));
  l1.entries.push_back(Tagged("w10050 ", " late", true, false));
  Special_store s;
  MakeSpecialStore(s, {l1});
  EXPECT_EQ(2, TAG_LIST(&s.book, {}));
  EXPECT_TRUE(SameBytes("!   * early * nb=10049  QR=0  RQ=0 \n!   * late * nb=1  QR=1  RQ=0 \n",
                        ReadFileBytes("lomek_ltag")));
}

TEST(TagList, NoLessonGivesAnEmptyFileInPlaceOfTheOldOne) {
  TempDir dir(true);
  WriteFileBytes("lomek_ltag", "!   * old * nb=1  QR=0  RQ=0 \n");
  Special_store s;
  MakeSpecialStore(s, {});
  EXPECT_EQ(0, TAG_LIST(&s.book, {}));
  EXPECT_TRUE(FileExists("lomek_ltag"));
  EXPECT_EQ("", ReadFileBytes("lomek_ltag"));
}

TEST(TagList, EveryTagGoesToTheFileInOrder) {
  TempDir dir(true);
  Special_lesson l1{"l1.txt", "a1", {}};
  // 210 distinct tags, met in reverse order; the table grows past its first
  // capacity many times.
  for (int k = 210; k >= 1; --k) {
    char tag[8];
    snprintf(tag, sizeof tag, "t%03d", k);
    l1.entries.push_back(Tagged("e" + std::to_string(k) + " ", std::string(" ") + tag, false, false));
  }
  Special_store s;
  MakeSpecialStore(s, {l1});
  EXPECT_EQ(210, TAG_LIST(&s.book, {}));
  std::string expected;
  for (int k = 1; k <= 210; ++k) {
    char line[48];
    snprintf(line, sizeof line, "!   * t%03d * nb=1  QR=0  RQ=0 \n", k);
    expected += line;
  }
  EXPECT_TRUE(SameBytes(expected, ReadFileBytes("lomek_ltag")));
}

// A tag of 80 characters makes a list line of more than 99 characters: it
// is listed like any other.
TEST(TagList, ALongTagIsListed) {
  TempDir dir(true);
  const std::string tag(80, 'k');
  Special_store s;
  MakeSpecialStore(s, {{"l1.txt", "a1", {Tagged("e1 ", " " + tag, false, false)}}});
  EXPECT_EQ(1, TAG_LIST(&s.book, {}));
  EXPECT_TRUE(SameBytes("!   * " + tag + " * nb=1  QR=0  RQ=0 \n", ReadFileBytes("lomek_ltag")));
}

// An entry line without its two "*" (a head written without one) carries
// no tag section: it is logged and passed over, the rest is listed.
TEST(TagList, AnEntryLineWithoutItsStarsIsPassedOver) {
  TempDir dir(true);
  Special_lesson l1{"l1.txt",
                    "a1",
                    {Tagged("e1 ", " noun", false, false)},
                    "#lonely \r\n" + NoStats() + "\r\n" + NoStats() + "\r\n#e2 *a1 40 * verb \r\n" + NoStats() +
                        "\r\n" + NoStats() + "\r\n# END_OF_FILE * 60  \r\n"};
  Special_store s;
  MakeSpecialStore(s, {l1});
  EXPECT_EQ(2, TAG_LIST(&s.book, {}));
  EXPECT_TRUE(SameBytes("!   * noun * nb=1  QR=0  RQ=0 \n!   * verb * nb=1  QR=0  RQ=0 \n",
                        ReadFileBytes("lomek_ltag")));
  const std::string log = CloseSpecialLog(s);
  EXPECT_NE(std::string::npos, log.find("Error no detection of #     *  stop \nssd= lonely @@@ \n")) << log;
}

TEST(TagList, ACorrectedStatisticsLineIsLogged) {
  struct Case {
    std::string qr;
    const char* list;
  };
  const Case cases[] = {
      // A line one character short: corrected, and still counts as answered.
      {Stats(1, 0, T - 3, 0).substr(1), "!   * noun * nb=1  QR=1  RQ=0 \n"},
      // A line of the right shape whose day is after today: the day is
      // corrected to today, the count stays, so the entry is answered.
      {Stats(1, 0, T + 5, 0), "!   * noun * nb=1  QR=1  RQ=0 \n"},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    Special_store s;
    MakeSpecialStore(s, {{"l1.txt", "a1", {{"e1 ", " noun", c.qr, NoStats()}}}});
    TAG_LIST(&s.book, {});
    EXPECT_TRUE(SameBytes(c.list, ReadFileBytes("lomek_ltag"))) << c.qr;
    EXPECT_NE(std::string::npos,
              CloseSpecialLog(s).find("TAGS_EXTRACT and CHECK_4LINTsome error in file : fp_class \n"))
        << c.qr;
  }
}

// An entry line that the line reader converts (a byte above 0x7E) is kept
// while statistics lines that also go through the reader are read: the
// tags come from the entry line, the counts from its lines.
TEST(TagList, AConvertedEntryLineKeepsItsTagsOverReadLines) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, {{"l1.txt", "a1",
                        {{"e1 ", " caf\xe9 noun", Stats(1, 0, T - 3, 0).substr(1), Stats(0, 2, 0, T - 1).substr(1)},
                         {"e2 ", " noun", NoStats(), NoStats()}}}});
  EXPECT_EQ(2, TAG_LIST(&s.book, {}));
  EXPECT_TRUE(SameBytes("!   * caf\xe9 * nb=1  QR=1  RQ=1 \n!   * noun * nb=2  QR=1  RQ=1 \n",
                        ReadFileBytes("lomek_ltag")));
}

TEST(TagListLine, AsShown) {
  struct Case {
    std::string line, shown;
  };
  const Case cases[] = {
      {" * noun * nb=1  QR=0  RQ=0 ", " * noun * nb=1  QR=0  RQ=0"},
      {" * \\'ete * nb=12  QR=3  RQ=0 ", " * \xE9te * nb=12  QR=3  RQ=0"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    TAG_LINE_AS_SHOWN(line);
    EXPECT_EQ(c.shown, line) << "line \"" << c.line << "\"";
  }
}

using TagListDeathTest = ::testing::Test;

TEST(TagListDeathTest, DamagedStatisticsFilesStopTheProcess) {
  struct Case {
    Special_lesson lesson;
    const char* message;
  };
  const Case cases[] = {
      {{"l1.txt", "a1", {Fresh("A ")}, "", true}, "n file : ./idx1_old"},
      {{"l1.txt", "a1", {Fresh("A ")}, "#B *a1 99 * \r\n" + NoStats() + "\r\n"}, "TAGS_EXTRACT error 1"},
      {{"l1.txt", "a1", {Fresh("A ")}, "#B *a1 99 * \r\n# END_OF_FILE * 9  \r\n"}, "TAGS_EXTRACT error 1"},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    Special_store s;
    MakeSpecialStore(s, {c.lesson});
    EXPECT_EXIT(
        {
          StdoutToStderr();
          TAG_LIST(&s.book, {});
        },
        ::testing::ExitedWithCode(1), c.message)
        << c.message;
  }
}

}  // namespace

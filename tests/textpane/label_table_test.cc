// Sound labels: recognising label lines, the label table filled from a
// section, and the ranges that a click on a label plays.
#include "textpane/label_table.h"

#include <sys/stat.h>

#include "tests/textpane/pane_fixture.h"
#include "textpane/lesson_text.h"

namespace {

TEST(PerhapsButton, RecognisesALabelAtTheLineStart) {
  struct Case {
    std::string line;
    int result;
    int i0;
    int i1;
  };
  // i0 and i1 are the first and last index of the label, both inclusive: in "  B>12" the label
  // spans 2 to 5. It runs on to the next blank, not just over the digits, so "A>1x>2 y" gives 0 to
  // 5. Only one capital from A to Z directly before ">" and a digit after it make a label; "@" and
  // "[" are the neighbours of that range in ASCII.
  const Case cases[] = {
      {"A>1 Listen.", 1, 0, 2}, {"  B>12", 1, 2, 5},    {"C>3b rest", 1, 0, 3}, {"Z>9", 1, 0, 2},
      {"A>1x>2 y", 1, 0, 5},    {"a>1 x", 0, -1, -1},   {"A>x", 0, -1, -1},     {"A1>", 0, -1, -1},
      {"AB>1", 0, -1, -1},      {"A>", 0, -1, -1},      {"", 0, -1, -1},        {"   ", 0, -1, -1},
      {">1", 0, -1, -1},        {"@>1", 0, -1, -1},     {"[>1", 0, -1, -1},     {"x A>1", 0, -1, -1},
      {"\xC9>1", 0, -1, -1},
  };
  for (const Case& c : cases) {
    // Starting from 99 shows that the call itself writes -1 into both indexes when there is no
    // label.
    int i0 = 99;
    int i1 = 99;
    EXPECT_EQ(c.result, PERHAPS_BUTTON(c.line, i0, i1)) << "[" << c.line << "]";
    EXPECT_EQ(c.i0, i0) << "[" << c.line << "]";
    EXPECT_EQ(c.i1, i1) << "[" << c.line << "]";
  }
}

class LabelTableTest : public PaneFixture {
 protected:
  // Reads the section that begins at the second line of the copy (the
  // first holds "<)start)") and returns the offset reached.
  int64_t Extract(const std::vector<std::string>& lines) {
    WriteCopy(lines);
    FILE* fp = std::fopen("CPY/de.txt", "r");
    std::string ss;
    // The offset just after the first line: "<)start)" has 8 characters and CR LF adds 2, so
    // reading begins at 10. The stream itself is still at its beginning, so nc is what tells the
    // function where the section starts.
    int64_t nc = static_cast<int64_t>(lines[0].size()) + 2;
    EXTRACT_LABEL_BUTTONS(nc, ss, fp, &book);
    std::fclose(fp);
    return nc;
  }

  // Offset of line `n` (from 0) of the CR LF lines.
  static int64_t OffsetOf(const std::vector<std::string>& lines, size_t n) {
    int64_t at = 0;
    for (size_t i = 0; i < n; ++i) at += static_cast<int64_t>(lines[i].size()) + 2;
    return at;
  }
};

// With CR LF counted, the lines begin at 0, 10, 26, 40, 55, 72 and 80. The table keeps 10 for A>1
// and 40 for B>2; the second A>1 line at 55 adds no entry. The offset returned is 80, the line
// after "<)end)".
TEST_F(LabelTableTest, SectionKeepsTheFirstDefinitionLineOfEachLabel) {
  const std::vector<std::string> lines = {"<)start)", "A>1 a.wav 0 10", " a.wav 20 30", "B>2 b.wav 0 0",
                                          "A>1 a.wav 40 50", "<)end)", "after"};
  int64_t nc = Extract(lines);
  EXPECT_EQ(OffsetOf(lines, 6), nc);
  // Each label has a blank on both sides, which lets a lookup tell A>1 from A>12.
  EXPECT_EQ(" A>1 B>2 ", book.s_label.value_or("none"));
  // Element 0 holds the number of labels and the offsets follow from element 1, in the order of
  // s_label. The vector may be longer than the part in use, hence a lower bound instead of an
  // exact size.
  ASSERT_GE(book.nc_label.size(), 3u);
  EXPECT_EQ(2, book.nc_label[0]);
  EXPECT_EQ(OffsetOf(lines, 1), book.nc_label[1]);
  EXPECT_EQ(OffsetOf(lines, 3), book.nc_label[2]);
  EXPECT_EQ("", Log());
}

TEST_F(LabelTableTest, TableGrowsBeyondItsFirstRoom) {
  std::vector<std::string> lines = {"<)start)"};
  for (char c = 'A'; c <= 'K'; ++c) lines.push_back(std::string(1, c) + ">1 f.wav 0 1");
  lines.push_back("<)end)");
  Extract(lines);
  EXPECT_EQ(11, book.nc_label[0]);
  for (int k = 1; k <= 11; ++k) {
    std::string label = std::string(1, static_cast<char>('A' + k - 1)) + ">1";
    EXPECT_EQ(k, WHAT_BUTTON(label, &book)) << label;
    EXPECT_EQ(OffsetOf(lines, static_cast<size_t>(k)), book.nc_label[static_cast<size_t>(k)]) << label;
  }
}

TEST_F(LabelTableTest, SectionWithoutLabelsKeepsTheTableAsItWas) {
  Extract({"<)start)", "no label here", "<)end)"});
  EXPECT_FALSE(book.s_label.has_value());
  EXPECT_EQ(0, WHAT_BUTTON("A>1", &book));

  // The second half starts from a filled table: a section without labels must neither clear it nor
  // change its count.
  book.s_label = std::string(" A>1 ");
  book.nc_label = {1, 5};
  Extract({"<)start)", "<)end)"});
  EXPECT_EQ(1, WHAT_BUTTON("A>1", &book));
}

TEST_F(LabelTableTest, SectionEndingWithTheFileIsLogged) {
  const std::vector<std::string> lines = {"<)start)", "A>1 a.wav 0 10"};
  Extract(lines);
  EXPECT_EQ("EXTRACT_LABEL_BUTTON no <)end) return \n", Log());
  EXPECT_EQ(1, WHAT_BUTTON("A>1", &book));
}

// A>12 is defined before A>1 on purpose: a plain substring search for "A>1" would hit A>12 first
// and answer 1 instead of 2. Fragments, the empty string and a label with a trailing blank must
// give 0.
TEST_F(LabelTableTest, WhatButtonMatchesWholeLabels) {
  Extract({"<)start)", "A>12 f.wav 0 1", "A>1 f.wav 0 1", "B>2 f.wav 0 1", "<)end)"});
  struct Case {
    std::string label;
    int place;
  };
  const Case cases[] = {{"A>12", 1}, {"A>1", 2}, {"B>2", 3}, {"A>", 0}, {">1", 0}, {"", 0}, {"B>2 ", 0}, {"C>3", 0}};
  for (const Case& c : cases) EXPECT_EQ(c.place, WHAT_BUTTON(c.label, &book)) << "[" << c.label << "]";
}

TEST_F(LabelTableTest, NoTableKnowsNoLabel) { EXPECT_EQ(0, WHAT_BUTTON("A>1", &book)); }

// Ranges of a click, with the lesson text read as the pane reads it.
class LabelRangesTest : public PaneFixture {
 protected:
  void SetUp() override {
    // The base class creates lessons/, so it has to run before SOUND/ is made inside it.
    PaneFixture::SetUp();
    mkdir("lessons/SOUND", 0755);
    WriteFileBytes("lessons/dialog.wav", "RIFF");
    WriteFileBytes("lessons/SOUND/other.wav", "RIFF");
  }

  void Show(const std::vector<std::string>& block, bool closed = true) {
    // Reading the lesson is what fills the label table and the lesson's directory in the book;
    // LABEL_SOUND_RANGES depends on both, so a test calls Show before it asks for ranges.
    WriteBlock(block, closed);
    std::vector<Trf_text_piece> pieces;
    ASSERT_TRUE(READ_LESSON_TEXT(&book, pieces));
  }

  // Formats each range as name=path:start-stop; with "?" standing for an empty path, so that a
  // file that was not found shows up in the comparison.
  static std::string Ranges(const std::vector<Trf_sound_range>& ranges) {
    std::string out;
    for (const Trf_sound_range& r : ranges) {
      out += r.name + "=" + (r.path.empty() ? "?" : r.path) + ":" + std::to_string(r.start) + "-" +
             std::to_string(r.stop) + ";";
    }
    return out;
  }

  // The first line is a button in the text, not a definition, since it stands before "<)start)".
  // Inside the section, lines without a label belong to the label above them. A>1 is repeated
  // right after its own lines and again after other labels, to show where a click stops reading.
  const std::vector<std::string> section_ = {
      "A>1 Listen.",
      "<)start)",
      "A>1 dialog.wav 0 88200",
      " dialog.wav 132300 176400",
      "A>1 other.wav 0 0",
      "A>12 dialog.wav 5 6",
      "B>2 other.wav 7 8",
      "  other.wav 9",
      "other.wav",
      "  other.wav 10 11 12",
      "",
      "A>1 dialog.wav 1 2",
      "<)end)",
  };
};

TEST_F(LabelRangesTest, ClickPlaysEveryRangeOfItsLabelInOrder) {
  // A>1 yields its own line, the unlabelled one below it and the directly repeated A>1 line. A>12
  // ends the run, so the later "A>1 dialog.wav 1 2" is not played.
  Show(section_);
  EXPECT_EQ(
      "dialog.wav=lessons/dialog.wav:0-88200;dialog.wav=lessons/dialog.wav:132300-176400;"
      "other.wav=lessons/SOUND/other.wav:0-0;",
      Ranges(LABEL_SOUND_RANGES("A>1", &book)));
  EXPECT_EQ("dialog.wav=lessons/dialog.wav:5-6;", Ranges(LABEL_SOUND_RANGES("A>12", &book)));
  // Lines without two numbers play nothing; more than two use the first two.
  EXPECT_EQ("other.wav=lessons/SOUND/other.wav:7-8;other.wav=lessons/SOUND/other.wav:10-11;",
            Ranges(LABEL_SOUND_RANGES("B>2", &book)));
  EXPECT_EQ("", Log());
}

TEST_F(LabelRangesTest, UnknownLabelPlaysNothing) {
  Show(section_);
  EXPECT_EQ("", Ranges(LABEL_SOUND_RANGES("C>3", &book)));
  EXPECT_EQ("", Log());
}

TEST_F(LabelRangesTest, MissingSoundFileIsLoggedAndTheOthersStillPlay) {
  Show({"<)start)", "A>1 gone.wav 0 10", " dialog.wav 20 30", "<)end)"});
  // The range of the missing file is still returned, with its numbers but an empty path, so a
  // caller has to check the path before playing.
  EXPECT_EQ("gone.wav=?:0-10;dialog.wav=lessons/dialog.wav:20-30;", Ranges(LABEL_SOUND_RANGES("A>1", &book)));
  EXPECT_EQ("cback_button snd_file=gone.wav not found \n", Log());
}

TEST_F(LabelRangesTest, SectionWithoutEndPlaysToTheEndOfTheFile) {
  Show({"<)start)", "A>1 dialog.wav 0 10", " dialog.wav 20 30"}, false);
  EXPECT_EQ("EXTRACT_LABEL_BUTTON no <)end) return \n", Log());
  EXPECT_EQ("dialog.wav=lessons/dialog.wav:0-10;dialog.wav=lessons/dialog.wav:20-30;",
            Ranges(LABEL_SOUND_RANGES("A>1", &book)));
  // Log() returns the whole file, so the line from reading the lesson is still there. The click
  // reads the section again and meets the same missing end, which adds a second line under another
  // name.
  EXPECT_EQ("EXTRACT_LABEL_BUTTON no <)end) return \ncback_button no <)end) return \n", Log());
}

TEST_F(LabelRangesTest, NoOpenLessonCopyIsLogged) {
  Show(section_);
  std::fclose(book.fp);
  // The pointer must be cleared after the close, because TearDown closes any stream that is still
  // set.
  book.fp = nullptr;
  book.exfp = 0;
  EXPECT_EQ("", Ranges(LABEL_SOUND_RANGES("A>1", &book)));
  EXPECT_EQ("cback_button error fp == NULL \n", Log());
}

TEST_F(LabelRangesTest, LineAtTheLabelsOffsetWithoutTheLabelIsLogged) {
  Show(section_);
  // Offset 0 is the line "!# de1". The click checks that the stored offset really leads to its
  // label and otherwise plays nothing.
  book.nc_label[1] = 0;  // the alias line
  EXPECT_EQ("", Ranges(LABEL_SOUND_RANGES("A>1", &book)));
  EXPECT_EQ("cback_button not found button A>1 \n", Log());
}

TEST_F(LabelRangesTest, RangesComeFromTheShownLessonWhileACardOfAnotherIsOpen) {
  Show(section_);
  // The card display now holds another lesson's copy in the book.
  WriteCopy({"#######", "<)start)", "A>1 wrong.wav 1 1", "<)end)", "#######"}, "CPY/es.txt");
  // From here book.fp belongs to es.txt, whose A>1 names wrong.wav. Getting the German ranges
  // shows that the click goes by the lesson last read into the pane, and the final check shows
  // that it leaves the book's stream on es.txt.
  std::fclose(book.fp);
  book.fp = std::fopen("CPY/es.txt", "r");
  EXPECT_EQ(
      "dialog.wav=lessons/dialog.wav:0-88200;dialog.wav=lessons/dialog.wav:132300-176400;"
      "other.wav=lessons/SOUND/other.wav:0-0;",
      Ranges(LABEL_SOUND_RANGES("A>1", &book)));
  EXPECT_TRUE(SAME_OPEN_FILE(book.fp, "CPY/es.txt"));
}

TEST_F(LabelRangesTest, SearchStartsWhereTheLastFileOfTheClickWasFound) {
  // other.wav is found in the lesson's SOUND/ directory (place 4); the next
  // file of the same click is then looked for there first.
  WriteFileBytes("lessons/SOUND/dialog.wav", "RIFF");
  Show({"<)start)", "A>1 dialog.wav 0 1", " other.wav 2 3", " dialog.wav 4 5", "<)end)"});
  EXPECT_EQ(
      "dialog.wav=lessons/dialog.wav:0-1;other.wav=lessons/SOUND/other.wav:2-3;"
      "dialog.wav=lessons/SOUND/dialog.wav:4-5;",
      Ranges(LABEL_SOUND_RANGES("A>1", &book)));
  // The place outlives the click: the last dialog.wav was taken from SOUND/ although
  // lessons/dialog.wav exists too, and the next search will begin at 4 again.
  EXPECT_EQ(4, book.snd_place);
}

// Both files hold the same byte, so a comparison by content would wrongly match "b", while "./a"
// is another spelling of the same file. A null stream and a missing path simply give false.
TEST(SameOpenFile, ComparesTheFileNotThePath) {
  TempDir dir(true);
  WriteFileBytes("a", "1");
  WriteFileBytes("b", "1");
  FILE* fp = std::fopen("a", "r");
  EXPECT_TRUE(SAME_OPEN_FILE(fp, "a"));
  EXPECT_TRUE(SAME_OPEN_FILE(fp, "./a"));
  EXPECT_FALSE(SAME_OPEN_FILE(fp, "b"));
  EXPECT_FALSE(SAME_OPEN_FILE(fp, "missing"));
  EXPECT_FALSE(SAME_OPEN_FILE(nullptr, "a"));
  std::fclose(fp);
}

}  // namespace

// The lesson text as the pane lays it out, read without a display:
// paragraphs, blank lines, leading characters, buttons, label sections and
// the use of the book's lesson copy handle.
#include "textpane/lesson_text.h"

#include "tests/textpane/pane_fixture.h"
#include "textpane/label_table.h"
#include "util/encoding.h"

namespace {

// The pieces as one text, each button shown as [label].
std::string Shown(const std::vector<Trf_text_piece>& pieces) {
  std::string out;
  for (const Trf_text_piece& p : pieces) out += p.button ? "[" + p.text + "]" : p.text;
  return out;
}

class LessonTextTest : public PaneFixture {
 protected:
  // The copy stays open in book.fp afterwards, so a second Read in the same test reuses that
  // stream unless the test closes it first.
  std::string Read() {
    std::vector<Trf_text_piece> pieces;
    EXPECT_TRUE(READ_LESSON_TEXT(&book, pieces));
    return Shown(pieces);
  }
};

TEST_F(LessonTextTest, ExampleLessonShowsParagraphButtonAndHidesTheSection) {
  WriteBlock({"Bonjour tout le monde.", "A>1 \\'Ecoute la phrase.", "<)start)", "A>1 dialog.wav 0 88200",
              " dialog.wav 132300 176400", "<)end)"});
  std::string shown = Read();
  // The literal is split after \xC9 because the following "c" is a hex digit and would be taken
  // into the escape. The section itself shows nothing, but it ends the paragraph, and the end of
  // the block adds the last newline.
  EXPECT_TRUE(SameBytes(Header() + "Bonjour tout le monde.\n[A>1] \xC9" "coute la phrase.\n\n", shown));
  EXPECT_EQ(1, WHAT_BUTTON("A>1", &book));
  EXPECT_EQ("", Log());
}

struct LayoutCase {
  std::vector<std::string> block;
  bool closed;
  std::string expected;  // after the header lines
};

// Puts each line in angle brackets, so that blank lines and outer spaces can be seen in a failure
// message.
std::string Lines(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += "<" + s + ">";
  return out;
}

TEST_F(LessonTextTest, ParagraphRules) {
  // Plain lines are trimmed and joined by one blank. A first empty line ends the paragraph, and
  // each further one in a row shows as a line of three spaces. A line starting with "2)", "." or
  // "<" begins a new line, and the dot itself is dropped; a leading comma is dropped as well, but
  // its line is joined. A button always starts a new line, and the following text is joined
  // without a blank if the button stood alone. Only a closed block turns a trailing empty line
  // into an extra newline.
  const LayoutCase cases[] = {
      {{"one", "two"}, true, "one two\n"},
      {{"   lead   ", " trail "}, true, "lead trail\n"},
      {{"one", "", "two"}, true, "one\ntwo\n"},
      {{"one", "", "", "", "two"}, true, "one\n   \n   \ntwo\n"},
      {{"", "x"}, true, "\nx\n"},
      {{"one", ""}, true, "one\n\n"},
      {{"one", "2) Sentence"}, true, "one\n2) Sentence\n"},
      {{"one", ". dot"}, true, "one\ndot\n"},
      {{"one", "  .dot"}, true, "one\ndot\n"},
      {{"one", "<x"}, true, "one\n<x\n"},
      {{"one", ", more"}, true, "one more\n"},
      {{"one", "  ,more"}, true, "one more\n"},
      {{"A>1 Listen.", "more"}, true, "\n[A>1] Listen. more\n"},
      {{"  B>12 x  "}, true, "\n[B>12] x\n"},
      {{"A>1", "next"}, true, "\n[A>1]next\n"},
      {{"A>1 a", "B>2 b"}, true, "\n[A>1] a\n[B>2] b\n"},
      {{"A>1 a", "", "b"}, true, "\n[A>1] a\nb\n"},
      {{"a>1 x", "AB>1 y", "A>x z"}, true, "a>1 x AB>1 y A>x z\n"},
      {{"caf\\'e \\oeuvre"}, true, "caf\xE9 oeuvre\n"},
      {{"Quoi ?"}, true, "Quoi\xA0?\n"},
      {{"x", "<)start)", "A>1 f.wav 0 0", "<)end)", "y"}, true, "x\ny\n"},
      {{"one", "two"}, false, "one two\n"},
      {{"one", ""}, false, "one\n"},
      {{"# not the end", "###### six"}, true, "# not the end ###### six\n"},
  };
  for (const LayoutCase& c : cases) {
    WriteBlock(c.block, c.closed);
    // Read would otherwise go on with the old stream, which may still buffer bytes of the previous
    // block. With fp null and exfp 0 it opens the rewritten file itself, which is also the case
    // that Header() describes.
    if (book.fp != nullptr) std::fclose(book.fp);
    book.fp = nullptr;
    book.exfp = 0;
    EXPECT_TRUE(SameBytes(Header() + c.expected, Read())) << "block " << Lines(c.block) << " closed " << c.closed;
  }
}

TEST_F(LessonTextTest, WithoutABlockOnlyTheHeaderLinesAreShown) {
  // A block opens only at seven "#" in the first column, so neither the indented line nor the one
  // with six starts one. An empty copy is no error: the header lines appear all the same.
  const std::vector<std::string> files[] = {
      {"!# de1", "# der Hund * Q1", "Q> der Hund", "R> the dog"},
      {"!# de1", " ####### indented", "text"},
      {"!# de1", "###### six only", "text"},
      {},
  };
  for (const std::vector<std::string>& lines : files) {
    WriteCopy(lines);
    if (book.fp != nullptr) std::fclose(book.fp);
    book.fp = nullptr;
    book.exfp = 0;
    EXPECT_TRUE(SameBytes(Header(), Read())) << Lines(lines);
  }
}

TEST_F(LessonTextTest, EndOfFileLineEndsTheText) {
  // Before any block, END_OF_FILE keeps a later block from being found. In the second half it
  // stands inside a block, where the text before it is still shown.
  WriteCopy({"!# de1", "END_OF_FILE", "#######", "hidden", "#######"});
  EXPECT_TRUE(SameBytes(Header(), Read()));
  if (book.fp != nullptr) std::fclose(book.fp);
  book.fp = nullptr;
  book.exfp = 0;
  WriteCopy({"#######", "shown", "END_OF_FILE", "hidden", "#######"});
  EXPECT_TRUE(SameBytes(Header() + "shown\n", Read()));
}

TEST_F(LessonTextTest, MissingSectionEndTakesTheRestAsLabelsAndIsLogged) {
  // With no "<)end)" the section swallows everything after "<)start)", so "y" and the entry below
  // the block do not appear in the text.
  WriteBlock({"x", "A>1 play", "<)start)", "A>1 f.wav 0 10", "y"});
  EXPECT_TRUE(SameBytes(Header() + "x\n[A>1] play\n", Read()));
  EXPECT_EQ("EXTRACT_LABEL_BUTTON no <)end) return \n", Log());
  // The labels read before the end stay usable.
  EXPECT_EQ(1, WHAT_BUTTON("A>1", &book));
}

// The table holds one section at a time: B>2 gets place 1, not 2, and A>1 is unknown although its
// button is still shown.
TEST_F(LessonTextTest, SecondSectionReplacesTheLabelsOfTheFirst) {
  WriteBlock({"A>1 a", "<)start)", "A>1 f.wav 0 1", "<)end)", "B>2 b", "<)start)", "B>2 g.wav 0 1", "<)end)"});
  EXPECT_TRUE(SameBytes(Header() + "\n[A>1] a\n\n[B>2] b\n\n", Read()));
  EXPECT_EQ(0, WHAT_BUTTON("A>1", &book));
  EXPECT_EQ(1, WHAT_BUTTON("B>2", &book));
  EXPECT_EQ(" B>2 ", book.s_label.value_or("none"));
}

TEST_F(LessonTextTest, EachReadingStartsWithAnEmptyLabelTable) {
  // Leftovers of another lesson: without the reset, A>1 would still be found, with an offset that
  // means nothing in this copy. label_copy must change together with the table, since the offsets
  // are only valid in the file it names.
  book.s_label = std::string(" A>1 ");
  book.nc_label = {1, 0};
  book.label_copy = "CPY/other.txt";
  WriteBlock({"A>1 no section here"});
  Read();
  EXPECT_FALSE(book.s_label.has_value());
  EXPECT_EQ(0, WHAT_BUTTON("A>1", &book));
  EXPECT_EQ("./CPY/de.txt", book.label_copy);
}

TEST_F(LessonTextTest, LessonNumberOutOfRangeChangesNothing) {
  WriteBlock({"text"});
  // The book has one lesson and numbers start at 1, so these are the values on both sides of the
  // valid range.
  for (int ilesson : {0, -1, 2}) {
    book.ilesson = ilesson;
    // The caller's vector is emptied even when the call fails; only the book is left as it was.
    std::vector<Trf_text_piece> pieces = {{false, "kept"}};
    EXPECT_FALSE(READ_LESSON_TEXT(&book, pieces)) << ilesson;
    EXPECT_TRUE(pieces.empty()) << ilesson;
    EXPECT_EQ(nullptr, book.fp) << ilesson;
    EXPECT_EQ(0, book.exfp) << ilesson;
    EXPECT_EQ("", book.path_of_lesson) << ilesson;
  }
  EXPECT_EQ("", Log());
}

// No copy is written here, so the open fails. The old label table must survive that, which means
// it may be cleared only after the copy has been opened.
TEST_F(LessonTextTest, UnreadableCopyIsLoggedAndLeavesTheBookAlone) {
  book.s_label = std::string(" A>1 ");
  book.nc_label = {1, 7};
  std::vector<Trf_text_piece> pieces;
  EXPECT_FALSE(READ_LESSON_TEXT(&book, pieces));
  EXPECT_EQ("CHECK_CORR_DBASE cannot open file=./CPY/de.txt \n", Log());
  EXPECT_EQ(nullptr, book.fp);
  EXPECT_EQ(0, book.exfp);
  EXPECT_EQ(1, WHAT_BUTTON("A>1", &book));
}

TEST_F(LessonTextTest, OpensTheCopyIntoTheBookAndSetsThePaths) {
  WriteBlock({"text"});
  Read();
  ASSERT_NE(nullptr, book.fp);
  EXPECT_EQ(1, book.exfp);
  EXPECT_TRUE(SAME_OPEN_FILE(book.fp, "CPY/de.txt"));
  EXPECT_EQ("./CPY/de.txt", book.lessons);
  EXPECT_EQ(49, book.lenmx_str_lessons);
  EXPECT_EQ("lessons/", book.path_of_lesson);
  // 8 is the length of "lessons/", the directory part of the lesson's path with its slash.
  EXPECT_EQ(8 + kPathOfLessonSlack, book.lenmx_path_of_lesson);
}

TEST_F(LessonTextTest, LongCopyPathEnlargesTheLessonsCapacity) {
  // The copy's directory is derived from this path by putting CPY in place of IDX1. The resulting
  // path has 59 characters, more than the capacity of 49 seen with the short path, so the capacity
  // becomes 59 plus the slack.
  catalogue.spath_idx1 = "./a_statistics_directory_with_a_rather_long_name_IDX1";
  std::string copy = "./a_statistics_directory_with_a_rather_long_name_CPY/de.txt";
  mkdir("a_statistics_directory_with_a_rather_long_name_CPY", 0755);
  WriteCopy({"#######", "text"}, copy);
  std::vector<Trf_text_piece> pieces;
  ASSERT_TRUE(READ_LESSON_TEXT(&book, pieces));
  EXPECT_EQ(copy, book.lessons);
  EXPECT_EQ(static_cast<int>(copy.size()) + kLessonsSlack, book.lenmx_str_lessons);
}

TEST_F(LessonTextTest, UsesTheOpenCopyOfTheLesson) {
  WriteBlock({"text"});
  book.fp = std::fopen("CPY/de.txt", "r");
  book.exfp = 1;
  FILE* before = book.fp;
  // When the lesson's copy is already open, this text is left as it is and shown in the header, so
  // Header() does not fit and the expected lines are written out. The stream must stay the very
  // same one.
  book.lessons = "de.txt  (3 entries)";
  EXPECT_TRUE(SameBytes("DOZEVO : lessons/de.txt\n \nRERUVAVE : de.txt  (3 entries)\n \ntext\n", Read()));
  EXPECT_EQ(before, book.fp);
}

TEST_F(LessonTextTest, CopyOfAnotherLessonOpenInTheBookIsLeftToTheCardDisplay) {
  WriteBlock({"the German text", "<)start)", "A>1 f.wav 0 1", "<)end)"});
  WriteCopy({"#######", "the Spanish text", "#######"}, "CPY/es.txt");
  book.fp = std::fopen("CPY/es.txt", "r");
  book.exfp = 1;
  // The card display goes on reading from this stream, so it must be neither closed nor replaced.
  // The pane therefore reads de.txt apart from it and records that name in label_copy, for later
  // clicks on a label.
  FILE* card_copy = book.fp;
  EXPECT_TRUE(SameBytes(Header() + "the German text\n\n", Read()));
  EXPECT_EQ(card_copy, book.fp);
  EXPECT_EQ(1, book.exfp);
  EXPECT_TRUE(SAME_OPEN_FILE(book.fp, "CPY/es.txt"));
  EXPECT_EQ("./CPY/de.txt", book.label_copy);
}

TEST_F(LessonTextTest, BytesThatCp1252LeavesUndefinedReachThePaneAsReplacementCharacters) {
  // The five bytes survive reading and decoding, and the conversion for the
  // pane shows each as U+FFFD instead of losing the line.
  WriteBlock({"x\x81y\x8Dz\x8F\x90\x9D \xE9\x80"});
  std::vector<Trf_text_piece> pieces;
  ASSERT_TRUE(READ_LESSON_TEXT(&book, pieces));
  // Without a button nothing splits the text, so the header lines and the paragraph form one
  // piece.
  ASSERT_EQ(1u, pieces.size());
  const std::string line = "x\x81y\x8Dz\x8F\x90\x9D \xE9\x80\n";
  ASSERT_TRUE(SameBytes(Header() + line, pieces[0].text));
  const std::string r = "\xEF\xBF\xBD";
  // 0xE9 and 0x80 are defined in CP1252, as é and the euro sign, and become ordinary UTF-8 next to
  // the replaced bytes.
  EXPECT_TRUE(SameBytes("x" + r + "y" + r + "z" + r + r + r + " \xC3\xA9\xE2\x82\xAC\n", UTF8_FROM_CP1252(line)));
}

TEST_F(LessonTextTest, ReadsAtMostTenThousandLines) {
  std::vector<std::string> lines = {"#######"};
  while (lines.size() < kTextMaxLines - 1) lines.push_back("a");
  lines.push_back("b");      // line 10000
  lines.push_back("beyond");  // line 10001
  lines.push_back("#######");
  WriteCopy(lines);
  std::string shown = Read();
  // Stops here if the text is too short, because the unsigned size() - 5 below would wrap round.
  ASSERT_GT(shown.size(), 5u);
  EXPECT_EQ(" a b\n", shown.substr(shown.size() - 5));
  EXPECT_EQ(std::string::npos, shown.find("beyond"));
}

}  // namespace

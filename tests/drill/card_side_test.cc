// One side of a card read from the lesson copy, without a window: text
// questions and responses in both directions, sound questions and their
// responses, sound off, missing sound files and damaged entries; and the
// entry located through the generated lesson file.
#include "drill/card_side.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "drill/card_memory.h"
#include "support/test_support.h"

namespace {

const std::string kCopy =
    "!# de\r\n"
    "# der Hund * Q2 animal\r\n"
    "<)) hund.wav 100 200\r\n"
    "! a note for the author\r\n"
    "Q> der Hund\r\n"
    "R> the dog\r\n"
    "   a pet \r\n"
    "# die Katze *\r\n"
    "? bell.wav\r\n"
    "Q> die Katze\r\n"
    "R> the cat\r\n"
    "END_OF_FILE\r\n"
    "# das Haus *\r\n"
    "Q> das Haus\r\n";

int64_t OffsetOf(const std::string& line) { return static_cast<int64_t>(kCopy.find(line)); }

// What a side shows: each line's text without its outer blanks (as the
// card pane shows it), with "+play" after a line whose sound is played
// (" whole" for a whole file).
std::vector<std::string> Shown(const std::vector<Trf_card_line>& lines) {
  std::vector<std::string> out;
  for (const Trf_card_line& l : lines) {
    size_t first = l.text.find_first_not_of(' ');
    std::string s = first == std::string::npos
                        ? std::string()
                        : l.text.substr(first, l.text.find_last_not_of(' ') - first + 1);
    if (l.play) s += l.whole ? " +play whole" : " +play " + std::to_string(l.start) + "-" + std::to_string(l.stop);
    out.push_back(s);
  }
  return out;
}

class CardSide : public ::testing::Test {
 protected:
  void SetUp() override {
    mkdir("CPY", 0755);
    mkdir("SOUND", 0755);
    mkdir("les", 0755);
    WriteFileBytes("CPY/de.txt", kCopy);
    WriteFileBytes("SOUND/hund.wav", "RIFF");
    catalogue.st_lesson = "les/de.txt";
    catalogue.nb_lesson = 1;
    catalogue.st_alias = " de ";
    WIRE_RECORDS(&start);
    book.nbt_lesson = 1;
    book.fp_log = std::fopen("lomek_log", "w");
    fp = std::fopen("CPY/de.txt", "rb");
    CARD_MEMORY() = Trf_card_memory();
  }
  void TearDown() override {
    if (fp != nullptr) std::fclose(fp);
    RELEASE_LESSON_COPY(&book);
    if (book.fp_log != nullptr) std::fclose(book.fp_log);
  }
  std::string Log() {
    std::fflush(book.fp_log);
    return ReadFileBytes("lomek_log");
  }
  // The question (state 1) or response (state 2) side `istate`.
  std::vector<std::string> Side(int state, int istate, const std::string& head,
                                const Trf_sound_check& playable = {}) {
    book.state = state;
    return Shown(READ_CARD_SIDE(fp, istate, OffsetOf(head), &book, playable));
  }

  TempDir dir{true};
  // The records in a Trf_start, wired as the start-up wires them.
  Trf_start start;
  Trf_string& catalogue = start.G_dozevo;
  Trf_posit& posit = start.t_posit;
  Trf_book& book = start.book;
  FILE* fp = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(CardSide, ASoundQuestionPlaysItsRangeAndItsResponseShowsEverySide) {
  EXPECT_EQ((Lines{"hund.wav +play 100-200", "(2)"}), Side(1, 1, "# der Hund"));
  EXPECT_EQ(0, CARD_MEMORY().wq);
  EXPECT_EQ((Lines{"der Hund", "", "the dog", "a pet", ""}), Side(2, 2, "# der Hund"));
}

TEST_F(CardSide, WithSoundOffTheWrittenQuestionIsShown) {
  book.sound = 0;
  EXPECT_EQ((Lines{"der Hund", ""}), Side(1, 1, "# der Hund"));
  EXPECT_EQ(1, CARD_MEMORY().wq);
  EXPECT_EQ((Lines{"the dog", "a pet", ""}), Side(2, 2, "# der Hund"));
}

TEST_F(CardSide, InRQTheResponseSideIsAskedAndSoundPlaysWithTheAnswer) {
  EXPECT_EQ((Lines{"the dog", "a pet", ""}), Side(1, 2, "# der Hund"));
  EXPECT_EQ((Lines{"hund.wav +play 100-200", "der Hund", ""}), Side(2, 1, "# der Hund"));
}

TEST_F(CardSide, AMissingSoundFileIsNamedLoggedAndTheQuestionIsText) {
  // "?" goes through both rules: without two numbers only the whole-file
  // rule applies.
  EXPECT_EQ((Lines{"bell.wav", "die Katze", ""}), Side(1, 1, "# die Katze"));
  EXPECT_EQ(1, CARD_MEMORY().wq);
  EXPECT_EQ("DISPLAY_QR snd_file=bell.wav not found \n", Log());
  WriteFileBytes("bell.wav", "RIFF");
  EXPECT_EQ((Lines{"bell.wav +play whole"}), Side(1, 1, "# die Katze"));
}

// A sound that cannot be played leaves the side as with sound off: no file
// name, the written question, and its response in the ordinary way. The
// check is asked only about sounds that were found.
TEST_F(CardSide, ASoundThatCannotBePlayedShowsTheSideAsWithSoundOff) {
  std::vector<std::string> asked;
  const Trf_sound_check refuse = [&asked](const Trf_card_line& line) {
    asked.push_back(line.sound);
    return false;
  };
  EXPECT_EQ((Lines{"der Hund", ""}), Side(1, 1, "# der Hund", refuse));
  EXPECT_EQ(1, CARD_MEMORY().wq);
  EXPECT_EQ((Lines{"the dog", "a pet", ""}), Side(2, 2, "# der Hund", refuse));
  // In RQ the sound comes with the answer.
  EXPECT_EQ((Lines{"der Hund", ""}), Side(2, 1, "# der Hund", refuse));
  EXPECT_EQ((std::vector<std::string>{"./SOUND/hund.wav", "./SOUND/hund.wav"}), asked);
  // Not found: named as before, and nothing to ask about.
  EXPECT_EQ((Lines{"bell.wav", "die Katze", ""}), Side(1, 1, "# die Katze", refuse));
  EXPECT_EQ(2u, asked.size());

  const Trf_sound_check accept = [](const Trf_card_line&) { return true; };
  EXPECT_EQ((Lines{"hund.wav +play 100-200", "(2)"}), Side(1, 1, "# der Hund", accept));
  EXPECT_EQ(0, CARD_MEMORY().wq);
}

// A side is looked for only within its entry: an entry without "R>" (or
// "Q>") shows one line that says so, never the next entry's side, in both
// directions; the log says error 3 for each.
TEST_F(CardSide, ASideIsLookedForOnlyWithinItsEntry) {
  WriteFileBytes("CPY/de.txt",
                 "!# de\r\n"
                 "# eins *\r\n"
                 "Q> eins\r\n"
                 "# two *\r\n"
                 "Q> zwei\r\n"
                 "R> two\r\n"
                 "# drei *\r\n"
                 "! Q> a note, not a side\r\n"
                 "R> three\r\n"
                 "# vier * Q2\r\n"
                 "<)) hund.wav 1 2\r\n"
                 "R> four\r\n"
                 "# two *\r\n");
  std::fclose(fp);
  fp = std::fopen("CPY/de.txt", "rb");
  const std::string copy = ReadFileBytes("CPY/de.txt");
  auto side = [&](int state, int istate, const std::string& head) {
    book.state = state;
    return Shown(READ_CARD_SIDE(fp, istate, static_cast<int64_t>(copy.find(head)), &book));
  };
  struct Case {
    const char* head;
    int state;
    int istate;
    Lines expected;
  };
  const Case cases[] = {
      {"# eins", 1, 1, {"eins", ""}},
      {"# eins", 2, 2, {"(no response in this entry)"}},  // QR response
      {"# eins", 1, 2, {"(no response in this entry)"}},  // RQ question
      {"# two", 2, 2, {"two", ""}},
      {"# drei", 1, 1, {"(no question in this entry)"}},  // QR question
      {"# drei", 2, 2, {"three", ""}},                    // its response all the same
      {"# drei", 2, 1, {"(no question in this entry)"}},  // RQ response
      // A sound question without its written question: the sound, the line
      // that says so, and the response shown as such.
      {"# vier", 1, 1, {"hund.wav +play 1-2", "(no question in this entry)"}},
      {"# vier", 2, 2, {"four", ""}},
  };
  int missing = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, side(c.state, c.istate, c.head))
        << c.head << " state " << c.state << " side " << c.istate;
    if (c.expected.back().find("(no ") == 0) missing++;
  }
  std::string expected_log;
  for (int i = 0; i < missing; i++) expected_log += "DISPLAY_QR error 3 lecture \n";
  EXPECT_EQ(expected_log, Log());
}

TEST_F(CardSide, DamagedEntriesAreReportedInTheLog) {
  // An offset that is not a head line: the fifth line read from it.
  EXPECT_EQ((Lines{"a pet"}), Side(1, 1, "<)) hund"));
  // An entry without its response marker before the end of the file: the
  // one line that says so, and no end line.
  EXPECT_EQ((Lines{"(no response in this entry)"}), Side(1, 2, "# das Haus"));
  EXPECT_EQ("DISPLAY_QR error 2 lecture \nDISPLAY_QR error 3 lecture \n", Log());
}

TEST_F(CardSide, TheEntryIsFoundThroughTheGeneratedLessonFile) {
  const std::string gene =
      "#der Hund *de 7 * Q2 animal\n ./IDX1/idx1_de.txt * 57 \n"
      "#no star\n x \n"
      "#die Katze *de\n x \n";
  WriteFileBytes("idx1_gene", gene);
  posit.posit = {0, 0, static_cast<int64_t>(gene.find("#no")), static_cast<int64_t>(gene.find("#die")), 0, 0};
  book.ilesson = 1;
  std::string alias;
  FILE* copy = nullptr;
  int64_t add = 0;
  ASSERT_TRUE(WHAT_QR(1, alias, &book, copy, add));
  EXPECT_EQ("de", alias);
  EXPECT_EQ(7, add);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(copy, book.fp);
  EXPECT_EQ(1, book.exfp);
  EXPECT_EQ("les/", book.path_of_lesson);
  RELEASE_LESSON_COPY(&book);

  EXPECT_FALSE(WHAT_QR(2, alias, &book, copy, add));
  EXPECT_EQ(nullptr, copy);
  EXPECT_FALSE(WHAT_QR(3, alias, &book, copy, add));
  EXPECT_EQ(
      "WHAT_QR no * in ss=#no star@@@ \n"
      "WHAT_QR  ss=#die Katze *de@@@ \n"
      "WHAT_QR no i_extracted in stp=@@@ \n",
      Log());

  book.ilesson = 0;  // a special lesson reads ./idx2_gene
  EXPECT_FALSE(WHAT_QR(1, alias, &book, copy, add));
  EXPECT_NE(std::string::npos, Log().find("WHAT_QR unable to open file fpg \n"));
}

TEST_F(CardSide, AnUnknownAliasStopsTheProcess) {
  WriteFileBytes("idx1_gene", "#der Hund *xx 7 * \n ./IDX1/idx1_de.txt * 57 \n");
  posit.posit = {0, 0, 0, 0, 0, 0};
  book.ilesson = 1;
  std::string alias;
  FILE* copy = nullptr;
  int64_t add = 0;
  EXPECT_EXIT(
      {
        StdoutToStderr();
        WHAT_QR(1, alias, &book, copy, add);
      },
      ::testing::ExitedWithCode(5), "WHAT_QR not existing s_alias=xx@@@");
}

}  // namespace

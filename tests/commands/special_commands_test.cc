// The special-lesson and tag commands of the command entry: their rows,
// the page after them, the tag list in the card pane, and the recording of
// a drilled special lesson into the files its entries came from.
#include "commands/command_entry.h"

#include "drill/card_display.h"
#include "drill/card_pane.h"
#include "schedule/lesson_load.h"
#include "store/gene_file.h"
#include "store/stat_line.h"
#include "support/gui_support.h"
#include "support/test_support.h"
#include "util/day_number.h"

#include <string>
#include <vector>

namespace {

TEST(SpecialCommandRows, EachCommandFindsItsRow) {
  struct Case {
    const char* text;
    const char* word;
    Command_page page;
  };
  const Case cases[] = {
      {"!new", "!new", Command_page::generated},
      {"!new rq", "!new", Command_page::generated},
      {"!bal qr", "!bal", Command_page::generated},
      {"!worst", "!worst", Command_page::generated},
      {"!worsto qr", "!worsto", Command_page::generated},
      {"!worsty", "!worsty", Command_page::generated},
      {"!worstn rq", "!worstn", Command_page::generated},
      {"!lessv", "!lessv", Command_page::generated},
      {"!ltag", "!ltag", Command_page::unchanged},
      {"!tag", "!tag", Command_page::generated},
      {"!tagqr Nom", "!tag", Command_page::generated},
      {"!tagq", "!tag", Command_page::generated},
      {"!ntag", "!ntag", Command_page::generated},
      {"!ntagrq verb", "!ntag", Command_page::generated},
      // Not these commands: the lesson rule.
      {"!worstx", "", Command_page::lesson},
      {"!lessvx", "", Command_page::lesson},
      {"!ltags", "", Command_page::lesson},
      {"!tagx", "", Command_page::lesson},
      {"!ntagx", "", Command_page::lesson},
      {" !new", "", Command_page::lesson},
  };
  for (const Case& c : cases) {
    const Command_row& row = FIND_COMMAND_ROW(c.text);
    EXPECT_EQ(std::string(c.word), row.word) << "text \"" << c.text << "\"";
    EXPECT_EQ(c.page, row.page) << "text \"" << c.text << "\"";
  }
}

// Two lessons with tags; nothing answered yet.
std::vector<Test_lesson> TaggedLessons() {
  return {
      {"lessons/de.txt",
       "!# de\n"
       "# der Hund * Q1 noun\nQ> dog\nR> der Hund\n"
       "# gehen * verb\nQ> to go\nR> gehen\n"
       "# die Katze * Noun\nQ> cat\nR> die Katze\n"},
      {"lessons/es.txt",
       "!# es\n"
       "# el perro * noun\nQ> dog\nR> el perro\n"
       "# ir * verb irregular\nQ> to go\nR> ir\n"},
  };
}

class SpecialCommandsTest : public WindowTest {
 protected:
  void Type(const std::string& cp1252) {
    RUN_COMMAND_TEXT(cp1252, &book());
    HANDLE_PENDING_EVENTS();
  }

  // "alias/key" of every entry of the lesson in memory, in entry order.
  std::vector<std::string> Entries() {
    std::vector<std::string> ids;
    FILE* fp = fopen(kGeneSpecialFile, "rb");
    if (fp == nullptr) return ids;
    const Trf_posit& p = *book().t_posit;
    for (int k = 1; k <= p.nb_posit; ++k) {
      char line[256] = {};
      fseek(fp, static_cast<long>(p.posit[k]), SEEK_SET);
      if (fgets(line, sizeof line, fp) == nullptr) break;
      std::string a = line;
      size_t star = a.find('*');
      ids.push_back(a.substr(star + 1, a.find(' ', star) - star - 1) + "/" + a.substr(1, star - 2));
    }
    fclose(fp);
    return ids;
  }

  // The QR statistics line of the entry whose entry line begins with
  // `entry_start` in the statistics file `lesson_file`.
  std::string QrLine(const std::string& lesson_file, const std::string& entry_start) {
    const std::string stats = Stats(lesson_file);
    size_t at = stats.find("\r\n" + entry_start);
    if (at == std::string::npos) return "(no entry " + entry_start + ")";
    size_t qr = stats.find("\r\n", at + 2) + 2;
    return stats.substr(qr, stats.find("\r\n", qr) - qr);
  }
};

TEST_F(SpecialCommandsTest, NewWordsInTheOtherDirectionAreOfferedOnTheirPage) {
  StartLomek(TaggedLessons());
  Type("!new rq");
  EXPECT_EQ(kSensRQ, book().sens_qr);
  EXPECT_EQ("R->Q", ButtonLabel(book().button_qr));
  EXPECT_EQ(5, book().t_posit->nb_posit);
  EXPECT_EQ(0, book().ilesson);
  EXPECT_EQ(1, book().start_lesson);
  EXPECT_EQ((std::vector<std::string>{"de/der Hund", "de/gehen", "de/die Katze", "es/el perro", "es/ir"}), Entries());
}

TEST_F(SpecialCommandsTest, AnEmptySpecialLessonShowsTheNoEntryPage) {
  StartLomek(TaggedLessons());
  Type("2");
  ASSERT_EQ(2, book().ilesson);
  Type("!worst");
  EXPECT_EQ(0, book().t_posit->nb_posit);
  EXPECT_EQ(2, book().ilesson);
  EXPECT_TRUE(PaneHas("Aucun mot dans la le\xC3\xA7on,")) << PaneText();
}

TEST_F(SpecialCommandsTest, NewTagLessonTakesTheLowerCaseTagOnly) {
  StartLomek(TaggedLessons());
  Type("!ntag Noun");
  EXPECT_EQ((std::vector<std::string>{"de/der Hund", "es/el perro"}), Entries());
  EXPECT_EQ(0, book().ilesson);
  Type("!ntagrq");
  // Every entry has a tag: nothing, in the new direction.
  EXPECT_EQ(kSensRQ, book().sens_qr);
  EXPECT_EQ(0, book().t_posit->nb_posit);
  EXPECT_TRUE(PaneHas("Aucun mot dans la le\xC3\xA7on,")) << PaneText();
}

TEST_F(SpecialCommandsTest, TagCommandAppliesAPendingDirectionChange) {
  StartLomek(TaggedLessons());
  book().toggle_sens_qr = 1;
  Type("!tag verb");
  EXPECT_EQ(kSensRQ, book().sens_qr);
  EXPECT_EQ(0, book().toggle_sens_qr);
}

TEST_F(SpecialCommandsTest, TagListInTheCardPaneAndItsFile) {
  StartLomek(TaggedLessons());
  const int noted = book().ilesson;
  Type("!ltag");
  EXPECT_EQ((std::vector<std::string>{"* Noun * nb=1  QR=0  RQ=0", "* irregular * nb=1  QR=0  RQ=0",
                                      "* noun * nb=2  QR=0  RQ=0", "* verb * nb=2  QR=0  RQ=0"}),
            Pane());
  EXPECT_TRUE(SameBytes("!   * Noun * nb=1  QR=0  RQ=0 \n"
                        "!   * irregular * nb=1  QR=0  RQ=0 \n"
                        "!   * noun * nb=2  QR=0  RQ=0 \n"
                        "!   * verb * nb=2  QR=0  RQ=0 \n",
                        ReadFileBytes("lomek_ltag")));
  EXPECT_EQ(noted, book().ilesson);
  EXPECT_EQ(0, book().start_lesson);
  fflush(book().fp_log);
  EXPECT_NE(std::string::npos, ReadFileBytes("lomek_log").find("DICO_TAGS done\n"));
}

// A special lesson drilled from two lessons: leaving it through a command
// and answering Yes records the answers in both statistics files.
TEST_F(SpecialCommandsTest, ADrilledSpecialLessonIsRecordedIntoItsLessonsFiles) {
  StartLomek(TaggedLessons());
  const long today = static_cast<long>(DIFF_JOUR());
  Type("!new");
  ASSERT_EQ(5, book().t_posit->nb_posit);
  Press(1);
  Press(1);
  ASSERT_EQ(3, book().start_lesson);
  // gehen (de, entry 2) and ir (es, entry 5) answered wrong once.
  Trf_posit& p = *book().t_posit;
  p.QRcum_nok[2] += 1;
  p.QRcum_nok[5] += 1;
  const std::string untouched = QrLine("de.txt", "#der Hund");

  answer_ = Dialog_answer::yes;
  Type("!ltag");

  ASSERT_FALSE(asked_.empty());
  EXPECT_EQ(Dialog_kind::question_record, asked_.back().kind);
  EXPECT_EQ("Voulez-vous enregistrer la le\xE7on 0 ?", asked_.back().text);
  EXPECT_EQ(STAT_LINE_FROM_VALUES(0, 1, 0, today), QrLine("de.txt", "#gehen"));
  EXPECT_EQ(STAT_LINE_FROM_VALUES(0, 1, 0, today), QrLine("es.txt", "#ir"));
  EXPECT_EQ(untouched, QrLine("de.txt", "#der Hund"));
  // The tag list then counts them as answered in QR.
  EXPECT_TRUE(PaneHas("* verb * nb=2  QR=2  RQ=0")) << PaneText();
}

}  // namespace

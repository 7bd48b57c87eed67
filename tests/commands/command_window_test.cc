// The command entry in the real main window: a small store is started as
// the program starts it (START_LOMEK, then OPEN_MAIN_WINDOW), texts are
// typed into the entry and activated, and the card pane, the buttons, the
// dialogs and the store are read back.
#include "commands/command_entry.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/dialogs.h"
#include "drill/answer.h"
#include "drill/card_display.h"
#include "drill/card_pane.h"
#include "drill/card_side.h"
#include "support/gui_support.h"
#include "support/test_support.h"

namespace {

// Two lessons of two entries each, the second with a lesson text.
constexpr const char* kConf =
    "# A store of two lessons\n"
    "Which_lesson :>\n"
    "   lessons/de.txt lessons/es.txt\n"
    "<:\n";
constexpr const char* kGerman =
    "!# de1\n"
    "####### German\n"
    "Ein kleiner Text.\n"
    "#######\n"
    "# der Hund * Q1 noun\n"
    "Q> der Hund\n"
    "R> the dog\n"
    "# die Katze * noun\n"
    "Q> die Katze\n"
    "R> the cat\n";
constexpr const char* kSpanish =
    "!# es1\n"
    "# el perro * noun\n"
    "Q> el perro\n"
    "R> the dog\n"
    "# el gato * noun\n"
    "Q> el gato\n"
    "R> the cat\n";

// The help file: blank lines, a line of blanks twice, a line longer than a
// card line, and an end line with text after it.
const std::string kLongHelpLine = "!ccdb [lessons] " + std::string(100, 'x');
const std::string kHelp = "lomek help\n\n\n!sound  sound on or off\n   \n   \n" + kLongHelpLine +
                          "\nlast line\nEND_OF_FILE\nnot shown\n";

// The shared window fixture, started on the two lessons above.
class CommandWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    mkdir("lessons", 0755);
    WriteFileBytes("lomek.conf", kConf);
    WriteFileBytes("lessons/de.txt", kGerman);
    WriteFileBytes("lessons/es.txt", kSpanish);
    RestartLomek();
    book = &start_->book;
    HANDLE_PENDING_EVENTS();
  }

  // Types `utf8` into the command entry and presses Enter.
  void Type(const std::string& utf8) {
    gtk_entry_set_text(GTK_ENTRY(book->entry_book), utf8.c_str());
    gtk_widget_activate(book->entry_book);
    HANDLE_PENDING_EVENTS();
  }

  // A press of mouse button `button` on the answer button.
  void Press(int button) {
    GdkEventButton event = {};
    event.type = GDK_BUTTON_PRESS;
    event.button = static_cast<guint>(button);
    callback_ok_nok(book->Button1, &event, book);
    HANDLE_PENDING_EVENTS();
  }

  // From the first page of the current lesson to its first question.
  void StartDrill() {
    Press(1);
    Press(1);
    ASSERT_EQ(book->start_lesson, 3);
  }

  // The texts of the card pane, in order (UTF-8).
  std::vector<std::string> CardLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < book->nb_line; i++) {
      lines.push_back(gtk_label_get_text(GTK_LABEL(book->wbutton[i])));
    }
    return lines;
  }

  std::string Joined() {
    std::string out;
    for (const std::string& line : CardLines()) out += line + "|";
    return out;
  }

  bool CardShows(const std::string& utf8) {
    for (const std::string& line : CardLines()) {
      if (line == utf8) return true;
    }
    return false;
  }

  std::string Log() {
    fflush(book->fp_log);
    return ReadFileBytes("lomek_log");
  }

  // Answers every dialog with `answer` and keeps what was asked.
  void AnswerDialogs(Dialog_answer answer) {
    SET_DIALOG_RESPONDER([this, answer](const Dialog_request& request) {
      asked.push_back(request);
      return request.kind == Dialog_kind::question_record || request.kind == Dialog_kind::question_yes_no
                 ? answer
                 : Dialog_answer::ok;
    });
  }

  // The started book (WindowTest::book() under the name these tests use).
  Trf_book* book = nullptr;
  std::vector<Dialog_request> asked;
};

TEST_F(CommandWindowTest, SoundSwitchesAndLabelsTheSoundButtonOnly) {
  ASSERT_EQ(ButtonLabel(book->button_sound), "<)))");
  std::vector<std::string> page = CardLines();
  Type("!sound");
  EXPECT_EQ(book->sound, 0);
  EXPECT_EQ(ButtonLabel(book->button_sound), "< XX");
  Type("!sound on");
  EXPECT_EQ(book->sound, 1);
  EXPECT_EQ(ButtonLabel(book->button_sound), "<)))");
  Type("!sound on");
  EXPECT_EQ(book->sound, 1);
  Type("!soundoff");
  EXPECT_EQ(book->sound, 0);
  EXPECT_EQ(ButtonLabel(book->button_sound), "< XX");
  // The page stays as it was.
  EXPECT_EQ(CardLines(), page);
  EXPECT_EQ(book->start_lesson, 1);
}

TEST_F(CommandWindowTest, SoundDuringADrillAsksNothingAndKeepsTheCard) {
  AnswerDialogs(Dialog_answer::no);
  StartDrill();
  std::vector<std::string> card = CardLines();
  Type("!sound off");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(book->start_lesson, 3);
  EXPECT_EQ(CardLines(), card);
  EXPECT_EQ(ButtonLabel(book->button_sound), "< XX");
}

TEST_F(CommandWindowTest, HelpShowsTheHelpFileAndKeepsTheLesson) {
  WriteFileBytes("lomek_list.txt", kHelp);
  Type("2");
  ASSERT_EQ(book->ilesson, 2);
  Type("!help");
  const std::vector<std::string> expected = {
      "lomek help", "  ", "  ",  // every empty line of the file is shown
      "!sound  sound on or off", "  ",  // two lines of blanks give one blank line
      kLongHelpLine.substr(0, 100), "last line"};
  EXPECT_EQ(CardLines(), expected) << Joined();
  EXPECT_EQ(book->nb_line, 7);
  EXPECT_EQ(book->ilesson, 2);
  EXPECT_EQ(book->start_lesson, 0);
  EXPECT_NE(Log().find("DISPLAY_HELP done\n"), std::string::npos);

  // The next press of the answer button shows the kept lesson's first page.
  Press(1);
  EXPECT_TRUE(CardShows("Confirm display of lesson 2")) << Joined();

  Type("help");
  EXPECT_EQ(CardLines(), expected) << Joined();
}

TEST_F(CommandWindowTest, HelpWithoutItsFileSaysSo) {
  Type("!help");
  const std::vector<std::string> expected = {"  ", "Cannot open file ./lomek_list.txt", "  "};
  EXPECT_EQ(CardLines(), expected) << Joined();
  EXPECT_EQ(book->ilesson, 1);
  EXPECT_EQ(book->start_lesson, 0);
}

TEST_F(CommandWindowTest, NumberOrAliasOpensTheLessonsFirstPage) {
  struct Opened {
    std::string typed;
    int lesson;
    std::string alias;
  } cases[] = {
      {"2", 2, "es1"}, {"de1", 1, "de1"}, {" es1 ", 2, "es1"}, {"999", 1, "de1"}, {"1 and more", 1, "de1"},
  };
  for (const Opened& c : cases) {
    Type(c.typed);
    EXPECT_EQ(book->ilesson, c.lesson) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(book->start_lesson, 1) << "typed \"" << c.typed << "\"";
    EXPECT_TRUE(CardShows("Confirm display of lesson " + std::to_string(c.lesson)))
        << "typed \"" << c.typed << "\": " << Joined();
    EXPECT_TRUE(CardShows(c.alias)) << "typed \"" << c.typed << "\": " << Joined();
  }
  // The page leads on to the lesson: its text, its second page, its drill.
  Type("2");
  StartDrill();
  EXPECT_NE(ReadFileBytes("idx1_gene").find("*es1 "), std::string::npos);
}

TEST_F(CommandWindowTest, UnknownTextKeepsTheLessonOnTheUnknownCodePage) {
  Type("2");
  for (const std::string typed : {"nonsense", "0", "!newx", " !help", ""}) {
    Type(typed);
    EXPECT_EQ(book->ilesson, 2) << "typed \"" << typed << "\"";
    EXPECT_EQ(book->start_lesson, 1) << "typed \"" << typed << "\"";
    EXPECT_TRUE(CardShows("code is unknown,")) << "typed \"" << typed << "\": " << Joined();
    EXPECT_TRUE(CardShows("Confirm display of lesson 2")) << "typed \"" << typed << "\": " << Joined();
  }
  EXPECT_NE(Log().find("EXTRACT_NB_FIRST_FIELD alias nonsense is unknown\n"), std::string::npos);
}

TEST_F(CommandWindowTest, TheProgressLineTellsAnUnknownTextToTypeHelpOnce) {
  // The note comes after the page's own part, before the keys it names.
  const std::string note = " \xC2\xB7 type !help for the commands \xC2\xB7 ";
  auto says_note = [&] {
    const std::string line = gtk_label_get_text(GTK_LABEL(book->progress_label));
    return line.find(note) != std::string::npos;
  };
  for (const std::string typed : {"nonsense", "0", ""}) {
    Type(typed);
    EXPECT_TRUE(CardShows("code is unknown,")) << "typed \"" << typed << "\": " << Joined();
    EXPECT_TRUE(CardShows("retour ancienne le\xC3\xA7on :")) << "typed \"" << typed << "\": " << Joined();
    EXPECT_TRUE(says_note()) << "typed \"" << typed << "\": "
                             << gtk_label_get_text(GTK_LABEL(book->progress_label));
  }
  // Said once: the next page's line drops it.
  Press(1);
  EXPECT_FALSE(says_note()) << gtk_label_get_text(GTK_LABEL(book->progress_label));
  // A lesson, a report of a job and the help are no unknown text.
  AnswerDialogs(Dialog_answer::ok);
  for (const std::string typed : {"es1", "!ccdb", "!help"}) {
    Type(typed);
    EXPECT_FALSE(says_note()) << "typed \"" << typed << "\": "
                              << gtk_label_get_text(GTK_LABEL(book->progress_label));
  }
}

TEST_F(CommandWindowTest, CheckAndCorrectTheWholeStore) {
  AnswerDialogs(Dialog_answer::ok);
  Type("2");
  Type("!ccdb");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, Dialog_kind::message_warning);
  EXPECT_TRUE(SameBytes("Check and correct whole data base. \nLook at file lomek_log for details.\n"
                        "Compare in directory IDX1 the present \nidx1_files to the previous cpy_idx1_files !\n",
                        asked[0].text));
  EXPECT_TRUE(FileExists("IDX1/cpy_idx1_de.txt"));
  EXPECT_TRUE(FileExists("IDX1/cpy_idx1_es.txt"));
  // Back to the lesson noted before the command, with the report line.
  EXPECT_EQ(book->ilesson, 2);
  EXPECT_EQ(book->start_lesson, 1);
  EXPECT_TRUE(CardShows("Check and correct data base : DONE,")) << Joined();
  EXPECT_TRUE(CardShows("Confirm display of lesson 2")) << Joined();
}

TEST_F(CommandWindowTest, CheckAndCorrectNamedLessonsOneAtATime) {
  AnswerDialogs(Dialog_answer::ok);
  Type("!ccdb 2 de1 nope");
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_NE(asked[0].text.find("IDX1/idx1_es.txt"), std::string::npos) << asked[0].text;
  EXPECT_NE(asked[1].text.find("IDX1/idx1_de.txt"), std::string::npos) << asked[1].text;
  EXPECT_TRUE(SameBytes("Check and correct single lesson data base. \nalias nope is unknown.\n"
                        "Look at file lomek_log for details.\n",
                        asked[2].text));
  EXPECT_TRUE(FileExists("IDX1/cpy_idx1_de.txt"));
  EXPECT_TRUE(FileExists("IDX1/cpy_idx1_es.txt"));
  EXPECT_EQ(book->ilesson, 1);
  EXPECT_TRUE(CardShows("Check and correct data base : DONE,")) << Joined();
}

TEST_F(CommandWindowTest, TransferWritesTheTransferDirectory) {
  AnswerDialogs(Dialog_answer::ok);
  Type("!trf");
  EXPECT_TRUE(FileExists("IDX1_TRF/idx1_de.txt"));
  EXPECT_TRUE(FileExists("IDX1_TRF/idx1_es.txt"));
  EXPECT_TRUE(CardShows("Check and correct data base : DONE,")) << Joined();
}

TEST_F(CommandWindowTest, ACommandDuringADrillOffersToRecordIt) {
  AnswerDialogs(Dialog_answer::yes);
  const std::string before = ReadFileBytes("IDX1/idx1_de.txt");
  StartDrill();
  Press(1);  // reveal
  Press(1);  // right answer
  Type("es1");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, Dialog_kind::question_record);
  EXPECT_TRUE(SameBytes("Voulez-vous enregistrer la le\xE7on 1 ?", asked[0].text));
  // Yes recorded the answer into lesson 1's statistics, then lesson 2 opened.
  EXPECT_FALSE(ReadFileBytes("IDX1/idx1_de.txt") == before);
  EXPECT_EQ(book->ilesson, 2);
  EXPECT_EQ(book->start_lesson, 1);
}

TEST_F(CommandWindowTest, NoRecordQuestionBeforeTheDrillAndNoRecordOnNo) {
  AnswerDialogs(Dialog_answer::no);
  const std::string before = ReadFileBytes("IDX1/idx1_de.txt");
  Press(1);  // second page: no drill yet
  Type("!help");
  EXPECT_TRUE(asked.empty());
  Press(1);
  StartDrill();
  Press(1);
  Press(3);  // wrong answer
  Type("!help");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(SameBytes(before, ReadFileBytes("IDX1/idx1_de.txt")));
  EXPECT_EQ(book->start_lesson, 0);
}

// The generated-lesson rule of the special-lesson commands.
TEST_F(CommandWindowTest, GeneratedLessonPageDependsOnItsEntries) {
  const Command_row generated{"!x", Command_match::word_ends, nullptr, Command_page::generated, 0};
  Type("2");
  book->t_posit->nb_posit = 0;
  SHOW_PAGE_AFTER_COMMAND(generated, 0, 2, book);
  EXPECT_EQ(book->ilesson, 2);
  EXPECT_TRUE(CardShows("Aucun mot dans la le\xC3\xA7on,")) << Joined();

  book->t_posit->nb_posit = 3;
  SHOW_PAGE_AFTER_COMMAND(generated, 0, 2, book);
  EXPECT_EQ(book->ilesson, 0);
  EXPECT_EQ(book->start_lesson, 1);
  EXPECT_TRUE(CardShows("Confirm display of lesson 0")) << Joined();

  // From a special lesson that comes out empty, back to lesson 1.
  book->t_posit->nb_posit = 0;
  SHOW_PAGE_AFTER_COMMAND(generated, 0, 0, book);
  EXPECT_EQ(book->ilesson, 1);
}

TEST_F(CommandWindowTest, PressInTheEntryDeletesTheSelectedText) {
  GtkEditable* entry = GTK_EDITABLE(book->entry_book);
  // The selected text is the display's PRIMARY selection: another program
  // that takes it meanwhile (window tests run side by side on one display)
  // unselects the text. It is selected again until the selection holds;
  // nothing can take it between that check and the press.
  ASSERT_TRUE(RETRY_UNTIL(
      [&] {
        gtk_entry_set_text(GTK_ENTRY(book->entry_book), "!ccdb 3");
        gtk_editable_select_region(entry, 0, 5);
      },
      [&] { return SELECTED(book->entry_book, 0, 5); }));
  GdkEventButton event = {};
  event.type = GDK_BUTTON_PRESS;
  event.button = 1;
  EXPECT_FALSE(clean_entry_book(book->entry_book, &event, book));
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(book->entry_book)), " 3");
  // Nothing selected: nothing deleted.
  gtk_editable_select_region(entry, 1, 1);
  clean_entry_book(book->entry_book, &event, book);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(book->entry_book)), " 3");
}

}  // namespace

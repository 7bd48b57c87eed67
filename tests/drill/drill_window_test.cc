// The drill in the real main window: the two confirmation pages, an empty
// lesson, a skipped lesson, a drill of three entries with right, wrong,
// skip and undo, leaving it with Next and the statistics it records, and
// the deferred direction change.
#include <gtest/gtest.h>
#include <unistd.h>

#include "commands/command_entry.h"
#include "drill/answer.h"
#include "drill/card_pane.h"
#include "drill/drill_progress.h"
#include "drill/lesson_flow.h"
#include "sound/sndfile_play.h"
#include "store/stat_line.h"
#include "support/gui_support.h"
#include "util/day_number.h"

namespace {

constexpr const char* kSeparator = "==============================";

using DrillWindow = WindowTest;

// The CR LF lines of a statistics file.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", from)) {
    lines.push_back(bytes.substr(from, at - from));
    from = at + 2;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST_F(DrillWindow, BothConfirmationPagesThenTheFirstQuestion) {
  StartLomek();
  EXPECT_EQ(1, book().start_lesson);
  EXPECT_EQ((std::vector<std::string>{"  ", "Confirm display of lesson 1", "de", "  ", kSeparator}), Pane());
  // The first page gives the answer button its question label.
  EXPECT_EQ("  Question / Response ", ButtonLabel(book().Button1));
  EXPECT_STREQ("buttonyellow", gtk_widget_get_name(book().Button1));

  Press(1);
  EXPECT_EQ(2, book().start_lesson);
  EXPECT_EQ((std::vector<std::string>{"  ", "Confirm display of lesson 1", "de", "  ", kSeparator, "  ",
                                      "Confirm learning vocabulary of lesson 1", "de.txt", "  "}),
            Pane());
  EXPECT_EQ("de.txt", book().lessons);
  // The lesson text is in the text pane.
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(book().text_view));
  GtkTextIter s, e;
  gtk_text_buffer_get_bounds(buffer, &s, &e);
  gchar* text = gtk_text_buffer_get_text(buffer, &s, &e, FALSE);
  EXPECT_NE(std::string::npos, std::string(text).find("Der Hund und die Katze.")) << text;
  g_free(text);

  Press(1);
  EXPECT_EQ(3, book().start_lesson);
  EXPECT_EQ((std::vector<std::string>{"Sound is ON now", "  ", "3  words in lesson  1 mn=-1 mx=-1",
                                      "Question  1   lesson=de   err=-1   mx=-1", "first run, d_ok=0   d_nok=0",
                                      "  ", "dog", "  ", kSeparator}),
            Pane());
  EXPECT_TRUE(GTK_WIDGET_SENSITIVE(book().Button1));
  EXPECT_EQ(1, book().active);
}

TEST_F(DrillWindow, AnEmptyLessonSendsOnToTheNextOne) {
  StartLomek();
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  EXPECT_EQ(2, book().ilesson);
  EXPECT_TRUE(PaneHas("Confirm display of lesson 2")) << PaneText();
  EXPECT_TRUE(PaneHas("em")) << PaneText();
  Press(1);
  Press(1);
  EXPECT_EQ((std::vector<std::string>{"  ", "No word in lesson 2", "Trying next lesson 3"}), Pane());
  EXPECT_EQ(0, book().start_lesson);
  EXPECT_EQ(3, book().ilesson);
  EXPECT_TRUE(asked_.empty());
  Press(1);
  EXPECT_EQ((std::vector<std::string>{"  ", "Confirm display of lesson 3", "es", "  ", kSeparator}), Pane());
  EXPECT_EQ(1, book().start_lesson);
}

TEST_F(DrillWindow, AMiddleClickOnTheSecondPageSkipsToTheNextSecondPage) {
  StartLomek();
  gtk_button_clicked(GTK_BUTTON(DrillButton("Prev")));  // lesson 3, the last
  EXPECT_EQ(3, book().ilesson);
  Press(1);
  Press(2);
  EXPECT_EQ(1, book().ilesson) << "after the last lesson comes the first";
  EXPECT_EQ(1, book().start_lesson);
  EXPECT_EQ((std::vector<std::string>{"  ", "Confirm learning vocabulary of lesson 1", "de.txt", "  ", kSeparator}),
            Pane());
  Press(1);
  EXPECT_EQ(2, book().start_lesson);
}

TEST_F(DrillWindow, RightWrongUndoSkipThenNextRecordsTheLesson) {
  StartLomek();
  const std::vector<std::string> before = Lines(Stats("de.txt"));
  ASSERT_EQ(12u, before.size()) << Stats("de.txt");
  Press(1);
  Press(1);
  ASSERT_EQ(3, book().start_lesson);
  ASSERT_EQ(1, book().QR_no);

  Press(1);  // reveal
  EXPECT_EQ("        Verif: Yes/No       ", ButtonLabel(book().Button1));
  EXPECT_STREQ("buttonorange", gtk_widget_get_name(book().Button1));
  std::vector<std::string> pane = Pane();
  ASSERT_GE(pane.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{"Response  1", "  ", "der Hund", "  "}),
            std::vector<std::string>(pane.end() - 4, pane.end()));

  Press(1);  // right: the next question, entry 2 (never answered)
  EXPECT_EQ("  Question / Response ", ButtonLabel(book().Button1));
  EXPECT_STREQ("buttonyellow", gtk_widget_get_name(book().Button1));
  EXPECT_EQ(2, book().QR_no);
  EXPECT_TRUE(PaneHas("Question  2   lesson=de   err=-1   mx=-1")) << PaneText();
  EXPECT_TRUE(PaneHas("cat")) << PaneText();
  Trf_posit* p = book().t_posit;
  EXPECT_EQ(1, p->QRcum_nb[1]);
  EXPECT_EQ(0, p->QRcum_err[1]);

  Press(3);  // reveal
  EXPECT_TRUE(PaneHas("die Katze")) << PaneText();
  Press(3);  // wrong
  EXPECT_EQ(1, p->QRcum_nok[2]);
  EXPECT_EQ(9, p->QRcum_err[2]);
  EXPECT_EQ(3, book().QR_no);

  Press(2);  // undo the wrong answer of entry 2; the question stays
  EXPECT_EQ(0, p->QRcum_nok[2]);
  EXPECT_EQ(-1, p->QRcum_err[2]);
  EXPECT_EQ("Record of preceding Q/R erased", Pane().back());
  EXPECT_TRUE(PaneHas("house")) << PaneText();
  EXPECT_EQ(1, book().state);
  const size_t lines = Pane().size();
  Press(2);  // nothing more to undo
  EXPECT_EQ(lines, Pane().size());
  EXPECT_EQ(1, book().active);

  Press(1);  // reveal entry 3
  Press(2);  // skip it
  EXPECT_EQ("Recording of previous Q/R skipped", Pane().front());
  EXPECT_EQ(2, book().QR_no) << "entry 2 was given back by the undo";
  EXPECT_EQ(-1, p->QRcum_err[3]);
  EXPECT_TRUE(PaneHas("first run, d_ok=0   d_nok=0")) << PaneText();

  Press(1);
  Press(3);  // entry 2 wrong, this time kept
  EXPECT_EQ(3, book().QR_no);
  Press(1);
  Press(1);  // entry 3 right
  // Every entry answered: the second run, and the only entry that is not
  // one of the last two cards.
  EXPECT_EQ(1, book().QR_no);
  EXPECT_TRUE(PaneHas("second run, d_ok=1   d_nok=0")) << PaneText();

  answer_ = Dialog_answer::yes;
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(Dialog_kind::question_record, asked_[0].kind);
  EXPECT_EQ("Voulez-vous enregistrer la le\xE7on 1 ?", asked_[0].text);
  EXPECT_EQ(2, book().ilesson);
  EXPECT_EQ(1, book().start_lesson);

  // QR lines of the three entries: right, wrong, right, dated today; the RQ
  // lines are untouched.
  const int64_t today = DIFF_JOUR();
  std::vector<std::string> expected = before;
  expected[3] = STAT_LINE_FROM_VALUES(1, 0, today, 0);
  expected[6] = STAT_LINE_FROM_VALUES(0, 1, 0, today);
  expected[9] = STAT_LINE_FROM_VALUES(1, 0, today, 0);
  EXPECT_TRUE(SameBytes(Join(expected), Stats("de.txt")));
}

TEST_F(DrillWindow, NextWithNoRecordsNothingAndStagesBeforeTheDrillAskNothing) {
  StartLomek();
  const std::string before = Stats("de.txt");
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  gtk_button_clicked(GTK_BUTTON(DrillButton("Prev")));
  Press(1);
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));  // at the second page
  EXPECT_TRUE(asked_.empty());

  gtk_button_clicked(GTK_BUTTON(DrillButton("Prev")));
  Press(1);
  Press(1);
  Press(1);
  Press(1);
  answer_ = Dialog_answer::no;
  gtk_button_clicked(GTK_BUTTON(DrillButton("Prev")));
  EXPECT_EQ(1u, asked_.size());
  EXPECT_EQ(3, book().ilesson);
  EXPECT_TRUE(SameBytes(before, Stats("de.txt")));
}

TEST_F(DrillWindow, TheDirectionChangeWaitsWhileAQuestionIsShown) {
  StartLomek();
  Press(1);
  Press(1);
  ASSERT_EQ(1, book().sens_qr);
  PRESS_BUTTON(book().button_qr, 1);
  EXPECT_EQ("R->Q", ButtonLabel(book().button_qr));
  EXPECT_EQ(1, book().sens_qr);
  PRESS_BUTTON(book().button_qr, 3);  // cancelled
  EXPECT_EQ("Q->R", ButtonLabel(book().button_qr));
  EXPECT_EQ(0, book().toggle_sens_qr);
  PRESS_BUTTON(book().button_qr, 2);
  EXPECT_EQ(1, book().toggle_sens_qr);

  Press(1);  // reveal: still the QR response
  EXPECT_TRUE(PaneHas("Response  1")) << PaneText();
  Press(1);  // marked right in QR; the next question comes in RQ
  EXPECT_EQ(2, book().sens_qr);
  EXPECT_EQ(0, book().toggle_sens_qr);
  EXPECT_EQ("R->Q", ButtonLabel(book().button_qr));
  Trf_posit* p = book().t_posit;
  EXPECT_EQ(1, p->QRcum_nb[1]);
  EXPECT_EQ(0, p->RQcum_nb[1]);
  const int j = book().QR_no;
  EXPECT_TRUE(PaneHas("Response  " + std::to_string(j) + "   lesson=de   err=-1   mx=-1")) << PaneText();
  const char* responses[] = {"", "der Hund", "die Katze", "das Haus"};
  EXPECT_TRUE(PaneHas(responses[j])) << PaneText();

  // With the response shown the change is made at once.
  Press(1);
  PRESS_BUTTON(book().button_qr, 1);
  EXPECT_EQ(1, book().sens_qr);
  EXPECT_EQ("Q->R", ButtonLabel(book().button_qr));
  EXPECT_EQ(0, book().toggle_sens_qr);
}

TEST_F(DrillWindow, AChangePendingWhenTheLessonIsLeftIsDropped) {
  StartLomek();
  Press(1);
  Press(1);
  PRESS_BUTTON(book().button_qr, 1);  // pending, the label says R->Q
  answer_ = Dialog_answer::no;        // the drill is left unrecorded
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  gtk_button_clicked(GTK_BUTTON(DrillButton("Prev")));
  EXPECT_EQ("Q->R", ButtonLabel(book().button_qr));
  Press(1);
  Press(1);
  Press(1);
  Press(1);
  EXPECT_EQ(1, book().sens_qr) << "the questions come in the direction the label names";
  EXPECT_EQ("Q->R", ButtonLabel(book().button_qr));
}

TEST_F(DrillWindow, TheSoundButtonFlipsAndTheNextQuestionSaysSo) {
  StartLomek();
  EXPECT_EQ("<)))", ButtonLabel(book().button_sound));
  PRESS_BUTTON(book().button_sound, 1);
  EXPECT_EQ("< XX", ButtonLabel(book().button_sound));
  EXPECT_EQ(0, book().sound);
  Press(1);
  Press(1);
  EXPECT_EQ("Sound is OFF now", Pane().front());
  Press(1);
  PRESS_BUTTON(book().button_sound, 1);
  Press(1);
  EXPECT_EQ("Sound is ON now", Pane().front());
}

TEST_F(DrillWindow, APressWhileAnotherIsHandledIsDropped) {
  StartLomek();
  book().active = 0;
  Press(1);
  EXPECT_EQ(1, book().start_lesson);
  // The toggle buttons lift a stuck guard.
  PRESS_BUTTON(book().button_sound, 1);
  EXPECT_EQ(1, book().active);
  Press(1);
  EXPECT_EQ(2, book().start_lesson);
}

// Cards with sound, played through ALSA's null device (or not at all, with
// no device): the file that selects ALSA is the fixture's own.
class SoundDrillWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    USE_TEST_SOUND_CARD();
  }
  void TearDown() override {
    END_TEST_SOUND_CARD();
    WindowTest::TearDown();
  }
  std::string ProgressLine() { return gtk_label_get_text(GTK_LABEL(book().progress_label)); }
  std::string Log() {
    std::fflush(book().fp_log);
    return ReadFileBytes("lomek_log");
  }
  // The last `n` lines of the pane.
  std::vector<std::string> Tail(size_t n) {
    std::vector<std::string> pane = Pane();
    if (pane.size() < n) return pane;
    return std::vector<std::string>(pane.end() - static_cast<std::ptrdiff_t>(n), pane.end());
  }
};

const Test_lesson kSoundLesson = {"lessons/snd.txt",
                                  "!# snd\n"
                                  "# der Hund * Q2\n<)) hund.wav 100 200\nQ> der Hund\nR> the dog\n"
                                  "# die Katze *\n<() katze.wav\nQ> die Katze\nR> the cat\n"};

// A sound question shows the file name and "(2)", and no blank line after
// them: the side ends there. Its response shows the written sides.
TEST_F(SoundDrillWindow, ASoundQuestionShowsTheFileNameAndItsResponseTheWrittenSides) {
  StartLomek({kSoundLesson});
  WRITE_TEST_WAV("lessons/hund.wav");
  Press(1);
  Press(1);
  EXPECT_EQ((std::vector<std::string>{"first run, d_ok=0   d_nok=0", "  ", "hund.wav", "(2)", kSeparator}), Tail(5))
      << PaneText();
  EXPECT_FALSE(PaneHas("der Hund")) << PaneText();
  Press(1);
  EXPECT_EQ((std::vector<std::string>{"Response  1", "  ", "der Hund", "  ", "the dog", "  "}), Tail(6)) << PaneText();
  EXPECT_EQ(std::string::npos, ProgressLine().find("no sound")) << ProgressLine();
}

// Without a sound device a card with sound is shown as with sound off, so
// that it can be answered; the progress line says once why there is no
// sound, and the log names every sound passed over.
TEST_F(SoundDrillWindow, WithoutASoundDeviceTheCardShowsItsWrittenSide) {
  StartLomek({kSoundLesson});
  WRITE_TEST_WAV("lessons/hund.wav");
  WRITE_TEST_WAV("lessons/katze.wav");
  NO_SOUND_DEVICE();
  Press(1);
  Press(1);
  ASSERT_EQ(1, book().QR_no);
  EXPECT_EQ((std::vector<std::string>{"first run, d_ok=0   d_nok=0", "  ", "der Hund", "  ", kSeparator}), Tail(5))
      << PaneText();
  EXPECT_TRUE(PaneHas("Sound is ON now")) << PaneText();
  EXPECT_FALSE(PaneHas("hund.wav")) << PaneText();
  // At the first card the note comes before the keys, which stand for the
  // counts.
  const std::string note = "no sound: cannot open audio device \"default\" (";
  EXPECT_EQ(0u, ProgressLine().find(note)) << ProgressLine();
  const std::string keys = std::string(" \xC2\xB7 ") + kQuestionKeyHint;
  EXPECT_EQ(ProgressLine().size() - keys.size(), ProgressLine().rfind(keys)) << ProgressLine();
  Press(1);
  EXPECT_EQ((std::vector<std::string>{"Response  1", "  ", "the dog", "  "}), Tail(4)) << PaneText();

  Press(1);  // right: the other card, whose sound cannot be played either
  ASSERT_EQ(2, book().QR_no);
  EXPECT_EQ((std::vector<std::string>{"  ", "die Katze", "  ", kSeparator}), Tail(4)) << PaneText();
  EXPECT_EQ(std::string::npos, ProgressLine().find("no sound")) << "said once: " << ProgressLine();
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("DISPLAY_QR snd_file=lessons/hund.wav cannot be played: cannot open audio device \"default\" ("))
      << log;
  EXPECT_NE(std::string::npos, log.find("DISPLAY_QR snd_file=lessons/katze.wav cannot be played: ")) << log;

  // A file that is no sound at all: its own reason is said.
  SILENCE_SOUND();
  WriteFileBytes("lessons/hund.wav", "not a sound");
  Press(1);
  Press(1);
  ASSERT_EQ(1, book().QR_no);
  EXPECT_TRUE(PaneHas("der Hund")) << PaneText();
  EXPECT_NE(std::string::npos, ProgressLine().find("no sound: lessons/hund.wav cannot be read as sound (")) << ProgressLine();
}

// An entry without "R>" never shows the next entry's response: its
// response is the one line that says so, with no blank line after it.
TEST_F(DrillWindow, AnEntryWithoutResponseSaysSo) {
  StartLomek({{"lessons/de.txt", "!# de\n# eins *\nQ> eins\n# two *\nQ> zwei\nR> two\n"}});
  Press(1);
  Press(1);
  ASSERT_EQ(1, book().QR_no);
  Press(1);
  std::vector<std::string> pane = Pane();
  ASSERT_GE(pane.size(), 3u) << PaneText();
  EXPECT_EQ((std::vector<std::string>{"Response  1", "  ", "(no response in this entry)"}),
            std::vector<std::string>(pane.end() - 3, pane.end()))
      << PaneText();
  EXPECT_FALSE(PaneHas("two")) << PaneText();
  // The start named the entry in the log.
  std::fflush(book().fp_log);
  const std::string log = ReadFileBytes("lomek_log");
  EXPECT_NE(std::string::npos, log.find("IDX1_DICO entry without response (no R> line) ss=# eins *@@@ \n")) << log;
}

TEST_F(DrillWindow, TheCardPaneHoldsAtMostTwoHundredLines) {
  StartLomek();
  CLEAR_CARD_PANE(&book());
  int lblanc = 0;
  for (int i = 0; i < 205; i++) SHOW_CARD_LINE("line " + std::to_string(i), lblanc, &book());
  EXPECT_EQ(200, book().nb_line);
  EXPECT_EQ("line 199", Pane().back());
  GList* children = gtk_container_get_children(GTK_CONTAINER(book().v_page));
  EXPECT_EQ(200u, g_list_length(children));
  g_list_free(children);
  CLEAR_CARD_PANE(&book());
  children = gtk_container_get_children(GTK_CONTAINER(book().v_page));
  EXPECT_EQ(0u, g_list_length(children));
  g_list_free(children);
}

TEST_F(DrillWindow, DisplayLineTrimsDecodesAndKeepsOneBlankLine) {
  StartLomek();
  CLEAR_CARD_PANE(&book());
  int lblanc = 0;
  for (const char* text : {"   word  ", "", "   ", "  ", "caf\\'e", "x"}) SHOW_CARD_LINE(text, lblanc, &book());
  EXPECT_EQ((std::vector<std::string>{"word", "  ", "caf\xC3\xA9", "x"}), Pane());
  EXPECT_EQ(book().style, gtk_widget_get_style(book().wbutton[0]));
  std::string ss = "  d\\'ej\\`a  ";
  int n = book().nb_line;
  DISPLAY_LINE(ss, n, lblanc, &book());
  EXPECT_EQ("d\xE9j\xE0", ss) << "the text is left as shown, in CP1252";
  EXPECT_EQ(5, n);
}


// Entry lines of about a hundred characters: the generated file's line A
// then holds the alias and the copy offset past the hundredth character,
// and each card still shows its own entry.
TEST_F(DrillWindow, EntriesWithLongNamesShowTheirOwnCards) {
  // The lesson text puts the entries past offset 100 of the copy, so that
  // their offsets have three digits.
  const std::string name90 = "first " + std::string(84, 'a');
  const std::string name94 = "second " + std::string(87, 'b');
  ASSERT_EQ(90u, name90.size());
  ASSERT_EQ(94u, name94.size());
  StartLomek({{"lessons/lg.txt", "!# lg\n####### Text\n" + std::string(100, 't') + "\n#######\n# " + name90 +
                                     " *\nQ> first question\nR> first answer\n# " + name94 +
                                     " *\nQ> second question\nR> second answer\n"}});
  Press(1);
  Press(1);
  ASSERT_EQ(3, book().start_lesson);
  EXPECT_EQ(1, book().QR_no);
  EXPECT_TRUE(PaneHas("first question")) << PaneText();
  Press(1);
  EXPECT_TRUE(PaneHas("first answer")) << PaneText();
  Press(1);  // right: the other entry comes next
  EXPECT_EQ(2, book().QR_no);
  EXPECT_TRUE(PaneHas("Question  2   lesson=lg   err=-1   mx=-1")) << PaneText();
  EXPECT_TRUE(PaneHas("second question")) << PaneText();
  Press(1);
  EXPECT_TRUE(PaneHas("second answer")) << PaneText();
}

// On a full disk the generated lesson file cannot be written whole: the
// drill does not start on it. A message box says so, the second page
// stays, and once the disk has room a press starts the drill. A special
// lesson built on a full disk comes out empty.
TEST_F(DrillWindow, ALessonWhoseGeneratedFileCannotBeWrittenIsNotDrilled) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no full device";
  StartLomek();
  ASSERT_EQ(0, symlink("/dev/full", "idx1_gene"));
  ASSERT_EQ(0, symlink("/dev/full", "idx2_gene"));
  Press(1);
  const std::vector<std::string> second_page = Pane();
  Press(1);
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(Dialog_kind::message_error, asked_[0].kind);
  EXPECT_EQ("Cannot write ./idx1_gene (No space left on device): the lesson cannot be drilled.", asked_[0].text);
  EXPECT_EQ(2, book().start_lesson);
  EXPECT_EQ(1, book().ilesson);
  EXPECT_EQ(0, book().t_posit->nb_posit);
  EXPECT_EQ(second_page, Pane());
  EXPECT_EQ(1, book().active);
  EXPECT_TRUE(GTK_WIDGET_SENSITIVE(book().Button1));
  // Leaving the page asks nothing: there is no drill to record.
  RUN_COMMAND_TEXT("!new", &book());
  ASSERT_EQ(2u, asked_.size());
  EXPECT_EQ("Cannot write ./idx2_gene (No space left on device): the lesson cannot be drilled.", asked_[1].text);
  EXPECT_TRUE(PaneHas("Aucun mot dans la le\xC3\xA7on,")) << PaneText();
  EXPECT_EQ(1, book().ilesson);
  EXPECT_EQ(1, book().start_lesson);

  remove("idx1_gene");
  Press(1);
  Press(1);
  EXPECT_EQ(3, book().start_lesson);
  EXPECT_TRUE(PaneHas("dog")) << PaneText();
  EXPECT_EQ(2u, asked_.size());
}

}  // namespace

// Typed answers in the real main window, driven by key events put into
// GDK's queue: the mode turned on and kept across starts, a right and a
// wrong answer marked by Return, an alternative, an accent near miss
// decided by 1, a sound card written from what is heard, and the drill as
// it was with the mode off.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/drill_keys.h"
#include "drill/answer.h"
#include "drill/answer_memory.h"
#include "drill/card_pane.h"
#include "drill/typed_prefs.h"
#include "drill/typed_view.h"
#include "sound/sndfile_play.h"
#include "support/gui_support.h"

namespace {

class TypedAnswers : public WindowTest {
 protected:
  // Types `utf8` key by key, as the keyboard would.
  void Type(const std::string& utf8) {
    for (const char* p = utf8.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
      KEY(book().pWindow, gdk_unicode_to_keyval(g_utf8_get_char(p)));
    }
  }
  // Runs `command` from the command entry, then gives the keys back to
  // the drill with Escape.
  void Command(const std::string& command) {
    gtk_widget_grab_focus(book().entry_book);
    gtk_entry_set_text(GTK_ENTRY(book().entry_book), command.c_str());
    KEY(book().pWindow, GDK_Return);
    KEY(book().pWindow, GDK_Escape);
  }
  // The two confirmation pages passed: the first question is shown.
  void ToFirstQuestion() {
    KEY(book().pWindow, GDK_Return);
    KEY(book().pWindow, GDK_Return);
    ASSERT_EQ(kStageDrill, book().start_lesson);
    ASSERT_EQ(kCardQuestion, book().state);
  }
  bool EntryShown() { return book().typed_entry != nullptr && GTK_WIDGET_VISIBLE(book().typed_entry); }
  bool EntryHasKeys() { return gtk_window_get_focus(GTK_WINDOW(book().pWindow)) == book().typed_entry; }
  std::string ProgressLine() { return gtk_label_get_text(GTK_LABEL(book().progress_label)); }
  std::string AnswerLabel() { return ButtonLabel(book().Button1); }
  // The response to the card of THREE_LESSONS' lesson de now asked in Q->R.
  std::string ResponseAsked() {
    if (PaneHas("dog")) return "der Hund";
    if (PaneHas("cat")) return "die Katze";
    if (PaneHas("house")) return "das Haus";
    return "?";
  }
  // The markup of the pane's line `text` (its plain text), empty when none.
  std::string MarkupOf(const std::string& text) {
    for (GtkWidget* label : book().wbutton) {
      if (label != nullptr && text == gtk_label_get_text(GTK_LABEL(label))) {
        return gtk_label_get_label(GTK_LABEL(label));
      }
    }
    return std::string();
  }
  const Trf_drill_tally& Tally() { return ANSWER_MEMORY().tally; }
};

TEST_F(TypedAnswers, ARightTypedAnswerIsShownMatchedAndMarkedRightWithReturn) {
  StartLomek();
  EXPECT_FALSE(EntryShown());
  Command("!type on");
  EXPECT_EQ(1, book().typed);
  EXPECT_FALSE(EntryShown()) << "at a confirmation page";
  ToFirstQuestion();
  ASSERT_TRUE(EntryShown());
  ASSERT_TRUE(EntryHasKeys());
  const std::string expected = ResponseAsked();
  // Typed in another case, with blanks around: the same answer.
  std::string typed = expected;
  for (char& c : typed) c = static_cast<char>(g_ascii_toupper(c));
  Type(" " + typed + " ");
  EXPECT_EQ(" " + typed + " ", gtk_entry_get_text(GTK_ENTRY(book().typed_entry)));
  KEY(book().pWindow, GDK_Return);
  ASSERT_EQ(kCardResponse, book().state);
  EXPECT_FALSE(EntryShown());
  std::string lower = expected;
  for (char& c : lower) c = static_cast<char>(g_ascii_tolower(c));
  EXPECT_TRUE(PaneHas(lower)) << PaneText();
  EXPECT_TRUE(PaneHas("match")) << PaneText();
  EXPECT_NE(std::string::npos, ProgressLine().find("Return marks it right")) << ProgressLine();
  EXPECT_NE(std::string::npos, AnswerLabel().find("Return = right")) << AnswerLabel();
  KEY(book().pWindow, GDK_Return);
  EXPECT_EQ(1, Tally().right);
  EXPECT_EQ(0, Tally().wrong);
  // The next question: the entry is there again, empty, with the keys.
  ASSERT_EQ(kCardQuestion, book().state);
  EXPECT_TRUE(EntryShown());
  EXPECT_TRUE(EntryHasKeys());
  EXPECT_EQ("", std::string(gtk_entry_get_text(GTK_ENTRY(book().typed_entry))));
}

TEST_F(TypedAnswers, AWrongTypedAnswerIsMarkedLetterByLetterAndMarkedWrongWithReturn) {
  WriteFileBytes(kPrefsFile, "type on\n");
  StartLomek();
  ToFirstQuestion();
  ASSERT_TRUE(EntryHasKeys());
  // A wrong letter and a missing one; "s" types in the entry, the sound
  // stays on, and BackSpace deletes it there.
  std::string typed = ResponseAsked();
  typed[1] = 'x';
  typed.pop_back();
  Type(typed + "s");
  EXPECT_EQ(1, book().sound);
  KEY(book().pWindow, GDK_BackSpace);
  EXPECT_EQ(typed, gtk_entry_get_text(GTK_ENTRY(book().typed_entry)));
  KEY(book().pWindow, GDK_Return);
  ASSERT_EQ(kCardResponse, book().state);
  std::string shown = typed + kMissingPlaceholder;
  for (char& c : shown) c = static_cast<char>(g_ascii_tolower(c));
  EXPECT_TRUE(PaneHas(shown)) << PaneText();
  const std::string red = std::string("<span foreground=\"") + kTypedWrongColour + "\" underline=\"single\">";
  EXPECT_EQ(shown.substr(0, 1) + red + "x</span>" + shown.substr(2, shown.size() - 3) + red + "_</span>",
            MarkupOf(shown));
  EXPECT_TRUE(PaneHas("no match")) << PaneText();
  EXPECT_NE(std::string::npos, ProgressLine().find("Return marks it wrong")) << ProgressLine();
  KEY(book().pWindow, GDK_Return);
  EXPECT_EQ(0, Tally().right);
  EXPECT_EQ(1, Tally().wrong);
  // Ctrl+Z undoes it from the entry; Ctrl+Return reveals without typing,
  // and Return then marks right as without the mode.
  ASSERT_TRUE(EntryHasKeys());
  KEY(book().pWindow, GDK_z, GDK_CONTROL_MASK);
  EXPECT_EQ(0, Tally().wrong);
  KEY(book().pWindow, GDK_Return, GDK_CONTROL_MASK);
  ASSERT_EQ(kCardResponse, book().state);
  EXPECT_FALSE(PaneHas("no match")) << PaneText();
  KEY(book().pWindow, GDK_Return);
  EXPECT_EQ(1, Tally().right);
  // Ctrl+3 marks from the entry's question too: it reveals, then 3 marks.
  ASSERT_TRUE(EntryHasKeys());
  KEY(book().pWindow, GDK_3, GDK_CONTROL_MASK);
  ASSERT_EQ(kCardResponse, book().state);
  KEY(book().pWindow, GDK_3);
  EXPECT_EQ(1, Tally().wrong);
}

const Test_lesson kChoiceLesson = {"lessons/fr.txt",
                                   "!# fr\n"
                                   "# chien *\nQ> chien\nR> the dog, the hound\n"};
const Test_lesson kAccentLesson = {"lessons/cafe.txt",
                                   "!# cafe\n"
                                   "# coffee *\nQ> coffee\nR> caf\\'e\n"};

TEST_F(TypedAnswers, AnyAlternativeOfTheResponseIsAccepted) {
  WriteFileBytes(kPrefsFile, "type on\n");
  StartLomek({kChoiceLesson});
  ToFirstQuestion();
  Type("The  Hound");
  KEY(book().pWindow, GDK_Return);
  EXPECT_TRUE(PaneHas("the hound")) << PaneText();
  EXPECT_TRUE(PaneHas("match")) << PaneText();
  KEY(book().pWindow, GDK_Return);
  EXPECT_EQ(1, Tally().right);
}

TEST_F(TypedAnswers, AnAccentNearMissIsShownAndTheUserDecidesWithOne) {
  WriteFileBytes(kPrefsFile, "type on\n");
  StartLomek({kAccentLesson});
  ToFirstQuestion();
  Type("cafe");
  KEY(book().pWindow, GDK_Return);
  ASSERT_EQ(kCardResponse, book().state);
  EXPECT_TRUE(PaneHas("caf\xC3\xA9")) << PaneText();
  EXPECT_TRUE(PaneHas("accent")) << PaneText();
  EXPECT_NE(std::string::npos, MarkupOf("cafe").find(kTypedAccentColour)) << MarkupOf("cafe");
  EXPECT_NE(std::string::npos, ProgressLine().find("Return marks it wrong")) << ProgressLine();
  KEY(book().pWindow, GDK_1);
  EXPECT_EQ(1, Tally().right);
  EXPECT_EQ(0, Tally().wrong);
}

TEST_F(TypedAnswers, TheModeIsKeptAcrossAStartAndOffByDefault) {
  StartLomek();
  EXPECT_EQ(0, book().typed);
  Command("!type");
  EXPECT_EQ(1, book().typed);
  EXPECT_EQ("type on\n", ReadFileBytes(kPrefsFile));
  EndLomek();
  RestartLomek();
  EXPECT_EQ(1, book().typed);
  ToFirstQuestion();
  EXPECT_TRUE(EntryShown());
  Command("!type off");
  EXPECT_FALSE(EntryShown());
  EXPECT_EQ("type off\n", ReadFileBytes(kPrefsFile));
  EndLomek();
  RestartLomek();
  EXPECT_EQ(0, book().typed);
}

TEST_F(TypedAnswers, WithTheModeOffTheDrillIsAsBefore) {
  StartLomek();
  ToFirstQuestion();
  EXPECT_FALSE(EntryShown());
  KEY(book().pWindow, GDK_s);
  EXPECT_EQ(0, book().sound) << "s is the sound button";
  KEY(book().pWindow, GDK_Return);
  ASSERT_EQ(kCardResponse, book().state);
  EXPECT_FALSE(PaneHas("match")) << PaneText();
  KEY(book().pWindow, GDK_Return);
  EXPECT_EQ(1, Tally().right);
  EXPECT_FALSE(g_file_test(kPrefsFile, G_FILE_TEST_EXISTS)) << "nothing written without !type";
}

// Cards with sound, played through ALSA's null device.
class TypedSoundAnswers : public TypedAnswers {
 protected:
  void SetUp() override {
    TypedAnswers::SetUp();
    if (IsSkipped()) return;
    USE_TEST_SOUND_CARD();
  }
  void TearDown() override {
    END_TEST_SOUND_CARD();
    TypedAnswers::TearDown();
  }
};

const Test_lesson kSoundLesson = {"lessons/snd.txt",
                                  "!# snd\n"
                                  "# der Hund * Q2\n<)) hund.wav 100 200\nQ> der Hund\nR> the dog\n"
                                  "# die Katze *\n<() katze.wav\nQ> die Katze\nR> the cat\n"};

TEST_F(TypedSoundAnswers, ASoundCardIsComparedWithItsWrittenQuestion) {
  WriteFileBytes(kPrefsFile, "type on\n");
  StartLomek({kSoundLesson});
  WRITE_TEST_WAV("lessons/hund.wav");
  WRITE_TEST_WAV("lessons/katze.wav");
  ToFirstQuestion();
  ASSERT_TRUE(PaneHas("hund.wav") || PaneHas("katze.wav")) << PaneText();
  EXPECT_FALSE(PaneHas("der Hund")) << PaneText();
  const std::string heard = PaneHas("hund.wav") ? "der Hund" : "die Katze";
  ASSERT_TRUE(EntryHasKeys());
  Type(heard);
  KEY(book().pWindow, GDK_Return);
  ASSERT_EQ(kCardResponse, book().state);
  EXPECT_TRUE(PaneHas("match")) << PaneText();
  KEY(book().pWindow, GDK_Return);
  EXPECT_EQ(1, Tally().right);
  // The next card's written response is no answer to what is heard.
  ASSERT_EQ(kCardQuestion, book().state);
  Type(PaneHas("hund.wav") ? "the dog" : "the cat");
  KEY(book().pWindow, GDK_Return);
  EXPECT_TRUE(PaneHas("no match")) << PaneText();
}

// In R->Q the question side is the answer: its first line is the word
// written after Q>, whether the sound reference before it names a file that
// is there (played at the response) or one that is missing (its name shown).
TEST_F(TypedSoundAnswers, InRQTheWrittenQuestionIsExpectedNotTheNameOfItsSound) {
  for (const bool with_files : {false, true}) {
    SCOPED_TRACE(with_files ? "sound files there" : "sound files missing");
    WriteFileBytes(kPrefsFile, "type on\n");
    StartLomek({kSoundLesson});
    if (with_files) {
      WRITE_TEST_WAV("lessons/hund.wav");
      WRITE_TEST_WAV("lessons/katze.wav");
    }
    KEY(book().pWindow, GDK_d);
    ASSERT_EQ(kSensRQ, book().sens_qr);
    ToFirstQuestion();
    ASSERT_TRUE(PaneHas("the dog") || PaneHas("the cat")) << PaneText();
    Type(PaneHas("the dog") ? "der Hund" : "die Katze");
    KEY(book().pWindow, GDK_Return);
    ASSERT_EQ(kCardResponse, book().state);
    EXPECT_TRUE(PaneHas("match")) << PaneText();
    EXPECT_FALSE(PaneHas("no match")) << PaneText();
    EndLomek();
  }
}

}  // namespace

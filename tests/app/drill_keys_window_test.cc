// The drill from the keyboard in the real main window, with key events put
// into GDK's queue as the display would deliver them: the key table, a
// whole drill recorded exactly as the same drill done with the mouse, keys
// held through the release pause, the progress line and the title, and
// the command entry's text replaced by what is typed after a command.
#include "app/drill_keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dialogs_gtk.h"
#include "commands/command_entry.h"
#include "drill/answer.h"
#include "drill/card_display.h"
#include "drill/card_memory.h"
#include "drill/card_pane.h"
#include "drill/drill_progress.h"
#include "support/gui_support.h"

namespace {

using DrillKeys = WindowTest;

// The visible message dialog, if one is shown.
GtkWidget* SHOWN_DIALOG() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr; w = w->next) {
    if (GTK_IS_MESSAGE_DIALOG(w->data) && GTK_WIDGET_VISIBLE(GTK_WIDGET(w->data))) found = GTK_WIDGET(w->data);
  }
  g_list_free(windows);
  return found;
}

// Once the dialog is up, a Return key to it.
gboolean PRESS_RETURN_IN_DIALOG(gpointer) {
  GtkWidget* dialog = SHOWN_DIALOG();
  if (dialog == nullptr || gtk_widget_get_window(dialog) == nullptr) return TRUE;
  KEY(dialog, GDK_Return);
  return FALSE;
}

std::string WindowTitle(Trf_book& book) { return gtk_window_get_title(GTK_WINDOW(book.pWindow)); }
std::string ProgressLine(Trf_book& book) { return gtk_label_get_text(GTK_LABEL(book.progress_label)); }
GtkWidget* Focus(Trf_book& book) { return gtk_window_get_focus(GTK_WINDOW(book.pWindow)); }
std::string EntryText(Trf_book& book) { return gtk_entry_get_text(GTK_ENTRY(book.entry_book)); }

// Gives the entry the keys, types `utf8` as its text and presses Return,
// until the command is found selected afterwards: another program on the
// display may take the PRIMARY selection, which is the entry's selected
// text, and unselect it meanwhile.
bool RunFromEntry(Trf_book& book, const std::string& utf8) {
  const int length = static_cast<int>(g_utf8_strlen(utf8.c_str(), -1));
  return RETRY_UNTIL(
      [&] {
        gtk_widget_grab_focus(book.entry_book);
        gtk_entry_set_text(GTK_ENTRY(book.entry_book), utf8.c_str());
        KEY(book.pWindow, GDK_Return);
      },
      [&] { return SELECTED(book.entry_book, 0, length); });
}

TEST(DrillKeyTable, EachKeyStandsForItsButton) {
  struct Case {
    guint keyval;
    guint state;
    Drill_key expected;
  };
  const Case cases[] = {
      {GDK_space, 0, Drill_key::answer1},
      {GDK_Return, 0, Drill_key::answer1},
      {GDK_1, 0, Drill_key::answer1},
      {GDK_2, 0, Drill_key::answer2},
      {GDK_3, 0, Drill_key::answer3},
      {GDK_BackSpace, 0, Drill_key::undo},
      {GDK_z, GDK_CONTROL_MASK, Drill_key::undo},
      {GDK_Page_Down, 0, Drill_key::next},
      {GDK_n, GDK_CONTROL_MASK, Drill_key::next},
      {GDK_Page_Up, 0, Drill_key::prev},
      {GDK_p, GDK_CONTROL_MASK, Drill_key::prev},
      {GDK_q, GDK_CONTROL_MASK, Drill_key::quit},
      {GDK_Q, GDK_CONTROL_MASK | GDK_SHIFT_MASK, Drill_key::quit},
      {GDK_d, 0, Drill_key::direction},
      {GDK_s, 0, Drill_key::sound},
      {GDK_Escape, 0, Drill_key::to_entry},
      {GDK_l, GDK_CONTROL_MASK, Drill_key::to_entry},
      // Not the drill's: the focused widget gets them.
      {GDK_q, 0, Drill_key::none},
      {GDK_z, 0, Drill_key::none},
      {GDK_d, GDK_CONTROL_MASK, Drill_key::none},
      {GDK_1, GDK_MOD1_MASK, Drill_key::none},
      {GDK_Tab, 0, Drill_key::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, DRILL_KEY_OF(c.keyval, c.state))
        << "key " << gdk_keyval_name(c.keyval) << " state " << c.state;
  }
}

TEST(DrillKeyTable, APrintableKeyThatIsNoDrillKeyBeginsACommand) {
  struct Case {
    guint keyval;
    guint state;
    gunichar expected;  // 0: no command begins
  };
  const Case cases[] = {
      {GDK_h, 0, 'h'},
      {GDK_H, GDK_SHIFT_MASK, 'H'},
      {GDK_exclam, GDK_SHIFT_MASK, '!'},
      {GDK_4, 0, '4'},
      {GDK_KP_7, 0, '7'},
      {GDK_q, 0, 'q'},
      {GDK_eacute, 0, 0xE9},
      // The drill's keys, with or without Shift.
      {GDK_space, 0, 0},
      {GDK_1, 0, 0},
      {GDK_2, 0, 0},
      {GDK_3, 0, 0},
      {GDK_d, 0, 0},
      {GDK_S, GDK_SHIFT_MASK, 0},
      // No character, or one typed with Ctrl or Alt.
      {GDK_Tab, 0, 0},
      {GDK_F1, 0, 0},
      {GDK_Left, 0, 0},
      {GDK_h, GDK_CONTROL_MASK, 0},
      {GDK_h, GDK_MOD1_MASK, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, COMMAND_START_CHAR(c.keyval, c.state))
        << "key " << gdk_keyval_name(c.keyval) << " state " << c.state;
  }
}

// One step of a drill, by mouse and by key.
struct Step {
  int press;           // mouse button on the answer button, or 0
  const char* button;  // else the drill-row button clicked
  guint keyval;
  guint state;
};

// Both pages, reveal, right, wrong, undo (both keys), skip, a deferred
// direction change, then Next; the record question is answered with Return.
const Step kDrill[] = {
    {1, nullptr, GDK_Return, 0},      // second page
    {1, nullptr, GDK_space, 0},       // the first question
    {1, nullptr, GDK_1, 0},           // reveal
    {1, nullptr, GDK_1, 0},           // right
    {3, nullptr, GDK_3, 0},           // reveal
    {3, nullptr, GDK_3, 0},           // wrong
    {2, nullptr, GDK_BackSpace, 0},   // undo the wrong answer
    {1, nullptr, GDK_Return, 0},      // reveal
    {2, nullptr, GDK_2, 0},           // skip
    {1, nullptr, GDK_space, 0},       // reveal
    {3, nullptr, GDK_3, 0},           // wrong
    {2, nullptr, GDK_z, GDK_CONTROL_MASK},  // undo it
    {0, "qr", GDK_d, 0},              // the next question in R->Q
    {1, nullptr, GDK_1, 0},           // reveal
    {3, nullptr, GDK_3, 0},           // wrong
    {1, nullptr, GDK_space, 0},       // reveal, in R->Q
    {1, nullptr, GDK_Return, 0},      // right
    {0, "Next", GDK_Page_Down, 0},    // leave, the record question
};

class DrillKeysBothWays : public WindowTest {
 protected:
  // Runs kDrill in the directory `sub` of the test's directory, by mouse
  // or by key; returns the statistics file of lesson de afterwards.
  std::string RunDrill(const std::string& sub, bool keyboard) {
    EndLomek();
    CARD_MEMORY() = Trf_card_memory();
    ANSWER_MEMORY() = Trf_answer_memory();
    mkdir(sub.c_str(), 0755);
    EXPECT_EQ(0, chdir(sub.c_str()));
    StartLomek();
    for (const Step& step : kDrill) {
      if (std::string(step.button != nullptr ? step.button : "") == "Next") {
        g_idle_add(PRESS_RETURN_IN_DIALOG, nullptr);
      }
      if (keyboard) {
        KEY(book().pWindow, step.keyval, step.state);
      } else if (step.press > 0) {
        Press(step.press);
      } else if (std::string(step.button) == "qr") {
        PRESS_BUTTON(book().button_qr, 1);
      } else {
        gtk_button_clicked(GTK_BUTTON(DrillButton(step.button)));
      }
    }
    std::string stats = Stats("de.txt");
    EndLomek();
    EXPECT_EQ(0, chdir(".."));
    return stats;
  }
};

TEST_F(DrillKeysBothWays, AKeyboardDrillIsRecordedAsTheSameDrillWithTheMouse) {
  // The record question is shown for real and answered by its Return key.
  SET_DIALOG_RESPONDER([this](const Dialog_request& request) {
    asked_.push_back(request);
    return GTK_DIALOG_PRESENTER(start_ ? &start_->book : nullptr, request);
  });
  const std::string by_mouse = RunDrill("mouse", false);
  ASSERT_EQ(1u, asked_.size());
  const std::string by_keys = RunDrill("keys", true);
  ASSERT_EQ(2u, asked_.size());
  EXPECT_TRUE(SameBytes(by_mouse, by_keys));
  for (const Dialog_request& request : asked_) {
    EXPECT_EQ("Voulez-vous enregistrer la le\xE7on 1 ?", request.text);
    EXPECT_EQ("3 answered: 2 right, 1 wrong", request.secondary);
  }
  // The drill was recorded: the lesson's file as a fresh start writes it
  // differs.
  std::vector<Test_lesson> lessons = THREE_LESSONS();
  StartLomek(lessons);
  EXPECT_NE(Stats("de.txt"), by_keys);
}

// A key press put into GDK's queue for the main window, to be handled
// when the main loop next runs (during the release pause, for a key put
// while a press is being handled).
void QUEUE_KEY(Trf_book& book, guint keyval, guint state = kNoModifier) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(book.pWindow)));
  event->key.keyval = keyval;
  event->key.state = state;
  event->key.string = g_strdup("");
  gdk_event_put(event);
  gdk_event_free(event);
}

// The right and wrong answers of the drill, in both directions.
int64_t Marked(Trf_book& book) {
  int64_t n = 0;
  for (int i = 1; i <= book.t_posit->nb_posit; i++) {
    n += book.t_posit->QRcum_nb[i] + book.t_posit->QRcum_nok[i] + book.t_posit->RQcum_nb[i] + book.t_posit->RQcum_nok[i];
  }
  return n;
}

TEST_F(DrillKeys, TheLastKeyOfTheReleasePauseActsWhenThePauseEnds) {
  StartLomek();
  KEY(book().pWindow, GDK_Return);
  KEY(book().pWindow, GDK_Return);
  ASSERT_EQ(3, book().start_lesson);
  ASSERT_EQ(1, book().state);
  g_release_pause_seconds = 0.05;
  // Keys that come while the press is handled: the pause holds the last
  // one, which replaces those before it.
  for (guint key : {GDK_1, GDK_3, GDK_Page_Down, GDK_s}) QUEUE_KEY(book(), key);
  Press(1);  // reveal
  EXPECT_EQ(2, book().state);
  EXPECT_EQ(1, book().sound) << "not before the press has returned";
  ASSERT_TRUE(POLL_UNTIL([this] { return book().sound == 0; })) << "the held key acts";
  HANDLE_PENDING_EVENTS();
  EXPECT_EQ(2, book().state);
  EXPECT_EQ(1, book().ilesson);
  EXPECT_EQ(0, Marked(book())) << "the keys it replaced did nothing";
  EXPECT_TRUE(GTK_WIDGET_SENSITIVE(book().Button1));
  // A press of the mouse during the pause is still dropped.
  g_release_pause_seconds = 0.05;
  g_timeout_add(10, [](gpointer data) -> gboolean {
    PRESS_BUTTON(static_cast<Trf_book*>(data)->Button1, 3);
    return FALSE;
  }, &book());
  Press(1);  // right
  HANDLE_PENDING_EVENTS();
  EXPECT_EQ(1, Marked(book()));
  EXPECT_EQ(1, book().state) << "the click during the pause revealed nothing";
}

// Two keys, the second pressed while the first one's release pause (of its
// real length) runs: both act, in the order they were pressed.
TEST_F(DrillKeys, AKeyPressedDuringThePauseOfTheLastOneActsAfterIt) {
  struct Case {
    guint first;
    guint second;
    guint after_ms;
    int right;  // the marking made: right 1, wrong 0
  };
  const Case cases[] = {
      {GDK_space, GDK_1, 150, 1},  // reveal, then right
      {GDK_space, GDK_3, 250, 0},  // reveal, then wrong
      {GDK_3, GDK_1, 150, 1},      // 3 reveals at a question; 1 then marks right
      {GDK_1, GDK_3, 150, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(gdk_keyval_name(c.first)) + " then " + gdk_keyval_name(c.second) + " after " +
                 std::to_string(c.after_ms) + " ms");
    ANSWER_MEMORY() = Trf_answer_memory();
    g_release_pause_seconds = 0;
    StartLomek();
    KEY(book().pWindow, GDK_space);
    KEY(book().pWindow, GDK_space);
    ASSERT_EQ(kStageDrill, book().start_lesson);
    const int shown = book().QR_no;
    g_release_pause_seconds = 1.0 / 3.0;
    struct Later {
      Trf_book* book;
      guint key;
    } later{&book(), c.second};
    g_timeout_add(c.after_ms, [](gpointer data) -> gboolean {
      Later* l = static_cast<Later*>(data);
      QUEUE_KEY(*l->book, l->key);
      return FALSE;
    }, &later);
    KEY(book().pWindow, c.first);
    ASSERT_TRUE(POLL_UNTIL([this] { return Marked(book()) > 0 && !IN_RELEASE_PAUSE(); }));
    EXPECT_EQ(c.right, book().t_posit->QRcum_nb[shown]);
    EXPECT_EQ(1 - c.right, book().t_posit->QRcum_nok[shown]);
    EXPECT_EQ(kCardQuestion, book().state) << "the next question";
    EXPECT_EQ(1, ANSWER_MEMORY().tally.answered);
  }
}

// A key that leaves the lesson or quits, pressed during the pause, leaves
// once the pause is over, through the record question.
TEST_F(DrillKeys, ALeavingKeyPressedDuringThePauseLeavesWhenItEnds) {
  struct Case {
    guint keyval;
    guint state;
    const char* what;
  };
  const Case cases[] = {
      {GDK_Page_Down, kNoModifier, "Next"},
      {GDK_q, GDK_CONTROL_MASK, "Quit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ANSWER_MEMORY() = Trf_answer_memory();
    g_release_pause_seconds = 0;
    StartLomek();
    KEY(book().pWindow, GDK_space);
    KEY(book().pWindow, GDK_space);
    asked_.clear();
    answer_ = Dialog_answer::no;
    g_release_pause_seconds = 0.2;
    QUEUE_KEY(book(), c.keyval, c.state);
    Press(1);  // reveal; the key queued is handled during its pause
    ASSERT_TRUE(POLL_UNTIL([this] { return !asked_.empty(); }));
    HANDLE_PENDING_EVENTS();
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ(Dialog_kind::question_record, asked_[0].kind);
    if (c.keyval == GDK_Page_Down) {
      EXPECT_EQ(2, book().ilesson);
      EXPECT_EQ(kStageFirstPage, book().start_lesson);
    } else {
      EXPECT_EQ(1, book().quit_done);
    }
  }
}

TEST_F(DrillKeys, TheProgressLineAndTheTitleFollowTheDrill) {
  const std::string page_keys = std::string(" \xC2\xB7 ") + kPageKeyHint;
  StartLomek();
  EXPECT_EQ("lomek \xE2\x80\x94 de", WindowTitle(book()));
  EXPECT_EQ("de: 3 entries" + page_keys, ProgressLine(book()));
  KEY(book().pWindow, GDK_Page_Down);
  EXPECT_EQ("lomek \xE2\x80\x94 em", WindowTitle(book()));
  EXPECT_EQ("em: 0 entries" + page_keys, ProgressLine(book()));
  KEY(book().pWindow, GDK_Page_Up);

  struct Marking {
    guint key;  // after a reveal
    const char* progress;
  };
  // The first markings show the keys instead of the counts.
  static_assert(kKeyHintMarkings == 3, "the table counts on three markings with the keys named");
  const Marking markings[] = {
      {GDK_1, kQuestionKeyHint},
      {GDK_3, kQuestionKeyHint},
      {GDK_2, "this drill: 2 answered, 1 right, 1 wrong \xC2\xB7 1 never answered"},  // a skip
  };
  KEY(book().pWindow, GDK_space);
  KEY(book().pWindow, GDK_space);
  EXPECT_EQ(kQuestionKeyHint, ProgressLine(book()));
  for (const Marking& m : markings) {
    KEY(book().pWindow, GDK_space);
    KEY(book().pWindow, m.key);
    EXPECT_EQ(m.progress, ProgressLine(book())) << "after " << gdk_keyval_name(m.key);
  }
  KEY(book().pWindow, GDK_BackSpace);  // undoes the wrong answer before the skip
  EXPECT_EQ("this drill: 1 answered, 1 right, 0 wrong \xC2\xB7 2 never answered", ProgressLine(book()));
  // Undo has one level: a second BackSpace says so, and only once.
  const std::vector<std::string> card = Pane();
  KEY(book().pWindow, GDK_BackSpace);
  EXPECT_EQ("this drill: 1 answered, 1 right, 0 wrong \xC2\xB7 2 never answered \xC2\xB7 nothing to undo",
            ProgressLine(book()));
  EXPECT_EQ(card, Pane()) << "the card stays as it was";
  EXPECT_EQ(1, ANSWER_MEMORY().tally.answered);
  KEY(book().pWindow, GDK_space);
  EXPECT_EQ("this drill: 1 answered, 1 right, 0 wrong \xC2\xB7 2 never answered", ProgressLine(book()));
  EXPECT_EQ("lomek \xE2\x80\x94 de", WindowTitle(book()));

  // A special lesson is named by its command.
  answer_ = Dialog_answer::no;
  RUN_COMMAND_TEXT("!new", &book());
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ("1 answered: 1 right, 0 wrong", asked_[0].secondary);
  EXPECT_EQ(0, book().ilesson);
  EXPECT_EQ("lomek \xE2\x80\x94 !new", WindowTitle(book()));
  EXPECT_EQ("!new: " + std::to_string(book().t_posit->nb_posit) + " entries" + page_keys, ProgressLine(book()));
  // Its drill starts from nothing: the keys are named again, then its
  // counts begin at its first answers.
  KEY(book().pWindow, GDK_space);
  KEY(book().pWindow, GDK_space);
  EXPECT_EQ(kQuestionKeyHint, ProgressLine(book()));
  for (int i = 0; i < kKeyHintMarkings; i++) {
    KEY(book().pWindow, GDK_space);
    KEY(book().pWindow, GDK_2);  // skips: nothing answered
  }
  EXPECT_EQ(0u, ProgressLine(book()).find("this drill: 0 answered, 0 right, 0 wrong")) << ProgressLine(book());
}

TEST_F(DrillKeys, TheEntryTypesTextAndATypedCommandIsReplacedByTheNextOne) {
  StartLomek();
  GtkWidget* entry = book().entry_book;
  KEY(book().pWindow, GDK_Escape);
  ASSERT_EQ(entry, gtk_window_get_focus(GTK_WINDOW(book().pWindow)));
  // In the entry the drill's keys are text.
  for (guint key : {GDK_exclam, GDK_h, GDK_e, GDK_l, GDK_p}) KEY(book().pWindow, key);
  EXPECT_STREQ("!help", gtk_entry_get_text(GTK_ENTRY(entry)));
  EXPECT_EQ(1, book().start_lesson);
  // The help is no lesson page: the entry keeps the keys, the command
  // selected.
  ASSERT_TRUE(RunFromEntry(book(), "!help"));
  EXPECT_EQ(entry, Focus(book()));
  EXPECT_EQ(0, book().start_lesson) << "the help is shown";
  for (guint key : {GDK_3}) KEY(book().pWindow, key);
  EXPECT_STREQ("3", gtk_entry_get_text(GTK_ENTRY(entry))) << "the old command is replaced";
  KEY(book().pWindow, GDK_Return);
  EXPECT_EQ(3, book().ilesson);
  EXPECT_EQ("lomek \xE2\x80\x94 es", WindowTitle(book()));

  // A lesson's page gives the keys back to the drill.
  EXPECT_EQ(book().Button1, Focus(book()));
  KEY(book().pWindow, GDK_space);
  EXPECT_EQ(2, book().start_lesson);
  EXPECT_STREQ("3", gtk_entry_get_text(GTK_ENTRY(entry)));
  // Ctrl+L takes them to the entry, Escape gives them back.
  KEY(book().pWindow, GDK_l, GDK_CONTROL_MASK);
  EXPECT_EQ(entry, Focus(book()));
  KEY(book().pWindow, GDK_Escape);
  EXPECT_EQ(book().Button1, Focus(book()));
}

TEST_F(DrillKeys, ALessonPageGivesTheKeysBackToTheDrillAndAReportPageKeepsThemInTheEntry) {
  StartLomek();
  struct Case {
    const char* typed;
    bool to_drill;
    int lesson;
  };
  const Case cases[] = {
      {"es", true, 3},         // an alias
      {"2", true, 2},          // a number
      {"!new", true, 0},       // a special lesson with entries
      // Back from the special lesson to lesson 1.
      {"nonsense", false, 1},  // the unknown code's page
      {"!tag nope", false, 1}, // a special lesson without entries
      {"!help", false, 1},
      {"!sound off", false, 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(RunFromEntry(book(), c.typed)) << "typed " << c.typed << ": the command stays selected";
    EXPECT_EQ(c.to_drill ? book().Button1 : book().entry_book, Focus(book())) << "typed " << c.typed;
    EXPECT_EQ(c.lesson, book().ilesson) << "typed " << c.typed;
    EXPECT_EQ(c.typed, EntryText(book()));
  }
  // From a lesson page the drill's keys act at once: Return passes it.
  ASSERT_TRUE(RunFromEntry(book(), "de"));
  KEY(book().pWindow, GDK_Return);
  EXPECT_EQ(2, book().start_lesson);
  EXPECT_EQ("de", EntryText(book()));
}

TEST_F(DrillKeys, NextPrevAndQuitActFromTheEntry) {
  StartLomek();
  struct Case {
    guint keyval;
    guint state;
    int lesson;  // of the three, after the key
  };
  const Case cases[] = {
      {GDK_Page_Down, 0, 2},
      {GDK_n, GDK_CONTROL_MASK, 3},
      {GDK_Page_Up, 0, 2},
      {GDK_p, GDK_CONTROL_MASK, 1},
      {GDK_Page_Up, 0, 3},
  };
  for (const Case& c : cases) {
    KEY(book().pWindow, GDK_l, GDK_CONTROL_MASK);
    ASSERT_EQ(book().entry_book, Focus(book()));
    gtk_entry_set_text(GTK_ENTRY(book().entry_book), "!n");
    KEY(book().pWindow, c.keyval, c.state);
    EXPECT_EQ(c.lesson, book().ilesson) << gdk_keyval_name(c.keyval) << " state " << c.state;
    EXPECT_EQ(1, book().start_lesson) << gdk_keyval_name(c.keyval);
    EXPECT_EQ("!n", EntryText(book())) << gdk_keyval_name(c.keyval) << ": the typed text stays";
    // The lesson's page is passed with the drill's keys.
    EXPECT_EQ(book().Button1, Focus(book())) << gdk_keyval_name(c.keyval);
  }

  // During a drill, the keys from the entry ask the record question first.
  KEY(book().pWindow, GDK_space);
  KEY(book().pWindow, GDK_space);
  ASSERT_EQ(3, book().start_lesson);
  answer_ = Dialog_answer::no;
  KEY(book().pWindow, GDK_Escape);
  ASSERT_EQ(book().entry_book, Focus(book()));
  KEY(book().pWindow, GDK_Page_Down);
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(Dialog_kind::question_record, asked_[0].kind);
  EXPECT_EQ(1, book().ilesson);

  // In the entry the other drill keys stay text.
  KEY(book().pWindow, GDK_Escape);
  gtk_entry_set_text(GTK_ENTRY(book().entry_book), "");
  for (guint key : {GDK_d, GDK_s, GDK_1, GDK_space, GDK_3}) KEY(book().pWindow, key);
  EXPECT_EQ("ds1 3", EntryText(book()));
  EXPECT_EQ(kSensQR, book().sens_qr);
  EXPECT_EQ(1, book().sound);
  EXPECT_EQ(1, book().start_lesson);

  KEY(book().pWindow, GDK_q, GDK_CONTROL_MASK);
  EXPECT_EQ(1, book().quit_done);
  EXPECT_TRUE(FileExists("Lomek_last_state"));
}

TEST_F(DrillKeys, APrintableKeyThatIsNoDrillKeyGivesTheEntryTheKeysWithIt) {
  StartLomek();
  ASSERT_TRUE(RunFromEntry(book(), "es"));
  ASSERT_EQ(book().Button1, Focus(book()));
  ASSERT_EQ(3, book().ilesson);
  // The old command goes; the key's character is typed, the cursor after it.
  KEY(book().pWindow, GDK_h);
  EXPECT_EQ(book().entry_book, Focus(book()));
  EXPECT_EQ("h", EntryText(book()));
  EXPECT_EQ(1, gtk_editable_get_position(GTK_EDITABLE(book().entry_book)));
  EXPECT_FALSE(gtk_editable_get_selection_bounds(GTK_EDITABLE(book().entry_book), nullptr, nullptr));
  EXPECT_EQ(1, book().start_lesson) << "the page stays";
  // The rest of the command, then Return: the command runs, the lesson is
  // not passed.
  for (guint key : {GDK_e, GDK_l, GDK_p}) KEY(book().pWindow, key);
  KEY(book().pWindow, GDK_Return);
  EXPECT_EQ("help", EntryText(book()));
  EXPECT_EQ(0, book().start_lesson) << "the help is shown";
  EXPECT_EQ(3, book().ilesson);

  // A drill key does not begin a command; a sign typed with Shift does.
  ASSERT_TRUE(RunFromEntry(book(), "de"));
  KEY(book().pWindow, GDK_d);
  EXPECT_EQ(book().Button1, Focus(book()));
  EXPECT_EQ(kSensRQ, book().sens_qr);
  EXPECT_EQ("de", EntryText(book()));
  KEY(book().pWindow, GDK_exclam, GDK_SHIFT_MASK);
  EXPECT_EQ(book().entry_book, Focus(book()));
  EXPECT_EQ("!", EntryText(book()));
}

TEST_F(DrillKeys, TheEntryLooksDifferentWhileItHasTheKeys) {
  StartLomek();
  ASSERT_NE(book().entry_book, Focus(book()));
  GdkColor focused;
  ASSERT_TRUE(gdk_color_parse(kEntryFocusedBase, &focused));
  GtkStyle* at_start = gtk_widget_get_style(book().entry_book);
  const GdkColor unfocused = at_start->base[GTK_STATE_NORMAL];
  ASSERT_FALSE(gdk_color_equal(&focused, &unfocused)) << "the two looks differ";
  PangoFontDescription* font = pango_font_description_copy(at_start->font_desc);
  auto base = [&] { return gtk_widget_get_style(book().entry_book)->base[GTK_STATE_NORMAL]; };
  auto same_font = [&] {
    return pango_font_description_equal(gtk_widget_get_style(book().entry_book)->font_desc, font) == TRUE;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool entry_has_keys;
  };
  const Step steps[] = {
      {"at start", [] {}, false},
      {"Escape", [&] { KEY(book().pWindow, GDK_Escape); }, true},
      {"Escape in the entry", [&] { KEY(book().pWindow, GDK_Escape); }, false},
      {"Ctrl+L", [&] { KEY(book().pWindow, GDK_l, GDK_CONTROL_MASK); }, true},
      {"a lesson command", [&] { KEY(book().pWindow, GDK_2); KEY(book().pWindow, GDK_Return); }, false},
      {"a letter", [&] { KEY(book().pWindow, GDK_x); }, true},
      {"an unknown command", [&] { KEY(book().pWindow, GDK_Return); }, true},
  };
  for (const Step& step : steps) {
    step.act();
    ASSERT_EQ(step.entry_has_keys, Focus(book()) == book().entry_book) << step.what;
    const GdkColor shown = base();
    EXPECT_TRUE(gdk_color_equal(step.entry_has_keys ? &focused : &unfocused, &shown)) << step.what;
    EXPECT_TRUE(same_font()) << step.what;
  }
  pango_font_description_free(font);
}

TEST_F(DrillKeys, CtrlQQuitsAsTheButtonDoes) {
  StartLomek();
  KEY(book().pWindow, GDK_space);
  KEY(book().pWindow, GDK_space);
  answer_ = Dialog_answer::no;
  KEY(book().pWindow, GDK_q, GDK_CONTROL_MASK);
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(Dialog_kind::question_record, asked_[0].kind);
  EXPECT_EQ(1, book().quit_done);
  EXPECT_TRUE(FileExists("Lomek_last_state"));
}

}  // namespace

// The drill from the keyboard in the real main window, with key events put
// into GDK's queue as the display would deliver them: the key table, a
// whole drill recorded exactly as the same drill done with the mouse, keys
// dropped during the release pause, the progress line and the title, and
// the command entry's text replaced by what is typed after a command.
#include "app/drill_keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/dialogs_gtk.h"
#include "commands/command_entry.h"
#include "drill/answer.h"
#include "drill/card_display.h"
#include "drill/card_memory.h"
#include "drill/card_pane.h"
#include "support/gui_support.h"

namespace {

using DrillKeys = WindowTest;

constexpr guint kNoModifier = 0;

// A key press put into GDK's queue for `widget`'s window, then every
// pending event handled: GTK hands it to the window, which hands it to its
// focus widget unless a handler takes it.
void KEY(GtkWidget* widget, guint keyval, guint state = kNoModifier) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = keyval;
  event->key.state = state;
  gchar text[8] = {};
  const gunichar c = gdk_keyval_to_unicode(keyval);
  if (c >= 0x20) g_unichar_to_utf8(c, text);
  event->key.string = g_strdup(text);
  event->key.length = static_cast<gint>(strlen(text));
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  if (gdk_keymap_get_entries_for_keyval(nullptr, keyval, &keys, &n) && n > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  }
  g_free(keys);
  gdk_event_put(event);
  gdk_event_free(event);
  HANDLE_PENDING_EVENTS();
}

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

TEST_F(DrillKeys, KeysDuringTheReleasePauseAreDropped) {
  StartLomek();
  KEY(book().pWindow, GDK_Return);
  KEY(book().pWindow, GDK_Return);
  ASSERT_EQ(3, book().start_lesson);
  ASSERT_EQ(1, book().state);
  g_release_pause_seconds = 0.05;
  // Keys that come while the press is handled: the pause drops them.
  for (guint key : {GDK_1, GDK_3, GDK_Page_Down, GDK_s}) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(book().pWindow)));
    event->key.keyval = key;
    event->key.string = g_strdup("");
    gdk_event_put(event);
    gdk_event_free(event);
  }
  Press(1);  // reveal
  EXPECT_EQ(2, book().state);
  EXPECT_EQ(1, book().ilesson);
  EXPECT_EQ(1, book().sound);
  EXPECT_EQ(0, book().t_posit->QRcum_nb[1] + book().t_posit->QRcum_nok[1]) << "nothing was marked";
  EXPECT_TRUE(GTK_WIDGET_SENSITIVE(book().Button1));
  // After the pause the keys act again.
  g_release_pause_seconds = 0;
  KEY(book().pWindow, GDK_3);
  EXPECT_EQ(1, book().t_posit->QRcum_nok[1]);
}

TEST_F(DrillKeys, TheProgressLineAndTheTitleFollowTheDrill) {
  StartLomek();
  EXPECT_EQ("lomek \xE2\x80\x94 de", WindowTitle(book()));
  EXPECT_EQ("de: 3 entries", ProgressLine(book()));
  KEY(book().pWindow, GDK_Page_Down);
  EXPECT_EQ("lomek \xE2\x80\x94 em", WindowTitle(book()));
  EXPECT_EQ("em: 0 entries", ProgressLine(book()));
  KEY(book().pWindow, GDK_Page_Up);

  struct Marking {
    guint key;  // after a reveal
    const char* progress;
  };
  const Marking markings[] = {
      {GDK_1, "this drill: 1 answered, 1 right, 0 wrong \xC2\xB7 2 never answered"},
      {GDK_3, "this drill: 2 answered, 1 right, 1 wrong \xC2\xB7 1 never answered"},
      {GDK_2, "this drill: 2 answered, 1 right, 1 wrong \xC2\xB7 1 never answered"},  // a skip
  };
  KEY(book().pWindow, GDK_space);
  KEY(book().pWindow, GDK_space);
  EXPECT_EQ("this drill: 0 answered, 0 right, 0 wrong \xC2\xB7 3 never answered", ProgressLine(book()));
  for (const Marking& m : markings) {
    KEY(book().pWindow, GDK_space);
    KEY(book().pWindow, m.key);
    EXPECT_EQ(m.progress, ProgressLine(book())) << "after " << gdk_keyval_name(m.key);
  }
  KEY(book().pWindow, GDK_BackSpace);  // undoes the wrong answer before the skip
  EXPECT_EQ("this drill: 1 answered, 1 right, 0 wrong \xC2\xB7 2 never answered", ProgressLine(book()));
  EXPECT_EQ("lomek \xE2\x80\x94 de", WindowTitle(book()));

  // A special lesson is named by its command.
  answer_ = Dialog_answer::no;
  RUN_COMMAND_TEXT("!new", &book());
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ("1 answered: 1 right, 0 wrong", asked_[0].secondary);
  EXPECT_EQ(0, book().ilesson);
  EXPECT_EQ("lomek \xE2\x80\x94 !new", WindowTitle(book()));
  EXPECT_EQ("!new: " + std::to_string(book().t_posit->nb_posit) + " entries", ProgressLine(book()));
  // Its drill starts from nothing.
  KEY(book().pWindow, GDK_space);
  KEY(book().pWindow, GDK_space);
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
  KEY(book().pWindow, GDK_Return);
  EXPECT_STREQ("!help", gtk_entry_get_text(GTK_ENTRY(entry)));
  gint from = 0, to = 0;
  EXPECT_TRUE(gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &from, &to));
  EXPECT_EQ(0, from);
  EXPECT_EQ(5, to);
  for (guint key : {GDK_3}) KEY(book().pWindow, key);
  EXPECT_STREQ("3", gtk_entry_get_text(GTK_ENTRY(entry))) << "the old command is replaced";
  KEY(book().pWindow, GDK_Return);
  EXPECT_EQ(3, book().ilesson);
  EXPECT_EQ("lomek \xE2\x80\x94 es", WindowTitle(book()));

  // Escape gives the keys back to the drill; Ctrl+L takes them again.
  KEY(book().pWindow, GDK_Escape);
  EXPECT_EQ(book().Button1, gtk_window_get_focus(GTK_WINDOW(book().pWindow)));
  KEY(book().pWindow, GDK_space);
  EXPECT_EQ(2, book().start_lesson);
  EXPECT_STREQ("3", gtk_entry_get_text(GTK_ENTRY(entry)));
  KEY(book().pWindow, GDK_l, GDK_CONTROL_MASK);
  EXPECT_EQ(entry, gtk_window_get_focus(GTK_WINDOW(book().pWindow)));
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

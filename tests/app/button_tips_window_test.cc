// The tooltips of the main window's buttons: every button has one, each
// drill button's names the keys that do what it does, and a sound button
// of the text pane names what it plays.
#include <gtest/gtest.h>
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/drill_keys.h"
#include "support/gui_support.h"
#include "textpane/button_tips.h"

namespace {

// The key names of a tip line ("Page_Down, Ctrl+N"), each as the keyval and
// modifier mask it names; keyval 0 for a name GDK does not know.
std::vector<std::pair<guint, guint>> KeysOf(const std::string& keys) {
  std::vector<std::pair<guint, guint>> out;
  size_t from = 0;
  while (from < keys.size()) {
    size_t end = keys.find(", ", from);
    if (end == std::string::npos) end = keys.size();
    std::string name = keys.substr(from, end - from);
    guint state = 0;
    if (name.compare(0, 5, "Ctrl+") == 0) {
      state = GDK_CONTROL_MASK;
      name = name.substr(5);
    }
    guint keyval = gdk_keyval_from_name(name.c_str());
    // "Space" for the key GDK calls "space".
    if (keyval == 0 || keyval == GDK_VoidSymbol) {
      gchar* lower = g_ascii_strdown(name.c_str(), -1);
      keyval = gdk_keyval_from_name(lower);
      g_free(lower);
    }
    out.push_back({keyval == GDK_VoidSymbol ? 0 : keyval, state});
    from = end + 2;
  }
  return out;
}

TEST(ButtonTips, EveryKeyATipNamesDoesWhatItsButtonDoes) {
  const struct {
    const char* button;
    const Trf_tip_line* lines;
    size_t count;
    std::vector<Drill_key> keys;  // one per line; none for a line without keys
  } cases[] = {
      {"Quit", kQuitTip, 1, {Drill_key::quit}},
      {"Prev", kPrevTip, 1, {Drill_key::prev}},
      {"Next", kNextTip, 1, {Drill_key::next}},
      {"sound", kSoundTip, 1, {Drill_key::sound}},
      {"direction", kDirectionTip, 1, {Drill_key::direction}},
      {"answer", kAnswerTip, 4, {Drill_key::answer1, Drill_key::answer2, Drill_key::answer3, Drill_key::undo}},
      {"Clr", kClrTip, 1, {Drill_key::none}},
      {"ReDr", kReDrTip, 1, {Drill_key::none}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.keys.size(), c.count) << c.button;
    for (size_t i = 0; i < c.count; i++) {
      const std::string keys = c.lines[i].keys;
      EXPECT_EQ(c.keys[i] == Drill_key::none, keys.empty()) << c.button << ": " << keys;
      for (const auto& [keyval, state] : KeysOf(keys)) {
        EXPECT_NE(0u, keyval) << c.button << ": a key name GDK does not know in \"" << keys << "\"";
        EXPECT_EQ(c.keys[i], DRILL_KEY_OF(keyval, state)) << c.button << ": \"" << keys << "\"";
      }
    }
  }
  EXPECT_EQ("The next lesson (Page_Down, Ctrl+N)", TIP_TEXT(kNextTip));
  EXPECT_EQ("Empties the text pane", TIP_TEXT(kClrTip));
}

TEST(ButtonTips, ASoundButtonNamesWhatItPlays) {
  EXPECT_EQ("Plays a.wav", SOUND_BUTTON_TIP({{"a.wav", 0, 0}}));
  EXPECT_EQ("Plays b.wav (frames 100 to 200), then c.wav", SOUND_BUTTON_TIP({{"b.wav", 100, 200}, {"c.wav", 0, 0}}));
  EXPECT_EQ(kSoundButtonNoneTip, SOUND_BUTTON_TIP({}));
}

// Every button of a widget tree, the text pane's anchored ones included.
void CollectButtons(GtkWidget* widget, std::vector<GtkWidget*>& out) {
  if (GTK_IS_BUTTON(widget)) {
    out.push_back(widget);
    return;
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* c = children; c != nullptr; c = c->next) CollectButtons(GTK_WIDGET(c->data), out);
  g_list_free(children);
}

std::string TipOf(GtkWidget* button) {
  gchar* tip = gtk_widget_get_tooltip_text(button);
  std::string text = tip != nullptr ? tip : "";
  g_free(tip);
  return text;
}

using ButtonTipsWindow = WindowTest;

TEST_F(ButtonTipsWindow, EveryButtonOfTheWindowHasItsTooltip) {
  std::vector<Test_lesson> lessons = THREE_LESSONS();
  lessons[0].text =
      "!# de\n"
      "####### Text\n"
      "A>1 Listen.\n"
      "B>2 Listen again.\n"
      "C>3 Nothing to hear.\n"
      "<)start)\n"
      "A>1 a.wav 0 0\n"
      "B>2 b.wav 100 200\n"
      " c.wav 0 0\n"
      "<)end)\n"
      "#######\n"
      "# der Hund *\n"
      "Q> dog\n"
      "R> der Hund\n";
  StartLomek(lessons);
  Press(1);  // the lesson text, with its sound buttons

  const struct {
    GtkWidget* button;
    std::string tip;
  } drill_row[] = {
      {DrillButton("Quit"), TIP_TEXT(kQuitTip)},
      {DrillButton("Prev"), TIP_TEXT(kPrevTip)},
      {DrillButton("Next"), TIP_TEXT(kNextTip)},
      {book().button_sound, TIP_TEXT(kSoundTip)},
      {book().button_qr, TIP_TEXT(kDirectionTip)},
      {book().Button1, TIP_TEXT(kAnswerTip)},
  };
  for (const auto& c : drill_row) {
    ASSERT_NE(nullptr, c.button) << c.tip;
    EXPECT_EQ(c.tip, TipOf(c.button));
  }

  std::vector<GtkWidget*> buttons;
  CollectButtons(book().pWindow, buttons);
  std::vector<std::string> pane_tips;
  for (GtkWidget* button : buttons) {
    const std::string label = gtk_button_get_label(GTK_BUTTON(button)) != nullptr
                                  ? gtk_button_get_label(GTK_BUTTON(button)) : "";
    EXPECT_NE("", TipOf(button)) << "button \"" << label << "\" has no tooltip";
    if (label == "Clr") {
      EXPECT_EQ(TIP_TEXT(kClrTip), TipOf(button));
    }
    if (label == "ReDr") {
      EXPECT_EQ(TIP_TEXT(kReDrTip), TipOf(button));
    }
    if (gtk_widget_is_ancestor(button, book().text_view)) pane_tips.push_back(label + ": " + TipOf(button));
  }
  // Quit, Prev, Next, sound, direction, answer, Clr, ReDr and the three sound buttons.
  EXPECT_EQ(11u, buttons.size());
  std::sort(pane_tips.begin(), pane_tips.end());
  EXPECT_EQ((std::vector<std::string>{"A>1: Plays a.wav", "B>2: Plays b.wav (frames 100 to 200), then c.wav",
                                      std::string("C>3: ") + kSoundButtonNoneTip}),
            pane_tips);
  // A tooltip is no click: the buttons still do what they did.
  EXPECT_EQ(2, book().start_lesson);
}

}  // namespace

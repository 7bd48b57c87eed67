// The tooltips of the main window's buttons, in one place: what each button
// does and the keys that do the same (the drill's keys: app/drill_keys.h),
// and the tooltip of a sound button of the text pane.
#ifndef LOMEK_TEXTPANE_BUTTON_TIPS_H
#define LOMEK_TEXTPANE_BUTTON_TIPS_H

#include <gtk/gtk.h>

#include <cstddef>
#include <string>
#include <vector>

#include "util/i18n.h"

// One line of a tooltip: what the button does, and its keys, key names as
// GDK names them (Space for space) with "Ctrl+" before a control key,
// separated by ", " (empty when no key does it). TIP_TEXT shows it as "<does> (<keys>)",
// both translated (the keys' names as the user's keyboard names them).
struct Trf_tip_line {
  const char* does;
  const char* keys;
};

// The drill row.
constexpr Trf_tip_line kQuitTip[] = {
    {N_("Quit lomek: asks whether to record a running drill, and keeps the lesson, the direction and the "
     "window for the next start"),
     N_("Ctrl+Q")}};
constexpr Trf_tip_line kPrevTip[] = {{N_("The previous lesson"), N_("Page_Up, Ctrl+P")}};
constexpr Trf_tip_line kNextTip[] = {{N_("The next lesson"), N_("Page_Down, Ctrl+N")}};
constexpr Trf_tip_line kSoundTip[] = {{N_("Switches the sound of the cards: <))) while on, < XX while off"), "s"}};
constexpr Trf_tip_line kDirectionTip[] = {
    {N_("Direction of the cards: Q->R shows the question and asks the response, R->Q the reverse; a change "
     "at a question applies from the next card"),
     "d"}};
// The answer button: one line per mouse button, and the undo.
constexpr Trf_tip_line kAnswerTip[] = {
    {N_("Left click: go on at a page, show the response at a question, right at a response"), N_("Space, Return, 1")},
    {N_("Middle click: skip at a response, undo at a question, the next lesson at a page"), "2"},
    {N_("Right click: wrong at a response"), "3"},
    {N_("Undo the last marking, at a question"), N_("BackSpace, Ctrl+Z")}};
// Under the text pane.
constexpr Trf_tip_line kClrTip[] = {{N_("Empties the text pane"), ""}};
constexpr Trf_tip_line kReDrTip[] = {{N_("Shows the lesson text again"), ""}};

// A sound button of the text pane: "Plays <file>" for a whole file,
// "Plays <file> (frames N to M)" for a range, several ranges joined by
// ", then "; a label without a sound says kSoundButtonNoneTip.
constexpr const char* kSoundButtonPlaysTip = N_("Plays ");
constexpr const char* kSoundButtonRangeTip = N_(" (frames %lld to %lld)");
constexpr const char* kSoundButtonThenTip = N_(", then ");
constexpr const char* kSoundButtonNoneTip = N_("No sound is defined for this label");

// The text of a tooltip of `count` lines, one line each.
std::string TIP_TEXT(const Trf_tip_line* lines, size_t count);
template <size_t N>
std::string TIP_TEXT(const Trf_tip_line (&lines)[N]) {
  return TIP_TEXT(lines, N);
}

// Gives `button` the tooltip of `lines`.
template <size_t N>
void SET_BUTTON_TIP(GtkWidget* button, const Trf_tip_line (&lines)[N]) {
  gtk_widget_set_tooltip_text(button, TIP_TEXT(lines).c_str());
}

// One range that a sound button plays, as its tooltip names it.
struct Trf_tip_range {
  std::string name;  // the sound file, as the lesson names it (UTF-8)
  long long start = 0;
  long long stop = 0;
};

// The tooltip of a sound button that plays `ranges` in order (0 0 is the
// whole file).
std::string SOUND_BUTTON_TIP(const std::vector<Trf_tip_range>& ranges);

#endif  // LOMEK_TEXTPANE_BUTTON_TIPS_H

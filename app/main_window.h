// The main window: command entry, card pane and drill buttons on the left,
// the text pane with Clr and ReDr on the right, split by a divider; and the
// start-up from GTK's initialisation to its main loop.
#ifndef LOMEK_APP_MAIN_WINDOW_H
#define LOMEK_APP_MAIN_WINDOW_H

#include "app/lomek_0.h"
#include "app/startup.h"

#include <gtk/gtk.h>

#include <string>

// The GTK resource file that styles the buttons through their widget
// names; GTK's defaults stay when it is missing.
constexpr const char* kResourceFile = "lomek.rc";

// Widget names that the resource file styles.
constexpr const char* kStyleQuit = "buttonruz";
constexpr const char* kStyleDrillButton = "buttonnoir";

// The command entry takes at most this many characters.
constexpr int kEntryMaxLength = 50;
// Font of the "Cmd : " label.
constexpr const char* kCommandLabelFont = "helvetica 18";
// Width asked for each half of the window, so neither can vanish.
constexpr int kFrameMinWidth = 50;
// Padding around the two separators.
constexpr int kSeparatorPadding = 5;
// Padding above and below the progress line, to set it off the buttons.
constexpr int kProgressPadding = 2;

// Builds the main window into the book (its widgets, style and signal
// wiring, the drill's keys, the progress line under the drill row and the
// title), with the focus on the answer button, sets the book's drill defaults (lesson and direction from
// `s_state` when it gives them; a lesson outside 1..nbt_lesson gives lesson
// 1), shows the first confirmation page of book->ilesson, packs and shows
// the window and moves it to the saved position. Requires gtk_init. Sizes
// come from `s_state` when it holds a width and a height above 0 (the
// divider at its width_book), else from caract_win->book_pix_size; the
// window is moved when both saved coordinates are 0 or more. Every button
// gets its tooltip (textpane/button_tips.h); the card pane is set up by
// SET_UP_CARD_PANE.
void BUILD_MAIN_WINDOW(Trf_book* book, const Prenestro* caract_win, const Start_State* s_state,
                       const std::string& ss_font_lesson, const std::string& ss_font_vocab);

// Start-up after GTK is initialised: the GTK dialogs installed
// (USE_GTK_DIALOGS), the session state file (START_PAGE_NUMBER), then
// BUILD_MAIN_WINDOW with the records of `start`;
// then, when start->stale_copies names lessons, one warning message box
// (STALE_COPIES_TEXT) over the shown window; then the box of the lessons
// whose file is missing (WARN_MISSING_LESSONS); then the offer to record a
// drill that the answer journal shows cut short (OFFER_JOURNAL_RECOVERY).
void OPEN_MAIN_WINDOW(Trf_start* start);

// The start-up from the resource file to the end of the main loop:
// gtk_rc_parse(kResourceFile), gtk_init, OPEN_MAIN_WINDOW, gtk_main.
// Returns main's result, 0.
int START_WINDOW(int* argc, char*** argv, Trf_start* start);

#endif  // LOMEK_APP_MAIN_WINDOW_H

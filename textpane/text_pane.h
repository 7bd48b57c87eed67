// The text pane of the main window: its widgets, the lesson text shown in
// it with the sound buttons anchored in the text, and its handlers.
#ifndef LOMEK_TEXTPANE_TEXT_PANE_H
#define LOMEK_TEXTPANE_TEXT_PANE_H

#include "app/lomek_0.h"

#include <gtk/gtk.h>

#include <string>

// Margins of the text view, in pixels.
constexpr int kTextLeftMargin = 15;
constexpr int kTextRightMargin = 10;

// Style names of the resource file used by the pane.
constexpr const char* kKnownLabelStyle = "buttonyellow";
constexpr const char* kPaneButtonStyle = "buttonnoir";

// Key under which each sound button keeps its label (CP1252, g_free'd
// with the button).
constexpr const char* kButtonLabelKey = "lomek-label";

// Builds the pane's widgets and stores them in the book: scroll2_page, a
// scrolled window (horizontal bar when needed, vertical bar always) holding
// through a viewport v2_page, a vertical box, which holds text_view
// (expand, fill, no padding): not editable, wrapped at word boundaries and
// else between characters, margins kTextLeftMargin / kTextRightMargin,
// font `ss_font_lesson` (a Pango font description; empty keeps the
// default). The caller packs book->scroll2_page. Requires gtk_init.
void MAKE_TEXT_PANE(Trf_book* book, const std::string& ss_font_lesson);

// The row under the pane: "Clr" and "ReDr", both named kPaneButtonStyle,
// each packed (expand, no fill, no padding), with the tooltips kClrTip and
// kReDrTip (textpane/button_tips.h), their "clicked" signals
// connected to cback_clr_butt and cback_redr_butt with the book. Returns
// the horizontal box, for the caller to pack and show.
GtkWidget* MAKE_TEXT_PANE_BUTTONS(Trf_book* book);

// Empties the pane and shows the text of lesson book->ilesson
// (READ_LESSON_TEXT); every text is converted from CP1252 to UTF-8, bytes
// that CP1252 leaves undefined being shown as U+FFFD. Each sound label
// becomes a button at a child anchor, connected to cback_button and named
// kKnownLabelStyle when the label table knows it, its tooltip naming what
// it plays (SOUND_BUTTON_TIP of LABEL_RANGES_LISTED). Leaves the pane as it is
// when READ_LESSON_TEXT gives nothing.
void DISPLAY_TEXT(Trf_book* book);

// Deletes all text of the pane, with the buttons anchored in it.
void CLR_TEXT(Trf_book* book);

// "clicked" of a sound button: plays every range of its label in order.
void cback_button(GtkWidget* button, gpointer book);
// "clicked" of "Clr" and "ReDr".
void cback_clr_butt(GtkWidget* widget, gpointer book);
void cback_redr_butt(GtkWidget* widget, gpointer book);

#endif  // LOMEK_TEXTPANE_TEXT_PANE_H

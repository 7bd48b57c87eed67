// The card pane: lines appended one by one (at most kMaxCardLines), the
// pane cleared, and GTK's pending events handled while it is redrawn.
#ifndef LOMEK_DRILL_CARD_PANE_H
#define LOMEK_DRILL_CARD_PANE_H

#include "app/lomek_0.h"

#include <gtk/gtk.h>

#include <string>

// The line that closes every card and confirmation page.
constexpr const char* kCardSeparator = "============================== ";

// Pixels between the pane's edges and its lines.
constexpr int kCardPaneMargin = 6;
// The bookkeeping lines of a card (its number, lesson and error, the run
// and the drill's counts, the separator) are drawn this much smaller than
// the card font, and in this grey (16-bit channels), so that the word to
// learn stands out.
constexpr double kBookkeepingScale = 0.75;
constexpr unsigned kBookkeepingGrey = 0x7000;
// A line never wraps narrower than this many pixels, however narrow the
// pane.
constexpr int kMinLineWidth = 40;

// How a line of the pane looks.
enum class Card_line_look {
  page,         // pages, lists, notices: the card font (book->style)
  bookkeeping,  // a card's header and separator: smaller and grey
  side_asked,   // the side that asks the card: the card font, bold
  side,         // the other side of the card: the card font
};

// Appends one line to the card pane: trailing blanks removed and the accent
// notation decoded in `ss` itself (from its first non-blank character on);
// at most one blank line in a row (`tlblanc` counts them; a blank line is
// shown as two blanks); nothing beyond kMaxCardLines lines. `tnb_line` and
// `tlblanc` change only when a line is added. Every label gets book->style
// (the card font) and the Pango attributes of `look` (a bookkeeping line
// scaled by kBookkeepingScale in kBookkeepingGrey, an asked side bold)
// and, once the pane has a width (SET_UP_CARD_PANE), wraps at it.
// Without a card pane the text is prepared and nothing is added.
void DISPLAY_LINE(std::string& ss, int& tnb_line, int& tlblanc, Trf_book* book,
                  Card_line_look look = Card_line_look::page);

// Appends one line given as Pango markup (UTF-8, its data escaped by the
// caller) to the card pane, with the look and wrapping of DISPLAY_LINE;
// nothing beyond kMaxCardLines lines. `tnb_line` counts the line added.
void DISPLAY_MARKUP_LINE(const std::string& markup, int& tnb_line, Trf_book* book,
                         Card_line_look look = Card_line_look::side);

// Packs `label` as line `tnb_line` of the pane (in a box kept in the
// book's slots), with book->style, the attributes of `look` and the
// pane's wrapping, shows it and counts it. Requires the pane and a slot.
void ADD_PANE_LABEL(GtkWidget* label, int& tnb_line, Trf_book* book, Card_line_look look);

// DISPLAY_LINE of a literal, with book->nb_line as the count.
void SHOW_CARD_LINE(const std::string& text, int& tlblanc, Trf_book* book);

// Destroys every line of the card pane and sets nb_line to 0.
void CLEAR_CARD_PANE(Trf_book* book);

// Sets the card pane up, once book->v_page is in its viewport: a margin of
// kCardPaneMargin pixels, and lines that wrap at the pane's width (at
// words, else between characters), following the pane when it is resized,
// so that no line needs a horizontal scroll bar.
void SET_UP_CARD_PANE(Trf_book* book);

// The width, in pixels, at which the pane's lines wrap; 0 before the pane
// has been given a width.
int CARD_LINE_WIDTH(const Trf_book* book);

// Lets GTK redraw and handle every pending event. Does nothing without a
// display.
void HANDLE_PENDING_EVENTS();

#endif  // LOMEK_DRILL_CARD_PANE_H

// The card pane: lines appended one by one (at most kMaxCardLines), the
// pane cleared, and GTK's pending events handled while it is redrawn.
#ifndef LOMEK_DRILL_CARD_PANE_H
#define LOMEK_DRILL_CARD_PANE_H

#include "app/lomek_0.h"

#include <string>

// The line that closes every card and confirmation page.
constexpr const char* kCardSeparator = "============================== ";

// Appends one line to the card pane: trailing blanks removed and the accent
// notation decoded in `ss` itself (from its first non-blank character on);
// at most one blank line in a row (`tlblanc` counts them; a blank line is
// shown as two blanks); nothing beyond kMaxCardLines lines. `tnb_line` and
// `tlblanc` change only when a line is added. Every label gets book->style.
// Without a card pane the text is prepared and nothing is added.
void DISPLAY_LINE(std::string& ss, int& tnb_line, int& tlblanc, Trf_book* book);

// DISPLAY_LINE of a literal, with book->nb_line as the count.
void SHOW_CARD_LINE(const std::string& text, int& tlblanc, Trf_book* book);

// Destroys every line of the card pane and sets nb_line to 0.
void CLEAR_CARD_PANE(Trf_book* book);

// Lets GTK redraw and handle every pending event. Does nothing without a
// display.
void HANDLE_PENDING_EVENTS();

#endif  // LOMEK_DRILL_CARD_PANE_H

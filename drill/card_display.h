// The cards of a drill in the card pane: the question of the card drawn,
// with its header lines, and the response of the same card.
#ifndef LOMEK_DRILL_CARD_DISPLAY_H
#define LOMEK_DRILL_CARD_DISPLAY_H

#include "app/lomek_0.h"

#include <cstdint>
#include <cstdio>

// Shows a question when book->state is kCardQuestion, the response of the
// same card when it is kCardResponse. A question draws the entry
// (CHOOSE_CARD), locates it and opens its lesson copy into the book
// (WHAT_QR), writes the header lines (Card_line_look::bookkeeping) and
// its side (DISPLAY_QR); the response is read from the copy the book
// holds, which is located again only when it was released since. Ends the process with status 1 when the
// card pane does not exist, with status 2 when the entry's lesson copy
// cannot be opened, and as WHAT_QR says.
void DISPLAY_ARTICLE(Trf_book* book);

// Shows side `istate` (kQuestionSide or kResponseSide) of the entry whose
// head line is at offset `add` of the open lesson copy `fp`
// (READ_CARD_SIDE), playing its sound once its name is on screen. At a
// question (book->state kCardQuestion) the side is the one asked and its
// lines are bold (Card_line_look::side_asked); at a response they are
// plain (Card_line_look::side). `tnb_line` is the line count, updated. A
// sound that cannot be played (check_playable) leaves the side as with
// sound off; the log names it ("DISPLAY_QR snd_file=<path> cannot be
// played: <why>") and the progress line says "no sound: <why>", once for
// each reason in a row.
void DISPLAY_QR(FILE* fp, int istate, int& tnb_line, int64_t add, Trf_book* book);

#endif  // LOMEK_DRILL_CARD_DISPLAY_H

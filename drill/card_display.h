// The card pane: lines appended one by one (at most kMaxCardLines), and the
// choice and display of the next card of the lesson being drilled.
#ifndef LOMEK_DRILL_CARD_DISPLAY_H
#define LOMEK_DRILL_CARD_DISPLAY_H

#include "app/lomek_0.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Shows a question when book->state is 1, the response of the same card
// when it is 2.
void DISPLAY_ARTICLE(Trf_book* book);

// Shows one side of the entry whose head line is at offset `add` of the
// open lesson copy `fp`: istate 1 the "Q>" side, 2 the "R>" side; sound
// references only with 1. `tnb_line` is the line count, updated.
void DISPLAY_QR(FILE* fp, int istate, int& tnb_line, int64_t add, Trf_book* book);

// Appends one line to the card pane: trailing blanks removed and the accent
// notation decoded in `ss` itself; at most one blank line in a row
// (`tlblanc` counts them); nothing beyond kMaxCardLines lines.
void DISPLAY_LINE(std::string& ss, int& tnb_line, int& tlblanc, Trf_book* book);

// Locates entry `jcont` through line A of the generated lesson file: its
// lesson's alias into `s_alias`, its offset in the lesson copy into `add`;
// opens the lesson copy into `fp` and the book's fp, and sets the book's
// path_of_lesson. Returns false, with a log line, when the entry cannot be
// located; ends the process with status 5 on an unknown alias.
bool WHAT_QR(int jcont, std::string& s_alias, Trf_book* book, FILE*& fp, int64_t& add);

// Destroys every line of the card pane and sets nb_line to 0.
void CLEAR_CARD_PANE(Trf_book* book);

#endif  // LOMEK_DRILL_CARD_DISPLAY_H

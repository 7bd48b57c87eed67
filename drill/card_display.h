// The card pane: lines appended one by one (at most kMaxCardLines), and the
// choice and display of the next card of the lesson being drilled.
#ifndef LOMEK_DRILL_CARD_DISPLAY_H
#define LOMEK_DRILL_CARD_DISPLAY_H

#include "app/lomek_0.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The card display looks at the first this many characters of a line of
// the lesson copy.
constexpr size_t kCardLineCut = 100;
// Line A of the generated lesson file is read whole, as the index builder
// and the recording write and read it: the alias and the copy offset come
// after the entry's name, however long. The alias is kept as at most this
// many characters.
constexpr size_t kAliasCut = 100;
// path_of_lesson grows to the new path's length plus this when it does not
// fit.
constexpr int kPathOfLessonGrowth = 25;
// The draw window of the second run: the card comes from the first this
// many ranks of the ordering.
constexpr int kSecondRunWindow = 5;
// A draw is repeated at most this many times to avoid the last two cards;
// the last draw stands.
constexpr int kMaxDraws = 31999;
// After this many cards of error 0 in a row the entry at rank 1 is asked.
constexpr int kMaxZeroCards = 2;

// The line that closes every card and confirmation page.
constexpr const char* kCardSeparator = "============================== ";

// Seed of the card draw at the first question of a drill: -1 (the default)
// seeds with the current time in seconds; tests set a fixed seed.
extern long g_card_random_seed;

// What the card display remembers from one call to the next (one set for
// the whole process; the two cards shown before are not reset between
// lessons).
struct Trf_card_memory {
  int jcont = 0;        // entry of the card shown
  int mjcont = 0;       // the card shown before it
  int mj1cont = 0;      // and the one before that
  int sound_mem = -1;   // sound setting last announced
  int nb = kSecondRunWindow;  // draw window of the second run
  int nbi = 0;          // questions shown in this drill, as corrected by the counts
  int nb_zero = 0;      // cards of error 0 in a row
  int km = 1;           // entries not yet answered in this drill; 0 once all were
  FILE* fp = nullptr;   // lesson copy of the card, kept from question to response
  int64_t add = 0;      // the entry's byte offset in it
  int wq = 1;           // 1: the last question was shown as text, 0: by its sound
};
Trf_card_memory& CARD_MEMORY();

// Shows a question when book->state is 1, the response of the same card
// when it is 2. A question draws the entry (CHOOSE_CARD), locates it
// (WHAT_QR), writes the header lines and its side (DISPLAY_QR). Ends the
// process with status 1 when the card pane does not exist, with status 2
// when the entry's lesson copy cannot be opened, and as WHAT_QR says.
void DISPLAY_ARTICLE(Trf_book* book);

// Draws the next entry of the drill from the ordering of book->sens_qr:
// sets book->QR_no to the entry and book->QR_order to its rank, and
// updates the memory (counts of the run, the last two cards). `first_run`
// is set to true while some entry is not yet answered in this drill;
// `errmx` receives the error of the rank-1 entry (of the entry that
// replaced it after too many cards of error 0). No widget is touched.
// Requires nb_posit >= 1 and elem_nevez of nb_posit + 5 elements.
void CHOOSE_CARD(Trf_book* book, bool& first_run, int64_t& errmx);

// Shows one side of the entry whose head line is at offset `add` of the
// open lesson copy `fp`: istate 1 the "Q>" side, 2 the "R>" side; sound
// references only with 1. `tnb_line` is the line count, updated.
void DISPLAY_QR(FILE* fp, int istate, int& tnb_line, int64_t add, Trf_book* book);

// One line of a card side as READ_CARD_SIDE finds it: the text to show
// and, for a sound reference whose file was found, what to play after
// showing it.
struct Trf_card_line {
  std::string text;           // CP1252, before DISPLAY_LINE's trimming and decoding
  bool play = false;          // play `sound` once the text is shown
  std::string sound;          // path of the sound file found
  int64_t start = 0;          // range to play; whole file when `whole`
  int64_t stop = 0;
  bool whole = false;
};

// The reading part of DISPLAY_QR, without widgets: the lines of one side in
// display order (sound files are looked up here, with SEARCH_SND_FILE_NAME
// on the decoded name) and the log lines of its failures. Updates
// CARD_MEMORY().wq as a question or response of book->state does.
std::vector<Trf_card_line> READ_CARD_SIDE(FILE* fp, int istate, int64_t add, Trf_book* book);

// Appends one line to the card pane: trailing blanks removed and the accent
// notation decoded in `ss` itself (from its first non-blank character on);
// at most one blank line in a row (`tlblanc` counts them; a blank line is
// shown as two blanks); nothing beyond kMaxCardLines lines. `tnb_line` and
// `tlblanc` change only when a line is added. Every label gets book->style.
// Without a card pane the text is prepared and nothing is added.
void DISPLAY_LINE(std::string& ss, int& tnb_line, int& tlblanc, Trf_book* book);

// DISPLAY_LINE of a literal, with book->nb_line as the count.
void SHOW_CARD_LINE(const std::string& text, int& tlblanc, Trf_book* book);

// Locates entry `jcont` through line A of the generated lesson file: its
// lesson's alias into `s_alias`, its offset in the lesson copy into `add`;
// opens the lesson copy into `fp` and the book's fp (exfp 1), and sets the
// book's path_of_lesson. Returns false, with a log line, when the entry
// cannot be located (fp then stays nullptr); returns true with fp nullptr
// when the lesson copy cannot be opened. Ends the process with status 5 on
// an unknown alias.
bool WHAT_QR(int jcont, std::string& s_alias, Trf_book* book, FILE*& fp, int64_t& add);

// Destroys every line of the card pane and sets nb_line to 0.
void CLEAR_CARD_PANE(Trf_book* book);

// Closes the lesson copy that the book holds open (exfp 1) and sets fp to
// none and exfp to 0.
void RELEASE_LESSON_COPY(Trf_book* book);

// Lets GTK redraw and handle every pending event.
void HANDLE_PENDING_EVENTS();

#endif  // LOMEK_DRILL_CARD_DISPLAY_H

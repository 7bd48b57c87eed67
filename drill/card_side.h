// One side of a card, read from the lesson copy: the entry located through
// the generated lesson file, its copy opened into the book and released,
// and the lines of its question or response side, without widgets.
#ifndef LOMEK_DRILL_CARD_SIDE_H
#define LOMEK_DRILL_CARD_SIDE_H

#include "app/lomek_0.h"
#include "util/i18n.h"

#include <cstdint>
#include <cstdio>
#include <functional>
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

// The line of three blanks that ends a side read through to its end (the
// card pane drops it after a blank line, so it shows only when the last
// line shown was not blank), and that comes before each further side after
// a sound question.
constexpr const char* kSideEndLine = "   ";

// The one line shown for a side that its entry does not hold (no "Q>" or
// no "R>" line before the next head line or the end of the file).
constexpr const char* kNoQuestionLine = N_("(no question in this entry)");
constexpr const char* kNoResponseLine = N_("(no response in this entry)");

// The sides of an entry, as READ_CARD_SIDE's `istate`: the "Q>" side and
// the "R>" side.
constexpr int kQuestionSide = 1;
constexpr int kResponseSide = 2;

// The side that asks a card in direction `sens_qr` (the "Q>" side in QR,
// the "R>" side otherwise), and the side that answers it.
int ASKED_SIDE(int sens_qr);
int ANSWER_SIDE(int sens_qr);

// Locates entry `jcont` through line A of the generated lesson file: its
// lesson's alias into `s_alias`, its offset in the lesson copy into `add`;
// opens the lesson copy into `fp` and into the book's fp (exfp 1), the
// book being its one holder, and sets the book's path_of_lesson. Returns
// false, with a log line, when the entry cannot be located (fp then stays
// nullptr); returns true with fp nullptr when the lesson copy cannot be
// opened. Ends the process with status 5 on an unknown alias. The caller
// releases the copy the book held before (RELEASE_LESSON_COPY).
bool WHAT_QR(int jcont, std::string& s_alias, Trf_book* book, FILE*& fp, int64_t& add);

// Closes the lesson copy that the book holds open (exfp 1) and sets fp to
// none and exfp to 0.
void RELEASE_LESSON_COPY(Trf_book* book);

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
  bool sound_reference = false;  // the name of a sound reference, not a line of the side
};

// Tells whether the sound of a line found by READ_CARD_SIDE (`play` set)
// can be played now.
using Trf_sound_check = std::function<bool(const Trf_card_line& line)>;

// Reads side `istate` (kQuestionSide or kResponseSide; sound references
// only on kQuestionSide, with sound on) of the entry whose head line is at
// offset `add` of the open lesson copy `fp`: the lines in display order
// (sound files are looked up here, with SEARCH_SND_FILE_NAME on the
// decoded name) and the log lines of its failures. A side is looked for
// only within its entry, up to the next line whose first non-blank
// character is "#": a side the entry lacks is the one line kNoQuestionLine
// or kNoResponseLine (with "DISPLAY_QR error 3 lecture" in the log). A side
// read through to its end closes with kSideEndLine; a sound question, a
// missing side and an offset that is no head line return without it.
// When `playable` is given and says no to a sound found, the side is read
// as with sound off: no sound reference is shown or played. A question
// (book->state kCardQuestion) notes in CARD_MEMORY().wq whether it was
// shown as text (1) or by its sound (0); the response after a sound
// question shows the written question first and every further side.
std::vector<Trf_card_line> READ_CARD_SIDE(FILE* fp, int istate, int64_t add, Trf_book* book,
                                          const Trf_sound_check& playable = {});

#endif  // LOMEK_DRILL_CARD_SIDE_H

// What the choice and the display of cards remember from one card to the
// next: the cards shown last, the counts of the run, the side last shown.
#ifndef LOMEK_DRILL_CARD_MEMORY_H
#define LOMEK_DRILL_CARD_MEMORY_H

#include <cstdint>
#include <string>

// The draw window of the second run: the card comes from the first this
// many ranks of the ordering.
constexpr int kSecondRunWindow = 5;

// One set for the whole process; the two cards shown before are not reset
// between lessons. The lesson copy the card is read from is the book's
// (fp), not kept here.
struct Trf_card_memory {
  int jcont = 0;        // entry of the card shown
  int mjcont = 0;       // the card shown before it
  int mj1cont = 0;      // and the one before that
  int sound_mem = -1;   // sound setting last announced
  int nb = kSecondRunWindow;  // draw window of the second run
  int nbi = 0;          // questions shown in this drill, as corrected by the counts
  int nb_zero = 0;      // cards of error 0 in a row
  int km = 1;           // entries not yet answered in this drill; 0 once all were
  int64_t add = 0;      // the card's byte offset in its lesson copy
  int wq = 1;           // 1: the last question was shown as text, 0: by its sound
  // Why the last card whose sound could not be played has none, as the
  // progress line said it; a reason is said once, and again only after a
  // sound has played.
  std::string no_sound_said;
};
Trf_card_memory& CARD_MEMORY();

#endif  // LOMEK_DRILL_CARD_MEMORY_H

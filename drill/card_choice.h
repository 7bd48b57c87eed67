// The choice of the next card of a drill: the first run draws among the
// entries not yet answered, the second from the top of the ordering, the
// last two cards are avoided and cards of error 0 do not run on for ever.
#ifndef LOMEK_DRILL_CARD_CHOICE_H
#define LOMEK_DRILL_CARD_CHOICE_H

#include "app/lomek_0.h"
#include "drill/card_memory.h"

#include <cstdint>

// A draw is repeated at most this many times to avoid the last two cards;
// the last draw stands.
constexpr int kMaxDraws = 31999;
// After this many cards of error 0 in a row the entry at rank 1 is asked.
constexpr int kMaxZeroCards = 2;

// Seed of the card draw at the first question of a drill: -1 (the default)
// seeds with the current time in seconds; tests set a fixed seed.
extern long g_card_random_seed;

// Draws the next entry of the drill from the ordering of book->sens_qr:
// sets book->QR_no to the entry and book->QR_order to its rank, and
// updates CARD_MEMORY() (counts of the run, the last two cards). At the
// first question (start_lesson kStageSecondPage) the counts start again
// and the random generator is seeded with g_card_random_seed. `first_run`
// is set to true while some entry is not yet answered in this drill;
// `errmx` receives the error of the rank-1 entry (of the entry that
// replaced it after too many cards of error 0). No widget is touched.
// Requires nb_posit >= 1 and elem_nevez of nb_posit + 5 elements.
void CHOOSE_CARD(Trf_book* book, bool& first_run, int64_t& errmx);

#endif  // LOMEK_DRILL_CARD_CHOICE_H

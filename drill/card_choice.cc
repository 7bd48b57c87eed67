// The card draw: the counts of the run, the draw window, the draws that
// avoid the last two cards, and the rule on cards of error 0.
#include "drill/card_choice.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "store/posit_slots.h"

long g_card_random_seed = -1;

namespace {

// A card drawn: the entry and its rank in the ordering.
struct Trf_card_pick {
  int jcont;
  int rank;
};

// The first question of a drill: nothing answered yet, the generator
// seeded, the second-run window no wider than the lesson.
void START_DRILL_COUNTS(Trf_card_memory& mem, std::vector<int>& nevez, int n) {
  nevez[0] = 0;
  std::srand(static_cast<unsigned>(g_card_random_seed < 0 ? std::time(nullptr) : g_card_random_seed));
  mem.nb = std::min(kSecondRunWindow, n);
  mem.km = 1;
  mem.nbi = 0;
}

// The entries of 1..n whose elem_nevez is 0 (not answered in this drill).
int UNANSWERED_COUNT(const std::vector<int>& nevez, int n) {
  int k = 0;
  for (int i = 1; i <= n; i++) {
    if (nevez[i] == 0) k++;
  }
  return k;
}

// Counts one more question. Undone and skipped answers since the last
// question give their questions back to the count; the entries never
// answered in this drill decide it while there are any. Returns true while
// the first run lasts.
bool COUNT_QUESTION(Trf_card_memory& mem, std::vector<int>& nevez, int n) {
  if (nevez[0] < 0) mem.nbi += nevez[0];
  if (mem.km > 0) mem.km = UNANSWERED_COUNT(nevez, n);
  mem.nbi++;
  nevez[0] = 0;
  if (mem.km > 0) mem.nbi = n + 1 - mem.km;
  return mem.nbi <= n;
}

bool RECENT(const Trf_card_memory& mem, int j) { return j == mem.mjcont || j == mem.mj1cont; }

// The r-th entry not yet answered, in entry-number order; n when there are
// fewer.
int NTH_UNANSWERED(const std::vector<int>& nevez, int n, int r) {
  int count = 0;
  for (int i = 1; i <= n; i++) {
    if (nevez[i] == 0 && ++count == r) return i;
  }
  return n;
}

// The rank of entry `j` in the ordering `ord` of `n` entries; 1 when it is
// not there (an ordering always lists every entry once).
int RANK_OF(const std::vector<int>& ord, int n, int j) {
  for (int r = 1; r <= n; r++) {
    if (ord[r] == j) return r;
  }
  return 1;
}

// The number of candidates a draw chooses among: the entries left in the
// first run, the second-run window after it; between 1 and n.
int DRAW_WINDOW(const Trf_card_memory& mem, bool first_run, int n) {
  int w = first_run ? n + 1 - mem.nbi : mem.nb;
  return std::max(1, std::min(w, n));
}

// Whether a card drawn may be asked: a window of one takes what it gets, a
// window of two avoids the last card, a wider one the last two. In the
// second run the lesson's size decides the same way.
bool FIRST_RUN_ACCEPTS(const Trf_card_memory& mem, int w, int j) {
  return w == 1 || (w == 2 && j != mem.mjcont) || (w > 2 && !RECENT(mem, j));
}
bool SECOND_RUN_ACCEPTS(const Trf_card_memory& mem, int n, int j) {
  return (n == 2 && j != mem.mjcont) || (n > 2 && !RECENT(mem, j));
}

// Draws until a card is accepted, at most kMaxDraws times; the last draw
// stands. The first run draws the r-th entry not yet answered, the second
// the entry at rank r.
Trf_card_pick DRAW_CARD(const Trf_card_memory& mem, const std::vector<int>& ord, const std::vector<int>& nevez,
                        int n, bool first_run) {
  const int w = DRAW_WINDOW(mem, first_run, n);
  Trf_card_pick pick{ord[1], 1};
  for (int draw = 0; draw < kMaxDraws; draw++) {
    int r = std::rand() % w + 1;
    if (first_run) {
      pick.jcont = NTH_UNANSWERED(nevez, n, r);
      pick.rank = RANK_OF(ord, n, pick.jcont);
      if (FIRST_RUN_ACCEPTS(mem, w, pick.jcont)) break;
    } else {
      pick.jcont = ord[r];
      pick.rank = r;
      if (SECOND_RUN_ACCEPTS(mem, n, pick.jcont)) break;
    }
  }
  return pick;
}

// Known cards do not come back to back for ever: after kMaxZeroCards of
// error 0, the top of the ordering is asked and its error becomes errmx.
void AFTER_ZERO_CARDS(Trf_card_memory& mem, const Trf_direction_view& v, Trf_card_pick& pick,
                      int64_t& errmx) {
  if (v.err[pick.jcont] != 0) {
    mem.nb_zero = 0;
    return;
  }
  if (++mem.nb_zero > kMaxZeroCards) {
    pick = {v.ord[1], 1};
    errmx = v.err[pick.jcont];
    mem.nb_zero = 0;
  }
}

}  // namespace

void CHOOSE_CARD(Trf_book* book, bool& first_run, int64_t& errmx) {
  Trf_card_memory& mem = CARD_MEMORY();
  Trf_posit* p = book->t_posit;
  const int n = p->nb_posit;
  const Trf_direction_view v = DIRECTION_ARRAYS(p, book->sens_qr);
  std::vector<int>& nevez = p->elem_nevez;

  if (book->start_lesson == kStageSecondPage) START_DRILL_COUNTS(mem, nevez, n);
  first_run = COUNT_QUESTION(mem, nevez, n);

  Trf_card_pick pick{v.ord[1], 1};
  errmx = v.err[pick.jcont];
  // A lesson of one entry asks it, and leaves the last cards alone.
  if (n > 1) {
    // A top entry never answered is asked at once unless it was just shown.
    const bool top_unanswered = v.err[pick.jcont] < 0 && !RECENT(mem, pick.jcont);
    if (!top_unanswered) pick = DRAW_CARD(mem, v.ord, nevez, n, first_run);
    AFTER_ZERO_CARDS(mem, v, pick, errmx);
    mem.mj1cont = mem.mjcont;
    mem.mjcont = pick.jcont;
  }
  mem.jcont = pick.jcont;
  book->QR_no = pick.jcont;
  book->QR_order = pick.rank;
}

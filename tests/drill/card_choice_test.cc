// The choice of the next card, without a window: the first run draws among
// the entries not yet answered, the last two cards are avoided, cards of
// error 0 do not run on for ever, and a lesson of one entry asks it.
#include "drill/card_choice.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/startup.h"

namespace {

// The lesson's records in a Trf_start, wired as the start-up wires them.
struct Lesson {
  Trf_start start;
  Trf_posit& posit = start.t_posit;
  Trf_book& book = start.book;
};

// A lesson whose QR errors are `errs` (already in ordering order: rank r
// holds entry r); elem_nevez of the entries in `answered` is 1.
void MakeLesson(Lesson& l, const std::vector<int64_t>& errs, const std::set<int>& answered) {
  Trf_posit& p = l.posit;
  const int n = static_cast<int>(errs.size());
  p.nb_posit = n;
  const size_t size = static_cast<size_t>(n) + kArraySpare;
  p.QRcum_err.assign(size, 0);
  p.elem_nevez.assign(size, 0);
  p.QRord_posit.assign(size, 0);
  for (int i = 1; i <= n; i++) {
    p.QRcum_err[i] = errs[i - 1];
    p.QRord_posit[i] = i;
    p.elem_nevez[i] = answered.count(i) ? 1 : 0;
  }
  WIRE_RECORDS(&l.start);
  l.book.sens_qr = kSensQR;
  l.book.start_lesson = 3;
  CARD_MEMORY() = Trf_card_memory();
  CARD_MEMORY().nb = std::min(kSecondRunWindow, n);
  CARD_MEMORY().km = 1;
}

int Choose(Lesson& l, bool* first_run = nullptr) {
  bool first = false;
  int64_t errmx = 0;
  CHOOSE_CARD(&l.book, first, errmx);
  if (first_run != nullptr) *first_run = first;
  return l.book.QR_no;
}

TEST(ChooseCard, TheFirstRunDrawsOnlyAmongTheEntriesNotYetAnswered) {
  std::set<int> drawn;
  for (long seed = 1; seed <= 60; seed++) {
    Lesson l;
    MakeLesson(l, {30, 28, 25, 20, 18, 15, 12, 10, 5, 3}, {1, 2, 4, 5, 7, 8, 10});
    std::srand(static_cast<unsigned>(seed));
    bool first = false;
    int j = Choose(l, &first);
    EXPECT_TRUE(first);
    drawn.insert(j);
    EXPECT_EQ(j, l.posit.QRord_posit[l.book.QR_order]) << "QR_order is the entry's rank";
  }
  EXPECT_EQ((std::set<int>{3, 6, 9}), drawn);
}

TEST(ChooseCard, TheLastTwoCardsAreAvoidedWhileOthersRemain) {
  for (long seed = 1; seed <= 20; seed++) {
    Lesson l;
    MakeLesson(l, {30, 28, 25, 20, 18, 15, 12, 10, 5, 3}, {1, 2, 4, 5, 7, 8, 10});
    CARD_MEMORY().mjcont = 3;
    CARD_MEMORY().mj1cont = 6;
    std::srand(static_cast<unsigned>(seed));
    EXPECT_EQ(9, Choose(l)) << "seed " << seed;
    EXPECT_EQ(9, CARD_MEMORY().mjcont);
    EXPECT_EQ(3, CARD_MEMORY().mj1cont);
  }
}

TEST(ChooseCard, TwoAnsweredEntriesAlternate) {
  Lesson l;
  MakeLesson(l, {12, 7}, {1, 2});
  CARD_MEMORY().nbi = 2;  // both answered in this drill: the second run
  std::srand(3);
  int previous = Choose(l);
  for (int i = 0; i < 20; i++) {
    int j = Choose(l);
    EXPECT_NE(previous, j) << "card " << i;
    previous = j;
  }
}

TEST(ChooseCard, OneEntryIsAlwaysAskedAndLeavesTheLastCardsAlone) {
  Lesson l;
  MakeLesson(l, {5}, {1});
  CARD_MEMORY().mjcont = 4;
  CARD_MEMORY().mj1cont = 2;
  for (int i = 0; i < 3; i++) EXPECT_EQ(1, Choose(l));
  EXPECT_EQ(4, CARD_MEMORY().mjcont);
  EXPECT_EQ(2, CARD_MEMORY().mj1cont);
}

TEST(ChooseCard, TheThirdCardOfErrorZeroInARowIsTheTopOfTheOrdering) {
  Lesson l;
  MakeLesson(l, {0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6});
  CARD_MEMORY().nbi = 6;
  std::srand(11);
  Choose(l);
  Choose(l);
  EXPECT_EQ(2, CARD_MEMORY().nb_zero);
  EXPECT_EQ(1, Choose(l));
  EXPECT_EQ(1, l.book.QR_order);
  EXPECT_EQ(0, CARD_MEMORY().nb_zero);
}

TEST(ChooseCard, ANeverAnsweredTopEntryIsTakenWithoutADraw) {
  Lesson l;
  MakeLesson(l, {-1, 30, 20}, {});
  bool first = false;
  EXPECT_EQ(1, Choose(l, &first));
  EXPECT_TRUE(first);
  EXPECT_EQ(1, CARD_MEMORY().mjcont);
}

TEST(ChooseCard, TheFirstQuestionOfADrillStartsTheCountsAgain) {
  Lesson l;
  MakeLesson(l, {3, 2, 1}, {});
  CARD_MEMORY().nbi = 40;
  CARD_MEMORY().km = 0;
  CARD_MEMORY().nb = 1;
  l.book.start_lesson = 2;
  l.posit.elem_nevez[0] = -3;
  g_card_random_seed = 5;
  bool first = false;
  Choose(l, &first);
  EXPECT_TRUE(first);
  EXPECT_EQ(3, CARD_MEMORY().nb);
  EXPECT_EQ(3, CARD_MEMORY().km);
  EXPECT_EQ(1, CARD_MEMORY().nbi);
  EXPECT_EQ(0, l.posit.elem_nevez[0]);
  g_card_random_seed = -1;
}

}  // namespace

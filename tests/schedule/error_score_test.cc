// The ordering relation, the stable sort, one-entry moves and the ordering
// check of the lesson being drilled.
#include "schedule/error_score.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "support/test_support.h"

namespace {

// Makes an ordering into text such as "2 5 4 1 3", so that a failed comparison prints both orders
// whole.
std::string Join(const std::vector<int>& values) {
  std::ostringstream out;
  for (size_t k = 0; k < values.size(); ++k) out << (k ? " " : "") << values[k];
  return out.str();
}

// A lesson of errors.size() entries with the given errors in both
// directions, both orderings listing the entries in number order.
Trf_posit MakePosit(const std::vector<int64_t>& qr_errors, const std::vector<int64_t>& rq_errors) {
  const int n = static_cast<int>(qr_errors.size());
  Trf_posit p;
  p.nb_posit = n;
  p.nbmx_posit = n;
  // Entries and ranks count from 1, so index 0 is left unused and the spare slots must reach at
  // least index n + 1, which is written below.
  const size_t size = static_cast<size_t>(n) + kArraySpare;
  for (std::vector<int64_t>* values :
       {&p.posit, &p.QRcum_err, &p.QRcum_nb, &p.QRcum_nb0, &p.QRcum_nok, &p.QRcum_nok0,
        &p.QR_date_ok, &p.QR_date_nok, &p.RQcum_err, &p.RQcum_nb, &p.RQcum_nok, &p.RQcum_nb0,
        &p.RQcum_nok0, &p.RQ_date_ok, &p.RQ_date_nok}) {
    values->assign(size, 0);
  }
  p.elem_nevez.assign(size, 0);
  p.QRord_posit.assign(size, 0);
  p.RQord_posit.assign(size, 0);
  // The error lists given by the tests start at 0 and the arrays of the lesson at 1, hence the i -
  // 1.
  for (int i = 1; i <= n; ++i) {
    p.QRcum_err[i] = qr_errors[i - 1];
    p.RQcum_err[i] = rq_errors[i - 1];
    p.QRord_posit[i] = i;
    p.RQord_posit[i] = i;
  }
  // The slot after the last rank is the backup slot. It gets a value that is no entry number, so
  // that a test can tell whether a sort or a move wrote past rank n.
  p.QRord_posit[n + 1] = -1;
  p.RQord_posit[n + 1] = -1;
  return p;
}

Trf_posit MakePosit(const std::vector<int64_t>& errors) { return MakePosit(errors, errors); }

// Ranks 1..n of an ordering.
std::vector<int> Ranks(const std::vector<int>& ord, int n) {
  // Copies ranks 1 to n only, leaving out index 0, the backup slot and the other spare slots.
  return std::vector<int>(ord.begin() + 1, ord.begin() + 1 + n);
}

// Sort key independent of COMPARE_ERR: never answered above everything,
// otherwise the larger error first.
bool RanksAbove(int64_t a, int64_t b) {
  // All negative errors are equal to each other: for -7 and -1 the result is false both ways
  // round. The standard stable sort needs such a strict order, and then leaves these entries in
  // the order it found them.
  if (a < 0) return b >= 0;
  if (b < 0) return false;
  return a > b;
}

// --------------------------------------------------------------- COMPARE_ERR

TEST(CompareErr, RelationTable) {
  struct Case {
    int64_t a, b;
    int expected;
  };
  // A result of -1 means that the first error ranks above the second, 1 that it ranks below, and 0
  // that they tie. So -1 against 600000 gives -1, since never answered comes before even a huge
  // error, and -7 against -1 gives 0.
  const Case cases[] = {
      {-1, 5, -1}, {5, -1, 1}, {-1, -1, 0}, {7, 7, 0}, {7, 3, -1}, {3, 7, 1},
      {-1, 0, -1}, {0, -1, 1}, {0, 0, 0},   {-7, -1, 0}, {-1, 600000, -1}, {41, 42, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, COMPARE_ERR(c.a, c.b)) << "COMPARE_ERR(" << c.a << ", " << c.b << ")";
  }
}

// ----------------------------------------------------------------- MERGESORT

TEST(MergeSort, NeverAnsweredFirstThenDecreasingStable) {
  // Entries 2 and 5 were never answered and come first, then entry 4 with error 9, then entries 1
  // and 3, which tie at 5 and keep their number order.
  Trf_posit p = MakePosit({5, -1, 5, 9, -1});
  MERGESORT(1, 5, p.QRord_posit, p.QRcum_err);
  EXPECT_EQ("2 5 4 1 3", Join(Ranks(p.QRord_posit, 5)));
  EXPECT_EQ(-1, p.QRord_posit[6]) << "the backup slot is outside the sorted range";
  EXPECT_EQ(0, p.QRord_posit[0]);
}

TEST(MergeSort, SortsOnlyTheGivenRanks) {
  Trf_posit p = MakePosit({1, 2, 3, 4, 5, 6});
  // Entry 6 has the largest error but stays at rank 6, and entry 1 stays at rank 1, because only
  // ranks 2 to 5 are sorted.
  MERGESORT(2, 5, p.QRord_posit, p.QRcum_err);
  EXPECT_EQ("1 5 4 3 2 6", Join(Ranks(p.QRord_posit, 6)));
  // A range of one rank and a range whose end lies before its start must both leave the ordering
  // as it is.
  MERGESORT(3, 3, p.QRord_posit, p.QRcum_err);
  MERGESORT(4, 2, p.QRord_posit, p.QRcum_err);
  EXPECT_EQ("1 5 4 3 2 6", Join(Ranks(p.QRord_posit, 6)));
}

TEST(MergeSort, AgreesWithAStableSortOnManyTies) {
  std::mt19937 rng(2024);
  for (int n : {1, 2, 3, 7, 64, 333}) {
    // Only eight different errors are possible, so the larger lessons are full of ties, and a sort
    // that is not stable would show.
    std::uniform_int_distribution<int64_t> err(-1, 6);
    std::vector<int64_t> errors(n);
    for (int64_t& e : errors) e = err(rng);
    Trf_posit p = MakePosit(errors);
    std::vector<int> start = Ranks(p.QRord_posit, n);
    // The starting order is shuffled so that ties have to keep the order they were given in. From
    // number order, a sort that broke ties by entry number would pass as well.
    std::shuffle(start.begin(), start.end(), rng);
    std::copy(start.begin(), start.end(), p.QRord_posit.begin() + 1);

    std::vector<int> expected = start;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return RanksAbove(p.QRcum_err[a], p.QRcum_err[b]); });
    MERGESORT(1, n, p.QRord_posit, p.QRcum_err);
    EXPECT_EQ(Join(expected), Join(Ranks(p.QRord_posit, n))) << "n=" << n;
  }
}

// --------------------------------------------------------- RE_ORDERING_POSIT

struct MoveCase {
  const char* what;
  std::vector<int64_t> errors;  // of entries 1..n, listed in that order
  int old_ord;
  int64_t new_err;
  const char* expected_order;
  int expected_rank;
};

TEST(ReOrderingPosit, MoveTable) {
  // The moved entry goes below every entry with the same error, even when its own error does not
  // change. In the first case entry 5 rises from 8 to 15 and stops behind entries 2 and 3, at rank
  // 4. In the third, entry 1 goes from never answered to 0 and lands behind entries 3 and 4, at
  // the last rank.
  const MoveCase cases[] = {
      {"rising to an error with two equals", {20, 15, 15, 10, 8}, 5, 15, "1 2 3 5 4", 4},
      {"falling to an error with two equals", {20, 15, 15, 10, 8}, 1, 15, "2 3 1 4 5", 3},
      {"never answered to 0 goes behind every 0", {-1, 5, 0, 0}, 1, 0, "2 3 4 1", 4},
      {"unchanged error goes last among equals", {10, 10, 10, 3}, 1, 10, "2 3 1 4", 3},
      {"unchanged error, already last among equals", {10, 10, 10, 3}, 3, 10, "1 2 3 4", 3},
      {"unchanged error at the last rank", {9, 4}, 2, 4, "1 2", 2},
      {"rising above everything answered", {-1, 20, 15, 10}, 4, 30, "1 4 2 3", 2},
      {"rising to the top", {20, 15, 10}, 3, 21, "3 1 2", 1},
      {"rising by one place", {20, 15, 10}, 3, 16, "1 3 2", 2},
      {"rising without changing rank", {20, 15, 10}, 2, 19, "1 2 3", 2},
      {"falling to the end", {20, 15, 10}, 1, 0, "2 3 1", 3},
      {"falling without changing rank", {20, 15, 10}, 2, 11, "1 2 3", 2},
      {"falling past never-answered entries below", {-1, -1, 30, 20}, 3, 25, "1 2 3 4", 3},
      {"never answered staying never answered", {-1, -1, 5}, 1, -1, "2 1 3", 2},
      {"answered becoming never answered", {-1, 9, 5}, 3, -1, "1 3 2", 2},
      {"one entry", {7}, 1, 30, "1", 1},
  };
  for (const MoveCase& c : cases) {
    // Each case gets its own lesson, since a move changes both the ordering and the stored error.
    Trf_posit p = MakePosit(c.errors);
    const int n = p.nb_posit;
    const int rank = RE_ORDERING_POSIT(kSensQR, c.old_ord, c.new_err, &p);
    const int moved = c.old_ord;  // entries are numbered in rank order here
    EXPECT_EQ(c.expected_order, Join(Ranks(p.QRord_posit, n))) << c.what;
    EXPECT_EQ(c.expected_rank, rank) << c.what;
    EXPECT_EQ(c.new_err, p.QRcum_err[moved]) << c.what;
    EXPECT_EQ(Join(Ranks(MakePosit(c.errors).RQord_posit, n)), Join(Ranks(p.RQord_posit, n)))
        << c.what << ": other ordering touched";
    EXPECT_EQ(c.errors[moved - 1], p.RQcum_err[moved]) << c.what << ": other direction touched";
    EXPECT_EQ(-1, p.QRord_posit[n + 1]) << c.what << ": backup slot touched";
  }
}

TEST(ReOrderingPosit, MovesTheOrderingOfTheGivenDirection) {
  // The two directions have different errors, so a move made in the wrong one cannot pass unseen.
  // In RQ entry 3 goes from 1 to 8, above 3 and 2, and reaches rank 1, while its QR error stays
  // 10.
  Trf_posit p = MakePosit({20, 15, 10}, {3, 2, 1});
  EXPECT_EQ(1, RE_ORDERING_POSIT(kSensRQ, 3, 8, &p));
  EXPECT_EQ("3 1 2", Join(Ranks(p.RQord_posit, 3)));
  EXPECT_EQ(8, p.RQcum_err[3]);
  EXPECT_EQ("1 2 3", Join(Ranks(p.QRord_posit, 3)));
  EXPECT_EQ(10, p.QRcum_err[3]);
}

// Replays moves on a lesson and checks, after every move, the ordering
// against a full stable sort of the previous ordering in which the moved
// entry was put last: the move must leave exactly that order.
void CheckMove(Trf_posit* p, int sens, int old_ord, int64_t new_err, const std::string& where) {
  std::vector<int>& ord = sens == kSensQR ? p->QRord_posit : p->RQord_posit;
  std::vector<int64_t>& cum = sens == kSensQR ? p->QRcum_err : p->RQcum_err;
  const int n = p->nb_posit;
  std::vector<int> expected = Ranks(ord, n);
  const int entry = expected[old_ord - 1];
  expected.erase(expected.begin() + (old_ord - 1));
  // Put last, the entry comes out of the stable sort behind all its equals, which is the rule for
  // ties. Left in its old place, it would stay ahead of equals that it had been above.
  expected.push_back(entry);
  // The new error goes into a copy, so that the check that the move itself stores it still means
  // something.
  std::vector<int64_t> errors_after = cum;
  errors_after[entry] = new_err;
  std::stable_sort(expected.begin(), expected.end(),
                   [&](int a, int b) { return RanksAbove(errors_after[a], errors_after[b]); });
  const int expected_rank =
      static_cast<int>(std::find(expected.begin(), expected.end(), entry) - expected.begin()) + 1;

  const int rank = RE_ORDERING_POSIT(sens, old_ord, new_err, p);
  // A failed ASSERT leaves this function only. The caller has to test HasFatalFailure, or it would
  // go on with a wrong ordering.
  ASSERT_EQ(Join(expected), Join(Ranks(ord, n))) << where;
  ASSERT_EQ(expected_rank, rank) << where;
  ASSERT_EQ(new_err, cum[entry]) << where;
}

// Names the move by its step, direction, rank and new error, so that a failure within a long
// sequence can be found again.
std::string MoveName(int step, int sens, int old_ord, int64_t new_err) {
  std::ostringstream out;
  out << "move " << step << ": sens " << sens << " rank " << old_ord << " to error " << new_err;
  return out.str();
}

TEST(ReOrderingPosit, SequenceOfMovesKeepsBothOrderingsInOrder) {
  struct Move {
    int sens, old_ord;
    int64_t new_err;
  };
  Trf_start start;
  Trf_posit& p = start.t_posit;
  p = MakePosit({-1, -1, 12, 12, 7, 3, 0, 0}, {30, -1, 2, 2, 2, 9, -1, 0});
  // Moves start from an ordering that is in order. The RQ errors are not so in number order (30
  // stands before -1), hence the sort of both directions first.
  MERGESORT(1, 8, p.QRord_posit, p.QRcum_err);
  MERGESORT(1, 8, p.RQord_posit, p.RQcum_err);
  // Each move gives the direction, the rank moved and its new error, and starts from the order the
  // last one left. The first takes never-answered entry 1 to 9, which puts it behind both 12s at
  // rank 4. The second then finds entry 2 at rank 1 and takes it to 0, behind the two zeros, at
  // rank 8.
  const Move moves[] = {
      {1, 1, 9},  {1, 1, 0},  {1, 8, 12}, {1, 3, 12}, {1, 8, 28}, {1, 1, 18}, {1, 4, 3},
      {1, 8, 0},  {1, 8, -1}, {1, 1, 40}, {1, 5, 5},  {1, 2, 12}, {2, 1, 2},  {2, 1, 22},
      {2, 8, 2},  {2, 4, 2},  {2, 2, 0},  {2, 8, 31}, {2, 3, 9},  {2, 5, 9},  {2, 1, -1},
  };
  int step = 0;
  WIRE_RECORDS(&start);
  Trf_book& book = start.book;
  for (const Move& m : moves) {
    CheckMove(&p, m.sens, m.old_ord, m.new_err, MoveName(++step, m.sens, m.old_ord, m.new_err));
    if (HasFatalFailure()) return;
    VERIF_CLASSMENT(&book);  // returns only when both are in order
  }
}

TEST(ReOrderingPosit, RandomMovesKeepBothOrderingsInOrder) {
  // The fixed seed makes a run repeatable, so the step number in a failure message leads back to
  // the same move.
  std::mt19937 rng(20010101);
  const int n = 80;
  // With 14 possible errors for 80 entries, ties are certain from the start.
  std::uniform_int_distribution<int64_t> start_err(-1, 12);
  std::vector<int64_t> qr(n), rq(n);
  for (int k = 0; k < n; ++k) {
    qr[k] = start_err(rng);
    rq[k] = start_err(rng);
  }
  Trf_start start;
  Trf_posit& p = start.t_posit;
  p = MakePosit(qr, rq);
  MERGESORT(1, n, p.QRord_posit, p.QRcum_err);
  MERGESORT(1, n, p.RQord_posit, p.RQcum_err);
  WIRE_RECORDS(&start);
  Trf_book& book = start.book;

  std::uniform_int_distribution<int> sens_of(kSensQR, kSensRQ);
  std::uniform_int_distribution<int> rank_of(1, n);
  std::uniform_int_distribution<int64_t> new_err_of(-1, 45);
  std::uniform_int_distribution<int> top_of(1, 4);
  for (int step = 1; step <= 5000; ++step) {
    const int sens = sens_of(rng);
    // Cards are mostly drawn from the top, where the never-answered
    // entries and the ties are.
    const int old_ord = step % 3 == 0 ? rank_of(rng) : top_of(rng);
    std::vector<int>& ord = sens == kSensQR ? p.QRord_posit : p.RQord_posit;
    std::vector<int64_t>& cum = sens == kSensQR ? p.QRcum_err : p.RQcum_err;
    // Read before the move, while the rank still points to the entry about to be moved.
    const int64_t old_err = cum[ord[old_ord]];
    int64_t new_err = new_err_of(rng);
    // An unchanged error still moves the entry, behind the others that share it.
    if (step % 5 == 0) new_err = old_err;  // marked without a change of error
    CheckMove(&p, sens, old_ord, new_err, MoveName(step, sens, old_ord, new_err));
    if (HasFatalFailure()) return;
    VERIF_CLASSMENT(&book);
  }
}

TEST(ReOrderingPosit, DisorderedOrderingDoesNotStopTheMove) {
  // The move never finds a rank on the wrong side of the entry's own, even
  // in an ordering that is out of order; it keeps every entry once.
  std::mt19937 rng(99);
  std::uniform_int_distribution<int64_t> err(-1, 20);
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 1 + trial % 17;
    std::vector<int64_t> errors(n);
    for (int64_t& e : errors) e = err(rng);
    // Random errors are left in number order without a sort, so the ordering the move starts from
    // is usually out of order.
    Trf_posit p = MakePosit(errors);
    std::uniform_int_distribution<int> rank_of(1, n);
    const int old_ord = rank_of(rng);
    const int entry = p.QRord_posit[old_ord];
    const int64_t new_err = err(rng);
    const int rank = RE_ORDERING_POSIT(kSensQR, old_ord, new_err, &p);
    std::vector<int> after = Ranks(p.QRord_posit, n);
    // Sorted, the ranks must read 1 to n. An entry lost or listed twice would break that, whatever
    // order the move has left.
    std::sort(after.begin(), after.end());
    std::vector<int> all(n);
    for (int k = 0; k < n; ++k) all[k] = k + 1;
    ASSERT_EQ(Join(all), Join(after)) << "trial " << trial;
    // The returned rank must be where the entry really stands, even when no rank is the right one.
    ASSERT_EQ(entry, p.QRord_posit[rank]) << "trial " << trial;
  }
}

TEST(ReOrderingPositDeathTest, RankOutsideTheOrderingStops) {
  Trf_posit p = MakePosit({20, 15, 10});
  // This runs in the child process of the death test, which matches only standard error, so
  // standard output is sent there. The flush comes first so that text still in the buffer goes to
  // the old output and not among the text matched.
  auto move = [&](int old_ord) {
    fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    RE_ORDERING_POSIT(kSensQR, old_ord, 5, &p);
  };
  // The valid ranks here are 1 to 3. One past the end and 0 are both refused, and the message
  // gives the rank and the size of the lesson.
  EXPECT_EXIT(move(4), ::testing::ExitedWithCode(3), "old_ord=4 nb_posit=3");
  EXPECT_EXIT(move(0), ::testing::ExitedWithCode(3), "old_ord=0 nb_posit=3");
}

// ------------------------------------------------------ initial arrays

TEST(InitArrays, SmallArraysBeforeAnyLesson) {
  Trf_start start;
  Trf_posit& p = start.t_posit;
  // Filled beforehand so that the check for an empty array shows that the initialisation cleared
  // it.
  p.elem_nevez.assign(3, 1);
  INIT_CUM_ERR(&p);
  INIT_ORDERING_POSIT(&p);
  EXPECT_EQ(5, p.nb_posit);
  EXPECT_EQ(5, p.nbmx_posit);
  // Every value array has ten slots: 5 at index 0, never answered for entries 1 to 5, and 0 in the
  // four spare slots.
  const std::vector<int64_t> expected = {5, -1, -1, -1, -1, -1, 0, 0, 0, 0};
  const std::vector<std::pair<const char*, const std::vector<int64_t>*>> arrays = {
      {"posit", &p.posit},           {"QRcum_err", &p.QRcum_err},   {"QRcum_nb", &p.QRcum_nb},
      {"QRcum_nb0", &p.QRcum_nb0},   {"QRcum_nok", &p.QRcum_nok},   {"QRcum_nok0", &p.QRcum_nok0},
      {"QR_date_ok", &p.QR_date_ok}, {"QR_date_nok", &p.QR_date_nok}, {"RQcum_err", &p.RQcum_err},
      {"RQcum_nb", &p.RQcum_nb},     {"RQcum_nok", &p.RQcum_nok},   {"RQcum_nb0", &p.RQcum_nb0},
      {"RQcum_nok0", &p.RQcum_nok0}, {"RQ_date_ok", &p.RQ_date_ok}, {"RQ_date_nok", &p.RQ_date_nok},
  };
  for (const auto& [name, values] : arrays) EXPECT_EQ(expected, *values) << name;
  EXPECT_TRUE(p.elem_nevez.empty());
  // Both orderings start in number order, with 0 in the slot after the last rank, unlike the -1
  // that MakePosit puts there.
  const std::vector<int> ord = {0, 1, 2, 3, 4, 5, 0, 0, 0, 0};
  EXPECT_EQ(ord, p.QRord_posit);
  EXPECT_EQ(ord, p.RQord_posit);

  WIRE_RECORDS(&start);
  VERIF_CLASSMENT(&start.book);  // all never answered: in order
}

// ------------------------------------------------------- VERIF_CLASSMENT

TEST(VerifClassment, OrderedLessonsReturn) {
  Trf_start start;
  WIRE_RECORDS(&start);
  Trf_book& book = start.book;
  // A lesson without entries has nothing out of order, so the check must return. The assignment
  // replaces the contents of the record and not its address, so the wiring done above still holds.
  start.t_posit = MakePosit({});
  VERIF_CLASSMENT(&book);

  Trf_posit& p = start.t_posit;
  p = MakePosit({-1, -1, 42, 42, 0}, {-1, 3, 3, 1, 0});
  p.QRord_posit[6] = 99;  // the backup slot is not part of the ordering
  VERIF_CLASSMENT(&book);
}

// One faulty lesson and the exact report expected for it. A filled qr_order overwrites the first
// QR ranks, and sens_qr is the direction set in the book.
struct VerifCase {
  const char* what;
  std::vector<int64_t> qr, rq;
  std::vector<int> qr_order;  // empty: entries in number order
  int sens_qr;
  const char* report;
};

TEST(VerifClassmentDeathTest, OutOfOrderStopsWithItsReport) {
  // The heading names the ordering at fault, which need not be the current direction: the first
  // case fails in QR while sens_qr is 2. The ranks are then listed with their entries and errors.
  // In the last case rank 2 holds 5 in a lesson of two entries, and the report says so in place of
  // an error.
  const VerifCase cases[] = {
      {"rising QR error",
       {5, 9, 1},
       {1, 1, 1},
       {},
       2,
       "   \nVERIF_CLASSMENT Sens QR error present sens_qr=2\n   \n"
       "1  elem=1  err=5 \n2  elem=2  err=9 \n3  elem=3  err=1 \n"},
      {"never answered below an answered entry, RQ",
       {3, 2},
       {0, -1},
       {},
       1,
       "   \nVERIF_CLASSMENT Sens RQ error present sens_qr=1\n   \n"
       "1  elem=1  err=0 \n2  elem=2  err=-1 \n"},
      {"entries listed against their errors",
       {8, 7},
       {1, 1},
       {2, 1},
       1,
       "   \nVERIF_CLASSMENT Sens QR error present sens_qr=1\n   \n"
       "1  elem=2  err=7 \n2  elem=1  err=8 \n"},
      {"entry number outside the lesson",
       {7, 8},
       {1, 1},
       {2, 5},
       1,
       "   \nVERIF_CLASSMENT Sens QR error present sens_qr=1\n   \n"
       "1  elem=2  err=8 \n2  elem=5  not an entry of the lesson \n"},
  };
  for (const VerifCase& c : cases) {
    Trf_start start;
    Trf_posit& p = start.t_posit;
    p = MakePosit(c.qr, c.rq);
    // The list counts from 0 and ranks from 1, hence k + 1.
    for (size_t k = 0; k < c.qr_order.size(); ++k) p.QRord_posit[k + 1] = c.qr_order[k];
    TempDir dir;
    const std::string log_path = dir.file("lomek_log");
    FILE* fp_log = fopen(log_path.c_str(), "w");
    ASSERT_NE(nullptr, fp_log);
    WIRE_RECORDS(&start);
    Trf_book& book = start.book;
    book.fp_log = fp_log;
    book.sens_qr = c.sens_qr;
    const std::string stdout_path = dir.file("stdout");
    // Runs in the child process. The flush keeps earlier buffered text out of the file that takes
    // the report, and exit code 99 tells a file that could not be opened from the expected 11.
    auto verify = [&]() {
      fflush(stdout);
      FILE* out = fopen(stdout_path.c_str(), "w");
      if (out == nullptr) exit(99);
      dup2(fileno(out), STDOUT_FILENO);  // keeps the standard-output copy of the report
      VERIF_CLASSMENT(&book);
    };
    EXPECT_EXIT(verify(), ::testing::ExitedWithCode(11), "") << c.what;
    fclose(fp_log);
    // The report goes to the log and to standard output, and both copies must match to the byte.
    EXPECT_TRUE(SameBytes(c.report, ReadFileBytes(log_path))) << c.what << ": log";
    EXPECT_TRUE(SameBytes(c.report, ReadFileBytes(stdout_path))) << c.what << ": standard output";
  }
}

TEST(VerifClassmentDeathTest, FaultWhereAMoveWentStopsWithTheWholeReport) {
  // Found in order, then one entry moved and its error changed once more
  // (as the answer handler writes the moved entry's error): the check sees
  // the fault where the move went and reports the whole ordering.
  Trf_start start;
  Trf_posit& p = start.t_posit;
  p = MakePosit({20, 15, 10, 8, 5}, {3, 2, 1, 0, 0});
  TempDir dir;
  const std::string log_path = dir.file("lomek_log");
  FILE* fp_log = fopen(log_path.c_str(), "w");
  ASSERT_NE(nullptr, fp_log);
  WIRE_RECORDS(&start);
  Trf_book& book = start.book;
  book.fp_log = fp_log;
  book.sens_qr = kSensQR;
  // The lesson must pass before the move, so that the later stop can only come from the changes
  // made in between.
  VERIF_CLASSMENT(&book);
  ASSERT_EQ(3, RE_ORDERING_POSIT(kSensQR, 5, 12, &p));  // 20 15 12 10 8
  // Written straight into the array, so the ordering does not follow: the errors now read 20 15 30
  // 10 8 by rank, with 30 below 15.
  p.QRcum_err[5] = 30;                                  // now above rank 2
  auto verify = [&]() {
    StdoutToStderr();
    VERIF_CLASSMENT(&book);
  };
  EXPECT_EXIT(verify(), ::testing::ExitedWithCode(11), "VERIF_CLASSMENT Sens QR error present");
  fclose(fp_log);
  EXPECT_TRUE(SameBytes("   \nVERIF_CLASSMENT Sens QR error present sens_qr=1\n   \n"
                        "1  elem=1  err=20 \n2  elem=2  err=15 \n3  elem=5  err=30 \n"
                        "4  elem=3  err=10 \n5  elem=4  err=8 \n",
                        ReadFileBytes(log_path)));

  // Moves that keep the ordering in order pass, in either direction.
  p.QRcum_err[5] = 12;
  // The stop happened in the child process, so the lesson here goes on from 20 15 12 10 8. Even
  // steps take the top QR entry to 3, which sends it to the end, and odd steps take it to 40,
  // which keeps it at the top. The last RQ entry meanwhile gets 0, 1, 2 and 3 in turn and from
  // step 1 on rises behind its equal.
  for (int step = 0; step < 4; ++step) {
    RE_ORDERING_POSIT(kSensQR, 1, step % 2 == 0 ? 3 : 40, &p);
    RE_ORDERING_POSIT(kSensRQ, 5, step, &p);
    VERIF_CLASSMENT(&book);
  }
}

// -------------------------------------------------------- SORT_CLASSMENT

TEST(SortClassment, TraceChangesNothing) {
  Trf_start start;
  Trf_posit& p = start.t_posit;
  // The RQ errors are out of order in number order, with -1 at rank 2, so a call that sorted
  // instead of only showing would be noticed.
  p = MakePosit({-1, 20, 5}, {4, -1, 4});
  p.QRcum_nb[2] = 1;
  p.QRcum_nok[2] = 3;
  p.QR_date_ok[2] = 7000;
  p.QR_date_nok[2] = 7001;
  p.RQord_posit[3] = 9;  // not an entry: shown as such, not read
  // Copied after the bad entry number is set, so the comparison also checks that the 9 is left in
  // place.
  const Trf_posit before = p;
  WIRE_RECORDS(&start);
  SORT_CLASSMENT(&start.book);
  EXPECT_EQ(before.QRord_posit, p.QRord_posit);
  EXPECT_EQ(before.RQord_posit, p.RQord_posit);
  EXPECT_EQ(before.QRcum_err, p.QRcum_err);
  EXPECT_EQ(before.RQcum_err, p.RQcum_err);
}

}  // namespace

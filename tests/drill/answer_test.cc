// Marking a response and undoing it, without a window: the counts, the
// error, the place in the ordering, the backup slot and a pending
// direction change.
#include "drill/answer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "app/startup.h"
#include "schedule/error_score.h"
#include "store/stat_line.h"

namespace {

// One entry of a hand-made lesson, in one direction (the other direction
// is never answered).
struct Entry {
  int64_t err;
  int64_t nb;
  int64_t nb0;
  int64_t nok;
  int64_t nok0;
};

// The lesson's records in a Trf_start, wired as the start-up wires them.
struct Lesson {
  Trf_start start;
  Trf_posit& posit = start.t_posit;
  Trf_err& err = start.t_err;
  Trf_book& book = start.book;
};

// A lesson of the given entries in QR, both orderings sorted, nothing to
// undo; the card shown is entry `shown`, asked in QR.
void MakeLesson(Lesson& l, const std::vector<Entry>& entries, int shown) {
  Trf_posit& p = l.posit;
  const int n = static_cast<int>(entries.size());
  p.nb_posit = n;
  p.nbmx_posit = n;
  const size_t size = static_cast<size_t>(n) + kArraySpare;
  for (std::vector<int64_t>* a : {&p.posit, &p.QRcum_err, &p.QRcum_nb, &p.QRcum_nb0, &p.QRcum_nok, &p.QRcum_nok0,
                                  &p.QR_date_ok, &p.QR_date_nok, &p.RQcum_err, &p.RQcum_nb, &p.RQcum_nok,
                                  &p.RQcum_nb0, &p.RQcum_nok0, &p.RQ_date_ok, &p.RQ_date_nok}) {
    a->assign(size, 0);
  }
  p.elem_nevez.assign(size, 0);
  p.QRord_posit.assign(size, 0);
  p.RQord_posit.assign(size, 0);
  for (int i = 1; i <= n; i++) {
    const Entry& e = entries[i - 1];
    p.QRcum_err[i] = e.err;
    p.QRcum_nb[i] = e.nb;
    p.QRcum_nb0[i] = e.nb0;
    p.QRcum_nok[i] = e.nok;
    p.QRcum_nok0[i] = e.nok0;
    p.RQcum_err[i] = -1;
    p.QRord_posit[i] = i;
    p.RQord_posit[i] = i;
  }
  MERGESORT(1, n, p.QRord_posit, p.QRcum_err);
  MERGESORT(1, n, p.RQord_posit, p.RQcum_err);
  p.QRord_posit[n + 1] = -1;
  WIRE_RECORDS(&l.start);
  l.book.sens_qr = kSensQR;
  l.book.sens_qrm = kSensQR;
  l.book.start_lesson = 3;
  l.book.state = 2;
  l.book.QR_no = shown;
  for (int r = 1; r <= n; r++) {
    if (p.QRord_posit[r] == shown) l.book.QR_order = r;
  }
  ANSWER_MEMORY() = Trf_answer_memory();
}

int RankOf(const Trf_posit& p, int entry) {
  for (int r = 1; r <= p.nb_posit; r++) {
    if (p.QRord_posit[r] == entry) return r;
  }
  return 0;
}

struct MarkCase {
  const char* what;
  Entry before;
  int button;
  int64_t err;  // expected
  int64_t nb;
  int64_t nok;
  int rank;     // expected rank of the entry among {it, 20, 15, 0}
};

TEST(MarkResponse, CountsErrorAndPlaceWithTheDefaultCoefficients) {
  const MarkCase cases[] = {
      {"never answered, right", {-1, 0, 0, 0, 0}, 1, 0, 1, 0, 4},
      {"never answered, wrong", {-1, 0, 0, 0, 0}, 3, 9, 0, 1, 3},
      {"30, a right answer earlier in this drill, right", {30, 1, 0, 0, 0}, 1, 0, 2, 0, 4},
      {"30, a wrong answer in this drill, right", {30, 1, 1, 1, 0}, 1, 20, 2, 1, 2},
      {"0 with four right answers, right", {0, 4, 4, 0, 0}, 1, 0, 4, 0, 4},
      {"two right answers ahead of wrong ones", {30, 3, 0, 1, 0}, 1, 0, 4, 1, 4},
      {"15, wrong", {15, 2, 2, 1, 1}, 3, 25, 2, 2, 1},
      {"button 4 counts the card without a change", {15, 2, 2, 1, 1}, 4, 15, 2, 1, 3},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    Lesson l;
    // The entry under test is entry 1; the others have errors 20, 15, 0.
    MakeLesson(l, {c.before, {20, 1, 1, 2, 2}, {15, 1, 1, 1, 1}, {0, 3, 3, 0, 0}}, 1);
    MARK_RESPONSE(&l.book, c.button);
    const Trf_posit& p = l.posit;
    EXPECT_EQ(c.err, p.QRcum_err[1]);
    EXPECT_EQ(c.nb, p.QRcum_nb[1]);
    EXPECT_EQ(c.nok, p.QRcum_nok[1]);
    EXPECT_EQ(c.rank, RankOf(p, 1));
    EXPECT_EQ(c.rank, ANSWER_MEMORY().last_rank);
    EXPECT_EQ(1, p.elem_nevez[1]);
    EXPECT_EQ(1, p.elem_nevez[0]);
    EXPECT_EQ(-1, p.RQcum_err[1]) << "the other direction is not touched";
    // The backup slot holds the entry as it was.
    EXPECT_EQ(1, p.QRord_posit[5]);
    EXPECT_EQ(c.before.err, p.QRcum_err[5]);
    EXPECT_EQ(c.before.nb, p.QRcum_nb[5]);
    EXPECT_EQ(0, p.elem_nevez[5]);
  }
}

// Counts loaded at the largest value a statistics field holds stay there,
// so that the recording can still write them; an error at the 64-bit end
// stays there too instead of overflowing.
TEST(MarkResponse, CountsAndErrorsStopAtTheEndOfTheirRange) {
  constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
  const MarkCase cases[] = {
      {"right on a right count at the field's end", {30, kMaxStatFieldValue, kMaxStatFieldValue, 0, 0}, 1, 20,
       kMaxStatFieldValue, 0, 2},
      {"wrong on a wrong count at the field's end", {30, 1, 1, kMaxStatFieldValue, kMaxStatFieldValue}, 3, 40, 1,
       kMaxStatFieldValue, 1},
      {"wrong on an error at the 64-bit end", {kLongMax, 1, 1, 1, 1}, 3, kLongMax, 1, 2, 1},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    Lesson l;
    MakeLesson(l, {c.before, {20, 1, 1, 2, 2}, {15, 1, 1, 1, 1}, {0, 3, 3, 0, 0}}, 1);
    MARK_RESPONSE(&l.book, c.button);
    EXPECT_EQ(c.err, l.posit.QRcum_err[1]);
    EXPECT_EQ(c.nb, l.posit.QRcum_nb[1]);
    EXPECT_EQ(c.nok, l.posit.QRcum_nok[1]);
    EXPECT_EQ(c.rank, RankOf(l.posit, 1));
  }
}

TEST(MarkResponse, ASkipRecordsNothingAndGivesTheQuestionBack) {
  Lesson l;
  MakeLesson(l, {{-1, 0, 0, 0, 0}, {5, 1, 1, 0, 0}}, 1);
  MARK_RESPONSE(&l.book, 2);
  EXPECT_EQ(-1, l.posit.QRcum_err[1]);
  EXPECT_EQ(0, l.posit.QRcum_nb[1]);
  EXPECT_EQ(0, l.posit.elem_nevez[1]);
  EXPECT_EQ(-1, l.posit.elem_nevez[0]);
  EXPECT_EQ(-1, l.posit.QRord_posit[3]) << "nothing to undo";
  EXPECT_FALSE(UNDO_LAST_MARKING(&l.book));
}

TEST(MarkResponse, UndoPutsTheEntryBackOnceAndSortsItsOrderingAgain) {
  Lesson l;
  MakeLesson(l, {{-1, 0, 0, 0, 0}, {7, 1, 1, 1, 1}, {7, 2, 2, 1, 1}}, 1);
  MARK_RESPONSE(&l.book, 3);  // entry 1 wrong: 9, ahead of the two 7s
  const Trf_posit& p = l.posit;
  EXPECT_EQ(9, p.QRcum_err[1]);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), std::vector<int>(p.QRord_posit.begin() + 1, p.QRord_posit.begin() + 4));

  // The next card is entry 3, at rank 3.
  l.book.state = 1;
  l.book.QR_no = 3;
  l.book.QR_order = 3;
  ASSERT_TRUE(UNDO_LAST_MARKING(&l.book));
  EXPECT_EQ(-1, p.QRcum_err[1]);
  EXPECT_EQ(0, p.QRcum_nok[1]);
  EXPECT_EQ(0, p.elem_nevez[1]);
  EXPECT_EQ(-1, p.elem_nevez[0]);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), std::vector<int>(p.QRord_posit.begin() + 1, p.QRord_posit.begin() + 4));
  EXPECT_EQ(3, l.book.QR_order);
  EXPECT_EQ(-1, p.QRord_posit[4]);
  EXPECT_EQ(-1, p.RQord_posit[4]);
  EXPECT_FALSE(UNDO_LAST_MARKING(&l.book)) << "a second undo in a row does nothing";
  EXPECT_EQ(-1, p.elem_nevez[0]);
}

TEST(MarkResponse, AnUndoAfterASkipInTheOtherDirectionSortsTheDirectionOfTheMarking) {
  Lesson l;
  MakeLesson(l, {{30, 1, 0, 0, 0}, {20, 1, 1, 2, 2}, {10, 3, 3, 0, 0}}, 1);
  MARK_RESPONSE(&l.book, 1);  // entry 1 right in QR: 0, behind the others
  const Trf_posit& p = l.posit;
  ASSERT_EQ(0, p.QRcum_err[1]);
  ASSERT_EQ((std::vector<int>{2, 3, 1}), std::vector<int>(p.QRord_posit.begin() + 1, p.QRord_posit.begin() + 4));

  // The next card, entry 2, comes in RQ and is skipped: nothing to undo
  // there, the marking of entry 1 in QR is still the one to take back.
  l.book.sens_qrm = kSensRQ;
  l.book.QR_no = 2;
  l.book.QR_order = 2;
  MARK_RESPONSE(&l.book, 2);
  l.book.state = 1;
  ASSERT_TRUE(UNDO_LAST_MARKING(&l.book));
  EXPECT_EQ(30, p.QRcum_err[1]);
  EXPECT_EQ(1, p.QRcum_nb[1]);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), std::vector<int>(p.QRord_posit.begin() + 1, p.QRord_posit.begin() + 4));
  EXPECT_EQ((std::vector<int>{1, 2, 3}), std::vector<int>(p.RQord_posit.begin() + 1, p.RQord_posit.begin() + 4));
}

TEST(MarkResponse, APendingDirectionChangeIsAppliedAfterTheMarking) {
  Lesson l;
  MakeLesson(l, {{-1, 0, 0, 0, 0}, {5, 1, 1, 0, 0}}, 1);
  l.book.toggle_sens_qr = 1;
  MARK_RESPONSE(&l.book, 1);
  EXPECT_EQ(kSensRQ, l.book.sens_qr);
  EXPECT_EQ(0, l.book.toggle_sens_qr);
  EXPECT_EQ(1, l.posit.QRcum_nb[1]) << "marked in the direction it was asked in";
}

}  // namespace

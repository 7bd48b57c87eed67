// Worst-words and worst-tag lessons: the key triples, the ranking of each
// criterion, the best twenty kept by moving slots, the completion pass and
// the tag lesson.
#include "schedule/worst_lessons.h"

#include "schedule/error_score.h"
#include "schedule/lesson_load.h"
#include "schedule/special_frame.h"
#include "support/special_store.h"
#include "support/test_support.h"
#include "util/day_number.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const long T = static_cast<long>(DIFF_JOUR());

struct Counts {
  long nb, nok, date_ok, date_nok;
};

// An entry answered in QR with the given counts and dates; in RQ too when
// `rq` has answers.
Special_entry Answered(const std::string& name, const Counts& c, const std::string& tail = "",
                       const Counts& rq = {0, 0, 0, 0}) {
  return {name + " ", tail, Stats(c.nb, c.nok, c.date_ok, c.date_nok),
          rq.nb > 0 || rq.nok > 0 ? Stats(rq.nb, rq.nok, rq.date_ok, rq.date_nok) : NoStats()};
}

std::vector<std::string> Repeat(const std::string& alias, const std::string& stem, int from, int to) {
  std::vector<std::string> ids;
  for (int k = from; k <= to; ++k) ids.push_back(alias + "/" + stem + std::to_string(k));
  return ids;
}

std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The QR and RQ values an entry was made with.
struct Made {
  Counts qr;
  Counts rq;
};

int64_t Score(const Trf_err* err, const Counts& c) {
  return c.nb > 0 || c.nok > 0 ? FCT_ERROR(err, c.nb, c.nok, T, c.date_ok, c.date_nok) : -1;
}

// Every slot of the lesson holds the counts, dates and scores of the entry
// that its line A names (`made` by "alias/key").
void ExpectSlotsMatchTheirEntries(Special_store& s, const std::map<std::string, Made>& made) {
  const Trf_posit& p = s.posit;
  for (int k = 1; k <= p.nb_posit; ++k) {
    const std::string id = GeneKeyAt(p.posit[k]);
    auto found = made.find(id);
    ASSERT_NE(made.end(), found) << "slot " << k << " names " << id;
    const Counts& c = found->second.qr;
    const Counts& r = found->second.rq;
    EXPECT_EQ((std::vector<int64_t>{c.nb, c.nok, c.nb, c.nok, c.date_ok, c.date_nok}),
              (std::vector<int64_t>{p.QRcum_nb[k], p.QRcum_nok[k], p.QRcum_nb0[k], p.QRcum_nok0[k], p.QR_date_ok[k],
                                    p.QR_date_nok[k]}))
        << "slot " << k << " " << id;
    EXPECT_EQ((std::vector<int64_t>{r.nb, r.nok, r.nb, r.nok, r.date_ok, r.date_nok}),
              (std::vector<int64_t>{p.RQcum_nb[k], p.RQcum_nok[k], p.RQcum_nb0[k], p.RQcum_nok0[k], p.RQ_date_ok[k],
                                    p.RQ_date_nok[k]}))
        << "slot " << k << " " << id;
    EXPECT_EQ(Score(&s.err, c), p.QRcum_err[k]) << "slot " << k << " " << id;
    EXPECT_EQ(Score(&s.err, r), p.RQcum_err[k]) << "slot " << k << " " << id;
  }
}

// Adds the entry to the lesson and its values to the map.
void Add(Special_lesson& lesson, std::map<std::string, Made>& made, const std::string& name, const Counts& c,
         const std::string& tail = "", const Counts& rq = {0, 0, 0, 0}) {
  lesson.entries.push_back(Answered(name, c, tail, rq));
  made[lesson.alias + "/" + name] = {c, rq};
}

TEST(Cmp3gerr, OrdersKeyTriples) {
  struct Case {
    Trf_keys a, b;
    int expected;
  };
  const Case cases[] = {
      {{0, 5, 1, 1}, {0, 3, 9, 9}, -1},
      {{0, 3, 9, 9}, {0, 5, 1, 1}, 1},
      {{0, 5, 2, 1}, {0, 5, 1, 9}, -1},
      {{0, 5, 1, 9}, {0, 5, 2, 1}, 1},
      {{0, 5, 2, 7}, {0, 5, 2, 3}, -1},
      {{0, 5, 2, 3}, {0, 5, 2, 7}, 1},
      {{0, 5, 2, 3}, {0, 5, 2, 3}, 0},
      // A negative first key ranks first; two of them are equal whatever follows.
      {{0, -1, 0, 0}, {0, 40, 9, 9}, -1},
      {{0, 40, 9, 9}, {0, -1, 0, 0}, 1},
      {{0, -1, 1, 1}, {0, -1, 9, 9}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, CMP_3GERR(c.a.data(), c.b.data()))
        << "(" << c.a[1] << "," << c.a[2] << "," << c.a[3] << ") vs (" << c.b[1] << "," << c.b[2] << "," << c.b[3]
        << ")";
  }
}

TEST(Mergesort3err, StableOnEqualTriples) {
  // Slots 1..6 with keys; slots 2 and 5 are equal, so are 3 and 6.
  const std::vector<int64_t> k1 = {0, 10, 20, 20, -1, 20, 20, 0};
  const std::vector<int64_t> k2 = {0, 5, 3, 4, 0, 3, 4, 0};
  const std::vector<int64_t> k3 = {0, 1, 7, 7, 0, 7, 7, 0};
  std::vector<int> num = {0, 1, 2, 3, 4, 5, 6, 0};
  MERGESORT_3ERR(1, 6, num, k1, k2, k3);
  EXPECT_EQ((std::vector<int>{0, 4, 3, 6, 2, 5, 1, 0}), num);
}

// "!worst": 17 entries of score 42 rank first; then among entries of score
// 25 more wrong answers (Z) rank before more days since the last answer
// (Y), and that before fewer days (X). X2 equals X in all three keys and
// was collected after it: it is the 21st and drops out.
TEST(WorstWordsLesson, ScoreCriterionRanksByTheTripleAndKeepsTheBestTwenty) {
  TempDir dir(true);
  std::map<std::string, Made> counts;
  Special_lesson l1{"l1.txt", "a1", {}};
  Add(l1, counts, "X", {3, 2, T - 30, T - 40});   // E 25, W 2, D 30
  Add(l1, counts, "X2", {3, 2, T - 30, T - 40});  // the same triple
  Add(l1, counts, "Y", {3, 2, T - 40, T - 50});   // E 25, W 2, D 40
  Add(l1, counts, "Z", {6, 3, T - 30, T - 40});   // E 25, W 3, D 30
  l1.entries.push_back(Fresh("new "));
  l1.entries.push_back(Answered("today", {1, 0, T, 0}));
  l1.entries.push_back({"rq_only ", "", NoStats(), Stats(0, 3, 0, T - 50)});
  for (int k = 1; k <= 17; ++k) Add(l1, counts, "S" + std::to_string(k), {0, 3, 0, T - 50});  // E 42
  Special_store s;
  MakeSpecialStore(s, {l1});
  // The scores the entries were made for.
  EXPECT_EQ(25, FCT_ERROR(&s.err, 3, 2, T, T - 30, T - 40));
  EXPECT_EQ(25, FCT_ERROR(&s.err, 3, 2, T, T - 40, T - 50));
  EXPECT_EQ(25, FCT_ERROR(&s.err, 6, 3, T, T - 30, T - 40));
  EXPECT_EQ(42, FCT_ERROR(&s.err, 0, 3, T, 0, T - 50));

  WORST_WORDS_LESSON(kWorstScore, &s.book);

  const std::vector<std::string> expected = Concat({Repeat("a1", "S", 1, 17), {"a1/Z", "a1/Y", "a1/X"}});
  ASSERT_EQ(20, s.posit.nb_posit);
  EXPECT_EQ(JoinKeys(expected), JoinKeys(RankedKeys(s, kSensQR)));
  ExpectSlotsMatchTheirEntries(s, counts);
  EXPECT_EQ(-1, s.posit.QRord_posit[21]);
  EXPECT_EQ(0, s.book.ilesson);
  EXPECT_EQ(nullptr, s.book.fp_gene);
  const std::string log = CloseSpecialLog(s);
  EXPECT_NE(std::string::npos, log.find("enter WORST_WORDS_LESSON  code_worst=1 \n"));
  EXPECT_NE(std::string::npos, log.find("WORST_WORDS_LESSON before limit number nb_words=21 sens_qr=1  \n"));
  EXPECT_NE(std::string::npos, log.find("WORST_WORDS_LESSON sens_qr=1 err_sup=42 err_min=25 \n"));
  EXPECT_NE(std::string::npos, log.find("VERIF_LESSON 0 DONE  nb_errors=0\n"));
}

// The completion pass on "!worst": lesson 1 gives exactly twenty
// entries, lesson 2 the candidates, in this order:
//   Ct  (42, 4, 50) ranks before all: goes first, X drops out;
//   Cx  equal to X, now ranked out: below the last entry, not taken;
//   Cy  equal to the 20th entry (Y): not taken;
//   Cb  (25, 2, 45) between Z and Y: takes the 20th place, Y drops out;
//   Cs  equal to the S entries: placed after them, Cb drops out.
TEST(WorstWordsLesson, CompletionPassReplacesTheLastEntry) {
  TempDir dir(true);
  std::map<std::string, Made> counts;
  Special_lesson l1{"l1.txt", "a1", {}};
  for (int k = 1; k <= 17; ++k) Add(l1, counts, "S" + std::to_string(k), {0, 3, 0, T - 50});
  Add(l1, counts, "Z", {6, 3, T - 30, T - 40});
  Add(l1, counts, "Y", {3, 2, T - 40, T - 50});
  Add(l1, counts, "X", {3, 2, T - 30, T - 40});
  Special_lesson l2{"l2.txt", "a2", {}};
  Add(l2, counts, "Ct", {0, 4, 0, T - 50});
  Add(l2, counts, "Cx", {3, 2, T - 30, T - 40});
  Add(l2, counts, "Cy", {3, 2, T - 40, T - 50}, "", {0, 5, 0, T - 9});
  Add(l2, counts, "Cb", {3, 2, T - 45, T - 55}, "", {0, 3, 0, T - 50});
  Add(l2, counts, "Cs", {0, 3, 0, T - 50}, "", {2, 1, T - 10, T - 20});
  l2.entries.push_back(Answered("today", {0, 5, 0, T}));
  Special_store s;
  MakeSpecialStore(s, {l1, l2});
  EXPECT_EQ(25, FCT_ERROR(&s.err, 3, 2, T, T - 45, T - 55));
  EXPECT_EQ(42, FCT_ERROR(&s.err, 0, 4, T, 0, T - 50));

  WORST_WORDS_LESSON(kWorstScore, &s.book);

  const std::vector<std::string> expected = Concat({{"a2/Ct"}, Repeat("a1", "S", 1, 17), {"a2/Cs", "a1/Z"}});
  ASSERT_EQ(20, s.posit.nb_posit);
  EXPECT_EQ(JoinKeys(expected), JoinKeys(RankedKeys(s, kSensQR)));
  ExpectSlotsMatchTheirEntries(s, counts);
  // The lines of the entries ranked out stay in the file; no posit names them.
  const std::string gene = ReadFileBytes("idx2_gene");
  for (const char* id : {"a1/Y", "a1/X", "a2/Cb"}) EXPECT_NE(std::string::npos, gene.find(GenePair(s, id))) << id;
  for (const char* id : {"a2/Cx", "a2/Cy", "a2/today"}) EXPECT_EQ(std::string::npos, gene.find(GenePair(s, id))) << id;
  EXPECT_EQ(-1, s.posit.QRord_posit[21]);
  EXPECT_NE(std::string::npos,
            CloseSpecialLog(s).find("WORST_WORDS_LESSON after COMPLETE_WORST_LESSON sens_qr=1  \n"));
}

// The other criteria, each on nineteen entries that it ranks first, one
// entry A that it ranks next, and one entry B of a higher score that it
// ranks last: A is kept and B dropped. The drill order is then by score.
TEST(WorstWordsLesson, EachCriterionChoosesItsEntries) {
  struct Case {
    int code;
    const char* what;
    Counts filler, a, b;
  };
  const Case cases[] = {
      // Longest since the last answer: 60 days, then A at 30 days (score
      // 15), before B at 2 days (score 42).
      {kWorstOldest, "!worsto", {0, 3, 0, T - 60}, {5, 0, T - 30, 0}, {0, 3, 0, T - 2}},
      // Most recent last answer: yesterday, then A five days ago (score 2),
      // before B thirty days ago (score 42).
      {kWorstYoungest, "!worsty", {0, 3, 0, T - 1}, {5, 0, T - 5, 0}, {0, 3, 0, T - 30}},
      // Most wrong answers: 6, then A with 3 (score 25), before B with 1
      // (score 42).
      {kWorstWrong, "!worstn", {0, 6, 0, T - 10}, {5, 3, T - 40, T - 50}, {0, 1, 0, T - 60}},
      // Fewest answers: 1, then A with 2, before B with 8 (score 42).
      {kWorstFewest, "!lessv", {0, 1, 0, T - 10}, {1, 1, T - 20, T - 10}, {0, 8, 0, T - 5}},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    std::map<std::string, Made> counts;
    Special_lesson l1{"l1.txt", "a1", {}};
    Add(l1, counts, "B", c.b);
    Add(l1, counts, "A", c.a);
    for (int k = 1; k <= 19; ++k) Add(l1, counts, "F" + std::to_string(k), c.filler);
    Special_store s;
    MakeSpecialStore(s, {l1});
    ASSERT_GT(FCT_ERROR(&s.err, c.b.nb, c.b.nok, T, c.b.date_ok, c.b.date_nok),
              FCT_ERROR(&s.err, c.a.nb, c.a.nok, T, c.a.date_ok, c.a.date_nok))
        << c.what;

    WORST_WORDS_LESSON(c.code, &s.book);

    // The fillers' score is above A's, so A comes last in the drill order.
    const std::vector<std::string> expected = Concat({Repeat("a1", "F", 1, 19), {"a1/A"}});
    EXPECT_EQ(JoinKeys(expected), JoinKeys(RankedKeys(s, kSensQR))) << c.what;
    ExpectSlotsMatchTheirEntries(s, counts);
  }
}

// "!lessv" in the completion pass: nbsup is the 20th entry's answers (2)
// plus 10. C12 has 12 answers and is never looked at; C1 has one answer
// and is taken.
TEST(WorstWordsLesson, FewestAnswersCompletionSkipsEntriesAtNbsup) {
  TempDir dir(true);
  std::map<std::string, Made> counts;
  Special_lesson l1{"l1.txt", "a1", {}};
  for (int k = 1; k <= 19; ++k) Add(l1, counts, "F" + std::to_string(k), {0, 1, 0, T - 10});
  Add(l1, counts, "A", {1, 1, T - 20, T - 10});
  Special_lesson l2{"l2.txt", "a2", {}};
  Add(l2, counts, "C12", {0, 12, 0, T - 90});
  Add(l2, counts, "C1", {0, 1, 0, T - 30});
  Special_store s;
  MakeSpecialStore(s, {l1, l2});

  WORST_WORDS_LESSON(kWorstFewest, &s.book);

  // C1 (score 42) first in the drill order, the fillers (score 32) after.
  const std::vector<std::string> expected = Concat({{"a2/C1"}, Repeat("a1", "F", 1, 19)});
  EXPECT_EQ(JoinKeys(expected), JoinKeys(RankedKeys(s, kSensQR)));
  ExpectSlotsMatchTheirEntries(s, counts);
}

TEST(WorstWordsLesson, NoCandidateAndOneCandidate) {
  {
    TempDir dir(true);
    Special_store s;
    MakeSpecialStore(s, {{"l1.txt", "a1", {Fresh("A "), Answered("B", {1, 0, T, 0}), Answered("C", {0, 1, 0, T})}}});
    WORST_WORDS_LESSON(kWorstScore, &s.book);
    EXPECT_EQ(0, s.posit.nb_posit);
    EXPECT_TRUE(FileExists("idx2_gene"));
    EXPECT_EQ("", ReadFileBytes("idx2_gene"));
    EXPECT_EQ(nullptr, s.book.fp_gene);
  }
  {
    TempDir dir(true);
    Special_store s;
    MakeSpecialStore(s, {{"l1.txt", "a1", {Fresh("A "), Answered("B", {1, 0, T - 4, 0})}}});
    WORST_WORDS_LESSON(kWorstOldest, &s.book);
    ASSERT_EQ(1, s.posit.nb_posit);
    EXPECT_TRUE(SameBytes(GenePair(s, "a1/B"), ReadFileBytes("idx2_gene")));
    EXPECT_EQ(1, s.posit.QRord_posit[1]);
    EXPECT_EQ(1, s.posit.RQord_posit[1]);
    EXPECT_EQ(-1, s.posit.QRord_posit[2]);
    EXPECT_EQ(FCT_ERROR(&s.err, 1, 0, T, T - 4, 0), s.posit.QRcum_err[1]);
    EXPECT_EQ(nullptr, s.book.fp_gene);
  }
}

// Lessons 1 and 2 give 12 candidates each (scores 28 to 39 twice), so the
// first pass reads both, ranks 24 and keeps the 20 best (30 to 39); lesson
// 3 brings a 30 (equal to the last: not taken), a 40 (first) and a 35
// (after the two 35s), which push both 30s out. The entries tagged Noun score 42 and are never selected; the
// pending direction change turns RQ into QR before anything is read.
TEST(WorstTagLesson, RanksByScoreAcrossLessonsForTheTagAndTheNewDirection) {
  TempDir dir(true);
  std::map<std::string, Made> counts;
  // Score 27 + d / 2 for one wrong answer d days ago (d even, up to 30).
  auto wrong = [](long d) { return Counts{0, 1, 0, T - d}; };
  Special_lesson l1{"l1.txt", "a1", {}};
  Special_lesson l2{"l2.txt", "a2", {}};
  for (int k = 1; k <= 12; ++k) {
    Add(l1, counts, "p" + std::to_string(k), wrong(2 * k), " noun");
    Add(l2, counts, "q" + std::to_string(k), wrong(2 * k), " Q1 noun", {1, 0, T - k, 0});
    l1.entries.push_back(Answered("N" + std::to_string(k), {0, 3, 0, T - 50}, " Noun"));
  }
  l2.entries.push_back(Answered("today", {0, 3, 0, T}, " noun"));
  l2.entries.push_back({"rq ", " noun", NoStats(), Stats(0, 3, 0, T - 50)});
  Special_lesson l3{"l3.txt", "a3", {}};
  Add(l3, counts, "r30", wrong(6), " noun");
  Add(l3, counts, "r40", wrong(26), " noun", {0, 2, 0, T - 3});
  Add(l3, counts, "r35", wrong(16), " noun", {4, 1, T - 30, T - 60});
  l3.entries.push_back(Answered("R42", {0, 3, 0, T - 50}, " Noun"));
  Special_store s;
  MakeSpecialStore(s, {l1, l2, l3});
  s.book.sens_qr = kSensRQ;
  s.book.toggle_sens_qr = 1;

  WORST_TAG_LESSON(" noun ", &s.book);

  EXPECT_EQ(kSensQR, s.book.sens_qr);
  EXPECT_EQ(0, s.book.toggle_sens_qr);
  std::vector<std::string> expected = {"a3/r40"};
  for (int k = 12; k >= 4; --k) {
    expected.push_back("a1/p" + std::to_string(k));
    expected.push_back("a2/q" + std::to_string(k));
    if (k == 8) expected.push_back("a3/r35");
  }
  EXPECT_EQ(JoinKeys(expected), JoinKeys(RankedKeys(s, kSensQR)));
  ExpectSlotsMatchTheirEntries(s, counts);
  EXPECT_NE(std::string::npos, CloseSpecialLog(s).find("WORST_TAG_LESSON sens_qr=1 err_sup=39 err_min=30 \n"));
}

TEST(WorstTagLesson, NoTagAskedTakesTheUntaggedEntries) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, {{"l1.txt",
                        "a1",
                        {Answered("u", {0, 1, 0, T - 4}, " Q1"), Answered("t", {0, 3, 0, T - 50}, " noun"),
                         Answered("v", {0, 2, 0, T - 4}, "")}}});
  WORST_TAG_LESSON("", &s.book);
  EXPECT_EQ("a1/v a1/u", JoinKeys(RankedKeys(s, kSensQR)));
}

// The completion pass prints the ranking once, when it is done: lesson 2
// brings two better entries, each taken in turn, and the table that
// follows the one "SORT_COMPLETE" line is the final ranking.
TEST(WorstTagLesson, TheCompletionPassPrintsTheFinalRankingOnce) {
  TempDir dir(true);
  Special_lesson l1{"l1.txt", "a1", {}};
  for (int k = 1; k <= 20; ++k) l1.entries.push_back(Answered("p" + std::to_string(k), {0, 1, 0, T - 2}, " noun"));
  Special_lesson l2{"l2.txt", "a2", {Answered("q1", {0, 1, 0, T - 20}, " noun"), Answered("q2", {0, 1, 0, T - 30}, " noun")}};
  Special_store s;
  MakeSpecialStore(s, {l1, l2});

  testing::internal::CaptureStdout();
  WORST_TAG_LESSON(" noun ", &s.book);
  const std::string out = testing::internal::GetCapturedStdout();
  CloseSpecialLog(s);

  const std::vector<std::string> ranked = RankedKeys(s, kSensQR);
  ASSERT_EQ(20u, ranked.size());
  EXPECT_EQ("a2/q2 a2/q1", JoinKeys({ranked[0], ranked[1]}));
  const Trf_posit& p = s.posit;
  std::string table = "SORT_COMPLETE sens_qr=1 nb_posit=20\n";
  for (int r = 1; r <= p.nb_posit; ++r) {
    const int e = p.QRord_posit[r];
    table += std::to_string(r) + "  elem=" + std::to_string(e) + "  err=" + std::to_string(p.QRcum_err[e]) +
             "  nb=" + std::to_string(p.QRcum_nb[e]) + "  nok=" + std::to_string(p.QRcum_nok[e]) + " \n";
  }
  const size_t first = out.find("SORT_COMPLETE");
  ASSERT_NE(std::string::npos, first) << out;
  EXPECT_EQ(std::string::npos, out.find("SORT_COMPLETE", first + 1)) << out;
  EXPECT_EQ(table, out.substr(first, table.size()));
}

using WorstLessonsDeathTest = ::testing::Test;

TEST(WorstLessonsDeathTest, ACompletionFileCutInsideAnEntryStopsTheProcess) {
  TempDir dir(true);
  std::map<std::string, Made> counts;
  Special_lesson l1{"l1.txt", "a1", {}};
  for (int k = 1; k <= 20; ++k) Add(l1, counts, "F" + std::to_string(k), {0, 1, 0, T - 10});
  Special_lesson l2{"l2.txt", "a2", {}, "#cut *a2 9 * \r\n" + NoStats() + "\r\n"};
  Special_store s;
  MakeSpecialStore(s, {l1, l2});
  EXPECT_EXIT(
      {
        StdoutToStderr();
        WORST_WORDS_LESSON(kWorstScore, &s.book);
      },
      ::testing::ExitedWithCode(3), "in file : ./IDX1/idx1_l2.txt");
}

}  // namespace

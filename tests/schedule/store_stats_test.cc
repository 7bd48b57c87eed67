// The figures of the progress picture: the error-score bands of the lesson
// shown, the answers per day read from the journal files, and the share
// answered and mean error of every lesson, on small stores laid out by hand.
#include "schedule/store_stats.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/posit_slots.h"
#include "support/special_store.h"
#include "support/test_support.h"

namespace {

// Today of every figure below: scores and the days window depend on it.
constexpr long T = 9000;

TEST(StatFigures, ErrorScoresFallInTheirBands) {
  const struct {
    int64_t err;
    int band;
  } cases[] = {{kNeverAnswered, -1}, {0, -1}, {1, 0},  {9, 0},  {10, 1},
               {19, 1},              {20, 2}, {29, 2}, {30, 3}, {42, 3}};
  for (const auto& c : cases) EXPECT_EQ(c.band, ERROR_BAND(c.err)) << "error " << c.err;
}

// Statistics lines and the score FCT_ERROR gives them on day T, with the
// default coefficients (age term (T - last day) / 2, at least 1; 9 per
// wrong, -3 per right; +18 when the last answer was wrong).
const std::string kScore1 = Stats(5, 0, T, 0);        // 1
const std::string kScore5 = Stats(1, 0, T - 10, 0);   // 5
const std::string kScore15 = Stats(1, 0, T - 30, 0);  // 15
const std::string kScore23 = Stats(1, 0, T - 46, 0);  // 23
const std::string kScore28 = Stats(0, 1, 0, T);       // 28
const std::string kScore37 = Stats(0, 2, 0, T);       // 37

// de: four entries, answered in five directions; es: two entries, one
// answered once; fr: its statistics file is gone.
std::vector<Special_lesson> ThreeLessons() {
  return {
      {"de.txt",
       "de",
       {{"eins ", "", kScore1, NoStats()},
        {"zwei ", "", kScore15, kScore37},
        {"drei ", "", kScore28, kScore5},
        Fresh("vier ")}},
      {"es.txt", "es", {{"uno ", "", kScore23, NoStats()}, Fresh("dos ")}},
      {"fr.txt", "fr", {Fresh("un ")}},
  };
}

TEST(StatFigures, TheLessonShownIsCountedByDirectionAndBand) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, ThreeLessons());
  s.book.ilesson = 1;

  Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, T);

  EXPECT_EQ(1, f.ilesson);
  EXPECT_EQ("de", f.alias);
  EXPECT_TRUE(f.lesson_known);
  const Trf_direction_bands& qr = f.directions[kSensQR];
  EXPECT_EQ(4, qr.entries);
  EXPECT_EQ(1, qr.never);
  EXPECT_EQ((std::array<int, kStatBandCount>{1, 1, 1, 0}), qr.band);
  const Trf_direction_bands& rq = f.directions[kSensRQ];
  EXPECT_EQ(4, rq.entries);
  EXPECT_EQ(2, rq.never);
  EXPECT_EQ((std::array<int, kStatBandCount>{1, 0, 0, 1}), rq.band);
}

TEST(StatFigures, EveryLessonHasItsShareAnsweredAndMeanError) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, ThreeLessons());
  ASSERT_EQ(0, unlink("IDX1/idx1_fr.txt"));
  s.book.ilesson = 3;

  Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, T);

  const struct {
    std::string alias;
    bool readable;
    int entries, answered, scores;
    int64_t error_sum;
    double percent, mean;
  } expected[] = {
      {"de", true, 4, 3, 5, 1 + 15 + 37 + 28 + 5, 75.0, 86.0 / 5},
      {"es", true, 2, 1, 1, 23, 50.0, 23.0},
      {"fr", false, 0, 0, 0, 0, 0.0, 0.0},
  };
  ASSERT_EQ(3u, f.lessons.size());
  for (size_t i = 0; i < f.lessons.size(); i++) {
    const Trf_lesson_share& l = f.lessons[i];
    const auto& e = expected[i];
    EXPECT_EQ(static_cast<int>(i) + 1, l.ilesson);
    EXPECT_EQ(e.alias, l.alias);
    EXPECT_EQ(e.readable, l.readable) << e.alias;
    EXPECT_EQ(e.entries, l.entries) << e.alias;
    EXPECT_EQ(e.answered, l.answered) << e.alias;
    EXPECT_EQ(e.scores, l.scores) << e.alias;
    EXPECT_EQ(e.error_sum, l.error_sum) << e.alias;
    EXPECT_DOUBLE_EQ(e.percent, ANSWERED_PERCENT(l)) << e.alias;
    EXPECT_DOUBLE_EQ(e.mean, MEAN_ERROR(l)) << e.alias;
  }
  // The lesson shown has no statistics: no entry in its bands.
  EXPECT_EQ("fr", f.alias);
  EXPECT_FALSE(f.lesson_known);
  EXPECT_EQ(0, f.directions[kSensQR].entries);
}

TEST(StatFigures, ASpecialLessonIsCountedFromTheEntriesInMemory) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, ThreeLessons());
  s.book.ilesson = 0;
  RESIZE_POSIT_ARRAYS(&s.posit, 5);
  s.posit.nb_posit = 2;
  // Slot 1: QR 1 right T - 30 (15), RQ never; slot 2: QR never, RQ 2 wrong today (37).
  s.posit.QRcum_nb[1] = 1;
  s.posit.QR_date_ok[1] = T - 30;
  s.posit.RQcum_nok[2] = 2;
  s.posit.RQ_date_nok[2] = T;

  Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, T);

  EXPECT_EQ(kSpecialLessonTitle, f.alias);
  EXPECT_TRUE(f.lesson_known);
  EXPECT_EQ(2, f.directions[kSensQR].entries);
  EXPECT_EQ(1, f.directions[kSensQR].never);
  EXPECT_EQ((std::array<int, kStatBandCount>{0, 1, 0, 0}), f.directions[kSensQR].band);
  EXPECT_EQ(1, f.directions[kSensRQ].never);
  EXPECT_EQ((std::array<int, kStatBandCount>{0, 0, 0, 1}), f.directions[kSensRQ].band);
  EXPECT_EQ(3u, f.lessons.size());
}

// The journal of the working directory and a kept month: drills with
// undos, skips, a marking outside the sixty days, damaged lines and a last
// line torn by a kill. An undo takes back the last right or wrong marking,
// as the drill's undo does: a skip between them is passed over.
constexpr const char* kJournal =
    "D\t2025-08-21\t10:00:00\t8998\t1\tde\tQR\n"
    "M\t8998\tde\teins \t1\tQR\tR\n"
    "M\t8998\tde\tzwei \t1\tQR\tW\n"
    "M\t8998\tde\tdrei \t1\tQR\tS\n"
    "U\t8998\n"
    "M\t8998\tde\tdrei \t1\tQR\tR\n"
    "U\t8998\n"
    "B\n"
    "C\t./IDX1/idx1_de.txt\n"
    "O\trecorded\n"
    "D\t2025-08-23\t09:00:00\t9000\t0\t!worst rq\tRQ\n"
    "E\tde\teins \t1\n"
    "E\tes\ta\\tb\t1\n"
    "M\t9000\tde\teins \t1\tRQ\tW\n"
    "M\t9000\tes\ta\\tb\t1\tRQ\tW\n"
    "M\tnine\tde\teins \t1\tRQ\tR\n"
    "this line is damaged\n"
    "M\t9000\tde\teins \t1\tRQ\tR\n"
    "O\tdiscarded\n"
    "M\t9000\tde\tzw";
constexpr const char* kKeptMonth =
    "D\t2025-07-04\t20:00:00\t8950\t2\tes\tQR\n"
    "M\t8950\tes\tuno \t1\tQR\tR\n"
    "M\t8950\tes\tdos \t1\tQR\tS\n"
    "O\trecorded\n"
    "D\t2025-04-15\t20:00:00\t8900\t2\tes\tQR\n"
    "M\t8900\tes\tuno \t1\tQR\tW\n"
    "O\trecorded\n";

TEST(StatFigures, TheLastSixtyDaysComeFromEveryJournalFile) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, ThreeLessons());
  WriteFileBytes("lomek_journal", kJournal);
  WriteFileBytes("lomek_journal.2025-07", kKeptMonth);

  Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, T);

  EXPECT_EQ(T, f.today);
  EXPECT_EQ(T - 59, f.first_day);
  const struct {
    int64_t day;
    int right, wrong;
  } expected[] = {{8950, 1, 0}, {8998, 1, 0}, {9000, 1, 2}};
  ASSERT_EQ(3u, f.days.size());
  for (size_t i = 0; i < f.days.size(); i++) {
    EXPECT_EQ(expected[i].day, f.days[i].day);
    EXPECT_EQ(expected[i].right, f.days[i].right) << "day " << expected[i].day;
    EXPECT_EQ(expected[i].wrong, f.days[i].wrong) << "day " << expected[i].day;
  }
}

TEST(StatFigures, WithoutAJournalTheDaysAreEmptyAndTheRestIsThere) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, ThreeLessons());

  Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, T);

  EXPECT_TRUE(f.days.empty());
  EXPECT_EQ(4, f.directions[kSensQR].entries);
  EXPECT_EQ(3u, f.lessons.size());
}

}  // namespace

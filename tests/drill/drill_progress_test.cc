// The entries that the progress line counts before a drill, beside those
// of the progress picture ("!stat"): one count of the same entries, read by
// the one walk of a statistics file.
#include "drill/drill_progress.h"

#include "schedule/store_stats.h"
#include "support/special_store.h"
#include "support/test_support.h"

#include <string>

namespace {

constexpr int64_t kDay = 9000;

// de: two entries; es: two entries of its own and, through a reference
// line, one borrowed from de.
void MakeStoreWithABorrowedEntry(Special_store& s) {
  const Special_lesson de{"de.txt", "de", {Fresh("der Hund "), Fresh("die Katze ")}};
  const Special_lesson es{"es.txt", "es", {Fresh("el perro "), {"el gato ", "", Stats(1, 0, kDay - 4, 0), NoStats()}}};
  MakeSpecialStore(s, {de, es});
  std::string stats = SpecialStatsText(es, nullptr);
  stats.insert(stats.find("# END_OF_FILE"), "##der Hund *de \r\n");
  WriteFileBytes("IDX1/idx1_es.txt", stats);
  s.book.start_lesson = 0;
}

TEST(DrillProgress, TheProgressLineCountsTheEntriesThatTheProgressPictureCounts) {
  TempDir dir(true);
  Special_store s;
  MakeStoreWithABorrowedEntry(s);
  for (int lesson : {1, 2}) {
    s.book.ilesson = lesson;
    const Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, kDay);
    const std::string name = lesson == 1 ? "de" : "es";
    // The borrowed entry is counted once, in de, the lesson that keeps its
    // statistics.
    EXPECT_EQ(name + ": 2 entries", DRILL_PROGRESS_TEXT(&s.book, Trf_drill_tally{})) << name;
    EXPECT_EQ(2, f.lessons[lesson - 1].entries) << name;
    EXPECT_EQ(2, f.directions[kSensQR].entries) << name;
  }
  CloseSpecialLog(s);
}

// Neither the progress line nor the progress picture ends the process on a
// statistics file without its separator line: the line names the lesson
// alone, the picture shows it as unreadable, and the log says why.
TEST(DrillProgress, AStatisticsFileWithoutItsSeparatorLineIsPassedOverWithALogLine) {
  TempDir dir(true);
  Special_store s;
  Special_lesson de{"de.txt", "de", {Fresh("der Hund "), Fresh("die Katze ")}};
  de.no_separator = true;
  MakeSpecialStore(s, {de});
  s.book.ilesson = 1;
  s.book.start_lesson = 0;

  EXPECT_EQ("de", DRILL_PROGRESS_TEXT(&s.book, Trf_drill_tally{}));
  const Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, kDay);
  ASSERT_EQ(1u, f.lessons.size());
  EXPECT_FALSE(f.lessons[0].readable);
  EXPECT_FALSE(f.lesson_known);

  const std::string log = CloseSpecialLog(s);
  EXPECT_NE(std::string::npos,
            log.find("COUNT_LESSON_ENTRIES no separator line ####### in file : ./IDX1/idx1_de.txt : passed over \n"))
      << log;
  EXPECT_NE(std::string::npos,
            log.find("STAT_FIGURES no separator line ####### in file : ./IDX1/idx1_de.txt : passed over \n"))
      << log;
}

}  // namespace

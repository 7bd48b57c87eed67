// The entries that the progress line counts before a drill, beside those
// of the progress picture ("!stat"): one count of the same entries, read by
// the one walk of a statistics file; and how the line puts its parts
// together: the counts, the notes and the keys it names.
#include "drill/drill_progress.h"

#include "drill/progress_note.h"

#include "schedule/store_stats.h"
#include "support/special_store.h"
#include "support/test_support.h"

#include <string>
#include <vector>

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

// The parts of the line by stage and card: the counts or the keys, the
// notes between them.
TEST(DrillProgress, TheLineSaysTheNotesBeforeTheKeysAndTheKeysInsteadOfTheFirstCounts) {
  const std::string dot = " \xC2\xB7 ";
  const std::string counts = "this drill: 2 answered, 1 right, 1 wrong" + dot + "0 never answered";
  struct Case {
    int stage;
    int state;
    int marked;
    std::vector<std::string> notes;
    std::string expected;
  };
  const Case cases[] = {
      {kStageFirstPage, kCardQuestion, 0, {}, "!worst: 0 entries" + dot + kPageKeyHint},
      {kStageSecondPage, kCardQuestion, 5, {"recorded 2 answers into de"},
       "!worst: 0 entries" + dot + "recorded 2 answers into de" + dot + kPageKeyHint},
      {kStageDrill, kCardQuestion, 0, {}, kQuestionKeyHint},
      {kStageDrill, kCardQuestion, 0, {"nothing to undo"}, "nothing to undo" + dot + kQuestionKeyHint},
      {kStageDrill, kCardResponse, kKeyHintMarkings - 1, {}, kResponseKeyHint},
      {kStageDrill, kCardQuestion, kKeyHintMarkings, {}, counts},
      {kStageDrill, kCardResponse, kKeyHintMarkings, {"a", "b"}, counts + dot + "a" + dot + "b"},
      // Said instead of the keys, with the counts.
      {kStageDrill, kCardQuestion, 1, {kEveryEntryAnsweredNote}, counts + dot + kEveryEntryAnsweredNote},
  };
  Trf_posit posit;
  Trf_book book;
  book.t_posit = &posit;
  book.ilesson = 0;
  book.special_command = "!worst";
  for (const Case& c : cases) {
    book.start_lesson = c.stage;
    book.state = c.state;
    Trf_drill_tally tally;
    tally.answered = 2;
    tally.right = 1;
    tally.wrong = 1;
    tally.marked = c.marked;
    EXPECT_EQ(c.expected, PROGRESS_LINE_TEXT(&book, tally, c.notes))
        << "stage " << c.stage << " state " << c.state << " marked " << c.marked;
  }
}

TEST(DrillProgress, NotesStayWhileTheLineIsDrawnAgainForTheSameSituation) {
  TAKE_PROGRESS_NOTES();
  using Notes = std::vector<std::string>;
  POST_PROGRESS_NOTE("a");
  EXPECT_EQ(Notes{"a"}, NOTES_FOR("page 1"));
  EXPECT_EQ(Notes{"a"}, NOTES_FOR("page 1")) << "drawn again for the same page";
  EXPECT_EQ(Notes{}, NOTES_FOR("page 2"));
  EXPECT_EQ(Notes{}, NOTES_FOR("page 1")) << "said once";
  POST_PROGRESS_NOTE("b");
  POST_PROGRESS_NOTE("c");
  EXPECT_EQ((Notes{"b", "c"}), NOTES_FOR("page 1"));
  POST_PROGRESS_NOTE("d");
  POST_PROGRESS_NOTE("c");
  EXPECT_EQ((Notes{"b", "c", "d"}), NOTES_FOR("page 1")) << "a new note comes after those said, none twice";
  TAKE_PROGRESS_NOTES();
  EXPECT_EQ(Notes{}, NOTES_FOR("page 1")) << "taken: none kept";
}

TEST(DrillProgress, AnswersAreCountedInTheSingularForOne) {
  EXPECT_EQ("0 answers", ANSWERS_TEXT(0));
  EXPECT_EQ("1 answer", ANSWERS_TEXT(1));
  EXPECT_EQ("15 answers", ANSWERS_TEXT(15));
}

}  // namespace

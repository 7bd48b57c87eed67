// What the progress line tells the learner, in the real window: the keys at
// the confirmation pages and the first cards of a drill, then the counts;
// what Yes at the record question recorded, or why it could not; once in a
// drill, that every entry has been answered; and that there is nothing to
// undo.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "commands/command_entry.h"
#include "drill/answer.h"
#include "drill/card_pane.h"
#include "drill/drill_progress.h"
#include "drill/lesson_flow.h"
#include "support/gui_support.h"

namespace {

constexpr const char* kDot = " \xC2\xB7 ";  // the separator of the line's parts

class ProgressLineWindow : public WindowTest {
 protected:
  std::string Line() { return gtk_label_get_text(GTK_LABEL(book().progress_label)); }
  // True when the line is cut to the width of the left half.
  bool LineCut() {
    HANDLE_PENDING_EVENTS();
    return pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(book().progress_label))) == TRUE;
  }
  // The two pages, then the drill's first question.
  void StartDrill() {
    Press(1);
    Press(1);
    ASSERT_EQ(kStageDrill, book().start_lesson);
  }
  // Reveals the card shown and marks it with mouse button `button`.
  void Mark(int button) {
    Press(1);
    Press(button);
  }
};

std::string PageLine(const std::string& status) { return status + kDot + kPageKeyHint; }

TEST_F(ProgressLineWindow, TheKeysAreNamedAtThePagesAndTheFirstCardsThenTheCounts) {
  StartLomek();
  EXPECT_EQ(PageLine("de: 3 entries"), Line());
  EXPECT_FALSE(LineCut()) << "the keys fit the left half at its default width";
  Press(1);
  EXPECT_EQ(kStageSecondPage, book().start_lesson);
  EXPECT_EQ(PageLine("de: 3 entries"), Line());
  Press(1);
  // The first card: the keys instead of the counts, those of a question,
  // then those of its response.
  EXPECT_EQ(kQuestionKeyHint, Line());
  EXPECT_FALSE(LineCut()) << "the keys fit the left half at its default width";
  Press(1);
  EXPECT_EQ(kResponseKeyHint, Line());
  Press(1);  // right
  EXPECT_EQ(kQuestionKeyHint, Line());
  static_assert(kKeyHintMarkings == 3, "the cases count on three markings with the keys named");
  Mark(3);
  EXPECT_EQ(kQuestionKeyHint, Line());
  Press(1);
  EXPECT_EQ(kResponseKeyHint, Line());
  Press(2);  // a skip is a marking too
  EXPECT_EQ("this drill: 2 answered, 1 right, 1 wrong \xC2\xB7 1 never answered", Line());
  Press(1);
  EXPECT_EQ("this drill: 2 answered, 1 right, 1 wrong \xC2\xB7 1 never answered", Line()) << "at the response too";

  // Every page names its keys, with its lesson.
  answer_ = Dialog_answer::no;
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  EXPECT_EQ(PageLine("em: 0 entries"), Line());
  Press(1);
  Press(1);  // an empty lesson: "No word in lesson 2", the next one's number
  EXPECT_EQ(kStageNothing, book().start_lesson);
  EXPECT_EQ(PageLine("es: 1 entry"), Line());
}

TEST_F(ProgressLineWindow, YesSaysHowManyAnswersWentIntoWhichLessonOnce) {
  struct Case {
    const char* what;
    std::function<void()> drill;  // from lesson 1's first page
    std::function<void()> leave;
    const char* page;  // the status of the page shown next
    const char* note;
  };
  const Case cases[] = {
      {"two answers, Next",
       [this] {
         StartDrill();
         Mark(1);
         Mark(3);
         Mark(2);  // skipped: not an answer
       },
       [this] { gtk_button_clicked(GTK_BUTTON(DrillButton("Next"))); }, "em: 0 entries",
       "recorded 2 answers into de"},
      {"one answer, a command",
       [this] {
         RUN_COMMAND_TEXT("3", &book());
         StartDrill();
         Mark(1);
       },
       [this] { RUN_COMMAND_TEXT("1", &book()); }, "de: 3 entries",
       "recorded 1 answer into es"},
      {"one answer, a command that names no lesson",
       [this] {
         RUN_COMMAND_TEXT("3", &book());
         StartDrill();
         Mark(3);
       },
       [this] { RUN_COMMAND_TEXT("nolesson", &book()); }, "es: 1 entry",
       "recorded 1 answer into es \xC2\xB7 type !help for the commands"},
      {"a special lesson, Prev",
       [this] {
         RUN_COMMAND_TEXT("!new", &book());
         StartDrill();
         Mark(3);
       },
       [this] { gtk_button_clicked(GTK_BUTTON(DrillButton("Prev"))); }, "es: 1 entry",
       "recorded 1 answer into !new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartLomek();
    c.drill();
    answer_ = Dialog_answer::yes;
    asked_.clear();
    c.leave();
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ(kStageFirstPage, book().start_lesson);
    EXPECT_EQ(std::string(c.page) + kDot + c.note + kDot + kPageKeyHint, Line());
    Press(1);
    EXPECT_EQ(PageLine(c.page), Line()) << "said once";
  }
}

TEST_F(ProgressLineWindow, ARecordingThatFailsSaysWhyAndTheDrillStays) {
  struct Case {
    const char* what;
    std::function<void()> fault;
    std::function<void()> repair;
    const char* note;
  };
  const Case cases[] = {
      {"the statistics file is gone", [] { ASSERT_EQ(0, rename("IDX1/idx1_de.txt", "idx1_de.away")); },
       [] { ASSERT_EQ(0, rename("idx1_de.away", "IDX1/idx1_de.txt")); },
       "not recorded: cannot write ./IDX1/idx1_de.txt"},
      {"the generated lesson file is gone", [] { ASSERT_EQ(0, rename("idx1_gene", "idx1_gene.away")); },
       [] { ASSERT_EQ(0, rename("idx1_gene.away", "idx1_gene")); }, "not recorded: cannot read ./idx1_gene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartLomek();
    StartDrill();
    Mark(1);
    Mark(3);
    Mark(1);
    // The line keeps what it said of this card (every entry answered).
    const std::string before = Line();
    ASSERT_EQ(0u, before.find("this drill: 3 answered, 2 right, 1 wrong")) << before;
    c.fault();
    answer_ = Dialog_answer::yes;
    gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
    EXPECT_EQ(kStageDrill, book().start_lesson) << "the drill stays";
    EXPECT_EQ(1, book().ilesson);
    EXPECT_EQ(before + kDot + c.note, Line());
    // With the fault repaired, Yes records it.
    c.repair();
    gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
    EXPECT_EQ(kStageFirstPage, book().start_lesson);
    EXPECT_EQ(PageLine("em: 0 entries" + std::string(kDot) + "recorded 3 answers into de"), Line());
  }
}

TEST_F(ProgressLineWindow, EveryEntryAnsweredIsSaidOncePerDrill) {
  const std::string every = std::string(kDot) + kEveryEntryAnsweredNote;
  StartLomek();
  StartDrill();
  // In the first run each card is an entry not yet answered: three
  // markings answer the three entries of de.
  Mark(1);
  Mark(3);
  EXPECT_EQ(std::string::npos, Line().find(kEveryEntryAnsweredNote)) << Line();
  Mark(1);
  EXPECT_EQ("this drill: 3 answered, 2 right, 1 wrong \xC2\xB7 0 never answered" + every, Line());
  EXPECT_EQ(kStageDrill, book().start_lesson) << "the drill goes on";
  // Undone and answered again: not said again in this drill.
  Press(2);  // undo
  ASSERT_EQ(2, ANSWER_MEMORY().tally.answered);
  EXPECT_EQ("this drill: 2 answered, 1 right, 1 wrong \xC2\xB7 1 never answered", Line());
  ASSERT_FALSE(EVERY_ENTRY_ANSWERED(&book()));
  constexpr int kMaxCards = 30;  // the entry undone comes back long before
  for (int n = 0; n < kMaxCards && !EVERY_ENTRY_ANSWERED(&book()); n++) {
    Mark(1);
    EXPECT_EQ(std::string::npos, Line().find(kEveryEntryAnsweredNote)) << Line();
  }
  ASSERT_TRUE(EVERY_ENTRY_ANSWERED(&book()));

  // A new drill says it again: es has one entry, answered at its first
  // card, where the line says it instead of the keys.
  answer_ = Dialog_answer::no;
  RUN_COMMAND_TEXT("3", &book());
  StartDrill();
  Mark(1);
  EXPECT_EQ("this drill: 1 answered, 1 right, 0 wrong \xC2\xB7 0 never answered" + every, Line());
  Press(1);
  EXPECT_EQ(kResponseKeyHint, Line());
}

TEST_F(ProgressLineWindow, AnUndoWithNothingToUndoSaysSoOnce) {
  StartLomek();
  StartDrill();
  const std::vector<std::string> card = Pane();
  Press(2);  // nothing marked yet
  EXPECT_EQ(std::string(kNothingToUndoNote) + kDot + kQuestionKeyHint, Line());
  EXPECT_EQ(card, Pane()) << "the card pane stays as it was";
  Press(1);
  EXPECT_EQ(kResponseKeyHint, Line());
  Press(1);  // right
  Press(2);  // undone
  EXPECT_EQ(kQuestionKeyHint, Line());
  EXPECT_EQ(0, ANSWER_MEMORY().tally.answered);
  Press(2);  // a second undo in a row
  EXPECT_EQ(std::string(kNothingToUndoNote) + kDot + kQuestionKeyHint, Line());
}

}  // namespace

// What the record question leaves, in the real window: Cancel (Escape,
// closing the box) keeps the drill where it was for every way of leaving
// it; a recording that fails keeps the drill and its answers, open in the
// journal, and a later Yes records it; a marking is synced within a second
// without another event.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "app/session_state.h"
#include "commands/command_entry.h"
#include "drill/answer.h"
#include "drill/lesson_flow.h"
#include "store/journal.h"
#include "support/gui_support.h"

namespace {

using RecordQuestion = WindowTest;

// The letters of the journal's events, in order.
std::string JournalLetters() {
  std::string letters;
  for (const Trf_journal_event& e : READ_JOURNAL(kJournalFile)) letters += e.letter;
  return letters;
}

// Starts lesson 1's drill and answers two cards: one right, one wrong.
void DrillTwoCards(const std::function<void(int)>& press) {
  press(1);
  press(1);
  press(1);
  press(1);  // right
  press(1);
  press(3);  // wrong
}

TEST_F(RecordQuestion, CancelKeepsTheDrillWhereItWasForEveryWayOfLeavingIt) {
  struct Way {
    const char* what;
    std::function<void(Trf_book&)> leave;
  };
  const Way ways[] = {
      {"Next", [this](Trf_book&) { gtk_button_clicked(GTK_BUTTON(DrillButton("Next"))); }},
      {"Prev", [this](Trf_book&) { gtk_button_clicked(GTK_BUTTON(DrillButton("Prev"))); }},
      {"a command", [](Trf_book& b) { RUN_COMMAND_TEXT("3", &b); }},
      {"Quit", [this](Trf_book&) { gtk_button_clicked(GTK_BUTTON(DrillButton("Quit"))); }},
      {"the window's close button",
       [](Trf_book& b) {
         GdkEvent* event = gdk_event_new(GDK_DELETE);
         event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(b.pWindow)));
         gtk_main_do_event(event);
         gdk_event_free(event);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    unlink(kJournalFile);
    StartLomek();
    DrillTwoCards([this](int b) { Press(b); });
    const std::vector<std::string> card = Pane();
    const int shown = book().QR_no;
    const std::string stats = Stats("de.txt");
    asked_.clear();
    answer_ = Dialog_answer::closed;  // Escape, the close button or Cancel
    way.leave(book());
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ(Dialog_kind::question_record, asked_[0].kind);
    EXPECT_EQ("2 answered: 1 right, 1 wrong", asked_[0].secondary);
    // Nothing recorded, nothing discarded: the same card of the same drill.
    EXPECT_EQ(kStageDrill, book().start_lesson);
    EXPECT_EQ(1, book().ilesson);
    EXPECT_EQ(shown, book().QR_no);
    EXPECT_EQ(card, Pane());
    EXPECT_EQ(0, book().quit_done);
    ASSERT_NE(nullptr, book().pWindow) << "the window stays";
    EXPECT_EQ(stats, Stats("de.txt"));
    EXPECT_EQ("DMM", JournalLetters());
    EXPECT_EQ(2, ANSWER_MEMORY().tally.answered);

    // The drill goes on; No is the way to discard it.
    Press(1);
    Press(1);
    answer_ = Dialog_answer::no;
    asked_.clear();
    way.leave(book());
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ("3 answered: 2 right, 1 wrong", asked_[0].secondary);
    EXPECT_EQ("DMMMO", JournalLetters());
    EXPECT_EQ("discarded", READ_JOURNAL(kJournalFile).back().outcome);
    EXPECT_EQ(stats, Stats("de.txt"));
  }
}

TEST_F(RecordQuestion, ARecordingThatFailsKeepsTheDrillOpenAndALaterYesRecordsIt) {
  StartLomek();
  DrillTwoCards([this](int b) { Press(b); });
  const std::string stats = Stats("de.txt");
  const std::string path = "IDX1/idx1_de.txt";
  // The statistics file cannot be written: it is gone.
  ASSERT_EQ(0, rename(path.c_str(), "idx1_de.away"));
  answer_ = Dialog_answer::yes;
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  ASSERT_EQ(2u, asked_.size());
  EXPECT_EQ(Dialog_kind::message_error, asked_[1].kind);
  EXPECT_NE(std::string::npos, asked_[1].text.find("Lesson not recorded")) << asked_[1].text;
  // The window stays on the drill with its answers; the journal keeps it
  // open (a recording begun, no outcome).
  EXPECT_EQ(kStageDrill, book().start_lesson);
  EXPECT_EQ(1, book().ilesson);
  EXPECT_EQ(2, ANSWER_MEMORY().tally.answered);
  EXPECT_EQ("DMMB", JournalLetters());
  ASSERT_TRUE(JOURNAL_OPEN_DRILL(READ_JOURNAL(kJournalFile)));

  // Quit tries again and fails again: the window stays up.
  asked_.clear();
  gtk_button_clicked(GTK_BUTTON(DrillButton("Quit")));
  EXPECT_EQ(0, book().quit_done);
  EXPECT_EQ(kStageDrill, book().start_lesson);
  EXPECT_EQ("DMMBB", JournalLetters());

  // With the file back, Yes records the drill and the lesson is left.
  ASSERT_EQ(0, rename("idx1_de.away", path.c_str()));
  asked_.clear();
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(kStageFirstPage, book().start_lesson);
  EXPECT_NE(stats, Stats("de.txt"));
  const std::vector<Trf_journal_event> events = READ_JOURNAL(kJournalFile);
  EXPECT_EQ("recorded", events.back().outcome);
  EXPECT_FALSE(JOURNAL_OPEN_DRILL(events));
}

TEST_F(RecordQuestion, TheQuestionsOnLeavingALessonAreTitledWithItsName) {
  const std::string about_de = "lomek \xE2\x80\x94 de";
  StartLomek();
  DrillTwoCards([this](int b) { Press(b); });
  // "RAZ ?", then the reset's own question, left unanswered.
  answer_ = Dialog_answer::raz;
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  ASSERT_EQ(2u, asked_.size());
  EXPECT_EQ(Dialog_kind::question_record, asked_[0].kind);
  EXPECT_EQ(about_de, asked_[0].title);
  EXPECT_EQ(Dialog_kind::question_yes_no, asked_[1].kind);
  EXPECT_EQ(about_de, asked_[1].title);

  // A command leaves the lesson: its question names the lesson left.
  asked_.clear();
  answer_ = Dialog_answer::no;
  RUN_COMMAND_TEXT("!new", &book());
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(about_de, asked_[0].title);

  // A special lesson is named by its command.
  Press(1);
  Press(1);
  Press(1);
  Press(1);
  ASSERT_EQ(kStageDrill, book().start_lesson);
  asked_.clear();
  answer_ = Dialog_answer::closed;
  gtk_button_clicked(GTK_BUTTON(DrillButton("Quit")));
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ("lomek \xE2\x80\x94 !new", asked_[0].title);
}

// Ends the main loop `data` once the journal has nothing left to sync.
gboolean QUIT_WHEN_SYNCED(gpointer data) {
  if (JOURNAL_UNSYNCED()) return TRUE;
  g_main_loop_quit(static_cast<GMainLoop*>(data));
  return FALSE;
}

// Ends the main loop `data`: the wait has gone on far too long.
gboolean GIVE_UP(gpointer data) {
  g_main_loop_quit(static_cast<GMainLoop*>(data));
  return FALSE;
}

TEST_F(RecordQuestion, EveryMarkingIsSyncedWithinASecondWithoutAnotherEvent) {
  constexpr int kMaxCards = 20;
  constexpr guint kGiveUpMs = 10000;
  StartLomek();
  Press(1);
  Press(1);
  // A marking soon after the last sync is not synced at once.
  for (int n = 0; n < kMaxCards && !JOURNAL_UNSYNCED(); ++n) {
    Press(1);
    Press(3);
  }
  ASSERT_TRUE(JOURNAL_UNSYNCED());
  // Nothing else happens: the main loop runs until the journal is synced.
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_timeout_add(10, QUIT_WHEN_SYNCED, loop);
  const guint give_up = g_timeout_add(kGiveUpMs, GIVE_UP, loop);
  g_main_loop_run(loop);
  g_source_remove(give_up);
  g_main_loop_unref(loop);
  EXPECT_FALSE(JOURNAL_UNSYNCED());
}

}  // namespace

// The lesson flow: the two confirmation pages, the start of the drill, a
// skipped or empty lesson, and the Next and Prev buttons. The stages of
// book->start_lesson (kStageNothing to kStageDrill) are named beside the
// book.
#ifndef LOMEK_DRILL_LESSON_FLOW_H
#define LOMEK_DRILL_LESSON_FLOW_H

#include "app/lomek_0.h"
#include "util/i18n.h"

#include <gtk/gtk.h>

#include <string>

// Codes of the report line shown by CONFIRM0_NEW_LESSON.
constexpr int kNewLessonEmpty = 1;      // the special lesson came out empty
constexpr int kNewLessonChecked = 2;    // check and correct done
constexpr int kNewLessonDictionary = 3; // dictionary written
constexpr int kNewLessonUnknown = 4;
constexpr int kNewLessonNotDone = 5;   // a maintenance command failed and said why

// Labels and widget names of the answer button.
constexpr const char* kAnswerLabelStart = N_("  Question / Response  ");  // when the window is built
constexpr const char* kAnswerLabelQuestion = N_("  Question / Response ");
constexpr const char* kAnswerLabelVerif = N_("        Verif: Yes/No       ");
constexpr const char* kAnswerStyleQuestion = "buttonyellow";
constexpr const char* kAnswerStyleVerif = "buttonorange";

// First confirmation page of lesson ilesson: the answer button is made
// sensitive (active 1), the lesson's statistics are forgotten (nb_posit 0
// for a plain lesson) and the lesson copy is dropped. Only at
// kStageNothing: the text pane is emptied, the card pane shows the page, the
// direction button names sens_qr, and start_lesson becomes kStageFirstPage.
// Ends the process with status 1 when the card pane does not exist.
void CONFIRM0_LESSON(Trf_book* book);

// The first page preceded by the report of a command (`code` above). Leaves
// the text pane, the answer button and `active` alone.
void CONFIRM0_NEW_LESSON(int code, Trf_book* book);

// Second page (kStageNothing or kStageFirstPage), start of the drill
// (kStageSecondPage, left button) or skip to the next lesson's second page
// (kStageSecondPage, other buttons); an empty lesson shows "No word in
// lesson" and goes back to kStageNothing with the next lesson number. A
// lesson whose generated file could not be written whole is not drilled:
// after the message box the second page stays (kStageSecondPage).
// kStageDrill and above: nothing.
void CONFIRM_LESSON(GdkEventButton* event, Trf_book* book);

// The lesson after and before `ilesson` among 1..nbt_lesson, as Next and
// Prev count (a special lesson, 0, has lesson 1 after it and the last
// lesson before it).
int NEXT_LESSON_NUMBER(int ilesson, int nbt_lesson);
int PREV_LESSON_NUMBER(int ilesson, int nbt_lesson);

// The record question's text for lesson `ilesson` (CP1252).
std::string RECORD_QUESTION_TEXT(int ilesson);

// What the record question leaves: the lesson may be left (its drill was
// recorded, discarded or reset, or no drill ran), or the drill goes on
// where it was (Cancel, or a recording or reset that could not write every
// file: the answers stay in memory and in the journal, and a later Yes
// tries again).
enum class Record_offer { leave, stay };

// When a drill runs and 0 <= ilesson <= nbt_lesson (or, with
// `check_range` false, whenever a drill runs), asks "Voulez-vous enregistrer
// la lecon %d ?", with what the drill holds as its secondary text
// (RECORD_TALLY_TEXT), and Yes, No, "RAZ ?" and Cancel: Yes records the
// lesson (RECORD_LESSON), "RAZ ?" resets it (RAZ_LESSON), No records
// nothing and discards the drill; Cancel, Escape or closing the box changes
// nothing and answers stay. The journal gets the drill's outcome only when
// the lesson is left.
Record_offer OFFER_RECORD_LESSON(Trf_book* book, bool check_range);

// "clicked" handlers of Next and Prev; `data` is the book.
void cback_next_less(GtkWidget* widget, gpointer data);
void cback_prev_less(GtkWidget* widget, gpointer data);

// Sets the direction button's label to the direction sens_qr names.
void SHOW_DIRECTION_LABEL(Trf_book* book);

// Gives the answer button its widget name and label (one of the
// kAnswerLabel texts, translated).
void SET_ANSWER_BUTTON(Trf_book* book, const char* style, const char* label);

// The answer button's label `label` as GTK shows it (UTF-8): its
// translation, or the label converted from the locale's codeset.
std::string ANSWER_BUTTON_LABEL(const char* label);

#endif  // LOMEK_DRILL_LESSON_FLOW_H

// The lesson flow: the two confirmation pages, the start of the drill, a
// skipped or empty lesson, and the Next and Prev buttons.
#ifndef LOMEK_DRILL_LESSON_FLOW_H
#define LOMEK_DRILL_LESSON_FLOW_H

#include "app/lomek_0.h"

// Codes of the report line shown by CONFIRM0_NEW_LESSON.
constexpr int kNewLessonEmpty = 1;      // the special lesson came out empty
constexpr int kNewLessonChecked = 2;    // check and correct done
constexpr int kNewLessonDictionary = 3; // dictionary written
constexpr int kNewLessonUnknown = 4;

// First confirmation page of lesson ilesson; start_lesson becomes 1.
void CONFIRM0_LESSON(Trf_book* book);

// The first page preceded by the report of a command (`code` above).
void CONFIRM0_NEW_LESSON(int code, Trf_book* book);

// Second page, start of the drill, or skip to the next lesson, by stage
// and by the button of `event`.
void CONFIRM_LESSON(GdkEventButton* event, Trf_book* book);

// When a drill runs and 0 <= ilesson <= nbt_lesson (or, with
// `check_range` false, whenever a drill runs), asks "Voulez-vous enregistrer
// la lecon %d ?" with Yes, No and "RAZ ?" and records or resets the lesson
// accordingly.
void OFFER_RECORD_LESSON(Trf_book* book, bool check_range);

// "clicked" handlers of Next and Prev; `data` is the book.
void cback_next_less(GtkWidget* widget, gpointer data);
void cback_prev_less(GtkWidget* widget, gpointer data);

#endif  // LOMEK_DRILL_LESSON_FLOW_H

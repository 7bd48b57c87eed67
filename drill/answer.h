// Answer handling: the answer button (reveal, right, wrong, skip, undo),
// the release pause, and the direction and sound buttons.
//
// Presses on the answer button during a drill:
//   card stage     left (1)          middle (2)              right (3)
//   1 question     reveal            undo the last marking   reveal
//   2 response     right, next card  skip, next card         wrong, next card
// Another button number reveals on a question and, on a response, counts
// the card as answered without changing its counts or error.
#ifndef LOMEK_DRILL_ANSWER_H
#define LOMEK_DRILL_ANSWER_H

#include "app/lomek_0.h"
#include "drill/answer_memory.h"
#include "util/i18n.h"

#include <gtk/gtk.h>

#include <functional>

// Length of the release pause after a press, in seconds of wall time: a
// third of a second lets a double click end as one press. Tests may
// shorten it.
extern double g_release_pause_seconds;

// "button-press-event" handler of the answer button; `data` is the book.
// Before the drill (start_lesson below kStageDrill) it moves through the confirmation
// pages; during it, it handles the press as the table above says. A press
// while another is being handled (active 0) or during the release pause is
// dropped. The progress line follows every press. Returns TRUE.
gboolean callback_ok_nok(GtkWidget* widget, GdkEventButton* event, gpointer data);

// "button-press-event" handlers of the direction and sound buttons (the
// mouse button does not matter). Both make the answer button sensitive and
// active again. The direction changes at once unless a question is shown;
// then the change waits until the card is marked, and a second press
// cancels it. Return TRUE.
gboolean callback_togqr(GtkWidget* widget, GdkEventButton* event, gpointer data);
gboolean callback_togsound(GtkWidget* widget, GdkEventButton* event, gpointer data);

// Marks the response now shown with mouse button `button` (1 right, 3
// wrong, 2 skip, others answered without change): the counts, the error
// and the entry's place in its ordering, the backup of the entry for an
// undo, the drill's tally, a pending direction change. No widget is
// touched.
void MARK_RESPONSE(Trf_book* book, int button);

// Undoes the last marking from the backup slot, and takes it off the
// drill's tally. Returns false, changing nothing, when there is nothing to
// undo. No widget is touched.
bool UNDO_LAST_MARKING(Trf_book* book);

// The pause that ends every press that showed something: active = 1; what
// the press changed is laid out and painted at once; then
// g_release_pause_seconds of wall time pass in a nested main loop, without
// using the processor, while the window still repaints, presses are dropped
// and keys are held (pausing, HOLD_UNTIL_PAUSE_ENDS); then pending events
// are handled and the answer button is made sensitive. What a key held
// meanwhile does runs once the press that paused has returned, from the
// main loop, before any event that came after the pause; it is dropped
// when the window went away during the pause.
void RELEASE_PAUSE(Trf_book* book);

// True during the release pause.
bool IN_RELEASE_PAUSE();

// Holds `action` (what a key pressed during the release pause does) for
// the end of the pause, as RELEASE_PAUSE says. One action is held: a newer
// one replaces it. Called outside the pause, it does nothing.
void HOLD_UNTIL_PAUSE_ENDS(std::function<void()> action);

// What the progress line says when an undo finds nothing to undo.
constexpr const char* kNothingToUndoNote = N_("nothing to undo");

#endif  // LOMEK_DRILL_ANSWER_H

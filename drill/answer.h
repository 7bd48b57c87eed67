// Answer handling: the answer button (reveal, right, wrong, skip, undo),
// the release pause, and the direction and sound buttons.
#ifndef LOMEK_DRILL_ANSWER_H
#define LOMEK_DRILL_ANSWER_H

#include "app/lomek_0.h"

// Length of the release pause after a press, in seconds of processor
// time. Tests may shorten it.
extern double g_release_pause_seconds;

// "button-press-event" handler of the answer button; `data` is the book.
gboolean callback_ok_nok(GtkWidget* widget, GdkEventButton* event, gpointer data);

// "button-press-event" handlers of the direction and sound buttons.
gboolean callback_togqr(GtkWidget* widget, GdkEventButton* event, gpointer data);
gboolean callback_togsound(GtkWidget* widget, GdkEventButton* event, gpointer data);

// The pause that ends every press that showed something: active = 1, wait
// g_release_pause_seconds of processor time, handle pending events (presses
// meanwhile are dropped), set the answer button sensitive.
void RELEASE_PAUSE(Trf_book* book);

#endif  // LOMEK_DRILL_ANSWER_H

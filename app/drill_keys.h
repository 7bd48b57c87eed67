// The drill from the keyboard: the keys of the main window and the buttons
// they stand for, while the command entry does not have the focus.
//
//   key                     acts as
//   Space, Return, 1        mouse button 1 on the answer button
//   2                       mouse button 2 on the answer button
//   3                       mouse button 3 on the answer button
//   BackSpace, Ctrl+Z       undo: button 2, at a question of a drill only
//   Page_Down, Ctrl+N       Next
//   Page_Up, Ctrl+P         Prev
//   Ctrl+Q                  Quit
//   d                       the direction button
//   s                       the sound button
//   Escape, Ctrl+L          the focus goes to the command entry
//   any other printable key the focus goes to the command entry, which
//                           then holds that character: a command begins
// While typed answers are on, an entry under the card pane has the keys at
// a question: printable keys type there; Return compares the typed text
// and reveals the response (then Return marks it as the comparison
// suggests); the drill keys act through Ctrl (Ctrl+Return reveals without
// typing, Ctrl+1, Ctrl+2, Ctrl+3 as 1, 2, 3, Ctrl+S the sound button,
// Ctrl+Z, Ctrl+N, Ctrl+P, Ctrl+Q, Ctrl+L as above), and Page_Down,
// Page_Up and Escape as above.
// In the command entry, Escape gives the focus back to the drill; Next,
// Prev and Quit (Page_Down, Ctrl+N, Page_Up, Ctrl+P, Ctrl+Q) act there as
// from the drill, Next and Prev giving the focus back to the drill with the
// lesson page they show; every other key types text there.
#ifndef LOMEK_APP_DRILL_KEYS_H
#define LOMEK_APP_DRILL_KEYS_H

#include "app/lomek_0.h"

#include <gtk/gtk.h>

enum class Drill_key {
  none,  // not a key of the drill: it goes on to the focused widget
  answer1,
  answer2,
  answer3,
  undo,
  next,
  prev,
  quit,
  direction,
  sound,
  to_entry,
};

// The drill key that `keyval` with the modifier mask `state` stands for.
// Shift does not matter; Alt makes every key none; Ctrl takes only its own
// letters (z, n, p, q, l).
Drill_key DRILL_KEY_OF(guint keyval, guint state);

// The character that the key `keyval` with the modifier mask `state` types
// to begin a command: a printable character typed without Ctrl or Alt that
// is no drill key (DRILL_KEY_OF gives none). 0 for any other key.
gunichar COMMAND_START_CHAR(guint keyval, guint state);

// Runs `key` through the handler of the button it stands for, guard and
// release pause included; undo only at a question of a running drill.
// A key that comes during the release pause is held and run when the pause
// ends (the last one of the pause; to_entry is run at once). Returns true
// when the key was the drill's (also when held).
bool RUN_DRILL_KEY(Drill_key key, Trf_book* book);

// The drill key that `keyval` with `state` stands for while the typed
// entry has the keys: Ctrl+Return, Ctrl+1 answer1, Ctrl+2 answer2, Ctrl+3
// answer3, Ctrl+S sound, the other Ctrl keys as DRILL_KEY_OF; Page_Down,
// Page_Up and Escape as DRILL_KEY_OF; none for every other key (the entry
// types it).
Drill_key TYPED_DRILL_KEY_OF(guint keyval, guint state);

// "key-press-event" handler of the main window; `data` is the book. While
// the command entry has the focus, Escape gives the focus back to the
// answer button and Next, Prev and Quit go through RUN_DRILL_KEY (after
// Next or Prev the focus goes back to the answer button); every other key
// is left to the entry. Otherwise a drill key goes through RUN_DRILL_KEY,
// and a key with a COMMAND_START_CHAR gives the focus to the entry with
// that character as its whole text, the cursor after it. While the typed
// entry has the keys, Return compares and reveals and TYPED_DRILL_KEY_OF
// gives the drill keys; after a comparison Return marks the response as
// it suggests. Returns TRUE when the key was taken.
gboolean callback_key_book(GtkWidget* widget, GdkEventKey* event, gpointer data);

#endif  // LOMEK_APP_DRILL_KEYS_H

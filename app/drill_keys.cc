// The keys of the main window, mapped to the handlers of the drill's
// buttons.
#include "app/drill_keys.h"

#include <gdk/gdkkeysyms.h>

#include "app/session_state.h"
#include "drill/answer.h"
#include "drill/lesson_flow.h"
#include "drill/typed_view.h"

namespace {

// Room for one character in UTF-8 and its terminating zero.
constexpr int kUtf8CharBytes = 8;

// Presses the answer button with mouse button `button`, as a click would.
void PRESS_ANSWER(Trf_book* book, int button) {
  // Without the button there is no window to put in the event, so the press is dropped.
  if (book->Button1 == nullptr) return;
  // The zeroed event leaves the fields not set below, such as position and modifiers, at 0. The
  // handler is called directly, not through GTK's event queue, so its work is done when this
  // returns.
  GdkEventButton event = {};
  event.type = GDK_BUTTON_PRESS;
  event.window = gtk_widget_get_window(book->Button1);
  event.send_event = TRUE;
  event.time = GDK_CURRENT_TIME;
  event.button = static_cast<guint>(button);
  callback_ok_nok(book->Button1, &event, book);
}

// The window's focus widget, whether or not the window itself has the
// keyboard focus of the display.
bool ENTRY_HAS_FOCUS(const Trf_book* book) {
  if (book->entry_book == nullptr || book->pWindow == nullptr) return false;
  return gtk_window_get_focus(GTK_WINDOW(book->pWindow)) == book->entry_book;
}

// The drill keys that act from the command entry too: they leave the
// entry's text alone (no text is typed with them).
bool ACTS_FROM_ENTRY(Drill_key key) {
  return key == Drill_key::next || key == Drill_key::prev || key == Drill_key::quit;
}

// The focus to the command entry, which then holds `c` alone, the cursor
// after it.
void START_COMMAND(Trf_book* book, gunichar c) {
  if (book->entry_book == nullptr) return;
  gchar text[kUtf8CharBytes] = {};
  g_unichar_to_utf8(c, text);
  gtk_widget_grab_focus(book->entry_book);
  gtk_entry_set_text(GTK_ENTRY(book->entry_book), text);
  gtk_editable_set_position(GTK_EDITABLE(book->entry_book), -1);
}

bool IS_RETURN_KEY(guint keyval) { return keyval == GDK_Return || keyval == GDK_KP_Enter; }

// Return in the typed entry: the typed text is compared, and the response
// revealed with the comparison under it. During the release pause it is
// held, as a drill key is, and compares what the entry holds then.
void RUN_TYPED_RETURN(Trf_book* book) {
  if (IN_RELEASE_PAUSE()) {
    HOLD_UNTIL_PAUSE_ENDS([book] { RUN_TYPED_RETURN(book); });
    return;
  }
  if (NOTE_TYPED_ANSWER(book)) PRESS_ANSWER(book, 1);
}

}  // namespace

Drill_key TYPED_DRILL_KEY_OF(guint keyval, guint state) {
  if ((state & GDK_MOD1_MASK) != 0) return Drill_key::none;
  const guint key = gdk_keyval_to_lower(keyval);
  if ((state & GDK_CONTROL_MASK) != 0) {
    switch (key) {
      // With Ctrl these stand for the drill's own key, which types here.
      case GDK_Return:
      case GDK_KP_Enter:
      case GDK_1:
      case GDK_KP_1:
      case GDK_2:
      case GDK_KP_2:
      case GDK_3:
      case GDK_KP_3:
      case GDK_s: return DRILL_KEY_OF(keyval, state & ~GDK_CONTROL_MASK);
      default: return DRILL_KEY_OF(keyval, state);
    }
  }
  switch (key) {
    case GDK_Page_Down: return Drill_key::next;
    case GDK_Page_Up: return Drill_key::prev;
    case GDK_Escape: return Drill_key::to_entry;
    default: return Drill_key::none;
  }
}

Drill_key DRILL_KEY_OF(guint keyval, guint state) {
  // Tested before Ctrl, so Ctrl+Alt+Q is none and does not quit.
  if ((state & GDK_MOD1_MASK) != 0) return Drill_key::none;
  // Shift or Caps Lock delivers GDK_D for the d key; lowering it lets one case serve both.
  const guint key = gdk_keyval_to_lower(keyval);
  // Each path through this block returns, so a Ctrl combination cannot reach the plain keys below:
  // Ctrl+D is none, not a change of direction.
  if ((state & GDK_CONTROL_MASK) != 0) {
    switch (key) {
      case GDK_z: return Drill_key::undo;
      case GDK_n: return Drill_key::next;
      case GDK_p: return Drill_key::prev;
      case GDK_q: return Drill_key::quit;
      case GDK_l: return Drill_key::to_entry;
      default: return Drill_key::none;
    }
  }
  switch (key) {
    case GDK_space:
    case GDK_Return:
    case GDK_KP_Enter:
    case GDK_1:
    case GDK_KP_1: return Drill_key::answer1;
    case GDK_2:
    case GDK_KP_2: return Drill_key::answer2;
    case GDK_3:
    case GDK_KP_3: return Drill_key::answer3;
    case GDK_BackSpace: return Drill_key::undo;
    case GDK_Page_Down: return Drill_key::next;
    case GDK_Page_Up: return Drill_key::prev;
    case GDK_d: return Drill_key::direction;
    case GDK_s: return Drill_key::sound;
    case GDK_Escape: return Drill_key::to_entry;
    default: return Drill_key::none;
  }
}

gunichar COMMAND_START_CHAR(guint keyval, guint state) {
  if ((state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) return 0;
  if (DRILL_KEY_OF(keyval, state) != Drill_key::none) return 0;
  const gunichar c = gdk_keyval_to_unicode(keyval);
  if (c == 0 || !g_unichar_isprint(c)) return 0;
  return c;
}

bool RUN_DRILL_KEY(Drill_key key, Trf_book* book) {
  if (key == Drill_key::none) return false;
  // A key that comes during the pause acts when the pause ends, as typed;
  // the way to the command entry touches no drill and is taken at once, so
  // that what is typed next goes into the entry.
  if (IN_RELEASE_PAUSE() && key != Drill_key::to_entry) {
    HOLD_UNTIL_PAUSE_ENDS([key, book] { RUN_DRILL_KEY(key, book); });
    return true;
  }
  switch (key) {
    case Drill_key::answer1: PRESS_ANSWER(book, 1); break;
    case Drill_key::answer2: PRESS_ANSWER(book, 2); break;
    case Drill_key::answer3: PRESS_ANSWER(book, 3); break;
    case Drill_key::undo:
      // Button 2 skips a response and passes a confirmation page: the undo
      // key does neither.
      if (book->start_lesson >= kStageDrill && book->state == 1) PRESS_ANSWER(book, 2);
      break;
    case Drill_key::next: cback_next_less(nullptr, book); break;
    case Drill_key::prev: cback_prev_less(nullptr, book); break;
    case Drill_key::quit: ON_QUIT(nullptr, book); break;
    case Drill_key::direction: callback_togqr(book->button_qr, nullptr, book); break;
    case Drill_key::sound: callback_togsound(book->button_sound, nullptr, book); break;
    case Drill_key::to_entry:
      if (book->entry_book != nullptr) gtk_widget_grab_focus(book->entry_book);
      break;
    case Drill_key::none: break;
  }
  return true;
}

gboolean callback_key_book(GtkWidget* widget, GdkEventKey* event, gpointer data) {
  (void)widget;
  Trf_book* book = static_cast<Trf_book*>(data);
  const bool plain = (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) == 0;
  if (TYPED_ENTRY_HAS_FOCUS(book)) {
    if (plain && IS_RETURN_KEY(event->keyval)) {
      RUN_TYPED_RETURN(book);
      return TRUE;
    }
    return RUN_DRILL_KEY(TYPED_DRILL_KEY_OF(event->keyval, event->state), book) ? TRUE : FALSE;
  }
  Drill_key key = DRILL_KEY_OF(event->keyval, event->state);
  if (ENTRY_HAS_FOCUS(book)) {
    if (event->keyval == GDK_Escape) {
      // Back to the drill: to the typed entry when it is shown.
      GtkWidget* drill = TYPED_ENTRY_SHOWN(book) ? book->typed_entry : book->Button1;
      if (drill == nullptr) return FALSE;
      gtk_widget_grab_focus(drill);
      return TRUE;
    }
    if (!ACTS_FROM_ENTRY(key)) return FALSE;
    RUN_DRILL_KEY(key, book);
    // Next and Prev show a lesson's first page, passed with the drill's
    // keys, as after a lesson command.
    if (key != Drill_key::quit && book->Button1 != nullptr) gtk_widget_grab_focus(book->Button1);
    return TRUE;
  }
  // After a typed answer was compared, Return marks the response as the
  // comparison suggests.
  const int suggestion = TYPED_SUGGESTION();
  if (plain && IS_RETURN_KEY(event->keyval) && suggestion != 0 && book->start_lesson >= kStageDrill &&
      book->state == kCardResponse) {
    key = suggestion == kButtonRight ? Drill_key::answer1 : Drill_key::answer3;
  }
  if (RUN_DRILL_KEY(key, book)) return TRUE;
  const gunichar c = COMMAND_START_CHAR(event->keyval, event->state);
  if (c == 0) return FALSE;
  START_COMMAND(book, c);
  return TRUE;
}

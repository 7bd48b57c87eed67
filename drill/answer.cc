// The presses on the answer button during a drill, the release pause, and
// the direction and sound buttons.
#include "drill/answer.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "drill/card_display.h"
#include "drill/card_pane.h"
#include "drill/drill_journal.h"
#include "drill/drill_progress.h"
#include "drill/lesson_flow.h"
#include "drill/progress_note.h"
#include "drill/typed_view.h"
#include "schedule/error_score.h"
#include "store/posit_slots.h"
#include "store/stat_line.h"
#include "textpane/text_pane.h"
#include "util/i18n.h"

double g_release_pause_seconds = 1.0 / 3.0;

namespace {

// The ten count and error arrays that the backup slot keeps.
std::vector<std::vector<int64_t>*> BACKED_UP_ARRAYS(Trf_posit* p) {
  return {&p->QRcum_err, &p->RQcum_err, &p->QRcum_nb,  &p->RQcum_nb,  &p->QRcum_nb0,
          &p->RQcum_nb0, &p->QRcum_nok, &p->RQcum_nok, &p->QRcum_nok0, &p->RQcum_nok0};
}

// Lets a press end when nothing was shown: the guard is lifted at once.
void END_PRESS_WITHOUT_PAUSE(Trf_book* book) {
  book->active = 1;
  HANDLE_PENDING_EVENTS();
  if (book->Button1 != nullptr) gtk_widget_set_sensitive(book->Button1, TRUE);
}

// One more answer, held at the largest count a statistics field can hold:
// a count beyond it could not be recorded.
int64_t ONE_MORE_ANSWER(int64_t count) { return count < kMaxStatFieldValue ? count + 1 : count; }

// The error after a wrong answer, held at the 64-bit end instead of
// overflowing.
int64_t ERROR_PLUS(int64_t err, int64_t cof) {
  if (cof > 0 && err > std::numeric_limits<int64_t>::max() - cof) return std::numeric_limits<int64_t>::max();
  return err + cof;
}

constexpr double kMillisecondsPerSecond = 1000.0;

gboolean END_PAUSE(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return FALSE;
}

// What a key held through the pause does, and the answer button of the
// window it was pressed in (none once that window is gone).
struct Held_key_run {
  GtkWidget* button = nullptr;
  std::function<void()> action;
};

gboolean RUN_HELD_KEY(gpointer data) {
  Held_key_run* run = static_cast<Held_key_run*>(data);
  if (run->button != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(run->button), reinterpret_cast<gpointer*>(&run->button));
    run->action();
  }
  delete run;
  return FALSE;
}

// Runs the held key's action from the main loop once the press that paused
// has returned. Its priority is above that of the display's events, so
// that keys and presses that come later are handled after it.
void RUN_HELD_KEY_SOON(GtkWidget* button, std::function<void()> action) {
  Held_key_run* run = new Held_key_run;
  run->button = button;
  run->action = std::move(action);
  g_object_add_weak_pointer(G_OBJECT(button), reinterpret_cast<gpointer*>(&run->button));
  g_idle_add_full(G_PRIORITY_HIGH, RUN_HELD_KEY, run, nullptr);
}

// Lays out and paints what the press changed before the pause begins: the
// pending layout and redraws are run, then every window's update is sent to
// the display.
void PAINT_NOW() {
  if (gdk_display_get_default() == nullptr) return;
  HANDLE_PENDING_EVENTS();
  gdk_window_process_all_updates();
  gdk_flush();
}

// The tally of the drill, for a marking (+1) or its undo (-1) with `button`.
void COUNT_MARKING(Trf_drill_tally& tally, int button, int sign) {
  tally.answered += sign;
  if (button == kButtonRight) tally.right += sign;
  if (button == kButtonWrong) tally.wrong += sign;
}

}  // namespace

bool IN_RELEASE_PAUSE() { return ANSWER_MEMORY().pausing; }

void HOLD_UNTIL_PAUSE_ENDS(std::function<void()> action) {
  Trf_answer_memory& mem = ANSWER_MEMORY();
  if (mem.pausing) mem.held = std::move(action);
}

void RELEASE_PAUSE(Trf_book* book) {
  book->active = 1;
  Trf_answer_memory& mem = ANSWER_MEMORY();
  mem.pausing = true;
  PAINT_NOW();
  // The window may be closed while the pause runs the main loop: the
  // answer button is then watched so that it is not touched once gone.
  GtkWidget* button = book->Button1;
  if (button != nullptr) g_object_add_weak_pointer(G_OBJECT(button), reinterpret_cast<gpointer*>(&button));
  const guint ms = static_cast<guint>(g_release_pause_seconds * kMillisecondsPerSecond);
  if (ms > 0) {
    // The window repaints on expose meanwhile; presses that come are
    // dropped by their handlers, keys held (pausing).
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_timeout_add(ms, END_PAUSE, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
  }
  HANDLE_PENDING_EVENTS();
  mem.pausing = false;
  std::function<void()> held = std::move(mem.held);
  mem.held = nullptr;
  if (button != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(button), reinterpret_cast<gpointer*>(&button));
    gtk_widget_set_sensitive(button, TRUE);
    if (held) RUN_HELD_KEY_SOON(button, std::move(held));
  }
}

bool UNDO_LAST_MARKING(Trf_book* book) {
  Trf_answer_memory& mem = ANSWER_MEMORY();
  Trf_posit* p = book->t_posit;
  const int n = p->nb_posit;
  const int b = n + 1;
  const int m = p->QRord_posit[b];
  if (mem.last_rank < 0 || m < 1 || m > n) return false;

  COUNT_MARKING(mem.tally, mem.last_button, -1);
  p->elem_nevez[0] = std::min(p->elem_nevez[0], 0) - 1;
  p->elem_nevez[m] = p->elem_nevez[b];
  for (std::vector<int64_t>* values : BACKED_UP_ARRAYS(p)) (*values)[m] = (*values)[b];

  // The ordering of the undone marking is sorted again from entry-number
  // order, so ties go back to that order.
  Trf_direction_view undone = DIRECTION_ARRAYS(p, mem.last_sens);
  for (int r = 1; r <= n; r++) undone.ord[r] = r;
  MERGESORT(1, n, undone.ord, undone.err);
  VERIF_CLASSMENT(book);
  mem.last_rank = -1;

  const std::vector<int>& shown = DIRECTION_ARRAYS(p, book->sens_qrm).ord;
  for (int r = 1; r <= n; r++) {
    if (shown[r] == book->QR_no) book->QR_order = r;
  }
  p->QRord_posit[b] = -1;
  p->RQord_posit[b] = -1;
  return true;
}

void MARK_RESPONSE(Trf_book* book, int button) {
  Trf_answer_memory& mem = ANSWER_MEMORY();
  Trf_posit* p = book->t_posit;
  const int b = p->nb_posit + 1;
  const int s = book->sens_qrm;
  const int j = book->QR_no;
  mem.marked_rank = book->QR_order;
  mem.tally.marked++;

  if (button == kButtonSkip) {
    p->elem_nevez[0]--;
  } else {
    p->elem_nevez[0]++;
    p->elem_nevez[b] = p->elem_nevez[j];
    for (std::vector<int64_t>* values : BACKED_UP_ARRAYS(p)) (*values)[b] = (*values)[j];
    p->QRord_posit[b] = j;
    p->RQord_posit[b] = j;
    p->elem_nevez[j]++;
    mem.last_button = button;
    COUNT_MARKING(mem.tally, button, +1);
  }

  Trf_direction_view a = DIRECTION_ARRAYS(p, s);
  int64_t err = a.err[j];
  const int64_t nb = a.nb[j];
  const int64_t nb0 = a.nb0[j];
  const int64_t nok = a.nok[j];
  const int64_t nok0 = a.nok0[j];
  const int64_t cof4 = static_cast<int64_t>(book->t_err->cof4_err);
  const int64_t cof5 = static_cast<int64_t>(book->t_err->cof5_err);

  if (button == kButtonRight) {
    // A right answer counts only when there was an error to lose, or as
    // the entry's first right answer.
    if (err > 0 || nb == 0) a.nb[j] = ONE_MORE_ANSWER(nb);
    err -= std::max(cof4, err / 3);
    // Known in this drill: no wrong answer and an earlier right one, or
    // right answers ahead of wrong ones by two.
    if (err > 0 && nok == nok0 && nb > nb0) err = 0;
    if (err > 0 && nb - nb0 >= nok - nok0 + 2) err = 0;
    if (err < 0) err = 0;
  } else if (button == kButtonWrong) {
    err = ERROR_PLUS(err, cof5);
    a.nok[j] = ONE_MORE_ANSWER(nok);
  }

  if (button != kButtonSkip) {
    // Only a marking that fills the backup slot can be undone: its
    // direction is the one an undo sorts again.
    mem.last_sens = s;
    VERIF_CLASSMENT(book);
    mem.last_rank = RE_ORDERING_POSIT(s, mem.marked_rank, err, p);
    a.err[j] = err;
    VERIF_CLASSMENT(book);
  }

  if (book->toggle_sens_qr == 1) {
    book->toggle_sens_qr = 0;
    book->sens_qr = s == kSensRQ ? kSensQR : kSensRQ;
  }
}

gboolean callback_ok_nok(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  (void)widget;
  Trf_book* book = static_cast<Trf_book*>(data);
  // During the pause its nested loop is running: the press is dropped.
  if (IN_RELEASE_PAUSE()) return TRUE;
  if (book->active == 0) {
    HANDLE_PENDING_EVENTS();
    return TRUE;
  }
  book->active = 0;
  if (book->Button1 != nullptr) gtk_widget_set_sensitive(book->Button1, FALSE);
  const int button = BUTTON_OF(event);

  if (book->start_lesson < kStageDrill) {
    const int stage = book->start_lesson;
    if (stage == kStageNothing) {
      CONFIRM0_LESSON(book);
    } else {
      if (stage == kStageFirstPage && book->ilesson != 0 && button == 1) DISPLAY_TEXT(book);
      CONFIRM_LESSON(event, book);
      // The drill starts with a question (CONFIRM_LESSON set state kCardQuestion).
      if (stage == kStageSecondPage && book->start_lesson == kStageDrill) ANSWER_MEMORY().tally = Trf_drill_tally();
    }
    SHOW_DRILL_PROGRESS(book);
    RELEASE_PAUSE(book);
    return TRUE;
  }

  if (book->state != kCardResponse) {
    if (button == kButtonSkip) {
      if (UNDO_LAST_MARKING(book)) {
        JOURNAL_UNDO(book);
        int lblanc = 0;
        SHOW_CARD_LINE(CP_("Record of preceding Q/R erased "), lblanc, book);
      } else {
        // The card pane stays as it was; the progress line says why.
        POST_PROGRESS_NOTE(_(kNothingToUndoNote));
      }
      SHOW_DRILL_PROGRESS(book);
      END_PRESS_WITHOUT_PAUSE(book);
      return TRUE;
    }
    SET_ANSWER_BUTTON(book, kAnswerStyleVerif, kAnswerLabelVerif);
    book->state = kCardResponse;
    // The keys of a response differ from those of a question, and a note
    // of the last press is said: drawn before the response, so that the
    // notes that showing it posts stay.
    SHOW_DRILL_PROGRESS(book);
    DISPLAY_ARTICLE(book);
    // A typed answer is compared under the response, in the same paint.
    if (const char* typed_label = SHOW_TYPED_COMPARISON(book)) {
      SET_ANSWER_BUTTON(book, kAnswerStyleVerif, typed_label);
      SHOW_DRILL_PROGRESS(book);
    } else {
      FORGET_TYPED_ANSWER();
    }
    RELEASE_PAUSE(book);
    return TRUE;
  }

  FORGET_TYPED_ANSWER();
  MARK_RESPONSE(book, button);
  JOURNAL_MARKING(book, button);
  SET_ANSWER_BUTTON(book, kAnswerStyleQuestion, kAnswerLabelQuestion);
  book->state = kCardQuestion;
  if (book->nb_line > 0) {
    CLEAR_CARD_PANE(book);
    HANDLE_PENDING_EVENTS();
  }
  if (button == kButtonSkip) {
    int lblanc = 0;
    SHOW_CARD_LINE(CP_("Recording of previous Q/R skipped "), lblanc, book);
  }
  DISPLAY_ARTICLE(book);
  SHOW_DRILL_PROGRESS(book);
  RELEASE_PAUSE(book);
  return TRUE;
}

gboolean callback_togqr(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  (void)widget;
  (void)event;
  Trf_book* book = static_cast<Trf_book*>(data);
  book->active = 1;
  if (book->Button1 != nullptr) gtk_widget_set_sensitive(book->Button1, TRUE);
  const bool now = book->start_lesson <= kStageSecondPage ||
                   (book->start_lesson == kStageDrill && book->state == kCardResponse);
  const char* label;
  if (now) {
    book->toggle_sens_qr = 0;
    book->sens_qr = book->sens_qr == kSensRQ ? kSensQR : kSensRQ;
    label = book->sens_qr == kSensQR ? kDirectionQRLabel : kDirectionRQLabel;
  } else if (book->toggle_sens_qr == 0) {
    // A question is shown: the label names the direction of the next one.
    label = book->sens_qr == kSensRQ ? kDirectionQRLabel : kDirectionRQLabel;
    book->toggle_sens_qr = 1;
  } else {
    label = book->sens_qr == kSensRQ ? kDirectionRQLabel : kDirectionQRLabel;
    book->toggle_sens_qr = 0;
  }
  std::printf("callback_togqr sens_qr=%d toggle=%d\n", book->sens_qr, book->toggle_sens_qr);
  if (book->button_qr != nullptr) gtk_button_set_label(GTK_BUTTON(book->button_qr), label);
  SHOW_DRILL_PROGRESS(book);
  return TRUE;
}

gboolean callback_togsound(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  (void)widget;
  (void)event;
  Trf_book* book = static_cast<Trf_book*>(data);
  book->active = 1;
  if (book->Button1 != nullptr) gtk_widget_set_sensitive(book->Button1, TRUE);
  book->sound = book->sound == 1 ? 0 : 1;
  if (book->button_sound != nullptr) {
    gtk_button_set_label(GTK_BUTTON(book->button_sound), book->sound == 1 ? kSoundOnLabel : kSoundOffLabel);
  }
  return TRUE;
}

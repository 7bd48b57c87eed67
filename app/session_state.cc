// Reading the session state file at start, and the quit sequence that
// writes it.
#include "app/session_state.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/dialogs.h"
#include "config/furch_set.h"
#include "drill/lesson_flow.h"
#include "schedule/error_score.h"
#include "util/file_tools.h"
#include "util/line_reader.h"
#include "util/replace_file.h"
#include "util/stop.h"
#include "util/strings.h"
#include "util/i18n.h"

namespace {

// Carries a few numbers from one run to the next in a small text file that is used once. Start-up
// sets defaults, overwrites them line by line from the file, then deletes it. The Quit button and
// the window's close button both lead to QUIT_SESSION, which settles a running drill first, then
// gathers values from the book and its widgets, has them written, and ends the main loop. Reader
// and writer share no format definition, so the line order in START_PAGE_NUMBER and
// SESSION_STATE_TEXT must be changed together.
constexpr const char* kConfForAge = "lomek.conf";

// Reads the next line, cut to kStateLineCut characters. False at the end of
// the file.
bool READ_STATE_LINE(FILE* fp, int64_t& nc, std::string& ss) {
  if (aln_getline(nc, ss, fp) < 0) return false;
  if (ss.size() > kStateLineCut) ss.resize(kStateLineCut);
  return true;
}

// The leading integers of a line: count in [0], values from [1].
std::vector<int> LEADING_INTS(const std::string& ss, int n) {
  std::vector<int> values;
  EXTR_N_INT(n, ss, values);
  return values;
}

}  // namespace

void START_PAGE_NUMBER(Start_State* S_state, Trf_book* book) {
  (void)book;
  *S_state = Start_State();
  // Set before the file is opened, so that every early return and every short line below leaves
  // usable values.
  S_state->num_lesson = 1;
  S_state->sens_qr = 0;
  S_state->root_x = S_state->root_y = S_state->root_width = S_state->root_height = -1;
  S_state->width_book = -1;

  FILE* fp = std::fopen(kStateFileRead, "rb");
  if (fp == nullptr) return;
  // Taken before the removal below, while the state file still has a time to compare.
  double age = DIFF_TIME_FILE(kConfForAge, kStateFileRead);

  int64_t nc = 0;
  std::string ss;
  if (!READ_STATE_LINE(fp, nc, ss)) {
    std::fclose(fp);
    return;
  }
  std::vector<int> v = LEADING_INTS(ss, 1);
  // "  3    Last lesson" gives v = {1, 3}, hence lesson 3; with a negative age, or no number on
  // the line, the result is 0 and not the default 1.
  S_state->num_lesson = (age >= 0 && v[0] == 1) ? v[1] : 0;
  // Position alone gives a line its meaning: the words after the numbers are not checked.
  if (READ_STATE_LINE(fp, nc, ss)) {
    v = LEADING_INTS(ss, 1);
    if (v[0] >= 1) S_state->sens_qr = v[1];
  }
  if (READ_STATE_LINE(fp, nc, ss)) {
    v = LEADING_INTS(ss, 2);
    // The count guards each index: a line holding just "100" sets root_x to 100 and leaves root_y
    // at -1.
    if (v[0] >= 1) S_state->root_x = v[1];
    if (v[0] >= 2) S_state->root_y = v[2];
  }
  if (READ_STATE_LINE(fp, nc, ss)) {
    v = LEADING_INTS(ss, 2);
    if (v[0] >= 1) S_state->root_width = v[1];
    if (v[0] >= 2) S_state->root_height = v[2];
  }
  if (READ_STATE_LINE(fp, nc, ss)) {
    v = LEADING_INTS(ss, 1);
    if (v[0] >= 1) S_state->width_book = v[1];
  }
  std::fclose(fp);
  // A run that ends without reaching the write in QUIT_SESSION therefore leaves no file, and the
  // next start gets the defaults.
  std::remove(kStateFileRead);
  std::printf("START_PAGE_NUMBER lesson=%d sens_qr=%d x=%d y=%d w=%d h=%d book=%d\n",
              S_state->num_lesson, S_state->sens_qr, S_state->root_x, S_state->root_y,
              S_state->root_width, S_state->root_height, S_state->width_book);
}

std::string SESSION_STATE_TEXT(const Trf_session_values& values) {
  return FMT("  %d    Last lesson\n", values.ilesson) +
         FMT("  %d   Sense of Q and R \n", values.sens_qr) +
         FMT("  %d  %d   Position of main window left upper corner\n", values.x, values.y) +
         FMT("  %d  %d   Size of main window width height\n", values.width, values.height) +
         FMT("  %d   Width of book window \n", values.divider) + values.st_lesson + "\n";
}

bool WRITE_SESSION_STATE(const std::string& path, const Trf_session_values& values) {
  Trf_replace rep;
  if (!BEGIN_REPLACE(path, rep)) return false;
  std::string text = SESSION_STATE_TEXT(values);
  if (std::fwrite(text.data(), 1, text.size(), rep.fp) != text.size()) {
    // Kept across the abort, whose own calls may change errno; QUIT_SESSION words its message from
    // it.
    int err = errno;
    ABORT_REPLACE(rep);
    errno = err;
    return false;
  }
  return COMMIT_REPLACE(rep);
}

void QUIT_SESSION(Trf_book* book) {
  // A close of the window that comes while the record question is open is
  // that question's to answer.
  static bool asking = false;
  if (asking) return;
  if (book->quit_done == 0) {
    SORT_CLASSMENT(book);
    // Unlike Next and Prev, any lesson number is offered. A drill that
    // stays (Cancel, or a recording that failed) keeps the window up.
    asking = true;
    const Record_offer offer = OFFER_RECORD_LESSON(book, false);
    // Cleared before the result is tested, so that a cancelled quit can be asked for again.
    asking = false;
    if (offer == Record_offer::stay) return;
    // Set before the write and its warning box: a further request skips both and goes straight to
    // ending the loop, and a failed write is not retried.
    book->quit_done = 1;

    Trf_session_values values;
    values.ilesson = book->ilesson;
    values.sens_qr = book->sens_qr;
    // Without a window or pane the fields keep their 0 and are written as 0, not as the reader's
    // -1.
    if (book->pWindow != nullptr) {
      gtk_window_get_position(GTK_WINDOW(book->pWindow), &values.x, &values.y);
      gtk_window_get_size(GTK_WINDOW(book->pWindow), &values.width, &values.height);
    }
    if (book->hpaned != nullptr) values.divider = gtk_paned_get_position(GTK_PANED(book->hpaned));
    if (book->G_dozevo != nullptr) values.st_lesson = book->G_dozevo->st_lesson;
    if (!WRITE_SESSION_STATE(kStateFile, values)) {
      // Copied at once, since the output calls below may change errno before the message box uses
      // it.
      const int err = errno;
      std::string line = FMT("ON_QUIT the session state file %s cannot be written (%s)\n", kStateFile,
                             std::strerror(err));
      std::fputs(line.c_str(), stderr);
      LOG_LINE(book->fp_log, line);
      // Said over the window too: a start from the desktop has no terminal.
      gchar* cwd = g_get_current_dir();
      MESSAGE_BOX(book, Dialog_kind::message_warning,
                  FMT(CP_("The session state file %s cannot be written in %s (%s).\n"
                          "The next start will not come back to this lesson, direction and window "
                          "size.")
                          .c_str(),
                      kStateFile, cwd, std::strerror(err)));
      g_free(cwd);
    }
    if (book->fp_log != nullptr) std::fflush(book->fp_log);
  }
  // gtk_main_quit needs a running main loop; at level 0 there is none to end.
  if (gtk_main_level() > 0) gtk_main_quit();
}

void ON_QUIT(GtkWidget* widget, gpointer data) {
  (void)widget;
  std::printf("ON_QUIT\n");
  QUIT_SESSION(static_cast<Trf_book*>(data));
}

gboolean cback_delete_window(GtkWidget* widget, GdkEvent* event, gpointer data) {
  (void)widget;
  (void)event;
  std::printf("cback_delete_window\n");
  QUIT_SESSION(static_cast<Trf_book*>(data));
  // FALSE would let GTK destroy the window, even when the user has just cancelled the record
  // question.
  return TRUE;
}

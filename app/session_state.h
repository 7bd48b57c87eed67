// The session state file, which carries the lesson, the drill direction and
// the window's geometry from one run to the next, and quitting.
//
// "Lomek_last_state" in the working directory, written by Quit and deleted
// by the next start once read. Text, LF line ends, six lines:
//
//   line  format                                                  value
//   1     "  %d    Last lesson\n"                                 ilesson (0: special lesson)
//   2     "  %d   Sense of Q and R \n"                            sens_qr (1 or 2)
//   3     "  %d  %d   Position of main window left upper corner\n" x, y of the window
//   4     "  %d  %d   Size of main window width height\n"         width, height
//   5     "  %d   Width of book window \n"                        divider position
//   6     "%s\n"                                                  the lesson list st_lesson
//
// Example, lesson 3 in QR, window at 100, 50, 1100 by 800, divider at 600:
//
//     3    Last lesson
//     1   Sense of Q and R
//     100  50   Position of main window left upper corner
//     1100  800   Size of main window width height
//     600   Width of book window
//   lessons/de.txt lessons/es.txt
//
// Each line is read as at most 99 characters and its leading integers taken
// with EXTR_N_INT (which takes no minus sign: "-5" reads as 0). A file older
// than "lomek.conf" gives no lesson, since the lesson list may have changed.
#ifndef LOMEK_APP_SESSION_STATE_H
#define LOMEK_APP_SESSION_STATE_H

#include "app/lomek_0.h"

#include <gtk/gtk.h>

#include <string>

constexpr const char* kStateFile = "Lomek_last_state";
constexpr const char* kStateFileRead = "./Lomek_last_state";
// Lines of the state file are read as at most this many characters.
constexpr size_t kStateLineCut = 99;

// The values that Quit writes.
struct Trf_session_values {
  int ilesson = 1;
  int sens_qr = kSensQR;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int divider = 0;
  std::string st_lesson;
};

// Reads "./Lomek_last_state" into `S_state` and deletes it. Defaults first
// (num_lesson 1, sens_qr 0, the geometry -1); a missing file leaves them;
// an empty file leaves them and stays in place. Line 1 gives num_lesson
// when the file is not older than "lomek.conf" (else num_lesson 0: start-up
// keeps lesson 1); lines 2 to 5 give sens_qr, root_x and root_y,
// root_width and root_height, width_book, each value only when the line
// holds it. The book is not changed. Ends the process (status 1) when
// "lomek.conf" is missing.
void START_PAGE_NUMBER(Start_State* S_state, Trf_book* book);

// The six lines of the file for `values`.
std::string SESSION_STATE_TEXT(const Trf_session_values& values);

// Writes the file at `path` whole (temporary file and rename). Returns
// false, leaving any earlier file as it was, when it cannot be written.
bool WRITE_SESSION_STATE(const std::string& path, const Trf_session_values& values);

// The quit sequence: trace of both orderings, the record question when a
// drill runs (Yes records, "RAZ ?" resets, the lesson number not checked),
// the state file from the book and the window's geometry, then the end of
// the GTK main loop (when one runs). A file that cannot be written is said
// on standard error, in the log and in a warning message box over the
// window; quitting goes on. When the drill stays (the record question
// cancelled, or its recording failed) nothing else happens and the window
// stays up. Runs once: a second request only ends the main loop.
void QUIT_SESSION(Trf_book* book);

// "clicked" handler of Quit; `data` is the book.
void ON_QUIT(GtkWidget* widget, gpointer data);

// "delete-event" handler of the main window (closed through the window
// manager): the quit sequence, so that a running drill is offered for
// recording and the state file is written as Quit does. Returns TRUE: the
// main loop ends and the window is left to the end of the process.
gboolean cback_delete_window(GtkWidget* widget, GdkEvent* event, gpointer data);

#endif  // LOMEK_APP_SESSION_STATE_H

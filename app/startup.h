// Start-up of the process up to an up-to-date store: the working directory,
// the records that live for the whole run, the lock on the working
// directory, the configuration, the log and the index building.
#ifndef LOMEK_APP_STARTUP_H
#define LOMEK_APP_STARTUP_H

#include <string>
#include <vector>

#include "app/lomek_0.h"

// The configuration file looked for beside the program when the current
// directory has none.
constexpr const char* kConfFileName = "lomek.conf";
// The log, begun afresh at each start and open for the whole run; the
// previous run's log is kept as kLogFileKept, so that the log a message box
// pointed to is still there after a restart.
constexpr const char* kLogFile = "lomek_log";
constexpr const char* kLogFileKept = "lomek_log.1";
// Held locked for the whole run, so that a second instance in the same
// working directory cannot patch the same statistics files in place.
constexpr const char* kLockFile = "lomek.lock";
// Starting capacities of the book's two text buffers (each holds its
// capacity plus a few spare bytes).
constexpr int kLessonsCapacity = 49;
constexpr int kPathOfLessonCapacity = 5;
constexpr int kTextBufferSpare = 5;

// The records allocated once at start and never released: main keeps one
// for the whole run and hands the book to every signal handler.
struct Trf_start {
  Prenestro Caract_win;
  Start_State S_state;
  Trf_book book;
  Trf_string G_dozevo;
  Trf_posit t_posit;
  Trf_err t_err;
  std::string ss_font_lesson;  // font of the lesson text pane
  std::string ss_font_vocab;   // font of the command entry
  int fd_lock = -1;            // the locked kLockFile
  int fd_lock_idx1 = -1;       // the locked statistics directory
  // Lessons whose copy could not be refreshed at start: their drill runs on
  // the old copy, and the user is told once the window is up.
  std::vector<int> stale_copies;
};

// Points the book of `start` at the records `start` owns: the catalogue
// G_dozevo, the lesson arrays t_posit and the error coefficients t_err.
// Every operation that takes the book reaches them through these pointers,
// so a book is ready for them once this is done. Touches no file and no
// display: tests and benchmarks build their book this way too. The log
// (book.fp_log) is left to the caller, which opens it.
void WIRE_RECORDS(Trf_start* start);

// Makes the working directory the current directory: the current one when
// it holds "./lomek.conf", else the directory of the program's path
// `argv0`, which must end in ".x". Ends the process with status 1, after its
// message on standard output, when argv0 does not end in ".x" or no
// configuration file can be reached.
void WORK_DIR(const char* argv0);

// Takes the exclusive lock on kLockFile in the current directory and
// returns its descriptor, to be kept open for the whole run. Ends the
// process with status 1, after a line on standard error (and the same text
// in a message box when a display can be opened) and before anything of
// the store is touched, when another instance holds it or the lock file
// cannot be created.
int LOCK_WORK_DIR();

// Takes the exclusive lock on the statistics directory `spath_idx1` itself
// (its descriptor, no file inside it), so that two working directories
// whose Path_idx1 names the same directory, by whatever path, cannot run at
// once. Creates the directory first when it is missing (with the store's
// mode) and then sets *created. Returns the descriptor, to be kept open for
// the whole run. Ends the process with status 1, after a line naming the
// directory in the log `fp_log` and on standard error, when another
// instance holds it or it can be neither opened nor created; the line is
// shown in a message box too when a display can be opened.
int LOCK_STATS_DIR(FILE* fp_log, const std::string& spath_idx1, bool* created);

// Closes the descriptors of the two locks and the answer journal (as the
// end of the process would), so that a later start in the same process can
// take them.
void RELEASE_LOCKS(Trf_start* start);

// The start-up, steps 1 to 8: WORK_DIR(argv0), the lock on the working
// directory, the book's defaults and WIRE_RECORDS(start), FURCH_SET (a stop
// on a malformed lomek.conf is shown in a message box as well as on
// standard output when a display can be opened), the check that the
// configuration names a lesson (else a line on standard error and a
// message box naming lomek.conf, status 1, before the store or the log is
// touched), sound on, the log "lomek_log" opened afresh with the previous
// one kept as "lomek_log.1" (a line on standard error and status 1 when it
// cannot be created), the lock on the statistics directory, one line on
// standard error and in the log naming lomek.conf and the lessons of its
// list whose file is missing (when there are any), the removal of
// the temporary files left by a write cut short (one log line each): any
// in the statistics and copy directories, and in the working directory and
// ./IDX1_TRF only those of the files the program writes there; then
// CALC_INDEX, whose lessons with a copy not refreshed go to
// start->stale_copies, and the answer journal started (JOURNAL_START).
// Ends the process on the faults of the functions it calls.
void START_LOMEK(const char* argv0, Trf_start* start);

// The text of the message box that names the lessons of `stale_copies`
// (CP1252): one line per lesson, its number and its lesson path.
std::string STALE_COPIES_TEXT(const std::vector<int>& stale_copies, const Trf_string* G_dico);

// When the lesson list names lessons whose file is missing
// (G_dico->missing_lessons), one warning message box over the book's
// window that names lomek.conf, the working directory and each of them as
// written there, one a line; nothing otherwise. Needs no display when a
// responder answers the dialogs.
void WARN_MISSING_LESSONS(Trf_book* book, const Trf_string* G_dico);

#endif  // LOMEK_APP_STARTUP_H

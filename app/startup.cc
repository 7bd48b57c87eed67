// Start-up of the process: working directory, lock, records, configuration,
// log and index building.
#include "app/startup.h"

#include <fcntl.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/dialogs.h"
#include "app/dialogs_gtk.h"
#include "app/session_state.h"
#include "commands/stat_picture.h"
#include "config/furch_set.h"
#include "schedule/tag_list.h"
#include "store/catalogue.h"
#include "store/check_corr.h"
#include "store/dico.h"
#include "store/index_build.h"
#include "store/journal.h"
#include "util/encoding.h"
#include "util/replace_file.h"
#include "util/stop.h"
#include "util/i18n.h"

namespace {

constexpr const char* kConfUnreachable = "file ./lomek.conf unreachable stop \n";

// The lessons of the list whose file is missing: the line on standard
// error and in the log (lomek.conf, the working directory, then the names,
// each after a blank), and the warning box shown once the window is up.
constexpr const char* kMissingLessonsLine = N_(
    "lomek: %s in %s names lessons whose file is missing; they are left out of the lesson "
    "list:%s\n");
constexpr const char* kMissingLessonsBoxHead = N_(
    "%s in %s names lessons whose file is missing; they are left out of the lesson list, and "
    "the lessons after them are numbered without them:\n");
constexpr const char* kMissingLessonsBoxName = " %s\n";
constexpr const char* kMissingLessonsBoxTail =
    N_("Correct the names in %s or put the files back, then start lomek again.");

std::string CURRENT_DIR() {
  gchar* cwd = g_get_current_dir();
  std::string dir = cwd;
  g_free(cwd);
  return dir;
}

// Shows `text` in an error message box when a display can be opened, so
// that a start from the desktop's menu does not fail unseen; without a
// display nothing is shown. A responder (a test) answers it without one.
// Used before the window exists, on the way to ending the process.
void SHOW_START_BOX(const std::string& text) {
  if (!DIALOG_RESPONDER_SET()) {
    if (!gtk_init_check(nullptr, nullptr)) return;
    USE_GTK_DIALOGS();
  }
  std::string box = text;
  while (!box.empty() && box.back() == '\n') box.pop_back();
  MESSAGE_BOX(nullptr, Dialog_kind::message_error, box);
}

// A file name or directory of the system, usually UTF-8, as the CP1252 of
// a message box; one that is no UTF-8 is taken as CP1252 already.
std::string BOX_TEXT_OF_NAME(const std::string& name) {
  return CP1252_FROM_UTF8_STRICT(name).value_or(name);
}

// A start refused or impossible: the line (UTF-8, translated) on standard
// error, the same text in a message box when there is a display
// (SHOW_START_BOX), then the end of the process as every stop ends it.
[[noreturn]] void STOP_START(const std::string& text) {
  fputs(FOR_TERMINAL(text).c_str(), stderr);
  fflush(stderr);
  SHOW_START_BOX(BOX_TEXT_OF_NAME(text));
  STOP_PROCESS(kExitData, std::string());
}

// The notice of the stops met while lomek.conf is read: their line is on
// standard output already; the box says which file it is about.
void SHOW_CONF_STOP(int status, const std::string& text) {
  (void)status;
  SHOW_START_BOX(BOX_TEXT_OF_NAME(FMT(_("lomek cannot start: its configuration file %s in %s cannot be read.\n"
                                       "Correct the file and start again; nothing was changed.\n\n"),
                                     kConfFileName, CURRENT_DIR().c_str())) +
                 text);
}

// Keeps the previous run's log as kLogFileKept and opens kLogFile afresh
// for writing; returns null when it cannot be created. When the old log
// cannot be renamed, this run's lines are appended to it instead, so that
// it is not lost either way.
FILE* OPEN_LOG() {
  struct stat st;
  const char* mode = "w";
  if (stat(kLogFile, &st) == 0 && S_ISREG(st.st_mode) && rename(kLogFile, kLogFileKept) != 0) {
    fputs(FOR_TERMINAL(FMT(_("lomek: the log of the previous run cannot be kept as %s (%s); this run's lines "
                             "follow it in %s\n"),
                           kLogFileKept, strerror(errno), kLogFile))
              .c_str(),
          stderr);
    mode = "a";
  }
  return fopen(kLogFile, mode);
}

// The files that the program writes whole in the working directory: the
// only ones there whose temporaries are removed at start, since the user's
// own files live there too.
bool IS_WORK_DIR_TARGET(const std::string& name) {
  for (const char* path : {kDicoFile, kTagListFile, kStateFile, kStatPictureFile}) {
    if (name == FILENAME_FROM_PATH(path).value_or(path)) return true;
  }
  return false;
}

// The transfer directory receives the statistics files "idx1_..." alone.
bool IS_TRANSFER_TARGET(const std::string& name) { return name.rfind(kIdx1FilePrefix, 0) == 0; }

// The line of the missing lessons: `format` is kMissingLessonsLine for the
// log, its translation for standard error.
std::string MISSING_LESSONS_LINE(const char* format, const std::vector<std::string>& missing) {
  std::string names;
  for (const std::string& name : missing) names += " " + name;
  return FMT(format, kConfFileName, CURRENT_DIR().c_str(), names.c_str());
}

bool CAN_READ(const std::string& path) {
  FILE* fp = fopen(path.c_str(), "r");
  if (fp == nullptr) return false;
  fclose(fp);
  return true;
}

}  // namespace

void WORK_DIR(const char* argv0) {
  std::string prog = argv0 != nullptr ? argv0 : "";
  printf("WORK_DIR argv[0]=%s\n", prog.c_str());
  size_t len = prog.size();
  if (len < 2 || prog[len - 2] != '.' || prog[len - 1] != 'x') {
    STOP_PROCESS(kExitData, FMT("error not .x at end of argv[0]=%s@@@@ \n", prog.c_str()));
  }
  // The last "/" or "\" before the ".x".
  long l = static_cast<long>(len) - 2;
  while (l >= 0 && prog[l] != '/' && prog[l] != '\\') l--;

  if (CAN_READ(kConfFile)) {
    printf("level 1: working directory %s\n", CURRENT_DIR().c_str());
    return;
  }
  if (l < 0) STOP_PROCESS(kExitData, kConfUnreachable);

  std::string dir = prog.substr(0, static_cast<size_t>(l) + 1);
  if (dir.back() != '/') {
    STOP_PROCESS(kExitData,
                 FMT("(*trf_work_dir).s_work_dir=%s \n", dir.c_str()) + "I don't understand stop\n");
  }
  std::string conf = dir + kConfFileName;
  if (!CAN_READ(conf)) {
    STOP_PROCESS(kExitData, FMT("s_prov_fich=%s \n", conf.c_str()) + kConfUnreachable);
  }
  // A failed chdir is caught by the check that follows it.
  if (chdir(dir.c_str()) != 0) printf("chdir %s failed\n", dir.c_str());
  if (!CAN_READ(kConfFileName)) {
    STOP_PROCESS(kExitData, FMT("after chdir s_work_dir=%s \n", dir.c_str()) + kConfUnreachable);
  }
  printf("level 3: working directory %s\n", CURRENT_DIR().c_str());
}

int LOCK_WORK_DIR() {
  int fd = open(kLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    STOP_START(FMT(_("lomek: cannot create the lock file %s in %s (%s); nothing was changed\n"),
                   kLockFile, CURRENT_DIR().c_str(), strerror(errno)));
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) {
      STOP_START(FMT(_("lomek is already running in %s; this second start is refused and "
                       "nothing was changed\n"),
                     CURRENT_DIR().c_str()));
    }
    STOP_START(FMT(_("lomek: cannot lock %s in %s (%s); nothing was changed\n"), kLockFile,
                   CURRENT_DIR().c_str(), strerror(err)));
  }
  return fd;
}

int LOCK_STATS_DIR(FILE* fp_log, const std::string& spath_idx1, bool* created) {
  *created = false;
  int fd = open(spath_idx1.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && mkdir(spath_idx1.c_str(), kStoreDirMode) == 0) {
    *created = true;
    fd = open(spath_idx1.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    int err = errno;
    const char* format = N_("lomek: the statistics directory %s cannot be opened in %s (%s); "
                            "nothing was changed\n");
    LOG_LINE(fp_log, FMT(format, spath_idx1.c_str(), CURRENT_DIR().c_str(), strerror(err)));
    STOP_START(FMT(_(format), spath_idx1.c_str(), CURRENT_DIR().c_str(), strerror(err)));
  }
  // The directory's own path, the same whichever relative path or link led
  // to it, names it in the message.
  char* real = realpath(spath_idx1.c_str(), nullptr);
  std::string resolved = real != nullptr ? real : spath_idx1;
  free(real);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) {
      const char* format = N_("lomek is already running on the statistics directory %s; this second start is "
                              "refused and nothing was changed\n");
      LOG_LINE(fp_log, FMT(format, resolved.c_str()));
      STOP_START(FMT(_(format), resolved.c_str()));
    }
    const char* format = N_("lomek: cannot lock the statistics directory %s (%s); nothing was changed\n");
    LOG_LINE(fp_log, FMT(format, resolved.c_str(), strerror(err)));
    STOP_START(FMT(_(format), resolved.c_str(), strerror(err)));
  }
  printf("statistics directory %s locked\n", resolved.c_str());
  return fd;
}

void RELEASE_LOCKS(Trf_start* start) {
  JOURNAL_STOP();
  if (start->fd_lock_idx1 >= 0) close(start->fd_lock_idx1);
  if (start->fd_lock >= 0) close(start->fd_lock);
  start->fd_lock_idx1 = -1;
  start->fd_lock = -1;
}

std::string STALE_COPIES_TEXT(const std::vector<int>& stale_copies, const Trf_string* G_dico) {
  std::string text = CP_("These lesson copies could not be refreshed; their drill uses the old text:\n");
  for (int n : stale_copies) {
    std::string path = S_LESSON_FROM_NUM(n, G_dico).value_or(std::string());
    text += FMT(CP_(" lesson %d: %s\n").c_str(), n, path.c_str());
  }
  return text;
}

void WARN_MISSING_LESSONS(Trf_book* book, const Trf_string* G_dico) {
  if (G_dico->missing_lessons.empty()) return;
  std::string text =
      FMT(CP_(kMissingLessonsBoxHead).c_str(), kConfFileName, BOX_TEXT_OF_NAME(CURRENT_DIR()).c_str());
  for (const std::string& name : G_dico->missing_lessons) {
    text += FMT(kMissingLessonsBoxName, BOX_TEXT_OF_NAME(name).c_str());
  }
  text += FMT(CP_(kMissingLessonsBoxTail).c_str(), kConfFileName);
  MESSAGE_BOX(book, Dialog_kind::message_warning, text);
}

void WIRE_RECORDS(Trf_start* start) {
  start->book.G_dozevo = &start->G_dozevo;
  start->book.t_posit = &start->t_posit;
  start->book.t_err = &start->t_err;
}

void START_LOMEK(const char* argv0, Trf_start* start) {
  WORK_DIR(argv0);
  start->fd_lock = LOCK_WORK_DIR();

  Trf_book& book = start->book;
  book.lenmx_str_lessons = kLessonsCapacity;
  book.lessons.clear();
  book.lessons.reserve(kLessonsCapacity + 1);
  book.lenmx_path_of_lesson = kPathOfLessonCapacity;
  book.path_of_lesson.clear();
  book.path_of_lesson.reserve(kPathOfLessonCapacity + kTextBufferSpare);
  WIRE_RECORDS(start);
  for (int i = 0; i < kMaxCardLines; i++) {
    book.lbox2[i] = nullptr;
    book.wbutton[i] = nullptr;
  }
  book.s_label.reset();
  book.nc_label.clear();

  // A configuration that stops the start is shown in a box as well.
  SET_STOP_NOTICE(SHOW_CONF_STOP);
  FURCH_SET(&start->Caract_win, &book, &start->G_dozevo, start->ss_font_lesson,
            start->ss_font_vocab);
  SET_STOP_NOTICE(nullptr);
  printf("lessons: %d, list=%s@@@\n", book.nbt_lesson, start->G_dozevo.st_lesson.c_str());
  // Without a lesson no drill can start: said before the store or the log
  // is touched, instead of opening a window that cannot work.
  if (book.nbt_lesson < 1) {
    STOP_START(FMT(_("lomek: %s in %s names no lesson: it has no Pages or Which_lesson list, or "
                     "none of the lesson files of its list exists; nothing was changed\n"),
                   kConfFileName, CURRENT_DIR().c_str()));
  }
  book.sound = 1;

  FILE* fp_log = OPEN_LOG();
  if (fp_log == nullptr) {
    STOP_START(FMT(_("lomek: the log file %s cannot be created in %s (%s); stop\n"), kLogFile,
                   CURRENT_DIR().c_str(), strerror(errno)));
  }
  book.fp_log = fp_log;
  printf("level 1 fp OK \n");

  // Two working directories may name one statistics directory; it is
  // locked before anything of the store is touched.
  bool idx1_created = false;
  start->fd_lock_idx1 = LOCK_STATS_DIR(fp_log, start->G_dozevo.spath_idx1, &idx1_created);
  if (idx1_created) {
    LOG_LINE(fp_log, FMT("\n Create directory %s \n", start->G_dozevo.spath_idx1.c_str()));
  }
  // A lesson name that lomek.conf gets wrong must not just make the
  // lessons after it move up unseen; the window shows it again in a box.
  if (!start->G_dozevo.missing_lessons.empty()) {
    fputs(FOR_TERMINAL(MISSING_LESSONS_LINE(_(kMissingLessonsLine), start->G_dozevo.missing_lessons)).c_str(),
          stderr);
    LOG_LINE(fp_log, MISSING_LESSONS_LINE(kMissingLessonsLine, start->G_dozevo.missing_lessons));
  }

  // With both locks held no other writer is at work in these directories:
  // a temporary file there is what a killed write left. The statistics and
  // copy directories hold the program's files alone; the working directory
  // and the transfer directory, only the temporaries of its own targets.
  const struct {
    std::string dir;
    Trf_own_target is_own;
  } temp_dirs[] = {{start->G_dozevo.spath_idx1, {}},
                   {S_CPY_DIR(&start->G_dozevo), {}},
                   {".", IS_WORK_DIR_TARGET},
                   {kTransferDir, IS_TRANSFER_TARGET}};
  for (const auto& d : temp_dirs) {
    for (const std::string& path : REMOVE_REPLACE_LEFTOVERS(d.dir, d.is_own)) {
      LOG_LINE(fp_log, FMT("removed %s, left by a write that was cut short \n", path.c_str()));
    }
  }

  start->stale_copies = CALC_INDEX(fp_log, &start->G_dozevo, &start->t_posit);
  // The drill's answers are journaled in the working directory, under its
  // lock, from the first drill on.
  JOURNAL_START(kJournalFile);
  fflush(fp_log);
}

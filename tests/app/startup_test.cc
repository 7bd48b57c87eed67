// The start-up of lomek.x run in a child process: finding the working directory,
// the store brought up to date from the configuration, a second start after
// an edit, the starts that are refused (no log, another instance in the
// same working directory or on the same statistics directory), lesson files
// that cannot be read, and the leftovers of a killed write.
#include "app/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "support/test_support.h"

namespace {

struct RunResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the start-up that lomek.x runs before its window opens (steps 1 to
// 8), with the given argv[0], in a child process started in `cwd`; the child
// ends with status 0 when the start-up returns, or with the status of the
// stop it met. A message box it shows is answered OK, with or without a
// display, and named on standard output as "message box: <text>"; the
// program itself shows its boxes only when a display can be opened
// (RunProgramWithoutDisplay). With `window_boxes`, the child then shows
// the boxes that the window shows once it is up and that need no display
// but a responder (WARN_MISSING_LESSONS).
RunResult RunLomek(const std::string& argv0, const std::string& cwd, bool window_boxes = false) {
  RunResult result;
  TempDir outputs;
  std::string out_path = outputs.file("out");
  std::string err_path = outputs.file("err");
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    SET_DIALOG_RESPONDER([](const Dialog_request& request) {
      printf("message box: %s\n", request.text.c_str());
      return Dialog_answer::ok;
    });
    static Trf_start start;
    START_LOMEK(argv0.c_str(), &start);
    if (window_boxes) WARN_MISSING_LESSONS(&start.book, &start.G_dozevo);
    fflush(stdout);
    fflush(stderr);
    _exit(0);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.out = ReadFileBytes(out_path);
  result.err = ReadFileBytes(err_path);
  return result;
}

// The built lomek.x started in `cwd` without DISPLAY, as from a terminal
// without X; status -1 when it is not built.
RunResult RunProgramWithoutDisplay(const std::string& cwd) {
  RunResult result;
  const char* bin = std::getenv("LOMEK_BINARY_DIR");
  if (bin == nullptr || !FileExists(std::string(bin) + "/lomek.x")) return result;
  TempDir outputs;
  int raw = std::system(("cd '" + cwd + "' && env -u DISPLAY '" + bin + "/lomek.x' >'" + outputs.file("out") +
                         "' 2>'" + outputs.file("err") + "'")
                            .c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
  result.out = ReadFileBytes(outputs.file("out"));
  result.err = ReadFileBytes(outputs.file("err"));
  return result;
}

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  std::string out = real != nullptr ? real : path;
  free(real);
  return out;
}

const std::string kE = "            ;            ;            ;            ;\r\n";
const std::string kSep = std::string(53, '#') + "\r\n";
const std::string kConf = "# lomek test configuration\nPages :> lessons/de.txt <:\n";

// ---------------------------------------------------------------------------

struct WorkDirCase {
  const char* name;
  std::string argv0;  // "W" stands for the directory holding lomek.conf, "E" for an empty one
  bool start_in_work;  // the process starts in W (else in E)
  int status;
  std::string out;  // expected on standard output ("W", "E" replaced as above)
  bool work_used;   // the log was written in W
};

std::string Fill(std::string text, const std::string& work, const std::string& empty) {
  for (size_t at; (at = text.find("{W}")) != std::string::npos;) text.replace(at, 3, work);
  for (size_t at; (at = text.find("{E}")) != std::string::npos;) text.replace(at, 3, empty);
  return text;
}

TEST(WorkDir, FindsTheWorkingDirectoryOrStops) {
  const std::vector<WorkDirCase> cases = {
      {"in the working directory", "./tool.x", true, 0, "", true},
      {"beside the program", "{W}/tool.x", false, 0, "", true},
      {"not .x", "{W}/tool", true, 1, "error not .x at end of argv[0]={W}/tool@@@@ \n", false},
      {"no directory part", "tool.x", false, 1, "file ./lomek.conf unreachable stop \n", false},
      {"backslash directory", "C:\\lomek\\tool.x", false, 1,
       "(*trf_work_dir).s_work_dir=C:\\lomek\\ \nI don't understand stop\n", false},
      {"no configuration beside the program", "{E}/tool.x", false, 1,
       "s_prov_fich={E}/lomek.conf \nfile ./lomek.conf unreachable stop \n", false},
  };
  for (const WorkDirCase& c : cases) {
    TempDir work;
    TempDir empty;
    WriteFileBytes(work.file("lomek.conf"), kConf);
    mkdir(work.file("lessons").c_str(), 0777);
    WriteFileBytes(work.file("lessons/de.txt"), "!# de\n# a *\n");
    std::string w = RealPath(work.path());
    std::string e = RealPath(empty.path());
    RunResult r = RunLomek(Fill(c.argv0, w, e), c.start_in_work ? w : e);
    EXPECT_EQ(c.status, r.status) << c.name << "\n" << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find(Fill(c.out, w, e))) << c.name << "\n" << r.out;
    EXPECT_EQ(c.work_used, FileExists(work.file("lomek_log"))) << c.name;
    EXPECT_FALSE(FileExists(empty.file("lomek_log"))) << c.name;
    if (c.status != 0) {
      EXPECT_FALSE(FileExists(work.file("lomek.lock"))) << c.name << ": stopped before the lock";
    }
  }
}

// ---------------------------------------------------------------------------

TEST(Startup, BuildsTheStoreAndCarriesHistoryOverAnEdit) {
  TempDir work;
  std::string w = RealPath(work.path());
  WriteFileBytes(work.file("lomek.conf"), kConf);
  mkdir(work.file("lessons").c_str(), 0777);
  WriteFileBytes(work.file("lessons/de.txt"),
                 "!# de\n# der Hund * Q1\nQ> dog\nR> Hund\n# die Katze *\nQ> cat\nR> Katze\n");
  const time_t now = time(nullptr);
  SetMtime(work.file("lessons/de.txt"), now - 20000);

  RunResult r = RunLomek("./lomek.x", w);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  EXPECT_TRUE(SameBytes("!# de\r\n# der Hund * Q1\r\nQ> dog\r\nR> Hund\r\n# die Katze *\r\n"
                        "Q> cat\r\nR> Katze\r\n",
                        ReadFileBytes(work.file("CPY/de.txt"))));
  EXPECT_TRUE(SameBytes("./IDX1/idx1_de.txt de \r\n" + kSep + "#der Hund *de 7 * Q1 \r\n" + kE +
                            kE + "#die Katze *de 41 * \r\n" + kE + kE +
                            "# END_OF_FILE * 74  \r\n",
                        ReadFileBytes(work.file("IDX1/idx1_de.txt"))));
  // The statistics directory is made where it is locked, before the
  // copies are refreshed.
  EXPECT_TRUE(SameBytes("\n Create directory ./IDX1 \n"
                        "CPY_ALL_LESSONS current_dir=" + w + "@@@ \n" +
                            "\n Create directory ./CPY \n"
                            "CPY_ALL_LESSONS updated lesson=1  s_cpy=./CPY/de.txt \n"
                            " \n \n              ************\n \n"
                            "entrance IDX1_DICO s_fp=./IDX1/idx1_de.txt de@@@ \n"
                            "NOT taking account of old history \n"
                            "Primary entries (words, expressions ...) : 2 \n"
                            "file = ./IDX1/idx1_de.txt has been updated \n"
                            "IDX1_ALL_LESSONS updated lesson=1  s_idx1=./IDX1/idx1_de.txt \n",
                        ReadFileBytes(work.file("lomek_log"))));

  // Results recorded for both entries; then "neu" is added at the top,
  // "die Katze" moved, "der Hund" renamed "ein Hund".
  const std::string h1 = "     4      ;     1      ;    700     ;    650     ;\r\n";
  const std::string h2 = "     2      ;     0      ;    690     ;     0      ;\r\n";
  WriteFileBytes(work.file("IDX1/idx1_de.txt"),
                 "./IDX1/idx1_de.txt de \r\n" + kSep + "#der Hund *de 7 * Q1 \r\n" + h2 + h2 +
                     "#die Katze *de 41 * \r\n" + h1 + h2 + "# END_OF_FILE * 74  \r\n");
  WriteFileBytes(work.file("lessons/de.txt"),
                 "!# de\n# neu *\nQ> n\nR> n\n# die Katze *\nQ> cat\nR> Katze\n"
                 "# ein Hund * Q1\nQ> dog\nR> Hund\n");
  SetMtime(work.file("CPY/de.txt"), now - 20000);
  SetMtime(work.file("IDX1/idx1_de.txt"), now - 20000);
  SetMtime(work.file("lessons/de.txt"), now - 100);

  r = RunLomek(w + "/lomek.x", w);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  EXPECT_TRUE(SameBytes("./IDX1/idx1_de.txt de \r\n" + kSep + "#neu *de 7 * \r\n" + kE + kE +
                            "#die Katze *de 28 * \r\n" + h1 + h2 + "#ein Hund *de 61 * Q1 \r\n" +
                            kE + kE + "# END_OF_FILE * 95  \r\n",
                        ReadFileBytes(work.file("IDX1/idx1_de.txt"))));
  std::string log = ReadFileBytes(work.file("lomek_log"));
  EXPECT_NE(std::string::npos, log.find("CPY_ALL_LESSONS updated lesson=1  s_cpy=./CPY/de.txt \n"));
  EXPECT_NE(std::string::npos, log.find("Taking account of old history records \n"));
  EXPECT_EQ(std::string::npos, log.find("Create directory")) << log;
}

TEST(Startup, ADamagedStatisticsFileIsNamedWithTheLineToRepair) {
  struct Case {
    std::string stats;  // ./IDX1/idx1_de.txt, older than the lesson
    int status;
    std::string named;
  };
  const std::string head = "./IDX1/idx1_de.txt de \r\n";
  const std::vector<Case> cases = {
      {head + "#der Hund *de 7 * Q1 \r\n" + kE + kE + "# END_OF_FILE * 74  \r\n", 1,
       "n file : ./IDX1/idx1_de.txt line 2: no separator line of ####### below the header line \n"},
      {head + kSep + "#der Hund *de 7 * Q1 \r\n" + kE, 3,
       "n file : ./IDX1/idx1_de.txt line 3: entry line without its RQ statistics line \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    TempDir work;
    std::string w = RealPath(work.path());
    WriteFileBytes(work.file("lomek.conf"), kConf);
    mkdir(work.file("lessons").c_str(), 0777);
    mkdir(work.file("IDX1").c_str(), 0777);
    WriteFileBytes(work.file("lessons/de.txt"), "!# de\n# der Hund * Q1\nQ> dog\nR> Hund\n");
    WriteFileBytes(work.file("IDX1/idx1_de.txt"), c.stats);
    SetMtime(work.file("IDX1/idx1_de.txt"), time(nullptr) - 20000);

    RunResult r = RunLomek("./lomek.x", w);
    EXPECT_EQ(c.status, r.status) << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find(c.named)) << r.out;
    const std::string log = ReadFileBytes(work.file("lomek_log"));
    EXPECT_NE(std::string::npos, log.find(c.named)) << log;
    EXPECT_EQ(std::string::npos, log.find("n file : ./idx1_old")) << log;
    EXPECT_TRUE(SameBytes(c.stats, ReadFileBytes(work.file("IDX1/idx1_de.txt"))));
  }
}

TEST(Startup, ALogThatCannotBeCreatedStopsTheStart) {
  TempDir work;
  std::string w = RealPath(work.path());
  WriteFileBytes(work.file("lomek.conf"), kConf);
  mkdir(work.file("lessons").c_str(), 0777);
  WriteFileBytes(work.file("lessons/de.txt"), "!# de\n# a *\n");
  mkdir(work.file("lomek_log").c_str(), 0777);  // a directory in the log's place

  RunResult r = RunLomek("./lomek.x", w);
  EXPECT_EQ(1, r.status) << r.out << r.err;
  EXPECT_NE(std::string::npos, r.err.find("the log file lomek_log cannot be created")) << r.err;
  EXPECT_FALSE(FileExists(work.file("CPY"))) << "the store is not touched";
  EXPECT_FALSE(FileExists(work.file("IDX1")));
}

TEST(Startup, ASecondInstanceInTheSameDirectoryIsRefused) {
  TempDir work;
  std::string w = RealPath(work.path());
  WriteFileBytes(work.file("lomek.conf"), kConf);
  mkdir(work.file("lessons").c_str(), 0777);
  WriteFileBytes(work.file("lessons/de.txt"), "!# de\n# a *\n");
  WriteFileBytes(work.file("lomek_log"), "log of the running instance\n");

  // The running instance holds the lock.
  int fd = open(work.file("lomek.lock").c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_LE(0, fd);
  ASSERT_EQ(0, flock(fd, LOCK_EX | LOCK_NB));
  const std::string refusal =
      "lomek is already running in " + w + "; this second start is refused and nothing was changed";
  // From a terminal without X the line alone; on a desktop the same text in
  // a message box too, so that a start from the menu is not refused unseen.
  // (The program itself, as a fresh process: a child of this test program
  // would find GTK set up by the window tests before it.)
  RunResult bare = RunProgramWithoutDisplay(w);
  if (bare.status != -1) {
    EXPECT_EQ(1, bare.status) << bare.out << bare.err;
    EXPECT_EQ(refusal + "\n", bare.err);
    EXPECT_EQ(std::string::npos, bare.out.find("dialog")) << bare.out;
  }
  // (The box of the start-up in a child, answered by its responder, which
  // needs no display.)
  RunResult boxed = RunLomek("./lomek.x", w);
  EXPECT_EQ(1, boxed.status) << boxed.out << boxed.err;
  EXPECT_EQ(refusal + "\n", boxed.err);
  EXPECT_NE(std::string::npos, boxed.out.find("message box: " + refusal + "\n")) << boxed.out;
  EXPECT_EQ("log of the running instance\n", ReadFileBytes(work.file("lomek_log")));
  EXPECT_FALSE(FileExists(work.file("CPY"))) << "nothing is changed";
  close(fd);

  // Once it has ended, a start goes through.
  RunResult r = RunLomek("./lomek.x", w);
  EXPECT_EQ(0, r.status) << r.out << r.err;
  EXPECT_TRUE(FileExists(work.file("IDX1/idx1_de.txt")));
}

// A configuration that names no lesson that exists cannot give a drill:
// the start says so on standard error and, on a desktop, in a message box
// naming lomek.conf, and ends with status 1 before the store or the log is
// touched, instead of opening a window whose first press stops.
TEST(Startup, AConfigurationWithoutLessonsIsRefused) {
  const std::vector<std::string> confs = {"# no lessons\n", "", "Pages :> lessons/gone.txt <:\n",
                                          "Which_lesson :>\nlessons/gone1->3.txt\n<:\n"};
  for (const std::string& conf : confs) {
    SCOPED_TRACE(Printable(conf));
    TempDir work;
    std::string w = RealPath(work.path());
    WriteFileBytes(work.file("lomek.conf"), conf);
    WriteFileBytes(work.file("lomek_log"), "log of the last run\n");
    const std::string line = "lomek: lomek.conf in " + w +
                             " names no lesson: it has no Pages or Which_lesson list, or none of "
                             "the lesson files of its list exists; nothing was changed\n";
    RunResult r = RunLomek("./lomek.x", w);
    EXPECT_EQ(1, r.status) << r.out << r.err;
    EXPECT_EQ(line, r.err);
    EXPECT_NE(std::string::npos, r.out.find("message box: " + line)) << r.out;
    // The program itself opens no window: from a terminal, the line alone.
    RunResult bare = RunProgramWithoutDisplay(w);
    if (bare.status != -1) {
      EXPECT_EQ(1, bare.status) << bare.out << bare.err;
      EXPECT_EQ(line, bare.err);
    }
    EXPECT_EQ("log of the last run\n", ReadFileBytes(work.file("lomek_log")));
    EXPECT_FALSE(FileExists(work.file("lomek_log.1")));
    EXPECT_FALSE(FileExists(work.file("IDX1")));
    EXPECT_FALSE(FileExists(work.file("CPY")));
  }
}

// A lesson that lomek.conf names without a range and whose file is
// missing is named on standard error, in the log and in one warning box
// (the window's, answered here by the responder), each name as written
// there and once; the lessons after it take the next numbers, as before.
// The missing members of a range are not named.
TEST(Startup, LessonsWhoseFileIsMissingAreNamed) {
  struct MissingCase {
    const char* name;
    std::string conf;
    std::string names;      // as the line names them, each after a blank; "" for none
    std::string box_names;  // as the box names them (CP1252), one a line
  };
  const std::vector<MissingCase> cases = {
      {"none missing", kConf, "", ""},
      {"a range with gaps", "Which_lesson :>\nlessons/de.txt lessons/x1->3.txt\n<:\n", "", ""},
      {"missing before and after",
       "Which_lesson :>\nlessons/gone.txt lessons/de.txt # old.txt\nitaliano.txt lessons/gone.txt\n"
       "<:\n",
       " lessons/gone.txt italiano.txt", " lessons/gone.txt\n italiano.txt\n"},
      {"a UTF-8 name", "Pages :> lessons/de.txt verbes_\xc3\xa9t\xc3\xa9.txt <:\n",
       " verbes_\xc3\xa9t\xc3\xa9.txt", " verbes_\xe9t\xe9.txt\n"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work;
    std::string w = RealPath(work.path());
    WriteFileBytes(work.file("lomek.conf"), c.conf);
    mkdir(work.file("lessons").c_str(), 0777);
    WriteFileBytes(work.file("lessons/de.txt"), "!# de\n# a *\nQ> q\nR> r\n");

    RunResult r = RunLomek("./lomek.x", w, true);
    ASSERT_EQ(0, r.status) << r.out << r.err;
    const std::string log = ReadFileBytes(work.file("lomek_log"));
    // lessons/de.txt is lesson 1 whatever stands before it.
    EXPECT_NE(std::string::npos,
              log.find("IDX1_ALL_LESSONS updated lesson=1  s_idx1=./IDX1/idx1_de.txt \n"))
        << log;
    if (c.names.empty()) {
      EXPECT_EQ("", r.err);
      EXPECT_EQ(std::string::npos, log.find("missing")) << log;
      EXPECT_EQ(std::string::npos, r.out.find("message box: ")) << r.out;
      continue;
    }
    const std::string line = "lomek: lomek.conf in " + w +
                             " names lessons whose file is missing; they are left out of the "
                             "lesson list:" + c.names + "\n";
    EXPECT_EQ(line, r.err);
    EXPECT_NE(std::string::npos, log.find(line)) << log;
    const std::string box = "message box: lomek.conf in " + w +
                            " names lessons whose file is missing; they are left out of the "
                            "lesson list, and the lessons after them are numbered without them:\n" +
                            c.box_names +
                            "Correct the names in lomek.conf or put the files back, then start "
                            "lomek again.\n";
    const size_t at = r.out.find("message box: ");
    ASSERT_NE(std::string::npos, at) << r.out;
    EXPECT_EQ(box, r.out.substr(at, box.size())) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("message box: ", at + 1)) << "one box\n" << r.out;
  }
}

// The stops of the start that only the terminal showed: a lock file that
// cannot be created (a read-only store), a lomek.conf cut short or holding
// a NUL byte. Each keeps its line and, when a display is there, is shown
// in a message box as well; from a terminal without X, the line alone.
TEST(Startup, StopsOfTheStartAreShownInAMessageBox) {
  struct BoxCase {
    const char* name;
    std::string conf;
    bool lock_is_directory;  // the lock file cannot be created
    int status;
    std::string line;       // on standard output, or on standard error ("W": the directory)
    bool line_on_stderr;
    std::string box;        // the message box's text begins so
  };
  const std::string conf_box =
      "lomek cannot start: its configuration file lomek.conf in {W} cannot be read.\n"
      "Correct the file and start again; nothing was changed.\n\n";
  const std::vector<BoxCase> cases = {
      {"no lock file", kConf, true, 1,
       "lomek: cannot create the lock file lomek.lock in {W} (Is a directory); nothing was changed\n",
       true, "lomek: cannot create the lock file lomek.lock in {W} (Is a directory)"},
      {"a NUL byte", kConf + std::string("# \0\n", 4), false, 1,
       "error lomek.conf holds a NUL byte in line 3: it is not a text file (damaged?) stop \n", false,
       conf_box + "error lomek.conf holds a NUL byte in line 3"},
      {"cut in a setting", kConf + "Horiz_pix_total :> 10", false, 2,
       "error 2 while reading in EXTRACT_ORDER stop \n", false,
       conf_box + "error 2 while reading in EXTRACT_ORDER stop"},
      {"cut in the lesson list", "Pages :> lessons/de.txt", false, 2,
       "error 2 while reading in EXTRACT_PAGES stop \n", false,
       conf_box + "error 2 while reading in EXTRACT_PAGES stop"},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work;
    std::string w = RealPath(work.path());
    WriteFileBytes(work.file("lomek.conf"), c.conf);
    mkdir(work.file("lessons").c_str(), 0777);
    WriteFileBytes(work.file("lessons/de.txt"), "!# de\n# a *\n");
    if (c.lock_is_directory) mkdir(work.file("lomek.lock").c_str(), 0777);
    RunResult r = RunLomek("./lomek.x", w);
    EXPECT_EQ(c.status, r.status) << r.out << r.err;
    EXPECT_NE(std::string::npos, (c.line_on_stderr ? r.err : r.out).find(Fill(c.line, w, "")))
        << r.out << r.err;
    EXPECT_NE(std::string::npos, r.out.find("message box: " + Fill(c.box, w, ""))) << r.out;
    // From a terminal without X: the line alone.
    RunResult bare = RunProgramWithoutDisplay(w);
    if (bare.status != -1) {
      EXPECT_EQ(c.status, bare.status) << bare.out << bare.err;
      EXPECT_NE(std::string::npos, (c.line_on_stderr ? bare.err : bare.out).find(Fill(c.line, w, "")))
          << bare.out << bare.err;
      EXPECT_EQ(std::string::npos, bare.out.find("dialog")) << bare.out;
    }
    EXPECT_FALSE(FileExists(work.file("lomek_log")));
    EXPECT_FALSE(FileExists(work.file("IDX1")));
  }
}

// The log of the previous run stays as lomek_log.1, so that the log a
// message box pointed to is still there after a restart; when it cannot be
// renamed, this run's lines follow it in lomek_log.
TEST(Startup, ThePreviousRunsLogIsKeptAsLomekLog1) {
  TempDir work;
  std::string w = RealPath(work.path());
  WriteFileBytes(work.file("lomek.conf"), kConf);
  mkdir(work.file("lessons").c_str(), 0777);
  WriteFileBytes(work.file("lessons/de.txt"), "!# de\n# a *\n");
  WriteFileBytes(work.file("lomek_log"), "log of the last run\n");

  ASSERT_EQ(0, RunLomek("./lomek.x", w).status);
  EXPECT_EQ("log of the last run\n", ReadFileBytes(work.file("lomek_log.1")));
  const std::string first = ReadFileBytes(work.file("lomek_log"));
  EXPECT_NE(std::string::npos, first.find("Create directory ./IDX1")) << first;

  ASSERT_EQ(0, RunLomek("./lomek.x", w).status);
  EXPECT_TRUE(SameBytes(first, ReadFileBytes(work.file("lomek_log.1"))));
  EXPECT_EQ(std::string::npos, ReadFileBytes(work.file("lomek_log")).find("Create directory"));

  // A directory in the place of lomek_log.1: nothing is lost.
  unlink(work.file("lomek_log.1").c_str());
  mkdir(work.file("lomek_log.1").c_str(), 0777);
  WriteFileBytes(work.file("lomek_log.1/x"), "");
  WriteFileBytes(work.file("lomek_log"), "log of the last run\n");
  RunResult r = RunLomek("./lomek.x", w);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  EXPECT_NE(std::string::npos,
            r.err.find("lomek: the log of the previous run cannot be kept as lomek_log.1 ("))
      << r.err;
  const std::string log = ReadFileBytes(work.file("lomek_log"));
  EXPECT_EQ(0u, log.find("log of the last run\n")) << log;
  EXPECT_NE(std::string::npos, log.find("CPY_ALL_LESSONS")) << log;
}

// Another working directory is another store: both starts go through.
TEST(Startup, InstancesInDifferentDirectoriesDoNotBlockEachOther) {
  TempDir first;
  TempDir second;
  for (TempDir* d : {&first, &second}) {
    WriteFileBytes(d->file("lomek.conf"), kConf);
    mkdir(d->file("lessons").c_str(), 0777);
    WriteFileBytes(d->file("lessons/de.txt"), "!# de\n# a *\n");
  }
  int fd = open(first.file("lomek.lock").c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_EQ(0, flock(fd, LOCK_EX | LOCK_NB));
  RunResult r = RunLomek("./lomek.x", RealPath(second.path()));
  EXPECT_EQ(0, r.status) << r.out << r.err;
  close(fd);
}

// ---------------------------------------------------------------------------

// Holds the lock of a running instance on the directory `dir`.
int LockDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  EXPECT_LE(0, fd) << dir;
  EXPECT_EQ(0, flock(fd, LOCK_EX | LOCK_NB)) << dir;
  return fd;
}

// Two working directories name one statistics directory, one by a relative
// path, the other through a link: while an instance runs on it, both starts
// are refused before the store is touched.
TEST(Startup, ASecondInstanceOnTheSameStatisticsDirectoryIsRefused) {
  TempDir root;
  std::string r = RealPath(root.path());
  mkdir((r + "/store").c_str(), 0777);
  mkdir((r + "/store/IDX1").c_str(), 0777);
  const std::string stats = r + "/store/IDX1";
  struct Work {
    std::string dir;
    std::string path_idx1;
  };
  const std::vector<Work> works = {{r + "/w1", "../store/IDX1"}, {r + "/w2", "./link/IDX1"}};
  for (const Work& w : works) {
    mkdir(w.dir.c_str(), 0777);
    mkdir((w.dir + "/lessons").c_str(), 0777);
    WriteFileBytes(w.dir + "/lessons/de.txt", "!# de\n# a *\n");
    WriteFileBytes(w.dir + "/lomek.conf",
                   kConf + "Path_idx1 :> " + w.path_idx1 + " <:\n");
  }
  ASSERT_EQ(0, symlink("../store", (r + "/w2/link").c_str()));

  int fd = LockDirectory(stats);
  for (const Work& w : works) {
    RunResult run = RunLomek("./lomek.x", w.dir);
    EXPECT_EQ(1, run.status) << w.path_idx1 << "\n" << run.out << run.err;
    const std::string line = "lomek is already running on the statistics directory " + stats +
                             "; this second start is refused and nothing was changed\n";
    EXPECT_NE(std::string::npos, run.err.find(line)) << w.path_idx1 << "\n" << run.err;
    EXPECT_NE(std::string::npos, ReadFileBytes(w.dir + "/lomek_log").find(line)) << w.path_idx1;
    EXPECT_NE(std::string::npos, run.out.find("message box: " + line)) << w.path_idx1 << "\n" << run.out;
    EXPECT_FALSE(FileExists(r + "/store/CPY")) << w.path_idx1 << ": nothing is changed";
    EXPECT_FALSE(FileExists(stats + "/idx1_de.txt")) << w.path_idx1;
  }
  close(fd);

  // Once it has ended, a start goes through, and holds the directory.
  RunResult run = RunLomek("./lomek.x", works[1].dir);
  EXPECT_EQ(0, run.status) << run.out << run.err;
  EXPECT_TRUE(FileExists(stats + "/idx1_de.txt"));
}

// A lesson file that is there but cannot be read keeps its number (the
// lesson after it stays lesson 3), is named in the log and on standard
// error, and its copy and statistics file stay as they were; a start
// without any copy of it goes on too.
TEST(Startup, ALessonThatCannotBeReadKeepsItsNumberAndIsNamed) {
  struct UnreadableCase {
    const char* name;
    bool built_before;  // a first start made its copy and statistics file
    bool needs_non_root;
    void (*spoil)(const std::string& lesson);
  };
  const std::vector<UnreadableCase> cases = {
      {"a link that leads to itself", true, false,
       [](const std::string& lesson) {
         unlink(lesson.c_str());
         ASSERT_EQ(0, symlink("b.txt", lesson.c_str()));
       }},
      {"a link that leads to itself, never copied", false, false,
       [](const std::string& lesson) {
         unlink(lesson.c_str());
         ASSERT_EQ(0, symlink("b.txt", lesson.c_str()));
       }},
      {"no permission to read", true, true,
       [](const std::string& lesson) { ASSERT_EQ(0, chmod(lesson.c_str(), 0)); }},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_non_root && geteuid() == 0) {
      printf("skipped as root, who may read anything: %s\n", c.name);
      continue;
    }
    TempDir work;
    std::string w = RealPath(work.path());
    WriteFileBytes(work.file("lomek.conf"),
                   "Pages :> lessons/a.txt lessons/b.txt lessons/c.txt <:\n");
    mkdir(work.file("lessons").c_str(), 0777);
    for (const char* name : {"a", "b", "c"}) {
      WriteFileBytes(work.file(std::string("lessons/") + name + ".txt"),
                     std::string("!# ") + name + "\n# " + name + " *\nQ> q\nR> r\n");
    }
    const time_t now = time(nullptr);
    std::string copy_b, stats_b;
    if (c.built_before) {
      for (const char* name : {"a", "b", "c"}) {
        SetMtime(work.file(std::string("lessons/") + name + ".txt"), now - 20000);
      }
      ASSERT_EQ(0, RunLomek("./lomek.x", w).status);
      copy_b = ReadFileBytes(work.file("CPY/b.txt"));
      stats_b = ReadFileBytes(work.file("IDX1/idx1_b.txt"));
      // lessons/c.txt was edited since: its copy is written again.
      WriteFileBytes(work.file("lessons/c.txt"), "!# c\n# c2 *\nQ> q\nR> r\n");
      SetMtime(work.file("lessons/c.txt"), now - 100);
      SetMtime(work.file("CPY/c.txt"), now - 20000);
    }
    c.spoil(work.file("lessons/b.txt"));

    RunResult r = RunLomek("./lomek.x", w);
    ASSERT_EQ(0, r.status) << r.out << r.err;
    const std::string named = "lesson=2  lessons/b.txt cannot be read (";
    EXPECT_NE(std::string::npos, r.err.find(named)) << r.err;
    std::string log = ReadFileBytes(work.file("lomek_log"));
    EXPECT_NE(std::string::npos, log.find(named)) << log;
    EXPECT_NE(std::string::npos, log.find("CPY_ALL_LESSONS updated lesson=3  s_cpy=./CPY/c.txt \n"))
        << log;
    if (c.built_before) {
      EXPECT_TRUE(SameBytes(copy_b, ReadFileBytes(work.file("CPY/b.txt"))));
      EXPECT_TRUE(SameBytes(stats_b, ReadFileBytes(work.file("IDX1/idx1_b.txt"))));
    } else {
      EXPECT_FALSE(FileExists(work.file("CPY/b.txt")));
      EXPECT_FALSE(FileExists(work.file("IDX1/idx1_b.txt")));
    }
    chmod(work.file("lessons/b.txt").c_str(), 0644);
  }
}

// The temporary files of a write cut short by a kill are removed at the
// next start, with a log line each; files whose names only look alike stay.
TEST(Startup, LeftoversOfAKilledWriteAreRemovedAtStart) {
  TempDir work;
  std::string w = RealPath(work.path());
  WriteFileBytes(work.file("lomek.conf"), kConf);
  mkdir(work.file("lessons").c_str(), 0777);
  WriteFileBytes(work.file("lessons/de.txt"), "!# de\n# a *\n");
  ASSERT_EQ(0, RunLomek("./lomek.x", w).status);

  mkdir(work.file("IDX1_TRF").c_str(), 0777);
  const std::vector<std::string> leftovers = {
      "IDX1/idx1_de.txt.tmpAb12Cd", "CPY/de.txt.tmp0zZ9yQ",
      // The files written whole in the working directory: the dictionary
      // export, the tag list, the session state; and a transfer.
      "lomek_dico.tmpQ1w2E3", "lomek_ltag.tmpAbCdEf", "Lomek_last_state.tmp000000", "lomek_stat.png.tmpZz9Yy8",
      "IDX1_TRF/idx1_de.txt.tmpZzZzZz"};
  const std::vector<std::string> kept = {
      "IDX1/idx1_de.txt.tmpAb12C",       // five characters after ".tmp"
      "IDX1/idx1_de.txt.tmpAb12Cd.bak",  // more after them
      "IDX1/idx1_de.txt.tmpAb-2Cd",      // not a letter or digit
      "IDX1/.tmpAb12Cd",                 // no target name
      "IDX1/notes.tmp",
      "CPY/de.txt.TMPAb12Cd",
      "lomek.conf.tmpAb12Cd",            // never written by lomek
      "notes.txt.tmpAb12Cd",             // the user's
      "lomek_dico1.tmpAb12Cd",           // lomek_dico1 is written in place
      "lomek_dico.tmpAb12C",             // five characters after ".tmp"
      "IDX1_TRF/notes.txt.tmpAb12Cd",    // no statistics file's
  };
  for (const std::string& f : leftovers) WriteFileBytes(work.file(f), "half a file");
  for (const std::string& f : kept) WriteFileBytes(work.file(f), "user file");
  mkdir(work.file("CPY/dir.tmpAbCdEf").c_str(), 0777);  // a directory of that name

  RunResult r = RunLomek("./lomek.x", w);
  ASSERT_EQ(0, r.status) << r.out << r.err;
  std::string log = ReadFileBytes(work.file("lomek_log"));
  for (const std::string& f : leftovers) {
    EXPECT_FALSE(FileExists(work.file(f))) << f;
    EXPECT_NE(std::string::npos,
              log.find("removed ./" + f + ", left by a write that was cut short \n"))
        << f << "\n" << log;
  }
  for (const std::string& f : kept) EXPECT_EQ("user file", ReadFileBytes(work.file(f))) << f;
  EXPECT_TRUE(FileExists(work.file("CPY/dir.tmpAbCdEf")));
}

}  // namespace

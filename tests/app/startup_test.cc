// The start-up of lomek.x run in a child process: finding the working directory,
// the store brought up to date from the configuration, a second start after
// an edit, and the starts that are refused (no log, another instance).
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
// stop it met.
RunResult RunLomek(const std::string& argv0, const std::string& cwd) {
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
    static Trf_start start;
    START_LOMEK(argv0.c_str(), &start);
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
    WriteFileBytes(work.file("lomek.conf"), "# no lessons\n");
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
  EXPECT_TRUE(SameBytes("CPY_ALL_LESSONS current_dir=" + w + "@@@ \n" +
                            "\n Create directory ./CPY \n"
                            "CPY_ALL_LESSONS updated lesson=1  s_cpy=./CPY/de.txt \n"
                            "\n Create directory ./IDX1 \n"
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
  RunResult r = RunLomek("./lomek.x", w);
  EXPECT_EQ(1, r.status) << r.out << r.err;
  EXPECT_NE(std::string::npos, r.err.find("lomek is already running in " + w)) << r.err;
  EXPECT_EQ("log of the running instance\n", ReadFileBytes(work.file("lomek_log")));
  EXPECT_FALSE(FileExists(work.file("CPY"))) << "nothing is changed";
  close(fd);

  // Once it has ended, a start goes through.
  r = RunLomek("./lomek.x", w);
  EXPECT_EQ(0, r.status) << r.out << r.err;
  EXPECT_TRUE(FileExists(work.file("IDX1/idx1_de.txt")));
}

// Another working directory is another store: both starts go through.
TEST(Startup, InstancesInDifferentDirectoriesDoNotBlockEachOther) {
  TempDir first;
  TempDir second;
  for (TempDir* d : {&first, &second}) WriteFileBytes(d->file("lomek.conf"), "# no lessons\n");
  int fd = open(first.file("lomek.lock").c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_EQ(0, flock(fd, LOCK_EX | LOCK_NB));
  RunResult r = RunLomek("./lomek.x", RealPath(second.path()));
  EXPECT_EQ(0, r.status) << r.out << r.err;
  close(fd);
}

}  // namespace

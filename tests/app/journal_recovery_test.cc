// The answer journal across a killed process: a drill in the real window,
// killed with SIGKILL at every event it journals (a marking, the start of
// a recording, each statistics file replaced, the outcome) and inside the
// record question; each restart offers the drill that was cut, and Yes
// leaves the statistics files as an unkilled run's Yes does; No is never
// asked again.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <functional>
#include <map>

#include "app/journal_recovery.h"
#include "commands/command_entry.h"
#include "drill/lesson_flow.h"
#include "store/journal.h"
#include "support/gui_support.h"

namespace {

// The journal begins with this many bytes of a damaged line, which every
// reader passes over: the limit that kills the drill at one of its journal
// lines then lies above the size of every other file it writes.
constexpr size_t kJournalPadding = 8192;

// Status of a child that ended without being killed.
constexpr int kChildDone = 0;
// Status of a child that could not open the display (a busy X server
// refusing a connection): it touched nothing and is started again.
constexpr int kChildNoDisplay = 93;
constexpr int kChildStarts = 5;

void KillSelf(int) { raise(SIGKILL); }

// A WindowTest run inside a child process, on the working directory of
// the parent test instead of one of its own.
class Lomek_child : public WindowTest {
 public:
  explicit Lomek_child(const std::string& dir) {
    const std::string own = dir_.path();
    if (chdir(dir.c_str()) != 0) _exit(90);
    rmdir(own.c_str());
  }
  void TestBody() override {}
  void Begin() {
    if (!GUI_READY()) _exit(kChildNoDisplay);
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(91);
    SetUp();
  }
  using WindowTest::book;
  using WindowTest::DrillButton;
  using WindowTest::Press;
  using WindowTest::RestartLomek;
  using WindowTest::EndLomek;
};

// Runs `body` in a child process, again when the child could not open the
// display. Returns its exit status, or 1000 plus the signal that ended it.
int InChild(const std::function<void()>& body) {
  int ended = kChildNoDisplay;
  for (int start = 0; start < kChildStarts && ended == kChildNoDisplay; start++) {
    if (start > 0) usleep(200 * 1000);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      body();
      _exit(kChildDone);
    }
    int status = 0;
    EXPECT_EQ(pid, waitpid(pid, &status, 0));
    ended = WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : WEXITSTATUS(status);
  }
  return ended;
}

void AppendTo(const std::string& path, const std::string& text) {
  WriteFileBytes(path, (FileExists(path) ? ReadFileBytes(path) : std::string()) + text);
}

// The presses of one drill: 'r' reveal, then R right, W wrong, S skip; 'u'
// the undo (a middle press on a question).
void Drill(Lomek_child& lomek, const std::string& presses) {
  for (char p : presses) {
    switch (p) {
      case 'R': lomek.Press(1); lomek.Press(1); break;
      case 'W': lomek.Press(1); lomek.Press(3); break;
      case 'S': lomek.Press(1); lomek.Press(2); break;
      case 'u': lomek.Press(2); break;
    }
  }
}

// The presses of the two drills of a session.
constexpr const char* kFirstDrill = "RWuSWRRW";
constexpr const char* kSecondDrill = "WRSuRWRW";

// The whole session: a special lesson of new words from de and es,
// drilled and recorded with Next; then lesson 1 (de), drilled and
// recorded. After the first recording the statistics files are copied to
// "after_first.<name>" when `snapshot`. With `stop_drill` 1 or 2, that
// drill takes only its first `presses` presses and is the last. Every
// question is answered Yes unless it is the record question and
// `kill_in_question` is set: then the process kills itself there.
void Session(Lomek_child& lomek, bool snapshot, bool kill_in_question, int stop_drill = 0, size_t presses = 0) {
  SET_DIALOG_RESPONDER([kill_in_question](const Dialog_request& r) {
    if (r.kind == Dialog_kind::question_record && kill_in_question) raise(SIGKILL);
    return r.kind == Dialog_kind::message_info || r.kind == Dialog_kind::message_warning ||
                   r.kind == Dialog_kind::message_error
               ? Dialog_answer::ok
               : Dialog_answer::yes;
  });
  RUN_COMMAND_TEXT("!new", &lomek.book());
  lomek.Press(1);
  lomek.Press(1);
  Drill(lomek, std::string(kFirstDrill).substr(0, stop_drill == 1 ? presses : std::string::npos));
  gtk_button_clicked(GTK_BUTTON(lomek.DrillButton("Next")));
  if (stop_drill == 1) return;
  if (snapshot) {
    for (const char* name : {"de.txt", "es.txt"}) {
      WriteFileBytes(std::string("after_first.") + name, ReadFileBytes(std::string("IDX1/idx1_") + name));
    }
  }
  // Next led to lesson 1's first page.
  lomek.Press(1);
  lomek.Press(1);
  Drill(lomek, std::string(kSecondDrill).substr(0, stop_drill == 2 ? presses : std::string::npos));
  gtk_button_clicked(GTK_BUTTON(lomek.DrillButton("Next")));
}

// A fresh store in `dir`: the three lessons of the window tests, their
// configuration and the padded journal.
void MakeStore(const std::string& dir) {
  mkdir(dir.c_str(), 0755);
  mkdir((dir + "/lessons").c_str(), 0755);
  std::string pages = "Pages :>";
  for (const Test_lesson& lesson : THREE_LESSONS()) {
    WriteFileBytes(dir + "/" + lesson.path, lesson.text);
    pages += " " + lesson.path;
  }
  WriteFileBytes(dir + "/lomek.conf", "# lomek journal test\n" + pages + " <:\n");
  WriteFileBytes(dir + "/" + kJournalFile, std::string(kJournalPadding, 'x') + "\n");
}

// Starts lomek twice in `dir`: the first start's recovery question gets
// `answer`, the second must ask nothing. Each question is written to
// "asked" with the number of the start.
int Restart(const std::string& dir, Dialog_answer answer) {
  return InChild([&] {
    Lomek_child lomek(dir);
    lomek.Begin();
    int start = 1;
    SET_DIALOG_RESPONDER([&start, answer](const Dialog_request& r) {
      AppendTo("asked", std::to_string(start) + " " + r.text + "\n");
      return r.kind == Dialog_kind::question_yes_default ? answer : Dialog_answer::ok;
    });
    lomek.RestartLomek();
    lomek.EndLomek();
    start = 2;
    lomek.RestartLomek();
    lomek.EndLomek();
  });
}

// What the question should say when the journal `bytes` was cut after
// `cut` bytes: the last drill begun, its name, date and time from its D
// line and its answers counted from the lines after it (an undo takes back
// the last right or wrong one); "" when that drill is closed or has no
// answer left. A drill whose recording had begun (a B line) is not asked
// about: a box says that its recording is finished.
std::string ExpectedQuestion(const std::string& bytes, size_t cut) {
  std::vector<std::vector<std::string>> lines;
  size_t from = 0;
  for (size_t at = bytes.find('\n'); at != std::string::npos && at < cut; at = bytes.find('\n', from)) {
    std::vector<std::string> fields;
    std::string line = bytes.substr(from, at - from);
    size_t f = 0;
    for (size_t t = line.find('\t'); t != std::string::npos; t = line.find('\t', f)) {
      fields.push_back(line.substr(f, t - f));
      f = t + 1;
    }
    fields.push_back(line.substr(f));
    lines.push_back(fields);
    from = at + 1;
  }
  std::vector<std::string> d;
  int right = 0, wrong = 0;
  char last = 0;
  bool begun = false;
  for (const std::vector<std::string>& l : lines) {
    if (l[0] == "D") {
      d = l;
      right = wrong = 0;
      last = 0;
      begun = false;
    } else if (l[0] == "B") {
      begun = true;
    } else if (l[0] == "O") {
      d.clear();
    } else if (l[0] == "M" && (l[6] == "R" || l[6] == "W")) {
      last = l[6][0];
      (last == 'R' ? right : wrong)++;
    } else if (l[0] == "U" && last != 0) {
      (last == 'R' ? right : wrong)--;
      last = 0;
    }
  }
  if (d.empty() || right + wrong == 0) return "";
  if (begun) {
    return "The drill of lesson " + d[5] + " of " + d[1] + " " + d[2] +
           " was being recorded when lomek stopped: its recording is finished now (" +
           std::to_string(right + wrong) + " answers).";
  }
  return "The drill of lesson " + d[5] + " of " + d[1] + " " + d[2] + " ended without being recorded: " +
         std::to_string(right + wrong) + " answers (" + std::to_string(right) + " right, " +
         std::to_string(wrong) + " wrong). Record them now?";
}

std::string StatsOf(const std::string& dir, const char* name) {
  return ReadFileBytes(dir + "/IDX1/idx1_" + name);
}

class JournalRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    // The unkilled run: the statistics after each recording, and the
    // journal whose lines are the places to kill at.
    MakeStore(base("reference"));
    ASSERT_EQ(kChildDone, InChild([this] {
                Lomek_child lomek(base("reference"));
                lomek.Begin();
                lomek.RestartLomek();
                Session(lomek, true, false);
                lomek.EndLomek();
              }));
    journal_ = ReadFileBytes(base("reference") + "/" + kJournalFile);
    for (const char* name : {"de.txt", "es.txt"}) {
      first_[name] = ReadFileBytes(base("reference") + "/after_first." + name);
      both_[name] = StatsOf(base("reference"), name);
    }
  }

  std::string base(const std::string& name) { return dir_.path() + "/" + name; }

  // Drills in a fresh store `dir`, the process killed when the journal
  // would pass `limit` bytes (or in the record question with `limit` 0).
  void KilledRun(const std::string& dir, size_t limit) {
    MakeStore(dir);
    const int ended = InChild([&] {
      Lomek_child lomek(dir);
      lomek.Begin();
      lomek.RestartLomek();
      if (freopen("/dev/null", "w", lomek.book().fp_log) == nullptr) _exit(92);
      signal(SIGXFSZ, KillSelf);
      if (limit > 0) {
        struct rlimit r = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        setrlimit(RLIMIT_FSIZE, &r);
      }
      Session(lomek, false, limit == 0);
    });
    ASSERT_EQ(1000 + SIGKILL, ended) << "limit " << limit;
  }

  TempDir dir_{false};
  std::string journal_;
  std::map<std::string, std::string> first_;
  std::map<std::string, std::string> both_;
};

TEST_F(JournalRecovery, EveryKillIsOfferedOnceAndYesRecordsAsTheUnkilledRun) {
  // The reference journal holds both drills, recorded.
  std::string letters;
  for (const Trf_journal_event& e : READ_JOURNAL(base("reference") + "/" + kJournalFile)) letters += e.letter;
  ASSERT_EQ(2u, std::count(letters.begin(), letters.end(), 'O')) << letters;
  // The special lesson replaces de's and es's files, lesson 1 de's.
  ASSERT_EQ(3u, std::count(letters.begin(), letters.end(), 'C')) << letters;

  // One kill at each line of the journal after the padding: the line that
  // would cross the limit is never written.
  std::vector<size_t> cuts;
  for (size_t at = journal_.find('\n', kJournalPadding); at + 1 < journal_.size(); at = journal_.find('\n', at + 1)) {
    cuts.push_back(at + 1);
  }
  int n = 0;
  for (size_t cut : cuts) {
    SCOPED_TRACE("killed before journal byte " + std::to_string(cut) + ": " +
                 Printable(journal_.substr(cut, journal_.find('\n', cut) - cut)));
    const std::string dir = base("cut" + std::to_string(n++));
    KilledRun(dir, cut);
    const std::string killed_journal = ReadFileBytes(dir + "/" + kJournalFile);
    EXPECT_EQ(cut, killed_journal.size());
    // The date and time in the question are those of the killed run.
    const std::string question = ExpectedQuestion(killed_journal, killed_journal.size());
    ASSERT_EQ(kChildDone, Restart(dir, Dialog_answer::yes));
    const std::string asked = FileExists(dir + "/asked") ? ReadFileBytes(dir + "/asked") : "";
    EXPECT_EQ(question.empty() ? "" : "1 " + question + "\n", asked);
    // The unkilled run's Yes after the same answers: the drill cut is the
    // last one, with the presses the journal holds.
    int drill = 0;
    size_t presses = 0;
    for (size_t at = 0; at < cut; at = journal_.find('\n', at) + 1) {
      if (journal_[at] == 'D') {
        ++drill;
        presses = 0;
      }
      if (journal_[at] == 'M' || journal_[at] == 'U') ++presses;
    }
    // Killed at the first drill's start: that drill with no answer.
    if (drill == 0) drill = 1;
    const std::string same = base("same" + std::to_string(n));
    MakeStore(same);
    ASSERT_EQ(kChildDone, InChild([&] {
                Lomek_child lomek(same);
                lomek.Begin();
                lomek.RestartLomek();
                Session(lomek, false, false, drill, presses);
                lomek.EndLomek();
              }));
    for (const char* name : {"de.txt", "es.txt"}) {
      EXPECT_TRUE(SameBytes(StatsOf(same, name), StatsOf(dir, name))) << name;
    }
    if (journal_.compare(cut, 2, "O\t") == 0) {
      // Killed after the drill's last file was written: nothing is counted
      // twice.
      for (const char* name : {"de.txt", "es.txt"}) {
        EXPECT_TRUE(SameBytes(drill == 1 ? first_[name] : both_[name], StatsOf(dir, name))) << name;
      }
    }
  }
  EXPECT_GT(cuts.size(), 20u);
}

TEST_F(JournalRecovery, AKillInTheRecordQuestionIsOfferedAndRecorded) {
  const std::string dir = base("question");
  KilledRun(dir, 0);
  ASSERT_EQ(kChildDone, Restart(dir, Dialog_answer::yes));
  const std::string asked = ReadFileBytes(dir + "/asked");
  EXPECT_EQ(0u, asked.find("1 The drill of lesson !new of ")) << asked;
  EXPECT_NE(std::string::npos, asked.find("ended without being recorded: 5 answers (3 right, 2 wrong). Record them now?\n"))
      << asked;
  for (const char* name : {"de.txt", "es.txt"}) EXPECT_TRUE(SameBytes(first_[name], StatsOf(dir, name))) << name;
}

TEST_F(JournalRecovery, NoLeavesTheFilesAndIsNeverAskedAgain) {
  // Killed after the second drill's fourth line of answers.
  size_t second = journal_.find("\nO\t") + 1;
  size_t cut = second;
  for (int i = 0; i < 6; ++i) cut = journal_.find('\n', cut) + 1;
  const std::string dir = base("no");
  KilledRun(dir, cut);
  ASSERT_EQ(kChildDone, Restart(dir, Dialog_answer::no));
  const std::string asked = ReadFileBytes(dir + "/asked");
  EXPECT_EQ(0u, asked.find("1 The drill of lesson de of ")) << asked;
  EXPECT_EQ(std::string::npos, asked.find("\n2 ")) << asked;
  for (const char* name : {"de.txt", "es.txt"}) EXPECT_TRUE(SameBytes(first_[name], StatsOf(dir, name))) << name;
  EXPECT_NE(std::string::npos, ReadFileBytes(dir + "/" + kJournalFile).rfind("O\tdiscarded\n"));
}

// The recovery in this process, without killing: a drill left without an
// outcome is what a process that died leaves in the journal.
using JournalRecoveryInWindow = WindowTest;

std::vector<Test_lesson> WithFrench() {
  std::vector<Test_lesson> lessons = THREE_LESSONS();
  lessons.push_back({"lessons/fr.txt", "!# fr\n# le chien *\nQ> dog\nR> le chien\n"});
  return lessons;
}

TEST_F(JournalRecoveryInWindow, ADrillWhoseLessonIsGoneIsKeptUntilItsLessonIsBack) {
  // A drill of lesson 4 (fr), one wrong answer, and no outcome.
  StartLomek(WithFrench());
  RUN_COMMAND_TEXT("4", &book());
  Press(1);
  Press(1);
  Press(1);
  Press(3);
  const std::string fresh = Stats("fr.txt");
  EndLomek();

  // Started without fr: the offer, then a box that says it is kept.
  answer_ = Dialog_answer::yes;
  StartLomek();
  ASSERT_EQ(2u, asked_.size());
  EXPECT_EQ(Dialog_kind::question_yes_default, asked_[0].kind);
  // The offer is about the drill's lesson, not the one shown.
  EXPECT_EQ("lomek \xE2\x80\x94 fr", asked_[0].title);
  EXPECT_EQ(Dialog_kind::message_warning, asked_[1].kind);
  EXPECT_EQ("lomek", asked_[1].title);
  EXPECT_NE(std::string::npos, asked_[1].text.find("drill of lesson fr")) << asked_[1].text;
  EXPECT_NE(std::string::npos, asked_[1].text.find("kept")) << asked_[1].text;
  ASSERT_TRUE(JOURNAL_OPEN_DRILL(READ_JOURNAL(kJournalFile)));

  // Another drill, recorded, in between does not end it.
  Press(1);
  Press(1);
  Press(1);
  Press(1);
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  std::vector<Trf_open_drill> open = JOURNAL_OPEN_DRILLS(READ_JOURNAL(kJournalFile));
  ASSERT_EQ(1u, open.size());
  EXPECT_EQ("fr", open[0].start.name);
  EndLomek();

  // With fr back, the next start offers it again and Yes records it.
  asked_.clear();
  StartLomek(WithFrench());
  ASSERT_EQ(1u, asked_.size());
  EXPECT_NE(std::string::npos, asked_[0].text.find("The drill of lesson fr of ")) << asked_[0].text;
  EXPECT_TRUE(JOURNAL_OPEN_DRILLS(READ_JOURNAL(kJournalFile)).empty());
  const std::string recorded = Stats("fr.txt");
  EXPECT_NE(fresh, recorded);
  EXPECT_NE(std::string::npos, recorded.find("     1      ;")) << recorded;
  // Asked once.
  asked_.clear();
  RestartLomek();
  EXPECT_TRUE(asked_.empty());
}

TEST_F(JournalRecoveryInWindow, AJournalThatCannotBeWrittenIsSaidOnceInABox) {
  // The journal's name is taken by a directory: no line can be written.
  ASSERT_EQ(0, mkdir(kJournalFile, 0755));
  StartLomek();
  Press(1);
  Press(1);  // the drill begins: its first line fails
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(Dialog_kind::message_warning, asked_[0].kind);
  EXPECT_NE(std::string::npos, asked_[0].text.find("the journal lomek_journal cannot be written")) << asked_[0].text;
  const std::string progress = gtk_label_get_text(GTK_LABEL(book().progress_label));
  EXPECT_NE(std::string::npos, progress.find("answers not protected: the journal lomek_journal cannot be written"))
      << progress;
  Press(1);
  Press(1);
  Press(1);
  Press(3);
  EXPECT_EQ(1u, asked_.size()) << "said once";
  EXPECT_EQ(kStageDrill, book().start_lesson) << "the drill goes on";
}

}  // namespace

// lomek.x as a person starts it: the demo store is copied into a fresh
// working directory, lomek.x runs there on an X server of the test's own,
// a lesson number is typed into the command entry and the answer button is
// clicked (xdotool) until the drill of that lesson has started; a
// screenshot of the screen is left in the build directory.
//
// The server is the test's own (not the display of the other tests) because
// the clicks go to screen positions: no window of a test running at the
// same time may lie over lomek's.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kScreenshotName = "lomek_demo_screenshot.xwd";
// The demo's lesson 2 and its alias, as its lomek.conf lists them.
constexpr const char* kLessonTyped = "2";
constexpr const char* kAliasOfLesson = "*es ";
// Generous limits: a sanitizer build starts and draws slowly.
constexpr auto kWindowWait = std::chrono::seconds(60);
constexpr auto kAfterClick = std::chrono::milliseconds(1500);
constexpr int kMaxAnswerClicks = 8;
// The progress line under the drill row takes about this many pixels at
// the bottom of the left half.
constexpr int kProgressLineHeight = 20;

bool HAVE(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Standard output of a shell command.
std::string RUN(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The environment of this process with `overrides` in place.
std::vector<std::string> ENVIRONMENT_WITH(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; e++) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    if (overrides.count(name) == 0) env.push_back(entry);
  }
  for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
  return env;
}

// Starts `argv` in `cwd` with `env`, its standard output and error going to
// `output`. Returns the child's pid, or -1.
pid_t SPAWN(const std::vector<std::string>& argv, const std::string& cwd, const std::vector<std::string>& env,
            const std::string& output, int keep_fd = -1) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid != 0) return pid;
  int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
  }
  if (keep_fd >= 0) fcntl(keep_fd, F_SETFD, 0);
  if (chdir(cwd.c_str()) != 0) _exit(127);
  execve(args[0], args.data(), envp.data());
  _exit(127);
}

void STOP_CHILD(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; i++) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The "Width_pix_vocab :> N <:" setting of a configuration file: the
// divider position, which is the right edge of the card pane's half.
int DIVIDER_OF(const std::string& conf) {
  std::smatch m;
  if (std::regex_search(conf, m, std::regex("Width_pix_vocab *:> *([0-9]+)"))) return std::stoi(m[1]);
  return 600;
}

class DemoProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
      if (!HAVE(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    const char* bin = std::getenv("LOMEK_BINARY_DIR");
    const char* src = std::getenv("LOMEK_SOURCE_DIR");
    ASSERT_NE(bin, nullptr);
    ASSERT_NE(src, nullptr);
    binary_dir = bin;
    program = binary_dir + "/lomek.x";
    if (!fs::exists(program)) GTEST_SKIP() << program << " is not built";

    fs::copy(std::string(src) + "/demo", work.path(), fs::copy_options::recursive);
    fs::copy_file(program, work.file("lomek.x"));
    WriteFileBytes(work.file("asound.conf"), "pcm.!default { type null }\n");
    StartServer();
  }

  void TearDown() override {
    STOP_CHILD(lomek);
    STOP_CHILD(server);
  }

  // An X server of the test's own; its display number comes back through
  // a pipe once it accepts connections.
  void StartServer() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string xvfb = RUN("command -v Xvfb");
    xvfb.erase(xvfb.find_last_not_of("\n") + 1);
    server = SPAWN({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                   work.path(), ENVIRONMENT_WITH({}), work.file("xvfb.out"), fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << ReadFileBytes(work.file("xvfb.out"));
    display = ":" + number;
  }

  std::string X(const std::string& args) { return RUN("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null"); }

  void Click(int x, int y) {
    X("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::this_thread::sleep_for(kAfterClick);
  }

  std::string Gene() { return FileExists(work.file("idx1_gene")) ? ReadFileBytes(work.file("idx1_gene")) : ""; }

  // The mapped windows of lomek.x, one id a line.
  std::vector<std::string> Windows() {
    std::vector<std::string> ids;
    const std::string out = X("search --onlyvisible --pid " + std::to_string(lomek));
    for (size_t at = 0; at < out.size();) {
      size_t end = out.find('\n', at);
      if (end == std::string::npos) end = out.size();
      if (end > at) ids.push_back(out.substr(at, end - at));
      at = end + 1;
    }
    return ids;
  }

  // Waits (kWindowWait at most) until lomek.x shows `count` windows; their
  // ids, or fewer when they did not come.
  std::vector<std::string> WaitForWindows(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kWindowWait;
    std::vector<std::string> ids = Windows();
    while (ids.size() < count && std::chrono::steady_clock::now() < deadline &&
           waitpid(lomek, nullptr, WNOHANG) != lomek) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ids = Windows();
    }
    return ids;
  }

  // The answer lines ("M") of the journal.
  int JournalMarkings() {
    if (!FileExists(work.file("lomek_journal"))) return 0;
    const std::string journal = ReadFileBytes(work.file("lomek_journal"));
    int count = journal.compare(0, 2, "M\t") == 0 ? 1 : 0;
    for (size_t at = journal.find("\nM\t"); at != std::string::npos; at = journal.find("\nM\t", at + 1)) count++;
    return count;
  }

  TempDir work;
  std::string binary_dir;
  std::string program;
  std::string display;
  pid_t server = -1;
  pid_t lomek = -1;
};

TEST_F(DemoProcessTest, LessonTypedInTheEntryIsDrilledAfterClicksOnTheAnswerButton) {
  lomek = SPAWN({"./lomek.x"}, work.path(),
                ENVIRONMENT_WITH({{"DISPLAY", display}, {"ALSA_CONFIG_PATH", work.file("asound.conf")}}),
                work.file("lomek.out"));
  ASSERT_GT(lomek, 0);

  // The main window, once it is mapped.
  std::string window;
  auto deadline = std::chrono::steady_clock::now() + kWindowWait;
  while (window.empty() && std::chrono::steady_clock::now() < deadline) {
    ASSERT_NE(waitpid(lomek, nullptr, WNOHANG), lomek) << "lomek.x ended:\n" << ReadFileBytes(work.file("lomek.out"));
    window = X("search --onlyvisible --pid " + std::to_string(lomek));
    window = window.substr(0, window.find('\n'));
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_FALSE(window.empty()) << "no window appeared:\n" << ReadFileBytes(work.file("lomek.out"));

  std::map<std::string, int> geometry;
  std::string shell = X("getwindowgeometry --shell " + window);
  for (const char* key : {"X", "Y", "WIDTH", "HEIGHT"}) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(shell, m, std::regex(std::string("\\b") + key + "=([0-9]+)"))) << shell;
    geometry[key] = std::stoi(m[1]);
  }
  const int divider = DIVIDER_OF(ReadFileBytes(work.file("lomek.conf")));
  std::this_thread::sleep_for(kAfterClick);

  // The command entry runs along the top of the left half; the answer
  // button ends the drill row, above the progress line, at the bottom right
  // of that half.
  Click(geometry["X"] + divider / 2, geometry["Y"] + 16);
  X(std::string("type --delay 50 ") + kLessonTyped);
  X("key Return");
  std::this_thread::sleep_for(kAfterClick);

  const int answer_x = geometry["X"] + divider - 40;
  const int answer_y = geometry["Y"] + geometry["HEIGHT"] - 18 - kProgressLineHeight;
  // Two presses take the first page to the drill (a press during the
  // release pause of the previous one is dropped, so press until it runs).
  for (int i = 0; i < kMaxAnswerClicks && Gene().empty(); i++) Click(answer_x, answer_y);

  const std::string screenshot = binary_dir + "/" + kScreenshotName;
  RUN("DISPLAY=" + display + " xwd -root -silent -out '" + screenshot + "'");
  EXPECT_TRUE(FileExists(screenshot));

  ASSERT_NE(waitpid(lomek, nullptr, WNOHANG), lomek) << "lomek.x ended:\n" << ReadFileBytes(work.file("lomek.out"));
  std::string gene = Gene();
  ASSERT_FALSE(gene.empty()) << "no drill started; screenshot in " << screenshot;
  // The drill is that of the lesson typed (lomek opened on lesson 1).
  EXPECT_NE(gene.find(kAliasOfLesson), std::string::npos) << gene;
  EXPECT_NE(ReadFileBytes(work.file("lomek_log")).find("INIT_LESSON of lesson 2 done"), std::string::npos);
}

// Quit after a drill, as a person ends the day: the record question's Yes
// records the drill, and once the window has gone the process has ended
// too, its files whole: the session state file, the statistics, the
// journal and the log.
TEST_F(DemoProcessTest, QuitAfterADrillEndsTheProcessWithItsFilesWhole) {
  constexpr int kMarkings = 3;
  // Longer than the pause after a press, during which a key is dropped.
  constexpr auto kKeyGap = std::chrono::milliseconds(400);
  constexpr auto kEndWait = std::chrono::seconds(60);
  lomek = SPAWN({"./lomek.x"}, work.path(),
                ENVIRONMENT_WITH({{"DISPLAY", display}, {"ALSA_CONFIG_PATH", work.file("asound.conf")}}),
                work.file("lomek.out"));
  ASSERT_GT(lomek, 0);
  const std::vector<std::string> shown = WaitForWindows(1);
  ASSERT_EQ(1u, shown.size()) << ReadFileBytes(work.file("lomek.out"));
  const std::string window = shown[0];
  const std::string stats = ReadFileBytes(work.file("IDX1/idx1_german.txt"));

  // "1" is the left button: on through the two pages, then reveal and
  // right, card after card; a key that falls into the pause is dropped,
  // and the next one does its work.
  const auto deadline = std::chrono::steady_clock::now() + kEndWait;
  while (JournalMarkings() < kMarkings && std::chrono::steady_clock::now() < deadline) {
    X("key --window " + window + " 1");
    std::this_thread::sleep_for(kKeyGap);
  }
  ASSERT_EQ(kMarkings, JournalMarkings()) << ReadFileBytes(work.file("lomek.out"));

  X("key --window " + window + " ctrl+q");
  const std::vector<std::string> with_question = WaitForWindows(2);
  ASSERT_EQ(2u, with_question.size()) << "no record question";
  const std::string question = with_question[0] == window ? with_question[1] : with_question[0];
  X("key --window " + question + " Return");

  int status = -1;
  pid_t ended = 0;
  while (ended != lomek && std::chrono::steady_clock::now() < deadline) {
    ended = waitpid(lomek, &status, WNOHANG);
    if (ended != lomek) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(lomek, ended) << "lomek.x still runs after Quit";
  lomek = -1;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_TRUE(Windows().empty());

  // The session state file: six lines, lesson 1 in QR.
  const std::string state = ReadFileBytes(work.file("Lomek_last_state"));
  EXPECT_EQ(0u, state.find("  1    Last lesson\n  1   Sense of Q and R \n")) << state;
  EXPECT_EQ(6, std::count(state.begin(), state.end(), '\n')) << state;
  // The drill is recorded: the statistics changed, line for line.
  const std::string after = ReadFileBytes(work.file("IDX1/idx1_german.txt"));
  EXPECT_NE(stats, after);
  EXPECT_EQ(std::count(stats.begin(), stats.end(), '\n'), std::count(after.begin(), after.end(), '\n'));
  const std::string journal = ReadFileBytes(work.file("lomek_journal"));
  const std::string recorded = "\nO\trecorded\n";
  ASSERT_GE(journal.size(), recorded.size());
  EXPECT_EQ(recorded, journal.substr(journal.size() - recorded.size())) << journal;
  EXPECT_NE(std::string::npos, ReadFileBytes(work.file("lomek_log")).find("RECORD_LESSON 1 DONE  nb_errors=0\n"));
}

}  // namespace

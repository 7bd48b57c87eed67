// --help, --version and an unknown option of lomek.x: answered before the
// start-up, from any directory and under any program name, reading and
// writing nothing; GTK's options and every other argument are left to the
// start-up.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lomek_version.h"
#include "support/test_support.h"

namespace {

TEST(CommandLine, HelpVersionAndUnknownOptionsAreAnswered) {
  struct Case {
    std::vector<const char*> argv;
    bool answered;
    std::string text;
    bool to_stderr;
    int status;
  };
  const std::string version = std::string("lomek ") + kLomekVersion + "\n";
  auto unknown = [](const std::string& option) { return "lomek.x: unknown option " + option + "\n" + LOMEK_USAGE(); };
  const std::vector<Case> cases = {
      {{"./lomek.x"}, false, "", false, 0},
      {{"./lomek.x", "--version"}, true, version, false, 0},
      {{"/usr/bin/lomek.x", "--version", "more"}, true, version, false, 0},
      {{"./lomek.x", "--help"}, true, LOMEK_USAGE(), false, 0},
      {{"lomek", "--help"}, true, LOMEK_USAGE(), false, 0},
      {{"./lomek.x", "--help", "--frobnicate"}, true, LOMEK_USAGE(), false, 0},
      // Anything else that looks like an option is named before the usage.
      {{"./lomek.x", "--frobnicate"}, true, unknown("--frobnicate"), true, kExitUsage},
      {{"./lomek.x", "-v"}, true, unknown("-v"), true, kExitUsage},
      {{"./lomek.x", "--versions"}, true, unknown("--versions"), true, kExitUsage},
      {{"./lomek.x", "-"}, true, unknown("-"), true, kExitUsage},
      {{"./lomek.x", "store", "--frobnicate", "-x"}, true, unknown("--frobnicate"), true, kExitUsage},
      {{"./lomek.x", "--display=:1", "--sync", "--frob"}, true, unknown("--frob"), true, kExitUsage},
      {{"./lomek.x", "--displayx"}, true, unknown("--displayx"), true, kExitUsage},
      {{"./lomek.x", "--display-x=:1"}, true, unknown("--display-x=:1"), true, kExitUsage},
      // GTK's own options are gtk_init's, an argument without "-" is left
      // to the start-up, and so is everything after "--".
      {{"./lomek.x", "--display", ":1", "--name=lomek", "--class", "Lomek", "--gtk-module=m"}, false, "", false, 0},
      {{"./lomek.x", "--g-fatal-warnings", "--gdk-debug=all"}, false, "", false, 0},
      {{"./lomek.x", "store", "--version"}, false, "", false, 0},
      {{"./lomek.x", "--", "-x"}, false, "", false, 0},
      {{"./lomek.x", ""}, false, "", false, 0},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    std::optional<Command_line_answer> answer = COMMAND_LINE_ANSWER(static_cast<int>(c.argv.size()), argv.data());
    std::string shown;
    for (size_t i = 1; i < c.argv.size(); i++) shown += std::string(" '") + c.argv[i] + "'";
    ASSERT_EQ(c.answered, answer.has_value()) << shown;
    if (answer) {
      EXPECT_EQ(c.text, answer->text) << shown;
      EXPECT_EQ(c.to_stderr, answer->to_stderr) << shown;
      EXPECT_EQ(c.status, answer->status) << shown;
    }
  }
  EXPECT_EQ(0u, LOMEK_USAGE().find("Usage: lomek.x\n"));
}

struct Shell_run {
  int status;
  std::string out;  // standard output
  std::string err;  // standard error
};

Shell_run RunIn(const std::string& dir, const std::string& command) {
  TempDir outputs;
  int raw = std::system(
      ("cd '" + dir + "' && " + command + " >'" + outputs.file("out") + "' 2>'" + outputs.file("err") + "'").c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(outputs.file("out")),
          ReadFileBytes(outputs.file("err"))};
}

// The built program in an empty directory: no lomek.conf, so any start
// would stop; --help and --version answer and leave the directory empty.
TEST(CommandLine, TheProgramAnswersInAnEmptyDirectoryAndLeavesItEmpty) {
  const char* bin = std::getenv("LOMEK_BINARY_DIR");
  ASSERT_NE(nullptr, bin);
  const std::string program = std::string(bin) + "/lomek.x";
  if (!FileExists(program)) GTEST_SKIP() << program << " is not built";
  TempDir empty;
  // A name without ".x" too: the answer comes before that check.
  std::filesystem::create_symlink(program, empty.file("other-name"));
  Shell_run version = RunIn(empty.path(), "'" + program + "' --version");
  EXPECT_EQ(0, version.status);
  EXPECT_EQ(std::string("lomek ") + kLomekVersion + "\n", version.out);
  EXPECT_EQ("", version.err);
  Shell_run help = RunIn(empty.path(), "./other-name --help");
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(LOMEK_USAGE(), help.out);
  EXPECT_EQ("", help.err);
  // An unknown option: named on standard error before the usage.
  Shell_run unknown = RunIn(empty.path(), "./other-name --frobnicate");
  EXPECT_EQ(2, unknown.status);
  EXPECT_EQ("", unknown.out);
  EXPECT_EQ("lomek.x: unknown option --frobnicate\n" + LOMEK_USAGE(), unknown.err);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(empty.path())) left.push_back(e.path().filename());
  EXPECT_EQ(std::vector<std::string>{"other-name"}, left);
  // Without them, the start-up runs as always and stops on the missing
  // configuration.
  Shell_run plain = RunIn(empty.path(), "'" + program + "'");
  EXPECT_EQ(1, plain.status);
  EXPECT_NE(std::string::npos, plain.out.find("file ./lomek.conf unreachable stop")) << plain.out << plain.err;
}

}  // namespace

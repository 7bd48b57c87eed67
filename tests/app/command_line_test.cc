// --help and --version of lomek.x: answered before the start-up, from any
// directory and under any program name, reading and writing nothing; every
// other argument is left to the start-up.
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

TEST(CommandLine, OnlyHelpAndVersionInTheFirstPlaceAreAnswered) {
  struct Case {
    std::vector<const char*> argv;
    bool answered;
    std::string text;
  };
  const std::string version = std::string("lomek ") + kLomekVersion + "\n";
  const std::vector<Case> cases = {
      {{"./lomek.x"}, false, ""},
      {{"./lomek.x", "--version"}, true, version},
      {{"/usr/bin/lomek.x", "--version", "more"}, true, version},
      {{"./lomek.x", "--help"}, true, LOMEK_USAGE()},
      {{"lomek", "--help"}, true, LOMEK_USAGE()},
      {{"./lomek.x", "-v"}, false, ""},
      {{"./lomek.x", "store", "--version"}, false, ""},
      {{"./lomek.x", "--versions"}, false, ""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    std::optional<std::string> answer = COMMAND_LINE_ANSWER(static_cast<int>(c.argv.size()), argv.data());
    std::string shown = c.argv.size() > 1 ? c.argv[1] : "(none)";
    ASSERT_EQ(c.answered, answer.has_value()) << shown;
    if (answer) {
      EXPECT_EQ(c.text, *answer) << shown;
    }
  }
  EXPECT_EQ(0u, LOMEK_USAGE().find("Usage: lomek.x\n"));
}

struct Shell_run {
  int status;
  std::string out;
};

Shell_run RunIn(const std::string& dir, const std::string& command) {
  TempDir outputs;
  int raw = std::system(("cd '" + dir + "' && " + command + " >'" + outputs.file("out") + "' 2>&1").c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(outputs.file("out"))};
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
  Shell_run help = RunIn(empty.path(), "./other-name --help");
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(LOMEK_USAGE(), help.out);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(empty.path())) left.push_back(e.path().filename());
  EXPECT_EQ(std::vector<std::string>{"other-name"}, left);
  // Without them, the start-up runs as always and stops on the missing
  // configuration.
  Shell_run plain = RunIn(empty.path(), "'" + program + "'");
  EXPECT_EQ(1, plain.status);
  EXPECT_NE(std::string::npos, plain.out.find("file ./lomek.conf unreachable stop")) << plain.out;
}

}  // namespace

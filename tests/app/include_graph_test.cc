// The include check of scripts/include_graph.sh: run over small source trees
// of its own, it refuses includes that run up the layers and include cycles
// between the files of one folder (x.h and x.cc being one module), and it
// passes the project's own tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace {

// Each case writes its files into a temporary directory beside a copy of the project's script,
// runs that copy, and compares the exit status and printed text held in a Check_run. The last test
// runs the script where it stands in the source tree instead. Both find the script through
// LOMEK_SOURCE_DIR and stop at once when that is unset or empty.
struct Check_run {
  int status;
  std::string out;
};

// The output goes to a directory separate from the tree under test, so the capture file never lies
// among the files being checked. The path is put in single quotes for the shell and so must not
// contain one itself.
Check_run RunCheck(const std::string& script) {
  TempDir outputs;
  const int raw = std::system(("sh '" + script + "' --check >'" + outputs.file("out") + "' 2>&1").c_str());
  // A shell ended by a signal has no exit status; -1 then matches neither the 0 nor the 1 that the
  // tests expect.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(outputs.file("out"))};
}

std::string SourceDir() {
  const char* src = std::getenv("LOMEK_SOURCE_DIR");
  return src != nullptr ? src : "";
}

struct Tree_case {
  const char* name;
  // Every path needs a folder, one level deep: only the part before the first slash is created.
  std::vector<std::pair<std::string, std::string>> files;  // path, content
  int status;
  std::string line;  // a line the check prints
};

const char* kPasses =
    "include_graph: every include runs down the layers, and the files of each folder include each other one way\n";

TEST(IncludeGraph, RefusesIncludeCyclesBetweenTheFilesOfOneFolder) {
  ASSERT_FALSE(SourceDir().empty());
  // In "three modules" the ring closes only because x.h and x.cc count as one: c.h includes a.h,
  // which is empty, while a.cc leads on to b.h.
  const std::vector<Tree_case> cases = {
      {"two headers",
       {{"util/a.h", "#include \"util/b.h\"\n"}, {"util/b.h", "#include \"util/a.h\"\n"}},
       1,
       "include cycle: util/a -> util/b -> util/a (util/a.h includes util/b.h; util/b.h includes util/a.h)\n"},
      {"each .cc includes the other's header",
       {{"util/a.h", ""},
        {"util/a.cc", "#include \"util/a.h\"\n#include \"util/b.h\"\n"},
        {"util/b.h", ""},
        {"util/b.cc", "#include \"util/b.h\"\n#include \"util/a.h\"\n"}},
       1,
       "include cycle: util/a -> util/b -> util/a (util/a.cc includes util/b.h; util/b.cc includes util/a.h)\n"},
      {"three modules",
       {{"drill/a.cc", "#include \"drill/b.h\"\n"},
        {"drill/b.cc", "  #  include \"drill/c.h\"  // spaced\n"},
        {"drill/c.h", "#include \"drill/a.h\"\n"},
        {"drill/a.h", ""}},
       1,
       "include cycle: drill/a -> drill/b -> drill/c -> drill/a (drill/a.cc includes drill/b.h; drill/b.cc "
       "includes drill/c.h; drill/c.h includes drill/a.h)\n"},
      {"a run against the layers",
       {{"util/a.cc", "#include \"store/a.h\"\n"}, {"store/a.h", ""}},
       1,
       "against the layers: util/a.cc includes store/a.h (util below store)\n"},
      {"one way, each file with its own header",
       {{"util/a.h", "#include \"util/b.h\"\n"},
        {"util/a.cc", "#include \"util/a.h\"\n#include \"util/b.h\"\n"},
        {"util/b.h", ""},
        {"util/b.cc", "#include \"util/b.h\"\n"}},
       0,
       kPasses},
      {"the same name in two folders",
       {{"store/a.cc", "#include \"store/a.h\"\n#include \"util/a.h\"\n"},
        {"store/a.h", ""},
        {"util/a.cc", "#include \"util/a.h\"\n#include \"util/b.h\"\n"},
        {"util/a.h", ""},
        {"util/b.cc", "#include \"util/b.h\"\n"},
        {"util/b.h", ""}},
       0,
       kPasses},
  };
  for (const Tree_case& c : cases) {
    TempDir tree;
    ASSERT_EQ(0, mkdir(tree.file("scripts").c_str(), 0755));
    // RunCheck passes no tree to the script, only the script's own path, so the copy has to sit
    // inside the small tree.
    WriteFileBytes(tree.file("scripts/include_graph.sh"),
                   ReadFileBytes(SourceDir() + "/scripts/include_graph.sh"));
    for (const auto& [path, content] : c.files) {
      const std::string folder = path.substr(0, path.find('/'));
      // The result is ignored because a folder's second file finds it already made: util/a.h
      // creates util, util/b.h gets EEXIST.
      mkdir(tree.file(folder).c_str(), 0755);
      WriteFileBytes(tree.file(path), content);
    }
    const Check_run run = RunCheck(tree.file("scripts/include_graph.sh"));
    EXPECT_EQ(c.status, run.status) << c.name << "\n" << run.out;
    EXPECT_NE(std::string::npos, run.out.find(c.line)) << c.name << "\n" << run.out;
    if (c.status == 0) {
      EXPECT_EQ(std::string::npos, run.out.find("include cycle")) << c.name << "\n" << run.out;
    }
  }
}

TEST(IncludeGraph, PassesTheProjectsOwnTree) {
  ASSERT_FALSE(SourceDir().empty());
  const Check_run run = RunCheck(SourceDir() + "/scripts/include_graph.sh");
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_NE(std::string::npos, run.out.find(kPasses)) << run.out;
}

}  // namespace

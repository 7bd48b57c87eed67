// Word lists imported into a store: the lesson in lessons/, its line in
// lomek.conf, what is printed, and every file of the store before and
// after compared byte for byte, for imports that land and for those that
// must leave the store as it was.
#include "import/import_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Runs whole imports against a small store in a temporary folder and judges them by three things:
// the status, the two output streams, and the files left behind. A test builds a request, lets
// Import call IMPORT_WORD_LIST with temporary files as its streams, and compares a snapshot of the
// store taken before with one taken after. The fixture points HOME into the temporary folder,
// because the messages depend on where the home folder is. The last test runs the built program
// through a shell instead, to cover its options and exit status.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Takes over the stream: it is closed here and must not be used afterwards. The rewind is needed
// because the import left the position at the end of what it wrote, where a read would find
// nothing.
std::string ReadAll(FILE* fp) {
  std::string text;
  rewind(fp);
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, fp)) > 0;) text.append(buffer, n);
  fclose(fp);
  return text;
}

// Standard output and standard error get a stream of their own, so a test can demand that one of
// them stayed empty. Both are read whatever the status is, which also closes them.
Outcome Import(const Import_request& request) {
  FILE* out = tmpfile();
  FILE* err = tmpfile();
  Outcome o;
  o.status = IMPORT_WORD_LIST(request, out, err);
  o.out = ReadAll(out);
  o.err = ReadAll(err);
  return o;
}

// Every file and folder under `dir`, by its path from there: a file with
// its bytes, a folder ending in "/" with none, a link as "-> target".
using Files = std::map<std::string, std::string>;
Files FilesIn(const std::string& dir) {
  Files files;
  namespace fs = std::filesystem;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(e.path(), dir).string();
    // Asked before is_directory, which follows links: a link to a folder would otherwise be
    // recorded as a plain folder and its target lost.
    if (e.is_symlink()) {
      files[name] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      // Folders are recorded even when empty, so that a lessons/ folder left by a failed import
      // shows up as a difference.
      files[name + "/"] = "";
    } else {
      files[name] = ReadFileBytes(e.path().string());
    }
  }
  return files;
}

// The aliases of the two lessons, de and es on their first lines, differ from those the imports
// ask for, so a new lesson keeps its plain alias unless a test arranges a clash.
constexpr const char* kGerman = "!# de\n####### German\nWords.\n#######\n\n# der Hund *\nQ> der Hund\nR> the dog\n";
constexpr const char* kSpanish = "!# es\n####### Spanish\nWords.\n#######\n\n# el perro *\nQ> el perro\nR> the dog\n";
// Stops right before the lesson list, so a test can append a list of its own. The comment that
// quotes ":>" and "<:" also checks that marks inside a comment are not taken for a value.
const std::string kConfHead =
    "# lomek's configuration. Every line that is not a comment\n"
    "# holds one setting; a value stands between \":>\" and \"<:\".\n"
    "Horiz_pix_total :> 1100 <:\n"
    "Font_lesson :> Sans 13 <:\n"
    "#\n"
    "# The lessons, numbered 1, 2 in this order.\n";
// Has to stay below kConfHead: both are built at start-up in the order they are defined, and this
// one copies the other.
const std::string kConf = kConfHead + "Which_lesson :>\n   lessons/german.txt\n   lessons/spanish.txt\n<:\n";

// Holds one temporary folder with two neighbours in it, home/ and store/, while the word lists lie
// beside them. HOME belongs to the whole process, so SetUp changes it and TearDown has to put it
// back for the tests that follow.
class StoreImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The home folder is a folder of the test, so that paths are shown as
    // they stand.
    const char* home = getenv("HOME");
    // Stays empty when HOME was not set at all, which TearDown must tell apart from a HOME that
    // was set to an empty text.
    if (home != nullptr) saved_home_ = home;
    home_ = Real(dir_.path()) + "/home";
    mkdir(home_.c_str(), 0755);
    setenv("HOME", home_.c_str(), 1);
    // Beside the home folder and not under it: a store under home is printed with "~", as the
    // default store's test shows, and the full paths expected elsewhere would not match.
    store_ = Real(dir_.path()) + "/store";
    ResetStore();
  }
  // The store of two lessons, german and spanish, afresh.
  void ResetStore() {
    // Also right on the first call, when there is no store yet, since remove_all does not treat a
    // missing path as an error. Clearing everything matters between cases, whose setups add
    // folders and delete files.
    std::filesystem::remove_all(store_);
    mkdir(store_.c_str(), 0755);
    mkdir((store_ + "/lessons").c_str(), 0755);
    WriteFileBytes(store_ + "/lessons/german.txt", kGerman);
    WriteFileBytes(store_ + "/lessons/spanish.txt", kSpanish);
    WriteFileBytes(store_ + "/lomek.conf", kConf);
  }
  void TearDown() override {
    if (saved_home_) {
      setenv("HOME", saved_home_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }
  // Resolves links in the path, and gives the path back unchanged when realpath fails, as it does
  // for a path that does not exist. That is why it is applied to the temporary folder, which
  // exists, before "/home" or "/store" is appended.
  static std::string Real(const std::string& path) {
    char real[PATH_MAX];
    return realpath(path.c_str(), real) != nullptr ? real : path;
  }
  // Writes the list outside the store, so it does not appear in the snapshots. The name matters:
  // without a lesson name in the request, "italiano.tsv" becomes lessons/italiano.txt with the
  // alias italiano.
  std::string List(const std::string& name, const std::string& bytes) {
    WriteFileBytes(dir_.file(name), bytes);
    return dir_.file(name);
  }
  // Leaves the lesson name and no_conf at their defaults; a test that needs them sets them on the
  // returned request.
  Import_request Request(const std::string& list) {
    Import_request r;
    r.list = list;
    r.store = store_;
    return r;
  }
  // The count comes with its noun, "1 entry" or "2 entries", so that the caller states which form
  // is expected. The path is that of store_, so this does not fit a store that was moved
  // elsewhere.
  std::string Added(int number, const std::string& alias, const std::string& entries) {
    return "added lesson " + std::to_string(number) + " \"" + alias + "\" (" + entries + ") to " + store_ +
           ": restart lomek, then type " + std::to_string(number) + " or " + alias + "\n";
  }

  TempDir dir_;
  std::string home_;
  std::string store_;
  std::optional<std::string> saved_home_;
};

TEST_F(StoreImport, TheLessonLandsInLessonsAndItsLineInLomekConf) {
  const std::string list = List("italiano.tsv", "# my words\ncasa\thouse\tnoun\ncane\tdog\n");
  // Taken before the import and then edited in two places below. Comparing the complete map shows
  // that the other files kept their bytes and that no extra file stayed behind.
  Files expected = FilesIn(store_);
  Outcome o = Import(Request(list));
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ("", o.err);
  EXPECT_EQ(Added(3, "italiano", "2 entries"), o.out);
  // The list's "# my words" line is a comment and counts as no entry. The row without a third
  // column still gets its star, with no tags after it.
  expected["lessons/italiano.txt"] =
      "!# italiano\n####### italiano.tsv\nImported from italiano.tsv: 2 entries.\n#######\n"
      "\n# casa * noun\nQ> casa\nR> house\n"
      "\n# cane *\nQ> cane\nR> dog\n";
  expected["lomek.conf"] = kConfHead +
                           "Which_lesson :>\n   lessons/german.txt\n   lessons/spanish.txt\n"
                           "   lessons/italiano.txt\n<:\n";
  EXPECT_EQ(expected, FilesIn(store_));
  // The new lesson is an ordinary file of the user, as the others are.
  struct stat st;
  ASSERT_EQ(0, stat((store_ + "/lessons/italiano.txt").c_str(), &st));
  // The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the expected mode is 0666 & ~022 = 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(0666 & ~mask, st.st_mode & 0777);
}

// The number printed is the one lomek gives the lesson: only the lessons
// that exist count, ranges count their members, and a range that names the
// new lesson already lists it where it stands, without a line of its own.
TEST_F(StoreImport, TheNumberIsTheLessonsPlaceAsLomekListsIt) {
  struct Case {
    const char* name;
    std::string list;  // the lines of the Which_lesson value
    std::vector<std::string> lessons;  // lesson files of the store besides german and spanish
    std::string lesson;                // the new lesson's name
    int number;
    bool line_added;
  };
  // In the first case german is 1, l1 and l2 are 2 and 3, l3 does not exist, so the new lesson is
  // 4. In the fourth the range l1->5 gives l1, l2 and then the new l3 as number 3, ahead of l4 and
  // german.
  const std::vector<Case> cases = {
      {"a range of which two members exist", "   lessons/german.txt\n   lessons/l1->3.txt\n",
       {"l1.txt", "l2.txt"}, "it.txt", 4, true},
      {"a range down, one member", "   lessons/l9->7.txt   # some\n", {"l8.txt"}, "it.txt", 2, true},
      {"a lesson that does not exist", "   lessons/german.txt\n   lessons/missing.txt\n   lessons/spanish.txt\n",
       {}, "it.txt", 3, true},
      {"a range that names the new lesson", "   lessons/l1->5.txt\n   lessons/german.txt\n",
       {"l1.txt", "l2.txt", "l4.txt"}, "l3.txt", 3, false},
      {"an empty list", "", {}, "it.txt", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& l : c.lessons) {
      WriteFileBytes(store_ + "/lessons/" + l, "!# " + l.substr(0, 2) + "\n\n# x *\nQ> x\nR> y\n");
    }
    const std::string conf = kConfHead + "Which_lesson :>\n" + c.list + "<:\n";
    WriteFileBytes(store_ + "/lomek.conf", conf);
    // The list is it.tsv in each case, even where the lesson is l3.txt, and the expected alias is
    // "it": it comes from the list's name and not from the lesson's file.
    Import_request request = Request(List("it.tsv", "uno\tone\n"));
    request.lesson = c.lesson;
    Outcome o = Import(request);
    EXPECT_EQ(0, o.status) << o.err;
    EXPECT_EQ(Added(c.number, "it", "1 entry"), o.out);
    const std::string after = ReadFileBytes(store_ + "/lomek.conf");
    if (c.line_added) {
      // An empty list has no word whose indent could be copied, and its end marker stands in
      // column one.
      const std::string indent = c.list.empty() ? "" : "   ";
      EXPECT_TRUE(SameBytes(kConfHead + "Which_lesson :>\n" + c.list + indent + "lessons/" + c.lesson + "\n<:\n", after));
    } else {
      EXPECT_TRUE(SameBytes(conf, after));
    }
    // The store is not reset between these cases, so the files are removed by hand. A leftover
    // l1.txt would count as a member of the later l1->5 range, and a leftover it.txt would make
    // the next import refuse to overwrite it.
    for (const std::string& l : c.lessons) unlink((store_ + "/lessons/" + l).c_str());
    unlink((store_ + "/lessons/" + c.lesson).c_str());
  }
}

TEST_F(StoreImport, APagesListOnOneLineGetsTheLessonToo) {
  const std::string conf = "# window test\nPages :> lessons/german.txt lessons/spanish.txt <:\n";
  WriteFileBytes(store_ + "/lomek.conf", conf);
  // The request names no separator, so the semicolon of this .csv list has to be found from its
  // content. The two words on the one Pages line count as lessons 1 and 2, which makes the new one
  // 3.
  Outcome o = Import(Request(List("it.csv", "uno;one\n")));
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ(Added(3, "it", "1 entry"), o.out);
  EXPECT_TRUE(SameBytes("# window test\nPages :> lessons/german.txt lessons/spanish.txt \nlessons/it.txt\n<:\n",
                        ReadFileBytes(store_ + "/lomek.conf")));
}

TEST_F(StoreImport, AStoreWithoutAListGetsOne) {
  // Ends in CR LF while the imported list ends in LF, so the expected text shows that the added
  // lines take their line ends from lomek.conf.
  const std::string conf = "Font_vocab :> Sans 15 <:\r\n";
  WriteFileBytes(store_ + "/lomek.conf", conf);
  std::filesystem::remove_all(store_ + "/lessons");  // no lessons at all: the folder is made
  Outcome o = Import(Request(List("it.tsv", "uno\tone\n")));
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ(Added(1, "it", "1 entry"), o.out);
  EXPECT_TRUE(SameBytes(conf + "Which_lesson :>\r\n   lessons/it.txt\r\n<:\r\n", ReadFileBytes(store_ + "/lomek.conf")));
  EXPECT_TRUE(FileExists(store_ + "/lessons/it.txt"));
}

TEST_F(StoreImport, NoConfWritesTheLessonAndPrintsItsLine) {
  Files expected = FilesIn(store_);
  Import_request request = Request(List("fr.csv", "la t\xC3\xAAte,the head,body\n"));
  // Leaves lomek.conf alone and prints the line to add instead; the snapshot compared below
  // therefore differs by the lesson file alone.
  request.no_conf = true;
  Outcome o = Import(request);
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ("", o.err);
  EXPECT_EQ("lomek-import: 1 entry written to " + store_ +
                "/lessons/fr.txt\nAdd this line to the Which_lesson list of lomek.conf:\n   lessons/fr.txt\n",
            o.out);
  expected["lessons/fr.txt"] =
      "!# fr\n####### fr.csv\nImported from fr.csv: 1 entry.\n#######\n\n# la t\xC3\xAAte * body\nQ> la t\xC3\xAAte\nR> the head\n";
  EXPECT_EQ(expected, FilesIn(store_));

  // A folder without lomek.conf will do.
  unlink((store_ + "/lomek.conf").c_str());
  // A second name is needed, because fr.txt exists from the first import and would not be
  // overwritten.
  request.lesson = "fr2.txt";
  EXPECT_EQ(0, Import(request).status);
  EXPECT_TRUE(FileExists(store_ + "/lessons/fr2.txt"));
  EXPECT_FALSE(FileExists(store_ + "/lomek.conf"));
}

// Imports that cannot land leave every file of the store as it was, say
// why on standard error, and end with status 1.
TEST_F(StoreImport, NothingIsWrittenWhenTheImportCannotLand) {
  // One import that must fail. The setup may change the request, the store or both, and runs on a
  // fresh store before the snapshot is taken.
  struct Case {
    const char* name;
    std::string list_name;
    std::string list;
    std::function<void(Import_request&)> setup;
    std::string err;  // "@STORE@" and "@LIST@" stand for their paths
  };
  // Makes a setup that overwrites one file of the store. The inner function copies the path and
  // the bytes, because it is called long after the arguments of this one are gone.
  auto in_store = [&](const std::string& path, const std::string& bytes) {
    return [=](Import_request&) { WriteFileBytes(store_ + "/" + path, bytes); };
  };
  const std::vector<Case> cases = {
      {"an existing lesson", "german.tsv", "ein\tone\n", [](Import_request&) {},
       "lomek-import: @STORE@/lessons/german.txt exists already; it is not overwritten\n"},
      {"one bad row", "it.tsv", "uno\tone\ndue\n", [](Import_request&) {},
       "lomek-import: @LIST@: line 2: no response\nlomek-import: 1 bad row; nothing was written\n"},
      {"two bad rows", "it.tsv", "uno\ndue\ttwo\n\ttre\n", [](Import_request&) {},
       "lomek-import: @LIST@: line 1: no response\nlomek-import: @LIST@: line 3: no question\n"
       "lomek-import: 2 bad rows; nothing was written\n"},
      {"a list without entries", "it.tsv", "# nothing yet\n\n", [](Import_request&) {},
       "lomek-import: @LIST@ holds no entry; nothing was written\n"},
      {"a list that cannot be read", "", "", [](Import_request& r) { r.list = "/nonexistent/it.tsv"; },
       "lomek-import: /nonexistent/it.tsv cannot be read (No such file or directory)\n"},
      {"a list that is a folder", "", "", [&](Import_request& r) { r.list = dir_.path(); },
       "lomek-import: " + dir_.path() + " is not a file (a folder, a pipe?); nothing was written\n"},
      {"a lesson name that lomek.conf cannot hold", "it.tsv", "uno\tone\n",
       [](Import_request& r) { r.lesson = "my lesson.txt"; },
       "lomek-import: my lesson.txt cannot name a lesson: its name is made of letters, digits, \".\", \"-\" and "
       "\"_\" (not first: \".\" or \"-\"), at most 60 of them, and is written in the store's lessons/ folder\n"},
      {"a store without lomek.conf", "it.tsv", "uno\tone\n",
       [&](Import_request&) { unlink((store_ + "/lomek.conf").c_str()); },
       "lomek-import: @STORE@ holds no lomek.conf: start lomek there once to lay out a store, or name a store "
       "with --store DIR; nothing was written\n"},
      {"a store that is not there", "it.tsv", "uno\tone\n", [&](Import_request& r) { r.store = store_ + "/none"; },
       "lomek-import: the store @STORE@/none is not a folder; nothing was written\n"},
      {"a lomek.conf that lomek cannot read", "it.tsv", "uno\tone\n", in_store("lomek.conf", kConf + "nonsense\n"),
       "lomek-import: lomek cannot read @STORE@/lomek.conf as it stands, so nothing was written; lomek says:\n"
       "s=nonsense order unknown =-1\n"},
      {"a lesson of the same file name in another folder", "it.tsv", "uno\tone\n",
       [&](Import_request&) {
         mkdir((store_ + "/texts").c_str(), 0755);
         WriteFileBytes(store_ + "/texts/it.txt", kGerman);
         // Appends a second list after the one in kConf. The last list counts, so texts/it.txt is
         // lesson 1 in the expected message and not lesson 3.
         WriteFileBytes(store_ + "/lomek.conf", kConf + "Which_lesson :>\n texts/it.txt\n<:\n");
       },
       "lomek-import: lesson 1 (./texts/it.txt) has the file name it.txt already, and two lessons of one file "
       "name would share their statistics: name the new lesson (lomek-import LIST LESSON); nothing was "
       "written\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStore();
    // The cases with an empty list name set the path themselves in their setup, so no list is
    // written for them.
    Import_request request = Request(c.list_name.empty() ? "" : List(c.list_name, c.list));
    c.setup(request);
    // Taken after the setup, whose own changes to the store must not be counted as the import's.
    const Files before = FilesIn(store_);
    Outcome o = Import(request);
    EXPECT_EQ(1, o.status);
    std::string err = c.err;
    // Filled in here and not in the table, because the list's path is known only once the case has
    // written its list and its setup has run.
    for (auto [mark, path] : {std::pair<std::string, std::string>{"@STORE@", store_}, {"@LIST@", request.list}}) {
      // The search goes on behind the inserted path, so a path that happened to contain the mark
      // could not keep the loop running.
      for (size_t at = err.find(mark); at != std::string::npos; at = err.find(mark, at + path.size())) {
        err.replace(at, mark.size(), path);
      }
    }
    EXPECT_EQ(err, o.err);
    EXPECT_EQ("", o.out);
    EXPECT_EQ(before, FilesIn(store_));
  }
}

// A store without lessons/ does not get one from an import that fails.
TEST_F(StoreImport, AFailedImportMakesNoLessonsFolder) {
  std::filesystem::remove_all(store_ + "/lessons");
  // An empty list keeps the configuration readable without lessons, so that the row lacking a
  // response is what stops the import.
  WriteFileBytes(store_ + "/lomek.conf", "Which_lesson :>\n<:\n");
  const Files before = FilesIn(store_);
  EXPECT_EQ(1, Import(Request(List("it.tsv", "uno\n"))).status);
  EXPECT_EQ(before, FilesIn(store_));
}

TEST_F(StoreImport, AtMostAHundredBadRowsAreNamed) {
  std::string rows;
  // Five rows beyond the limit, none with a response. The texts expected below spell out 100 and
  // 105, so they have to follow if kMaxFaultsShown changes.
  for (size_t i = 0; i < kMaxFaultsShown + 5; i++) rows += "alone\n";
  const std::string list = List("it.tsv", rows);
  Outcome o = Import(Request(list));
  EXPECT_EQ(1, o.status);
  EXPECT_NE(std::string::npos, o.err.find("lomek-import: " + list + ": line 100: no response\n"));
  EXPECT_EQ(std::string::npos, o.err.find("line 101"));
  EXPECT_NE(std::string::npos,
            o.err.find("lomek-import: " + list + ": and 5 more bad rows\nlomek-import: 105 bad rows; nothing was written\n"))
      << o.err;
}

// The alias a lesson of the store has already gets a number, so that typing
// it opens the new lesson.
TEST_F(StoreImport, ATakenAliasGetsANumber) {
  // Replaces the two letters after "!# ", turning the first line from "!# es" into "!# it", the
  // alias the import would have chosen. The lesson's file is still it.txt; the number goes into
  // the alias alone.
  WriteFileBytes(store_ + "/lessons/spanish.txt", std::string(kSpanish).replace(3, 2, "it"));
  Outcome o = Import(Request(List("it.tsv", "uno\tone\n")));
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ(Added(3, "it_2", "1 entry"), o.out);
  EXPECT_EQ(0u, ReadFileBytes(store_ + "/lessons/it.txt").find("!# it_2\n"));
}

// The launcher's store under the home folder, shown as "~/lomek".
TEST_F(StoreImport, TheDefaultStoreIsLomekInTheHomeFolder) {
  ASSERT_EQ(home_ + "/lomek", DEFAULT_STORE().value_or(""));
  // Moves the whole store under the home folder, so store_ no longer exists from here on and
  // Added, which prints that path, cannot give the expected message.
  std::filesystem::rename(store_, home_ + "/lomek");
  Import_request request = Request(List("italiano.tsv", "uno\tone\n"));
  request.store = *DEFAULT_STORE();
  Outcome o = Import(request);
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ("added lesson 3 \"italiano\" (1 entry) to ~/lomek: restart lomek, then type 3 or italiano\n", o.out);
  // A store given by a relative path is the same store.
  const std::string previous = std::filesystem::current_path();
  // The working folder belongs to the whole process, so it is changed for this one import and
  // restored before the result is checked.
  ASSERT_EQ(0, chdir(home_.c_str()));
  request.store = "lomek";
  // italiano.txt was written by the import above and would be refused a second time. The alias
  // still comes from the list, and as italiano is taken it becomes italiano_2, on lesson 4.
  request.lesson = "again.txt";
  o = Import(request);
  ASSERT_EQ(0, chdir(previous.c_str()));
  EXPECT_EQ("added lesson 4 \"italiano_2\" (1 entry) to ~/lomek: restart lomek, then type 4 or italiano_2\n", o.out)
      << o.err;
}

TEST_F(StoreImport, ALomekConfThatIsALinkStaysALink) {
  // The real file lies outside the store, as with a user who keeps the configuration elsewhere and
  // links to it.
  const std::string own = dir_.file("my-lomek.conf");
  WriteFileBytes(own, kConf);
  unlink((store_ + "/lomek.conf").c_str());
  ASSERT_EQ(0, symlink(own.c_str(), (store_ + "/lomek.conf").c_str()));
  EXPECT_EQ(0, Import(Request(List("it.tsv", "uno\tone\n"))).status);
  struct stat st;
  // lstat looks at the link itself, where stat would report the file behind it. Replacing
  // lomek.conf by renaming a new file over it would fail here, and would leave the linked file
  // without the new line.
  ASSERT_EQ(0, lstat((store_ + "/lomek.conf").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_NE(std::string::npos, ReadFileBytes(own).find("   lessons/it.txt\n<:\n"));
}

// A list that another flashcard program exported, with its header lines,
// HTML fields, sounds and more columns than an entry takes.
TEST_F(StoreImport, AnExportedListWithHeaderLinesHtmlAndSound) {
  // The three lines starting with "#" steer the reading and are not entries. The second and fourth
  // rows have four and five columns, hence "2 rows" in the message; the third ends in a tab, which
  // is just an empty tags column.
  const std::string list = List("italiano.txt",
                                "#separator:tab\n"
                                "#html:true\n"
                                "#tags column:3\n"
                                "la <b>casa</b>\tthe house<br>the home\tnoun home\n"
                                "il cane [sound:cane.mp3]\tthe dog &amp; the hound\tnoun animal\tseen in lesson 2\n"
                                "&quot;ciao&quot;\thello<br/>bye\t\n"
                                "la casa\tthe household\t\t\textra\n");
  Outcome o = Import(Request(list));
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ(Added(3, "italiano", "4 entries") +
                "2 rows have more columns than question, response and tags: only those were taken\n"
                "1 entry plays a sound file: lomek looks for it in " + store_ + "/lessons/ and its SOUND/ folder\n",
            o.out);
  // A <br> becomes a line end, so "the home" stands on a line of its own under the response. The
  // sound leaves the question and gets its own line before it. The second "la casa" gets "(2)" in
  // its title, while the question itself stays as it was.
  EXPECT_TRUE(SameBytes("!# italiano\n####### italiano.txt\nImported from italiano.txt: 4 entries.\n#######\n"
                        "\n# la casa * noun home\nQ> la casa\nR> the house\nthe home\n"
                        "\n# il cane * noun animal\n<() cane.mp3\nQ> il cane\nR> the dog & the hound\n"
                        "\n# \"ciao\" *\nQ> \"ciao\"\nR> hello\nbye\n"
                        "\n# la casa (2) *\nQ> la casa\nR> the household\n",
                        ReadFileBytes(store_ + "/lessons/italiano.txt")));
  // One row with more columns: the singular.
  Import_request one = Request(List("one.csv", "a,b,c,d\n"));
  // The store still holds the lesson from the first import, so this one is number 4. Column c
  // becomes the tags and d is dropped.
  o = Import(one);
  EXPECT_EQ(Added(4, "one", "1 entry") + "1 row has more columns than question, response and tags: only those were taken\n",
            o.out);
}

// lomek-import as the user runs it: options, the store, and the messages
// of a command line that cannot be used.
TEST_F(StoreImport, TheCommandLine) {
  const char* bin = std::getenv("LOMEK_BINARY_DIR");
  ASSERT_NE(nullptr, bin);
  const std::string program = std::string(bin) + "/lomek-import";
  // A program that was not built skips the test, while a missing LOMEK_BINARY_DIR fails it above.
  if (!FileExists(program)) GTEST_SKIP() << program << " is not built";
  // Gives back the exit status and both streams in one text. The arguments pass through a shell,
  // so callers quote paths and the ";" separator themselves; unquoted, the semicolon would end the
  // command.
  auto run = [&](const std::string& args) {
    const std::string out = dir_.file("run.out");
    int raw = std::system(("'" + program + "' " + args + " >'" + out + "' 2>&1").c_str());
    // A program ended by a signal has no exit status; -1 stands for that and matches none of the
    // expected values.
    return std::pair<int, std::string>(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(out));
  };
  const std::string list = List("words.csv", "front;back;tags\nuno;one;num\n");
  // With --header the row "front;back;tags" is not an entry, which leaves one. The lesson's file
  // is named by the second argument, but its alias still comes from words.csv.
  auto [status, text] = run("--store '" + store_ + "' --header --separator semicolon '" + list + "' w.txt");
  EXPECT_EQ(0, status) << text;
  EXPECT_EQ(Added(3, "words", "1 entry"), text);
  EXPECT_NE(std::string::npos, ReadFileBytes(store_ + "/lessons/w.txt").find("\n# uno * num\nQ> uno\nR> one\n"));

  // The same list with --no-header: its first row is now an entry. Without a second argument the
  // lesson goes to words.txt, so it does not collide with w.txt.
  std::tie(status, text) = run("'--store=" + store_ + "' --no-conf --no-header --separator ';' '" + list + "'");
  EXPECT_EQ(0, status) << text;
  EXPECT_NE(std::string::npos, ReadFileBytes(store_ + "/lessons/words.txt").find("\n# front * tags\n"));

  struct Bad {
    std::string args;
    std::string first_line;
  };
  // Command lines that cannot be used end with status 2, where an import that was refused ends
  // with 1. x.tsv is never created, and none of the expected messages complain of that: the
  // command line is judged before the list is opened.
  const std::vector<Bad> bad = {
      {"--frobnicate x.tsv", "lomek-import: unknown option --frobnicate\n"},
      {"--separator ab x.tsv", "lomek-import: ab is no separator: give one character, or tab, comma, semicolon, "
                               "space or pipe\n"},
      {"x.tsv --store", "lomek-import: --store needs a value\n"},
      {"", "Usage: lomek-import [OPTION]... LIST [LESSON]\n"},
      {"a b c", "Usage: lomek-import [OPTION]... LIST [LESSON]\n"},
  };
  for (const Bad& b : bad) {
    std::tie(status, text) = run(b.args);
    EXPECT_EQ(2, status) << b.args;
    // The message has to be the very first output, with the usage somewhere in the same text; for
    // the last two cases the usage is itself the first line.
    EXPECT_EQ(0u, text.find(b.first_line)) << b.args << "\n" << text;
    EXPECT_NE(std::string::npos, text.find("Usage: lomek-import")) << b.args;
  }
}

}  // namespace

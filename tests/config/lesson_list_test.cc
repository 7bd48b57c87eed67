// The lesson list of lomek.conf: Pages and Which_lesson values, arrow
// ranges, the "&/" words, the read limits, the stops of the process, and
// the refusal of two lesson files that would share one copy.
#include "config/lesson_list.h"

#include "conf_fixture.h"
#include "store/catalogue.h"
#include "util/stop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ListCase {
  std::vector<std::string> files;  // lesson files created before reading
  std::string conf;
  std::string st_lesson;
  int nb_lesson;
};

void ExpectLists(const std::vector<ListCase>& cases) {
  for (const ListCase& tc : cases) {
    SCOPED_TRACE("lomek.conf: " + Printable(tc.conf));
    TempDir dir(true);
    for (const std::string& f : tc.files) MakeLessonFile(f);
    auto c = LoadConf(tc.conf);
    EXPECT_EQ(tc.st_lesson, c->cat.st_lesson);
    EXPECT_EQ(tc.nb_lesson, c->cat.nb_lesson);
    EXPECT_EQ(tc.nb_lesson, c->book.nbt_lesson);
  }
}

struct StopCase {
  std::vector<std::string> files;
  std::string conf;
  int status;
  std::string message_regex;
};

void ExpectStops(const std::vector<StopCase>& cases) {
  for (const StopCase& tc : cases) {
    SCOPED_TRACE("lomek.conf: " + Printable(tc.conf));
    TempDir dir(true);
    for (const std::string& f : tc.files) MakeLessonFile(f);
    EXPECT_EXIT(LoadConfToStderr(tc.conf), ::testing::ExitedWithCode(tc.status),
                tc.message_regex);
  }
}

TEST(LessonList, PagesStoresExistingFilesAsWritten) {
  ExpectLists({
      {{"a.txt", "b.txt"}, "Pages :> a.txt b.txt <:\n", "a.txt b.txt", 2},
      {{"a.txt"}, "Pages :> a.txt b.txt <:\n", "a.txt", 1},
      {{}, "Pages :> a.txt <:\n", "", 0},
      {{"d/a.txt"}, "Pages :> d/a.txt <:\n", "d/a.txt", 1},
      {{"d\\a.txt"}, "Pages :> d\\a.txt <:\n", "d\\a.txt", 1},  // backslash kept
      {{"a.txt", "b.txt", "c.txt"},
       "Pages :>\n  a.txt\n # b.txt\nb.txt # c.txt\n<:\n", "a.txt b.txt", 2},
      {{"a.txt"}, "Pages :> :> a.txt <:\n", "a.txt", 1},  // ":>" is only a name
      // A missing file's following character is passed over with it.
      {{"a.txt", "b.txt", "c.txt"}, "Pages :> none.txt#b.txt a.txt#c.txt\n<:\n",
       "b.txt a.txt", 2},
      {{"a.txt", "sub/x.txt"}, "Pages :> sub a.txt <:\n", "a.txt", 1},  // a directory
      {{"a.txt"}, "Pages :> a.txt <: b.txt\n", "a.txt", 1},
  });
}

TEST(LessonList, PagesRangesGiveSameDirectoryWords) {
  ExpectLists({
      {{"d/l1.txt", "d/l2.txt", "d/l3.txt"}, "Pages :> d/l1->3.txt <:\n",
       "d/l1.txt &/l2.txt &/l3.txt", 3},
      {{"d/l2.txt", "d/l3.txt"}, "Pages :> d/l1->3.txt <:\n", "d/l2.txt &/l3.txt", 2},
      {{"l1.txt", "l2.txt", "l3.txt"}, "Pages :> l3->1.txt <:\n", "", 0},
      {{"les8.txt", "les9.txt", "les10.txt"}, "Pages :> les08->10.txt <:\n",
       "les8.txt &/les9.txt &/les10.txt", 3},
      {{"l0.txt"}, "Pages :> l->.txt <:\n", "l0.txt", 1},
      {{"a.txt", "v/vb1.txt", "v/vb2.txt"}, "Pages :> a.txt v/vb1->2.txt a.txt <:\n",
       "a.txt v/vb1.txt &/vb2.txt a.txt", 4},
      // Only the first arrow is expanded; the names that still hold one
      // count as one lesson each.
      {{"u1_v1->2.txt", "u2_v1->2.txt"}, "Pages :> u1->2_v1->2.txt <:\n",
       "u1_v1->2.txt &/u2_v1->2.txt", 2},
  });
}

TEST(LessonList, WhichLessonExpandsFileNamesBothWays) {
  TempDir probe;
  ExpectLists({
      {{"d/l1.txt", "d/l2.txt", "d/l3.txt"}, "Which_lesson :>\nd/l3->1.txt\n<:\n",
       "./d/l3.txt &/l2.txt &/l1.txt ", 3},
      {{"d/a1b1.txt", "d/a1b2.txt", "d/a2b1.txt", "d/a2b2.txt"},
       "Which_lesson :>\nd/a1->2b1->2.txt\n<:\n",
       "./d/a1b1.txt &/a1b2.txt &/a2b1.txt &/a2b2.txt ", 4},
      {{"D:/x/y.txt"}, "Which_lesson :>\nD:\\x\\y.txt\n<:\n", "D:/x/y.txt ", 1},
      {{"a.txt", "d/b.txt", "c.txt", "d/l1.txt", "d/l2.txt"},
       "Which_lesson :>\n a.txt d/b.txt # c.txt\n\nmissing.txt d/l1->2.txt <:\n",
       "./a.txt ./d/b.txt ./d/l1.txt &/l2.txt ", 4},
      {{"d/l2.txt"}, "Which_lesson :>   \nd/l1->3.txt\n<:\n", "./d/l2.txt ", 1},
      {{"../x.txt"}, "Which_lesson :>\n../x.txt\n<:\n", "../x.txt ", 1},
      // Arrows of the directory part are not expanded; the stored path is
      // one lesson.
      {{"d1->2/x.txt"}, "Which_lesson :>\nd1->2/x.txt\n<:\n", "./d1->2/x.txt ", 1},
      {{}, "Which_lesson :>\n<:\n", " ", 0},
  });
}

// A file name is taken as it stands, whatever characters it holds; "#"
// alone starts a comment. A name that begins with "&" is stored behind
// "./", so that it is not taken for an "&/" word of the directory before.
TEST(LessonList, FileNamesAreTakenAsTheyStand) {
  ExpectLists({
      {{"100%.txt", "b.txt"}, "Pages :> 100%.txt b.txt <:\n", "100%.txt b.txt", 2},
      {{"v(2).txt", "d/l,1.txt", "d/l,2.txt"}, "Pages :> v(2).txt d/l,1->2.txt <:\n",
       "v(2).txt d/l,1.txt &/l,2.txt", 3},
      {{"a+b.txt", "c.txt"}, "Pages :> a+b.txt#c.txt\n<:\n", "a+b.txt", 1},
      {{"d/y.txt", "&x.txt"}, "Pages :> d/y.txt &x.txt <:\n", "d/y.txt ./&x.txt", 2},
      {{"d/v(1).txt", "d/v(2).txt", "&z.txt"}, "Which_lesson :>\nd/v(1->2).txt &z.txt\n<:\n",
       "./d/v(1).txt &/v(2).txt ./&z.txt ", 3},
  });
  // The lessons' paths come back as the files' own.
  TempDir dir(true);
  for (const char* f : {"d/y.txt", "&x.txt"}) MakeLessonFile(f);
  auto c = LoadConf("Pages :> d/y.txt &x.txt <:\n");
  EXPECT_EQ("./&x.txt", S_LESSON_FROM_NUM(2, &c->cat).value_or("none"));
}

// A character that no file name of the old word set held ended the scan of
// its line and hid the end word after it: the list ran on over the
// settings that follow. Now the list ends where its end word stands.
TEST(LessonList, TheSettingsAfterAListAreRead) {
  const std::vector<std::string> lists = {
      "Pages :> a.txt ~b.txt <:\n",
      "Pages :> a.txt ,b <:\n",
      "Which_lesson :>\na.txt (old) <:\n",
  };
  for (const std::string& list : lists) {
    SCOPED_TRACE(Printable(list));
    TempDir dir(true);
    MakeLessonFile("a.txt");
    auto c = LoadConf(list + "Horiz_pix_total :> 900 <:\n");
    EXPECT_EQ(900, c->win.book_pix_size[0]);
    EXPECT_EQ(1, c->cat.nb_lesson);
  }
}

TEST(LessonList, WhichLessonTakesAbsolutePathsAsWritten) {
  TempDir dir(true);
  const std::string abs = dir.path() + "/abs/a.txt";
  MakeLessonFile(abs);
  auto c = LoadConf("Which_lesson :>\n" + abs + "\n<:\n");
  EXPECT_EQ(abs + " ", c->cat.st_lesson);
}

TEST(LessonList, TheLastListOfTheFileWins) {
  ExpectLists({
      {{"a.txt", "b.txt"}, "Pages :> a.txt <:\nWhich_lesson :>\nb.txt\n<:\n", "./b.txt ", 1},
      {{"a.txt", "b.txt"}, "Which_lesson :>\nb.txt\n<:\nPages :> a.txt <:\n", "a.txt", 1},
      {{"a.txt", "b.txt"}, "Pages :> a.txt <:\nPages :> b.txt <:\n", "b.txt", 1},
  });
}

TEST(LessonList, WordsOfUpTo100Characters) {
  // Only a keyword line (149 bytes a read) can hold a longer word; the
  // 99-byte reads of continuation lines cut every word below the limit.
  const std::string name100 = std::string(96, 'n') + ".txt";
  ExpectLists({
      {{name100}, "Pages :> " + name100 + " <:\n", name100, 1},
  });
  ExpectStops({
      {{}, "Pages :> x" + name100 + " <:\n", 1, "lesson list word longer than 100 characters"},
  });
}

TEST(LessonList, ContinuationLineReadsAtMost99Bytes) {
  // 94 blanks and a.txt fill one read; with 95 the read cuts the word.
  ExpectLists({
      {{"a.txt"}, "Pages :>\n" + std::string(94, ' ') + "a.txt\n<:\n", "a.txt", 1},
      {{"a.txt"}, "Pages :>\n" + std::string(95, ' ') + "a.txt\n<:\n", "", 0},
      {{"a.txt"}, "Which_lesson :>\n" + std::string(95, ' ') + "a.txt\n<:\n", " ", 0},
  });
}

TEST(LessonList, MalformedListsStopTheProcess) {
  ExpectStops({
      {{}, "Pages a.txt <:\n", 1, "error in line s=Pages a.txt <:"},
      {{}, "Pages :>\n", 1, "error 1 while reading in EXTRACT_PAGES stop"},
      {{"a.txt"}, "Pages :> a.txt\n", 2, "error 2 while reading in EXTRACT_PAGES stop"},
      // The end word must be set apart: a.txt<: is one word.
      {{"a.txt"}, "Pages :> a.txt<:\n", 2, "error 2 while reading in EXTRACT_PAGES stop"},
      {{}, "Which_lesson a.txt\n", 1, "EXTRACT_WHICH_LESSONS error in line s=Which_lesson a.txt"},
      {{"x.txt"}, "Which_lesson :> x.txt <:\n", 2, "after 1 EXTRACT1_INPUT code_fin=1"},
      {{"x.txt"}, "Which_lesson :> x.txt\n<:\n", 2, "after 1 EXTRACT1_INPUT code_fin=0"},
      {{}, "Which_lesson :>\n", 1, "error 1 while reading in EXTRACT_WHICH_LESSONS stop"},
      {{"a.txt"}, "Which_lesson :>\na.txt\n", 2, "error 2 while reading in EXTRACT_PAGES stop"},
  });
}

// The names written without a range whose file is missing are kept as
// written, each once, for the start-up to name; the list itself is the
// same as without them. A range's missing members, names in comments and
// the names of an earlier, replaced list are not kept.
TEST(LessonList, NamesTheExplicitLessonsWhoseFileIsMissing) {
  struct MissingCase {
    std::vector<std::string> files;
    std::string conf;
    std::string st_lesson;
    std::vector<std::string> missing;
  };
  const std::vector<MissingCase> cases = {
      {{"a.txt", "b.txt"}, "Pages :> a.txt b.txt <:\n", "a.txt b.txt", {}},
      {{"b.txt"}, "Pages :> a.txt b.txt d/c.txt <:\n", "b.txt", {"a.txt", "d/c.txt"}},
      // The character after a missing word is passed over; the word alone
      // is named.
      {{"b.txt"}, "Pages :> none.txt#b.txt\n<:\n", "b.txt", {"none.txt"}},
      {{"d/l1.txt", "d/l3.txt"}, "Pages :> d/l1->4.txt gone.txt <:\n", "d/l1.txt &/l3.txt",
       {"gone.txt"}},
      {{}, "Pages :> l3->1.txt <:\n", "", {}},
      {{"a.txt"}, "Pages :>\n a.txt # gone.txt\n# old.txt\n<:\n", "a.txt", {}},
      {{"a.txt"}, "Pages :> gone.txt a.txt gone.txt ./gone.txt <:\n", "a.txt",
       {"gone.txt", "./gone.txt"}},
      // A directory is no lesson file.
      {{"a.txt", "sub/x.txt"}, "Pages :> sub a.txt <:\n", "a.txt", {"sub"}},
      {{"a.txt", "d/l2.txt"},
       "Which_lesson :>\na.txt gone.txt d/gone.txt # c.txt\nD:\\x\\gone.txt d/l1->3.txt\n"
       "gone.txt\n<:\n",
       "./a.txt ./d/l2.txt ", {"gone.txt", "d/gone.txt", "D:\\x\\gone.txt"}},
      {{"d/l1.txt"}, "Which_lesson :>\nd/l3->1.txt d/a1->2b1->2.txt\n<:\n", "./d/l1.txt ", {}},
      // Arrows of a directory part are not expanded: the name is one file.
      {{}, "Which_lesson :>\nd1->2/x.txt\n<:\n", " ", {"d1->2/x.txt"}},
      {{"a.txt"}, "Pages :> gone1.txt <:\nWhich_lesson :>\na.txt gone2.txt\n<:\n", "./a.txt ",
       {"gone2.txt"}},
      {{"a.txt"}, "Which_lesson :>\ngone.txt\n<:\nPages :> a.txt <:\n", "a.txt", {}},
  };
  for (const MissingCase& tc : cases) {
    SCOPED_TRACE("lomek.conf: " + Printable(tc.conf));
    TempDir dir(true);
    for (const std::string& f : tc.files) MakeLessonFile(f);
    auto c = LoadConf(tc.conf);
    EXPECT_EQ(tc.st_lesson, c->cat.st_lesson);
    EXPECT_EQ(tc.missing, c->cat.missing_lessons);
  }
  // A file with no list keeps none of the junk it was given.
  TempDir dir(true);
  auto c = LoadConf("# no list\n");
  EXPECT_TRUE(c->cat.missing_lessons.empty());
}

TEST(LessonList, RefusesTwoFilesOfOneFileName) {
  ExpectStops({
      {{"d1/a.txt", "d2/a.txt"}, "Pages :> d1/a.txt d2/a.txt <:\n", 1,
       "error lessons 1 d1/a.txt and 2 d2/a.txt have the same file name a.txt"},
      {{"a.txt", "d2/a.txt"}, "Which_lesson :>\na.txt\nd2/a.txt\n<:\n", 1,
       "error lessons 1 \\./a.txt and 2 \\./d2/a.txt have the same file name a.txt"},
      // "&/" words are resolved before they are compared.
      {{"d1/x1.txt", "d1/x2.txt", "d2/x2.txt"}, "Which_lesson :>\nd1/x1->2.txt d2/x2.txt\n<:\n",
       1, "error lessons 2 \\./d1/x2.txt and 3 \\./d2/x2.txt have the same file name x2.txt"},
      // A range in the directory part gives full paths, not "&/" words
      // that would name the first member's directory.
      {{"u1/w.txt", "u2/w.txt"}, "Pages :> u1->2/w.txt <:\n", 1,
       "error lessons 1 u1/w.txt and 2 u2/w.txt have the same file name w.txt"},
  });
}

TEST(LessonList, AllowsOneFileListedTwice) {
  ExpectLists({
      {{"a.txt"}, "Pages :> a.txt a.txt ./a.txt <:\n", "a.txt a.txt ./a.txt", 3},
      {{"d/a.txt"}, "Which_lesson :>\nd/a.txt\nd//a.txt\n<:\n", "./d/a.txt ./d//a.txt ", 2},
      // Only the finished list counts: a later list replaces a refused one.
      {{"d1/a.txt", "d2/a.txt"}, "Pages :> d1/a.txt d2/a.txt <:\nPages :> d1/a.txt <:\n",
       "d1/a.txt", 1},
  });
}

// The lesson paths of a catalogue, lesson 1 first, with the "&/" words
// resolved.
std::vector<std::string> LessonPaths(const Trf_string& cat) {
  std::vector<std::string> paths;
  for (int num = 1; num <= cat.nb_lesson; ++num) {
    std::filesystem::path path(S_LESSON_FROM_NUM(num, &cat).value_or("<none>"));
    paths.push_back(path.lexically_normal().string());
  }
  return paths;
}

// The plain expansion of a range word: every number of the range is
// tried, one file test each. Pages expands the first range of the word,
// p up to q; Which_lesson every range of the file name, up or down.
std::vector<std::string> TryEveryNumber(const std::string& word, bool pages) {
  std::vector<std::string> found;
  std::function<void(const std::string&, const std::string&)> expand =
      [&](const std::string& dir, const std::string& name) {
        int n1 = 0;
        int n2 = 0;
        if (!EXTRACT_2NB(name, n1, n2)) {
          if (LESSON_FILE_EXISTS(dir + name)) {
            found.push_back(std::filesystem::path(dir + name).lexically_normal().string());
          }
          return;
        }
        if (pages && n1 > n2) return;
        const int step = n1 <= n2 ? 1 : -1;
        for (int64_t n = n1;; n += step) {
          const std::string member = CASE_ARROW(name, static_cast<int>(n));
          if (pages) {
            if (LESSON_FILE_EXISTS(member)) {
              found.push_back(std::filesystem::path(member).lexically_normal().string());
            }
          } else {
            expand(dir, member);
          }
          if (n == n2) break;
        }
      };
  if (pages) {
    expand("", word);
  } else {
    const size_t slash = word.rfind('/');
    expand(slash == std::string::npos ? "./" : "./" + word.substr(0, slash + 1),
           word.substr(slash == std::string::npos ? 0 : slash + 1));
  }
  return found;
}

TEST(LessonList, RangesFindTheSameMembersAsTryingEveryNumber) {
  struct Case {
    std::vector<std::string> files;
    std::string word;
  };
  // Names around the members: leading zeros, more digits, longer names,
  // other prefixes, a directory of a member's name, ranges in a directory.
  const std::vector<std::string> around = {
      "d/l1.txt",   "d/l2.txt",     "d/l08.txt",   "d/l9.txt",   "d/l10.txt",  "d/l123.txt",
      "d/l0.txt",   "d/l3.txt.bak", "d/xl4.txt",   "d/l4.txt",   "d/l5.txt/a", "d/l6",
      "d/l7.txt",   "d/l-7.txt",    "d/l 7.txt",   "d/a1b1.txt", "d/a1b3.txt", "d/a2b2.txt",
      "d/a3b1.txt", "d/a2b.txt",    "d/a12b1.txt", "d/a3.txt",   "d/a4.txt",   "d/a5.txt",
      "d/v1->2.txt", "d/v2->2.txt"};
  const std::vector<Case> cases = {
      {around, "d/l1->12.txt"},   {around, "d/l12->1.txt"}, {around, "d/l08->10.txt"},
      {around, "d/l->.txt"},      {around, "d/l0->2.txt"},  {around, "d/l1->10"},
      {around, "d/l3->3.txt"},    {around, "d/a1->3b1->3.txt"}, {around, "d/a3->1b3->1.txt"},
      {around, "d/a1->3->5.txt"}, {around, "d/a5->3->1.txt"},   {around, "d/v1->2->2.txt"},
      {around, "d/a1->->3.txt"},  {around, "d/l1->9"},      {around, "missing/l1->3.txt"},
      {{"n2147483646.txt", "n2147483647.txt", "n1.txt"}, "n2147483645->99999999999.txt"},
  };
  // Two members of a range in a directory would share one file name.
  const std::vector<std::string> directories = {"u3/w.txt", "u02/w.txt", "u4/x.txt", "u1/y.txt"};
  const std::vector<Case> pages_only = {
      {directories, "u1->4/w.txt"}, {around, "d/v1->2->2.txt"}, {around, "d/l1->4.txt/a"}};
  for (bool pages : {true, false}) {
    for (const Case& tc : cases) {
      SCOPED_TRACE((pages ? "Pages " : "Which_lesson ") + tc.word);
      TempDir dir(true);
      for (const std::string& f : tc.files) MakeLessonFile(f);
      // A directory of a member's name is no lesson.
      std::filesystem::create_directories("d/l11.txt");
      std::filesystem::create_directories("d/a2b3.txt");
      auto c = LoadConf(pages ? "Pages :> " + tc.word + " <:\n"
                              : "Which_lesson :>\n" + tc.word + "\n<:\n");
      EXPECT_EQ(TryEveryNumber(tc.word, pages), LessonPaths(c->cat));
    }
  }
  for (const Case& tc : pages_only) {
    SCOPED_TRACE("Pages " + tc.word);
    TempDir dir(true);
    for (const std::string& f : tc.files) MakeLessonFile(f);
    auto c = LoadConf("Pages :> " + tc.word + " <:\n");
    EXPECT_EQ(TryEveryNumber(tc.word, true), LessonPaths(c->cat));
  }
}

TEST(LessonList, HugeRangesCostTheFilesThatExist) {
  // Trying every number of these ranges would take most of an hour.
  ExpectLists({
      {{"l1.txt", "l7.txt", "l500000000.txt", "l999999999.txt", "l1000000000.txt", "l07.txt"},
       "Pages :> l1->999999999.txt <:\n",
       "l1.txt &/l7.txt &/l500000000.txt &/l999999999.txt", 4},
      {{"d/l1.txt", "d/l7.txt", "d/l999999999.txt"}, "Which_lesson :>\nd/l999999999->1.txt\n<:\n",
       "./d/l999999999.txt &/l7.txt &/l1.txt ", 3},
      {{"d/a3b5.txt", "d/a3b900000000.txt", "d/a70b2.txt"},
       "Which_lesson :>\nd/a1->999999999b1->999999999.txt\n<:\n",
       "./d/a3b5.txt &/a3b900000000.txt &/a70b2.txt ", 3},
      {{"u05/w.txt", "u5/w.txt", "u600000000/x.txt"}, "Pages :> u1->999999999/w.txt <:\n",
       "u5/w.txt", 1},
      // A number that runs into the next range is tried one by one, up to
      // the budget of one word.
      {{"x9.txt", "x12.txt"}, "Which_lesson :>\nx9->12->12.txt\n<:\n",
       "./x9.txt &/x12.txt &/x12.txt &/x12.txt &/x12.txt ", 5},
  });
  // Beyond the budget, the reading stops at once and names the word, where
  // it would have tried numbers for hours.
  ExpectStops({
      {{"x9.txt"}, "Which_lesson :>\nx9->2000000000->2000000000.txt\n<:\n", kExitOrdering,
       "error the ranges of \\./x9->2000000000->2000000000\\.txt make more than 1000000 lesson "
       "names to try"},
  });
}

TEST(LessonList, RangeNumbersAndMemberNames) {
  struct Case {
    std::string word;
    int n1, n2;
    int member;
    std::string member_name;
  };
  const std::vector<Case> cases = {
      {"les1->3.txt", 1, 3, 2, "les2.txt"},
      {"les08->10.txt", 8, 10, 9, "les9.txt"},
      {"d/l3->1.txt", 3, 1, 2, "d/l2.txt"},
      {"x->y", 0, 0, 7, "x7y"},
      {"a1->2b3->4", 1, 2, 2, "a2b3->4"},
      {"n99999999999->1", 2147483647, 1, 5, "n5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    int n1 = -1;
    int n2 = -1;
    EXPECT_TRUE(EXTRACT_2NB(c.word, n1, n2));
    EXPECT_EQ(c.n1, n1);
    EXPECT_EQ(c.n2, n2);
    EXPECT_EQ(c.member_name, CASE_ARROW(c.word, c.member));
  }
  int n1 = -1;
  int n2 = -1;
  EXPECT_FALSE(EXTRACT_2NB("plain.txt", n1, n2));
  EXPECT_EQ(0, n1);
  EXPECT_EQ(0, n2);
}

TEST(LessonList, KlaskCountsTheLessonsOfRanges) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0},
      {" ", 0},
      {"a.txt &/b.txt", 2},
      {"./a.txt &/b.txt ", 2},
      {"l1->3.txt x.txt", 4},
      {"l5->2.txt", 4},
  };
  for (const auto& [list, count] : cases) {
    EXPECT_EQ(count, KLASK_NB_PAJ(list)) << "list: |" << list << "|";
  }
}

}  // namespace

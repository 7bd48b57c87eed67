// The catalogue: paths from lesson numbers, alias lookups, the alias list
// built from lesson copies, and the stops on a broken lesson list.
#include "store/catalogue.h"

#include "support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Death-test messages go to standard output; the death test matches
// standard error.
void STDOUT_TO_STDERR() { dup2(STDERR_FILENO, STDOUT_FILENO); }

// Fills in only the list and its count and leaves the other fields at their defaults. The count is
// passed separately, not taken from the list, so a test can make the two disagree.
Trf_string Catalogue(const std::string& st_lesson, int nb_lesson) {
  Trf_string c;
  c.st_lesson = st_lesson;
  c.nb_lesson = nb_lesson;
  return c;
}

// Stands for "no result". Compared through std::optional it differs from an empty string, a
// difference several lookups below depend on.
const std::optional<std::string> kNull;

TEST(Catalogue, PathsFromLessonNumbers) {
  // In the second word "&" stands for the directory of the word before it, so "&/verbs.txt" is
  // lesson 2 at "lessons/verbs.txt". The copy and statistics paths keep only the file name,
  // whatever directory the lesson has. Numbers run from 1 to nb_lesson.
  Trf_string c = Catalogue("lessons/german.txt &/verbs.txt other/spanish.txt", 3);
  struct Case {
    int num;
    std::optional<std::string> lesson, copy, idx1;
  } cases[] = {
      {1, "lessons/german.txt", "./CPY/german.txt", "./IDX1/idx1_german.txt"},
      {2, "lessons/verbs.txt", "./CPY/verbs.txt", "./IDX1/idx1_verbs.txt"},
      {3, "other/spanish.txt", "./CPY/spanish.txt", "./IDX1/idx1_spanish.txt"},
      {0, kNull, kNull, kNull},
      {4, kNull, kNull, kNull},
      {-1, kNull, kNull, kNull},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(S_LESSON_FROM_NUM(k.num, &c), k.lesson) << "num=" << k.num;
    EXPECT_EQ(S_CPY_LESSON_FROM_NUM(k.num, &c), k.copy) << "num=" << k.num;
    EXPECT_EQ(S_IDX1_FROM_NUM(k.num, &c), k.idx1) << "num=" << k.num;
  }
}

// "&" takes the directory of the nearest earlier word that does not itself begin with "&". For
// "d/e/f.txt &/g.txt &/h.txt", word 3 passes over "&/g.txt", takes "d/e/" from word 1 and becomes
// "d/e/h.txt". A first word without a directory gives "./".
TEST(Catalogue, LessonPathOfAnAmpersandWord) {
  struct Case {
    const char* list;
    int nb, num;
    const char* expected;
  } cases[] = {
      {"a.txt &/b.txt", 2, 2, "./b.txt"},                          // bare first word
      {"/a.txt &/b.txt", 2, 2, "./b.txt"},                         // only a leading "/"
      {"d/e/f.txt &/g.txt &/h.txt", 3, 3, "d/e/h.txt"},            // back over two "&" words
      {"x/a.txt &/b.txt y/c.txt &/d.txt", 4, 4, "y/d.txt"},        // the nearest path word
      {"./D:/l/a.txt &/b.txt ", 2, 2, "./D:/l/b.txt"},             // list ending in a blank
  };
  for (const Case& k : cases) {
    Trf_string c = Catalogue(k.list, k.nb);
    EXPECT_EQ(S_LESSON_FROM_NUM(k.num, &c), k.expected) << k.list << " num=" << k.num;
  }
}

TEST(Catalogue, ListShorterThanItsCountGivesNull) {
  // Number 2 is within the count but the list has no second word, so a number passing the range
  // check can still give null. Callers have to test the result even for valid numbers.
  Trf_string c = Catalogue("a.txt", 2);
  EXPECT_EQ(S_LESSON_FROM_NUM(2, &c), kNull);
  EXPECT_EQ(S_CPY_LESSON_FROM_NUM(2, &c), kNull);
  EXPECT_EQ(S_IDX1_FROM_NUM(2, &c), kNull);
}

// The copy directory is not a field of its own: the last four characters of spath_idx1 are cut and
// "CPY" is added. "./stats" becomes "./s" and then "./sCPY", so renaming the statistics directory
// moves the copies too.
TEST(Catalogue, CopyDirectoryFollowsTheStatisticsDirectory) {
  struct Case {
    const char* spath_idx1;
    const char* copy_dir;
    const char* copy;
  } cases[] = {
      {"./IDX1", "./CPY", "./CPY/verbs.txt"},
      {"./stats", "./sCPY", "./sCPY/verbs.txt"},  // four characters cut, whatever they are
      {"IDX1", "CPY", "CPY/verbs.txt"},
      {"ab", "CPY", "CPY/verbs.txt"},             // shorter: nothing of it is left
  };
  for (const Case& k : cases) {
    Trf_string c = Catalogue("lessons/verbs.txt", 1);
    c.spath_idx1 = k.spath_idx1;
    EXPECT_EQ(S_CPY_DIR(&c), k.copy_dir) << k.spath_idx1;
    EXPECT_EQ(S_CPY_LESSON_FROM_NUM(1, &c), k.copy) << k.spath_idx1;
  }
}

TEST(CatalogueDeathTest, ListBeginningWithAnAmpersandWordStops) {
  // Both words begin with "&", so the search back for a directory reaches index 0 without finding
  // one. That ends the program with status 3 instead of giving null.
  Trf_string c = Catalogue("&/a.txt &/b.txt", 2);
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        S_LESSON_FROM_NUM(2, &c);
      },
      ::testing::ExitedWithCode(3), "S_LESSON_FROM_NUM error i=0 STOP ");
  // Index 8 is the "&" of the second word: "&/a.txt" fills 0 to 6 and the blank is 7. EXPECT_EXIT
  // runs its statement in a child process, which is why the test goes on after the first stop.
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        PATH_FROM_G_lesson(8, &c);
      },
      ::testing::ExitedWithCode(3), "PATH_FROM_G_dico error i=0 STOP ");
}

TEST(CatalogueDeathTest, PathWordLongerThan100CharactersStops) {
  // The first word has 95 + 9 = 104 characters, so the blank is at 104 and "&/b.txt" starts at
  // 105. The directory alone, 96 characters with its "/", would be under 100: it is the length of
  // the whole word that leads to the stop.
  Trf_string c = Catalogue(std::string(95, 'd') + "/long.txt &/b.txt", 2);
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        PATH_FROM_G_lesson(105, &c);
      },
      ::testing::ExitedWithCode(3), "PATH_FROM_G_dico error j=100 STOP ");
}

TEST(Catalogue, AliasLookups) {
  Trf_string c;
  // The list has a blank before and after each alias, so a whole word can be told from a part:
  // "e2" is inside "de2" but is not found.
  c.st_alias = " de1 de2 es1 ";
  struct Case {
    std::string alias;
    int expected;
    std::string after;  // the caller's text afterwards: trailing blanks cut
  } cases[] = {
      {"de2", 2, "de2"},  {"  de2  ", 2, "  de2"}, {"e2", -1, "e2"},   {"", -1, ""},
      {"   ", -1, ""},    {"de1", 1, "de1"},       {"es1", 3, "es1"}, {"de", -1, "de"},
      {"de1 de2", -1, "de1 de2"},  // not one word
  };
  for (Case& k : cases) {
    // NUM_FROM_ALIAS changes its argument, so each case works on a copy and k.alias stays intact
    // for the failure message. Blanks in front are ignored in the search but stay in the text: "
    // de2  " comes back as "  de2".
    std::string text = k.alias;
    EXPECT_EQ(NUM_FROM_ALIAS(text, &c), k.expected) << "\"" << k.alias << "\"";
    EXPECT_EQ(text, k.after) << "\"" << k.alias << "\"";
  }

  // Out-of-range numbers do not all answer alike: 4 gives an empty string, 0 and 5 give null. A
  // caller checking only for null would take 4 for a lesson.
  EXPECT_EQ(S_ALIAS_FROM_NUM(0, &c), kNull);
  EXPECT_EQ(S_ALIAS_FROM_NUM(1, &c), "de1");
  EXPECT_EQ(S_ALIAS_FROM_NUM(3, &c), "es1");
  EXPECT_EQ(S_ALIAS_FROM_NUM(4, &c), "");  // one above the count
  EXPECT_EQ(S_ALIAS_FROM_NUM(5, &c), kNull);
}

TEST(Catalogue, AliasLookupMatchesWholeWords) {
  Trf_string c;
  // "de" is also the end of "ade", and in the next list the beginning of "de-1". Either partial
  // match would give 1 instead of 2.
  c.st_alias = " ade de ";
  std::string de = "de";
  EXPECT_EQ(NUM_FROM_ALIAS(de, &c), 2);
  c.st_alias = " de-1 de ";
  EXPECT_EQ(NUM_FROM_ALIAS(de, &c), 2);
  c.st_alias = " x de x de ";  // shared alias: the first lesson
  EXPECT_EQ(NUM_FROM_ALIAS(de, &c), 2);
}

TEST(Catalogue, DirectoryAndFileNameOfAPath) {
  struct Case {
    const char* path;
    std::optional<std::string> dir, name;
  } cases[] = {
      {"verbs.txt", "./", "verbs.txt"},
      {"/verbs.txt", "./", "verbs.txt"},
      {"lessons/verbs.txt", "lessons/", "verbs.txt"},
      {"./a/b/c.txt", "./a/b/", "c.txt"},
      {"dir/", "dir/", ""},
      {"&/b.txt", kNull, "b.txt"},
      {"", kNull, kNull},
  };
  // "&/b.txt" has no directory without the list it belongs to, so that part is null while its file
  // name can still be cut out. "dir/" has an empty name, but an empty path gives null for both.
  for (const Case& k : cases) {
    EXPECT_EQ(PATH_FROM_STRING_FILE(k.path), k.dir) << "\"" << k.path << "\"";
    EXPECT_EQ(FILENAME_FROM_PATH(k.path), k.name) << "\"" << k.path << "\"";
  }
}

TEST(Catalogue, DirectoryOfTheWordAtAnIndex) {
  // The first word fills indexes 0 to 17, the blank is 18, "&/verbs.txt" runs from 19 to 29 and
  // "other" starts at 31. The argument is a character index, not a lesson number.
  Trf_string c = Catalogue("lessons/german.txt &/verbs.txt other/spanish.txt", 3);
  EXPECT_EQ(PATH_FROM_G_lesson(0, &c), "lessons/");
  EXPECT_EQ(PATH_FROM_G_lesson(19, &c), "lessons/");  // the "&/verbs.txt" word
  EXPECT_EQ(PATH_FROM_G_lesson(31, &c), "other/");
  EXPECT_EQ(PATH_FROM_G_lesson(18, &c), kNull);       // a blank
  // An index outside the list gives null, just as a blank does; it does not stop the program.
  EXPECT_EQ(PATH_FROM_G_lesson(-1, &c), kNull);
  EXPECT_EQ(PATH_FROM_G_lesson(500, &c), kNull);
}

// The lookups answer for the lists as they stand at the call: changed in
// place (same length), replaced, or another record's.
TEST(Catalogue, LookupsFollowTheListsWhenTheyChange) {
  Trf_string c = Catalogue("d/a.txt &/b.txt", 2);
  c.st_alias = " a1 b1 ";
  EXPECT_EQ(S_LESSON_FROM_NUM(2, &c), "d/b.txt");
  EXPECT_EQ(S_ALIAS_FROM_NUM(2, &c), "b1");
  // One character changes while the record, the address and the lengths stay the same. Results
  // remembered by address or length would still answer "d/b.txt" and "b1" here.
  c.st_lesson[0] = 'e';
  c.st_alias[4] = 'c';
  EXPECT_EQ(S_LESSON_FROM_NUM(2, &c), "e/b.txt");
  EXPECT_EQ(PATH_FROM_G_lesson(8, &c), "e/");
  EXPECT_EQ(S_ALIAS_FROM_NUM(2, &c), "c1");
  std::string c1 = "c1";
  EXPECT_EQ(NUM_FROM_ALIAS(c1, &c), 2);

  // Calls for two records alternate, so anything remembered from one must not answer for the
  // other.
  Trf_string other = Catalogue("x/y.txt", 1);
  other.st_alias = " y1 ";
  EXPECT_EQ(S_IDX1_FROM_NUM(1, &other), "./IDX1/idx1_y.txt");
  EXPECT_EQ(S_IDX1_FROM_NUM(2, &c), "./IDX1/idx1_b.txt");
  EXPECT_EQ(S_ALIAS_FROM_NUM(1, &other), "y1");
  EXPECT_EQ(NUM_FROM_ALIAS(c1, &c), 2);

  // The new list has a single lesson, so number 2 has to become null and not the earlier
  // "e/b.txt".
  c.st_lesson = "f.txt";
  c.nb_lesson = 1;
  EXPECT_EQ(S_LESSON_FROM_NUM(1, &c), "f.txt");
  EXPECT_EQ(S_LESSON_FROM_NUM(2, &c), kNull);
}

// An index inside a word splits the word there: its part from the index on
// is the word asked about, its part before an earlier word.
TEST(Catalogue, DirectoryOfAnIndexInsideAWord) {
  // From index 3, "lessons/german.txt" reads "sons/german.txt", hence "sons/". In the last case
  // index 11 is the second "&" of "&/b&c.txt"; the part before it, "&/b", is itself an "&" word
  // and is passed over, which leads back to "d/".
  struct Case {
    const char* list;
    int i;
    std::optional<std::string> expected;
  } cases[] = {
      {"lessons/german.txt &/verbs.txt", 3, "sons/"},
      {"lessons/german.txt &/verbs.txt", 20, "./"},   // "/verbs.txt"
      {"lessons/german.txt &/verbs.txt", 21, "./"},   // "verbs.txt"
      {"x/a&/b.txt", 3, "x/"},                        // "&" after "x/a"
      {"d/a.txt &/b&c.txt", 11, "d/"},                // "&" inside an "&" word
  };
  for (const Case& k : cases) {
    Trf_string c = Catalogue(k.list, 2);
    EXPECT_EQ(PATH_FROM_G_lesson(k.i, &c), k.expected) << k.list << " i=" << k.i;
  }
}

TEST(Catalogue, LessonFileNameForTheLessonFlow) {
  TempDir dir(true);
  mkdir("les", 0777);
  WriteFileBytes("les/german.txt", "!# de1\r\n");
  WriteFileBytes("les/verbs.txt", "!# de2\r\n");
  Trf_string c = Catalogue("les/german.txt &/verbs.txt &/gone.txt", 3);
  // Starting with "old" shows that the call overwrites the caller's string, also when it can only
  // give an empty one.
  std::string name = "old";
  LESSON_FROM_ORDER(nullptr, &c, 1, name);
  EXPECT_EQ(name, "german.txt");
  LESSON_FROM_ORDER(nullptr, &c, 2, name);
  EXPECT_EQ(name, "verbs.txt");
  // Lesson 3 is within the count and its path can be built, but les/gone.txt was not written. That
  // gives an empty name and no stop, unlike the cases in the death test below.
  LESSON_FROM_ORDER(nullptr, &c, 3, name);  // the file cannot be opened
  EXPECT_EQ(name, "");
}

TEST(CatalogueDeathTest, LessonFileNameStops) {
  TempDir dir(true);
  Trf_string c = Catalogue("les/german.txt &/verbs.txt", 2);
  FILE* log = fopen("lomek_log", "w");
  ASSERT_NE(log, nullptr);
  std::string name;
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        LESSON_FROM_ORDER(log, &c, 3, name);
      },
      ::testing::ExitedWithCode(2), "LESSON_FROM_ORDER error 1 i_order=3 nb_lesson=2 ");
  // The comparison is exact, so it has to come before the next EXPECT_EXIT, whose child works with
  // the same log.
  EXPECT_EQ(ReadFileBytes("lomek_log"), "LESSON_FROM_ORDER error 1 i_order=3 nb_lesson=2 \n");
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        LESSON_FROM_ORDER(log, &c, 0, name);
      },
      ::testing::ExitedWithCode(2), "i_order=0 nb_lesson=2");

  // "&" brings in the 91 characters of the directory and its "/", and "abcdefghijk.txt" adds 15:
  // 106 in all. The limit applies to the path after "&" is replaced, not to the short word in the
  // list.
  Trf_string long_path = Catalogue(std::string(90, 'd') + "/x.txt &/abcdefghijk.txt", 2);
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        LESSON_FROM_ORDER(log, &long_path, 2, name);
      },
      ::testing::ExitedWithCode(2), "sub LESSON_FROM_ORDER error lenpf=106 > 100 stop ");

  // Order 2 passes the check against nb_lesson, then the path lookup gives null because the list
  // has one word. Here that null ends the program.
  Trf_string short_list = Catalogue("a.txt", 2);
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        LESSON_FROM_ORDER(log, &short_list, 2, name);
      },
      ::testing::ExitedWithCode(2), "sub LESSON_FROM_ORDER error path == NULL stop ");
  fclose(log);
}

// EXTRACT_SHABANG on the bytes of a small file.
std::optional<std::string> AliasOf(const std::string& bytes, long* position_after = nullptr) {
  FILE* fp = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), fp);
  fseek(fp, 0, SEEK_END);  // also checks that the reading starts at the beginning
  std::optional<std::string> alias = EXTRACT_SHABANG(fp);
  // The position has to be taken before fclose, after which fp may no longer be used.
  if (position_after != nullptr) *position_after = ftell(fp);
  fclose(fp);
  return alias;
}

TEST(EXTRACT_SHABANG, AliasOfTheFirstAliasLine) {
  // Long lines are read in pieces of 99 characters. After 99 fillers "!#" opens the second piece
  // and is found; after 98 the "!" and "#" fall into different pieces and the result is null;
  // after 97 the marker ends its piece, so it is found with an empty alias.
  const std::string filler98(98, 'x'), filler97(97, 'x'), filler99(99, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::string> expected;
  } cases[] = {
      {"blanks and more words", "!#   de-1_x more words\r\nQ> a\r\n", "de-1_x"},
      {"on a later line, no blank", "# text\r\n!#de1\r\n", "de1"},
      {"inside a line", "comment !# es1.\r\n", "es1"},
      {"only the first line counts", "!# first\r\n!# second\r\n", "first"},
      {"a TAB is a blank", "!#\tde1\n", "de1"},
      {"ends at an accented letter", "!# de1\xE9t\r\n", "de1"},
      {"CR line ends", "a\r!# de3\rb\r", "de3"},
      {"no alias line", "# Hund *\r\nQ> dog\r\n", kNull},
      {"empty file", "", kNull},
      {"\"!#\" with no alias after it", "!# ?\r\n", ""},
      {"\"!#\" at the start of the second piece of a long line", filler99 + "!# es1 x\r\n", "es1"},
      {"\"!#\" split between two pieces", filler98 + "!# fr1\r\n", kNull},
      {"\"!#\" at the end of a piece, the alias in the next", filler97 + "!# fr1\r\n", ""},
  };
  for (const Case& k : cases) {
    long position = -1;
    EXPECT_EQ(AliasOf(k.bytes, &position), k.expected) << k.what;
    EXPECT_EQ(position, 0) << k.what << ": the stream is rewound";
  }
}

// The name after the last "/" loses its last extension, and each byte that is not a letter, digit,
// "-" or "_" becomes "_". "my lesson.v2.txt" gives "my_lesson_v2"; an empty name gives "_", so the
// result is not empty.
TEST(Catalogue, DefaultAliasFromTheFileName) {
  // The literal with the accented letter is written in two parts because a hex escape takes in
  // every hex digit after it: the "b" of "bung" would otherwise belong to the escape.
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"./CPY/german.txt", "german"},
      {"./CPY/my lesson.v2.txt", "my_lesson_v2"},
      {"./CPY/de-1_x", "de-1_x"},
      {"./CPY/\xC3\x9C" "bung.txt", "__bung"},  // one "_" a byte
      {"./CPY/.hidden", "_hidden"},              // a leading "." is no extension
      {"./CPY/", "_"},
  };
  for (const Case& k : cases) EXPECT_EQ(DEFAULT_ALIAS_FROM_PATH(k.path), k.expected) << k.path;
}

TEST(MAKE_ST_ALIAS, AliasListFromTheLessonCopies) {
  TempDir dir(true);
  mkdir("CPY", 0777);
  // Only the copies are written, no file under les/ or other/: the aliases are read from the CPY
  // directory.
  WriteFileBytes("CPY/german.txt", "!#   de-1_x more words\r\n# Hund *\r\nQ> dog\r\n");
  WriteFileBytes("CPY/plain-lesson.v1.txt", "# Hund *\r\nQ> dog\r\n");
  WriteFileBytes("CPY/long.txt", std::string(99, '=') + "!# es1\r\n");
  WriteFileBytes("CPY/split.txt", std::string(97, '=') + "!# fr1\r\n");
  Trf_string c = Catalogue("les/german.txt &/plain-lesson.v1.txt other/long.txt &/split.txt", 4);

  FILE* log = fopen("lomek_log", "w");
  ASSERT_NE(log, nullptr);
  MAKE_ST_ALIAS(log, &c);
  // Closing writes out what is still buffered, so it has to come before the log is read.
  fclose(log);

  // One blank opens the list and one follows each alias, the form the lookups search. Lessons 2
  // and 4 get default aliases for different reasons, no "!#" at all and "!#" without an alias, and
  // each reason has its own log line.
  EXPECT_EQ(c.st_alias, " de-1_x plain-lesson_v1 es1 split ");
  std::string logged = ReadFileBytes("lomek_log");
  EXPECT_NE(logged.find("./CPY/plain-lesson.v1.txt has no alias line \"!#\": default alias "
                        "plain-lesson_v1"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("./CPY/split.txt: its alias line \"!#\" holds no alias, default alias "
                        "split"),
            std::string::npos)
      << logged;
  EXPECT_EQ(logged.find("german"), std::string::npos) << logged;

  std::string es1 = "es1";
  EXPECT_EQ(NUM_FROM_ALIAS(es1, &c), 3);
  EXPECT_EQ(S_ALIAS_FROM_NUM(4, &c), "split");
}

TEST(MAKE_ST_ALIAS, NoLessonsGivesOneBlank) {
  Trf_string c;
  MAKE_ST_ALIAS(nullptr, &c);
  // The opening blank is there even without lessons, and the null log does no harm in this case.
  EXPECT_EQ(c.st_alias, " ");
}

TEST(MAKE_ST_ALIASDeathTest, MissingCopyStops) {
  TempDir dir(true);
  mkdir("CPY", 0777);
  WriteFileBytes("CPY/a.txt", "!# a1\r\n");
  // Lesson 1 has its copy, so the stop comes at the second lesson. A missing copy ends the program
  // with status 32; the default alias is only for a copy that can be read.
  Trf_string c = Catalogue("les/a.txt &/b.txt", 2);
  FILE* log = fopen("lomek_log", "w");
  ASSERT_NE(log, nullptr);
  EXPECT_EXIT(
      {
        STDOUT_TO_STDERR();
        MAKE_ST_ALIAS(log, &c);
      },
      ::testing::ExitedWithCode(32), "MAKE_ST_ALIAS error 32 CPY for lesson 2 not found ");
  fclose(log);
  EXPECT_NE(ReadFileBytes("lomek_log").find("MAKE_ST_ALIAS error 32 CPY for lesson 2 not found \n"),
            std::string::npos);
}

}  // namespace

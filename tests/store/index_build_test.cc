// Index building on small stores in a temporary working directory: the
// lesson copies, the statistics files written byte for byte, the history
// carried over an edit of the lesson, and the stops on damaged old files.
#include "store/index_build.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "store/stat_line.h"
#include "support/test_support.h"
#include "util/day_number.h"
#include "util/replace_file.h"

namespace {

// Statistics lines as the rebuild writes them, with their CR LF.
const std::string kE = "            ;            ;            ;            ;\r\n";
const std::string kZ = "     0      ;     0      ;     0      ;     0      ;\r\n";
const std::string kSep = std::string(53, '#') + "\r\n";

// ---------------------------------------------------------------------------
// The lesson "german.txt", first version: an alias line with more words, the
// lesson text in a block of seven "#", heads with tags and Q/R count words
// (one with a TAB), a nameless head, a reference line, a skipped block of
// six "#", a nameless head whose question begins on a later line, a head
// with leading blanks, an "END_OF_FILE" line and an entry after it. UTF-8
// and CP1252 lines are mixed, and the line ends are LF, CR LF and CR.
const std::string kGermanV1 =
    "!#   de1 more words\n"
    "####### Lesson text\r\n"
    "Der Hund bellt.\r"
    "Die Katze schl\xC3\xA4" "ft.\n"
    "#######\n"
    "# der Hund * Q1 animal\r\n"
    "Q> the dog\r\n"
    "R> der Hund\r\n"
    "#die Katze*  Q2\tR3 pet  \n"
    "Q> the cat\n"
    "R> die Katze\n"
    "#\n"
    "Q> Haus, house\n"
    "R> das Haus\n"
    "##der Vogel *es1\r\n"
    "###### hidden block\n"
    "# versteckt * \n"
    "Q> hidden\n"
    "######\n"
    "#   \n"
    "Q>   \n"
    "\n"
    "  sch\xF6n; pretty\n"
    "R> beautiful\n"
    "  #  Stra\xC3\x9F" "e   *   tag\r"
    "Q> street\n"
    "R> die Stra\xDF" "e\n"
    "END_OF_FILE\n"
    "# danach * \n"
    "Q> never\n";

// Its copy: CP1252, LF and a lone CR become CR LF, CR LF becomes CR CR LF.
// Offsets of the lines that matter: 89 "# der Hund", 141 "#die Katze",
// 193 "#", 225 the reference, 300 "#   ", 346 "  #  Stra\xDF" "e", 395
// "END_OF_FILE".
const std::string kGermanV1Copy =
    "!#   de1 more words\r\n"
    "####### Lesson text\r\r\n"
    "Der Hund bellt.\r\n"
    "Die Katze schl\xE4" "ft.\r\n"
    "#######\r\n"
    "# der Hund * Q1 animal\r\r\n"
    "Q> the dog\r\r\n"
    "R> der Hund\r\r\n"
    "#die Katze*  Q2\tR3 pet  \r\n"
    "Q> the cat\r\n"
    "R> die Katze\r\n"
    "#\r\n"
    "Q> Haus, house\r\n"
    "R> das Haus\r\n"
    "##der Vogel *es1\r\r\n"
    "###### hidden block\r\n"
    "# versteckt * \r\n"
    "Q> hidden\r\n"
    "######\r\n"
    "#   \r\n"
    "Q>   \r\n"
    "\r\n"
    "  sch\xF6n; pretty\r\n"
    "R> beautiful\r\n"
    "  #  Stra\xDF" "e   *   tag\r\n"
    "Q> street\r\n"
    "R> die Stra\xDF" "e\r\n"
    "END_OF_FILE\r\n"
    "# danach * \r\n"
    "Q> never\r\n";

const std::string kGermanV1Idx1 =
    "./IDX1/idx1_german.txt de1 \r\n" + kSep +
    "#der Hund *de1 89 * Q1 animal \r\n" + kE + kE +
    "#die Katze*de1 141 * Q2 R3 pet  \r\n" + kE + kE +
    "#Haus *de1 193 * \r\n" + kE + kE +
    "##der Vogel *es1 \r\n"
    "#sch\xF6n *de1 300 * \r\n" + kE + kE +
    "#Stra\xDF" "e *de1 346 * tag \r\n" + kE + kE +
    "# END_OF_FILE * 395  \r\n";

// The same statistics file after some drilling, as the recording leaves it.
// "die Katze" carries a right-answer date far in the future (99999).
const std::string kGermanHistory =
    "./IDX1/idx1_german.txt de1 \r\n" + kSep +
    "#der Hund *de1 89 * Q1 animal \r\n"
    "     3      ;     1      ;    400     ;    300     ;\r\n" + kE +
    "#die Katze*de1 141 * Q2 R3 pet  \r\n"
    "     5      ;            ;   99999    ;            ;\r\n"
    "     2      ;     2      ;    410     ;    420     ;\r\n"
    "#Haus *de1 193 * \r\n"
    "     1      ;     0      ;    100     ;     0      ;\r\n" + kE +
    "##der Vogel *es1 \r\n"
    "#sch\xF6n *de1 300 * \r\n"
    "     7      ;     3      ;    400     ;    410     ;\r\n"
    "     1      ;     0      ;    405     ;            ;\r\n"
    "#Stra\xDF" "e *de1 346 * tag \r\n"
    "     4      ;     4      ;    300     ;    301     ;\r\n" + kE +
    "# END_OF_FILE * 395  \r\n";

// The edited lesson: "neu" added, "die Katze" moved above "der Hund", a
// second head with the key "die Katze", "Stra\xDF" "e" renamed "Strasse",
// "sch\xF6n" now written in UTF-8, no end line and no final line end.
const std::string kGermanV2 =
    "!#   de1 more words\n"
    "####### Lesson text\n"
    "Der Hund bellt.\n"
    "#######\n"
    "# neu * Q1\n"
    "Q> new\n"
    "R> neu\n"
    "#die Katze*  Q2\tR3 pet  \n"
    "Q> the cat\n"
    "R> die Katze\n"
    "# der Hund * Q1 animal\r\n"
    "Q> the dog\r\n"
    "R> der Hund\r\n"
    "#die Katze*\n"
    "Q> cat again\n"
    "R> die Katze\n"
    "#\n"
    "Q> Haus, house\n"
    "R> das Haus\n"
    "# Strasse * tag\n"
    "Q> street\n"
    "R> die Stra\xDF" "e\n"
    "#   \n"
    "Q>   \n"
    "  sch\xC3\xB6n; pretty\n"
    "R> beautiful";

// The rebuilt file: moved entries keep their history at their new offsets,
// the first "die Katze" takes the old one's and the second, added, starts
// empty like the renamed and the new entry, never-answered lines become zeros, and the future date
// becomes `today`, its count kept. The copy is 358 bytes long.
std::string GermanV2Idx1(int64_t today) {
  return
    "./IDX1/idx1_german.txt de1 \r\n" + kSep +
    "#neu *de1 68 * Q1 \r\n" + kE + kE +
    "#die Katze*de1 96 * Q2 R3 pet  \r\n" + STAT_LINE_FROM_VALUES(5, 0, today, 0) + "\r\n" +
    "     2      ;     2      ;    410     ;    420     ;\r\n"
    "#der Hund *de1 148 * Q1 animal \r\n"
    "     3      ;     1      ;    400     ;    300     ;\r\n" + kZ +
    "#die Katze*de1 200 * \r\n" + kE + kE +
    "#Haus *de1 241 * \r\n"
    "     1      ;     0      ;    100     ;     0      ;\r\n" + kZ +
    "#Strasse *de1 273 * tag \r\n" + kE + kE +
    "#sch\xF6n *de1 316 * \r\n"
    "     7      ;     3      ;    400     ;    410     ;\r\n"
    "     1      ;     0      ;    405     ;     0      ;\r\n"
    "# END_OF_FILE * 358  \r\n";
}

const std::string kSpanish =
    "!# es1\r\n"
    "# der Vogel * ave\n"
    "Q> el p\xC3\xA1jaro\n"
    "R> der Vogel\n";

const std::string kSpanishIdx1 =
    "./IDX1/idx1_spanish.txt es1 \r\n" + kSep +
    "#der Vogel *es1 9 * ave \r\n" + kE + kE +
    "# END_OF_FILE * 56  \r\n";

// ---------------------------------------------------------------------------

std::string CurrentDir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

std::vector<std::string> DirEntries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A store of the given lessons (relative paths under the working
// directory), with the catalogue as the configuration would give it.
struct Store {
  Trf_string cat;
  Trf_posit posit;
};

void InitStore(Store& st, const std::string& lesson_list, int nb) {
  st.cat.st_lesson = lesson_list;
  st.cat.nb_lesson = nb;
  st.cat.spath_idx1 = "./IDX1";
}

// Runs the start sequence with a fresh log and returns the log's content.
std::string RunCalcIndex(Store& st) {
  FILE* log = fopen("lomek_log", "w");
  EXPECT_NE(nullptr, log);
  CALC_INDEX(log, &st.cat, &st.posit);
  fclose(log);
  return ReadFileBytes("lomek_log");
}

std::string DicoLog(const std::string& path, const std::string& alias, const std::string& middle,
                    int entries) {
  return " \n \n              ************\n \nentrance IDX1_DICO s_fp=" + path + " " + alias +
         "@@@ \n" + middle + "Primary entries (words, expressions ...) : " +
         std::to_string(entries) + " \n" + "file = " + path + " has been updated \n";
}

// The body of a statistics file: its lines between the separator and the
// end line.
std::string Body(const std::string& idx1) {
  size_t from = idx1.find(kSep);
  size_t to = idx1.find("# END_OF_FILE");
  if (from == std::string::npos || to == std::string::npos) return "(malformed) " + idx1;
  from += kSep.size();
  return idx1.substr(from, to - from);
}

// ---------------------------------------------------------------------------

TEST(CalcIndex, FirstStartWritesCopiesAndStatisticsThenAnEditCarriesTheHistory) {
  TempDir dir(true);
  const time_t now = time(nullptr);
  mkdir("lessons", 0777);
  WriteFileBytes("lessons/german.txt", kGermanV1);
  WriteFileBytes("lessons/spanish.txt", kSpanish);
  SetMtime("lessons/german.txt", now - 20000);
  SetMtime("lessons/spanish.txt", now - 20000);
  Store st;
  InitStore(st, "lessons/german.txt &/spanish.txt", 2);

  std::string log = RunCalcIndex(st);
  EXPECT_TRUE(SameBytes(kGermanV1Copy, ReadFileBytes("CPY/german.txt")));
  EXPECT_TRUE(SameBytes(kGermanV1Idx1, ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_TRUE(SameBytes(kSpanishIdx1, ReadFileBytes("IDX1/idx1_spanish.txt")));
  EXPECT_EQ(" de1 es1 ", st.cat.st_alias);
  EXPECT_FALSE(FileExists("idx1_old")) << "no statistics file existed, none is copied";
  // Written through temporary files, nothing else is left in the store.
  EXPECT_EQ((std::vector<std::string>{"german.txt", "spanish.txt"}), DirEntries("CPY"));
  EXPECT_EQ((std::vector<std::string>{"idx1_german.txt", "idx1_spanish.txt"}), DirEntries("IDX1"));
  EXPECT_TRUE(SameBytes(
      "CPY_ALL_LESSONS current_dir=" + CurrentDir() + "@@@ \n" +
          "\n Create directory ./CPY \n"
          "CPY_ALL_LESSONS updated lesson=1  s_cpy=./CPY/german.txt \n"
          "CPY_ALL_LESSONS updated lesson=2  s_cpy=./CPY/spanish.txt \n"
          "\n Create directory ./IDX1 \n" +
          DicoLog("./IDX1/idx1_german.txt", "de1", "NOT taking account of old history \n", 5) +
          "IDX1_ALL_LESSONS updated lesson=1  s_idx1=./IDX1/idx1_german.txt \n" +
          DicoLog("./IDX1/idx1_spanish.txt", "es1", "NOT taking account of old history \n", 1) +
          "IDX1_ALL_LESSONS updated lesson=2  s_idx1=./IDX1/idx1_spanish.txt \n",
      log));
  // The first small arrays of the lesson being drilled.
  EXPECT_EQ(5, st.posit.nb_posit);
  ASSERT_GE(st.posit.QRord_posit.size(), 6u);
  EXPECT_EQ(5, st.posit.QRord_posit[5]);

  // A start with nothing changed rewrites nothing.
  log = RunCalcIndex(st);
  EXPECT_TRUE(SameBytes(kGermanV1Idx1, ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_TRUE(SameBytes(
      "CPY_ALL_LESSONS current_dir=" + CurrentDir() + "@@@ \n" +
          "  \n \n              ************\n \nfile = ./IDX1/idx1_german.txt is up to date \n"
          "  \n \n              ************\n \nfile = ./IDX1/idx1_spanish.txt is up to date \n",
      log));

  // Drilling has recorded history; then the lesson is edited.
  WriteFileBytes("IDX1/idx1_german.txt", kGermanHistory);
  WriteFileBytes("lessons/german.txt", kGermanV2);
  SetMtime("CPY/german.txt", now - 20000);
  SetMtime("IDX1/idx1_german.txt", now - 20000);
  SetMtime("lessons/german.txt", now - 100);

  log = RunCalcIndex(st);
  const int64_t today = DIFF_JOUR();
  EXPECT_TRUE(SameBytes(GermanV2Idx1(today), ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_TRUE(SameBytes(kGermanHistory, ReadFileBytes("idx1_old")))
      << "the scratch copy keeps the old file";
  EXPECT_TRUE(SameBytes(kSpanishIdx1, ReadFileBytes("IDX1/idx1_spanish.txt")));
  const std::string check_error =
      "IDX1_DICO and CHECK_4LINTsome error in file : ./IDX1/idx1_german.txt \n";
  EXPECT_TRUE(SameBytes(
      "CPY_ALL_LESSONS current_dir=" + CurrentDir() + "@@@ \n" +
          "CPY_ALL_LESSONS updated lesson=1  s_cpy=./CPY/german.txt \n" +
          DicoLog("./IDX1/idx1_german.txt", "de1",
                  "Taking account of old history records \n" + check_error, 7) +
          "IDX1_ALL_LESSONS updated lesson=1  s_idx1=./IDX1/idx1_german.txt \n"
          "  \n \n              ************\n \nfile = ./IDX1/idx1_spanish.txt is up to date \n",
      log));
  EXPECT_EQ((std::vector<std::string>{"idx1_german.txt", "idx1_spanish.txt"}), DirEntries("IDX1"));

  // Rebuilding again from that output only turns the empty lines of the
  // entries that are now carried over ("neu", the second "die Katze",
  // "Strasse") into zeros.
  SetMtime("IDX1/idx1_german.txt", now - 20000);
  RunCalcIndex(st);
  std::string again = GermanV2Idx1(today);
  for (const std::string head :
       {"#neu *de1 68 * Q1 \r\n", "#die Katze*de1 200 * \r\n", "#Strasse *de1 273 * tag \r\n"}) {
    again.replace(again.find(head) + head.size(), 2 * kE.size(), kZ + kZ);
  }
  EXPECT_TRUE(SameBytes(again, ReadFileBytes("IDX1/idx1_german.txt")));
}

// One lesson "t.txt" with alias t1 whose copy begins with "!# t1" CR LF, so
// that its first head stands at offset 7.
struct HeadCase {
  std::string lines;     // the lesson after its alias line, LF line ends
  std::string expected;  // the body of the statistics file
};

TEST(Idx1Dico, EntryLinesFromHeads) {
  const std::string long_tail(120, 'x');
  const std::vector<HeadCase> cases = {
      {"# der Hund * Q1 animal\n", "#der Hund *t1 7 * Q1 animal \r\n" + kE + kE},
      {"#der Hund*\n", "#der Hund*t1 7 * \r\n" + kE + kE},
      {"#   der    Hund   *  a   b  \n", "#der Hund *t1 7 * a b  \r\n" + kE + kE},
      // A head without "*" is written as it stands, without alias and offset.
      {"# ohne Stern Q> x\n", "#ohne Stern Q> x \r\n" + kE + kE},
      // Only the first 101 characters of a line are looked at.
      {"# lang * " + long_tail + "\n",
       "#lang *t1 7 * " + std::string(101 - 9, 'x') + " \r\n" + kE + kE},
      // Nameless heads take at most 25 characters of the question, up to a
      // "," or ";"; lines before the first "Q>" are passed over.
      {"#\nQ> ein sehr langer Satz mit vielen Worten\n",
       "#ein sehr langer Satz mit *t1 7 * \r\n" + kE + kE},
      {"#\n! note\nQ>   Haus   am   See; lake\n", "#Haus am See *t1 7 * \r\n" + kE + kE},
      // A "*" in the question ends the name: it would else end the key and
      // make the text after it the entry's alias.
      {"#\nQ> 5*3 = 15, fifteen\n", "#5 *t1 7 * \r\n" + kE + kE},
      {"#\nQ>\n   \nder Hund, dog\n# next *\n", "#der Hund *t1 7 * \r\n" + kE + kE +
                                                "#next *t1 34 * \r\n" + kE + kE},
      // A nameless head with no question before the end: an empty entry.
      {"#\nR> nothing\n", " \r\n" + kE + kE},
      // A reference begins with "##"; a head whose name begins with "#" is
      // an entry like any other, its entry line beginning "# " so that it
      // is not read as a reference.
      {"##der Vogel *es1\n", "##der Vogel *es1 \r\n"},
      {"  # #x *es1\n", "# #x *t1 7 *es1 \r\n" + kE + kE},
      {" ##x * y\n", "# #x *t1 7 * y \r\n" + kE + kE},
      {"#\nQ> #x, sharp\n", "# #x *t1 7 * \r\n" + kE + kE},
      // Lines that are not heads carry nothing.
      {"Q> # not a head\n  ! # comment\n", ""},
      // A block of six "#" hides its heads until the next block line.
      {"###### block\n# hidden *\n######\n# seen *\n", "#seen *t1 41 * \r\n" + kE + kE},
      // An end line inside an unclosed block ends the indexing.
      {"###### block\nEND_OF_FILE\n# after *\n", ""},
  };
  for (const HeadCase& c : cases) {
    TempDir dir(true);
    WriteFileBytes("t.txt", "!# t1\n" + c.lines);
    Store st;
    InitStore(st, "t.txt", 1);
    RunCalcIndex(st);
    std::string idx1 = ReadFileBytes("IDX1/idx1_t.txt");
    EXPECT_TRUE(SameBytes(c.expected, Body(idx1))) << "lesson lines: " << Printable(c.lines);
  }
}

// The rebuild names in the log each entry that lacks a side as the card
// display looks for it: no "Q>" or "R>" line (comment lines aside) after
// its head and before the next line beginning with "#", a block line or the
// end line. A start that rebuilds nothing says nothing.
TEST(Idx1Dico, TheLogNamesEntriesWithoutASide) {
  const std::string without_r = "IDX1_DICO entry without response (no R> line) ss=";
  const std::string without_q = "IDX1_DICO entry without question (no Q> line) ss=";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"# eins *\nQ> eins\n# two *\nQ> zwei\nR> two\n", without_r + "# eins *@@@ \n"},
      {"# drei *\n! Q> a note\nR> three\n", without_q + "# drei *@@@ \n"},
      {"# vier *\n# fuenf *\n  Q> f\n",
       "IDX1_DICO entry without question and response (no Q> or R> line) ss=# vier *@@@ \n" +
           without_r + "# fuenf *@@@ \n"},
      // The head's own text is no side.
      {"# x * Q>\nR> y\n", without_q + "# x * Q>@@@ \n"},
      {"# a *\nQ> x\nEND_OF_FILE\nR> y\n", without_r + "# a *@@@ \n"},
      {"# a *\nQ> x\n###### block\nR> y\n######\n", without_r + "# a *@@@ \n"},
      // A nameless head reads ahead for its name; its sides are its own.
      {"#\nQ> Haus\n# b *\nQ> b\nR> b\n", without_r + "#@@@ \n"},
      {"#\nR> house\nQ> Haus\n", ""},
      // Whole entries, references and continuation lines say nothing.
      {"# a *\nQ> x\n  R> y\n##der Vogel *es1\n# b *\nQ> b\nR> b\n", ""},
  };
  for (const auto& c : cases) {
    TempDir dir(true);
    WriteFileBytes("t.txt", "!# t1\n" + c.first);
    Store st;
    InitStore(st, "t.txt", 1);
    const std::string log = RunCalcIndex(st);
    const std::string from = "NOT taking account of old history \n";
    const size_t begin = log.find(from);
    const size_t end = log.find("Primary entries");
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << log;
    EXPECT_TRUE(SameBytes(c.second, log.substr(begin + from.size(), end - begin - from.size())))
        << "lesson lines: " << Printable(c.first);
    EXPECT_EQ(std::string::npos, RunCalcIndex(st).find("IDX1_DICO entry without"));
  }
}

TEST(Idx1Dico, EndLineGivesTheOffsetWhereReadingStopped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"# a *\nQ> x\n", "# END_OF_FILE * 20  \r\n"},                 // the copy's size
      {"# a *\nQ> x", "# END_OF_FILE * 18  \r\n"},                   // no final line end
      {"# a *\nEND_OF_FILE\n# b *\n", "# END_OF_FILE * 14  \r\n"},  // the end line
      {"# a *\n   xEND_OF_FILEx\n", "# END_OF_FILE * 14  \r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir(true);
    WriteFileBytes("t.txt", "!# t1\n" + c.first);
    Store st;
    InitStore(st, "t.txt", 1);
    RunCalcIndex(st);
    std::string idx1 = ReadFileBytes("IDX1/idx1_t.txt");
    size_t end = idx1.find("# END_OF_FILE");
    ASSERT_NE(std::string::npos, end) << Printable(c.first);
    EXPECT_TRUE(SameBytes(c.second, idx1.substr(end))) << "lesson: " << Printable(c.first);
  }
}

// A statistics file written when a head such as "# #x * y" was taken for a
// reference line holds that head as it was read, without statistics lines,
// followed at once by the next entry or by the end line. A rebuild gives
// the entry empty lines of its own, carries the next entry's history, and
// does not take the file for one cut short.
TEST(Idx1Dico, AnOldHeadWithoutStatisticsLinesStartsEmpty) {
  const std::string header = "./IDX1/idx1_t.txt t1 \r\n" + kSep;
  const std::string history = "     3      ;     1      ;    400     ;    300     ;\r\n";
  struct Case {
    const char* what;
    std::string lesson;  // after the alias line
    std::string old_body;
    std::string body;  // of the rebuilt file
  } cases[] = {
      {"the head first", "# #x * y\nQ> a\n# der Hund *\nQ> b\n",
       "# #x * y \r\n#der Hund *t1 23 * \r\n" + history + kE,
       "# #x *t1 7 * y \r\n" + kE + kE + "#der Hund *t1 23 * \r\n" + history + kZ},
      {"the head last", "# der Hund *\nQ> b\n# #x * y\nQ> a\n",
       "#der Hund *t1 7 * \r\n" + history + kE + "# #x * y \r\n",
       "#der Hund *t1 7 * \r\n" + history + kZ + "# #x *t1 27 * y \r\n" + kE + kE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir(true);
    WriteFileBytes("t.txt", "!# t1\n" + c.lesson);
    mkdir("IDX1", 0777);
    WriteFileBytes("IDX1/idx1_t.txt", header + c.old_body + "# END_OF_FILE * 43  \r\n");
    SetMtime("IDX1/idx1_t.txt", time(nullptr) - 1000);
    Store st;
    InitStore(st, "t.txt", 1);
    const std::string log = RunCalcIndex(st);
    EXPECT_TRUE(SameBytes(header + c.body + "# END_OF_FILE * 43  \r\n", ReadFileBytes("IDX1/idx1_t.txt")));
    EXPECT_NE(std::string::npos,
              log.find("CLASS_OLD_WORDS entry line without statistics lines passed over ssd=# #x * y @@@ \n"))
        << log;
  }
}

// A lesson of `count` entries of three lines each ("# w<k> *", "Q> q",
// "R> r"), named from `first`, after the alias line.
std::string ManyEntries(int first, int count) {
  std::string lesson;
  for (int k = first; k < first + count; k++) {
    lesson += "# w" + std::to_string(k) + " *\nQ> q\nR> r\n";
  }
  return lesson;
}

// The QR line that follows the entry line of `name` in a statistics file.
std::string QrLineOf(const std::string& idx1, const std::string& name) {
  size_t at = idx1.find("\r\n#" + name + " *");
  if (at == std::string::npos) return "(no entry " + name + ")";
  at = idx1.find("\r\n", at + 2) + 2;
  return idx1.substr(at, 52);
}

void MarkStale(const char* idx1, const char* copy) {
  time_t now = time(nullptr);
  SetMtime(idx1, now - 1000);
  SetMtime(copy, now - 500);
}

// 3500 entries make 10501 lines: every one is indexed, and an entry near
// the end keeps its history when 200 entries are added above it and when
// they are removed again.
TEST(Idx1Dico, ALessonOfMoreThan10000LinesIsIndexedWholeAndKeepsItsHistory) {
  TempDir dir(true);
  const std::string tail = ManyEntries(1, 3500);
  WriteFileBytes("big.txt", "!# big\n" + tail);
  Store st;
  InitStore(st, "big.txt", 1);
  std::string log = RunCalcIndex(st);
  std::string idx1 = ReadFileBytes("IDX1/idx1_big.txt");
  EXPECT_NE(std::string::npos, idx1.find("\r\n#w3500 *big "));
  EXPECT_NE(std::string::npos, log.find("Primary entries (words, expressions ...) : 3500 \n"));
  const std::string copy = ReadFileBytes("CPY/big.txt");
  EXPECT_NE(std::string::npos, idx1.find("# END_OF_FILE * " + std::to_string(copy.size()) + "  \r\n"));

  const std::string history = "     9      ;     8      ;     7      ;     6      ;";
  size_t at = idx1.find("\r\n", idx1.find("\r\n#w3490 *")+ 2) + 2;
  idx1.replace(at, 52, history);
  WriteFileBytes("IDX1/idx1_big.txt", idx1);

  const std::string lessons[] = {"!# big\n" + ManyEntries(5001, 200) + tail, "!# big\n" + tail};
  for (const std::string& lesson : lessons) {
    WriteFileBytes("big.txt", lesson);
    WriteFileBytes("CPY/big.txt", "");  // older than the lesson: rewritten
    SetMtime("CPY/big.txt", time(nullptr) - 2000);
    SetMtime("big.txt", time(nullptr) - 100);
    SetMtime("IDX1/idx1_big.txt", time(nullptr) - 1000);
    RunCalcIndex(st);
    std::string rebuilt = ReadFileBytes("IDX1/idx1_big.txt");
    EXPECT_EQ(history, QrLineOf(rebuilt, "w3490")) << "lesson of " << lesson.size() << " bytes";
    EXPECT_NE(std::string::npos, rebuilt.find("\r\n#w3500 *big "));
  }
}

// Reaching the lines guard leaves a present statistics file whole and says
// so in the log and on standard error; a lesson without one gets the
// entries read so far.
TEST(Idx1Dico, TheLinesGuardKeepsThePresentStatisticsFile) {
  TempDir dir(true);
  WriteFileBytes("t.txt", "!# t1\n" + ManyEntries(1, 4));  // 13 lines
  Store st;
  InitStore(st, "t.txt", 1);
  SET_LINES_GUARD_FOR_TESTS(7);
  testing::internal::CaptureStderr();
  std::string log = RunCalcIndex(st);
  std::string err = testing::internal::GetCapturedStderr();
  std::string idx1 = ReadFileBytes("IDX1/idx1_t.txt");
  // Lines 1 to 7: the alias line and entries w1, w2.
  EXPECT_TRUE(SameBytes("#w1 *t1 7 * \r\n" + kE + kE + "#w2 *t1 27 * \r\n" + kE + kE, Body(idx1)));
  EXPECT_NE(std::string::npos, idx1.find("# END_OF_FILE * 47  \r\n")) << Printable(idx1);
  EXPECT_NE(std::string::npos, log.find("LINES_GUARD reached in file : ./CPY/t.txt \n")) << log;
  EXPECT_EQ("Reading of ./CPY/t.txt stopped after 7 lines: the lines after them are not read.\n", err);

  // With history present, neither a long copy nor a long old file may
  // rebuild the file with fewer entries.
  SET_LINES_GUARD_FOR_TESTS(0);
  idx1 = ReadFileBytes("IDX1/idx1_t.txt");
  idx1.replace(idx1.find("\r\n", idx1.find("#w2 *")) + 2, 52,
               "     1      ;     1      ;     1      ;     1      ;");
  WriteFileBytes("IDX1/idx1_t.txt", idx1);
  MarkStale("IDX1/idx1_t.txt", "CPY/t.txt");
  SET_LINES_GUARD_FOR_TESTS(4);
  testing::internal::CaptureStderr();
  log = RunCalcIndex(st);
  err = testing::internal::GetCapturedStderr();
  SET_LINES_GUARD_FOR_TESTS(0);
  EXPECT_TRUE(SameBytes(idx1, ReadFileBytes("IDX1/idx1_t.txt")));
  EXPECT_NE(std::string::npos, log.find("LINES_GUARD reached in file : ./IDX1/idx1_t.txt \n")) << log;
  EXPECT_NE(std::string::npos, log.find("UPDATE_IDX1_FILE ./IDX1/idx1_t.txt is left as it was \n"));
  EXPECT_EQ(std::string::npos, log.find("IDX1_ALL_LESSONS updated")) << log;
  EXPECT_NE(std::string::npos, err.find("Reading of ./IDX1/idx1_t.txt stopped after 4 lines"));
}

// A head without "*" gives an entry line without "*"; the next rebuild of
// the lesson must not refuse the file it wrote itself.
TEST(ClassOldWords, AnEntryLineWithoutStarDoesNotBlockTheNextRebuild) {
  TempDir dir(true);
  WriteFileBytes("t.txt", "!# t1\n# ohne Stern\nQ> x\n# mit * \nQ> y\n");
  Store st;
  InitStore(st, "t.txt", 1);
  RunCalcIndex(st);
  std::string idx1 = ReadFileBytes("IDX1/idx1_t.txt");
  size_t at = idx1.find("#mit *t1 27 *  \r\n");
  ASSERT_NE(std::string::npos, at) << Printable(idx1);
  at += std::string("#mit *t1 27 *  \r\n").size();
  idx1.replace(at, 52, "     1      ;     1      ;     1      ;     1      ;");
  WriteFileBytes("IDX1/idx1_t.txt", idx1);
  time_t now = time(nullptr);
  SetMtime("IDX1/idx1_t.txt", now - 1000);
  SetMtime("CPY/t.txt", now - 500);

  std::string log = RunCalcIndex(st);
  EXPECT_NE(std::string::npos,
            log.find("CLASS_OLD_WORDS entry line without * passed over ssd=#ohne Stern @@@ \n"))
      << log;
  EXPECT_TRUE(SameBytes("#ohne Stern \r\n" + kE + kE + "#mit *t1 27 *  \r\n" +
                            "     1      ;     1      ;     1      ;     1      ;\r\n" + kZ,
                        Body(ReadFileBytes("IDX1/idx1_t.txt"))));
}

// The table of old entries: offsets of the entry lines, keys in file order.
TEST(ClassOldWords, ListsKeysAndOffsets) {
  TempDir dir(true);
  const std::string old = "./IDX1/idx1_a.txt a \r\n" + kSep + "#der Hund *a 7 * \r\n" + kE + kE +
                          "##ref *b \r\n" + "#die Katze *a 40 * t \r\n" + kE + kE +
                          "# END_OF_FILE * 99  \r\n" + "#after *a 1 *\r\n";
  WriteFileBytes("old", old);
  Trf_classmt t;
  INIT_CLASS_OLD_WORDS(&t, fopen("old", "rb"), nullptr);
  CLASS_OLD_WORDS(&t);
  EXPECT_EQ(2, t.nb);
  EXPECT_EQ("* der Hund * die Katze *", t.ss_words);
  EXPECT_EQ(1, t.order[1]);
  EXPECT_EQ(2, t.order[2]);
  EXPECT_EQ(static_cast<int64_t>(old.find("#der Hund")), t.value[1]);
  EXPECT_EQ(static_cast<int64_t>(old.find("#die Katze")), t.value[2]);
  fclose(t.fp_class);
}

// ---------------------------------------------------------------------------
// Stops on data that cannot be repaired. The old statistics file stays whole
// in every case.

class IndexStops : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes("t.txt", "!# t1\n# a *\nQ> x\n");
    InitStore(st, "t.txt", 1);
    mkdir("IDX1", 0777);
    mkdir("CPY", 0777);
    WriteFileBytes("CPY/t.txt", "!# t1\r\n# a *\r\nQ> x\r\n");
  }
  void StaleIdx1(const std::string& bytes) {
    WriteFileBytes("IDX1/idx1_t.txt", bytes);
    SetMtime("IDX1/idx1_t.txt", time(nullptr) - 1000);
  }
  std::string Log() { return ReadFileBytes("lomek_log"); }
  void Update() {
    FILE* log = fopen("lomek_log", "w");
    UPDATE_IDX1_FILE(log, "./CPY/t.txt", "./IDX1/idx1_t.txt");
    fclose(log);
  }
  TempDir dir{true};
  Store st;
};

TEST_F(IndexStops, OldFileWithoutSeparator) {
  const std::string old = "./IDX1/idx1_t.txt t1 \r\n#a *t1 7 * \r\n" + kE + kE;
  StaleIdx1(old);
  // Named as the statistics file and the line to repair, not as the
  // scratch copy ./idx1_old.
  const std::string named =
      "n file : ./IDX1/idx1_t.txt line 2: no separator line of ####### below the header line \n";
  EXPECT_EXIT((StdoutToStderr(), Update()), ::testing::ExitedWithCode(1), named);
  EXPECT_EQ("Error no detection of ####### stop \n" + named, Log().substr(Log().find("Error")));
  EXPECT_TRUE(SameBytes(old, ReadFileBytes("IDX1/idx1_t.txt")));
}

TEST_F(IndexStops, OldFileEndingInsideAnEntry) {
  const std::string old = "./IDX1/idx1_t.txt t1 \r\n" + kSep + "#a *t1 7 * \r\n" + kE;
  StaleIdx1(old);
  const std::string named =
      "n file : ./IDX1/idx1_t.txt line 3: entry line without its RQ statistics line \n";
  EXPECT_EXIT((StdoutToStderr(), Update()), ::testing::ExitedWithCode(3), named);
  std::string log = Log();
  EXPECT_EQ("IDX1_DICO error in reading fp_class \n" + named, log.substr(log.find("IDX1_DICO error")));
  EXPECT_TRUE(SameBytes(old, ReadFileBytes("IDX1/idx1_t.txt"))) << "not half-written";
  EXPECT_EQ((std::vector<std::string>{"idx1_t.txt"}), DirEntries("IDX1")) << "no temporary left";
  EXPECT_TRUE(SameBytes(old, ReadFileBytes("idx1_old")));
}

TEST_F(IndexStops, MissingLessonCopy) {
  EXPECT_EXIT(
      {
        FILE* log = fopen("lomek_log", "w");
        UPDATE_IDX1_FILE(log, "./CPY/missing.txt", "./IDX1/idx1_missing.txt");
      },
      ::testing::ExitedWithCode(32), "");
  EXPECT_FALSE(FileExists("IDX1/idx1_missing.txt"));
}

TEST_F(IndexStops, StatisticsPathWithoutIdx1) {
  EXPECT_EXIT(
      {
        FILE* log = fopen("lomek_log", "w");
        UPDATE_IDX1_FILE(log, "./CPY/t.txt", "./IDX1/stats_t.txt");
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_NE(std::string::npos, Log().find("IDX1_DICO erreur 1 stop c="));
  EXPECT_FALSE(FileExists("IDX1/stats_t.txt"));
}

// When the present file cannot be copied to ./idx1_old, a rebuild would
// drop its history: the start stops and leaves the file as it was.
TEST_F(IndexStops, ScratchCopyImpossibleKeepsTheHistory) {
  const std::string old = "./IDX1/idx1_t.txt t1 \r\n" + kSep + "#a *t1 7 * \r\n" +
                          "     1      ;     1      ;     1      ;     1      ;\r\n" + kE +
                          "# END_OF_FILE * 20  \r\n";
  StaleIdx1(old);
  mkdir("idx1_old", 0777);  // a directory where the scratch copy should go
  EXPECT_EXIT(Update(), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(std::string::npos, Log().find("its history would be lost")) << Log();
  EXPECT_TRUE(SameBytes(old, ReadFileBytes("IDX1/idx1_t.txt")));
}

TEST_F(IndexStops, MissingLessonFile) {
  Store other;
  InitStore(other, "gone.txt", 1);
  EXPECT_EXIT(
      {
        FILE* log = fopen("lomek_log", "w");
        CPY_ALL_LESSONS(log, &other.cat);
      },
      ::testing::ExitedWithCode(1), "");
}


// Two old entries with one key: every new entry with that key takes the
// history of the first, wherever the entries stand.
TEST(Idx1Dico, TheKthEntryOfANameTakesTheKthOldEntryOfThatName) {
  const std::string l1 = "     1      ;     1      ;     1      ;     1      ;\r\n";
  const std::string l2 = "     2      ;     2      ;     2      ;     2      ;\r\n";
  const std::string l3 = "     3      ;     3      ;     3      ;     3      ;\r\n";
  const std::string old_a1_b_a3 = "#a *t1 7 * \r\n" + l1 + l1 + "#b *t1 14 * \r\n" + l2 + l2 +
                                  "#a *t1 21 * \r\n" + l3 + l3;
  struct Case {
    const char* lesson;
    std::string old_body;
    std::string expected;
  };
  const Case cases[] = {
      // Each "a" keeps its own history, in order.
      {"!# t1\n# b *\n# a *\n# a *\n", old_a1_b_a3,
       "#b *t1 7 * \r\n" + l2 + l2 + "#a *t1 14 * \r\n" + l1 + l1 + "#a *t1 21 * \r\n" + l3 + l3},
      // An "a" added after the only old one starts empty.
      {"!# t1\n# a *\n# a *\n", "#a *t1 7 * \r\n" + l1 + l1,
       "#a *t1 7 * \r\n" + l1 + l1 + "#a *t1 14 * \r\n" + kE + kE},
      // The second "a" removed: the first keeps the first history.
      {"!# t1\n# a *\n# b *\n", old_a1_b_a3,
       "#a *t1 7 * \r\n" + l1 + l1 + "#b *t1 14 * \r\n" + l2 + l2},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    WriteFileBytes("t.txt", c.lesson);
    Store st;
    InitStore(st, "t.txt", 1);
    mkdir("IDX1", 0777);
    WriteFileBytes("IDX1/idx1_t.txt",
                   "./IDX1/idx1_t.txt t1 \r\n" + kSep + c.old_body + "# END_OF_FILE * 28  \r\n");
    SetMtime("IDX1/idx1_t.txt", time(nullptr) - 1000);
    RunCalcIndex(st);
    EXPECT_TRUE(SameBytes(c.expected, Body(ReadFileBytes("IDX1/idx1_t.txt"))))
        << "lesson: " << Printable(c.lesson);
  }
}


// A copy that cannot be replaced leaves the old one in place, says so in
// the log, and leaves no temporary file behind.
TEST(CpyAllLessons, ACopyThatCannotBeReplacedIsKept) {
  TempDir dir(true);
  WriteFileBytes("t.txt", "!# t1\n# a *\n");
  mkdir("CPY", 0777);
  mkdir("CPY/t.txt", 0777);  // a directory where the copy should go
  SetMtime("CPY/t.txt", time(nullptr) - 1000);
  Store st;
  InitStore(st, "t.txt", 1);
  FILE* log = fopen("lomek_log", "w");
  CPY_ALL_LESSONS(log, &st.cat);
  fclose(log);
  EXPECT_NE(std::string::npos,
            ReadFileBytes("lomek_log")
                .find("CPY_ALL_LESSONS lesson=1  t.txt cannot be copied to ./CPY/t.txt, the old "
                      "copy is kept \n"));
  EXPECT_EQ((std::vector<std::string>{"t.txt"}), DirEntries("CPY"));
}

// A statistics file or a lesson copy that the user made read-only (or
// private) keeps its mode when it is written again.
TEST(CalcIndex, ARewrittenFileKeepsTheModeOfTheOldOne) {
  struct ModeCase {
    const char* file;  // the file given `mode` before the second start
    mode_t mode;
  };
  const std::vector<ModeCase> cases = {
      {"IDX1/idx1_t.txt", 0444}, {"IDX1/idx1_t.txt", 0600}, {"CPY/t.txt", 0444}, {"CPY/t.txt", 0640}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.mode));
    TempDir dir(true);
    const time_t now = time(nullptr);
    WriteFileBytes("t.txt", "!# t1\n# a *\nQ> q\nR> r\n");
    SetMtime("t.txt", now - 20000);
    Store st;
    InitStore(st, "t.txt", 1);
    RunCalcIndex(st);
    // The lesson is edited: its copy is written again, then its statistics
    // file is rebuilt.
    WriteFileBytes("t.txt", "!# t1\n# a *\nQ> q\nR> r\n# b *\nQ> q2\nR> r2\n");
    SetMtime("t.txt", now - 100);
    SetMtime("CPY/t.txt", now - 20000);
    SetMtime("IDX1/idx1_t.txt", now - 20000);
    ASSERT_EQ(0, chmod(c.file, c.mode));
    RunCalcIndex(st);
    EXPECT_NE(std::string::npos, ReadFileBytes(c.file).find("b *")) << "written again";
    struct stat after;
    ASSERT_EQ(0, stat(c.file, &after));
    EXPECT_EQ(c.mode, after.st_mode & 07777);
  }
}

// ---------------------------------------------------------------------------
// A start killed at any byte it writes: every lesson copy and statistics
// file is still the old one or the new one, whole, nothing else is left but
// temporary files, and the next start brings the store to the same end.

// Three edited lessons over a store built from their first versions, whose
// statistics carry a history; every file is older than the edited lessons.
void MakeEditedStore(Store& st) {
  const std::string recorded = "     2      ;     1      ;     5      ;     4      ;\r\n";
  WriteFileBytes("a.txt", "!# a1\n# eins *\nQ> one\n# zwei *\nQ> two\n");
  WriteFileBytes("b.txt", "!# b1\n# drei *\nQ> three\nR> drei\n");
  WriteFileBytes("c.txt", "!# c1\n# vier *\nQ> four\n");
  InitStore(st, "./a.txt &/b.txt &/c.txt", 3);
  RunCalcIndex(st);
  time_t now = time(nullptr);
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    std::string idx1 = std::string("IDX1/idx1_") + name;
    std::string stats = ReadFileBytes(idx1);
    for (size_t at; (at = stats.find(kE)) != std::string::npos;) stats.replace(at, kE.size(), recorded);
    WriteFileBytes(idx1, stats);
    SetMtime(idx1, now - 2000);
    SetMtime(std::string("CPY/") + name, now - 2000);
  }
  WriteFileBytes("a.txt", "!# a1\n# null *\nQ> zero\n# eins *\nQ> one\n# zwei *\nQ> two\n");
  WriteFileBytes("b.txt", "!# b1\n# drei *\nQ> three, a longer question\nR> drei\n# f\xC3\xBCnf *\n");
  WriteFileBytes("c.txt", "!# c1\n# vier *\nQ> four\n# sechs *\nQ> six\n");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) SetMtime(name, now - 1000);
}

const char* const kStoreFiles[] = {"CPY/a.txt", "CPY/b.txt", "CPY/c.txt",
                                   "IDX1/idx1_a.txt", "IDX1/idx1_b.txt", "IDX1/idx1_c.txt"};

std::map<std::string, std::string> StoreFiles() {
  std::map<std::string, std::string> files;
  for (const char* f : kStoreFiles) files[f] = ReadFileBytes(f);
  return files;
}

TEST(CalcIndex, AStartKilledAtAnyByteLeavesEachFileOldOrNew) {
  std::map<std::string, std::string> before, after;
  {
    TempDir dir(true);
    Store st;
    MakeEditedStore(st);
    before = StoreFiles();
    RunCalcIndex(st);
    after = StoreFiles();
  }
  for (const char* f : kStoreFiles) ASSERT_NE(before[f], after[f]) << f;

  // Kill points this many bytes apart reach every file the start writes.
  constexpr rlim_t kStep = 23;
  constexpr rlim_t kLastLimit = 700;
  int killed = 0;
  for (rlim_t limit = 0; limit <= kLastLimit; limit += kStep) {
    SCOPED_TRACE("killed at byte " + std::to_string(limit));
    TempDir dir(true);
    Store st;
    MakeEditedStore(st);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      // The trace and the log go where the limit does not reach.
      if (freopen("/dev/null", "w", stdout) == nullptr) _exit(99);
      FILE* log = fopen("/dev/null", "w");
      signal(SIGXFSZ, SIG_DFL);
      struct rlimit fsize = {limit, limit};
      setrlimit(RLIMIT_FSIZE, &fsize);
      CALC_INDEX(log, &st.cat, &st.posit);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    if (WIFSIGNALED(status)) {
      ASSERT_EQ(SIGXFSZ, WTERMSIG(status));
      ++killed;
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(0, WEXITSTATUS(status));
    }
    for (const char* f : kStoreFiles) {
      std::string now = ReadFileBytes(f);
      EXPECT_TRUE(now == before[f] || now == after[f]) << f << ": " << Printable(now);
    }
    for (const char* d : {"CPY", "IDX1"}) {
      for (const std::string& name : DirEntries(d)) {
        std::string path = std::string(d) + "/" + name;
        if (std::find(std::begin(kStoreFiles), std::end(kStoreFiles), path) == std::end(kStoreFiles)) {
          EXPECT_TRUE(IS_REPLACE_TEMP_NAME(name)) << path;
        }
      }
    }
    RunCalcIndex(st);
    for (const char* f : kStoreFiles) EXPECT_TRUE(SameBytes(after[f], ReadFileBytes(f))) << f;
  }
  EXPECT_GT(killed, 0);
  EXPECT_LT(killed, static_cast<int>(kLastLimit / kStep) + 1) << "the last limits let the start end";
}

// A start that stops on a damaged statistics file still replaces the
// copies and the statistics files it finished before the stop.
TEST(CalcIndex, AStopKeepsTheFilesFinishedBeforeIt) {
  TempDir dir(true);
  Store st;
  MakeEditedStore(st);
  const std::string damaged = "./IDX1/idx1_c.txt c1 \r\n#vier *c1 7 * \r\n" + kE + kE;
  WriteFileBytes("IDX1/idx1_c.txt", damaged);
  SetMtime("IDX1/idx1_c.txt", time(nullptr) - 2000);
  std::map<std::string, std::string> before = StoreFiles();
  EXPECT_EXIT(
      {
        StdoutToStderr();
        FILE* log = fopen("lomek_log", "w");
        CALC_INDEX(log, &st.cat, &st.posit);
      },
      ::testing::ExitedWithCode(1), "no separator line");
  for (const char* f : {"CPY/a.txt", "CPY/b.txt", "CPY/c.txt", "IDX1/idx1_a.txt", "IDX1/idx1_b.txt"}) {
    EXPECT_NE(before[f], ReadFileBytes(f)) << f << " replaced";
  }
  EXPECT_TRUE(SameBytes(damaged, ReadFileBytes("IDX1/idx1_c.txt")));
  EXPECT_EQ((std::vector<std::string>{"idx1_a.txt", "idx1_b.txt", "idx1_c.txt"}), DirEntries("IDX1"));
}

}  // namespace

// The dictionary export: sort keys, the order of the export, the lessons
// that contribute, and the stops on damaged files.
#include "store/dico.h"

#include "app/dialogs.h"
#include "app/startup.h"
#include "schedule/error_score.h"
#include "support/test_support.h"
#include "util/line_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the dictionary export from its smallest parts up to whole runs. The key and comparison
// tests fix the order that the sort must then give, and the Dico fixture builds a small store of
// statistics files on which LOMEK_DICO runs. An export first collects the entries in a work file,
// lomek_dico1, then writes them sorted to lomek_dico. Tests judge a run by the bytes of these two
// files, by the dialogs caught in a list and by the log, which has to be closed before it is read.
// Damaged input is tested in child processes, since there the code ends the process.
const std::string kSeparator = std::string(53, '#') + "\r\n";
// One statistics line: four fields of 12 characters, each closed by ";", so 52 characters before
// the CR LF.
const std::string kStats = "     1      ;     0      ;    300     ;     0      ;\r\n";

// Adds the blank and CR LF to each line itself, so callers pass lines without them. An entry line
// gets two statistics lines after it; a line whose second character is "#" is a reference and gets
// none. "#apfel *de1 20 *" thus becomes three lines, "##el gato *es1" stays one.
std::string StatsFile(const std::string& header, const std::vector<std::string>& lines) {
  std::string file = header + " \r\n" + kSeparator;
  for (const std::string& line : lines) {
    file += line + " \r\n";
    if (line.size() < 2 || line[1] != '#') file += kStats + kStats;
  }
  return file + "# END_OF_FILE * 100  \r\n";
}

// The key is the text between the leading "#" and the first "*", folded to lower case without
// accents. The blank before the "*" stays in it, so "#Zebra *de1 10 * " gives "zebra "; without a
// "*" the whole rest of the line is the key.
TEST(AbcKey, CaseAndAccentsFolded) {
  struct Case {
    const char* line;
    const char* key;
  } cases[] = {
      {"#Zebra *de1 10 * ", "zebra "},
      {"#apfel *de1 20 * tag", "apfel "},
      {"#\xC9" "cole *de1 50 * ", "ecole "},       // capital E acute
      {"#\xE9t\xE9 *de1 80 * ", "ete "},           // e acute, in CP1252
      {"#\\'Ecrire *de1 70 * ", "ecrire "},        // the accent notation
      {"#\xC6sop *x 1 * ", "aesop "},              // the AE ligature
      {"#\xDC" "BER *x 1 * ", "uber "},            // U diaeresis
      {"#no star at all", "no star at all"},
      {"#*de1 40 * ", ""},
      {"#", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, ABC_KEY(c.line)) << Printable(c.line);
}

// Keys that are empty or hold only blanks are equal whatever their length. In other keys a leading
// blank still counts, which puts " a" before "a".
TEST(CompareAbcKeys, BlankKeysFirstThenUnsignedBytes) {
  struct Case {
    const char* key1;
    const char* key2;
    int sign;
  } cases[] = {
      {"", "   ", 0},
      {"  ", "!bang", -1},
      {"a", " ", 1},
      {"apfel ", "apfel ", 0},
      {"apfel", "apfel ", -1},        // a prefix first
      {" a", "a", -1},
      {"zebra ", "\xFC" "ber ", -1},  // bytes above 0x7F after the letters
      {"ecole ", "ecrire ", -1},
  };
  for (const Case& c : cases) {
    // Only the sign of the result has a meaning, so it is reduced to -1, 0 or 1 before it is
    // compared.
    int result = COMPARE_ABC_KEYS(c.key1, c.key2);
    EXPECT_EQ(c.sign, (result > 0) - (result < 0)) << Printable(c.key1) << " vs " << Printable(c.key2);
  }
}

// Four lessons: de1 (its statistics hold a reference line), es1, a third
// lesson sharing the alias de1, and fr1 whose statistics file is missing.
class Dico : public ::testing::Test {
 protected:
  // The paths are relative, so this relies on dir having already made the temporary directory the
  // working one. The lesson files under les/ are not created: the export needs only the statistics
  // files.
  void SetUp() override {
    mkdir("IDX1", 0777);
    WriteFileBytes("IDX1/idx1_german.txt",
                   StatsFile("./IDX1/idx1_german.txt de1",
                             {"#Zebra *de1 10 *", "#apfel *de1 20 *", "##el gato *es1", "#Apfel *de1 30 *",
                              "#*de1 40 *", "#\xC9" "cole *de1 50 *", "#ecole *de1 60 *",
                              "#\\'ecrire *de1 70 *", "#\xE9t\xE9 *de1 80 *"}));
    WriteFileBytes("IDX1/idx1_spanish.txt",
                   StatsFile("./IDX1/idx1_spanish.txt es1", {"#el gato *es1 8 *", "#\xFC" "ber *es1 9 *"}));
    // If this lesson were exported despite its repeated alias, "#aaa" would show up in both output
    // files.
    WriteFileBytes("IDX1/idx1_german2.txt", StatsFile("./IDX1/idx1_german2.txt de1", {"#aaa *de1 8 *"}));
    catalogue.st_lesson = "les/german.txt &/spanish.txt &/german2.txt &/french.txt";
    catalogue.nb_lesson = 4;
    // The aliases stand in the order of the lessons in st_lesson, with a blank around each.
    catalogue.st_alias = " de1 es1 de1 fr1 ";
    catalogue.spath_idx1 = "./IDX1";
    log = fopen("test_log", "w");
    book.fp_log = log;
    book.nbt_lesson = 4;
    // LOMEK_DICO receives only the book, so it reaches the catalogue and the arrays through this
    // wiring.
    WIRE_RECORDS(&start);
    // Each dialog is answered with ok and kept, so a test can check both the text of a message and
    // that none was shown.
    SET_DIALOG_RESPONDER([this](const Dialog_request& r) {
      requests.push_back(r);
      return Dialog_answer::ok;
    });
  }
  // The responder holds a pointer to this fixture and must be removed before the fixture is
  // destroyed.
  void TearDown() override {
    SET_DIALOG_RESPONDER({});
    CloseLog();
  }
  // Closing flushes the buffered text, without which the file could be read incomplete. The null
  // test lets TearDown call this again after a test has done so.
  std::string CloseLog() {
    if (log != nullptr) fclose(log);
    log = nullptr;
    book.fp_log = nullptr;
    return ReadFileBytes("test_log");
  }

  TempDir dir{true};
  // The records in a Trf_start, wired as the start-up wires them.
  Trf_start start;
  // These references name parts of start, so what a test sets through them is what the export
  // sees.
  Trf_string& catalogue = start.G_dozevo;
  Trf_posit& posit = start.t_posit;
  Trf_book& book = start.book;
  FILE* log = nullptr;
  std::vector<Dialog_request> requests;
};

TEST_F(Dico, EveryEntryOnceInAlphabeticalOrder) {
  ASSERT_TRUE(LOMEK_DICO(&book));
  // The work file keeps the order of the lessons and of their lines, with a single "#"; the sorted
  // file below has "##" and an end line.
  EXPECT_TRUE(SameBytes("#Zebra *de1 10 * \n#apfel *de1 20 * \n#Apfel *de1 30 * \n#*de1 40 * \n"
                        "#\xC9" "cole *de1 50 * \n#ecole *de1 60 * \n#\\'ecrire *de1 70 * \n#\xE9t\xE9 *de1 80 * \n"
                        "#el gato *es1 8 * \n#\xFC" "ber *es1 9 * \n",
                        ReadFileBytes("lomek_dico1")));
  // Blank key first; apfel before Apfel and Ecole before ecole, as in the
  // work file; the lesson sharing de1 and the reference line contribute
  // nothing.
  EXPECT_TRUE(SameBytes("##*de1 40 * \n##apfel *de1 20 * \n##Apfel *de1 30 * \n##\xC9" "cole *de1 50 * \n"
                        "##ecole *de1 60 * \n##\\'ecrire *de1 70 * \n##el gato *es1 8 * \n"
                        "##\xE9t\xE9 *de1 80 * \n##\xFC" "ber *es1 9 * \n##Zebra *de1 10 * \nEND_OF_FILE\n",
                        ReadFileBytes("lomek_dico")));
  EXPECT_TRUE(requests.empty());
  const std::string log_text = CloseLog();
  EXPECT_NE(std::string::npos, log_text.find("file : ./lomek_dico1  done\n"));
  EXPECT_NE(std::string::npos, log_text.find("file : ./lomek_dico  done\n"));
  EXPECT_NE(std::string::npos,
            log_text.find("LOMEK_DICO statistics file ./IDX1/idx1_french.txt of lesson 4 not found : passed over \n"));
}

// es1 of 3500 entries (10500 lines): the last is exported; with the lines
// guard below it, it is not, and a message box names the file.
TEST_F(Dico, AnEntryPastTenThousandLinesIsExportedUpToTheLinesGuard) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 3500; ++k) lines.push_back("#e" + std::to_string(k) + " *es1 " + std::to_string(k) + " *");
  WriteFileBytes("IDX1/idx1_spanish.txt", StatsFile("./IDX1/idx1_spanish.txt es1", lines));
  ASSERT_TRUE(LOMEK_DICO(&book));
  EXPECT_NE(std::string::npos, ReadFileBytes("lomek_dico1").find("\n#e3500 *es1 3500 * \n"));
  EXPECT_TRUE(requests.empty());

  SET_LINES_GUARD_FOR_TESTS(3000);
  ASSERT_TRUE(LOMEK_DICO(&book));
  // The guard outlives the test; left at 3000 it would cut short the files of later tests.
  SET_LINES_GUARD_FOR_TESTS(0);
  const std::string dico1 = ReadFileBytes("lomek_dico1");
  EXPECT_NE(std::string::npos, dico1.find("\n#e1000 *es1 1000 * \n"));
  EXPECT_EQ(std::string::npos, dico1.find("\n#e1001 *es1 1001 * \n"));
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("Reading of ./IDX1/idx1_spanish.txt stopped after 3000 lines: the lines after them are not read.\n",
            requests[0].text);
  EXPECT_NE(std::string::npos, CloseLog().find("LINES_GUARD reached in file : ./IDX1/idx1_spanish.txt \n"));
}

TEST_F(Dico, TheLessonInMemoryIsGivenUpWithConsistentArrays) {
  // A lesson of 50 entries was drilled before the export.
  posit.nb_posit = posit.nbmx_posit = 50;
  for (std::vector<int64_t>* v : {&posit.posit, &posit.QRcum_err, &posit.RQcum_err, &posit.QRcum_nb,
                                  &posit.RQcum_nb, &posit.QRcum_nok, &posit.RQcum_nok, &posit.QR_date_ok,
                                  &posit.RQ_date_ok, &posit.QR_date_nok, &posit.RQ_date_nok}) {
    v->assign(55, 0);
  }
  posit.QRord_posit.assign(55, 1);
  posit.RQord_posit.assign(55, 1);
  ASSERT_TRUE(LOMEK_DICO(&book));
  // Checked before the cast below, which would turn a negative count into a huge size.
  ASSERT_GE(posit.nb_posit, 0);
  // Entries count from 1, and one slot after the last must exist too: 50 entries need 52 elements.
  const size_t needed = static_cast<size_t>(posit.nb_posit) + 2;
  for (const std::vector<int64_t>* v : {&posit.posit, &posit.QRcum_err, &posit.RQcum_nok, &posit.RQ_date_nok}) {
    EXPECT_GE(v->size(), needed);
  }
  EXPECT_GE(posit.QRord_posit.size(), needed);
  // Both work on the arrays the export left behind, so a count larger than the arrays would take
  // them past the end.
  SORT_CLASSMENT(&book);
  VERIF_CLASSMENT(&book);
}

// A reference line is no entry, german2 repeats an alias and french has no file, so no lesson
// contributes. The work file is still created, empty.
TEST_F(Dico, NoEntriesGiveOnlyTheEndLine) {
  WriteFileBytes("IDX1/idx1_german.txt", StatsFile("./IDX1/idx1_german.txt de1", {"##el gato *es1"}));
  WriteFileBytes("IDX1/idx1_spanish.txt", StatsFile("./IDX1/idx1_spanish.txt es1", {}));
  ASSERT_TRUE(LOMEK_DICO(&book));
  EXPECT_TRUE(SameBytes("", ReadFileBytes("lomek_dico1")));
  EXPECT_TRUE(SameBytes("END_OF_FILE\n", ReadFileBytes("lomek_dico")));
}

TEST_F(Dico, NoLessonsWriteNothing) {
  // The catalogue still lists four lessons; the count in the book alone decides that there is
  // nothing to export, and that is a success.
  book.nbt_lesson = 0;
  EXPECT_TRUE(LOMEK_DICO(&book));
  EXPECT_FALSE(FileExists("lomek_dico1"));
  EXPECT_FALSE(FileExists("lomek_dico"));
}

TEST_F(Dico, AnExportThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
  WriteFileBytes("lomek_dico", "old\n");
  // A directory of that name makes opening the file for writing fail, whatever rights the user
  // running the test has.
  mkdir("lomek_dico1", 0777);  // the work file cannot be created
  EXPECT_FALSE(LOMEK_DICO(&book));
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("Dictionary export. \nThe file ./lomek_dico1 cannot be written.\nLook at file lomek_log for details.\n",
            requests[0].text);
  EXPECT_TRUE(SameBytes("old\n", ReadFileBytes("lomek_dico")));
  EXPECT_NE(std::string::npos, CloseLog().find("LOMEK_DICO ./lomek_dico1 cannot be written \n"));
}

// The sort against a stable sort of the same keys, on many lines with few
// distinct keys.
TEST(MergesortAbcFile, AgreesWithAStableSortOfTheKeys) {
  TempDir dir(true);
  // Ten words give only seven different keys, as "apfel " and "Apfel ", the two blank ones and the
  // two "ecole " are equal pairs. Among 1000 lines there are many ties, so a sort that is not
  // stable would be noticed.
  const char* const words[] = {"Zebra ", "apfel ", "Apfel ", "  ", "\xC9" "cole ", "ecole ", "b", "B ", "", "\xE9t\xE9 "};
  // The fixed seed repeats the same lines from run to run.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(0, 9);
  FILE* fp = fopen("words", "wb+");
  // Element 0 is a filler: the sort counts its offsets from 1.
  std::vector<int64_t> add(1, 0);
  std::vector<std::string> lines;
  int64_t offset = 0;
  for (int i = 0; i < 1000; i++) {
    std::string line = "#" + std::string(words[pick(rng)]) + "*de1 " + std::to_string(i) + " * ";
    add.push_back(offset);
    lines.push_back(line);
    fputs((line + "\n").c_str(), fp);
    // The 1 is for the line feed: "#b*de1 0 * " has 11 bytes, so the next line would begin at
    // offset 12.
    offset += static_cast<int64_t>(line.size()) + 1;
  }
  std::vector<int> order(lines.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = static_cast<int>(i);
  // Uses the same key and comparison functions as the export, so a difference can only come from
  // the merge sort.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return COMPARE_ABC_KEYS(ABC_KEY(lines[a]), ABC_KEY(lines[b])) < 0;
  });

  std::vector<int64_t> sorted = add;
  // Both bounds are inclusive and the offsets are reordered in place, hence the copy: add keeps
  // the file order for the check.
  MERGESORT_ABC_FILE(1, 1000, sorted, fp);
  fclose(fp);

  for (size_t r = 0; r < order.size(); r++) {
    // order counts from 0 and the offsets from 1, hence the two "+ 1". No two lines share an
    // offset, so swapped lines with equal keys fail here too.
    ASSERT_EQ(add[order[r] + 1], sorted[r + 1]) << "rank " << r + 1;
  }
}

// The lines begin at 0, 13, 26 and 39, and the text ends at 44. The end line is refused although
// it begins with "#", while the last line is accepted without a line feed.
TEST(WordsLineAt, EntryLinesAtTheirOffsets) {
  const std::string words = "#one *a 1 * \nnot an entry\n#END_OF_FILE\n#last";
  struct Case {
    int64_t offset;
    bool ok;
    const char* line;
  } cases[] = {{0, true, "#one *a 1 * "}, {13, false, ""}, {26, false, ""}, {39, true, "#last"},
               {44, false, ""}, {500, false, ""}, {-1, false, ""}};
  for (const Case& c : cases) {
    std::string_view line;
    EXPECT_EQ(c.ok, WORDS_LINE_AT(words, c.offset, line)) << "offset " << c.offset;
    if (c.ok) {
      EXPECT_EQ(c.line, line) << "offset " << c.offset;
    }
  }
}

using DicoDeathTest = Dico;

TEST_F(DicoDeathTest, AStatisticsFileWithoutSeparatorStops) {
  // The entry line follows the header directly, where the separator should stand.
  WriteFileBytes("IDX1/idx1_spanish.txt", "./IDX1/idx1_spanish.txt es1 \r\n#el gato *es1 8 * \r\n");
  // The death test matches its pattern against standard error only, so standard output is sent
  // there first.
  EXPECT_EXIT((StdoutToStderr(), LOMEK_DICO(&book)), ::testing::ExitedWithCode(1),
              "n file : ./IDX1/idx1_spanish.txt");
}

TEST(MergesortAbcFileDeathTest, AnOffsetOffAnEntryLineStops) {
  TempDir dir(true);
  FILE* fp = fopen("words", "wb+");
  fputs("#b *a 1 * \n#a *a 2 * \nplain\n", fp);
  // A child process inherits unflushed bytes and would write them to the file again when it exits.
  fflush(fp);
  // The lines begin at 0, 11 and 22, and the one at 22 has no "#". The exit code tells which of
  // the two compared offsets was bad: 13 for the first, 14 for the second.
  std::vector<int64_t> first_bad = {0, 22, 0};
  EXPECT_EXIT((StdoutToStderr(), MERGESORT_ABC_FILE(1, 2, first_bad, fp)), ::testing::ExitedWithCode(13),
              "no entry line at offset 22");
  std::vector<int64_t> second_bad = {0, 0, 22};
  EXPECT_EXIT((StdoutToStderr(), MERGESORT_ABC_FILE(1, 2, second_bad, fp)), ::testing::ExitedWithCode(14),
              "no entry line at offset 22");
  fclose(fp);
}

}  // namespace

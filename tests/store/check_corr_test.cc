// Check-and-correct of single lessons and of the whole store, and the
// transfer of six-number statistics files.
#include "store/check_corr.h"

#include "app/dialogs.h"
#include "support/drill_store.h"
#include "support/test_support.h"
#include "util/day_number.h"
#include "util/line_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

namespace {

using CheckCorr = Drill_store_test;

TEST_F(CheckCorr, SingleLessonByAliasRebuildsWithHistoryAndLeavesABackup) {
  std::string ss = "es1";
  CHECK_CORR_SNG_DBASE(ss, &s.book);
  // The rebuilt file comes from the lesson copy (only el perro) and carries
  // el perro's history; empty fields stay as the rebuild writes them.
  const std::string rebuilt = ReadFileBytes("IDX1/idx1_spanish.txt");
  // Position 0 means that the file begins with this heading, its own path and the alias; finding
  // it further down would not do.
  EXPECT_EQ(0u, rebuilt.find("./IDX1/idx1_spanish.txt es1 \r\n"));
  EXPECT_NE(std::string::npos, rebuilt.find("#el perro *es1 8 * \r\n"));
  EXPECT_EQ(std::string::npos, rebuilt.find("el gato"));
  // The backup holds the old bytes, el gato included, so it has to be made before the rebuild
  // replaces the file. It is the one place where an entry dropped from the lesson can still be
  // found.
  EXPECT_TRUE(SameBytes(kSpanishStats, ReadFileBytes("IDX1/cpy_idx1_spanish.txt")));
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("Check and correct single lesson data base. \nLook at file lomek_log for details.\n"
            "Compare in directory IDX1 the present file\n./IDX1/idx1_spanish.txt\n to the previous cpy_idx1_file !\n",
            requests[0].text);
  // The log is read last, since nothing more can be logged once it is closed. Its "num =2" shows
  // that the alias es1 was turned into the lesson number.
  const std::string log = CloseLog(s);
  EXPECT_NE(std::string::npos, log.find("CHECK_CORR_SNG_DBASE num =2 s_lesson=les/spanish.txt \n"));
  EXPECT_NE(std::string::npos, log.find("CHECK_CORR_SNG_DBASE num =2 s_cpy=./CPY/spanish.txt \n"));
  EXPECT_NE(std::string::npos, log.find("  \n CHECK_CORR_SNG_DBASE alias es1 is OK\n"));
}

// A statistics file longer than the lines guard is not rebuilt with fewer
// entries: it stays as it was, and a box says where reading stopped.
// The user is told to compare each file with its backup: a file whose
// backup cannot be written is not rebuilt, and a box says so.
TEST_F(CheckCorr, AFileWhoseBackupCannotBeWrittenIsLeftAsItWas) {
  // A directory under the backup's name makes opening it for writing fail for every user, where
  // removed write permission would not hold back a privileged one.
  ASSERT_EQ(0, mkdir("IDX1/cpy_idx1_german.txt", 0777));  // no file can take its place
  const std::string german = ReadFileBytes("IDX1/idx1_german.txt");
  CHECK_CORR_ALL_DBASE(&s.book);
  EXPECT_TRUE(SameBytes(german, ReadFileBytes("IDX1/idx1_german.txt")));
  // Lesson 1 fails, yet lesson 2 still gets its backup: one file that cannot be saved does not end
  // the run.
  EXPECT_TRUE(SameBytes(kSpanishStats, ReadFileBytes("IDX1/cpy_idx1_spanish.txt")));
  // The run as a whole puts up one box, as in the whole-store test below; the failed backup adds
  // the second.
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(Dialog_kind::message_warning, requests[1].kind);
  EXPECT_EQ("Check and correct data base. \nThe backup ./IDX1/cpy_idx1_german.txt\nof ./IDX1/idx1_german.txt "
            "could not be written:\nthis file has been left as it was.\n",
            requests[1].text);
  EXPECT_NE(std::string::npos, CloseLog(s).find("CHECK_CORR lesson 1: no backup of ./IDX1/idx1_german.txt, "
                                                "the file is left as it was \n"));
}

TEST_F(CheckCorr, ALessonPastTheLinesGuardKeepsItsStatisticsFile) {
  // With a guard of 3 the reading ends inside the file. Rebuilding from those lines alone would
  // lose the history of the entries after them, so the old file is kept.
  SET_LINES_GUARD_FOR_TESTS(3);
  CHECK_CORR_SNG_DBASE("de1", &s.book);
  // The setting outlives the call, so it is put back before the checks: a failing ASSERT_EQ leaves
  // the test at once and would carry the guard of 3 into later tests.
  SET_LINES_GUARD_FOR_TESTS(0);
  EXPECT_TRUE(SameBytes(kGermanStats, ReadFileBytes("IDX1/idx1_german.txt")));
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ("Reading of ./IDX1/idx1_german.txt stopped after 3 lines: the lines after them are not read.\n",
            requests[0].text);
  EXPECT_NE(std::string::npos, CloseLog(s).find("UPDATE_IDX1_FILE ./IDX1/idx1_german.txt is left as it was \n"));
}

// A word of digits is taken as a lesson number, and with two lessons 0 and 3 are both out of
// range. These and the blank word only reach the log; an unknown alias also puts up a box.
TEST_F(CheckCorr, WordsThatNameNoLessonOnlyReport) {
  struct Case {
    const char* word;
    const char* log_line;
    bool box;
  } cases[] = {
      {"0", "CHECK_CORR_SNG_DBASE not OK lesson  num=0 \n", false},
      {"3", "CHECK_CORR_SNG_DBASE not OK lesson  num=3 \n", false},
      {"   ", "CHECK_CORR_SNG_DBASE ss is blanc line \n", false},
      {"xx9", "  \n CHECK_CORR_SNG_DBASE alias xx9 is unknown\n", true},
  };
  for (const Case& c : cases) {
    // Cleared each time round so that the count below belongs to this word alone.
    requests.clear();
    CHECK_CORR_SNG_DBASE(c.word, &s.book);
    EXPECT_EQ(c.box ? 1u : 0u, requests.size()) << c.word;
    if (c.box) {
      EXPECT_EQ("Check and correct single lesson data base. \nalias xx9 is unknown.\n"
                "Look at file lomek_log for details.\n",
                requests[0].text);
    }
  }
  // One log collects the lines of all the words, so it is closed and searched once, after the
  // loop.
  const std::string log = CloseLog(s);
  for (const Case& c : cases) EXPECT_NE(std::string::npos, log.find(c.log_line)) << c.word;
  EXPECT_TRUE(SameBytes(kGermanStats, ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_TRUE(SameBytes(kSpanishStats, ReadFileBytes("IDX1/idx1_spanish.txt")));
}

TEST_F(CheckCorr, WholeStoreRewritesEveryLessonWithNumbersInEveryField) {
  CHECK_CORR_ALL_DBASE(&s.book);
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ(Dialog_kind::message_warning, requests[0].kind);
  EXPECT_EQ(0u, requests[0].text.find("Check and correct whole data base. \n"));
  const std::string german = ReadFileBytes("IDX1/idx1_german.txt");
  // Each entry has two lines of four numbers. The second is written out as zeros here, where the
  // single-lesson rebuild can leave fields empty.
  EXPECT_NE(std::string::npos, german.find("#der Hund *de1 8 * Q1 animal \r\n"
                                           "     3      ;     1      ;    9000    ;    8990    ;\r\n"
                                           "     0      ;     0      ;     0      ;     0      ;\r\n"));
  EXPECT_TRUE(FileExists("IDX1/cpy_idx1_german.txt"));
  EXPECT_TRUE(FileExists("IDX1/cpy_idx1_spanish.txt"));
}

TEST_F(CheckCorr, TransferTurnsSixNumbersIntoTwoLines) {
  // The six numbers 5, 2, 400, 0, 0, 400 become two lines: 5 - 2 = 3, the 2 and the 400 are kept,
  // and 399 is 400 - 1. The second half starts with 0 and gives a line of zeros, without its 400.
  WriteFileBytes("IDX1/idx1_german.txt",
                 "./IDX1/idx1_german.txt de1 \r\n"
                 "#####################################################\r\n"
                 "#der Hund *de1 38 * Q1 animal \r\n"
                 "     5      ;     2      ;    400     ;     0      ;     0      ;    400     ;\r\n"
                 "##el gato *es1 \r\n"
                 "# END_OF_FILE * 160  \r\n");
  // A missing statistics file is logged and passed over, and no output is made for it; the other
  // lesson is still converted.
  remove("IDX1/idx1_spanish.txt");
  TRF_ALL_DBASE(&s.book);
  const std::string body =
      "./IDX1/idx1_german.txt de1 \n"
      "#####################################################\n"
      "#der Hund *de1 38 * Q1 animal \n"
      "     3      ;     2      ;    400     ;    399     ;\n"
      "     0      ;     0      ;     0      ;     0      ;\n"
      "##el gato *es1 \n";
  // The last line gives the number of bytes before it, counted anew with the "\n" line ends of the
  // output; the 160 of the input is not taken over.
  EXPECT_TRUE(SameBytes(body + "# END_OF_FILE * " + std::to_string(body.size()) + " \n",
                        ReadFileBytes("IDX1_TRF/idx1_german.txt")));
  EXPECT_FALSE(FileExists("IDX1_TRF/idx1_spanish.txt"));
  const std::string log = CloseLog(s);
  EXPECT_NE(std::string::npos, log.find("TRF_IDX1_FILE done\n"));
  EXPECT_NE(std::string::npos, log.find("./IDX1/idx1_spanish.txt of lesson 2 not found : passed over"));
}

// 10050 entries of the six-number form: the last is converted too.
TEST_F(CheckCorr, TransferConvertsEveryEntryOfALongFile) {
  std::string stats = "./IDX1/idx1_german.txt de1 \r\n#####################################################\r\n";
  // Numbered names make each entry different, so the search below can only succeed on the very
  // last one.
  for (int i = 1; i <= 10050; ++i) {
    stats += "#w" + std::to_string(i) + " *de1 " + std::to_string(i) + " * \r\n" +
             "     5      ;     2      ;    400     ;     0      ;     0      ;    400     ;\r\n";
  }
  // The 9 is far from the real length, and the conversion is still expected to succeed: the
  // closing figure of the input does not decide how much is read.
  WriteFileBytes("IDX1/idx1_german.txt", stats + "# END_OF_FILE * 9  \r\n");
  ASSERT_TRUE(TRF_IDX1_FILE(s.log, "IDX1/idx1_german.txt", "out.txt"));
  const std::string out = ReadFileBytes("out.txt");
  // "# END_OF_FILE" has to follow the last entry directly, so nothing may be left over between
  // them.
  EXPECT_NE(std::string::npos, out.find("#w10050 *de1 10050 * \n"
                                        "     3      ;     2      ;    400     ;    399     ;\n"
                                        "     0      ;     0      ;     0      ;     0      ;\n# END_OF_FILE"));
}

TEST_F(CheckCorr, TransferOfACurrentFileReadsQrLinesAsFaultyAndDropsRqLines) {
  // The files are already in the current form, which the transfer does not refuse: it writes an
  // output all the same and reports the unfitting lines in the log. The file in IDX1 is only read,
  // so it keeps its bytes.
  TRF_ALL_DBASE(&s.book);
  const std::string out = ReadFileBytes("IDX1_TRF/idx1_spanish.txt");
  // el gato's QR line 1, 0, 9200, 0 read as total 1, wrong 0, day 9200
  // and an RQ total of 0; its RQ line is dropped.
  EXPECT_NE(std::string::npos, out.find("#el gato *es1 60 * \n"
                                        "     1      ;     0      ;    9200    ;     0      ;\n"
                                        "     0      ;     0      ;     0      ;     0      ;\n"
                                        "# END_OF_FILE"));
  EXPECT_TRUE(SameBytes(kSpanishStats, ReadFileBytes("IDX1/idx1_spanish.txt")));
  EXPECT_NE(std::string::npos, CloseLog(s).find("TRF_IDX1_FILE and CHECK_6LINTsome error in file : ./IDX1/idx1_spanish.txt \n"));
}

using CheckCorrDeathTest = CheckCorr;

TEST_F(CheckCorrDeathTest, TransferOfAFileWithoutSeparatorStops) {
  // The line of "#" characters that follows the heading in the other files is left out here.
  // Without it the transfer ends the program with status 1.
  WriteFileBytes("IDX1/idx1_german.txt", "./IDX1/idx1_german.txt de1 \r\n#der Hund *de1 3 * \r\n");
  // The comma runs StdoutToStderr first, in the same child process, so that the message reaches
  // the stream the pattern is matched against.
  EXPECT_EXIT((StdoutToStderr(), TRF_IDX1_FILE(s.log, "IDX1/idx1_german.txt", "out.txt")),
              ::testing::ExitedWithCode(1), "n file : IDX1/idx1_german.txt");
  // The child works in the same directory, so an output file it had left behind would be seen
  // here.
  EXPECT_FALSE(FileExists("out.txt"));
}

}  // namespace

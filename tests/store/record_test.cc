// Recording a drilled lesson into its statistics files in place, resetting
// a lesson's history, and checking memory against the files.
#include "store/record.h"

#include "app/dialogs.h"
#include "schedule/lesson_load.h"
#include "store/stat_line.h"
#include "support/drill_store.h"
#include "support/test_support.h"
#include "util/day_number.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The german fixture with das Haus's short RQ line made whole, so that a
// recording finds nothing faulty.
std::string SoundGermanStats() {
  std::string s = kGermanStats;
  const std::string short_line = "           ;            ;            ;           ;\r\n";
  s.replace(s.find(short_line), short_line.size(), std::string(kEmptyStatLine) + "\r\n");
  return s;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(std::string::npos, at) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class Record : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDrillStore(s);
    SET_DIALOG_RESPONDER([this](const Dialog_request& r) {
      requests.push_back(r);
      return answer;
    });
  }
  void TearDown() override {
    SET_DIALOG_RESPONDER({});
    CloseLog(s);
  }
  TempDir dir{true};
  Drill_store s;
  std::vector<Dialog_request> requests;
  Dialog_answer answer = Dialog_answer::ok;
};

TEST_F(Record, RewritesChangedLinesInPlaceAcrossTwoStatisticsFiles) {
  WriteFileBytes("IDX1/idx1_german.txt", SoundGermanStats());
  INIT_LESSON(1, &s.book);
  Trf_posit& tp = s.posit;
  const int64_t today = DIFF_JOUR();
  // der Hund, QR: one more right answer, error down to 0: count raised.
  tp.QRcum_nb[1] = 4;
  tp.QRcum_err[1] = 0;
  // el gato (lesson es1), QR: two more right answers with an error left:
  // count kept, date set.
  tp.QRcum_nb[2] = 3;
  tp.QRcum_err[2] = 5;
  // die Katze, RQ: one right and one wrong: the wrong count wins.
  tp.RQcum_nb[3] = 1;
  tp.RQcum_nok[3] = 3;
  // das Haus: never asked.
  RECORD_LESSON(&s.book);

  std::string german = SoundGermanStats();
  german = Replace(german, "     3      ;     1      ;    9000    ;    8990    ;",
                   StatLine(4, 1, today, 8990));
  german = Replace(german, "     0      ;     2      ;     0      ;    9100    ;",
                   StatLine(0, 3, 0, today));
  EXPECT_TRUE(SameBytes(german, ReadFileBytes("IDX1/idx1_german.txt")));
  std::string spanish = Replace(kSpanishStats, "     1      ;     0      ;    9200    ;     0      ;",
                                StatLine(1, 0, today, 0));
  EXPECT_TRUE(SameBytes(spanish, ReadFileBytes("IDX1/idx1_spanish.txt")));
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(nullptr, s.book.fp_gene);
  EXPECT_EQ(nullptr, s.book.fp_idx1);
  EXPECT_NE(std::string::npos, CloseLog(s).find("RECORD_LESSON 1 DONE  nb_errors=0\n"));
}

TEST_F(Record, ThreeRightAnswersRaiseTheCountByOneOnly) {
  WriteFileBytes("IDX1/idx1_german.txt", SoundGermanStats());
  INIT_LESSON(1, &s.book);
  s.posit.QRcum_nb[1] = 6;
  s.posit.QRcum_err[1] = 7;
  RECORD_LESSON(&s.book);
  EXPECT_NE(std::string::npos,
            ReadFileBytes("IDX1/idx1_german.txt").find(StatLine(4, 1, DIFF_JOUR(), 8990) + "\r\n"));
}

TEST_F(Record, AFaultyLineIsRewrittenAtItsOwnLengthThenTheLessonIsCorrected) {
  INIT_LESSON(1, &s.book);
  s.posit.RQcum_nb[4] = 1;  // das Haus, RQ: its line is 50 characters long
  s.posit.RQcum_err[4] = 0;
  std::string during_box;
  SET_DIALOG_RESPONDER([&](const Dialog_request& r) {
    requests.push_back(r);
    if (during_box.empty()) during_box = ReadFileBytes("IDX1/idx1_german.txt");
    return Dialog_answer::ok;
  });
  RECORD_LESSON(&s.book);

  // The line as written, before the correction rebuilt the file: 50
  // characters, the surplus blanks dropped from the left.
  std::string today = LNB_12CHAR(DIFF_JOUR()).substr(0, 12);
  std::string written = "   1      ;     0      ;" + today + ";     0      ;";
  EXPECT_TRUE(SameBytes(Replace(kGermanStats, "           ;            ;            ;           ;", written),
                        during_box));
  // The correction backed up the file as the recording left it.
  EXPECT_TRUE(SameBytes(during_box, ReadFileBytes("IDX1/cpy_idx1_german.txt")));
  ASSERT_GE(requests.size(), 1u);
  EXPECT_EQ(Dialog_kind::message_error, requests[0].kind);
  EXPECT_EQ("Errors found in data base. \nLook at file lomek_log for details.\n"
            "Compare in directory IDX1 the present \nidx1_files to the previous cpy_idx1_files !\n",
            requests[0].text);
  const std::string log = CloseLog(s);
  EXPECT_NE(std::string::npos, log.find("RECORD_LESSON  file : ./IDX1/idx1_german.txt  needs regeneration\n"));
  EXPECT_NE(std::string::npos,
            log.find("RECORD_LESSON and CHECK_4LINTsome error in file : ./IDX1/idx1_german.txt of lesson : de1 \n"));
  EXPECT_NE(std::string::npos, log.find("RECORD_LESSON 1 DONE  nb_errors=1\n"));
  EXPECT_NE(std::string::npos, log.find("CORRECTION of data base for lesson 1 DONE \n"));
  // The correction rebuilt the statistics file from the lesson copy.
  EXPECT_EQ(0u, ReadFileBytes("IDX1/idx1_german.txt").find("./IDX1/idx1_german.txt de1 \r\n"));
}

TEST_F(Record, AnEntryWhoseStatisticsFileIsGoneIsPassedOver) {
  WriteFileBytes("IDX1/idx1_german.txt", SoundGermanStats());
  INIT_LESSON(1, &s.book);
  remove("IDX1/idx1_spanish.txt");
  s.posit.QRcum_nb[1] = 4;
  s.posit.QRcum_err[1] = 0;
  s.posit.QRcum_nb[2] = 9;
  RECORD_LESSON(&s.book);
  EXPECT_NE(std::string::npos,
            ReadFileBytes("IDX1/idx1_german.txt").find(StatLine(4, 1, DIFF_JOUR(), 8990)));
  EXPECT_NE(std::string::npos, CloseLog(s).find("./IDX1/idx1_spanish.txt"));
}

// A lesson whose reference line names one of its own entries holds that
// entry twice, both copies tied to one pair of statistics lines: the second
// copy finds the line already rewritten by the first.
TEST_F(Record, AnEntryHeldTwiceByTheLessonRecordsTheAnswersOfBothCopies) {
  const std::string self_ref =
      "./IDX1/idx1_german.txt de1 \r\n"
      "#####################################################\r\n"
      "#der Hund *de1 38 * Q1 animal \r\n"
      "     3      ;     1      ;    9000    ;    8990    ;\r\n"
      "            ;            ;            ;            ;\r\n"
      "##der Hund *de1 \r\n"
      "# END_OF_FILE * 160  \r\n";
  const int64_t today = DIFF_JOUR();
  struct Case {
    const char* what;
    int64_t nok1, nok2, nb1, nb2;  // QR session counts of the two copies
    std::string qr;                // the QR line recorded
  } cases[] = {
      {"wrong answer on the first copy only", 2, 1, 3, 3, StatLine(3, 2, 9000, today)},
      {"wrong answer on the second copy only", 1, 2, 3, 3, StatLine(3, 2, 9000, today)},
      {"wrong answers on both copies", 2, 3, 3, 3, StatLine(3, 4, 9000, today)},
      {"right answers on both copies raise the count once", 1, 1, 4, 4, StatLine(4, 1, today, 8990)},
  };
  for (const Case& c : cases) {
    WriteFileBytes("IDX1/idx1_german.txt", self_ref);
    INIT_LESSON(1, &s.book);
    ASSERT_EQ(2, s.posit.nb_posit) << c.what;
    s.posit.QRcum_nok[1] = c.nok1;
    s.posit.QRcum_nok[2] = c.nok2;
    s.posit.QRcum_nb[1] = c.nb1;
    s.posit.QRcum_nb[2] = c.nb2;
    s.posit.QRcum_err[1] = s.posit.QRcum_err[2] = 0;
    RECORD_LESSON(&s.book);
    EXPECT_TRUE(SameBytes(Replace(self_ref, "     3      ;     1      ;    9000    ;    8990    ;", c.qr),
                          ReadFileBytes("IDX1/idx1_german.txt")))
        << c.what;
  }
}

TEST_F(Record, ResetEmptiesEveryEntryOfTheLessonKeepingLengths) {
  INIT_LESSON(1, &s.book);
  answer = Dialog_answer::yes;
  RAZ_LESSON(&s.book);
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("Really forget history of lesson : \n \n les/german.txt ?", requests[0].text);
  std::string german = kGermanStats;
  german = Replace(german, "     3      ;     1      ;    9000    ;    8990    ;", kEmptyStatLine);
  german = Replace(german, "     0      ;     2      ;     0      ;    9100    ;", kEmptyStatLine);
  german = Replace(german, "           ;            ;            ;           ;",
                   "          ;            ;            ;            ;");
  EXPECT_TRUE(SameBytes(german, ReadFileBytes("IDX1/idx1_german.txt")));
  // The referenced entry's history lives in the other lesson's file.
  EXPECT_TRUE(SameBytes(Replace(kSpanishStats, "     1      ;     0      ;    9200    ;     0      ;", kEmptyStatLine),
                        ReadFileBytes("IDX1/idx1_spanish.txt")));
}

// 5050 entries give a generated file of 10100 lines: the reset reaches
// the last entry too.
TEST_F(Record, ResetEmptiesEveryEntryOfALongLesson) {
  const std::string head = "./IDX1/idx1_german.txt de1 \r\n#####################################################\r\n";
  std::string stats = head;
  std::string reset = head;
  for (int i = 1; i <= 5050; ++i) {
    const std::string entry = "#w" + std::to_string(i) + " *de1 " + std::to_string(i) + " * \r\n";
    stats += entry + StatLine(1, 0, 9000, 0) + "\r\n" + StatLine(0, 1, 0, 9000) + "\r\n";
    reset += entry + kEmptyStatLine + "\r\n" + kEmptyStatLine + "\r\n";
  }
  WriteFileBytes("IDX1/idx1_german.txt", stats + "# END_OF_FILE * 9  \r\n");
  INIT_LESSON(1, &s.book);
  ASSERT_EQ(5050, s.posit.nb_posit);
  answer = Dialog_answer::yes;
  RAZ_LESSON(&s.book);
  EXPECT_TRUE(SameBytes(reset + "# END_OF_FILE * 9  \r\n", ReadFileBytes("IDX1/idx1_german.txt")));
}

TEST_F(Record, ResetClosedChangesNothingAndNoRecords) {
  INIT_LESSON(1, &s.book);
  s.posit.QRcum_nb[1] = 4;
  s.posit.QRcum_err[1] = 0;
  answer = Dialog_answer::closed;
  RAZ_LESSON(&s.book);
  EXPECT_TRUE(SameBytes(kGermanStats, ReadFileBytes("IDX1/idx1_german.txt")));
  answer = Dialog_answer::no;
  RAZ_LESSON(&s.book);
  EXPECT_NE(std::string::npos,
            ReadFileBytes("IDX1/idx1_german.txt").find(StatLine(4, 1, DIFF_JOUR(), 8990)));
}

TEST_F(Record, VerifyPassesOnAFreshLoad) {
  WriteFileBytes("IDX1/idx1_german.txt", SoundGermanStats());
  INIT_LESSON(1, &s.book);
  FILE* gene = fopen("idx1_gene", "rb");
  VERIF_LESSON(gene, &s.book);
  fclose(gene);
  EXPECT_NE(std::string::npos, CloseLog(s).find("VERIF_LESSON 1 DONE  nb_errors=0\n"));
}

TEST_F(Record, DayNumbersAreAcceptedLongAfter2028) {
  struct Case {
    int64_t day;
    bool accepted;
  } cases[] = {{9481, true}, {10001, true}, {36500, true}, {kMaxStoreDay, true}, {kMaxStoreDay + 1, false}};
  for (const Case& c : cases) EXPECT_EQ(c.accepted, DAY_NUMBER_IN_RANGE(c.day)) << c.day;
}

using RecordDeathTest = Record;

TEST_F(RecordDeathTest, ImpossibleSessionCountsEndTheProcess) {
  WriteFileBytes("IDX1/idx1_german.txt", SoundGermanStats());
  INIT_LESSON(1, &s.book);
  s.posit.QRcum_nb[1] = 10001;
  EXPECT_EXIT((StdoutToStderr(), RECORD_LESSON(&s.book)), ::testing::ExitedWithCode(1), "RECORD_LESSON error 1 \n");
  s.posit.QRcum_nb[1] = 2;  // below the file's 3
  EXPECT_EXIT((StdoutToStderr(), RECORD_LESSON(&s.book)), ::testing::ExitedWithCode(2), "RECORD_LESSON error 2 \n");
}

TEST_F(RecordDeathTest, VerifyStopsOnADifference) {
  WriteFileBytes("IDX1/idx1_german.txt", SoundGermanStats());
  INIT_LESSON(1, &s.book);
  s.posit.RQcum_nok[3] = 5;
  FILE* gene = fopen("idx1_gene", "rb");
  EXPECT_EXIT((StdoutToStderr(), VERIF_LESSON(gene, &s.book)), ::testing::ExitedWithCode(1),
              "VERIF_LESSON STOP  nb_errors > 0\n");
  fclose(gene);
}

TEST_F(RecordDeathTest, AGeneratedFileCutAfterLineAEndsTheProcess) {
  WriteFileBytes("IDX1/idx1_german.txt", SoundGermanStats());
  INIT_LESSON(1, &s.book);
  WriteFileBytes("idx1_gene", "#der Hund *de1 38 * Q1 animal \n");
  s.posit.nb_posit = 1;
  EXPECT_EXIT((StdoutToStderr(), RECORD_LESSON(&s.book)), ::testing::ExitedWithCode(2), "in file : ./idx1_gene");
}

}  // namespace

// Loading a lesson: counts, errors and orderings in memory, and the
// generated lesson file with its two lines per entry.
#include "schedule/lesson_load.h"

#include "app/dialogs.h"
#include "schedule/error_score.h"
#include "store/index_build.h"
#include "store/record.h"
#include "store/stat_line.h"
#include "support/drill_store.h"
#include "support/test_support.h"
#include "util/day_number.h"
#include "util/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(InitLesson, LoadsEntriesAndPullsInAReferencedEntry) {
  TempDir dir(true);
  Drill_store s;
  MakeDrillStore(s);
  INIT_LESSON(1, &s.book);
  const Trf_posit& tp = s.posit;

  ASSERT_EQ(4, tp.nb_posit);
  // Line pairs in entry order; the referenced entry names es1's files.
  const std::string gene = ReadFileBytes("idx1_gene");
  const std::string expected =
      "#der Hund *de1 38 * Q1 animal \n"
      " ./IDX1/idx1_german.txt * 116 \n"
      "#el gato *es1 60 * \n"
      " ./IDX1/idx1_spanish.txt * 236 \n"
      "#die Katze *de1 80 * animal \n"
      " ./IDX1/idx1_german.txt * 271 \n"
      "#das Haus *de1 120 * \n"
      " ./IDX1/idx1_german.txt * 402 \n";
  EXPECT_TRUE(SameBytes(expected, gene));
  EXPECT_EQ(0, tp.posit[1]);
  EXPECT_EQ(static_cast<int64_t>(expected.find("#el gato")), tp.posit[2]);  // the first two lines
  EXPECT_EQ(static_cast<int64_t>(expected.find("#die")), tp.posit[3]);
  EXPECT_EQ(static_cast<int64_t>(expected.find("#das")), tp.posit[4]);

  // Counts, baselines and dates from the statistics lines.
  EXPECT_EQ(3, tp.QRcum_nb[1]);
  EXPECT_EQ(3, tp.QRcum_nb0[1]);
  EXPECT_EQ(1, tp.QRcum_nok[1]);
  EXPECT_EQ(9000, tp.QR_date_ok[1]);
  EXPECT_EQ(8990, tp.QR_date_nok[1]);
  EXPECT_EQ(1, tp.QRcum_nb[2]);
  EXPECT_EQ(2, tp.RQcum_nok[3]);
  EXPECT_EQ(2, tp.RQcum_nok0[3]);
  EXPECT_EQ(9100, tp.RQ_date_nok[3]);

  // Errors: never answered is -1; the others from the score.
  const int64_t today = DIFF_JOUR();
  EXPECT_EQ(FCT_ERROR(&s.err, 3, 1, today, 9000, 8990), tp.QRcum_err[1]);
  EXPECT_EQ(-1, tp.RQcum_err[1]);
  EXPECT_EQ(-1, tp.QRcum_err[3]);
  EXPECT_EQ(-1, tp.QRcum_err[4]);
  EXPECT_EQ(-1, tp.RQcum_err[4]);

  // Never-answered entries first, in entry order (the sort is stable).
  EXPECT_EQ(3, tp.QRord_posit[1]);
  EXPECT_EQ(4, tp.QRord_posit[2]);
  EXPECT_EQ(1, tp.RQord_posit[1]);
  EXPECT_EQ(2, tp.RQord_posit[2]);
  EXPECT_EQ(4, tp.RQord_posit[3]);
  EXPECT_EQ(3, tp.RQord_posit[4]);
  EXPECT_EQ(-1, tp.QRord_posit[5]);  // nothing to undo
  ASSERT_GE(tp.elem_nevez.size(), 5u);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(0, tp.elem_nevez[i]) << i;
  EXPECT_EQ(nullptr, s.book.fp_gene);
  EXPECT_EQ(nullptr, s.book.fp_idx1);
  EXPECT_NE(std::string::npos, CloseLog(s).find("INIT_LESSON of lesson 1 done\n"));
}

TEST(InitLesson, ArraysGrowPastTheirFirstCapacity) {
  TempDir dir(true);
  Drill_store s;
  MakeDrillStore(s);
  std::string stats = "./IDX1/idx1_german.txt de1 \r\n#####################################################\r\n";
  for (int i = 1; i <= 45; ++i) {
    stats += "#w" + std::to_string(i) + " *de1 " + std::to_string(i) + " * \r\n";
    stats += StatLine(i, 0, 9000, 0) + "\r\n" + StatLine(0, 0, 0, 0) + "\r\n";
  }
  WriteFileBytes("IDX1/idx1_german.txt", stats);
  INIT_LESSON(1, &s.book);
  EXPECT_EQ(45, s.posit.nb_posit);
  EXPECT_EQ(50, s.posit.nbmx_posit);  // 10, then grown twice by 20
  EXPECT_EQ(45, s.posit.QRcum_nb[45]);
  EXPECT_EQ(-1, s.posit.QRord_posit[46]);
  CloseLog(s);
}

// A statistics file of lesson de1 with `count` entries, entry k answered
// k times right in QR.
std::string ManyEntryStats(int count) {
  std::string stats = "./IDX1/idx1_german.txt de1 \r\n#####################################################\r\n";
  for (int i = 1; i <= count; ++i) {
    stats += "#w" + std::to_string(i) + " *de1 " + std::to_string(i) + " * \r\n";
    stats += StatLine(i, 0, 9000, 0) + "\r\n" + StatLine(0, 0, 0, 0) + "\r\n";
  }
  return stats + "# END_OF_FILE * 9  \r\n";
}

// 10050 entry lines (30150 lines with their statistics): all are loaded. A file past the lines
// guard is loaded up to it, with a log line and a message box naming it.
TEST(InitLesson, LoadsEveryEntryOfALongFileUpToTheLinesGuard) {
  TempDir dir(true);
  Drill_store s;
  MakeDrillStore(s);
  std::vector<Dialog_request> requests;
  SET_DIALOG_RESPONDER([&](const Dialog_request& r) {
    requests.push_back(r);
    return Dialog_answer::ok;
  });
  WriteFileBytes("IDX1/idx1_german.txt", ManyEntryStats(10050));
  INIT_LESSON(1, &s.book);
  EXPECT_EQ(10050, s.posit.nb_posit);
  EXPECT_EQ(10050, s.posit.QRcum_nb[10050]);
  EXPECT_TRUE(requests.empty());

  SET_LINES_GUARD_FOR_TESTS(4);  // entry lines are counted, statistics lines not
  INIT_LESSON(1, &s.book);
  SET_LINES_GUARD_FOR_TESTS(0);
  SET_DIALOG_RESPONDER({});
  EXPECT_EQ(4, s.posit.nb_posit);
  EXPECT_EQ(4, s.posit.QRcum_nb[4]);
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ(Dialog_kind::message_warning, requests[0].kind);
  EXPECT_EQ("Reading of ./IDX1/idx1_german.txt stopped after 4 lines: the lines after them are not read.\n",
            requests[0].text);
  EXPECT_NE(std::string::npos, CloseLog(s).find("LINES_GUARD reached in file : ./IDX1/idx1_german.txt \n"));
}

TEST(InitLesson, UnknownAliasInAReferenceAddsNothingAndLogsNothing) {
  TempDir dir(true);
  Drill_store s;
  MakeDrillStore(s);
  WriteFileBytes("IDX1/idx1_german.txt",
                 "h de1 \r\n#####################################################\r\n"
                 "##Hund *xx9 \r\n# END_OF_FILE * 1  \r\n");
  INIT_LESSON(1, &s.book);
  EXPECT_EQ(0, s.posit.nb_posit);
  EXPECT_EQ("", ReadFileBytes("idx1_gene"));
  const std::string log = CloseLog(s);
  EXPECT_EQ(std::string::npos, log.find("INDIRECT_IDX1"));
}

TEST(InitLesson, ReferenceNotFoundIsLogged) {
  TempDir dir(true);
  Drill_store s;
  MakeDrillStore(s);
  WriteFileBytes("IDX1/idx1_german.txt",
                 "h de1 \r\n#####################################################\r\n"
                 "##el lobo *es1 \r\n# END_OF_FILE * 1  \r\n");
  INIT_LESSON(1, &s.book);
  EXPECT_EQ(0, s.posit.nb_posit);
  const std::string log = CloseLog(s);
  EXPECT_NE(std::string::npos, log.find("in file : ./IDX1/idx1_spanish.txt \n"
                                        "INDIRECT_IDX1 no detection of ssd=##el lobo * \n"));
}

// A head written without "*" gives an entry line that names neither the
// lesson nor the offset of its text: its card could not be shown.
TEST(InitLesson, AnEntryLineWithoutStarIsPassedOver) {
  TempDir dir(true);
  Drill_store s;
  MakeDrillStore(s);
  const std::string empty = "            ;            ;            ;            ;\r\n";
  const std::string stats = "h de1 \r\n#####################################################\r\n"
                            "#ohne Stern \r\n" + empty + empty +
                            "#der Hund *de1 38 * \r\n" + empty +
                            "     3      ;     1      ;    9000    ;    8990    ;\r\n"
                            "#am Ende ohne Stern \r\n" + empty +
                            "# END_OF_FILE * 1  \r\n";
  WriteFileBytes("IDX1/idx1_german.txt", stats);
  INIT_LESSON(1, &s.book);
  ASSERT_EQ(1, s.posit.nb_posit);
  EXPECT_EQ(3, s.posit.RQcum_nb[1]);
  const size_t qr = stats.find("#der Hund") + 22;
  EXPECT_TRUE(SameBytes("#der Hund *de1 38 * \n ./IDX1/idx1_german.txt * " + std::to_string(qr) + " \n",
                        ReadFileBytes("idx1_gene")));
  EXPECT_NE(std::string::npos,
            CloseLog(s).find("INIT_LESSON entry line without * passed over ssd=#ohne Stern @@@ \n"));
}

// A head whose name begins with "#" is indexed like any other entry: its
// entry line begins "# ", so that no reader takes it for a reference line;
// it is loaded and recorded with statistics lines of its own, and a
// reference line of another lesson finds it by its name.
TEST(InitLesson, AHeadWhoseNameBeginsWithHashIsAnEntryOfItsOwn) {
  TempDir dir(true);
  Drill_store s;
  MakeDrillStore(s);
  WriteFileBytes("les/german.txt", "!# de1\n# #x * y\nQ> sharp\nR> x\n# der Hund *\nQ> dog\nR> Hund\n");
  WriteFileBytes("les/spanish.txt", "!# es1\n###x *de1\n");
  for (const char* old : {"CPY/german.txt", "CPY/spanish.txt", "IDX1/idx1_german.txt", "IDX1/idx1_spanish.txt"}) {
    remove(old);
  }
  CALC_INDEX(s.log, &s.catalogue, &s.posit);
  const std::string e = std::string(kEmptyStatLine) + "\r\n";
  const std::string head = "./IDX1/idx1_german.txt de1 \r\n" + std::string(53, '#') + "\r\n";
  const std::string sharp = "# #x *de1 8 * y \r\n";
  const std::string hund = "#der Hund *de1 34 * \r\n";
  const std::string german = head + sharp + e + e + hund + e + e + "# END_OF_FILE * 65  \r\n";
  ASSERT_TRUE(SameBytes(german, ReadFileBytes("IDX1/idx1_german.txt")));

  INIT_LESSON(1, &s.book);
  ASSERT_EQ(2, s.posit.nb_posit);
  const size_t sharp_qr = head.size() + sharp.size();
  const size_t hund_qr = german.find(hund) + hund.size();
  EXPECT_TRUE(SameBytes("# #x *de1 8 * y \n ./IDX1/idx1_german.txt * " + std::to_string(sharp_qr) +
                            " \n#der Hund *de1 34 * \n ./IDX1/idx1_german.txt * " + std::to_string(hund_qr) + " \n",
                        ReadFileBytes("idx1_gene")));
  s.posit.QRcum_nb[1] = 1;
  s.posit.QRcum_err[1] = 0;
  EXPECT_TRUE(RECORD_LESSON(&s.book));
  const int64_t today = DIFF_JOUR();
  const std::string recorded = head + sharp + StatLine(1, 0, today, 0) + "\r\n" + e + hund + e + e +
                               "# END_OF_FILE * 65  \r\n";
  EXPECT_TRUE(SameBytes(recorded, ReadFileBytes("IDX1/idx1_german.txt")));

  s.book.ilesson = 2;
  INIT_LESSON(2, &s.book);
  ASSERT_EQ(1, s.posit.nb_posit);
  EXPECT_EQ(1, s.posit.QRcum_nb[1]);
  EXPECT_EQ(0u, ReadFileBytes("idx1_gene").find("# #x *de1 8 * y \n ./IDX1/idx1_german.txt * " +
                                                std::to_string(sharp_qr) + " \n"));
  EXPECT_EQ(std::string::npos, CloseLog(s).find("INDIRECT_IDX1 no detection"));
}

TEST(InitLesson, SpecialLessonOnlyResetsTheAnswerCounters) {
  TempDir dir(true);
  Drill_store s;
  MakeDrillStore(s);
  INIT_LESSON(1, &s.book);
  s.posit.elem_nevez[2] = 7;
  s.posit.QRcum_nb[2] = 99;
  INIT_LESSON(0, &s.book);
  EXPECT_EQ(0, s.posit.elem_nevez[2]);
  EXPECT_EQ(99, s.posit.QRcum_nb[2]);
  CloseLog(s);
}

struct Broken_case {
  const char* name;
  const char* stats;
  int status;
  const char* message;
};

TEST(InitLessonDeathTest, MalformedStatisticsFilesEndTheProcess) {
  const Broken_case cases[] = {
      {"no separator", "h de1 \r\n#der Hund *de1 3 * \r\n", 1, "INIT_LESSON error 0 stop 1 "},
      {"cut after entry line", "h de1 \r\n#######\r\n#der Hund *de1 3 * \r\n", 2, "INIT_LESSON error 1 stop 2 "},
      {"cut after QR line", "h de1 \r\n#######\r\n#der Hund *de1 3 * \r\n" "            ;            ;            ;            ;\r\n",
       3, "INIT_LESSON error 3 stop r "},
  };
  for (const Broken_case& c : cases) {
    TempDir dir(true);
    Drill_store s;
    MakeDrillStore(s);
    WriteFileBytes("IDX1/idx1_german.txt", c.stats);
    EXPECT_EXIT((StdoutToStderr(), INIT_LESSON(1, &s.book)), ::testing::ExitedWithCode(c.status), c.message) << c.name;
    CloseLog(s);
  }
}

// A file that ends inside an entry ends the process; the generated file
// then holds the pairs of every entry read up to the faulty one, its own
// and those pulled in by a reference line, in the order they were read.
TEST(InitLessonDeathTest, AStopLeavesThePairsReadUpToIt) {
  const std::string german = kGermanStats;
  const std::string spanish = kSpanishStats;
  const std::string hund = "#der Hund *de1 38 * Q1 animal \n ./IDX1/idx1_german.txt * 116 \n";
  const std::string gato = "#el gato *es1 60 * \n ./IDX1/idx1_spanish.txt * 236 \n";
  const std::string katze = "#die Katze *de1 80 * animal \n ./IDX1/idx1_german.txt * 271 \n";
  struct Cut_case {
    const char* name;
    std::string german_stats;
    std::string spanish_stats;
    int status;
    const char* message;
    std::string gene;
  };
  const Cut_case cases[] = {
      {"own entry cut after its QR line", german.substr(0, german.find("#das Haus") - 54), spanish, 3,
       "INIT_LESSON error 3 stop r ", hund + gato + katze},
      {"referenced entry cut after its entry line", german, spanish.substr(0, spanish.find("#el gato") + 21), 2,
       "INDIRECT_IDX1 error 1 stop 2 ", hund + gato},
  };
  for (const Cut_case& c : cases) {
    TempDir dir(true);
    Drill_store s;
    MakeDrillStore(s);
    WriteFileBytes("IDX1/idx1_german.txt", c.german_stats);
    WriteFileBytes("IDX1/idx1_spanish.txt", c.spanish_stats);
    EXPECT_EXIT((StdoutToStderr(), INIT_LESSON(1, &s.book)), ::testing::ExitedWithCode(c.status), c.message) << c.name;
    CloseLog(s);
    EXPECT_TRUE(SameBytes(c.gene, ReadFileBytes("idx1_gene"))) << c.name;
  }
}

// A statistics file that is missing, or that opens but cannot be read (a
// directory in its place), gives an empty lesson and a log line.
TEST(InitLesson, MissingOrUnreadableStatisticsFileGivesAnEmptyLessonWithALogLine) {
  const struct {
    const char* name;
    void (*take_away)(const std::string& path);
    const char* log;
  } cases[] = {
      {"missing", [](const std::string& path) { remove(path.c_str()); },
       "INIT_LESSON cannot open ./IDX1/idx1_german.txt"},
      {"unreadable", ReplaceByDirectory, "INIT_LESSON cannot open ./IDX1/idx1_german.txt for lesson 1 \n"},
  };
  for (const auto& c : cases) {
    TempDir dir(true);
    Drill_store s;
    MakeDrillStore(s);
    c.take_away("IDX1/idx1_german.txt");
    INIT_LESSON(1, &s.book);
    EXPECT_EQ(0, s.posit.nb_posit) << c.name;
    EXPECT_NE(std::string::npos, CloseLog(s).find(c.log)) << c.name;
  }
}

}  // namespace

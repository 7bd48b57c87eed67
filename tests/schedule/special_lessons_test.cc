// New-words, balance and new-tag lessons: which entries are taken, the
// values of their slots, the orders and the generated file.
#include "schedule/special_lessons.h"

#include "app/dialogs.h"
#include "schedule/error_score.h"
#include "schedule/lesson_load.h"
#include "schedule/special_frame.h"
#include "store/record.h"
#include "support/special_store.h"
#include "support/test_support.h"
#include "util/day_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const long T = static_cast<long>(DIFF_JOUR());

std::string Id(const std::string& alias, const std::string& key) { return alias + "/" + key; }

std::vector<std::string> Ids(const std::string& alias, const std::string& stem, int from, int to) {
  std::vector<std::string> ids;
  for (int k = from; k <= to; ++k) ids.push_back(Id(alias, stem + std::to_string(k)));
  return ids;
}

std::string EndLine(size_t offset) { return "# END_OF_FILE * " + std::to_string(offset) + " \n"; }

// The generated file expected for the entries `ids`, in that order.
std::string ExpectedGene(const Special_store& s, const std::vector<std::string>& ids) {
  std::string gene;
  for (const std::string& id : ids) gene += GenePair(s, id);
  return gene + EndLine(gene.size());
}

TEST(NewWordsLesson, TheTwentiethEntryEndsTheWalkInTheMiddleOfALesson) {
  TempDir dir(true);
  Special_lesson l1{"l1.txt", "a1", {}};
  for (int k = 1; k <= 19; ++k) {
    l1.entries.push_back(Fresh("n" + std::to_string(k) + " "));
    if (k % 6 == 0) l1.entries.push_back({"done" + std::to_string(k) + " ", "", Stats(2, 1, T - 10, T - 20), NoStats()});
  }
  // The 20th entry is m1; an entry line cut off at the end of the file
  // would stop the process if the walk read on.
  Special_lesson l2{"l2.txt", "a2", {Fresh("m1 "), Fresh("m2 "), Fresh("m3 ")}, "#cut *a2 999 * \r\n"};
  // A file without its separator line would stop the process if opened.
  Special_lesson l3{"l3.txt", "a3", {Fresh("z1 ")}, "", true};
  Special_store s;
  MakeSpecialStore(s, {l1, l2, l3});

  NEW_WORDS_LESSON(&s.book);

  std::vector<std::string> ids = Ids("a1", "n", 1, 19);
  ids.push_back("a2/m1");
  ASSERT_EQ(20, s.posit.nb_posit);
  EXPECT_EQ(JoinKeys(ids), JoinKeys(RankedKeys(s, kSensQR)));
  EXPECT_TRUE(SameBytes(ExpectedGene(s, ids), ReadFileBytes("idx2_gene")));
  EXPECT_EQ(-1, s.posit.QRord_posit[21]);
  EXPECT_EQ(nullptr, s.book.fp_gene);
  EXPECT_EQ(nullptr, s.book.fp_idx1);
  EXPECT_NE(std::string::npos, CloseSpecialLog(s).find("NEW_WORDS_LESSON done\n"));
}

// 10049 answered entries and a new one after them: 10050 entry lines,
// 30150 lines with their statistics. The new entry is taken; with the lines guard below it, it
// is not, and a message box names the file.
TEST(NewWordsLesson, AnEntryPastTenThousandLinesIsTakenUpToTheLinesGuard) {
  TempDir dir(true);
  Special_lesson l1{"l1.txt", "a1", {}};
  for (int k = 1; k < 10050; ++k) {
    l1.entries.push_back({"w" + std::to_string(k) + " ", "", Stats(1, 0, T - 3, 0), Stats(1, 0, T - 3, 0)});
  }
  l1.entries.push_back(Fresh("w10050 "));
  Special_store s;
  MakeSpecialStore(s, {l1});
  std::vector<Dialog_request> requests;
  SET_DIALOG_RESPONDER([&](const Dialog_request& r) {
    requests.push_back(r);
    return Dialog_answer::ok;
  });

  NEW_WORDS_LESSON(&s.book);
  ASSERT_EQ(1, s.posit.nb_posit);
  EXPECT_EQ("a1/w10050", GeneKeyAt(s.posit.posit[1]));
  EXPECT_TRUE(requests.empty());

  SET_LINES_GUARD_FOR_TESTS(3000);
  NEW_WORDS_LESSON(&s.book);
  SET_LINES_GUARD_FOR_TESTS(0);
  SET_DIALOG_RESPONDER({});
  EXPECT_EQ(0, s.posit.nb_posit);
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("Reading of ./IDX1/idx1_l1.txt stopped after 3000 lines: the lines after them are not read.\n",
            requests[0].text);
  EXPECT_NE(std::string::npos, CloseSpecialLog(s).find("LINES_GUARD reached in file : ./IDX1/idx1_l1.txt \n"));
}

TEST(NewWordsLesson, NineteenAfterOneLessonTakeOnlyOneOfTheNext) {
  TempDir dir(true);
  Special_lesson l1{"l1.txt", "a1", {}};
  for (int k = 1; k <= 19; ++k) l1.entries.push_back(Fresh("n" + std::to_string(k) + " "));
  Special_lesson l2{"l2.txt", "a2", {}};
  for (int k = 1; k <= 5; ++k) l2.entries.push_back(Fresh("m" + std::to_string(k) + " "));
  Special_store s;
  MakeSpecialStore(s, {l1, l2});
  NEW_WORDS_LESSON(&s.book);
  ASSERT_EQ(20, s.posit.nb_posit);
  EXPECT_EQ("a2/m1", GeneKeyAt(s.posit.posit[20]));
}

TEST(NewWordsLesson, ARejectedEntryLeavesNoValuesInAnotherSlot) {
  TempDir dir(true);
  Special_lesson l1{"l1.txt",
                    "a1",
                    {{"A ", "", Stats(3, 1, T - 5, T - 6), Stats(7, 7, T - 3, T - 4)},
                     {"B ", "", NoStats(), Stats(2, 1, T - 10, T - 20)},
                     {"C ", "", Stats(1, 0, T - 2, 0), Stats(9, 9, T - 1, T - 1)},
                     Fresh("D ")}};
  Special_store s;
  MakeSpecialStore(s, {l1});

  NEW_WORDS_LESSON(&s.book);

  const Trf_posit& p = s.posit;
  ASSERT_EQ(2, p.nb_posit);
  EXPECT_TRUE(SameBytes(ExpectedGene(s, {"a1/B", "a1/D"}), ReadFileBytes("idx2_gene")));
  // Slot 1 holds B's own lines, slot 2 D's, nothing of A or C.
  const std::vector<int64_t> slot1 = {p.QRcum_nb[1], p.QRcum_nb0[1], p.QRcum_nok[1], p.QRcum_nok0[1],
                                      p.QR_date_ok[1], p.QR_date_nok[1], p.RQcum_nb[1], p.RQcum_nb0[1],
                                      p.RQcum_nok[1], p.RQcum_nok0[1], p.RQ_date_ok[1], p.RQ_date_nok[1]};
  EXPECT_EQ((std::vector<int64_t>{0, 0, 0, 0, 0, 0, 2, 2, 1, 1, T - 10, T - 20}), slot1);
  const std::vector<int64_t> slot2 = {p.QRcum_nb[2], p.QRcum_nb0[2], p.QRcum_nok[2], p.QRcum_nok0[2],
                                      p.QR_date_ok[2], p.QR_date_nok[2], p.RQcum_nb[2], p.RQcum_nb0[2],
                                      p.RQcum_nok[2], p.RQcum_nok0[2], p.RQ_date_ok[2], p.RQ_date_nok[2]};
  EXPECT_EQ(std::vector<int64_t>(12, 0), slot2);
  EXPECT_EQ(-1, p.QRcum_err[1]);
  EXPECT_EQ(FCT_ERROR(&s.err, 2, 1, T, T - 10, T - 20), p.RQcum_err[1]);
  EXPECT_EQ(-1, p.QRcum_err[2]);
  EXPECT_EQ(-1, p.RQcum_err[2]);
  // The current direction keeps the order of taking; the other ranks the
  // never-answered D first.
  EXPECT_EQ(1, p.QRord_posit[1]);
  EXPECT_EQ(2, p.QRord_posit[2]);
  EXPECT_EQ(2, p.RQord_posit[1]);
  EXPECT_EQ(1, p.RQord_posit[2]);
  EXPECT_EQ(-1, p.QRord_posit[3]);
  EXPECT_EQ(kSpecialInitialCapacity, p.nbmx_posit);
}


TEST(BalanceWords, TakesWhatTheOtherDirectionHasAnswered) {
  struct Case {
    int sens_qr;
    std::vector<std::string> current_order;
    std::vector<std::string> other_order;
  };
  const Case cases[] = {
      // Y2's RQ score (42) is above Y's (9): the other order is sorted.
      {kSensQR, {"a1/Y", "a1/Y2"}, {"a1/Y2", "a1/Y"}},
      {kSensRQ, {"a1/Z"}, {"a1/Z"}},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    Special_lesson l1{"l1.txt",
                      "a1",
                      {Fresh("X "),
                       {"Y ", "", NoStats(), Stats(2, 1, T - 10, T - 20)},
                       {"Z ", "", Stats(1, 0, T - 3, 0), NoStats()},
                       {"W ", "", Stats(1, 0, T - 3, 0), Stats(1, 0, T - 3, 0)},
                       {"Y2 ", "", Stats(0, 0, 0, 0), Stats(0, 3, 0, T - 2)}}};
    Special_store s;
    MakeSpecialStore(s, {l1});
    s.book.sens_qr = c.sens_qr;
    BALANCE_WORDS(&s.book);
    const int other = c.sens_qr == kSensQR ? kSensRQ : kSensQR;
    EXPECT_EQ(JoinKeys(c.current_order), JoinKeys(RankedKeys(s, c.sens_qr))) << "direction " << c.sens_qr;
    EXPECT_EQ(JoinKeys(c.other_order), JoinKeys(RankedKeys(s, other))) << "direction " << c.sens_qr;
    EXPECT_TRUE(SameBytes(ExpectedGene(s, c.current_order), ReadFileBytes("idx2_gene")))
        << "direction " << c.sens_qr;
    EXPECT_NE(std::string::npos, CloseSpecialLog(s).find("BALANCE_WORDS done\n"));
  }
}

TEST(NewWordsLesson, NothingFoundLeavesTheEndLineAlone) {
  {
    TempDir dir(true);
    Special_store s;
    MakeSpecialStore(s, {});
    NEW_WORDS_LESSON(&s.book);
    EXPECT_EQ(0, s.posit.nb_posit);
    EXPECT_TRUE(SameBytes(EndLine(0), ReadFileBytes("idx2_gene")));
  }
  {
    TempDir dir(true);
    Special_store s;
    MakeSpecialStore(s, {{"l1.txt", "a1", {{"A ", "", Stats(1, 0, T - 3, 0), NoStats()}}}});
    NEW_WORDS_LESSON(&s.book);
    EXPECT_EQ(0, s.posit.nb_posit);
    EXPECT_EQ(-1, s.posit.QRord_posit[1]);
    EXPECT_TRUE(SameBytes(EndLine(0), ReadFileBytes("idx2_gene")));
  }
}

TEST(NewWordsLesson, AnEntryLineWithoutStarIsNotTaken) {
  TempDir dir(true);
  Special_store s;
  // An entry line without "*", as the index builder writes it for a head
  // without one: the drill could not find its card text.
  MakeSpecialStore(s, {{"l1.txt", "a1", {Fresh("A ")},
                        "#ohne Stern \r\n" + NoStats() + "\r\n" + NoStats() + "\r\n# END_OF_FILE * 1  \r\n"},
                       {"l2.txt", "a2", {Fresh("B ")}}});
  NEW_WORDS_LESSON(&s.book);
  EXPECT_EQ("a1/A a2/B", JoinKeys(RankedKeys(s, kSensQR)));
  EXPECT_NE(std::string::npos,
            CloseSpecialLog(s).find("NEW_WORDS_LESSON entry line without * passed over ssd=#ohne Stern @@@ \n"));
}

TEST(NewWordsLesson, ALessonWhoseAliasNamesAnEarlierOneIsNotRead) {
  TempDir dir(true);
  // The second lesson's file would stop the process if it were read.
  Special_store s;
  MakeSpecialStore(s, {{"l1.txt", "a1", {Fresh("A ")}}, {"l2.txt", "a1", {Fresh("B ")}, "", true}});
  NEW_WORDS_LESSON(&s.book);
  EXPECT_EQ("a1/A", JoinKeys(RankedKeys(s, kSensQR)));
}

TEST(NewWordsLesson, AStatisticsFileThatCannotBeOpenedIsPassedOver) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, {{"l1.txt", "a1", {Fresh("A ")}}, {"l2.txt", "a2", {Fresh("B ")}}});
  remove(s.stats_paths[0].c_str());
  NEW_WORDS_LESSON(&s.book);
  EXPECT_EQ("a2/B", JoinKeys(RankedKeys(s, kSensQR)));
  EXPECT_NE(std::string::npos, CloseSpecialLog(s).find("./IDX1/idx1_l1.txt"));
}

TEST(NewTagLesson, TakesTheNewEntriesOfATag) {
  struct Case {
    std::string tag;
    std::vector<std::string> taken;
  };
  const Case cases[] = {
      // Noun is never selected: the requested tag is lower-cased. u3 carries
      // noun, and counts as untagged too (below).
      {" noun ", {"a1/n1", "a1/n3", "a1/u3"}},
      {" verbe ", {"a1/v1"}},
      // No tag asked: the entries without one, including the one whose
      // word is followed by a Q number word.
      {"", {"a1/u1", "a1/u2", "a1/u3"}},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    Special_lesson l1{"l1.txt",
                      "a1",
                      {Fresh("n1 ", " noun"),
                       Fresh("N ", " Noun"),
                       {"n2 ", " noun", Stats(1, 0, T - 3, 0), NoStats()},
                       Fresh("u1 ", " Q1"),
                       Fresh("n3 ", " Q2 noun"),
                       Fresh("u2 ", ""),
                       Fresh("v1 ", " v\\'erbe"),
                       Fresh("u3 ", " noun Q2"),
                       Fresh("w1 ", " Q2 verb")}};
    Special_store s;
    MakeSpecialStore(s, {l1});
    NEW_TAG_LESSON(c.tag, &s.book);
    EXPECT_EQ(JoinKeys(c.taken), JoinKeys(RankedKeys(s, kSensQR))) << "tag \"" << c.tag << "\"";
    EXPECT_NE(std::string::npos, CloseSpecialLog(s).find("NEW_TAG_LESSON done\n"));
  }
}

TEST(NewTagLesson, WritesTheLineAsTheTagTestLeftIt) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, {{"l1.txt", "a1", {Fresh("\\'et\\'e ", " v\\'erbe")}}});
  NEW_TAG_LESSON(" verbe ", &s.book);
  ASSERT_EQ(1, s.posit.nb_posit);
  // The tag section is folded and one blank longer; the key keeps its
  // notation.
  const std::string gene = ReadFileBytes("idx2_gene");
  const std::string line_a = gene.substr(0, gene.find('\n'));
  EXPECT_EQ("#\\'et\\'e *a1 7 * verbe  ", line_a);
}

TEST(SpecialLessons, ACorrectedStatisticsLineIsLoggedByItsGenerator) {
  struct Case {
    void (*run)(Trf_book*);
    const char* log_line;
  };
  const Case cases[] = {
      {NEW_WORDS_LESSON, "NEW_WORDS_LESSON and CHECK_4LINTsome error in file : ./IDX1/idx1_l1.txt \n"},
      {BALANCE_WORDS, "BALANCE_WORDS and CHECK_4LINTsome error in file : ./IDX1/idx1_l1.txt \n"},
      {[](Trf_book* b) { NEW_TAG_LESSON("", b); },
       "NEW_TAG_LESSON and CHECK_6LINTsome error in file : ./IDX1/idx1_l1.txt \n"},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    Special_store s;
    // A 50-character RQ line: corrected and used.
    MakeSpecialStore(s, {{"l1.txt", "a1", {{"A ", "", NoStats(), Stats(1, 0, T - 3, 0).substr(2)}}}});
    c.run(&s.book);
    EXPECT_NE(std::string::npos, CloseSpecialLog(s).find(c.log_line)) << c.log_line;
  }
}

using SpecialLessonsDeathTest = ::testing::Test;

TEST(SpecialLessonsDeathTest, DamagedStatisticsFilesStopTheProcess) {
  struct Case {
    Special_lesson lesson;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"l1.txt", "a1", {Fresh("A ")}, "", true}, 1, "n file : ./IDX1/idx1_l1.txt"},
      {{"l1.txt", "a1", {Fresh("A ")}, "#B *a1 99 * \r\n"}, 2, "in file : ./IDX1/idx1_l1.txt"},
      {{"l1.txt", "a1", {Fresh("A ")}, "#B *a1 99 * \r\n" + NoStats() + "\r\n"}, 3,
       "in file : ./IDX1/idx1_l1.txt"},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    Special_store s;
    MakeSpecialStore(s, {c.lesson});
    EXPECT_EXIT(
        {
          StdoutToStderr();
          NEW_WORDS_LESSON(&s.book);
        },
        ::testing::ExitedWithCode(c.status), c.message)
        << "status " << c.status;
  }
}

// A drill of a special lesson is recorded into the statistics files of the
// lessons its entries came from, each line at its own place.
TEST(SpecialLessonRecording, AnswersGoBackToTheFilesTheEntriesCameFrom) {
  TempDir dir(true);
  Special_lesson l1{"l1.txt", "a1", {Fresh("e1 "), Fresh("e2 ")}};
  Special_lesson l2{"l2.txt", "a2", {Fresh("f1 ")}};
  Special_store s;
  MakeSpecialStore(s, {l1, l2});
  NEW_WORDS_LESSON(&s.book);
  ASSERT_EQ(3, s.posit.nb_posit);
  s.book.ilesson = 0;
  INIT_LESSON(0, &s.book);

  // e1 answered right once (its error fell to 0), f1 wrong once, e2 not asked.
  s.posit.QRcum_nb[1] = 1;
  s.posit.QRcum_err[1] = 0;
  s.posit.QRcum_nok[3] = 1;
  s.posit.QRcum_err[3] = 28;
  RECORD_LESSON(&s.book);

  l1.entries[0].qr = Stats(1, 0, T, 0);
  l2.entries[0].qr = Stats(0, 1, 0, T);
  EXPECT_TRUE(SameBytes(SpecialStatsText(l1, nullptr), ReadFileBytes(s.stats_paths[0])));
  EXPECT_TRUE(SameBytes(SpecialStatsText(l2, nullptr), ReadFileBytes(s.stats_paths[1])));
}

}  // namespace

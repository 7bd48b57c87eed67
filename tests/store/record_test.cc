// Recording a drilled lesson into its statistics files in place, resetting
// a lesson's history, and checking memory against the files.
#include "store/record.h"

#include "app/dialogs.h"
#include "schedule/lesson_load.h"
#include "store/gene_file.h"
#include "store/stat_line.h"
#include "support/drill_store.h"
#include "support/test_support.h"
#include "util/day_number.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>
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

// How an operation run in a child process ended, and what it logged; each
// message box it showed is logged as "BOX " and its text.
struct Child_run {
  bool exited = false;
  int status = 0;  // exit status (0: the operation returned true, 3: false), or the signal
  std::string log;
};

void KillSelf(int) { raise(SIGKILL); }

constexpr int kChildFalse = 3;

// Runs `op` in a child process whose log and message boxes go to a pipe
// that the parent reads; questions are answered Yes. No file of the child
// may reach beyond `write_limit` bytes: with `kill_at_limit` the write that
// would is where the child is killed with SIGKILL, otherwise that write
// fails as on a full disk.
Child_run RunInChild(Trf_book* book, const std::function<bool()>& op, rlim_t write_limit,
                     bool kill_at_limit) {
  int fds[2];
  EXPECT_EQ(0, pipe(fds));
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    FILE* log = fdopen(fds[1], "w");
    setvbuf(log, nullptr, _IONBF, 0);
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(99);
    book->fp_log = log;
    SET_DIALOG_RESPONDER([log](const Dialog_request& r) {
      fputs("BOX ", log);
      fputs(r.text.c_str(), log);
      fputs("\n", log);
      return r.kind == Dialog_kind::question_yes_no ? Dialog_answer::yes : Dialog_answer::ok;
    });
    signal(SIGXFSZ, kill_at_limit ? KillSelf : SIG_IGN);
    struct rlimit limit = {write_limit, write_limit};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool ok = op();
    _exit(ok ? 0 : kChildFalse);
  }
  close(fds[1]);
  Child_run run;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fds[0], chunk, sizeof chunk)) > 0) run.log.append(chunk, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  EXPECT_EQ(pid, waitpid(pid, &status, 0));
  run.exited = WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return run;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

using Record = Drill_store_test;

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

// A faulty line that can still be read keeps its values: the recording
// logs it and backs the file up, and the correction that follows writes the
// values in the line's sound form. Nothing was answered.
TEST_F(Record, AFaultyLineKeepsItsValuesThroughTheRecordingAndTheCorrection) {
  const int64_t today = DIFF_JOUR();
  const std::string hund = "     3      ;     1      ;    9000    ;    8990    ;";
  auto with_char = [&](size_t at, char c) {
    std::string line = hund;
    line[at] = c;
    return line;
  };
  struct Case {
    const char* what;
    std::string file_line;  // der Hund's QR line
    std::string corrected;
  } cases[] = {
      {"both days eight days ahead", StatLine(5, 3, today + 8, today + 8), StatLine(5, 3, today, today)},
      {"a right-answer day ahead", StatLine(5, 3, today + 1, 8990), StatLine(5, 3, today, 8990)},
      {"a second \";\" after field 1", with_char(13, ';'), StatLine(3, 1, 9000, 8990)},
      {"a second \";\" after field 3", with_char(39, ';'), StatLine(3, 1, 9000, 8990)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Replace(SoundGermanStats(), hund, c.file_line);
    WriteFileBytes("IDX1/idx1_german.txt", before);
    remove("IDX1/cpy_idx1_german.txt");
    CloseLog(s);
    s.log = fopen("test_log", "w");
    s.book.fp_log = s.log;
    INIT_LESSON(1, &s.book);
    EXPECT_EQ(c.corrected, StatLine(s.posit.QRcum_nb[1], s.posit.QRcum_nok[1], s.posit.QR_date_ok[1],
                                    s.posit.QR_date_nok[1]));
    requests.clear();
    EXPECT_TRUE(RECORD_LESSON(&s.book));

    EXPECT_TRUE(SameBytes(before, ReadFileBytes("IDX1/cpy_idx1_german.txt")));
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(0u, requests[0].text.find("Errors found in data base."));
    // The correction rebuilt the file from the lesson copy, der Hund at 8.
    EXPECT_NE(std::string::npos, ReadFileBytes("IDX1/idx1_german.txt")
                                     .find("#der Hund *de1 8 * Q1 animal \r\n" + c.corrected + "\r\n"));
    const std::string log = CloseLog(s);
    EXPECT_NE(std::string::npos,
              log.find("RECORD_LESSON and CHECK_4LINTsome error in file : ./IDX1/idx1_german.txt of lesson : de1 \n"
                       "ssd=" + c.file_line + "@@@@ \n"))
        << log;
    EXPECT_NE(std::string::npos, log.find("RECORD_LESSON 1 DONE  nb_errors=1\n")) << log;
  }
}

// A statistics line holding a TAB is read with the TAB as eight blanks;
// its rewrite, by a recording or a reset, takes exactly its bytes in the
// file and leaves its line end and the next line alone.
TEST_F(Record, ALineHoldingATabIsRewrittenInItsOwnBytes) {
  const std::string hund = "     3      ;     1      ;    9000    ;    8990    ;";
  const std::string with_tab = "     3      ;     1      ;    9000    ;    8990\t;";  // 49 bytes
  const std::string before = Replace(SoundGermanStats(), hund, with_tab);
  const int64_t today = DIFF_JOUR();
  struct Case {
    const char* what;
    bool reset;
    std::string written;  // what takes the 49 bytes
  } cases[] = {
      {"recording", false, "  4      ;     1      ;" + LNB_12CHAR(today) + ";    8990    ;"},
      {"reset", true, "         ;            ;            ;            ;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(with_tab.size(), c.written.size());
    WriteFileBytes("IDX1/idx1_german.txt", before);
    WriteFileBytes("IDX1/idx1_spanish.txt", kSpanishStats);
    INIT_LESSON(1, &s.book);
    std::string during_box;
    SET_DIALOG_RESPONDER([&](const Dialog_request& r) {
      if (r.kind == Dialog_kind::question_yes_no) return Dialog_answer::yes;
      if (during_box.empty()) during_box = ReadFileBytes("IDX1/idx1_german.txt");
      return Dialog_answer::ok;
    });
    if (c.reset) {
      RAZ_LESSON(&s.book);
      std::string reset = Replace(before, with_tab, c.written);
      reset = Replace(reset, "     0      ;     2      ;     0      ;    9100    ;", kEmptyStatLine);
      EXPECT_TRUE(SameBytes(reset, ReadFileBytes("IDX1/idx1_german.txt")));
    } else {
      s.posit.QRcum_nb[1] = 4;
      s.posit.QRcum_err[1] = 0;
      RECORD_LESSON(&s.book);
      // As the recording wrote it, before the correction rebuilt the file.
      EXPECT_TRUE(SameBytes(Replace(before, with_tab, c.written), during_box));
    }
  }
  const std::string log = CloseLog(s);
  EXPECT_NE(std::string::npos, log.find("RECORD_LESSON  file : ./IDX1/idx1_german.txt  needs regeneration\n"));
  EXPECT_NE(std::string::npos,
            log.find("RECORD_LESSON and CHECK_4LINTsome error in file : ./IDX1/idx1_german.txt of lesson : de1 \n"));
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
    int64_t err1 = 0, err2 = 0;    // the QR errors of the two copies
  } cases[] = {
      {"wrong answer on the first copy only", 2, 1, 3, 3, StatLine(3, 2, 9000, today)},
      {"wrong answer on the second copy only", 1, 2, 3, 3, StatLine(3, 2, 9000, today)},
      {"wrong answers on both copies", 2, 3, 3, 3, StatLine(3, 4, 9000, today)},
      {"right answers on both copies raise the count once", 1, 1, 4, 4, StatLine(4, 1, today, 8990)},
      {"an error left keeps the count after one right answer on the first copy and two on the second", 1, 1, 4,
       5, StatLine(3, 1, today, 8990), 5, 5},
  };
  for (const Case& c : cases) {
    WriteFileBytes("IDX1/idx1_german.txt", self_ref);
    INIT_LESSON(1, &s.book);
    ASSERT_EQ(2, s.posit.nb_posit) << c.what;
    s.posit.QRcum_nok[1] = c.nok1;
    s.posit.QRcum_nok[2] = c.nok2;
    s.posit.QRcum_nb[1] = c.nb1;
    s.posit.QRcum_nb[2] = c.nb2;
    s.posit.QRcum_err[1] = c.err1;
    s.posit.QRcum_err[2] = c.err2;
    RECORD_LESSON(&s.book);
    EXPECT_TRUE(SameBytes(Replace(self_ref, "     3      ;     1      ;    9000    ;    8990    ;", c.qr),
                          ReadFileBytes("IDX1/idx1_german.txt")))
        << c.what;
  }
}

// The counts of a statistics line are totals over the entry's life: a
// well-used entry holds far more than one drill gives.
TEST_F(Record, LifetimeCountsOfAnyFieldSizeAreRecordedAndVerified) {
  const int64_t today = DIFF_JOUR();
  const std::string hund = "     3      ;     1      ;    9000    ;    8990    ;";
  struct Case {
    const char* what;
    std::string file_line;  // der Hund's QR line
    int64_t nb, nok, err;   // its session counts and error
    std::string recorded;
  } cases[] = {
      {"one more right answer above 10000", StatLine(20000, 15000, 9000, 8990), 20001, 15000, 0,
       StatLine(20001, 15000, today, 8990)},
      {"one more wrong answer above 10000", StatLine(20000, 15000, 9000, 8990), 20000, 15001, 9,
       StatLine(20000, 15001, 9000, today)},
      {"a right count at the field's end", StatLine(kMaxStatFieldValue, 5, 9000, 8990), kMaxStatFieldValue, 6, 9,
       StatLine(kMaxStatFieldValue, 6, 9000, today)},
      {"a right count one below the field's end", StatLine(kMaxStatFieldValue - 1, 5, 9000, 8990),
       kMaxStatFieldValue, 5, 0, StatLine(kMaxStatFieldValue, 5, today, 8990)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Replace(SoundGermanStats(), hund, c.file_line);
    WriteFileBytes("IDX1/idx1_german.txt", before);
    INIT_LESSON(1, &s.book);
    FILE* gene = fopen("idx1_gene", "rb");
    VERIF_LESSON(gene, &s.book);
    fclose(gene);
    s.posit.QRcum_nb[1] = c.nb;
    s.posit.QRcum_nok[1] = c.nok;
    s.posit.QRcum_err[1] = c.err;
    EXPECT_TRUE(RECORD_LESSON(&s.book));
    EXPECT_TRUE(SameBytes(Replace(before, c.file_line, c.recorded), ReadFileBytes("IDX1/idx1_german.txt")));
  }
  const std::string log = CloseLog(s);
  EXPECT_EQ(4u, Count(log, "VERIF_LESSON 1 DONE  nb_errors=0\n"));
  EXPECT_EQ(4u, Count(log, "RECORD_LESSON 1 DONE  nb_errors=0\n"));
}

// Faulty lines of de1, es1, de1, in walk order: der Hund, el gato (es1),
// das Haus's short RQ line. The error list is "de1 es1", so es1 is the
// lesson checked and corrected.
TEST_F(Record, TheLastLessonOfTheErrorListIsCorrected) {
  const std::string faulty_hund = "    abc     ;     1      ;    9000    ;    8990    ;";
  const std::string faulty_gato = "     1      ;    xyz     ;    9200    ;     0      ;";
  const std::string german = Replace(kGermanStats, "     3      ;     1      ;    9000    ;    8990    ;", faulty_hund);
  const std::string spanish = Replace(kSpanishStats, "     1      ;     0      ;    9200    ;     0      ;", faulty_gato);
  WriteFileBytes("IDX1/idx1_german.txt", german);
  WriteFileBytes("IDX1/idx1_spanish.txt", spanish);
  INIT_LESSON(1, &s.book);
  EXPECT_TRUE(RECORD_LESSON(&s.book));

  const std::string log = CloseLog(s);
  EXPECT_NE(std::string::npos, log.find("RECORD_LESSON 1 DONE  nb_errors=2\n"));
  EXPECT_NE(std::string::npos, log.find("CHECK_CORR_SNG_DBASE alias es1 is OK"));
  EXPECT_EQ(std::string::npos, log.find("CHECK_CORR_SNG_DBASE alias de1"));
  ASSERT_EQ(2u, requests.size());
  EXPECT_NE(std::string::npos, requests[1].text.find("./IDX1/idx1_spanish.txt")) << requests[1].text;
  // Each faulty file was backed up as it was; only es1's was rebuilt.
  EXPECT_TRUE(SameBytes(german, ReadFileBytes("IDX1/cpy_idx1_german.txt")));
  EXPECT_TRUE(SameBytes(spanish, ReadFileBytes("IDX1/cpy_idx1_spanish.txt")));
  EXPECT_TRUE(SameBytes(german, ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_EQ(std::string::npos, ReadFileBytes("IDX1/idx1_spanish.txt").find(faulty_gato));
}

// The answers of the german lesson's drill: der Hund, QR, one right answer
// (error 0); el gato (es1), QR, two right answers with an error left; die
// Katze, RQ, a wrong answer; das Haus, RQ, a right answer (error 0).
void AnswerGermanLesson(Trf_posit& tp) {
  tp.QRcum_nb[1] = 4;
  tp.QRcum_err[1] = 0;
  tp.QRcum_nb[2] = 3;
  tp.QRcum_err[2] = 5;
  tp.RQcum_nok[3] = 3;
  tp.RQcum_nb[4] = 1;
  tp.RQcum_err[4] = 0;
}

// The two statistics files after AnswerGermanLesson was recorded today.
std::string RecordedGerman(int64_t today) {
  std::string german = SoundGermanStats();
  german = Replace(german, "     3      ;     1      ;    9000    ;    8990    ;", StatLine(4, 1, today, 8990));
  german = Replace(german, "     0      ;     2      ;     0      ;    9100    ;", StatLine(0, 3, 0, today));
  const std::string haus_rq = std::string(kEmptyStatLine) + "\r\n# END";
  return Replace(german, haus_rq, StatLine(1, 0, today, 0) + "\r\n# END");
}
std::string RecordedSpanish(int64_t today) {
  return Replace(kSpanishStats, "     1      ;     0      ;    9200    ;     0      ;", StatLine(1, 0, today, 0));
}

// The files after the reset of the german lesson.
std::string ResetGerman() {
  std::string german = SoundGermanStats();
  german = Replace(german, "     3      ;     1      ;    9000    ;    8990    ;", kEmptyStatLine);
  return Replace(german, "     0      ;     2      ;     0      ;    9100    ;", kEmptyStatLine);
}
std::string ResetSpanish() {
  return Replace(kSpanishStats, "     1      ;     0      ;    9200    ;     0      ;", kEmptyStatLine);
}

TEST_F(Record, AStatisticsFileThatCannotBeWrittenIsNamedAndTheRecordingIsNotDone) {
  const std::string german_path = "./IDX1/idx1_german.txt";
  const std::string spanish_path = "./IDX1/idx1_spanish.txt";
  const int64_t today = DIFF_JOUR();
  struct Case {
    const char* what;
    bool reset;  // the operation: the reset of the lesson, or its recording
    std::function<bool()> prepare;  // false: the case cannot be set up here
    rlim_t write_limit;
    std::vector<std::string> not_written;
  };
  auto nothing = [] { return true; };
  const rlim_t no_limit = RLIM_INFINITY;
  // Between the two files' sizes: the spanish file fits, the german one not.
  const rlim_t disk_full = SoundGermanStats().size() - 1;
  ASSERT_GT(disk_full, std::string(kSpanishStats).size());
  const Case cases[] = {
      {"spanish file removed", false, [] { return remove("IDX1/idx1_spanish.txt") == 0; }, no_limit, {spanish_path}},
      {"spanish file read-only", false,
       [] { return chmod("IDX1/idx1_spanish.txt", 0444) == 0; },
       no_limit, {spanish_path}},
      {"german file does not fit the disk", false, nothing, disk_full, {german_path}},
      {"both files removed", false,
       [] { return remove("IDX1/idx1_spanish.txt") == 0 && remove("IDX1/idx1_german.txt") == 0; }, no_limit,
       {german_path, spanish_path}},
      {"reset, spanish file removed", true, [] { return remove("IDX1/idx1_spanish.txt") == 0; }, no_limit,
       {spanish_path}},
      {"reset, german file does not fit the disk", true, nothing, disk_full, {german_path}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chmod("IDX1/idx1_spanish.txt", 0644);
    WriteFileBytes("IDX1/idx1_german.txt", SoundGermanStats());
    WriteFileBytes("IDX1/idx1_spanish.txt", kSpanishStats);
    INIT_LESSON(1, &s.book);
    AnswerGermanLesson(s.posit);
    if (!c.prepare()) {
      ADD_FAILURE() << "case not set up: " << c.what;
      continue;
    }
    Child_run run = RunInChild(
        &s.book,
        [&] {
          if (!c.reset) return RECORD_LESSON(&s.book);
          RAZ_LESSON(&s.book);
          return true;
        },
        c.write_limit, false);
    ASSERT_TRUE(run.exited) << run.log;
    EXPECT_EQ(c.reset ? 0 : kChildFalse, run.status) << run.log;
    // One box, naming every file that was not written.
    EXPECT_EQ(1u, Count(run.log, c.reset ? "BOX History not reset. \n" : "BOX Lesson not recorded. \n")) << run.log;
    EXPECT_EQ(c.reset ? 2u : 1u, Count(run.log, "BOX ")) << run.log;
    for (const std::string& path : c.not_written) {
      EXPECT_NE(std::string::npos, run.log.find("  " + path + "\n")) << run.log;
      EXPECT_NE(std::string::npos, run.log.find(" file : " + path + " could not be written")) << run.log;
    }
    if (!c.reset) {
      EXPECT_EQ(std::string::npos, run.log.find("DONE  nb_errors")) << run.log;
      EXPECT_NE(std::string::npos,
                run.log.find("RECORD_LESSON 1 NOT DONE : " + std::to_string(c.not_written.size()) +
                             " statistics files could not be written\n"))
          << run.log;
    }
    // A file not written is as it was; the other one is written.
    const std::string german_new = c.reset ? ResetGerman() : RecordedGerman(today);
    const std::string spanish_new = c.reset ? ResetSpanish() : RecordedSpanish(today);
    auto lost = [&](const std::string& p) {
      return std::find(c.not_written.begin(), c.not_written.end(), p) != c.not_written.end();
    };
    if (FileExists(german_path)) {
      EXPECT_TRUE(SameBytes(lost(german_path) ? SoundGermanStats() : german_new, ReadFileBytes(german_path)));
    }
    if (FileExists(spanish_path)) {
      EXPECT_TRUE(SameBytes(lost(spanish_path) ? std::string(kSpanishStats) : spanish_new, ReadFileBytes(spanish_path)));
    }
  }
}

// What a recording that fails gives as its reason, for the progress line.
TEST_F(Record, ARecordingThatFailsSaysWhyInAFewWords) {
  struct Case {
    const char* what;
    std::function<bool()> prepare;
    const char* failure;
  };
  const Case cases[] = {
      {"spanish file removed", [] { return remove("IDX1/idx1_spanish.txt") == 0; },
       "cannot write ./IDX1/idx1_spanish.txt"},
      {"both files removed",
       [] { return remove("IDX1/idx1_spanish.txt") == 0 && remove("IDX1/idx1_german.txt") == 0; },
       "cannot write ./IDX1/idx1_german.txt, and 1 more"},
      {"generated file removed", [] { return remove(kGeneFile) == 0; }, "cannot read ./idx1_gene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes("IDX1/idx1_german.txt", SoundGermanStats());
    WriteFileBytes("IDX1/idx1_spanish.txt", kSpanishStats);
    INIT_LESSON(1, &s.book);
    AnswerGermanLesson(s.posit);
    ASSERT_TRUE(c.prepare());
    std::string failure;
    EXPECT_FALSE(RECORD_LESSON(&s.book, {}, &failure));
    EXPECT_EQ(c.failure, failure);
  }
  // A recording that succeeds leaves it alone.
  WriteFileBytes("IDX1/idx1_german.txt", SoundGermanStats());
  WriteFileBytes("IDX1/idx1_spanish.txt", kSpanishStats);
  INIT_LESSON(1, &s.book);
  AnswerGermanLesson(s.posit);
  std::string failure;
  EXPECT_TRUE(RECORD_LESSON(&s.book, {}, &failure));
  EXPECT_EQ("", failure);
}

// A recording or a reset killed at any byte it writes leaves each
// statistics file whole: either as it was or as the walk made it. The
// child is killed at the first write that reaches `limit` bytes of a file,
// for limits from 0 to past the larger file, a few bytes apart.
TEST_F(Record, AKilledRecordingOrResetLeavesEachFileOldOrNew) {
  const int64_t today = DIFF_JOUR();
  const std::string german_old = SoundGermanStats();
  const std::string spanish_old = kSpanishStats;
  // Kill points this many bytes apart: every statistics line of the files
  // is still cut somewhere.
  constexpr rlim_t kLimitStep = 5;
  struct Case {
    const char* what;
    bool reset;
    std::string german_new, spanish_new;
  } cases[] = {
      {"recording", false, RecordedGerman(today), RecordedSpanish(today)},
      {"reset", true, ResetGerman(), ResetSpanish()},
  };
  for (const Case& c : cases) {
    auto op = [&] {
      if (!c.reset) return RECORD_LESSON(&s.book);
      RAZ_LESSON(&s.book);
      return true;
    };
    int killed = 0;
    for (rlim_t limit = 0; limit <= german_old.size() + kLimitStep; limit += kLimitStep) {
      SCOPED_TRACE(std::string(c.what) + ", killed at byte " + std::to_string(limit));
      WriteFileBytes("IDX1/idx1_german.txt", german_old);
      WriteFileBytes("IDX1/idx1_spanish.txt", spanish_old);
      INIT_LESSON(1, &s.book);
      AnswerGermanLesson(s.posit);
      Child_run run = RunInChild(&s.book, op, limit, true);
      if (!run.exited) {
        ASSERT_EQ(SIGKILL, run.status);
        ++killed;
      }
      const std::string german = ReadFileBytes("IDX1/idx1_german.txt");
      const std::string spanish = ReadFileBytes("IDX1/idx1_spanish.txt");
      EXPECT_TRUE(german == german_old || SameBytes(c.german_new, german)) << Printable(german);
      EXPECT_TRUE(spanish == spanish_old || SameBytes(c.spanish_new, spanish)) << Printable(spanish);
      if (limit > german_old.size()) {
        EXPECT_TRUE(run.exited && run.status == 0) << run.log;
        EXPECT_TRUE(SameBytes(c.german_new, german));
        EXPECT_TRUE(SameBytes(c.spanish_new, spanish));
      }
    }
    EXPECT_GT(killed, 0) << c.what;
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
  struct Case {
    int64_t nb, nok;  // der Hund's QR session counts; the file holds 3 and 1
    int status;
    const char* log;
  } cases[] = {
      {kMaxStatFieldValue + 1, 1, 1, "RECORD_LESSON error 1 \n"},
      {3, kMaxStatFieldValue + 1, 1, "RECORD_LESSON error 1 \n"},
      {-1, 1, 1, "RECORD_LESSON error 1 \n"},
      {2, 1, 2, "RECORD_LESSON error 2 \n"},
      {3, 0, 2, "RECORD_LESSON error 2 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nb) + " " + std::to_string(c.nok));
    s.posit.QRcum_nb[1] = c.nb;
    s.posit.QRcum_nok[1] = c.nok;
    EXPECT_EXIT((StdoutToStderr(), RECORD_LESSON(&s.book)), ::testing::ExitedWithCode(c.status), c.log);
  }
  s.posit.QRcum_nb[1] = kMaxStatFieldValue + 1;
  FILE* gene = fopen("idx1_gene", "rb");
  EXPECT_EXIT((StdoutToStderr(), VERIF_LESSON(gene, &s.book)), ::testing::ExitedWithCode(1), "VERIF_LESSON error 1 \n");
  fclose(gene);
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

// The answer journal: its lines written and read back, damaged and torn
// lines passed over, the open drill, the answers per day and the monthly
// rotation.
#include <gtest/gtest.h>

#include "app/lomek_0.h"
#include "store/journal.h"
#include "support/test_support.h"

namespace {

// Checks the answer journal from single lines up to whole files: events built by small helpers are
// written or parsed, read back, and turned into the open drill, the counts per day and the monthly
// file. The journal calls take no handle, so the fixture starts the journal before each test and
// stops it afterwards. The directory is a member, built before that start and destroyed after that
// stop. The reader and writer tests do without the fixture.
class Journal : public ::testing::Test {
 protected:
  void SetUp() override { JOURNAL_START(kJournalFile); }
  void TearDown() override { JOURNAL_STOP(); }
  TempDir dir_{true};
};

// Date and day number are passed separately and nothing here ties one to the other, so a caller
// has to choose both.
Trf_journal_event Drill(const std::string& date, int64_t day, const std::string& name, int ilesson = 1) {
  Trf_journal_event e;
  e.letter = 'D';
  e.date = date;
  e.time = "09:30:05";
  e.day = day;
  e.ilesson = ilesson;
  e.name = name;
  e.sens = kSensQR;
  return e;
}

Trf_journal_event Mark(int64_t day, const std::string& key, char mark, int k = 1) {
  Trf_journal_event e;
  e.letter = 'M';
  e.day = day;
  e.entry = {"de1", key, k};
  e.sens = kSensRQ;
  e.mark = mark;
  return e;
}

Trf_journal_event Letter(char letter, int64_t day = 0) {
  Trf_journal_event e;
  e.letter = letter;
  e.day = day;
  return e;
}

Trf_journal_event Outcome(const std::string& outcome) {
  Trf_journal_event e = Letter('O');
  e.outcome = outcome;
  return e;
}

TEST_F(Journal, EveryEventIsOneLineOfTabSeparatedFields) {
  Trf_journal_event c = Letter('C');
  c.path = "./IDX1/idx1_german.txt";
  c.hash = JOURNAL_HASH("abc");
  Trf_journal_event e = Letter('E');
  e.entry = {"es1", "el perro ", 2};
  // One event of each letter is written and the file compared whole, so a change in field order,
  // separator or line end shows. The blank ending "el perro " belongs to the key and must survive.
  for (const Trf_journal_event& ev : {Drill("2025-03-14", 8838, "de1"), e, Mark(8838, "der Hund ", 'R'),
                                      Letter('U', 8838), Letter('B'), c, Outcome("recorded")}) {
    JOURNAL_WRITE(ev);
  }
  EXPECT_TRUE(SameBytes("D\t2025-03-14\t09:30:05\t8838\t1\tde1\tQR\n"
                        "E\tes1\tel perro \t2\n"
                        "M\t8838\tde1\tder Hund \t1\tRQ\tR\n"
                        "U\t8838\n"
                        "B\n"
                        "C\t./IDX1/idx1_german.txt\te71fa2190541574b\n"
                        "O\trecorded\n",
                        ReadFileBytes(kJournalFile)));
}

TEST_F(Journal, TextFieldsKeepTabsLineEndsAndBackslashesThroughEscapes) {
  Trf_journal_event d = Drill("2025-03-14", 8838, "!tag\tq\\r a\nb\rc", 0);
  Trf_journal_event m = Mark(8838, "d\xE9j\xE0\\ vu\t", 'W', 3);
  // A tab inside the name becomes a backslash and a "t", so the real tabs left in the line are
  // field separators only. The backslash is doubled, or the backslash and "r" typed in the name
  // would be read back as a carriage return.
  EXPECT_EQ("D\t2025-03-14\t09:30:05\t8838\t0\t!tag\\tq\\\\r a\\nb\\rc\tQR", JOURNAL_LINE(d));
  for (const Trf_journal_event& ev : {d, m}) {
    std::optional<Trf_journal_event> back = PARSE_JOURNAL_LINE(JOURNAL_LINE(ev));
    ASSERT_TRUE(back) << JOURNAL_LINE(ev);
    EXPECT_EQ(ev.name, back->name);
    EXPECT_EQ(ev.entry, back->entry);
    EXPECT_EQ(ev.mark, back->mark);
    EXPECT_EQ(ev.sens, back->sens);
    EXPECT_EQ(ev.ilesson, back->ilesson);
  }
}

TEST(JournalReader, DamagedLinesAreNotEvents) {
  // Rows such as those for the date, the mark and k spoil a single field of an otherwise good
  // line, so a row that starts to parse points to the check that was lost.
  const char* bad[] = {
      "",                                              // empty
      "X\t8838",                                       // unknown letter
      "MM\t8838\tde1\tk \t1\tQR\tR",                    // letter of two characters
      "D\t2025-3-14\t09:30:05\t8838\t1\tde1\tQR",       // date
      "D\t2025-03-14\t9:30\t8838\t1\tde1\tQR",          // time
      "D\t2025-03-14\t09:30:05\t88x8\t1\tde1\tQR",      // day number
      "D\t2025-03-14\t09:30:05\t8838\t-1\tde1\tQR",     // lesson number
      "D\t2025-03-14\t09:30:05\t8838\t1\t\tQR",         // no name
      "D\t2025-03-14\t09:30:05\t8838\t1\tde1\tQQ",      // direction
      "D\t2025-03-14\t09:30:05\t8838\t1\tde1",          // a field short
      "M\t8838\tde1\tk \t1\tQR\tX",                     // mark
      "M\t8838\tde1\tk \t0\tQR\tR",                     // k below 1
      "M\t8838\tde1\tk\\x\t1\tQR\tR",                   // unknown escape
      "M\t8838\tde1\tk\\\t1\tQR\tR",                    // backslash at the end of a field
      "M\t8838\tde1\tk \t1\tQR\tR\textra",              // a field too many
      "U",                                             // no day
      "B\tx",                                          // B takes no field
      "C\t./IDX1/idx1_de.txt\t12ab",                   // short hash
      "C\t./IDX1/idx1_de.txt\tzz1fa2190541574b",       // hash not hex
      "O\tdone",                                       // outcome
  };
  for (const char* line : bad) EXPECT_FALSE(PARSE_JOURNAL_LINE(line)) << Printable(line);
  EXPECT_TRUE(PARSE_JOURNAL_LINE("M\t8838\tde1\tk \t1\tQR\tS"));
  EXPECT_TRUE(PARSE_JOURNAL_LINE("O\treset"));
}

TEST(JournalReader, ATornLastLineAndDamageAreSkippedAndTheRestIsRead) {
  TempDir dir(true);
  struct Case {
    const char* what;
    std::string bytes;
    std::string letters;  // of the events read
  };
  // A line counts only once its line feed is there: the "O" line without one would parse, yet a
  // cut may have lost bytes, so it is dropped. With CR LF the carriage return stays in the day
  // field, which is then no number, while the B after it is read.
  const Case cases[] = {
      {"whole", "D\t2025-03-14\t09:30:05\t8838\t1\tde1\tQR\nM\t8838\tde1\tk \t1\tQR\tR\n", "DM"},
      {"torn in its last field", "D\t2025-03-14\t09:30:05\t8838\t1\tde1\tQR\nM\t8838\tde1\tk \t1\tQR\tR", "D"},
      {"torn though it parses", "D\t2025-03-14\t09:30:05\t8838\t1\tde1\tQR\nO\trecorded", "D"},
      {"damage in the middle", "D\t2025-03-14\t09:30:05\t8838\t1\tde1\tQR\n\x01garbage\nU\t8838\n", "DU"},
      {"a torn line ended by the next start", "B\nM\t8838\tde\nU\t8838\n", "BU"},
      {"CR LF is not this file's line end", "U\t8838\r\nB\n", "B"},
  };
  for (const Case& c : cases) {
    WriteFileBytes("j", c.bytes);
    std::string letters;
    for (const Trf_journal_event& e : READ_JOURNAL("j")) letters += e.letter;
    EXPECT_EQ(c.letters, letters) << c.what;
  }
  EXPECT_TRUE(READ_JOURNAL("missing").empty());
}

TEST_F(Journal, AnEventAfterATornLineStartsALineOfItsOwn) {
  WriteFileBytes(kJournalFile, "D\t2025-03-14\t09:30:05\t8838\t1\tde1\tQR\nM\t8838\tde1\tk");
  // The torn tail was put there after SetUp started the journal, so the write itself has to end
  // it. Joined on, the key field would read "kU" and both events would be lost, giving "D" instead
  // of "DU".
  JOURNAL_WRITE(Letter('U', 8838));
  std::string letters;
  for (const Trf_journal_event& e : READ_JOURNAL(kJournalFile)) letters += e.letter;
  EXPECT_EQ("DU", letters);
}

TEST_F(Journal, TheOpenDrillIsTheLastWithoutAnOutcome) {
  Trf_journal_event c = Letter('C');
  c.path = "./IDX1/idx1_de.txt";
  c.hash = JOURNAL_HASH("");
  const std::vector<Trf_journal_event> closed = {Drill("2025-03-14", 8838, "de1"), Mark(8838, "a ", 'R'),
                                                 Outcome("discarded")};
  EXPECT_FALSE(JOURNAL_OPEN_DRILL(closed));
  // The closed drill stays in front: its right answer on "a " would make the right count 2 if
  // counting did not begin afresh at the next D.
  std::vector<Trf_journal_event> events = closed;
  for (const Trf_journal_event& e :
       {Drill("2025-03-15", 8839, "es1"), Mark(8839, "a ", 'R'), Mark(8839, "b ", 'W'), Letter('U', 8839),
        Mark(8839, "c ", 'S'), Letter('U', 8839), Mark(8839, "d ", 'W'), Mark(8839, "e ", 'S'), Letter('B'), c}) {
    events.push_back(e);
  }
  std::optional<Trf_open_drill> open = JOURNAL_OPEN_DRILL(events);
  ASSERT_TRUE(open);
  EXPECT_EQ("es1", open->start.name);
  EXPECT_EQ("2025-03-15", open->start.date);
  // The answers keep the undos as well as the markings: five M and two U make 7. B and C are not
  // among them.
  EXPECT_EQ(7u, open->answers.size());
  // b is taken back; an undo takes back one marking only, so the second
  // one takes nothing.
  EXPECT_EQ(1, open->right);
  EXPECT_EQ(1, open->wrong);
  ASSERT_EQ(1u, open->replaced.size());
  EXPECT_EQ("./IDX1/idx1_de.txt", open->replaced[0].path);
}

// A marking counts for the day in its own line, not for the drill's day: those of 8840 follow a D
// line of 8838. On 8838, R and W give 1 and 1, the undo leaves 1 and 0, S and its undo change
// nothing, the second W gives 1 and 1, and N and its undo leave that. Reading the .old file would
// give 8820 two right answers.
TEST_F(Journal, DayCountsAddEveryJournalFileLessUndosAndSkips) {
  WriteFileBytes("lomek_journal.2025-02",
                 "D\t2025-02-27\t09:00:00\t8820\t1\tde1\tQR\n"
                 "M\t8820\tde1\ta \t1\tQR\tR\n"
                 "M\t8820\tde1\tb \t1\tQR\tW\n"
                 "M\t8821\tde1\tc \t1\tQR\tR\n"  // a drill across midnight
                 "U\t8821\n"
                 "O\trecorded\n");
  WriteFileBytes("lomek_journal.old", "M\t8820\tde1\ta \t1\tQR\tR\n");  // not a journal's name
  for (const Trf_journal_event& e :
       {Drill("2025-03-14", 8838, "de1"), Mark(8838, "a ", 'R'), Mark(8838, "b ", 'W'), Letter('U', 8838),
        Mark(8838, "c ", 'S'), Letter('U', 8838), Mark(8838, "b ", 'W'), Mark(8838, "b ", 'N'),
        Letter('U', 8838), Mark(8840, "a ", 'R'), Mark(8840, "b ", 'R'), Outcome("recorded")}) {
    JOURNAL_WRITE(e);
  }
  struct Case {
    int64_t first, last;
    std::vector<std::tuple<int64_t, int, int>> expected;  // day, right, wrong
  };
  // Day 8821 has one marking, and it was undone, so the day gets no row at all rather than a row
  // of zeros.
  const Case cases[] = {
      {0, 100000, {{8820, 1, 1}, {8838, 1, 1}, {8840, 2, 0}}},
      {8821, 8839, {{8838, 1, 1}}},
      {8839, 8839, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::tuple<int64_t, int, int>> got;
    for (const Trf_day_count& d : JOURNAL_DAY_COUNTS(c.first, c.last)) got.emplace_back(d.day, d.right, d.wrong);
    EXPECT_EQ(c.expected, got) << c.first << ".." << c.last;
  }
}

TEST_F(Journal, ANewMonthStartsANewFileOnceNoDrillIsOpen) {
  const std::string march = "D\t2025-03-30\t09:00:00\t8854\t1\tde1\tQR\nM\t8854\tde1\ta \t1\tQR\tR\n";
  WriteFileBytes(kJournalFile, march);
  EXPECT_FALSE(JOURNAL_ROTATE("2025-04"));  // the March drill is open
  EXPECT_FALSE(FileExists("lomek_journal.2025-03"));
  JOURNAL_WRITE(Outcome("recorded"));
  EXPECT_FALSE(JOURNAL_ROTATE("2025-03"));  // same month
  // The argument is the month now begun, while the kept file is named after the month of the drill
  // in the journal, 2025-03. The next write then creates the journal file anew.
  EXPECT_TRUE(JOURNAL_ROTATE("2025-04"));
  EXPECT_TRUE(SameBytes(march + "O\trecorded\n", ReadFileBytes("lomek_journal.2025-03")));
  EXPECT_FALSE(FileExists(kJournalFile));
  JOURNAL_WRITE(Drill("2025-04-01", 8856, "de1"));
  EXPECT_TRUE(SameBytes("D\t2025-04-01\t09:30:05\t8856\t1\tde1\tQR\n", ReadFileBytes(kJournalFile)));
  // A kept file of that month is never replaced.
  JOURNAL_WRITE(Outcome("discarded"));
  // The outcome written just above closes the April drill, so only the file already there can make
  // the rotation refuse.
  WriteFileBytes("lomek_journal.2025-04", "kept");
  EXPECT_FALSE(JOURNAL_ROTATE("2025-05"));
  EXPECT_EQ("kept", ReadFileBytes("lomek_journal.2025-04"));
}

TEST(JournalWriter, NothingIsWrittenUntilTheJournalIsStarted) {
  TempDir dir(true);
  // A journal left started by an earlier test would spoil the check, so it is stopped first.
  JOURNAL_STOP();
  JOURNAL_WRITE(Letter('B'));
  EXPECT_FALSE(FileExists(kJournalFile));
}

}  // namespace

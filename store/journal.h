// The answer journal: an append-only record of every drill, marking, undo,
// recording and outcome, written as the drill goes so that a process that
// dies keeps its answers, and read back to recover them and to count the
// answers of each day. Format shared by its writer and its reader.
//
// "lomek_journal" in the working directory; CP1252 text as the store holds
// it, one event a line, LF line ends, fields separated by TAB. Inside a
// text field TAB, LF, CR and backslash are written "\t", "\n", "\r", "\\".
// The first field is the event's letter:
//
//   letter  fields after it                            event
//   D       date time day ilesson name direction       a drill starts
//   E       alias key k                                an entry of a special lesson
//   M       day alias key k direction mark             a marking
//   U       day                                        the undo of the last marking
//   R       date time name                             an earlier drill is taken up
//   B       (none)                                     a recording begins
//   C       path hash                                  a statistics file is replaced
//   O       recorded | discarded | reset               the outcome of the drill
//
// date is YYYY-MM-DD and time HH:MM:SS, local; day a day number (days
// since 1 January 2001); ilesson the lesson number, 0 for a special lesson,
// whose name is then the command text that built it (otherwise the
// lesson's alias); direction QR or RQ. The E lines follow the D line of a
// special lesson, one per entry in slot order. An entry is named by the
// alias of the lesson that owns it, its key (the text of its entry line
// between "#" and the first "*") and k, which entry of that key in its
// lesson it is (1 for the first; keys may repeat). mark is R (right), W
// (wrong), S (skip) or N (another mouse button: answered without change).
// A U line takes back the last R, W or N marking not yet taken back; it is
// written only when the undo did something. The C line is written before
// the statistics file `path` is renamed into place, with the FNV-1a hash
// (16 hex digits) of the bytes it will hold: a file that holds them is
// taken as written by the recording, one that does not as not written.
//
// Every event after a D line belongs to that drill until its O line. A
// drill without an O line stays open, even when another drill begins after
// it (a drill kept for a later start because its lesson was missing). An R
// line, written before the recovery at start records or discards such a
// drill, names it by the date, time and name of its D line: the events
// after it, up to the next O line, belong to it again.
//
//   D	2025-03-14	09:30:05	8838	1	de1	QR     lesson 1 (de1), QR
//   M	8838	de1	der Hund 	1	QR	R           der Hund right
//   M	8838	de1	die Katze 	1	RQ	W          die Katze wrong, in RQ
//   U	8838                                       die Katze's marking taken back
//   B                                              Yes: the recording begins
//   C	./IDX1/idx1_german.txt	9f0c1d2e3b4a5968
//   O	recorded
//
// A line that does not parse (a last line torn by a kill, damage) is passed
// over by the reader; a last line without its LF is always taken as torn.
//
// Bounded by month: when a drill starts, no drill of the journal is open
// and its first drill began in an earlier month, the file is renamed
// "lomek_journal.YYYY-MM" (the month of that drill) and a new one begins.
// The old files are kept.
#ifndef LOMEK_STORE_JOURNAL_H
#define LOMEK_STORE_JOURNAL_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr const char* kJournalFile = "lomek_journal";
// Markings are synced to the disk at most this often (seconds): a sync per
// answer would cost a disk write for every press.
constexpr int64_t kJournalSyncSeconds = 1;

// One entry of the store, as the journal names it.
struct Trf_journal_entry {
  std::string alias;
  std::string key;
  int k = 1;
};

bool operator==(const Trf_journal_entry& a, const Trf_journal_entry& b);
bool operator<(const Trf_journal_entry& a, const Trf_journal_entry& b);

// One event. Only the fields of its letter are meaningful.
struct Trf_journal_event {
  char letter = 0;          // 'D', 'E', 'M', 'U', 'R', 'B', 'C' or 'O'
  std::string date;         // D, R: YYYY-MM-DD
  std::string time;         // D, R: HH:MM:SS
  int64_t day = 0;          // D, M, U
  int ilesson = 0;          // D
  std::string name;         // D, R: the alias, or the command of a special lesson
  int sens = 0;             // D, M: kSensQR or kSensRQ
  Trf_journal_entry entry;  // E, M
  char mark = 0;            // M: 'R', 'W', 'S' or 'N'
  std::string path;         // C
  std::string hash;         // C
  std::string outcome;      // O: "recorded", "discarded" or "reset"
};

// The line of `event`, without its LF. Requires a known letter.
std::string JOURNAL_LINE(const Trf_journal_event& event);

// The event of one line (without its LF); nothing when the line does not
// parse: an unknown letter, a wrong number of fields, a bad number, date,
// time, direction, mark or outcome, or a bad escape.
std::optional<Trf_journal_event> PARSE_JOURNAL_LINE(const std::string& line);

// Every event of the journal file `path` that parses, in order; nothing
// when the file cannot be read.
std::vector<Trf_journal_event> READ_JOURNAL(const std::string& path);

// A drill of `events` without an outcome: its D event, the E entries, the
// markings and undos in order, whether a recording of it has begun (a B
// event: the user answered Yes) and the statistics files its recordings
// have begun to replace (C events).
struct Trf_open_drill {
  Trf_journal_event start;
  std::vector<Trf_journal_entry> entries;
  std::vector<Trf_journal_event> answers;  // M and U events
  std::vector<Trf_journal_event> replaced; // C events
  bool recording_begun = false;
  int right = 0;                           // right and wrong markings, less those taken back
  int wrong = 0;
};
// Every drill of `events` without an outcome, in the order they began.
std::vector<Trf_open_drill> JOURNAL_OPEN_DRILLS(const std::vector<Trf_journal_event>& events);
// The last of JOURNAL_OPEN_DRILLS, or nothing.
std::optional<Trf_open_drill> JOURNAL_OPEN_DRILL(const std::vector<Trf_journal_event>& events);
// True when `other` (an R or D event) names the drill that `start` began:
// the same date, time and name.
bool JOURNAL_SAME_DRILL(const Trf_journal_event& start, const Trf_journal_event& other);

// Answers per day, from every journal file of the working directory
// ("lomek_journal" and the kept "lomek_journal.YYYY-MM"): right and wrong
// markings (skips not counted) whose day number lies in [first_day,
// last_day], less those taken back by an undo. Days without answers are
// left out. Sorted by day.
struct Trf_day_count {
  int64_t day = 0;
  int right = 0;
  int wrong = 0;
};
std::vector<Trf_day_count> JOURNAL_DAY_COUNTS(int64_t first_day, int64_t last_day);

// The FNV-1a hash of `bytes`, as the C lines write it (16 hex digits).
std::string JOURNAL_HASH(const std::string& bytes);

// ---- The writer ----
// Nothing is written until JOURNAL_START names the file: code run without
// it (tests of other parts, benchmarks) leaves no journal. The file is
// opened with O_APPEND at the first event and held open; every event is
// one write(2) of its whole line, so that a killed process has already
// handed it to the system.

// Journals from now on into `path` (kJournalFile in the working directory
// for the program).
void JOURNAL_START(const std::string& path = kJournalFile);
// Syncs and closes the journal; nothing is journaled until the next
// JOURNAL_START.
void JOURNAL_STOP();
// True between JOURNAL_START and JOURNAL_STOP.
bool JOURNAL_ON();
// The file JOURNAL_START named ("" when off).
const std::string& JOURNAL_PATH();

// Appends one event. A line that cannot be written is reported once on
// standard error and kept for JOURNAL_TAKE_FAILURE; the drill goes on.
// O, C and R events are synced at once; a marking is synced at once when
// the last sync is older than kJournalSyncSeconds, else it waits for
// JOURNAL_SYNC_PENDING (which the window runs from a timer within that
// time). Returns false when the line could not be written.
bool JOURNAL_WRITE(const Trf_journal_event& event);

// True when an event has been written but not yet synced.
bool JOURNAL_UNSYNCED();
// Syncs what has been written and not yet synced.
void JOURNAL_SYNC_PENDING();

// The text of the first failure to write the journal since JOURNAL_START
// ("the journal <path> cannot be written (<reason>)"), once: later calls
// give nothing until the next JOURNAL_START.
std::optional<std::string> JOURNAL_TAKE_FAILURE();

// Renames the journal "<path>.YYYY-MM" when no drill of it is open and its
// first drill began in a month before `today_month` ("YYYY-MM"); the next
// event starts a new file. An existing file of that name is not replaced
// (the journal then goes on growing). Returns true when it was renamed.
bool JOURNAL_ROTATE(const std::string& today_month);

// The letters of the directions as the journal writes them.
const char* JOURNAL_DIRECTION(int sens);

#endif  // LOMEK_STORE_JOURNAL_H

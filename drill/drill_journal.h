// What the drill tells the answer journal (store/journal.h): the start of a
// drill with the entries it holds, every marking and undo, and the outcome
// of the record question; and the names by which the journal knows the
// entries of the lesson in memory.
#ifndef LOMEK_DRILL_DRILL_JOURNAL_H
#define LOMEK_DRILL_DRILL_JOURNAL_H

#include "app/lomek_0.h"
#include "store/journal.h"

#include <cstdint>
#include <string>
#include <vector>

// An entry line of a statistics file, as the journal names it.
struct Trf_stat_entry {
  Trf_journal_entry entry;
  std::string line;  // the entry line as read
  int64_t nc1 = 0;   // offset of its QR statistics line
};

// The entry lines of the statistics file `path`, in file order, each with
// its key and k (its alias from the line itself); nothing when the file
// cannot be read.
std::vector<Trf_stat_entry> STAT_FILE_ENTRIES(const std::string& path);

// The journal's name of every entry of the lesson in memory (index i for
// entry i, index 0 empty), read from lines A and B of the generated file
// `gene_path` at posit[i]: alias and key from line A, k from the entries of
// the statistics file line B names. An entry whose lines cannot be read
// gets an empty alias.
std::vector<Trf_journal_entry> LESSON_JOURNAL_ENTRIES(const char* gene_path, Trf_posit* tp);

// The command that built the special lesson now in memory, for the journal
// line of its drill.
void JOURNAL_NOTE_COMMAND(const std::string& text);

// A drill of the lesson in the book has just been loaded (start_lesson
// becoming the drill stage): rotates the journal when its month is over,
// then journals the drill's start (with its entries for a special lesson)
// and keeps the entries' names for the markings.
void JOURNAL_DRILL_BEGINS(Trf_book* book);

// The card QR_no has just been marked with mouse button `button` in the
// direction sens_qrm. A marking that is not synced at once is synced by a
// timer within kJournalSyncSeconds, so that every answer is on the disk
// within that time of being given.
void JOURNAL_MARKING(Trf_book* book, int button);

// The last marking has just been taken back; synced as a marking is.
void JOURNAL_UNDO(Trf_book* book);

// The drill's outcome: "recorded", "discarded" or "reset".
void JOURNAL_OUTCOME(Trf_book* book, const char* outcome);

// The recovery at start takes up the drill that `start` (its D event)
// began: the events journaled next belong to it.
void JOURNAL_TAKE_UP(Trf_book* book, const Trf_journal_event& start);

// The first time the journal cannot be written, the user is told at once:
// a warning box (JOURNAL_FAILURE_TEXT) and the progress line's note. Run
// after every journal write; does nothing when no new failure came.
std::string JOURNAL_FAILURE_TEXT(const std::string& failure);
void TELL_JOURNAL_FAILURE(Trf_book* book);

#endif  // LOMEK_DRILL_DRILL_JOURNAL_H

// Writing a drilled lesson's counts back into the statistics files;
// resetting a lesson's history; checking the counts in memory against the
// files.
//
// All three walk the generated lesson file of the current lesson
// (store/gene_file.h: "./idx1_gene", or "./idx2_gene" for a special
// lesson), whose line B of each entry names the statistics file that owns
// the entry and the offset of its QR statistics line. Every statistics
// line is rewritten at its own offset with its own length, so nothing else
// in the file moves; each statistics file touched is written whole at the end of
// the walk, through a temporary file renamed over it, so that a kill
// leaves it either old or new.
#ifndef LOMEK_STORE_RECORD_H
#define LOMEK_STORE_RECORD_H

#include "app/lomek_0.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Day numbers above this are refused before any file is touched: a clock
// set centuries ahead would otherwise stamp every entry with a date that
// voids its counts at the next normal start. Day 100000 falls in 2274, so
// no real clock in use reaches it.
constexpr int64_t kMaxStoreDay = 100000;

// True when `day` may be written into the store.
bool DAY_NUMBER_IN_RANGE(int64_t day);

// Registers the current lesson: for each entry and direction with new
// answers, rewrites its statistics line (a right answer raises the count by
// at most one per recording, with today's date; a wrong one takes the
// session's wrong count and today's date). Faulty statistics lines are
// logged, backed up once per lesson, and the last faulty lesson is checked
// and corrected afterwards, with a message box: the lesson corrected is
// the last one added to the list of faulty lessons. Does nothing when
// ilesson is negative.
// A statistics file that is missing, read-only or whose replacement fails
// is not written: the answers of its entries are lost, the other files are
// still written, one error box names every such file and the recording is
// logged as not done. Returns true when every file was written (or nothing
// had to be), false otherwise or when the generated file cannot be opened.
// Ends the process on a day number above kMaxStoreDay (status 10), a
// generated file cut after a line A (2) or a line B without an offset (1),
// a session count that is negative or does not fit a statistics field (1),
// and a session count below the file's (2).
// The answer journal gets "B" when the recording begins and, before each
// statistics file is renamed into place, its "C" line. The files named in
// `already_written` (a recording cut short has put them in place) are
// passed over with a log line: their answers are in them already.
// On false, `failure` (when given) gets why, in a few words (CP1252):
// "cannot read ./idx1_gene", "cannot write ./IDX1/idx1_de.txt" (the first
// file not written, and ", and N more" when there are others).
bool RECORD_LESSON(Trf_book* book, const std::vector<std::string>& already_written = {},
                   std::string* failure = nullptr);

// Asks "Really forget history of lesson ...?"; Yes empties both statistics
// lines of every entry of the current plain lesson (the session's answers
// are not recorded), No records the lesson instead, closing the box does
// nothing. Does nothing when ilesson is below 1. Files that cannot be
// written are reported as by RECORD_LESSON and keep their history.
// Returns what was done: failed when the reset, or the recording done
// instead, could not write every file.
enum class Raz_result { reset, recorded, nothing, failed };
Raz_result RAZ_LESSON(Trf_book* book);

// Compares the in-memory counts of every entry with its statistics lines in
// the files named by the open generated file `fp_gene`. Returns only when
// all are equal; otherwise logs the differences and ends the process with
// status 1 (status 1 also for a count that is negative or does not fit a
// statistics field, 10 for a day number above kMaxStoreDay). Does nothing when
// ilesson is negative.
void VERIF_LESSON(FILE* fp_gene, Trf_book* book);

#endif  // LOMEK_STORE_RECORD_H

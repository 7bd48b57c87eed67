// Synchronisation of two copies of the store: every local statistics file
// takes in the statistics of the file of the same name in another
// directory, entry by entry (matched by entry key), keeping for each of the
// eight values of an entry the larger one. The local lesson copy decides
// which entries exist and in which order; the other directory is only read.
#ifndef LOMEK_STORE_SYNCHRO_H
#define LOMEK_STORE_SYNCHRO_H

#include "app/lomek_0.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// The values of one entry, in this order: QR right count, QR wrong count,
// QR day of the last right answer, QR day of the last wrong answer, then
// the same for RQ. A source that does not hold the entry gives 0 for all.
constexpr int kSynchroValues = 8;

// The other directory as the merge uses it: `path_synchro` without the
// blanks at both ends, "./" put in front when it does not begin with "/",
// "\" or "." and when it begins with a "." that is not followed by "/" or
// "\", every "\" turned into "/", and a final "/" added when there is none.
// "stats\other" gives "./stats/other/". nullopt when nothing but blanks is
// given.
std::optional<std::string> SYNCHRO_PATH(const std::string& path_synchro);

// True when the directory `other_dir` is the statistics directory
// `spath_idx1` itself, once both are resolved (realpath: symbolic links,
// "." and ".." followed). False when either cannot be resolved (a missing
// directory is not the statistics directory).
bool SYNCHRO_IS_STORE_DIR(const std::string& other_dir, const std::string& spath_idx1);

// "!synchro" followed by a directory: merges into every local statistics
// file the file of the same name in that directory.
//   - A blank path does nothing.
//   - A path that names the statistics directory itself is refused before
//     any file is touched: a log line and a warning box.
//   - Otherwise, after a warning box, every file of the other directory is
//     checked (CHECK_OLD_STAT_FILE) before any lesson is touched; the
//     lesson of a damaged one is left exactly as it is, with a log line and,
//     after the merge, one warning box naming each such file and its line.
//     For every other lesson 1 to nbt_lesson: the lesson copy is written
//     again from the lesson file, the statistics file is backed up (cpy_
//     beside it) and merged (SYNCHRO_IDX1_FILE).
// Returns false when the path was blank or refused, true when the lessons
// were walked. Ends the process on the faults of SYNCHRO_IDX1_FILE.
bool SYNCHRO_ALL_DBASE(const std::string& path_synchro, Trf_book* book);

// Merges one lesson: the lesson copy `scpy_lesson`, its statistics file
// `s_idx1` and the other directory's file `s_idx1_bis` (opened "rb" only).
//   - The other file cannot be opened: the lesson is left as it is (trace
//     only); returns false.
//   - The other file is damaged (CHECK_OLD_STAT_FILE): the lesson is left
//     as it is, with a log line naming the file and its line; returns false.
//   - The local statistics file is missing: it is first built from the
//     lesson copy as at start (UPDATE_IDX1_FILE), so that the other file's
//     history is merged into it rather than dropped.
//   - The local file is backed up again (cpy_ beside it) and the merged file
//     is written from the backup and the other file through a temporary
//     file renamed over `s_idx1`; returns true.
// Ends the process: status 32 when the lesson copy cannot be opened; status
// 1 when the backup cannot be made or opened ("sub SYNCHRO_IDX1_FILE error
// fp_class STOP") or the merged file cannot be written, or the local file
// has no separator line (named, with its line); the statuses of
// SYNCHRO_IDX1 (3 names the local file and the line of the entry cut short).
// On every stop the local statistics file is left as it was.
// When the copy or the local file reaches the lines guard, the local file
// is left as it was too (returns false); when the other file reaches it,
// the entries it listed are merged. Either is told by REPORT_LINES_GUARD
// over `book` (standard error without one).
bool SYNCHRO_IDX1_FILE(FILE* fp_log, const std::string& scpy_lesson, const std::string& s_idx1,
                       const std::string& s_idx1_bis, Trf_book* book = nullptr);

// Writes the merged statistics file to `fpi` from the lesson copy `fp`:
// the same lines as a rebuild (IDX1_DICO) writes, in the same order, but
// each entry's two statistics lines hold, field by field, the larger of the
// values found for its key in `trf_classmt1` (the local backup) and
// `trf_classmt2` (the other file), with a number in every field. `sfp1` is
// the statistics file's path (header line, log lines), `st_alias` the
// lesson's alias. A null table contributes nothing. Closes both tables'
// files (and sets them to null).
// Returns 0 when the file was written; otherwise the exit status of a fault
// that cannot be repaired, whose log line has been written (1: `sfp1`
// without "idx1", no scratch file for the walk or one that cannot be
// written; 3: a table's file ends where the lines of a listed entry were
// expected): the caller discards
// what was written to `fpi` and ends the process with that status.
// `cut` (when given) is set to whether the walk of the copy stopped at the
// lines guard.
int SYNCHRO_IDX1(FILE* fp_log, FILE* fp, const std::string& sfp1, const std::string& st_alias,
                 FILE* fpi, Trf_classmt* trf_classmt1, Trf_classmt* trf_classmt2,
                 bool* cut = nullptr);

#endif  // LOMEK_STORE_SYNCHRO_H

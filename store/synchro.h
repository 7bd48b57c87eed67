// Synchronisation of two copies of the store: every local statistics file
// takes in the statistics of the file of the same name in another
// directory, entry by entry (matched by entry key), keeping for each of the
// eight values of an entry the larger one. The local lesson copy decides
// which entries exist and in which order; the other directory is only read.
#ifndef LOMEK_STORE_SYNCHRO_H
#define LOMEK_STORE_SYNCHRO_H

#include "app/lomek_0.h"
#include "util/replace_file.h"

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

// A file that a merge could not write or read (a full disk, a file that
// cannot be opened): `text` says which and why, as the message box shows
// it ("the file ./IDX1/idx1_de.txt could not be written (No space left on
// device)").
struct Trf_synchro_fault {
  std::string text;
};

// What the merge of one lesson came to.
enum class Synchro_outcome {
  merged,       // the merged file is written (or waits in the batch)
  no_other,     // no file of that name in the other directory: left as it is
  damaged,      // the other file is damaged: left as it is
  at_guard,     // a file reached the lines guard: left as it was
  not_written,  // a file could not be written or read: left as it was
};

struct Trf_synchro_lesson {
  Synchro_outcome outcome = Synchro_outcome::no_other;
  int entries = 0;          // entries of the merged file
  Trf_synchro_fault fault;  // for not_written
};

// "!synchro" followed by a directory: merges into every local statistics
// file the file of the same name in that directory.
//   - A blank path does nothing.
//   - A path that names the statistics directory itself is refused before
//     any file is touched: a log line and a warning box.
//   - Every file of the other directory is checked (CHECK_OLD_STAT_FILE)
//     before any lesson is touched; the lesson of a damaged one is left
//     exactly as it is, with a log line.
//   - When the directory holds a file to merge, the warning box comes
//     first. For every lesson 1 to nbt_lesson not passed over: the lesson
//     copy is written again from the lesson file, the statistics file is
//     backed up (cpy_ beside it) and merged (SYNCHRO_IDX1_FILE). All these
//     files are replaced together at the end, or none of them: when one
//     cannot be written or read (a full disk), every file is left as it
//     was and an error box says which file and why.
//   - Then a box says what was merged: how many statistics files and
//     entries, each file merged, the lessons left as they were and why; or
//     that nothing was merged and why (the directory is missing, empty,
//     holds no statistics file or none of these lessons', or only damaged
//     ones).
// Returns false when the path was blank or refused or nothing could be
// written, true when the lessons were walked. Ends the process only on the
// data faults of SYNCHRO_IDX1_FILE; the files of the lessons walked before
// such a stop are then replaced.
bool SYNCHRO_ALL_DBASE(const std::string& path_synchro, Trf_book* book);

// Merges one lesson: the lesson copy `scpy_lesson`, its statistics file
// `s_idx1` and the other directory's file `s_idx1_bis` (opened "rb" only).
//   - The other file cannot be opened: the lesson is left as it is (trace
//     only); no_other.
//   - The other file is damaged (CHECK_OLD_STAT_FILE): the lesson is left
//     as it is, with a log line naming the file and its line; damaged.
//   - The local statistics file is missing: the merged file is built from
//     the lesson copy as at start, so that the other file's history is
//     merged into it rather than dropped.
//   - Otherwise the merged file is written from the local file and the
//     other file; merged, with its count of entries.
// With a `batch`, the merged file is added to it (the caller backs the
// local file up and replaces the files), and a lesson copy that waits in
// the batch is read in place of `scpy_lesson`. Without one, the backup
// (cpy_ beside the local file) and the merged file replace their targets
// together, with the log lines " \n file = %s has been recomputed and
// synchronized \n" and "with file %s \n" (MERGED_LOG_LINES).
// A file that cannot be written or read (the local file, its backup, the
// merged file, the scratch file of the walk): not_written, with the fault,
// and nothing of this lesson changed.
// When the copy or the local file reaches the lines guard, the local file
// is left as it was too (at_guard); when the other file reaches it, the
// entries it listed are merged. Either is told by REPORT_LINES_GUARD over
// `book` (standard error without one).
// Ends the process on data faults, the local statistics file left as it
// was: status 32 when the lesson copy cannot be opened; status 1 when the
// local file has no separator line (named, with its line); the statuses of
// SYNCHRO_IDX1 (3 names the local file and the line of the entry cut
// short).
Trf_synchro_lesson SYNCHRO_IDX1_FILE(FILE* fp_log, const std::string& scpy_lesson, const std::string& s_idx1,
                                     const std::string& s_idx1_bis, Trf_book* book = nullptr,
                                     Trf_replace_batch* batch = nullptr);

// The two log lines of a merged lesson, once its file is replaced.
void MERGED_LOG_LINES(FILE* fp_log, const std::string& s_idx1, const std::string& s_idx1_bis);

// SYNCHRO_IDX1's result when its scratch file could not be made or written
// (a full disk): no fault of the data, nothing to stop for.
constexpr int kSynchroNotWritten = -1;

// Writes the merged statistics file to `fpi` from the lesson copy `fp`:
// the same lines as a rebuild (IDX1_DICO) writes, in the same order, but
// each entry's two statistics lines hold, field by field, the larger of the
// values found for its key in `trf_classmt1` (the local backup) and
// `trf_classmt2` (the other file), with a number in every field. `sfp1` is
// the statistics file's path (header line, log lines), `st_alias` the
// lesson's alias. A null table, or one without a file, contributes
// nothing. Closes both tables' files (and sets them to null).
// Returns 0 when the file was written; kSynchroNotWritten, after its log
// line, when the scratch file of the walk could not be made or written
// (errno kept); otherwise the exit status of a fault that cannot be
// repaired, whose log line has been written (1: `sfp1` without "idx1"; 3:
// a table's file ends where the lines of a listed entry were expected; the
// statuses of IDX1_DICO): the caller discards what was written to `fpi`
// and ends the process with that status.
// `cut` (when given) is set to whether the walk of the copy stopped at the
// lines guard, `nb_entries` (when given) to the count of entries written.
int SYNCHRO_IDX1(FILE* fp_log, FILE* fp, const std::string& sfp1, const std::string& st_alias,
                 FILE* fpi, Trf_classmt* trf_classmt1, Trf_classmt* trf_classmt2,
                 bool* cut = nullptr, int* nb_entries = nullptr);

#endif  // LOMEK_STORE_SYNCHRO_H

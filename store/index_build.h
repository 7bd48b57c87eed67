// Bringing the lesson store up to date at start: lesson copies refreshed,
// alias list built, and every statistics file that is missing or older than
// its lesson copy rebuilt, carrying the history of the entries whose key is
// unchanged.
//
// A statistics file as the rebuild writes it (every line ends with CR LF):
//
//   ./IDX1/idx1_german.txt de1            header: own path, alias, blank
//   #####################################################   53 "#"
//   #der Hund *de1 120 * Q1 animal        entry line, then one blank
//        3      ;     1      ;    400     ;    300     ;    QR line, 52 chars
//               ;            ;            ;            ;    RQ line (empty)
//   ##die Katze *es1                      reference line, then one blank
//   # END_OF_FILE * 2048                  end line: the offset where reading
//                                         of the copy stopped, two blanks
//
// The entry line is "#", the name (the head's text up to its first "*"),
// "*", the alias, " ", the head's byte offset in the lesson copy, " ", "*"
// and the head's tail; runs of blanks are reduced to one. The entry key,
// by which history is carried, is the text between "#" and the first "*".
#ifndef LOMEK_STORE_INDEX_BUILD_H
#define LOMEK_STORE_INDEX_BUILD_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/lomek_0.h"
#include "util/line_reader.h"  // LINES_GUARD
#include "util/replace_file.h"

// The builder reads every line of a lesson copy and of an old statistics
// file (up to the lines guard, LINES_GUARD), and the first kIndexLineCut
// characters of each lesson line (longer head lines lose their end, and their tags with it).
constexpr size_t kIndexLineCut = 101;
// A nameless head takes at most this many characters of its question.
constexpr size_t kNamelessKeyChars = 25;
// The separator line below the header: this many "#".
constexpr size_t kSeparatorHashes = 53;
// Starting sizes of the old-entry table, and its growth.
constexpr int kClassmtInitialEntries = 20;
constexpr int kClassmtGrowth = 10;
constexpr int kClassmtInitialWords = 30;
constexpr int kClassmtWordsSpare = 20;
// The scratch copy of the statistics file being rebuilt, left in place
// afterwards; the copy and statistics directories are created with this
// mode when missing.
constexpr const char* kOldIndexScratch = "./idx1_old";
constexpr unsigned kStoreDirMode = 0777;

// The start sequence: CPY_ALL_LESSONS, MAKE_ST_ALIAS, IDX1_ALL_LESSONS,
// then the first small arrays of t_posit (INIT_CUM_ERR,
// INIT_ORDERING_POSIT). The copies that the start writes go into one batch
// (Trf_replace_batch), synced once and renamed when all are written, before
// the alias list is built; the rebuilt statistics files into a second. A
// stop on the way replaces the files finished before it. Returns the numbers of the lessons whose copy could not be refreshed
// (CPY_ALL_LESSONS, or its rename at the end). Ends the process on the
// faults of the functions it calls, and with status 1 when a rebuilt
// statistics file cannot take its place.
std::vector<int> CALC_INDEX(FILE* fp_log, Trf_string* G_dico, Trf_posit* t_posit);

// Writes a fresh lesson copy (CP1252, CR LF) for every lesson whose copy is
// missing or older than the lesson file. A copy is written to a temporary
// file in the copy directory and renamed over the old one, so it is never
// half-written; a lesson that cannot be copied keeps its old copy, with a
// log line. A lesson file that is there but cannot be read is not copied:
// a line naming it goes to the log and to standard error, and its old copy
// stays. Returns the numbers of the lessons whose copy was due and could not
// be written, and of those whose file cannot be read, in lesson order.
// Creates the copy directory when it cannot be opened. Ends the process with
// status 1 when a lesson file is missing (DIFF_TIME_FILE). With a `batch`,
// each new copy is added to it (tagged with its lesson number) and replaces
// the old one when the batch is committed.
std::vector<int> CPY_ALL_LESSONS(FILE* fp_log, const Trf_string* G_lesson,
                                 Trf_replace_batch* batch = nullptr);

// Rebuilds (UPDATE_IDX1_FILE) every statistics file that is missing or older
// than its lesson copy; creates the statistics directory when it cannot be
// opened. A lesson without a copy (its file could not be read) is passed
// over with a log line, its statistics file left as it is. With a `batch`,
// each rebuilt statistics file is added to it (tagged with its lesson
// number) and replaces the old one when the batch is committed.
void IDX1_ALL_LESSONS(FILE* fp_log, const Trf_string* G_lesson, Trf_replace_batch* batch = nullptr);

// Rebuilds the statistics file `s_idx1` from the lesson copy `scpy_lesson`,
// carrying the history of the present `s_idx1` through the scratch copy
// ./idx1_old. The new file is written to a temporary file beside `s_idx1`
// and renamed over it only when it is complete; on every stop below the old
// statistics file is left whole.
// Ends the process: status 32 when the copy cannot be opened; status 1 when
// a present statistics file cannot be copied to or reopened from ./idx1_old,
// or the new file cannot be written; status 1 when the present file has no
// separator line and status 3 when an entry whose history is carried ends
// before its statistics lines (IDX1_DICO): both stops name `s_idx1` and the
// line to repair ("n file : ./IDX1/idx1_x.txt line 2: ..."), not the scratch
// copy.
// Returns true when the file was rebuilt. When the copy or the old file
// reaches the lines guard, this is told by REPORT_LINES_GUARD (a box over
// `book`'s window, or standard error without a book), and a present
// statistics file is left as it was, its history whole (returns false);
// without a present file the new one is written as far as the copy was
// read.
bool UPDATE_IDX1_FILE(FILE* fp_log, const std::string& scpy_lesson, const std::string& s_idx1,
                      Trf_book* book = nullptr);

// Prepares an empty old-entry table on the open old statistics file
// `fp_class`: initial capacities, arrays sized capacity + 5, ss_words "*".
void INIT_CLASS_OLD_WORDS(Trf_classmt* trf_classmt, FILE* fp_class, FILE* fp_log);

// Lists the old entries of trf_classmt->fp_class (prepared as by
// INIT_CLASS_OLD_WORDS): nb, order[k] = k, value[k] = offset of the k-th
// entry line, ss_words = "*" then " key*" per entry, in file order: the
// entry lines of a walk of the file (store/stat_walk.h). Entry lines
// without "*", and heads that stand without statistics lines
// (OLD_HEAD_WITHOUT_STATS), are not listed, with a log line each. Returns
// false when it stopped at the lines guard instead (the entries after it
// are not listed). Ends the process with status 1, after its log lines,
// when the file cannot be read or has no separator line.
bool CLASS_OLD_WORDS(Trf_classmt* trf_classmt);

// The old entries of a table by key: each key's entry numbers in file
// order and how many of them new entries have taken so far. The k-th new
// entry of a key takes the history of the k-th old entry of that key, so
// that two entries with one name keep their own histories; the keys are
// views into the table's ss_words, which must outlive this.
struct Trf_old_entries {
  struct Numbers {
    std::vector<int> k;
    size_t taken = 0;
  };
  std::unordered_map<std::string_view, Numbers> by_key;
};

// Indexes ss_words of `table` ("*" then " key*" per entry); empty for null.
Trf_old_entries INDEX_OLD_ENTRIES(const Trf_classmt* table);

// The number of the old entry whose history the next new entry with `key`
// takes, or 0 when every old entry of that key is taken (or none exists).
int NEXT_OLD_ENTRY(Trf_old_entries& old, const std::string& key);

// Writes a whole statistics file to `fpi` from the lesson copy `fp`. `sfp1`
// is the statistics file's path (header line), `st_alias` the lesson's
// alias, `trf_classmt` the old-entry table or null (no history). `nb`
// receives the number of entry heads, nameless heads and reference lines
// met. Closes trf_classmt->fp_class (and sets it to null) when there is a
// table.
// Returns 0 when the file was written; otherwise the exit status of a fault
// that cannot be repaired (1: `sfp1` without "idx1"; 3: the old file ends
// where an entry or statistics line was expected; 32: the lesson copy
// cannot be read), whose log line has been
// written: the caller discards what was written to `fpi` and ends the
// process with that status. `cut` (when given) is set to whether reading
// of the copy stopped at the lines guard; the end line then holds the
// offset of the first line not read.
int IDX1_DICO(FILE* fp_log, FILE* fp, const std::string& sfp1, const std::string& st_alias,
              FILE* fpi, Trf_classmt* trf_classmt, int* nb, bool* cut = nullptr);

// Builds into `s1` the entry line of a nameless head at offset `nc`:
// "#", at most kNamelessKeyChars characters of its question (after "Q>", or
// the whole next non-blank line when only blanks follow "Q>"), cut at the
// first "," or ";" (or "*", which would end the key and begin the alias of
// the entry line), one blank, runs of blanks reduced, then "*", the alias,
// " nc " and "*". `ncp` and `s` are the caller's line-reader state:
// reading starts at `ncp`, and on return `ncp` is past the last line used.
// When the end of the file or a line holding "END_OF_FILE" comes first, `s1`
// is left empty; `ncp` then stands at the "END_OF_FILE" line (not consumed,
// `s` holds it) or at the end of the file, so that the caller stops there.
void IDX1_DICO_NONAME_LINE(int64_t nc, int64_t& ncp, std::string& s, FILE* fp,
                           const std::string& st_alias, std::string& s1);

#endif  // LOMEK_STORE_INDEX_BUILD_H

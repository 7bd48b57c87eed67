// The dictionary export: one alphabetical list of every entry of every
// lesson, sorted by entry key without regard to case and accents.
//
// The work file ./lomek_dico1 holds the entry lines of all exported lessons
// (lesson order, then file order), each as read from its statistics file
// and followed by LF. The result ./lomek_dico holds, in sorted order, "#"
// and each work-file line (which makes it a reference line naming the
// entry's lesson by its alias), LF, and finally "END_OF_FILE" and LF:
//
//   ##Apfel *de1 38 * \n          key "apfel " (case and accents folded)
//   ##der Hund *de1 80 * Q1 \n
//   ##el gato *es1 60 * \n
//   END_OF_FILE\n
//
// The sort works on the byte offsets of the work file's lines and reads the
// two lines it compares from the file each time, so it needs one offset per
// entry twice (the table and the merge's work array) and two line buffers,
// whatever the length of the lines.
#ifndef LOMEK_STORE_DICO_H
#define LOMEK_STORE_DICO_H

#include "app/lomek_0.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* kDicoWorkFile = "./lomek_dico1";
constexpr const char* kDicoFile = "./lomek_dico";
// The offset table starts with room for this many entries and grows by
// kArrayGrowth.
constexpr int kDicoInitialEntries = 10;

// Writes ./lomek_dico1 and ./lomek_dico from every lesson 1 to nbt_lesson
// whose alias names it (NUM_FROM_ALIAS gives it back: of lessons sharing an
// alias only the first is exported). Only entry lines are exported, not
// reference lines. A lesson whose statistics file cannot be opened is passed
// over with a log line. Does nothing, and returns true, when nbt_lesson is
// below 1.
// The offset table lives in book->t_posit->posit; the lesson held in
// t_posit is given up, and t_posit is left as before any lesson is loaded
// (INIT_CUM_ERR, INIT_ORDERING_POSIT), so that the caller loads a lesson
// afterwards.
// Returns false, after a log line and a warning box, when a file cannot be
// written (./lomek_dico is then left as it was). Ends the process with
// status 1 when a statistics file has no separator line (log lines
// "Error no detection of ####### stop" and "n file : <path>") and status 13
// or 14 when the work file does not hold a line an offset points to.
bool LOMEK_DICO(Trf_book* book);

// The sort key of a work-file line: its text from the second character up to
// the first "*" (or the end of the line), every CP1252 letter turned into
// lower case, then folded with RM_ACCENTS.
std::string ABC_KEY(std::string_view line);

// Order of two sort keys: both blank (only blanks, or empty) are equal; a
// blank key comes before any other; otherwise byte by byte as unsigned
// bytes, a prefix before the longer key. Returns < 0, 0 or > 0.
int COMPARE_ABC_KEYS(std::string_view key1, std::string_view key2);

// The work file as the sort reads it: mapped read-only when it can be (each
// compared line is then read straight from memory), else read at each
// offset through its stream. The two line buffers of the sort live here.
//
// MERGESORT_ABC_FILE also forms every key once before it sorts: a key of
// the table `keys` stands beside each position of `add` (in `key_of`,
// moved with the offsets by the merges), so that a merge compares keys
// without reading a line again. Without that table (a sort started on
// MSORT_ABC_FILE directly) each head's key is formed from its line.
// Eight bytes a key; the table is used only while every key fits 32 bits.
struct Trf_abc_key {
  uint32_t start = 0;         // in Trf_words_file::keys
  uint32_t length : 30;
  uint32_t blank : 1;         // only blanks, or empty
  uint32_t readable : 1;      // the offset points at an entry line
};

struct Trf_words_file {
  FILE* fp_words = nullptr;
  const char* map = nullptr;
  size_t size = 0;
  std::string line;     // line buffer of the unmapped reading
  std::string key[2];   // keys of the two lines compared (first run, second run)
  bool cached = false;  // key_of and keys hold the key of every position
  std::string keys;     // every key, one after another
  std::vector<Trf_abc_key> key_table;
  std::vector<uint32_t> key_of;       // per position of add: its key in key_table
  std::vector<uint32_t> key_of_temp;  // work array of the merges for key_of
};

// Flushes `fp_words` and maps it; on failure (or an empty file) the words
// are read through the stream.
Trf_words_file OPEN_WORDS_FILE(FILE* fp_words);
void CLOSE_WORDS_FILE(Trf_words_file& words);

// The line of the work file at `offset`, without its LF, into a view that is
// valid until the next call. False when there is no line there, or it holds
// "END_OF_FILE", or it does not begin with "#".
bool WORDS_LINE_AT(Trf_words_file& words, int64_t offset, std::string_view& line);

// Sorts add[left0..right0] (offsets into the open work file `fp_words`,
// positions from 1) by the sort keys of their lines; stable. Uses a work
// array of right0 + 5 elements. Ends the process with status 13 (a line of
// the first run of a merge) or 14 (of the second) when an offset does not
// point at an entry line (trace line only).
void MERGESORT_ABC_FILE(int64_t left0, int64_t right0, std::vector<int64_t>& add, FILE* fp_words);

// The recursive step: sorts left..right, mid = (left + right) / 2.
void MSORT_ABC_FILE(std::vector<int64_t>& add, std::vector<int64_t>& temp, Trf_words_file& fp_words,
                    int64_t left, int64_t right);

// Merges the sorted runs left..mid-1 and mid..right (mid is the first
// position of the second run); on equal keys the first run's offset goes
// first.
void MERGE_ABC_FILE(std::vector<int64_t>& add, std::vector<int64_t>& temp, Trf_words_file& fp_words,
                    int64_t left, int64_t mid, int64_t right);

#endif  // LOMEK_STORE_DICO_H

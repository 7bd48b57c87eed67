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
// The sort forms the key of every work-file line once and sorts the offsets
// by their keys with a stable sort.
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

// The line of the work file's bytes `words` at `offset`, without its LF,
// as a view into `words`. False when there is no line there, or it holds
// "END_OF_FILE", or it does not begin with "#".
bool WORDS_LINE_AT(std::string_view words, int64_t offset, std::string_view& line);

// Sorts add[left0..right0] (offsets into the open work file `fp_words`,
// positions from 1) by the sort keys of their lines; stable. Ends the
// process with status 13 or 14 (trace line only) when an offset does not
// point at an entry line: the first such position is found by halving
// left0..right0 (mid = (left + right) / 2) down to it, and the status is 13
// when it ends in a first half, 14 in a second half.
void MERGESORT_ABC_FILE(int64_t left0, int64_t right0, std::vector<int64_t>& add, FILE* fp_words);

#endif  // LOMEK_STORE_DICO_H

// Special lessons of the worst entries of the whole catalogue: the entries
// already answered in the current direction, not answered today, that rank
// first by a criterion ("!worst", "!worsto", "!worsty", "!worstn",
// "!lessv") or by score among the entries of a tag ("!tag").
//
// A first pass collects the candidates of the first lessons - whole
// lessons, until kSpecialLessonMax or more are collected - ranks them,
// keeps the best kSpecialLessonMax in slots 1 to 20, and hands over to a
// completion pass that reads the remaining lessons one entry at a time:
// each candidate is read into the candidate slot nb_posit + 1 and replaces
// the last entry when it ranks strictly before it.
//
// The result is left as for every special lesson (schedule/special_frame.h):
// t_posit filled, both orders in order by score (entries of equal score in
// the criterion's ranking), QRord_posit[nb_posit + 1] = -1, and
// "./idx2_gene" holding the line pairs; the lines of entries ranked out
// stay in the file, no posit names them, and no end line is written.
// The generators set the book's ilesson to 0. When "./idx2_gene" cannot be
// created or written whole (a full disk) the lesson is empty, with a log
// line and a message box (REPORT_GENE_NOT_WRITTEN); a file cut short is
// never read back.
#ifndef LOMEK_SCHEDULE_WORST_LESSONS_H
#define LOMEK_SCHEDULE_WORST_LESSONS_H

#include "app/lomek_0.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The ranking criteria (code_worst) and their key triples, all taken in
// the current direction. E score, W wrong answers, R right answers, L day
// of the last answer, D = today - L, N = nbsup - (R + W).
constexpr int kWorstScore = 1;      // "!worst":  E, W, D - highest score
constexpr int kWorstOldest = 2;     // "!worsto": D, E, W - longest since the last answer
constexpr int kWorstYoungest = 3;   // "!worsty": L, E, W - most recent last answer
constexpr int kWorstWrong = 4;      // "!worstn": W, E, D - most wrong answers
constexpr int kWorstFewest = 5;     // "!lessv":  N, D, E - fewest answers
// nbsup of "!lessv" lies this far above the most answers counted, so that
// N stays positive.
constexpr int64_t kFewestMargin = 10;

// A key triple in elements 1 to 3 (element 0 unused).
using Trf_keys = std::array<int64_t, 4>;

// Compares two key triples: > 0 when `err2` ranks before `err1`, < 0 when
// `err1` ranks before `err2`, 0 when they rank equal. A negative key 1
// ranks before every key 1 of 0 or more, and two negative keys 1 rank equal
// whatever the other keys; otherwise key 1, then key 2, then key 3 decide,
// the larger first.
int CMP_3GERR(const int64_t* err1, const int64_t* err2);

// Stable top-down merge sort of num[left0..right0] (slot numbers) by the
// key triples (cum_err[s], nb_nok[s], date[s]) of their slots, with
// CMP_3GERR. Requires num to have more than right0 elements and every slot
// named to index the three arrays. Prints the order before and after to
// standard output.
void MERGESORT_3ERR(int left0, int right0, std::vector<int>& num, const std::vector<int64_t>& cum_err,
                    const std::vector<int64_t>& nb_nok, const std::vector<int64_t>& date);
void MSORT_3ERR(std::vector<int>& num, std::vector<int>& temp, const std::vector<int64_t>& cum_err,
                const std::vector<int64_t>& nb_nok, const std::vector<int64_t>& date, int left, int right);
// On equal triples the element of the left run comes first.
void MERGE_3ERR(std::vector<int>& num, std::vector<int>& temp, const std::vector<int64_t>& cum_err,
                const std::vector<int64_t>& nb_nok, const std::vector<int64_t>& date, int left, int mid,
                int right);

// The worst-entries lesson of criterion `code_worst` (kWorstScore to
// kWorstFewest) in the book's direction. The final orders rank by score
// (for kWorstScore the current direction keeps its triple ranking, which
// agrees with it). A code outside the range leaves an empty lesson, with a
// line on standard output.
void WORST_WORDS_LESSON(int code_worst, Trf_book* book);

// The worst entries, by score alone, among those that pass the tag test of
// `ss_tag` (TAG_TEST, schedule/tags.h; empty for the entries without a
// tag). A direction change still pending from the last drill
// (toggle_sens_qr 1) is applied first: the lesson is built for the
// direction the direction button announces.
void WORST_TAG_LESSON(const std::string& ss_tag, Trf_book* book);

// Completion passes: read lessons prev_lesson + 1 to nbt_lesson and let
// each better candidate replace the last of the nb_posit entries, writing
// its line pair at the end of `fp_gene` (the open "./idx2_gene", readable
// and writable). They return at once when prev_lesson >= nbt_lesson.
// A candidate equal to the last entry is not taken; one equal to entries
// ranked before is placed after them. Each prints the final ranking
// (SORT_COMPLETE) when it is done.
void COMPLETE_WORST_LESSON(int code_worst, int prev_lesson, FILE* fp_gene, Trf_book* book);
void COMPLETE_TAG_LESSON(int prev_lesson, FILE* fp_gene, const std::string& ss_tag, Trf_book* book);

// Prints the current ranking of the book's lesson to standard output.
void SORT_COMPLETE(Trf_book* book);

// Both generators and completion passes end the process as the new-words
// lessons do (statuses 1, 2, 3; schedule/special_lessons.h), and through
// VERIF_LESSON (status 1) should the lesson in memory disagree with the
// statistics files.

#endif  // LOMEK_SCHEDULE_WORST_LESSONS_H

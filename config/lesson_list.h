// The lesson list of the configuration file: the values of Pages and
// Which_lesson, with their arrow ranges, become the catalogue's st_lesson,
// one word per existing lesson file ("&/name" for a file in the directory of
// the nearest earlier word that does not begin with "&").
//
//   Pages :> intro.txt verbs/vb1->3.txt <:
//     -> "intro.txt verbs/vb1.txt &/vb2.txt &/vb3.txt"
//   Which_lesson :>
//   texts/les3->1.txt          # p down to q; "./" put in front
//   <:
//     -> "./texts/les3.txt &/les2.txt &/les1.txt " (the blank added by the
//        configuration reader)
//
// Words are runs of any characters but the blank and "#", which starts a
// comment that runs to the end of its line; a file name is taken as it
// stands ("100%.txt"). A word beginning with "<:" ends the value.
//
// A name written without a range whose file does not exist is left out of
// the list (the lessons after it take the next numbers) and kept, as
// written, in missing_lessons; a range's missing members are not kept.
#ifndef LOMEK_CONFIG_LESSON_LIST_H
#define LOMEK_CONFIG_LESSON_LIST_H

#include "app/lomek_0.h"

#include <cstddef>
#include <cstdio>
#include <string>

// A word of the lesson list is at most 100 characters long (a longer one
// ends the process, status 1), as is every lesson path the catalogue builds.
constexpr int kMaxLessonWord = 100;

// The lesson list's text is given this much room beyond its length whenever
// it has to grow.
constexpr int kLessonListGrowth = 100;

// The most numbers the ranges of one lesson word may make to try one by
// one (numbers that run into the next range, a directory that cannot be
// read); a word that makes more stops the reading instead of running for
// hours.
constexpr long long kMaxBlindRangeTries = 1000000;

// The fuzz target of the configuration sets a smaller budget, so that a
// word that spends it costs little time; 0 or less brings back
// kMaxBlindRangeTries.
void SET_BLIND_RANGE_TRIES_FOR_TESTS(long long tries);

// Reads a Pages value; `s` is the keyword line, reused for continuation
// lines. Starts the list afresh. Ends the process: no ":>" (status 1), end
// of file where the value should begin on the next line (1) or before "<:"
// (2). missing_lessons receives the words without "->" whose file does not
// exist.
void EXTRACT_PAGES(FILE* fp, std::string& s, Trf_string* G_dico);

// Reads a Which_lesson value, whose words begin on the line after the
// keyword. Starts the list afresh. Ends the process: no ":>" (status 1),
// words after ":>" on the keyword line (2, after storing them), end of file
// right after the keyword line (1) or before "<:" (2), text beyond its
// capacity (11). The caller appends the final blank. missing_lessons
// receives the words whose file name holds no "->" and whose file does not
// exist.
void EXTRACT_WHICH_LESSONS(FILE* fp, std::string& s, Trf_string* G_dico);

// Scans one line of a Pages value from position `i`, storing the existing
// files and noting the missing ones; sets `code_fin` to 1 at the end word.
void EXTRACT2_INPUT(size_t i, const std::string& s, Trf_string* G_dico, int& code_fin);

// Scans one line of a Which_lesson value from position `i`, storing the
// existing files and noting the missing ones; sets `code_fin` to 1 at the
// end word.
void EXTRACT1_INPUT(size_t i, const std::string& s, Trf_string* G_dico, int& code_fin);

// Appends the entry `s_file` to st_lesson (after a blank unless the list is
// empty), adds 1 to nb_lesson and keeps lenmx_str_lesson at least the
// text's length.
void SCD2(const std::string& s_file, Trf_string* G_dico);

// The numbers of the first range of `anv_file`: n1 written by the digits
// directly before the first "->" (0 without digits), n2 by those directly
// after it; i0 and i1 are the positions of the first and the last character
// of the range (the first digit before the arrow, or the arrow; the last
// digit after it, or the ">"). Returns false, with n1 = n2 = 0, when the
// word holds no "->". Numbers beyond the range of an int are kept to it.
bool EXTRACT1_2NB(const std::string& anv_file, int& n1, int& n2, size_t& i0, size_t& i1);
// The two numbers alone; both 0 without an arrow.
bool EXTRACT_2NB(const std::string& anv_file, int& n1, int& n2);

// The name of the range member `jpages` of `anv_file`: its first range
// replaced by jpages in plain decimal (les08->10.txt, 9 gives les9.txt).
// Requires a word that holds "->".
std::string CASE_ARROW(const std::string& anv_file, int jpages);

// Expands every range of the file name `s_file` (p up to q, or down when q
// is smaller; the first range varies slowest) and hands each final name to
// ADD_TO_G_DICO. `code_path` is 1 until the first file of the word is
// stored.
void RECUR_EXTR_ARROW(int& code_path, const std::string& s_path, const std::string& s_file,
                      Trf_string* G_dico);

// Stores `s_path` + `s_file` when that lesson file exists: as the whole path
// while `code_path` is 1 (which sets it to 0), else as "&/" + `s_file`; adds
// 1 to nb_lesson and keeps lenmx_string at least the text's length. Does
// nothing when the file does not exist.
void ADD_TO_G_DICO(int& code_path, const std::string& s_path, const std::string& s_file,
                   Trf_string* G_dico);

// True when `path` names a file that is not a directory and either can be
// opened for reading or is there but cannot be read (no permission, a loop
// of links): only such files enter the lesson list. A file that does not
// exist is left out.
bool LESSON_FILE_EXISTS(const std::string& path);

// The number of lessons the words of `mem_pages` stand for: q - p + 1 (or
// p - q + 1) for a word with a range, 1 for every other word.
int KLASK_NB_PAJ(const std::string& mem_pages);

// The number of lessons of the catalogue for the book's nbt_lesson:
// KLASK_NB_PAJ of st_lesson, or nb_lesson when the two differ (a stored
// path that holds "->" in its directory part counts as one lesson, since
// every lesson number must name a stored entry).
int COUNT_LESSONS(const Trf_string* G_dico);

// Ends the process (status 1, naming both paths) when two lessons have the
// same file name but are different files: they would share one lesson copy
// and one statistics file. The same file listed twice is allowed.
void CHECK_LESSON_FILE_NAMES(const Trf_string* G_dico);

#endif  // LOMEK_CONFIG_LESSON_LIST_H

// The catalogue of lessons: which lessons exist and where each one's lesson
// file, lesson copy and statistics file are. Lessons are known by number
// (from 1, their place in the lesson list), by alias and by path.
//
// The lesson list st_lesson is a blank-separated list of words, one per
// lesson; a word "&/name" stands for a file in the directory of the nearest
// earlier word that does not begin with "&". The alias list st_alias is a
// blank, then each lesson's alias followed by one blank.
#ifndef LOMEK_STORE_CATALOGUE_H
#define LOMEK_STORE_CATALOGUE_H

#include "app/lomek_0.h"

#include <cstdio>
#include <optional>
#include <string>

// The copy directory is the statistics directory with its last four
// characters ("IDX1" in the default "./IDX1") replaced by "CPY".
constexpr size_t kCopyDirCut = 4;
// A path word of the lesson list is at most this long.
constexpr size_t kMaxPathWord = 100;
// A statistics file is named this, then the file name of its lesson.
constexpr const char* kIdx1FilePrefix = "idx1_";

// Lesson path of lesson `num`: the num-th word, or for an "&/" word the
// directory of the nearest earlier path word followed by the word after its
// "&/". nullopt when num < 1, num > nb_lesson or the list has fewer words.
// Ends the process (status 3) when the list begins with an "&" word.
std::optional<std::string> S_LESSON_FROM_NUM(int num, const Trf_string* G_lesson);
// Lesson copy: the copy directory, "/", the file name of the num-th word
// (its part after the last "/"); nullopt as above.
std::optional<std::string> S_CPY_LESSON_FROM_NUM(int num, const Trf_string* G_lesson);
// Statistics file: spath_idx1, "/idx1_", the file name of the num-th word;
// nullopt as above.
std::optional<std::string> S_IDX1_FROM_NUM(int num, const Trf_string* G_lesson);
// The copy directory: spath_idx1 without its last 4 characters, then "CPY".
// A statistics directory shorter than that loses all of its characters, so
// the copies go to "CPY" in the working directory.
std::string S_CPY_DIR(const Trf_string* G_lesson);

// The num-th word of st_alias; nullopt when num < 1; one above the count
// gives an empty text, further above nullopt.
std::optional<std::string> S_ALIAS_FROM_NUM(int num, const Trf_string* G_dico);

// The name lesson num is shown by (CP1252): its alias, or "lesson <num>"
// when it has none (or G_dico is null).
std::string LESSON_NAME_FROM_NUM(int num, const Trf_string* G_dico);

// Number of the first lesson whose alias equals s_alias (blanks at both
// ends ignored; the trailing ones are cut off in s_alias itself); -1 when
// there is none or s_alias is empty.
int NUM_FROM_ALIAS(std::string& s_alias, const Trf_string* G_dico);

// Builds st_alias (" alias1 alias2 ... ") from the lesson copies, one alias
// per lesson (LESSON_ALIAS, so a copy without an alias gets its default
// alias). A lesson whose file is there but cannot be read and which has no
// copy gets the default alias of its file name, with a log line. Ends the
// process with status 32 when any other copy cannot be opened.
void MAKE_ST_ALIAS(FILE* fp_log, Trf_string* G_lesson);

// EXTRACT_SHABANG reads the file in pieces of at most this many bytes (a
// longer line is several pieces); "!#" and the alias must lie in one piece.
constexpr int kShabangPieceBytes = 99;

// The alias written in the open lesson or lesson copy `fp`: in the first
// piece that holds "!#", the run of letters, digits, "-" and "_" after it
// and its blanks; an empty text when no such character follows. nullopt when
// no piece holds "!#". Reads from the start and rewinds the stream before
// returning, in both cases.
std::optional<std::string> EXTRACT_SHABANG(FILE* fp);

// The alias a lesson goes by: EXTRACT_SHABANG of the open copy `fp`, or,
// when that finds none or an empty one, DEFAULT_ALIAS_FROM_PATH of
// `path_copy`, with a line saying so in the log and on standard output.
// Every alias of the store (alias list, statistics files) comes from here,
// so that they agree. Rewinds `fp`.
std::string LESSON_ALIAS(FILE* fp_log, FILE* fp, const std::string& path_copy);

// The alias of a lesson without an alias line: its file name without the
// extension (the part from the last "." on, unless the name begins there),
// every character other than a letter, digit, "-" or "_" replaced by "_".
// "_" when the path has no file name.
std::string DEFAULT_ALIAS_FROM_PATH(const std::string& path);

// Writes the file name of lesson i_order into s_lesson (left empty when the
// lesson file cannot be opened). Ends the process with status 2 on a number
// out of range, a word without a directory or a path longer than
// kMaxPathWord characters; with status 3 as PATH_FROM_G_lesson does.
void LESSON_FROM_ORDER(FILE* fp_log, const Trf_string* G_dico, int i_order, std::string& s_lesson);

// For the word of st_lesson beginning at character index i, the directory
// of the nearest path word at or before it; nullopt when character i is a
// blank or lies outside the list. Ends the process with status 3 when the
// list begins with an "&" word or the path word is longer than
// kMaxPathWord characters. An index inside a word splits the word there:
// its part from i on is the word, its part before i an earlier word.
std::optional<std::string> PATH_FROM_G_lesson(int i, const Trf_string* G_dico);

// Directory part up to and including the last "/"; "./" when there is no
// "/" or only one at the first character; nullopt for an empty path or one
// beginning with "&".
std::optional<std::string> PATH_FROM_STRING_FILE(const std::string& path_file);

// Part after the last "/" (the whole path when there is none); nullopt for
// an empty path.
std::optional<std::string> FILENAME_FROM_PATH(const std::string& path);

#endif  // LOMEK_STORE_CATALOGUE_H

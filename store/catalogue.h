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

// Lesson path of lesson `num`; nullopt when num < 1 or num > nb_lesson.
// Ends the process (status 3) when the list begins with an "&" word.
std::optional<std::string> S_LESSON_FROM_NUM(int num, const Trf_string* G_lesson);
// Lesson copy: spath_idx1 without its last 4 characters, "CPY/", file name.
std::optional<std::string> S_CPY_LESSON_FROM_NUM(int num, const Trf_string* G_lesson);
// Statistics file: spath_idx1, "/idx1_", file name.
std::optional<std::string> S_IDX1_FROM_NUM(int num, const Trf_string* G_lesson);
// The copy directory: spath_idx1 without its last 4 characters, then "CPY".
std::string S_CPY_DIR(const Trf_string* G_lesson);

// The num-th word of st_alias; nullopt when num < 1; one above the count
// gives an empty text, further above nullopt.
std::optional<std::string> S_ALIAS_FROM_NUM(int num, const Trf_string* G_dico);

// Number of the first lesson whose alias equals s_alias (blanks at both
// ends ignored; the trailing ones are cut off in s_alias itself); -1 when
// there is none or s_alias is empty.
int NUM_FROM_ALIAS(std::string& s_alias, const Trf_string* G_dico);

// Builds st_alias from the lesson copies. Ends the process with status 32
// when a copy cannot be opened.
void MAKE_ST_ALIAS(FILE* fp_log, Trf_string* G_lesson);

// The alias written in the open lesson or lesson copy `fp` ("!#" then the
// alias), or nullopt when there is no alias line. Rewinds the stream.
std::optional<std::string> EXTRACT_SHABANG(FILE* fp);

// Writes the file name of lesson i_order into s_lesson (left empty when the
// lesson file cannot be opened). Ends the process with status 2 on a number
// out of range or an unusable path.
void LESSON_FROM_ORDER(FILE* fp_log, const Trf_string* G_dico, int i_order, std::string& s_lesson);

// For the word of st_lesson beginning at character index i, the directory
// of the nearest path word at or before it; nullopt when character i is a
// blank.
std::optional<std::string> PATH_FROM_G_lesson(int i, const Trf_string* G_dico);

// Directory part up to and including the last "/"; "./" when there is no
// "/" or only one at the first character; nullopt for an empty path or one
// beginning with "&".
std::optional<std::string> PATH_FROM_STRING_FILE(const std::string& path_file);

// Part after the last "/" (the whole path when there is none); nullopt for
// an empty path.
std::optional<std::string> FILENAME_FROM_PATH(const std::string& path);

#endif  // LOMEK_STORE_CATALOGUE_H

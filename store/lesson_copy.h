// Writing a lesson copy again from its lesson file, as the store
// maintenance commands do before they rebuild or merge a statistics file.
#ifndef LOMEK_STORE_LESSON_COPY_H
#define LOMEK_STORE_LESSON_COPY_H

#include <cstdio>
#include <string>

// Writes the CP1252, CR LF copy `copy` of the lesson file `lesson` again
// (win_file), whether or not the lesson changed, through a temporary file
// beside the copy that is renamed over it once complete. Returns false, with
// a log line and the old copy left whole, when the lesson file cannot be
// read or the copy cannot be written.
bool REWRITE_LESSON_COPY(FILE* fp_log, const std::string& lesson, const std::string& copy);

#endif  // LOMEK_STORE_LESSON_COPY_H

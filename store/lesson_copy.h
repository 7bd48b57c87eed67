// Writing a lesson copy from its lesson file, whole or not at all: at start
// when the lesson changed, and in the maintenance commands every time.
#ifndef LOMEK_STORE_LESSON_COPY_H
#define LOMEK_STORE_LESSON_COPY_H

#include <cstdio>
#include <optional>
#include <string>

#include "util/replace_file.h"

// Writes the CP1252, CR LF copy `copy` of the lesson file `lesson`
// (win_file) through a temporary file in the copy's directory, synced and
// renamed over `copy` once complete. With a `batch`, the complete temporary
// file is added to it with `tag` instead, and replaces `copy` when the
// batch is committed. Returns false, with the old copy untouched, when any
// step fails.
bool WRITE_LESSON_COPY(const std::string& lesson, const std::string& copy,
                       Trf_replace_batch* batch = nullptr, int tag = 0);

// Writes the CP1252, CR LF copy `copy` of the lesson file `lesson` again
// (WRITE_LESSON_COPY), whether or not the lesson changed. Returns false, with
// a log line and the old copy left whole, when the lesson file cannot be
// read or the copy cannot be written.
bool REWRITE_LESSON_COPY(FILE* fp_log, const std::string& lesson, const std::string& copy);

// The reason (strerror text) why the lesson file `lesson`, which is there,
// cannot be opened for reading (no permission, a loop of links and the
// like); nullopt when it can be read or when it does not exist at all.
std::optional<std::string> LESSON_READ_FAULT(const std::string& lesson);

#endif  // LOMEK_STORE_LESSON_COPY_H

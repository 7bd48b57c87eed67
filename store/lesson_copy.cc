// Writing a lesson copy again from its lesson file.
#include "store/lesson_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/file_tools.h"
#include "util/replace_file.h"
#include "util/stop.h"

bool WRITE_LESSON_COPY(const std::string& lesson, const std::string& copy,
                       Trf_replace_batch* batch, int tag) {
  Trf_replace rep;
  if (!BEGIN_REPLACE(copy, rep)) return false;
  // win_file writes the temporary file by its path; rep keeps it open to
  // sync and rename it once it is whole.
  if (win_file(lesson, rep.temp) < 0) {
    ABORT_REPLACE(rep);
    return false;
  }
  if (batch != nullptr) return ADD_TO_BATCH(*batch, rep, tag);
  return COMMIT_REPLACE(rep);
}

bool REWRITE_LESSON_COPY(FILE* fp_log, const std::string& lesson, const std::string& copy) {
  if (WRITE_LESSON_COPY(lesson, copy)) return true;
  LOG_LINE(fp_log, FMT("lesson copy %s not written again from %s : the old copy is used \n", copy.c_str(),
                       lesson.c_str()));
  return false;
}

std::optional<std::string> LESSON_READ_FAULT(const std::string& lesson) {
  // Asked of the file system rather than by opening the file: the copy
  // opens it once, to read it.
  if (faccessat(AT_FDCWD, lesson.c_str(), R_OK, AT_EACCESS) == 0) return std::nullopt;
  int err = errno;
  if (err == ENOENT || err == ENOTDIR) return std::nullopt;
  return std::string(strerror(err));
}

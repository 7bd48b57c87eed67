// Writing a lesson copy again from its lesson file.
#include "store/lesson_copy.h"

#include "util/file_tools.h"
#include "util/stop.h"

bool REWRITE_LESSON_COPY(FILE* fp_log, const std::string& lesson, const std::string& copy) {
  const std::string temp = copy + ".new";
  int result = win_file(lesson, temp);
  if (result < 0 || rename(temp.c_str(), copy.c_str()) != 0) {
    remove(temp.c_str());
    LOG_LINE(fp_log, FMT("lesson copy %s not written again from %s : the old copy is used \n", copy.c_str(),
                         lesson.c_str()));
    return false;
  }
  return true;
}

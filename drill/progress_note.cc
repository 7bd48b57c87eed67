// The notes that wait for the progress line to be drawn.
#include "drill/progress_note.h"

#include <utility>

namespace {

std::vector<std::string>& PENDING_NOTES() {
  static std::vector<std::string> notes;
  return notes;
}

}  // namespace

void POST_PROGRESS_NOTE(const std::string& note) { PENDING_NOTES().push_back(note); }

bool PROGRESS_NOTES_PENDING() { return !PENDING_NOTES().empty(); }

std::vector<std::string> TAKE_PROGRESS_NOTES() {
  std::vector<std::string> notes;
  std::swap(notes, PENDING_NOTES());
  return notes;
}

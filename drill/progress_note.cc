// The notes that wait for the progress line to be drawn.
#include "drill/progress_note.h"

#include <utility>

namespace {

std::vector<std::string>& PENDING_NOTES() {
  static std::vector<std::string> notes;
  return notes;
}

// The notes that NOTES_FOR returned last, and for which situation.
struct Said_notes {
  std::string situation;
  std::vector<std::string> notes;
};
Said_notes& SAID_NOTES() {
  static Said_notes said;
  return said;
}

}  // namespace

void POST_PROGRESS_NOTE(const std::string& note) { PENDING_NOTES().push_back(note); }

bool PROGRESS_NOTES_PENDING() { return !PENDING_NOTES().empty(); }

std::vector<std::string> TAKE_PROGRESS_NOTES() {
  std::vector<std::string> notes;
  std::swap(notes, PENDING_NOTES());
  SAID_NOTES() = Said_notes();
  return notes;
}

std::vector<std::string> NOTES_FOR(const std::string& situation) {
  Said_notes& said = SAID_NOTES();
  std::vector<std::string> notes;
  std::swap(notes, PENDING_NOTES());
  if (notes.empty() && situation == said.situation) return said.notes;
  said.situation = situation;
  said.notes = notes;
  return notes;
}

// The notes that wait for the progress line to be drawn.
#include "drill/progress_note.h"

#include <algorithm>
#include <utility>

namespace {

// Collects short texts in one process-wide queue until the progress line is drawn. NOTES_FOR
// empties that queue into a second store, kept as long as the same situation is asked for;
// TAKE_PROGRESS_NOTES empties both. A note therefore leaves the queue once, but can be returned on
// several draws.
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

std::vector<std::string> TAKE_PENDING_NOTES() {
  std::vector<std::string> notes;
  std::swap(notes, PENDING_NOTES());
  return notes;
}

}  // namespace

void POST_PROGRESS_NOTE(const std::string& note) { PENDING_NOTES().push_back(note); }

bool PROGRESS_NOTES_PENDING() { return !PENDING_NOTES().empty(); }

std::vector<std::string> TAKE_PROGRESS_NOTES() {
  SAID_NOTES() = Said_notes();
  return TAKE_PENDING_NOTES();
}

std::vector<std::string> NOTES_FOR(const std::string& situation) {
  Said_notes& said = SAID_NOTES();
  if (situation != said.situation) {
    said.situation = situation;
    said.notes.clear();
  }
  for (const std::string& note : TAKE_PENDING_NOTES()) {
    // Also drops a text posted twice before one draw: A, A, B gives A, B.
    if (std::find(said.notes.begin(), said.notes.end(), note) == said.notes.end()) said.notes.push_back(note);
  }
  return said.notes;
}

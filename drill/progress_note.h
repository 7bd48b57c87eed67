// One-time notes of the progress line: what the user should learn once,
// such as why a card plays no sound. A note posted is said after the
// progress line the next time the line is drawn, and stays in it while the
// line is drawn again for the same situation (NOTES_FOR).
#ifndef LOMEK_DRILL_PROGRESS_NOTE_H
#define LOMEK_DRILL_PROGRESS_NOTE_H

#include <string>
#include <vector>

// Adds `note` (UTF-8) to the notes that the progress line says when it is
// next drawn.
void POST_PROGRESS_NOTE(const std::string& note);

// True when notes wait to be said.
bool PROGRESS_NOTES_PENDING();

// The notes posted since the last call, in the order they were posted;
// none wait afterwards, and none are kept for NOTES_FOR.
std::vector<std::string> TAKE_PROGRESS_NOTES();

// The notes that the progress line says in `situation` (a text that names
// what the line shows besides its notes): those posted since the last call
// (TAKE_PROGRESS_NOTES), after those returned then when `situation` is the
// same (a note is not repeated). So a line drawn twice for one change of
// the drill says its notes both times, and drops them at the next.
std::vector<std::string> NOTES_FOR(const std::string& situation);

#endif  // LOMEK_DRILL_PROGRESS_NOTE_H

// One-time notes of the progress line: what the user should learn once,
// such as why a card plays no sound. A note posted is said after the
// progress line the next time the line is drawn, and dropped with that.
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
// none wait afterwards.
std::vector<std::string> TAKE_PROGRESS_NOTES();

#endif  // LOMEK_DRILL_PROGRESS_NOTE_H

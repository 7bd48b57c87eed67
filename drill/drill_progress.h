// How the drill is going: the progress line under the drill row and the
// window's title, from the book and the drill's tally.
#ifndef LOMEK_DRILL_DRILL_PROGRESS_H
#define LOMEK_DRILL_DRILL_PROGRESS_H

#include "app/lomek_0.h"
#include "drill/answer_memory.h"

#include <cstdio>
#include <string>
#include <vector>

// The window's title begins with this; the lesson shown follows it.
constexpr const char* kTitlePrefix = "lomek \xE2\x80\x94 ";  // "lomek — " in UTF-8

// The name of the lesson shown (CP1252): the alias of lesson ilesson (its
// number as "lesson N" when it has none), or for the special lesson the
// command that built it.
std::string SHOWN_LESSON_NAME(const Trf_book* book);

// The number of entries of lesson `num`: the entry lines of its statistics
// file, each an entry whose statistics the lesson keeps. An entry that the
// lesson borrows from another one through a reference line ("##") is an
// entry of that other lesson, and is not counted here. -1 when the file
// cannot be read, or has no separator line (logged in `fp_log`:
// NO_SEPARATOR_LOG_LINE).
int COUNT_LESSON_ENTRIES(int num, const Trf_string* G_dozevo, FILE* fp_log);

// The progress line (UTF-8). While a drill runs:
//   "this drill: A answered, R right, W wrong · N never answered"
// with N the entries of the lesson never answered in the direction sens_qr;
// before it: "<name>: N entries" (SHOWN_LESSON_NAME), or the name alone
// when the entries cannot be counted.
std::string DRILL_PROGRESS_TEXT(const Trf_book* book, const Trf_drill_tally& tally);

// The secondary text of the record question (CP1252):
// "A answered: R right, W wrong".
std::string RECORD_TALLY_TEXT(const Trf_drill_tally& tally);

// The window's title (UTF-8): kTitlePrefix and SHOWN_LESSON_NAME.
std::string WINDOW_TITLE_TEXT(const Trf_book* book);

// `text` followed by each note, each set off by " · " (UTF-8).
std::string WITH_PROGRESS_NOTES(const std::string& text, const std::vector<std::string>& notes);

// Shows the progress line and the window's title for the book as it now
// is (each only when its widget exists). The progress line says the notes
// posted since it was last drawn (POST_PROGRESS_NOTE), once.
void SHOW_DRILL_PROGRESS(Trf_book* book);

#endif  // LOMEK_DRILL_DRILL_PROGRESS_H

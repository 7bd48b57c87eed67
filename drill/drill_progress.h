// How the drill is going: the progress line under the drill row and the
// window's title, from the book and the drill's tally.
#ifndef LOMEK_DRILL_DRILL_PROGRESS_H
#define LOMEK_DRILL_DRILL_PROGRESS_H

#include "app/dialogs.h"
#include "app/lomek_0.h"
#include "drill/answer_memory.h"
#include "util/i18n.h"

#include <cstdio>
#include <string>
#include <vector>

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

// The keys are named in the progress line until this many responses of a
// drill have been marked: by then the learner knows them, and the counts
// say more.
constexpr int kKeyHintMarkings = 3;

// The keys that act where the book now is, as the progress line names
// them (UTF-8): at a confirmation page (every stage before the drill), at a
// question, at a response. At a response Space marks it right, as 1 does.
constexpr const char* kPageKeyHint = N_("Space: go on · PgDn next lesson · Ctrl+L command");
constexpr const char* kQuestionKeyHint =
    N_("Space: go on · 1 right · 3 wrong · 2 skip · BackSpace undo · PgDn next lesson · Ctrl+L command");
constexpr const char* kResponseKeyHint =
    N_("Space or 1 right · 3 wrong · 2 skip · PgDn next lesson · Ctrl+L command");

// What the progress line adds, once, when every entry of the lesson has
// been answered in the drill (the drill goes on).
constexpr const char* kEveryEntryAnsweredNote = N_("every entry answered · PgDn: next lesson");

// The key hint for the book as it now is: kPageKeyHint before the drill;
// during it, until kKeyHintMarkings responses have been marked,
// kQuestionKeyHint or kResponseKeyHint; afterwards none (nullptr).
const char* KEY_HINT_TEXT(const Trf_book* book, const Trf_drill_tally& tally);

// True when a drill runs and every entry of its lesson has been answered
// (marked, a skip is none) at least once in it.
bool EVERY_ENTRY_ANSWERED(const Trf_book* book);

// The whole progress line (UTF-8), its parts set off by " · ": before the
// drill, DRILL_PROGRESS_TEXT, the notes and the key hint; during the drill,
// the key hint instead of DRILL_PROGRESS_TEXT while there is one, the notes
// before it. Notes that hold kEveryEntryAnsweredNote come after
// DRILL_PROGRESS_TEXT, without a hint.
std::string PROGRESS_LINE_TEXT(const Trf_book* book, const Trf_drill_tally& tally,
                               const std::vector<std::string>& notes);

// "1 answer", "N answers" (N 0 or more than 1), UTF-8.
std::string ANSWERS_TEXT(int answers);

// The secondary text of the record question (CP1252):
// "A answered: R right, W wrong".
std::string RECORD_TALLY_TEXT(const Trf_drill_tally& tally);

// The window's title (UTF-8): kTitlePrefix (app/dialogs.h, which titles
// the questions about a lesson alike) and SHOWN_LESSON_NAME.
std::string WINDOW_TITLE_TEXT(const Trf_book* book);

// `text` followed by each note, each set off by " · " (UTF-8).
std::string WITH_PROGRESS_NOTES(const std::string& text, const std::vector<std::string>& notes);

// Shows the progress line (PROGRESS_LINE_TEXT) and the window's title for
// the book as it now is (each only when its widget exists). The progress
// line says the notes posted (POST_PROGRESS_NOTE) until the drill or the
// page changes (NOTES_FOR: the lesson, the stage, the card shown and
// turned, the drill's tally), and, once in a drill, the first time it is
// drawn with every entry answered, that they are (kEveryEntryAnsweredNote).
// The typed entry is shown or hidden first (SYNC_TYPED_ENTRY).
void SHOW_DRILL_PROGRESS(Trf_book* book);

#endif  // LOMEK_DRILL_DRILL_PROGRESS_H

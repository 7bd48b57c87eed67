// The recovery at start of the drills that the answer journal shows
// without an outcome (the process died before the record question was
// answered, or during the recording): the offer to record them, and their
// replay.
#ifndef LOMEK_APP_JOURNAL_RECOVERY_H
#define LOMEK_APP_JOURNAL_RECOVERY_H

#include "app/lomek_0.h"
#include "store/journal.h"

#include <string>

// The question that offers to record `drill` (CP1252).
std::string RECOVERY_QUESTION_TEXT(const Trf_open_drill& drill);

// The message box that says a drill cut short in its recording is
// recorded now, and the one that says a drill cannot be recorded because
// its lesson is gone (CP1252).
std::string RECOVERY_FINISH_TEXT(const Trf_open_drill& drill);
std::string RECOVERY_KEPT_TEXT(const Trf_open_drill& drill);

// Replays `drill` on the lesson as it is now and records it as the record
// question's Yes does: a plain lesson is loaded by its alias, a special one
// rebuilt from its entries into "./idx2_gene"; the markings and undos are
// applied in order through MARK_RESPONSE and UNDO_LAST_MARKING to the
// entries they name (an entry that no longer exists is passed over with a
// log line); the statistics files that a recording cut short has already
// put in place are not written again. The book's lesson, stage and
// direction are restored afterwards (the lesson in memory is forgotten, as
// a first confirmation page does). Returns recorded, lesson_missing (its
// alias no longer exists: nothing recorded) or not_recorded (its generated
// file could not be written, or the recording could not write every file,
// which it has reported).
enum class Replay_result { recorded, lesson_missing, not_recorded };
Replay_result REPLAY_OPEN_DRILL(Trf_book* book, const Trf_open_drill& drill);

// For every drill that the journal shows without an outcome, oldest first:
// takes it up in the journal (an R line), then
//   - without a right or wrong answer left: journals "discarded";
//   - when its recording had begun (the user answered Yes before lomek
//     stopped): says so in a message box (RECOVERY_FINISH_TEXT) and
//     records it;
//   - otherwise asks RECOVERY_QUESTION_TEXT (Yes the default): Yes records
//     it, any other answer journals "discarded".
// A drill recorded journals "recorded". One whose lesson no longer exists
// is said in a box (RECOVERY_KEPT_TEXT) and one whose recording failed has
// been reported by it: both stay open in the journal, to be offered again
// at the next start.
void OFFER_JOURNAL_RECOVERY(Trf_book* book);

#endif  // LOMEK_APP_JOURNAL_RECOVERY_H

// The recovery at start of a drill that the answer journal shows without
// an outcome (the process died before the record question was answered):
// the offer to record it, and its replay.
#ifndef LOMEK_APP_JOURNAL_RECOVERY_H
#define LOMEK_APP_JOURNAL_RECOVERY_H

#include "app/lomek_0.h"
#include "store/journal.h"

#include <string>

// The question that offers to record `drill` (CP1252).
std::string RECOVERY_QUESTION_TEXT(const Trf_open_drill& drill);

// Replays `drill` on the lesson as it is now and records it as the record
// question's Yes does: a plain lesson is loaded by its alias, a special one
// rebuilt from its entries into "./idx2_gene"; the markings and undos are
// applied in order through MARK_RESPONSE and UNDO_LAST_MARKING to the
// entries they name (an entry that no longer exists is passed over with a
// log line); the statistics files that a recording cut short has already
// put in place are not written again. The book's lesson, stage and
// direction are restored afterwards (the lesson in memory is forgotten, as
// a first confirmation page does). Returns false, recording nothing, when
// the lesson cannot be loaded (its alias no longer exists, or its generated
// file cannot be written).
bool REPLAY_OPEN_DRILL(Trf_book* book, const Trf_open_drill& drill);

// When the journal ends in a drill without an outcome, asks
// RECOVERY_QUESTION_TEXT (Yes the default): Yes replays and records it and
// journals "recorded", any other answer journals "discarded", so that it
// is asked once. A drill without a right or wrong answer left has nothing
// to record and is noted "discarded" without a question.
void OFFER_JOURNAL_RECOVERY(Trf_book* book);

#endif  // LOMEK_APP_JOURNAL_RECOVERY_H

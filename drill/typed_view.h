// Typed answers in the window: the entry under the card pane, shown at a
// question while the mode is on; the typed text compared when the
// response is revealed, and the comparison shown under it.
#ifndef LOMEK_DRILL_TYPED_VIEW_H
#define LOMEK_DRILL_TYPED_VIEW_H

#include "app/lomek_0.h"
#include "drill/typed_answer.h"
#include "util/i18n.h"

#include <string>

// The typed entry takes at most this many characters: more than any
// lesson line the card display reads.
constexpr int kTypedEntryMaxLength = 200;

// The lines under the response that say how the typed text compared.
constexpr const char* kTypedRightLine = N_("match");
constexpr const char* kTypedAccentLine = N_("accent");
constexpr const char* kTypedWrongLine = N_("no match");
// The answer button's label after a comparison: what Return marks.
constexpr const char* kAnswerLabelTypedRight = N_("  Verif: Return = right  ");
constexpr const char* kAnswerLabelTypedWrong = N_("  Verif: Return = wrong  ");
// What the progress line says after a comparison.
constexpr const char* kTypedRightNote = N_("Return marks it right");
constexpr const char* kTypedWrongNote = N_("Return marks it wrong");

// Shows the typed entry while typed answers are on (book->typed) and a
// question of a drill is shown, emptied and with the keys (unless the
// command entry has them); hides it otherwise, giving the keys back to the
// answer button when it had them. Nothing without the entry.
void SYNC_TYPED_ENTRY(Trf_book* book);

// True while the typed entry is shown and has the keys.
bool TYPED_ENTRY_HAS_FOCUS(const Trf_book* book);

// True while the typed entry is shown.
bool TYPED_ENTRY_SHOWN(const Trf_book* book);

// At a question with the typed entry shown: compares its text with the
// expected one (EXPECTED_TYPED_TEXT) and keeps the result for
// SHOW_TYPED_COMPARISON, which the reveal calls. Returns false, keeping
// nothing, anywhere else.
bool NOTE_TYPED_ANSWER(Trf_book* book);

// The expected text of the card now asked (CP1252, the accent notation
// decoded, trimmed): the first line of the side that answers, or, for a
// question shown by its sound, the first line of the written question
// side. Requires the card's lesson copy open in the book.
std::string EXPECTED_TYPED_TEXT(Trf_book* book);

// After the response is shown: when NOTE_TYPED_ANSWER kept a comparison,
// the expected text, the typed text marked letter by letter and the
// verdict line in the card pane and a progress note saying what Return
// marks; returns the answer button's label that says it
// (kAnswerLabelTypedRight or kAnswerLabelTypedWrong, untranslated).
// Nothing, and nullptr, otherwise.
const char* SHOW_TYPED_COMPARISON(Trf_book* book);

// The button that Return marks the shown response with after a
// comparison (kButtonRight or kButtonWrong), 0 when none was made.
int TYPED_SUGGESTION();

// Forgets the comparison (the response was marked, or the drill left).
void FORGET_TYPED_ANSWER();

// "!type", "!type on", "!type off": typed answers on, off or switched;
// the choice is written to kPrefsFile (a failure is said in the progress
// line) and the entry follows.
void SET_TYPED_MODE(Trf_book* book, int typed);

#endif  // LOMEK_DRILL_TYPED_VIEW_H

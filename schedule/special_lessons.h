// Special lessons of entries never answered in the current direction,
// gathered from every lesson of the catalogue: the new words ("!new"), the
// entries to balance between the directions ("!bal") and the new entries of
// a tag ("!ntag").
//
// Each generator walks the lessons in catalogue order (a lesson whose alias
// names another number is skipped) and their statistics files in file
// order, takes the entries its rule accepts until kSpecialLessonMax are
// taken - in the middle of a lesson if need be - and leaves for the drill:
//   - the book's t_posit filled as a loaded lesson (counts, baselines,
//     dates, scores, both orders, QRord_posit[nb_posit + 1] = -1); the
//     current direction's order is the order of taking (every entry is
//     never answered there), the other one sorted by score;
//   - "./idx2_gene": lines A and B of every entry taken, then the end line
//     "# END_OF_FILE * <offset> ".
// nb_posit 0 means that nothing was found; the file then holds the end line
// alone. The caller sets ilesson to 0 when it offers the lesson.
#ifndef LOMEK_SCHEDULE_SPECIAL_LESSONS_H
#define LOMEK_SCHEDULE_SPECIAL_LESSONS_H

#include "app/lomek_0.h"

#include <string>

// Entries never answered in the book's direction (sens_qr: 1 = QR, 2 = RQ).
void NEW_WORDS_LESSON(Trf_book* book);

// Entries never answered in the book's direction (QR for 1, RQ for any
// other value) but answered at least once in the other direction.
void BALANCE_WORDS(Trf_book* book);

// Entries never answered in the book's direction that pass the tag test
// (TAG_TEST, schedule/tags.h) of `ss_tag`: a blank, the tag lower-cased
// and without accents, a blank (TAG_TEXT_OF_COMMAND); or the empty text for
// the entries without a tag. The entry line written to "./idx2_gene" is the
// line as the tag test left it.
void NEW_TAG_LESSON(const std::string& ss_tag, Trf_book* book);

// Every generator ends the process on a statistics file that ends before
// its "#######" line (status 1) or inside an entry (status 2 after the
// entry line, 3 after its QR line), after its log lines. A statistics file
// that cannot be opened is passed over with a log line; when "./idx2_gene"
// cannot be created or written whole (a full disk) the lesson is empty,
// with a log line and a message box (REPORT_GENE_NOT_WRITTEN).

#endif  // LOMEK_SCHEDULE_SPECIAL_LESSONS_H

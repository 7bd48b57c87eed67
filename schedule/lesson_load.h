// Loading a lesson for the drill: its statistics into the book's Trf_posit,
// the errors and both orderings, and the generated lesson file that tells
// where each entry's text and statistics lie.
//
// The generated lesson file and its line pairs: store/gene_file.h.
#ifndef LOMEK_SCHEDULE_LESSON_LOAD_H
#define LOMEK_SCHEDULE_LESSON_LOAD_H

#include "app/lomek_0.h"

#include <string>

// Capacity of the arrays at the start of a load; they grow by kArrayGrowth.
constexpr int kLoadInitialCapacity = 10;

// Plain lesson (ilesson >= 1): reads its statistics file, fills the book's
// t_posit (counts, baselines, dates, errors, both orderings sorted, the
// backup slot QRord_posit[nb_posit + 1] = -1) and writes "./idx1_gene".
// A statistics file without entries leaves nb_posit 0; one that cannot be
// opened does too, with a log line. Ends the process on a file that lacks
// its "#######" line (status 1) or ends inside an entry (status 2 or 3).
// Special lesson (ilesson 0): only resets elem_nevez to zeros.
// Returns false when "./idx1_gene" could not be created or written whole:
// the user has been told (REPORT_GENE_NOT_WRITTEN) and nb_posit is 0, so
// that nothing is drilled or recorded. True otherwise.
bool INIT_LESSON(int ilesson, Trf_book* book);

// Adds to the lesson being loaded the entry that the reference line `ssd`
// names in another lesson's statistics file: raises jcont (the entry
// count), whose slot takes the entry, appends its line pair to `gene` (the
// generated file gathered so far; posit[jcont] = where the pair begins),
// reads its statistics lines into the slot, and sets nbmx_posit to the
// capacity, grown when needed. `ssd` is cut right after its first "*". A
// line without "*", an unknown alias or an unreadable file adds nothing
// silently; an entry not found adds nothing, with log lines. A file that
// ends inside the entry ends the process (status 2 or 3), the book's
// fp_gene, when open, first getting `gene`.
void INDIRECT_IDX1(std::string& gene, Trf_book* book, std::string& ssd, int& jcont, int& nbmx_posit);

#endif  // LOMEK_SCHEDULE_LESSON_LOAD_H

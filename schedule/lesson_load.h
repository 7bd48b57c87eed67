// Loading a lesson for the drill: its statistics into the book's Trf_posit,
// the errors and both orderings, and the generated lesson file that tells
// where each entry's text and statistics lie.
//
// Generated lesson file ("./idx1_gene" for a plain lesson, "./idx2_gene"
// for a special one), LF line ends, two lines per entry beginning at
// posit[i]; readers reach an entry only through posit:
//
//   line | content
//   -----+---------------------------------------------------------------
//   A    | the entry line as read from the statistics file that owns it
//   B    | " " stats-file-path " * " offset-of-its-QR-line " "
//
//   #der Hund *de1 120 * Q1 animal \n
//    ./IDX1/idx1_german.txt * 57 \n
//
// Line A leads the card display to the lesson copy (alias) and the entry's
// offset in it (120); line B leads the recording to the entry's QR and RQ
// statistics lines (offset 57 of ./IDX1/idx1_german.txt). For an entry
// pulled in by a reference line both lines name the other lesson's files.
#ifndef LOMEK_SCHEDULE_LESSON_LOAD_H
#define LOMEK_SCHEDULE_LESSON_LOAD_H

#include "app/lomek_0.h"
#include "util/line_reader.h"  // LINES_GUARD

#include <cstdio>
#include <string>

constexpr const char* kGeneFile = "./idx1_gene";       // plain lesson
constexpr const char* kGeneSpecialFile = "./idx2_gene";  // special lesson (number 0)

// Capacity of the arrays at the start of a load; they grow by kArrayGrowth.
constexpr int kLoadInitialCapacity = 10;

// Writes to a generated lesson file are checked: a file cut short (a full
// disk) is never drilled, since the card display and the recording would
// look past its end for entries it does not hold.
//
// True when everything written to `fp_gene` so far has reached the file:
// the stream flushes and holds no write error. Otherwise false, with the
// cause (an errno value) in `error`.
bool GENE_WRITTEN_SO_FAR(FILE* fp_gene, int& error);

// Tells the user that the generated file `path` could not be written whole
// (`error` an errno value): the log line and the message box
// "Cannot write <path> (<cause>): the lesson cannot be drilled."
void REPORT_GENE_NOT_WRITTEN(const char* path, int error, Trf_book* book);

// Closes the generated file `path`, open for writing, and clears the
// book's fp_gene. True when every write and the close succeeded; false
// after REPORT_GENE_NOT_WRITTEN otherwise.
bool CLOSE_GENE_FILE(FILE* fp_gene, const char* path, Trf_book* book);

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
// names in another lesson's statistics file: writes its lines A and B to
// fp_gene, raises jcont and, when needed, the capacity nbmx_posit. `ssd` is
// cut right after its first "*". A line without "*", an unknown alias or an
// unreadable file adds nothing silently; an entry not found adds nothing,
// with log lines.
void INDIRECT_IDX1(FILE* fp_gene, Trf_book* book, std::string& ssd, int& jcont, int& nbmx_posit);

#endif  // LOMEK_SCHEDULE_LESSON_LOAD_H

// Store maintenance: check and correct the statistics files of the whole
// store or of single lessons (rebuilt with their history, a "cpy_" backup
// left beside each), and the transfer of six-number statistics files into
// the current form in ./IDX1_TRF.
#ifndef LOMEK_STORE_CHECK_CORR_H
#define LOMEK_STORE_CHECK_CORR_H

#include "app/lomek_0.h"

#include <cstdio>
#include <string>

// The transfer's output directory, fixed whatever the settings say.
constexpr const char* kTransferDir = "./IDX1_TRF";

// After a warning box, for every lesson: writes the lesson copy again,
// backs up the statistics file and rebuilds it with its history. A
// statistics file whose backup cannot be written is left as it was, with a
// log line and a warning box naming it.
void CHECK_CORR_ALL_DBASE(Trf_book* book);

// The same for one lesson named by `ss`, a lesson number or an alias (its
// first word counts). A blank text, a number out of range or not a number
// only log a line; an unknown alias logs a line and shows a warning box.
// Ends with a box naming the statistics file to compare with its backup.
void CHECK_CORR_SNG_DBASE(std::string ss, Trf_book* book);

// Converts every lesson's statistics file from the six-number form into
// kTransferDir (created when missing), leaving the statistics files alone.
// A lesson whose statistics file is missing is passed over with a log line.
void TRF_ALL_DBASE(Trf_book* book);

// Converts the six-number statistics file `s_idx1` into `s_trf` (LF line
// ends; header and entry lines copied, each six-number line written as a QR
// and an RQ line). Ends the process with status 1 when `s_idx1` has no
// "#######" line and status 2 when an entry line has no line after it; the
// partial output is removed first. Returns false, with a log line, when
// either file cannot be opened. A file that reaches the lines guard is
// converted as far as it was read and told by REPORT_LINES_GUARD over
// `book` (standard error without one).
bool TRF_IDX1_FILE(FILE* fp_log, const std::string& s_idx1, const std::string& s_trf,
                   Trf_book* book = nullptr);

#endif  // LOMEK_STORE_CHECK_CORR_H

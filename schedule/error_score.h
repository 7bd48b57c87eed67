// The two orderings of the lesson being drilled (one per direction,
// highest error first): stable sort, moving one entry after a marked
// answer, and the check of an ordering. The error score itself (FCT_ERROR)
// and the first sizing of the arrays live with the slots of Trf_posit, in
// store/posit_slots.h, which this header brings along.
#ifndef LOMEK_SCHEDULE_ERROR_SCORE_H
#define LOMEK_SCHEDULE_ERROR_SCORE_H

#include <cstdint>
#include <vector>

#include "app/lomek_0.h"
#include "store/posit_slots.h"

// The ordering relation of errors: -1 when `err1` ranks above `err2`, 0 when
// they rank equal, 1 when `err2` ranks above `err1`. A negative error ranks
// above every error of 0 or more; otherwise the larger ranks higher.
int COMPARE_ERR(int64_t err1, int64_t err2);

// Sorts the entry numbers num[left0..right0] by the ranking of their errors
// cum_err[num[k]], highest first; stable (equal errors keep their order).
// Requires num to have more than right0 elements and every entry number in
// that range to index cum_err. Does nothing when right0 <= left0.
void MERGESORT(int left0, int right0, std::vector<int>& num, const std::vector<int64_t>& cum_err);

// The plain merge sort of num[left..right], with `temp` (at least
// right + 1 elements) as the work array of the merges.
void MSORT(std::vector<int>& num, std::vector<int>& temp, const std::vector<int64_t>& cum_err,
           int left, int right);

// Merges the sorted runs num[left..mid] and num[mid+1..right] through
// `temp`; on equal errors the element of the left run comes first.
void MERGE(std::vector<int>& num, std::vector<int>& temp, const std::vector<int64_t>& cum_err,
           int left, int mid, int right);

// Binary search between ranks i1 and i2 (i1 <= i2) of the ordering
// `ord_posit` for the place of an error `new_err`; writes the rank found to
// *i0. On an ordering that is in order the rank found is the first rank after
// i1 whose error ranks below `new_err`, or i1 when `new_err` ranks above the
// error at i1, or i2 when no such rank exists or the error at i2 ranks above
// `new_err`.
void PLACE_IN_SERIES(int64_t new_err, int i1, int i2, const std::vector<int>& ord_posit,
                     const std::vector<int64_t>& cum_err, int* i0);

// Moves the entry at rank `old_ord` of the ordering of direction `sens_qr`
// (1 = QR, anything else RQ) to the place its new error `new_err` gives:
// after every entry whose error ranks equal to or above `new_err`. Writes
// `new_err` into the entry's error and returns its new rank. Requires
// 1 <= old_ord <= nb_posit, else ends the process with status 3; also ends
// it with status 3 when the search finds a rank on the wrong side of the
// entry's own (impossible on an ordering that is in order).
int RE_ORDERING_POSIT(int sens_qr, int old_ord, int64_t new_err, Trf_posit* t_posit);

// Checks the QR ordering, then the RQ ordering, of book->t_posit; returns
// only when both are in order (or the lesson has no entries). Otherwise
// writes the faulty ordering, rank by rank, to the log book->fp_log and to
// standard output and ends the process with status 11. An entry number
// outside 1..nb_posit makes an ordering faulty.
void VERIF_CLASSMENT(Trf_book* book);

// Prints both orderings of book->t_posit to standard output as trace: a
// heading line per ordering and, only when the environment variable
// LOMEK_TRACE is set (to anything), one line per rank with the entry, its
// stored error and the error FCT_ERROR gives today. A rank line per entry
// of a large lesson costs more than loading it, and nobody reads it unless
// tracing a fault. Changes nothing.
void SORT_CLASSMENT(Trf_book* book);

// The environment variable that asks for the per-rank trace.
constexpr const char* kTraceVariable = "LOMEK_TRACE";

#endif  // LOMEK_SCHEDULE_ERROR_SCORE_H

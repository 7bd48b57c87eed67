// The statistics of a lesson in memory (Trf_posit), slot by slot: the
// arrays of one direction, their sizing, a slot filled from its two
// statistics lines, and its error score.
//
// A slot is one entry number k (from 1) across every array of Trf_posit:
// posit[k], both directions' counts, session baselines, dates and errors,
// and the ordering elements QRord_posit[k] and RQord_posit[k]. Every array
// holds nbmx_posit + kArraySpare elements; slot nb_posit + 1 is the backup
// slot of the last marking. Whoever loads, assembles, drills or records a
// lesson reaches the arrays of one direction through DIRECTION_ARRAYS, so
// that the choice between the QR and the RQ arrays is made here alone.
#ifndef LOMEK_STORE_POSIT_SLOTS_H
#define LOMEK_STORE_POSIT_SLOTS_H

#include "app/lomek_0.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Error of an entry that was never answered in a direction. It ranks above
// every error of 0 or more; all such errors rank equal.
constexpr int64_t kNeverAnswered = -1;

// Size of the arrays that INIT_CUM_ERR gives before any lesson is loaded:
// 5 entries, 10 elements per array.
constexpr int kInitialEntries = 5;
constexpr int kInitialArraySize = 10;

// The arrays of one direction of a Trf_posit.
struct Trf_direction_view {
  std::vector<int>& ord;          // entry at rank r of the ordering
  std::vector<int64_t>& err;      // kNeverAnswered = never answered
  std::vector<int64_t>& nb;       // right answers
  std::vector<int64_t>& nb0;      // right answers when the lesson was loaded
  std::vector<int64_t>& nok;      // wrong answers
  std::vector<int64_t>& nok0;     // wrong answers when the lesson was loaded
  std::vector<int64_t>& date_ok;  // day of the last right answer; 0 = none
  std::vector<int64_t>& date_nok; // day of the last wrong answer; 0 = none
};

// The direction that is not `sens_qr` (kSensRQ for kSensQR, kSensQR for
// anything else).
int OTHER_DIRECTION(int sens_qr);

// The arrays of direction `sens_qr` (kSensQR, anything else RQ).
Trf_direction_view DIRECTION_ARRAYS(Trf_posit* tp, int sens_qr);
// The arrays of OTHER_DIRECTION(sens_qr).
Trf_direction_view OTHER_DIRECTION_ARRAYS(Trf_posit* tp, int sens_qr);

// Gives every array of tp (elem_nevez too when it is not empty)
// nbmx_posit + kArraySpare elements, keeping the values it holds (new
// elements 0), and sets tp->nbmx_posit.
void RESIZE_POSIT_ARRAYS(Trf_posit* tp, int nbmx_posit);

// Discards every value held: each array (elem_nevez included, which stays
// empty) emptied, then every array but elem_nevez given capacity
// `nbmx_posit`, zero-filled. nb_posit is not touched.
void RESET_POSIT_ARRAYS(Trf_posit* tp, int nbmx_posit);

// Makes sure slot `k` and the slot after it exist: while k reaches the
// capacity, the capacity grows by kArrayGrowth (values kept).
void ROOM_FOR_SLOT(Trf_posit* tp, int k);

// Stores one parsed statistics line `fields` (counts in [1] and [2], days
// in [3] and [4]) as slot `k` of direction `sens_qr`: counts and their
// session baselines, dates, and the ordering element ord[k] = k.
void FILL_SLOT_DIRECTION(Trf_posit* tp, int sens_qr, int k, const std::vector<int64_t>& fields);

// Error of one entry in one direction from `nb` right and `nok` wrong
// answers, today's day number `date` and the days of the last right
// (`date_ok`) and last wrong (`date_nok`) answer. Returns kNeverAnswered
// when both counts are 0 (negative counts count as 0); otherwise a value of
// at least 1 (between 1 and 42 with the default coefficients). Pure.
int64_t FCT_ERROR(const Trf_err* t_err, int64_t nb, int64_t nok, int64_t date, int64_t date_ok,
                  int64_t date_nok);

// The score of slot `k` in direction `sens_qr` alone (kSensQR, else RQ):
// FCT_ERROR of its counts and dates, or kNeverAnswered when it was never
// answered in that direction.
void SLOT_SCORE(Trf_posit* tp, const Trf_err* t_err, int64_t today, int sens_qr, int k);
// Both scores of slot `k`.
void SLOT_SCORES(Trf_posit* tp, const Trf_err* t_err, int64_t today, int k);

// Copies every value of slot `from` into slot `to`: posit, counts, session
// baselines, dates and scores of both directions (not the orders).
void COPY_POSIT_SLOT(Trf_posit* tp, int from, int to);

// True when the entry in slot `k` was answered in direction `sens_qr`.
bool SLOT_ANSWERED(const Trf_posit* tp, int sens_qr, int k);

// The arrays of t_posit before any lesson is loaded: nb_posit = nbmx_posit
// = 5; posit and the fourteen count, error and date arrays get 10 elements,
// elements 1 to 5 set to -1 and element 0 to 5; elem_nevez becomes empty.
void INIT_CUM_ERR(Trf_posit* t_posit);

// Both orderings get nbmx_posit + 5 elements with rank r = entry r for
// r = 1 to nb_posit (every other element 0).
void INIT_ORDERING_POSIT(Trf_posit* t_posit);

#endif  // LOMEK_STORE_POSIT_SLOTS_H

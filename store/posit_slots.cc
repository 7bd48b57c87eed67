// The slots of Trf_posit: direction views, sizing, filling from statistics
// lines, and the error score.
#include "store/posit_slots.h"

#include <algorithm>
#include <cmath>
#include <limits>


namespace {

// Recency bonus of FCT_ERROR, from d = day of the last right answer minus
// day of the last wrong one. The tests are independent: d <= 0 earns all
// four (18), d of 13 days or more earns nothing.
struct RecencyStep {
  int64_t max_d;
  int64_t bonus;
};
constexpr RecencyStep kRecencyBonus[] = {{0, 10}, {3, 5}, {6, 2}, {12, 1}};

// The age term never counts less than this.
constexpr int64_t kMinAgeTerm = 1;

// Float to integer, cut towards zero. Values beyond the 64-bit range (only
// from absurd counts or coefficients) are held at its ends instead of being
// undefined.
int64_t CUT_TO_LONG(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kLongEnd = 9.2233720368547758e18f;  // 2^63, exact as a float
  if (value >= kLongEnd) return std::numeric_limits<int64_t>::max();
  if (value <= -kLongEnd) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// Resets one array of the initial set: kInitialArraySize elements, 1 to
// kInitialEntries at -1, element 0 at kInitialEntries.
void INIT_ONE_ARRAY(std::vector<int64_t>& values) {
  values.assign(kInitialArraySize, 0);
  values[0] = kInitialEntries;
  for (int i = 1; i <= kInitialEntries; ++i) values[i] = -1;
}

}  // namespace

int OTHER_DIRECTION(int sens_qr) { return sens_qr == kSensQR ? kSensRQ : kSensQR; }

Trf_direction_view DIRECTION_ARRAYS(Trf_posit* tp, int sens_qr) {
  if (sens_qr == kSensQR) {
    return {tp->QRord_posit, tp->QRcum_err,  tp->QRcum_nb,   tp->QRcum_nb0,
            tp->QRcum_nok,   tp->QRcum_nok0, tp->QR_date_ok, tp->QR_date_nok};
  }
  return {tp->RQord_posit, tp->RQcum_err,  tp->RQcum_nb,   tp->RQcum_nb0,
          tp->RQcum_nok,   tp->RQcum_nok0, tp->RQ_date_ok, tp->RQ_date_nok};
}

Trf_direction_view OTHER_DIRECTION_ARRAYS(Trf_posit* tp, int sens_qr) {
  return DIRECTION_ARRAYS(tp, OTHER_DIRECTION(sens_qr));
}

namespace {

// Gives `v` n elements. The capacity at least doubles when it must grow:
// a lesson grows by kArrayGrowth entries at a time, and copying every
// array at each step would cost the square of its size.
template <typename T>
void GROW_TO(std::vector<T>& v, size_t n) {
  if (n > v.capacity()) v.reserve(std::max(n, 2 * v.capacity()));
  v.resize(n, 0);
}

}  // namespace

void RESIZE_POSIT_ARRAYS(Trf_posit* tp, int nbmx_posit) {
  const size_t n = static_cast<size_t>(nbmx_posit + kArraySpare);
  for (std::vector<int64_t>* v : POSIT_LONG_ARRAYS(tp)) GROW_TO(*v, n);
  GROW_TO(tp->QRord_posit, n);
  GROW_TO(tp->RQord_posit, n);
  if (!tp->elem_nevez.empty()) GROW_TO(tp->elem_nevez, n);
  tp->nbmx_posit = nbmx_posit;
}

void RESET_POSIT_ARRAYS(Trf_posit* tp, int nbmx_posit) {
  for (std::vector<int64_t>* v : POSIT_LONG_ARRAYS(tp)) v->clear();
  tp->QRord_posit.clear();
  tp->RQord_posit.clear();
  tp->elem_nevez.clear();
  RESIZE_POSIT_ARRAYS(tp, nbmx_posit);
}

void ROOM_FOR_SLOT(Trf_posit* tp, int k) {
  int capacity = tp->nbmx_posit;
  while (k >= capacity) capacity += kArrayGrowth;
  if (capacity != tp->nbmx_posit) RESIZE_POSIT_ARRAYS(tp, capacity);
}

void FILL_SLOT_DIRECTION(Trf_posit* tp, int sens_qr, int k, const std::vector<int64_t>& fields) {
  Trf_direction_view v = DIRECTION_ARRAYS(tp, sens_qr);
  v.ord[k] = k;
  v.nb[k] = v.nb0[k] = fields[1];
  v.nok[k] = v.nok0[k] = fields[2];
  v.date_ok[k] = fields[3];
  v.date_nok[k] = fields[4];
}

int64_t FCT_ERROR(const Trf_err* t_err, int64_t nb, int64_t nok, int64_t date, int64_t date_ok,
                  int64_t date_nok) {
  const int64_t err_mx = CUT_TO_LONG(4.0f * t_err->cof4_err);
  if (nok < 0) nok = 0;
  if (nb < 0) nb = 0;
  if (nb == 0) date_ok = 0;
  if (nok == 0) date_nok = 0;
  // No trace here: the score is computed for every entry of every load,
  // and a line per entry would flood the terminal on a large lesson.
  if (nb == 0 && nok == 0) return kNeverAnswered;

  const int64_t day = date_ok > date_nok ? date_ok : date_nok;
  const float age_days = static_cast<float>(date - day);
  int64_t err1 = CUT_TO_LONG(age_days / t_err->cof3_err);
  if (err1 <= kMinAgeTerm) err1 = kMinAgeTerm;

  const float wrong_weight = static_cast<float>(nok) * t_err->cof1_err;
  const float right_weight = static_cast<float>(nb) * t_err->cof2_err;
  int64_t err = CUT_TO_LONG(wrong_weight - right_weight);
  if (err < 0) err = 0;

  err = err + err1;
  if (err > err_mx) err = err_mx;

  const int64_t d = date_ok - date_nok;
  for (const RecencyStep& step : kRecencyBonus) {
    if (d <= step.max_d) err += step.bonus;
  }
  return err;
}

void SLOT_SCORE(Trf_posit* tp, const Trf_err* t_err, int64_t today, int sens_qr, int k) {
  Trf_direction_view v = DIRECTION_ARRAYS(tp, sens_qr);
  v.err[k] = (v.nb[k] > 0 || v.nok[k] > 0)
                 ? FCT_ERROR(t_err, v.nb[k], v.nok[k], today, v.date_ok[k], v.date_nok[k])
                 : kNeverAnswered;
}

void SLOT_SCORES(Trf_posit* tp, const Trf_err* t_err, int64_t today, int k) {
  SLOT_SCORE(tp, t_err, today, kSensQR, k);
  SLOT_SCORE(tp, t_err, today, kSensRQ, k);
}

void COPY_POSIT_SLOT(Trf_posit* tp, int from, int to) {
  for (std::vector<int64_t>* v : POSIT_LONG_ARRAYS(tp)) {
    (*v)[static_cast<size_t>(to)] = (*v)[static_cast<size_t>(from)];
  }
}

bool SLOT_ANSWERED(const Trf_posit* tp, int sens_qr, int k) {
  // The view needs writable arrays; nothing is written through it here.
  Trf_direction_view v = DIRECTION_ARRAYS(const_cast<Trf_posit*>(tp), sens_qr);
  return v.nb[k] > 0 || v.nok[k] > 0;
}

void INIT_CUM_ERR(Trf_posit* t_posit) {
  t_posit->nb_posit = kInitialEntries;
  t_posit->nbmx_posit = kInitialEntries;
  for (std::vector<int64_t>* values : POSIT_LONG_ARRAYS(t_posit)) {
    INIT_ONE_ARRAY(*values);
  }
  t_posit->elem_nevez.clear();
}

void INIT_ORDERING_POSIT(Trf_posit* t_posit) {
  const size_t size = static_cast<size_t>(t_posit->nbmx_posit) + kArraySpare;
  t_posit->QRord_posit.assign(size, 0);
  t_posit->RQord_posit.assign(size, 0);
  for (int r = 1; r <= t_posit->nb_posit; ++r) {
    t_posit->QRord_posit[r] = r;
    t_posit->RQord_posit[r] = r;
  }
}

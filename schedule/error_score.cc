// Error score of an entry, the stable sort of an ordering, the move of one
// entry after a marked answer and the check that an ordering is in order.
#include "schedule/error_score.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "util/day_number.h"
#include "util/stop.h"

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

// Key of an error under the ordering relation: a larger key ranks higher,
// and every negative (never answered) error gets the one key above all
// others. Lets the check walk a long ordering without a branch per rank.
uint64_t RANK_KEY(int64_t err) {
  return err < 0 ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(err);
}

std::vector<int>& ORDERING_OF(int sens_qr, Trf_posit* t_posit) {
  return sens_qr == kSensQR ? t_posit->QRord_posit : t_posit->RQord_posit;
}

std::vector<int64_t>& ERRORS_OF(int sens_qr, Trf_posit* t_posit) {
  return sens_qr == kSensQR ? t_posit->QRcum_err : t_posit->RQcum_err;
}

// Resets one array of the initial set: `size` elements, 1 to
// kInitialEntries at -1, element 0 at kInitialEntries.
void INIT_ONE_ARRAY(std::vector<int64_t>& values) {
  values.assign(kInitialArraySize, 0);
  values[0] = kInitialEntries;
  for (int i = 1; i <= kInitialEntries; ++i) values[i] = -1;
}

}  // namespace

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

int COMPARE_ERR(int64_t err1, int64_t err2) {
  const bool never1 = err1 < 0;
  const bool never2 = err2 < 0;
  if (never1 && never2) return 0;
  if (never1) return -1;
  if (never2) return 1;
  if (err1 > err2) return -1;
  if (err1 < err2) return 1;
  return 0;
}

void MERGE(std::vector<int>& num, std::vector<int>& temp, const std::vector<int64_t>& cum_err,
           int left, int mid, int right) {
  int i = left;
  int j = mid + 1;
  int k = left;
  while (i <= mid && j <= right) {
    // The right run goes first only when it ranks strictly above: ties keep
    // their previous order.
    if (COMPARE_ERR(cum_err[num[i]], cum_err[num[j]]) == 1) {
      temp[k++] = num[j++];
    } else {
      temp[k++] = num[i++];
    }
  }
  while (i <= mid) temp[k++] = num[i++];
  while (j <= right) temp[k++] = num[j++];
  for (k = left; k <= right; ++k) num[k] = temp[k];
}

void MSORT(std::vector<int>& num, std::vector<int>& temp, const std::vector<int64_t>& cum_err,
           int left, int right) {
  if (right <= left) return;
  const int mid = (left + right) / 2;
  MSORT(num, temp, cum_err, left, mid);
  MSORT(num, temp, cum_err, mid + 1, right);
  MERGE(num, temp, cum_err, left, mid, right);
}

void MERGESORT(int left0, int right0, std::vector<int>& num, const std::vector<int64_t>& cum_err) {
  if (right0 <= left0) return;
  std::vector<int> temp(static_cast<size_t>(right0) + kArraySpare);
  MSORT(num, temp, cum_err, left0, right0);
}

void PLACE_IN_SERIES(int64_t new_err, int i1, int i2, const std::vector<int>& ord_posit,
                     const std::vector<int64_t>& cum_err, int* i0) {
  auto err_at = [&](int r) { return cum_err[ord_posit[r]]; };
  if (COMPARE_ERR(new_err, err_at(i1)) < 0) {
    *i0 = i1;
    return;
  }
  if (COMPARE_ERR(err_at(i2), new_err) < 0) {
    *i0 = i2;
    return;
  }
  // Here the error at i1 ranks at or above new_err; i2 ends at the first
  // rank whose error ranks below it (or stays at the end).
  while (i2 - i1 > 1) {
    const int r = i1 + (i2 - i1) / 2;
    if (COMPARE_ERR(new_err, err_at(r)) < 0) {
      i2 = r;
    } else {
      i1 = r;
    }
  }
  *i0 = i2;
}

int RE_ORDERING_POSIT(int sens_qr, int old_ord, int64_t new_err, Trf_posit* t_posit) {
  std::vector<int>& ord = ORDERING_OF(sens_qr, t_posit);
  std::vector<int64_t>& cum = ERRORS_OF(sens_qr, t_posit);
  const int n = t_posit->nb_posit;
  if (old_ord < 1 || old_ord > n) {
    STOP_PROCESS(kExitData3, FMT("  error 0 rank out of the ordering old_ord=%d nb_posit=%d \n",
                                 old_ord, n));
  }
  auto err_at = [&](int r) { return cum[ord[r]]; };
  const int e = ord[old_ord];
  const int64_t old_err = cum[e];
  int i0 = old_ord;

  if (COMPARE_ERR(new_err, old_err) < 0) {
    // Rising: the entry goes up, behind every entry that ranks at or above
    // its new error.
    PLACE_IN_SERIES(new_err, 1, old_ord, ord, cum, &i0);
    if (COMPARE_ERR(err_at(i0), new_err) <= 0) i0 = i0 + 1;
    if (i0 > old_ord) {
      STOP_PROCESS(kExitData3, FMT("  error 1 i0 > i2 i0=%d i2=%d \n", i0, old_ord));
    }
    for (int r = old_ord; r > i0; --r) ord[r] = ord[r - 1];
  } else {
    // Equal or falling: the entry goes down to the last rank whose error
    // ranks at or above its new error, so it ends last among its equals.
    PLACE_IN_SERIES(new_err, old_ord, n, ord, cum, &i0);
    if (COMPARE_ERR(new_err, err_at(i0)) < 0) i0 = i0 - 1;
    if (i0 < old_ord) {
      STOP_PROCESS(kExitData3, FMT("  error 2 i0 < i1 i0=%d i1=%d \n", i0, old_ord));
    }
    for (int r = old_ord; r < i0; ++r) ord[r] = ord[r + 1];
  }
  ord[i0] = e;
  cum[e] = new_err;
  return i0;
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

void VERIF_CLASSMENT(Trf_book* book) {
  Trf_posit* t_posit = book->t_posit;
  const int n = t_posit->nb_posit;
  if (n < 1) return;
  for (int sens : {kSensQR, kSensRQ}) {
    const std::vector<int>& ord = ORDERING_OF(sens, t_posit);
    const std::vector<int64_t>& cum = ERRORS_OF(sens, t_posit);
    auto known = [&](int r) { return ord[r] >= 1 && ord[r] <= n; };

    bool faulty = false;
    uint64_t previous = std::numeric_limits<uint64_t>::max();
    for (int r = 1; r <= n; ++r) {
      if (!known(r)) {
        faulty = true;
        break;
      }
      const uint64_t key = RANK_KEY(cum[ord[r]]);
      if (key > previous) {
        faulty = true;
        break;
      }
      previous = key;
    }
    if (!faulty) continue;

    std::string report = "   \n";
    report += FMT("VERIF_CLASSMENT Sens %s error present sens_qr=%d\n",
                  sens == kSensQR ? "QR" : "RQ", book->sens_qr);
    report += "   \n";
    for (int r = 1; r <= n; ++r) {
      if (known(r)) {
        report += FMT("%d  elem=%d  err=%ld \n", r, ord[r], static_cast<long>(cum[ord[r]]));
      } else {
        report += FMT("%d  elem=%d  not an entry of the lesson \n", r, ord[r]);
      }
    }
    STOP_PROCESS_LOG(kExitOrdering, report, book->fp_log);
  }
}

void SORT_CLASSMENT(Trf_book* book) {
  Trf_posit* t_posit = book->t_posit;
  const int n = t_posit->nb_posit;
  const int64_t today = DIFF_JOUR();
  for (int sens : {kSensQR, kSensRQ}) {
    const bool qr = sens == kSensQR;
    const std::vector<int>& ord = ORDERING_OF(sens, t_posit);
    const std::vector<int64_t>& cum = ERRORS_OF(sens, t_posit);
    const std::vector<int64_t>& nb = qr ? t_posit->QRcum_nb : t_posit->RQcum_nb;
    const std::vector<int64_t>& nok = qr ? t_posit->QRcum_nok : t_posit->RQcum_nok;
    const std::vector<int64_t>& date_ok = qr ? t_posit->QR_date_ok : t_posit->RQ_date_ok;
    const std::vector<int64_t>& date_nok = qr ? t_posit->QR_date_nok : t_posit->RQ_date_nok;
    printf("SORT_CLASSMENT %s nb_posit=%d today=%ld\n", qr ? "QR" : "RQ", n,
           static_cast<long>(today));
    for (int r = 1; r <= n; ++r) {
      const int e = ord[r];
      if (e < 1 || e > n) {
        printf("  rank=%d elem=%d not an entry of the lesson\n", r, e);
        continue;
      }
      const int64_t now =
          FCT_ERROR(book->t_err, nb[e], nok[e], today, date_ok[e], date_nok[e]);
      printf("  rank=%d elem=%d err=%ld now=%ld\n", r, e, static_cast<long>(cum[e]),
             static_cast<long>(now));
    }
  }
  fflush(stdout);
}

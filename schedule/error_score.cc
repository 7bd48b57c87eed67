// The stable sort of an ordering, the move of one entry after a marked
// answer and the check that an ordering is in order.
#include "schedule/error_score.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "util/day_number.h"
#include "util/stop.h"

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
    if (COMPARE_ERR(cum_err[num[i]], cum_err[num[j]]) > 0) {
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
  Trf_direction_view view = DIRECTION_ARRAYS(t_posit, sens_qr);
  std::vector<int>& ord = view.ord;
  std::vector<int64_t>& cum = view.err;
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

namespace {

// True when every rank 1..n of the ordering names an entry of the lesson
// and none ranks above the rank before it.
bool ORDERING_IN_ORDER(const std::vector<int>& ord, const std::vector<int64_t>& cum, int n) {
  for (int r = 1; r <= n; ++r) {
    const int e = ord[r];
    if (e < 1 || e > n) return false;
    if (r >= 2 && COMPARE_ERR(cum[ord[r - 1]], cum[e]) > 0) return false;
  }
  return true;
}

}  // namespace

void VERIF_CLASSMENT(Trf_book* book) {
  Trf_posit* t_posit = book->t_posit;
  const int n = t_posit->nb_posit;
  if (n < 1) return;
  for (int sens : {kSensQR, kSensRQ}) {
    const Trf_direction_view view = DIRECTION_ARRAYS(t_posit, sens);
    const std::vector<int>& ord = view.ord;
    const std::vector<int64_t>& cum = view.err;
    if (ORDERING_IN_ORDER(ord, cum, n)) continue;
    auto known = [&](int r) { return ord[r] >= 1 && ord[r] <= n; };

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
  const bool ranks_asked = getenv(kTraceVariable) != nullptr;
  for (int sens : {kSensQR, kSensRQ}) {
    const bool qr = sens == kSensQR;
    const Trf_direction_view v = DIRECTION_ARRAYS(t_posit, sens);
    printf("SORT_CLASSMENT %s nb_posit=%d today=%ld\n", qr ? "QR" : "RQ", n,
           static_cast<long>(today));
    if (!ranks_asked) continue;
    for (int r = 1; r <= n; ++r) {
      const int e = v.ord[r];
      if (e < 1 || e > n) {
        printf("  rank=%d elem=%d not an entry of the lesson\n", r, e);
        continue;
      }
      const int64_t now =
          FCT_ERROR(book->t_err, v.nb[e], v.nok[e], today, v.date_ok[e], v.date_nok[e]);
      printf("  rank=%d elem=%d err=%ld now=%ld\n", r, e, static_cast<long>(v.err[e]),
             static_cast<long>(now));
    }
  }
  fflush(stdout);
}

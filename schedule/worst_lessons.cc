// Worst-words and worst-tag lessons: collection, ranking by key triples or
// by score, the best twenty kept in slots 1 to 20, and the completion pass.
#include "schedule/worst_lessons.h"

#include "schedule/error_score.h"
#include "schedule/special_frame.h"
#include "schedule/tags.h"
#include "store/gene_file.h"
#include "store/record.h"
#include "util/day_number.h"
#include "util/stop.h"

#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

// Day of the last answer: the last right answer, or the last wrong one
// when it is later or when there was no right answer.
int64_t last_answer_day(int64_t r, int64_t w, int64_t date_ok, int64_t date_nok) {
  if (r > 0) {
    int64_t l = date_ok;
    if (w > 0 && date_nok > l) l = date_nok;
    return l;
  }
  return date_nok;
}

// Key triple of a criterion from one entry's values in the current
// direction.
Trf_keys criterion_keys(int code_worst, int64_t e, int64_t r, int64_t w, int64_t l, int64_t today,
                        int64_t nbsup) {
  const int64_t d = today - l;
  const int64_t n = nbsup - (r + w);
  switch (code_worst) {
    case kWorstScore:
      return {0, e, w, d};
    case kWorstOldest:
      return {0, d, e, w};
    case kWorstYoungest:
      return {0, l, e, w};
    case kWorstWrong:
      return {0, w, e, d};
    default:
      return {0, n, d, e};
  }
}

// The key triple of slot `s` for criterion `code_worst` in direction
// `sens_qr`, from its score, counts and dates there.
Trf_keys slot_keys(int code_worst, Trf_posit* tp, int sens_qr, int64_t today, int64_t nbsup, int s) {
  Trf_direction_view v = DIRECTION_ARRAYS(tp, sens_qr);
  const int64_t l = last_answer_day(v.nb[s], v.nok[s], v.date_ok[s], v.date_nok[s]);
  return criterion_keys(code_worst, v.err[s], v.nb[s], v.nok[s], l, today, nbsup);
}

// Candidate in the current direction: answered there, and neither answer
// date is today.
bool eligible(Trf_posit* tp, int sens_qr, int k, int64_t today) {
  Trf_direction_view v = DIRECTION_ARRAYS(tp, sens_qr);
  return (v.nb[k] > 0 || v.nok[k] > 0) && v.date_ok[k] != today && v.date_nok[k] != today;
}

struct Pass_texts {
  const char* who;
  const char* check_error;
};

constexpr Pass_texts kWorstTexts = {"WORST_WORDS_LESSON",
                                    "WORST_WORDS_LESSON and CHECK_4LINTsome error in file : %s \n"};
constexpr Pass_texts kCompleteWorstTexts = {
    "COMPLETE_WORST_LESSON", "COMPLETE_WORST_LESSON and CHECK_4LINTsome error in file : %s \n"};
constexpr Pass_texts kTagTexts = {"WORST_TAG_LESSON",
                                  "WORST_TAG_LESSON and CHECK_4LINTsome error in file : %s \n"};
constexpr Pass_texts kCompleteTagTexts = {"COMPLETE_TAG_LESSON",
                                          "COMPLETE_TAG_LESSON and CHECK_4LINTsome error in file : %s \n"};

// First pass: every candidate of whole lessons, starting new lessons while
// fewer than kSpecialLessonMax are collected. With `ss_tag`, entries that
// fail the tag test are passed over before their statistics are read.
// Returns the number of the last lesson looked at; `nb` receives the count.
int collect_candidates(Trf_book* book, int64_t today, const std::string* ss_tag, const Pass_texts& texts,
                       FILE* fp_gene, int& nb) {
  Trf_posit* tp = book->t_posit;
  const int sens = book->sens_qr;
  nb = 0;
  int prev_lesson = 0;
  Trf_stat_walk walk;
  std::string entry;
  for (int i = 1; i <= book->nbt_lesson && nb < kSpecialLessonMax; ++i) {
    prev_lesson = i;
    if (!IS_OWN_ALIAS_NUMBER(i, book->G_dozevo)) continue;
    if (!OPEN_SPECIAL_STATS(i, book, walk, texts.who)) continue;
    int icont = 0;
    while (NEXT_CARD_ENTRY(walk, book->fp_log, texts.who)) {
      entry.assign(walk.item);
      if (ss_tag != nullptr && !TAG_TEST(entry, *ss_tag)) continue;
      ++icont;
      const int k = nb + icont;
      const int64_t nc1 = walk.nc1;
      ROOM_FOR_SLOT(tp, k);
      READ_SLOT_STATS(walk, today, k, icont, texts.check_error, book);
      if (!eligible(tp, sens, k, today)) {
        --icont;
        continue;
      }
      tp->posit[k] = APPEND_GENE_ENTRY(fp_gene, entry, walk.path, nc1);
    }
    nb += icont;
    CLOSE_SPECIAL_STATS(walk, book);
  }
  return prev_lesson;
}

// Keeps the entries ranked 1 to kSpecialLessonMax of the order `ord` (n
// entries, n > kSpecialLessonMax) in slots 1 to kSpecialLessonMax: an
// entry kept in a higher slot moves into the slot of an entry ranked out.
// There are always as many of those as of the former.
void keep_best_slots(Trf_posit* tp, std::vector<int>& ord, int n) {
  int j = kSpecialLessonMax;
  for (int i = 1; i <= kSpecialLessonMax; ++i) {
    const int s = ord[i];
    if (s <= kSpecialLessonMax) continue;
    int t = 0;
    do {
      ++j;
      t = ord[j];
    } while (t > kSpecialLessonMax && j < n);
    COPY_POSIT_SLOT(tp, s, t);
    ord[i] = t;
  }
  tp->nb_posit = kSpecialLessonMax;
}

// No lesson: nothing to drill, nothing to record.
void forget_special_lesson(Trf_posit* tp) {
  RESET_SPECIAL_ARRAYS(tp);
  tp->QRord_posit[1] = -1;
}

// Closes the generated file. A file that could not be written whole is not
// drilled: the user is told and the lesson comes out empty.
void close_gene(FILE* fp_gene, Trf_book* book) {
  if (!CLOSE_GENE_FILE(fp_gene, kGeneSpecialFile, book)) forget_special_lesson(book->t_posit);
}

// The generated file is read back (VERIF_LESSON, the completion pass) while
// it is written: true when what was written so far is all in the file.
// Otherwise the file is given up as close_gene gives it up, and false.
bool gene_readable(FILE* fp_gene, Trf_book* book) {
  int error = 0;
  if (GENE_WRITTEN_SO_FAR(fp_gene, error)) return true;
  fclose(fp_gene);
  book->fp_gene = nullptr;
  REPORT_GENE_NOT_WRITTEN(kGeneSpecialFile, error, book);
  forget_special_lesson(book->t_posit);
  return false;
}

// Opens "./idx2_gene" for writing and reading back, and discards the
// entries in memory. Null, with a log line, when it cannot be created.
FILE* open_special_gene(Trf_book* book, const char* who) {
  book->ilesson = 0;
  book->fp = nullptr;
  book->exfp = 0;
  FILE* fp_gene = fopen(kGeneSpecialFile, "w+b");
  const int open_error = errno;  // the cause when it could not be created
  book->fp_gene = fp_gene;
  RESET_SPECIAL_ARRAYS(book->t_posit);
  book->t_posit->QRord_posit[1] = -1;
  if (fp_gene == nullptr) {
    LOG_LINE(book->fp_log, FMT("%s cannot create %s : no lesson \n", who, kGeneSpecialFile));
    REPORT_GENE_NOT_WRITTEN(kGeneSpecialFile, open_error, book);
  }
  return fp_gene;
}

// The start shared by the worst-entry lessons: "./idx2_gene" opened, the
// candidates collected and scored. Returns the generated file when there
// is something to rank (two candidates or more); otherwise closes it,
// leaves the zero or one candidate as the lesson, and returns null.
FILE* COLLECT_SCORED_CANDIDATES(Trf_book* book, int64_t today, const std::string* ss_tag,
                                const Pass_texts& texts, int& n, int& prev_lesson) {
  Trf_posit* tp = book->t_posit;
  n = 0;
  FILE* fp_gene = open_special_gene(book, texts.who);
  if (fp_gene == nullptr) return nullptr;
  prev_lesson = collect_candidates(book, today, ss_tag, texts, fp_gene, n);
  tp->nb_posit = n;
  for (int k = 1; k <= n; ++k) SLOT_SCORES(tp, book->t_err, today, k);
  if (n < 2) {
    if (n == 1) tp->QRord_posit[n + 1] = -1;
    close_gene(fp_gene, book);
    return nullptr;
  }
  return gene_readable(fp_gene, book) ? fp_gene : nullptr;
}

// Key 1, key 2 and key 3 of slots 1 to n for criterion `code_worst`, one
// array per key, as MERGESORT_3ERR takes them.
struct Trf_rank_keys {
  std::vector<int64_t> k1, k2, k3;
};

Trf_rank_keys build_keys(int code_worst, Trf_posit* tp, int sens_qr, int64_t today, int64_t nbsup, int n) {
  const size_t size = static_cast<size_t>(tp->nbmx_posit + kArraySpare);
  Trf_rank_keys keys{std::vector<int64_t>(size, 0), std::vector<int64_t>(size, 0), std::vector<int64_t>(size, 0)};
  for (int s = 1; s <= n; ++s) {
    const Trf_keys k = slot_keys(code_worst, tp, sens_qr, today, nbsup, s);
    keys.k1[s] = k[1];
    keys.k2[s] = k[2];
    keys.k3[s] = k[3];
  }
  return keys;
}

// The rank that a candidate of key triple `ck` takes among the n entries of
// the order `ord`, whose triples `keys` holds by slot: 1 when it ranks
// strictly before the first (err_sup); otherwise after every entry that it
// does not rank strictly before, found by bisection; n + 1 when it does not
// rank strictly before the last (err_min), ties included.
int rank_of_candidate(const std::vector<Trf_keys>& keys, const std::vector<int>& ord, int n, const Trf_keys& ck) {
  const Trf_keys& err_sup = keys[ord[1]];
  const Trf_keys& err_min = keys[ord[n]];
  if (CMP_3GERR(err_min.data(), ck.data()) <= 0) return n + 1;
  if (CMP_3GERR(err_sup.data(), ck.data()) > 0) return 1;
  int lo = 1;
  int hi = n;
  while (hi - lo >= 2) {
    const int m = (lo + hi) / 2;
    if (CMP_3GERR(ck.data(), keys[ord[m]].data()) < 0) {
      hi = m;
    } else {
      lo = m;
    }
  }
  return hi;
}

// The candidate in slot `cand` takes rank p of the n ranks of `ord`: the
// entry at rank n drops out, ranks p to n - 1 move down by one, and the
// slot of the entry dropped receives the candidate's values. Returns that
// slot.
int take_candidate(Trf_posit* tp, std::vector<int>& ord, int n, int p, int cand) {
  const int t = ord[n];
  for (int r = n - 1; r >= p; --r) ord[r + 1] = ord[r];
  ord[p] = t;
  COPY_POSIT_SLOT(tp, cand, t);
  return t;
}

// The completion pass of both worst-entry lessons: reads lessons
// prev_lesson + 1 to nbt_lesson one entry at a time into the candidate
// slot, the one after the lesson's last entry (the backup slot of the
// drill). An entry that fails the tag test of `ss_tag` (none when null) is
// passed over before its statistics are read; an eligible one that
// `admits` lets in and whose key triple (`keys_of` of its slot, its score
// in the current direction set) ranks strictly before the last entry
// takes its rank, the last entry dropping out: the candidate moves into
// that entry's slot and its line pair is appended to `fp_gene`. Prints the
// final ranking.
void complete_lesson(int prev_lesson, FILE* fp_gene, Trf_book* book, int64_t today, const Pass_texts& texts,
                     const std::string* ss_tag, const std::function<Trf_keys(int)>& keys_of,
                     const std::function<bool(int)>& admits) {
  if (prev_lesson >= book->nbt_lesson) return;
  Trf_posit* tp = book->t_posit;
  const int n = tp->nb_posit;
  if (n < 1) return;
  const int sens = book->sens_qr;
  const int cand = n + 1;
  ROOM_FOR_SLOT(tp, cand);
  Trf_direction_view v = DIRECTION_ARRAYS(tp, sens);
  std::vector<Trf_keys> keys(static_cast<size_t>(cand) + 1);
  for (int s = 1; s <= n; ++s) keys[s] = keys_of(s);

  fseek(fp_gene, 0, SEEK_END);
  Trf_stat_walk walk;
  std::string entry;
  for (int i = prev_lesson + 1; i <= book->nbt_lesson; ++i) {
    if (!IS_OWN_ALIAS_NUMBER(i, book->G_dozevo)) continue;
    if (!OPEN_SPECIAL_STATS(i, book, walk, texts.who)) continue;
    int icont = 0;
    while (NEXT_CARD_ENTRY(walk, book->fp_log, texts.who)) {
      entry.assign(walk.item);
      if (ss_tag != nullptr && !TAG_TEST(entry, *ss_tag)) continue;
      const int64_t nc1 = walk.nc1;
      ++icont;
      READ_SLOT_STATS(walk, today, cand, icont, texts.check_error, book);
      if (!eligible(tp, sens, cand, today) || !admits(cand)) continue;
      SLOT_SCORE(tp, book->t_err, today, sens, cand);
      const Trf_keys ck = keys_of(cand);
      const int p = rank_of_candidate(keys, v.ord, n, ck);
      if (p > n) continue;
      // The other direction's score matters only to a candidate taken.
      SLOT_SCORE(tp, book->t_err, today, OTHER_DIRECTION(sens), cand);
      const int t = take_candidate(tp, v.ord, n, p, cand);
      keys[t] = ck;
      tp->posit[t] = APPEND_GENE_ENTRY(fp_gene, entry, walk.path, nc1);
    }
    CLOSE_SPECIAL_STATS(walk, book);
  }
  SORT_COMPLETE(book);
}

void print_order(const char* title, const std::vector<int>& num, int left, int right) {
  std::string text = title;
  for (int r = left; r <= right; ++r) text += FMT(" %d", num[r]);
  text += "\n";
  fputs(text.c_str(), stdout);
}

}  // namespace

int CMP_3GERR(const int64_t* err1, const int64_t* err2) {
  if (err1[1] < 0) return err2[1] >= 0 ? -1 : 0;
  if (err2[1] < 0) return 1;
  for (int k = 1; k <= 3; ++k) {
    if (err1[k] > err2[k]) return -1;
    if (err1[k] < err2[k]) return 1;
  }
  return 0;
}

void MERGE_3ERR(std::vector<int>& num, std::vector<int>& temp, const std::vector<int64_t>& cum_err,
                const std::vector<int64_t>& nb_nok, const std::vector<int64_t>& date, int left, int mid,
                int right) {
  int a = left;
  int b = mid + 1;
  int out = left;
  while (a <= mid && b <= right) {
    const int64_t ka[4] = {0, cum_err[num[a]], nb_nok[num[a]], date[num[a]]};
    const int64_t kb[4] = {0, cum_err[num[b]], nb_nok[num[b]], date[num[b]]};
    temp[out++] = CMP_3GERR(ka, kb) > 0 ? num[b++] : num[a++];
  }
  while (a <= mid) temp[out++] = num[a++];
  while (b <= right) temp[out++] = num[b++];
  for (int r = left; r <= right; ++r) num[r] = temp[r];
}

void MSORT_3ERR(std::vector<int>& num, std::vector<int>& temp, const std::vector<int64_t>& cum_err,
                const std::vector<int64_t>& nb_nok, const std::vector<int64_t>& date, int left, int right) {
  if (right <= left) return;
  const int mid = (left + right) / 2;
  MSORT_3ERR(num, temp, cum_err, nb_nok, date, left, mid);
  MSORT_3ERR(num, temp, cum_err, nb_nok, date, mid + 1, right);
  MERGE_3ERR(num, temp, cum_err, nb_nok, date, left, mid, right);
}

void MERGESORT_3ERR(int left0, int right0, std::vector<int>& num, const std::vector<int64_t>& cum_err,
                    const std::vector<int64_t>& nb_nok, const std::vector<int64_t>& date) {
  if (right0 <= left0) return;
  print_order("MERGESORT_3ERR before :", num, left0, right0);
  std::vector<int> temp(static_cast<size_t>(right0) + kArraySpare, 0);
  MSORT_3ERR(num, temp, cum_err, nb_nok, date, left0, right0);
  print_order("MERGESORT_3ERR after :", num, left0, right0);
}

void SORT_COMPLETE(Trf_book* book) {
  Trf_posit* tp = book->t_posit;
  Trf_direction_view v = DIRECTION_ARRAYS(tp, book->sens_qr);
  std::string text = FMT("SORT_COMPLETE sens_qr=%d nb_posit=%d\n", book->sens_qr, tp->nb_posit);
  for (int r = 1; r <= tp->nb_posit; ++r) {
    const int s = v.ord[r];
    text += FMT("%d  elem=%d  err=%ld  nb=%ld  nok=%ld \n", r, s, static_cast<long>(v.err[s]),
                static_cast<long>(v.nb[s]), static_cast<long>(v.nok[s]));
  }
  fputs(text.c_str(), stdout);
}

void COMPLETE_WORST_LESSON(int code_worst, int prev_lesson, FILE* fp_gene, Trf_book* book) {
  Trf_posit* tp = book->t_posit;
  const int sens = book->sens_qr;
  const int64_t today = DIFF_JOUR();
  Trf_direction_view v = DIRECTION_ARRAYS(tp, sens);
  // nbsup of "!lessv" is fixed for the whole pass from the last entry, and
  // an entry with as many answers or more does not compete.
  int64_t nbsup = 0;
  if (code_worst == kWorstFewest && tp->nb_posit >= 1) {
    const int last = v.ord[tp->nb_posit];
    nbsup = v.nb[last] + v.nok[last] + kFewestMargin;
  }
  complete_lesson(
      prev_lesson, fp_gene, book, today, kCompleteWorstTexts, nullptr,
      [&](int s) { return slot_keys(code_worst, tp, sens, today, nbsup, s); },
      [&](int s) { return code_worst != kWorstFewest || v.nb[s] + v.nok[s] < nbsup; });
}

void COMPLETE_TAG_LESSON(int prev_lesson, FILE* fp_gene, const std::string& ss_tag, Trf_book* book) {
  Trf_direction_view v = DIRECTION_ARRAYS(book->t_posit, book->sens_qr);
  // The score alone decides, the higher first. It stands as key 2 behind a
  // key 1 that all share, since CMP_3GERR ranks every negative key 1 equal.
  complete_lesson(
      prev_lesson, fp_gene, book, DIFF_JOUR(), kCompleteTagTexts, &ss_tag,
      [&](int s) { return Trf_keys{0, 0, v.err[s], 0}; }, [](int) { return true; });
}

void WORST_WORDS_LESSON(int code_worst, Trf_book* book) {
  LOG_LINE(book->fp_log, FMT("enter WORST_WORDS_LESSON  code_worst=%d \n", code_worst));
  const int64_t today = DIFF_JOUR();
  Trf_posit* tp = book->t_posit;
  const int sens = book->sens_qr;
  int n = 0;
  int prev_lesson = 0;
  FILE* fp_gene = COLLECT_SCORED_CANDIDATES(book, today, nullptr, kWorstTexts, n, prev_lesson);
  if (fp_gene == nullptr) return;

  LOG_LINE(book->fp_log, FMT("WORST_WORDS_LESSON before MERGESORT_3ERR sens_qr=%d  \n", sens));
  VERIF_LESSON(fp_gene, book);

  if (code_worst < kWorstScore || code_worst > kWorstFewest) {
    fputs(FMT("WORST_WORD_LESSON code %d is unknown \n", code_worst).c_str(), stdout);
    // No ranking: nothing is offered.
    tp->nb_posit = 0;
    tp->QRord_posit[1] = -1;
    close_gene(fp_gene, book);
    return;
  }
  Trf_direction_view v = DIRECTION_ARRAYS(tp, sens);
  int64_t nbsup = 0;
  if (code_worst == kWorstFewest) {
    for (int k = 1; k <= n; ++k) nbsup = std::max(nbsup, v.nb[k] + v.nok[k]);
    nbsup += kFewestMargin;
  }
  const Trf_rank_keys keys = build_keys(code_worst, tp, sens, today, nbsup, n);
  MERGESORT_3ERR(1, n, v.ord, keys.k1, keys.k2, keys.k3);

  LOG_LINE(book->fp_log,
           FMT("WORST_WORDS_LESSON before limit number nb_words=%d sens_qr=%d  \n", n, sens));
  VERIF_LESSON(fp_gene, book);

  if (n > kSpecialLessonMax) keep_best_slots(tp, v.ord, n);
  tp->nb_posit = std::min(n, kSpecialLessonMax);
  LOG_LINE(book->fp_log, FMT("WORST_WORDS_LESSON after limit number sens_qr=%d  \n", sens));
  VERIF_LESSON(fp_gene, book);

  const int64_t err_sup = v.err[v.ord[1]];
  const int64_t err_min = v.err[v.ord[tp->nb_posit]];

  COMPLETE_WORST_LESSON(code_worst, prev_lesson, fp_gene, book);
  if (!gene_readable(fp_gene, book)) return;
  LOG_LINE(book->fp_log, FMT("WORST_WORDS_LESSON after COMPLETE_WORST_LESSON sens_qr=%d  \n", sens));
  VERIF_LESSON(fp_gene, book);

  // The drill ranks by score; the sort is stable, so entries of equal
  // score keep the criterion's ranking.
  const int nb = tp->nb_posit;
  Trf_direction_view other = OTHER_DIRECTION_ARRAYS(tp, sens);
  if (code_worst != kWorstScore) MERGESORT(1, nb, v.ord, v.err);
  MERGESORT(1, nb, other.ord, other.err);

  tp->QRord_posit[nb + 1] = -1;
  LOG_LINE(book->fp_log, FMT("WORST_WORDS_LESSON sens_qr=%d err_sup=%ld err_min=%ld \n", sens,
                             static_cast<long>(err_sup), static_cast<long>(err_min)));
  VERIF_LESSON(fp_gene, book);
  close_gene(fp_gene, book);
}

void WORST_TAG_LESSON(const std::string& ss_tag, Trf_book* book) {
  if (book->toggle_sens_qr == 1) {
    book->toggle_sens_qr = 0;
    book->sens_qr = book->sens_qr == kSensRQ ? kSensQR : kSensRQ;
  }
  const int64_t today = DIFF_JOUR();
  Trf_posit* tp = book->t_posit;
  const int sens = book->sens_qr;
  int n = 0;
  int prev_lesson = 0;
  FILE* fp_gene = COLLECT_SCORED_CANDIDATES(book, today, &ss_tag, kTagTexts, n, prev_lesson);
  if (fp_gene == nullptr) return;

  Trf_direction_view v = DIRECTION_ARRAYS(tp, sens);
  MERGESORT(1, n, v.ord, v.err);
  if (n > kSpecialLessonMax) keep_best_slots(tp, v.ord, n);
  tp->nb_posit = std::min(n, kSpecialLessonMax);
  const int64_t err_sup = v.err[v.ord[1]];
  const int64_t err_min = v.err[v.ord[tp->nb_posit]];

  COMPLETE_TAG_LESSON(prev_lesson, fp_gene, ss_tag, book);
  if (!gene_readable(fp_gene, book)) return;

  const int nb = tp->nb_posit;
  Trf_direction_view other = OTHER_DIRECTION_ARRAYS(tp, sens);
  MERGESORT(1, nb, other.ord, other.err);
  tp->QRord_posit[nb + 1] = -1;
  LOG_LINE(book->fp_log, FMT("WORST_TAG_LESSON sens_qr=%d err_sup=%ld err_min=%ld \n", sens,
                             static_cast<long>(err_sup), static_cast<long>(err_min)));
  VERIF_LESSON(fp_gene, book);
  close_gene(fp_gene, book);
}

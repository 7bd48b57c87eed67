// The figures of the progress picture, from the statistics files, the
// special lesson in memory and the answer journal.
#include "schedule/store_stats.h"

#include <cstdio>

#include "store/catalogue.h"
#include "store/posit_slots.h"
#include "store/stat_walk.h"
#include "util/day_number.h"
#include "util/stop.h"

namespace {

// Adds one entry's two scores (QR, RQ) to the bands of the lesson shown.
void COUNT_IN_BANDS(const std::array<int64_t, 2>& scores, Trf_stat_figures& f) {
  // The pair counts from 0 while directions is indexed by kSensQR and kSensRQ, hence sens - 1. A
  // pair {12, kNeverAnswered} adds one to band 1 (10-19) of QR and one to never of RQ. In each
  // direction, entries stays the sum of never and the bands.
  for (int sens : {kSensQR, kSensRQ}) {
    Trf_direction_bands& d = f.directions[sens];
    d.entries++;
    int band = ERROR_BAND(scores[sens - 1]);
    if (band < 0) d.never++;
    else d.band[band]++;
  }
}

// The scores of the special lesson held in memory, slot by slot.
std::vector<std::array<int64_t, 2>> SPECIAL_LESSON_SCORES(Trf_posit* tp, const Trf_err* t_err, int64_t today) {
  std::vector<std::array<int64_t, 2>> scores;
  if (tp == nullptr) return scores;
  // Slots are numbered from 1, and slot nb_posit is the last one filled.
  for (int k = 1; k <= tp->nb_posit; k++) {
    std::array<int64_t, 2> pair{};
    for (int sens : {kSensQR, kSensRQ}) {
      Trf_direction_view v = DIRECTION_ARRAYS(tp, sens);
      pair[sens - 1] = FCT_ERROR(t_err, v.nb[k], v.nok[k], today, v.date_ok[k], v.date_nok[k]);
    }
    scores.push_back(pair);
  }
  return scores;
}

}  // namespace

double ANSWERED_PERCENT(const Trf_lesson_share& lesson) {
  if (lesson.entries == 0) return 0.0;
  // The 100.0 comes first so that the division is not done on integers: 1 answered of 3 gives 33.3
  // and not 0.
  return 100.0 * lesson.answered / lesson.entries;
}

double MEAN_ERROR(const Trf_lesson_share& lesson) {
  if (lesson.scores == 0) return 0.0;
  // Divides by directions answered, not by entries: the pairs {10, 20} and {kNeverAnswered, 30}
  // give 60 / 3 = 20.
  return static_cast<double>(lesson.error_sum) / lesson.scores;
}

int ERROR_BAND(int64_t err) {
  // The bands must follow on without a gap, because COUNT_IN_BANDS takes -1 as never answered: 19
  // falls in band 1, 20 in band 2, and a score between two bands would be miscounted.
  for (int b = 0; b < kStatBandCount; b++) {
    if (err >= kStatErrorBands[b].low && err <= kStatErrorBands[b].high) return b;
  }
  return -1;
}

std::optional<std::vector<std::array<int64_t, 2>>> STAT_FILE_SCORES(const std::string& path, int64_t today,
                                                                 const Trf_err* t_err, FILE* fp_log) {
  Trf_stat_walk walk;
  if (!OPEN_STAT_WALK(path, true, walk)) return std::nullopt;
  if (!SKIP_STAT_HEADER(walk)) {
    LOG_LINE(fp_log, NO_SEPARATOR_LOG_LINE("STAT_FIGURES", path));
    // The walk is open from here on, so this early return has to close it just as the normal end
    // does.
    CLOSE_STAT_WALK(walk);
    return std::nullopt;
  }
  std::vector<std::array<int64_t, 2>> scores;
  while (NEXT_STAT_ENTRY(walk)) {
    const Trf_entry_stats& stats = READ_ENTRY_STATS(walk, today);
    // Entries already scored are kept; a pair is added only once both of its lines were read.
    if (stats.missing != 0) break;
    std::array<int64_t, 2> pair{};
    for (int sens : {kSensQR, kSensRQ}) {
      const std::vector<int64_t>& f = stats.fields[sens];
      // Fields 1 to 4 are the answer count, the right answers, and the days of the last right and
      // wrong answer, passed in the same order as the slot arrays in SPECIAL_LESSON_SCORES.
      pair[sens - 1] = FCT_ERROR(t_err, f[1], f[2], today, f[3], f[4]);
    }
    scores.push_back(pair);
  }
  CLOSE_STAT_WALK(walk);
  return scores;
}

Trf_stat_figures STAT_FIGURES_OF_DAY(Trf_book* book, int64_t today) {
  Trf_stat_figures f;
  const Trf_err default_err;
  const Trf_err* t_err = book->t_err != nullptr ? book->t_err : &default_err;

  f.ilesson = book->ilesson;
  // The loop below starts at lesson 1 and never meets number 0, so a special lesson gets its title
  // and bands here.
  if (book->ilesson == 0) {
    f.alias = kSpecialLessonTitle;
    f.lesson_known = book->t_posit != nullptr;
    for (const auto& pair : SPECIAL_LESSON_SCORES(book->t_posit, t_err, today)) COUNT_IN_BANDS(pair, f);
  }

  for (int i = 1; i <= book->nbt_lesson; i++) {
    Trf_lesson_share lesson;
    lesson.ilesson = i;
    lesson.alias = S_ALIAS_FROM_NUM(i, book->G_dozevo).value_or("");
    std::optional<std::string> path = S_IDX1_FROM_NUM(i, book->G_dozevo);
    std::optional<std::vector<std::array<int64_t, 2>>> scores;
    if (path) scores = STAT_FILE_SCORES(*path, today, t_err, book->fp_log);
    if (scores) {
      lesson.readable = true;
      for (const auto& pair : *scores) {
        lesson.entries++;
        bool answered = false;
        for (int64_t err : pair) {
          // A direction never answered stays out of the sum and its divisor, so it cannot shift
          // the mean. {12, kNeverAnswered} adds 1 to answered, 1 to scores and 12 to error_sum.
          if (err == kNeverAnswered) continue;
          answered = true;
          lesson.scores++;
          lesson.error_sum += err;
        }
        if (answered) lesson.answered++;
      }
    }
    // Reuses the scores just read instead of reading the file again.
    if (i == book->ilesson) {
      f.alias = lesson.alias;
      f.lesson_known = lesson.readable;
      if (scores) {
        for (const auto& pair : *scores) COUNT_IN_BANDS(pair, f);
      }
    }
    // An unreadable lesson is added too, with zero counts, so lesson i is at lessons[i - 1].
    f.lessons.push_back(lesson);
  }

  f.today = today;
  // Both ends count: with 60 days and today = 1000, the first day is 941.
  f.first_day = today - (kStatDays - 1);
  f.days = JOURNAL_DAY_COUNTS(f.first_day, today);
  return f;
}

Trf_stat_figures STAT_FIGURES(Trf_book* book) { return STAT_FIGURES_OF_DAY(book, DIFF_JOUR()); }

// The figures of the progress picture ("!stat"), computed from the store
// and the answer journal without any widget: the error-score bands of the
// lesson shown, the answers of the last days, and per lesson its share of
// entries answered and its mean error score.
#ifndef LOMEK_SCHEDULE_STORE_STATS_H
#define LOMEK_SCHEDULE_STORE_STATS_H

#include "app/lomek_0.h"
#include "store/journal.h"
#include "util/i18n.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// A band of error scores, both ends included. FCT_ERROR gives at least 1
// to an entry answered (1 to 42 with the default coefficients), so the
// bands start at 1; the last one has no upper end.
struct Trf_error_band {
  int64_t low;
  int64_t high;       // kNoUpperEnd for the last band
  const char* label;  // as the legend shows it
};
constexpr int64_t kNoUpperEnd = INT64_MAX;
// Four bands a person reads at a glance: known well to often wrong.
constexpr int kStatBandCount = 4;
constexpr Trf_error_band kStatErrorBands[kStatBandCount] = {
    {1, 9, "1-9"}, {10, 19, "10-19"}, {20, 29, "20-29"}, {30, kNoUpperEnd, "30+"}};

// The answers-per-day part covers this many days, today included.
constexpr int kStatDays = 60;

// One direction of the lesson shown: its entries never answered and those
// in each band of kStatErrorBands.
struct Trf_direction_bands {
  int entries = 0;
  int never = 0;
  std::array<int, kStatBandCount> band{};
};

// One lesson of the store.
struct Trf_lesson_share {
  int ilesson = 0;
  std::string alias;      // CP1252
  bool readable = false;  // its statistics file could be read
  int entries = 0;
  int answered = 0;       // entries answered in at least one direction
  int scores = 0;         // directions answered, over all its entries
  int64_t error_sum = 0;  // sum of the error scores of those directions
};

// The share of entries answered, in percent (0 for a lesson without
// entries).
double ANSWERED_PERCENT(const Trf_lesson_share& lesson);
// The mean of the error scores of the directions answered (0 when none).
double MEAN_ERROR(const Trf_lesson_share& lesson);

struct Trf_stat_figures {
  // The lesson shown: its number (0 for a special lesson), its alias
  // (CP1252; for a special lesson kSpecialLessonTitle) and whether its
  // entries could be read.
  int ilesson = 0;
  std::string alias;
  bool lesson_known = false;
  // Indexed by direction, kSensQR and kSensRQ (index 0 unused).
  std::array<Trf_direction_bands, 3> directions{};
  // The answers per day from first_day to today (JOURNAL_DAY_COUNTS).
  int64_t today = 0;
  int64_t first_day = 0;
  std::vector<Trf_day_count> days;
  // Every lesson of the catalogue, in lesson-number order.
  std::vector<Trf_lesson_share> lessons;
};

// The name the picture gives a special lesson (lesson number 0).
constexpr const char* kSpecialLessonTitle = N_("special lesson");

// The band of kStatErrorBands that holds `err` (0 to kStatBandCount - 1),
// or -1 for an error below the first band (kNeverAnswered).
int ERROR_BAND(int64_t err);

// The error scores of every entry of the statistics file at `path`, one
// {QR, RQ} pair per entry line in file order (kNeverAnswered for a
// direction never answered), scored against day `today`. nullopt when the
// file cannot be opened, or has no separator line (logged in `fp_log`:
// NO_SEPARATOR_LOG_LINE); an entry whose statistics lines the file ends
// before is left out, with the rest of the file.
std::optional<std::vector<std::array<int64_t, 2>>> STAT_FILE_SCORES(const std::string& path, int64_t today,
                                                                 const Trf_err* t_err, FILE* fp_log);

// The figures for day `today`: the lesson shown is book->ilesson (its
// statistics file; for 0 the special lesson held in book->t_posit), the
// days kStatDays - 1 before `today` up to it, and lessons 1 to
// book->nbt_lesson. Reads the statistics files and the journal; writes
// nothing.
Trf_stat_figures STAT_FIGURES_OF_DAY(Trf_book* book, int64_t today);
// STAT_FIGURES_OF_DAY for today (DIFF_JOUR).
Trf_stat_figures STAT_FIGURES(Trf_book* book);

#endif  // LOMEK_SCHEDULE_STORE_STATS_H

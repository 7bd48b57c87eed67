// Drawing of the progress picture with cairo: the three parts, their axes
// and legends, the PNG file and the drawing area of the text pane.
#include "commands/stat_picture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "util/encoding.h"
#include "util/replace_file.h"
#include "util/stop.h"
#include "util/i18n.h"

namespace {

// ---- Geometry, in pixels ----

constexpr double kMargin = 12;
constexpr double kAxisLeft = 48;  // room for the tick labels of a y axis
constexpr double kTitleHeight = 56;
constexpr double kPartGap = 16;
// Part (1): the two direction groups and the legend at their right.
constexpr double kLessonPartHeight = 250;
constexpr double kLessonLegendWidth = 150;
// Part (2): the days chart, its legend and, on a line of its own, its note.
constexpr double kDaysPartHeight = 254;
// The days chart's legend: one item every this many pixels.
constexpr double kDaysLegendStep = 80;
// Part (3): a heading, the column heads, one row per lesson, a foot line.
constexpr double kStoreHeadHeight = 58;
constexpr double kStoreRowHeight = 18;
constexpr double kStoreFootHeight = 16;
constexpr double kStoreAliasWidth = 100;
// Between the answered column and the mean-error column: room for the
// "answered/entries" text after a full bar; after the mean-error column,
// room for its value.
constexpr double kStoreColumnGap = 50;
constexpr double kStoreValueRoom = 36;
// An alias longer than this is cut in the row labels.
constexpr size_t kStoreAliasChars = 14;
// Tick marks on a y axis: at most this many steps.
constexpr int kAxisSteps = 5;
// Day labels under the days chart, every this many days.
constexpr int kDayLabelStep = 10;
// A text too long for its room is made smaller at most this many times
// (hinting makes each step land near, not on, the room's width).
constexpr int kFitTries = 4;
// The mean-error axis reaches at least this far, so that a store of small
// errors is not drawn as if it were poorly known.
constexpr double kMinErrorAxis = 10;

constexpr double kTitleFont = 17;
constexpr double kHeadFont = 13;
constexpr double kTextFont = 11;
constexpr double kSmallFont = 9.5;

struct Colour {
  double r, g, b;
};
constexpr Colour kInk = {0.10, 0.10, 0.12};
constexpr Colour kGrid = {0.86, 0.86, 0.88};
constexpr Colour kNeverColour = {0.62, 0.62, 0.66};
constexpr Colour kBandColours[kStatBandCount] = {
    {0.30, 0.66, 0.32}, {0.78, 0.74, 0.20}, {0.95, 0.56, 0.16}, {0.84, 0.20, 0.20}};
constexpr Colour kRightColour = {0.30, 0.66, 0.32};
constexpr Colour kWrongColour = {0.84, 0.20, 0.20};
constexpr Colour kAnsweredColour = {0.25, 0.45, 0.80};
constexpr Colour kErrorColour = {0.95, 0.56, 0.16};

// What the legend of part (1) says of each band.
constexpr const char* kBandMeanings[kStatBandCount] = {N_("known well"), "", "", N_("often wrong")};

constexpr const char* kFigureKey = "lomek-stat-figures";
constexpr const char* kBarsKey = "lomek-stat-bars";
// The texts drawn on a cairo context, when a caller asked for them.
const cairo_user_data_key_t kTextsKey = {};

// ---- Drawing helpers ----

struct Painter {
  cairo_t* cr;
  double width;  // of the picture
  std::vector<Trf_drawn_bar> bars;
};

void SET_COLOUR(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void SET_FONT(cairo_t* cr, double size, bool bold = false) {
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double TEXT_WIDTH(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.x_advance;
}

// Text with its baseline at y; `align` 0 left, 0.5 centred, 1 right of x.
void TEXT(cairo_t* cr, double x, double y, const std::string& text, double align = 0) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  const double left = x - align * ext.x_advance;
  cairo_move_to(cr, left, y);
  cairo_show_text(cr, text.c_str());
  auto* texts = static_cast<std::vector<Trf_drawn_text>*>(cairo_get_user_data(cr, &kTextsKey));
  if (texts != nullptr) {
    texts->push_back(
        {text, left + std::min(0.0, ext.x_bearing), left + std::max(ext.x_advance, ext.x_bearing + ext.width)});
  }
}

// TEXT within `room` pixels: a text too long for it is drawn smaller, so
// that a narrow picture cuts none of it. The font size is restored.
void FIT_TEXT(cairo_t* cr, double x, double y, const std::string& text, double room, double align = 0) {
  const double natural = TEXT_WIDTH(cr, text);
  if (natural <= room || natural <= 0) {
    TEXT(cr, x, y, text, align);
    return;
  }
  cairo_matrix_t size;
  cairo_get_font_matrix(cr, &size);
  // Hinted glyphs do not scale exactly: measured again until it fits.
  double width = natural;
  for (int tries = 0; tries < kFitTries && width > room; tries++) {
    cairo_matrix_t smaller;
    cairo_get_font_matrix(cr, &smaller);
    cairo_matrix_scale(&smaller, room / width, room / width);
    cairo_set_font_matrix(cr, &smaller);
    width = TEXT_WIDTH(cr, text);
  }
  TEXT(cr, x, y, text, align);
  cairo_set_font_matrix(cr, &size);
}

void LINE(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void BOX(cairo_t* cr, double x, double y, double w, double h, Colour c) {
  SET_COLOUR(cr, c);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// A bar of the picture: drawn and noted.
void BAR(Painter& p, int part, const std::string& label, const std::string& series, double value, double x,
         double y, double w, double h, Colour c) {
  if (w > 0 && h > 0) BOX(p.cr, x, y, w, h, c);
  p.bars.push_back({part, label, series, value, x, x + std::max(0.0, w)});
}

// A legend item: a small square of colour and its text, within `room`
// pixels from x.
void LEGEND(cairo_t* cr, double x, double y, Colour c, const std::string& text, double room) {
  BOX(cr, x, y - 9, 10, 10, c);
  SET_COLOUR(cr, kInk);
  FIT_TEXT(cr, x + 15, y, text, room - 15);
}

std::string NUMBER_TEXT(double v, int decimals = 0) {
  char buffer[32];
  snprintf(buffer, sizeof buffer, decimals == 0 ? "%.0f" : "%.1f", v);
  return buffer;
}

// The step of an axis from 0 to at least `top`: 1, 2 or 5 times a power of
// ten, integer steps never below `min_step`.
double AXIS_STEP(double top, double min_step) {
  if (top <= 0) return min_step;
  double raw = top / kAxisSteps;
  double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double step = mag;
  for (double f : {1.0, 2.0, 5.0, 10.0}) {
    step = f * mag;
    if (step >= raw) break;
  }
  return std::max(step, min_step);
}

// A y axis from 0 to `top` (a multiple of `step`) between y_bottom and
// y_top, its tick labels left of x, grid lines across to x_right, and its
// name above it.
void Y_AXIS(cairo_t* cr, double x, double x_right, double y_bottom, double y_top, double top, double step,
            const std::string& name) {
  SET_FONT(cr, kSmallFont);
  cairo_set_line_width(cr, 1);
  for (double v = 0; v <= top + step / 2; v += step) {
    double y = y_bottom - (y_bottom - y_top) * v / top;
    SET_COLOUR(cr, kGrid);
    LINE(cr, x, y, x_right, y);
    SET_COLOUR(cr, kInk);
    TEXT(cr, x - 4, y + 3, NUMBER_TEXT(v), 1);
  }
  SET_COLOUR(cr, kInk);
  LINE(cr, x, y_bottom, x, y_top);
  LINE(cr, x, y_bottom, x_right, y_bottom);
  TEXT(cr, x - 4, y_top - 8, name, 0.5);
}

// "YYYY-MM-DD" of a day number (days since 1 January 2001, local calendar).
std::string DATE_OF_DAY(int64_t day) {
  struct tm t = {};
  t.tm_year = 101;
  t.tm_mon = 0;
  t.tm_mday = 1 + static_cast<int>(day);
  t.tm_hour = 12;  // far from midnight, whatever the daylight-saving shift
  t.tm_isdst = -1;
  mktime(&t);
  char buffer[48];
  snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return buffer;
}

std::string UTF8_ALIAS(const std::string& cp1252) { return UTF8_FROM_CP1252(cp1252); }

// ---- The parts ----

void DRAW_TITLE(Painter& p, const Trf_stat_figures& f) {
  cairo_t* cr = p.cr;
  SET_COLOUR(cr, kInk);
  const double room = p.width - 2 * kMargin;
  SET_FONT(cr, kTitleFont, true);
  const std::string alias = f.ilesson == 0 ? _(kSpecialLessonTitle) : UTF8_ALIAS(f.alias);
  FIT_TEXT(cr, kMargin, 26, FMT(_("Progress of lesson %s"), alias.c_str()), room);
  SET_FONT(cr, kTextFont);
  FIT_TEXT(cr, kMargin, 45, FMT(_("lomek, %s"), DATE_OF_DAY(f.today).c_str()), room);
}

void DRAW_LESSON_PART(Painter& p, const Trf_stat_figures& f, double top) {
  cairo_t* cr = p.cr;
  const std::string alias = f.ilesson == 0 ? _(kSpecialLessonTitle) : UTF8_ALIAS(f.alias);
  SET_COLOUR(cr, kInk);
  const double room = p.width - 2 * kMargin;
  SET_FONT(cr, kHeadFont, true);
  FIT_TEXT(cr, kMargin, top + 14, FMT(_("1. Entries of lesson %s by error score"), alias.c_str()), room);
  SET_FONT(cr, kSmallFont);
  FIT_TEXT(cr, kMargin, top + 30, _("The error score is lomek's own: the higher, the more often wrong or long unseen."),
           room);

  const double x0 = kMargin + kAxisLeft;
  const double x1 = p.width - kMargin - kLessonLegendWidth;
  const double y_top = top + 58;
  const double y_bottom = top + kLessonPartHeight - 30;

  int most = 0;
  for (int sens : {kSensQR, kSensRQ}) {
    const Trf_direction_bands& d = f.directions[sens];
    most = std::max(most, d.never);
    for (int n : d.band) most = std::max(most, n);
  }
  const double step = AXIS_STEP(most, 1);
  const double axis_top = std::max(step, step * std::ceil(most / step));
  Y_AXIS(cr, x0, x1, y_bottom, y_top, axis_top, step, _("entries"));

  if (!f.lesson_known) {
    SET_FONT(cr, kTextFont);
    SET_COLOUR(cr, kInk);
    FIT_TEXT(cr, (x0 + x1) / 2, (y_top + y_bottom) / 2, _("no statistics for this lesson"), x1 - x0, 0.5);
  }

  // Two groups of 1 + kStatBandCount bars, a gap between them.
  const int per_group = 1 + kStatBandCount;
  const double group_width = (x1 - x0) / 2;
  const double bar_width = group_width / (per_group + 1.5);
  const char* short_names[3] = {"", "Q->R", "R->Q"};
  const char* meanings[3] = {"", _("(question shown)"), _("(response shown)")};
  for (int sens : {kSensQR, kSensRQ}) {
    const Trf_direction_bands& d = f.directions[sens];
    const double gx = x0 + (sens - 1) * group_width + bar_width * 0.75;
    for (int b = 0; b < per_group; b++) {
      const int value = b == 0 ? d.never : d.band[b - 1];
      const double h = (y_bottom - y_top) * value / axis_top;
      const double x = gx + b * bar_width;
      BAR(p, kStatPartLesson, short_names[sens], b == 0 ? kSeriesNever : kStatErrorBands[b - 1].label, value,
          x + 1, y_bottom - h, bar_width - 2, h, b == 0 ? kNeverColour : kBandColours[b - 1]);
      SET_COLOUR(cr, kInk);
      SET_FONT(cr, kSmallFont);
      TEXT(cr, x + bar_width / 2, y_bottom - h - 3, NUMBER_TEXT(value), 0.5);
    }
    // The direction and what it shows, on one line when the group is wide
    // enough for it, else on two.
    SET_FONT(cr, kTextFont);
    const double name_room = group_width - 4;
    const double centre = gx + per_group * bar_width / 2;
    const std::string name = std::string(short_names[sens]) + " " + meanings[sens];
    if (TEXT_WIDTH(cr, name) <= name_room) {
      TEXT(cr, centre, y_bottom + 16, name, 0.5);
    } else {
      FIT_TEXT(cr, centre, y_bottom + 15, short_names[sens], name_room, 0.5);
      FIT_TEXT(cr, centre, y_bottom + 28, meanings[sens], name_room, 0.5);
    }
  }

  // The legend: what each colour stands for.
  const double lx = x1 + 14;
  const double lroom = p.width - kMargin - lx;
  double ly = y_top + 4;
  SET_FONT(cr, kTextFont, true);
  SET_COLOUR(cr, kInk);
  FIT_TEXT(cr, lx, ly, _("error score"), lroom);
  SET_FONT(cr, kTextFont);
  ly += 20;
  LEGEND(cr, lx, ly, kNeverColour, _(kSeriesNever), lroom);
  for (int b = 0; b < kStatBandCount; b++) {
    ly += 20;
    std::string text = kStatErrorBands[b].label;
    if (*kBandMeanings[b] != '\0') text += std::string("  ") + _(kBandMeanings[b]);
    LEGEND(cr, lx, ly, kBandColours[b], text, lroom);
  }
  ly += 26;
  SET_FONT(cr, kSmallFont);
  FIT_TEXT(cr, lx, ly, _("each entry counts once"), lroom);
  FIT_TEXT(cr, lx, ly + 13, _("in each direction"), lroom);
}

void DRAW_DAYS_PART(Painter& p, const Trf_stat_figures& f, double top) {
  cairo_t* cr = p.cr;
  SET_COLOUR(cr, kInk);
  SET_FONT(cr, kHeadFont, true);
  FIT_TEXT(cr, kMargin, top + 14, FMT(_("2. Answers per day, the last %d days"), kStatDays), p.width - 2 * kMargin);

  const double x0 = kMargin + kAxisLeft;
  // Room at the right for the "today" label under the last day.
  const double x1 = p.width - kMargin - 16;
  const double y_top = top + 44;
  const double y_bottom = top + kDaysPartHeight - 58;

  int most = 0;
  for (const Trf_day_count& d : f.days) most = std::max(most, d.right + d.wrong);
  const double step = AXIS_STEP(most, 1);
  const double axis_top = std::max(step, step * std::ceil(most / step));
  Y_AXIS(cr, x0, x1, y_bottom, y_top, axis_top, step, _("answers"));

  const double slot = (x1 - x0) / kStatDays;
  for (const Trf_day_count& d : f.days) {
    if (d.day < f.first_day || d.day > f.today) continue;
    const double x = x0 + static_cast<double>(d.day - f.first_day) * slot;
    const double h_right = (y_bottom - y_top) * d.right / axis_top;
    const double h_wrong = (y_bottom - y_top) * d.wrong / axis_top;
    const std::string date = DATE_OF_DAY(d.day);
    // Thin slots of a narrow picture keep a bar of at least one pixel.
    const double gap = slot > 3 ? 1 : 0;
    BAR(p, kStatPartDays, date, kSeriesRight, d.right, x + gap, y_bottom - h_right, slot - 2 * gap, h_right,
        kRightColour);
    BAR(p, kStatPartDays, date, kSeriesWrong, d.wrong, x + gap, y_bottom - h_right - h_wrong, slot - 2 * gap,
        h_wrong, kWrongColour);
  }

  // Day labels: a tick every kDayLabelStep days, the last one today.
  SET_FONT(cr, kSmallFont);
  SET_COLOUR(cr, kInk);
  for (int i = kStatDays - 1; i >= 0; i -= kDayLabelStep) {
    const double x = x0 + (i + 0.5) * slot;
    LINE(cr, x, y_bottom, x, y_bottom + 4);
    const std::string date = DATE_OF_DAY(f.first_day + i);
    TEXT(cr, x, y_bottom + 15, i == kStatDays - 1 ? std::string(_("today")) : date.substr(5), 0.5);
  }
  TEXT(cr, (x0 + x1) / 2, y_bottom + 28, _("day (month-day)"), 0.5);

  if (f.days.empty()) {
    SET_FONT(cr, kTextFont);
    FIT_TEXT(cr, (x0 + x1) / 2, (y_top + y_bottom) / 2, _("no answers recorded yet"), x1 - x0, 0.5);
  }

  const double room = p.width - kMargin - x0;
  SET_FONT(cr, kTextFont);
  LEGEND(cr, x0, y_bottom + 42, kRightColour, _(kSeriesRight), kDaysLegendStep);
  LEGEND(cr, x0 + kDaysLegendStep, y_bottom + 42, kWrongColour, _(kSeriesWrong), kDaysLegendStep);
  SET_FONT(cr, kSmallFont);
  SET_COLOUR(cr, kInk);
  FIT_TEXT(cr, x0, y_bottom + 56, _("stacked: the whole bar is the day's answers; skips not counted"), room);
}

void DRAW_STORE_PART(Painter& p, const Trf_stat_figures& f, double top) {
  cairo_t* cr = p.cr;
  SET_COLOUR(cr, kInk);
  SET_FONT(cr, kHeadFont, true);
  FIT_TEXT(cr, kMargin, top + 14, _("3. Every lesson of the store"), p.width - 2 * kMargin);

  // The two columns share what the alias column and the gaps leave.
  const double column =
      (p.width - 2 * kMargin - kStoreAliasWidth - kStoreColumnGap - kStoreValueRoom) / 2;
  const double ax0 = kMargin + kStoreAliasWidth;  // answered column
  const double ax1 = ax0 + column;
  const double ex0 = ax1 + kStoreColumnGap;       // mean error column
  const double ex1 = ex0 + column;
  double worst = 0;
  for (const Trf_lesson_share& l : f.lessons) worst = std::max(worst, MEAN_ERROR(l));
  const double estep = AXIS_STEP(std::max(worst, kMinErrorAxis), 1);
  const double etop = estep * std::ceil(std::max(worst, kMinErrorAxis) / estep);

  SET_FONT(cr, kTextFont);
  FIT_TEXT(cr, kMargin, top + 34, _("lesson"), kStoreAliasWidth - 4);
  LEGEND(cr, ax0, top + 34, kAnsweredColour, _(kSeriesAnswered), ex0 - ax0 - 6);
  LEGEND(cr, ex0, top + 34, kErrorColour, _("mean error score (answered)"), p.width - kMargin - ex0);

  const double y0 = top + kStoreHeadHeight;
  const double y1 = y0 + kStoreRowHeight * static_cast<double>(f.lessons.size());
  // Scales: 0 to 100 % and 0 to etop, with grid lines through the rows.
  SET_FONT(cr, kSmallFont);
  cairo_set_line_width(cr, 1);
  for (int pc = 0; pc <= 100; pc += 25) {
    const double x = ax0 + (ax1 - ax0) * pc / 100.0;
    SET_COLOUR(cr, kGrid);
    LINE(cr, x, y0, x, y1);
    SET_COLOUR(cr, kInk);
    TEXT(cr, x, y0 - 4, std::to_string(pc), 0.5);
  }
  for (double v = 0; v <= etop + estep / 2; v += estep) {
    const double x = ex0 + (ex1 - ex0) * v / etop;
    SET_COLOUR(cr, kGrid);
    LINE(cr, x, y0, x, y1);
    SET_COLOUR(cr, kInk);
    TEXT(cr, x, y0 - 4, NUMBER_TEXT(v), 0.5);
  }

  for (size_t i = 0; i < f.lessons.size(); i++) {
    const Trf_lesson_share& l = f.lessons[i];
    const double y = y0 + kStoreRowHeight * static_cast<double>(i);
    std::string alias = l.alias.size() > kStoreAliasChars ? l.alias.substr(0, kStoreAliasChars) : l.alias;
    alias = UTF8_ALIAS(alias);
    const std::string label = UTF8_ALIAS(l.alias);
    SET_COLOUR(cr, kInk);
    SET_FONT(cr, kTextFont, l.ilesson == f.ilesson);
    FIT_TEXT(cr, kMargin, y + 13, alias, kStoreAliasWidth - 4);
    const double share = ANSWERED_PERCENT(l);
    const double mean = MEAN_ERROR(l);
    BAR(p, kStatPartStore, label, kSeriesAnswered, share, ax0, y + 3, (ax1 - ax0) * share / 100.0,
        kStoreRowHeight - 6, kAnsweredColour);
    BAR(p, kStatPartStore, label, kSeriesMeanError, mean, ex0, y + 3, (ex1 - ex0) * mean / etop,
        kStoreRowHeight - 6, kErrorColour);
    SET_COLOUR(cr, kInk);
    SET_FONT(cr, kSmallFont);
    std::string answered_text = l.readable ? std::to_string(l.answered) + "/" + std::to_string(l.entries)
                                           : _("no statistics");
    TEXT(cr, ax0 + (ax1 - ax0) * share / 100.0 + 4, y + 13, answered_text);
    if (l.scores > 0) TEXT(cr, ex0 + (ex1 - ex0) * mean / etop + 4, y + 13, NUMBER_TEXT(mean, 1));
  }
  SET_COLOUR(cr, kInk);
  LINE(cr, ax0, y0, ax0, y1);
  LINE(cr, ex0, y0, ex0, y1);
  SET_FONT(cr, kSmallFont);
  FIT_TEXT(cr, kMargin, y1 + 12, _("answered: in at least one direction; the mean is over the directions answered"),
           p.width - 2 * kMargin);
}

double LESSON_PART_TOP() { return kTitleHeight; }
double DAYS_PART_TOP() { return LESSON_PART_TOP() + kLessonPartHeight + kPartGap; }
double STORE_PART_TOP() { return DAYS_PART_TOP() + kDaysPartHeight + kPartGap; }

// Hands cairo's PNG bytes to the stream of the temporary file.
cairo_status_t PNG_WRITE(void* closure, const unsigned char* data, unsigned int length) {
  FILE* fp = static_cast<FILE*>(closure);
  return fwrite(data, 1, length, fp) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// ---- The pane's drawing area ----

constexpr const char* kBookKey = "lomek-stat-book";

// The picture at the width it was given.
gboolean stat_picture_expose(GtkWidget* widget, GdkEventExpose*, gpointer) {
  const Trf_stat_figures* f = static_cast<const Trf_stat_figures*>(g_object_get_data(G_OBJECT(widget), kFigureKey));
  if (f == nullptr) return FALSE;
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  cairo_t* cr = gdk_cairo_create(gtk_widget_get_window(widget));
  auto* bars = new std::vector<Trf_drawn_bar>(DRAW_STAT_FIGURES(cr, *f, allocation.width));
  cairo_destroy(cr);
  g_object_set_data_full(G_OBJECT(widget), kBarsKey, bars,
                         [](gpointer data) { delete static_cast<std::vector<Trf_drawn_bar>*>(data); });
  return TRUE;
}

// "size-allocate" of the text pane's viewport, after its own handler: the
// picture `data` follows the pane's width.
void cback_stat_pane_width(GtkWidget* viewport, GtkAllocation* allocation, gpointer data) {
  (void)viewport;
  (void)allocation;
  GtkWidget* area = GTK_WIDGET(data);
  Trf_book* book = static_cast<Trf_book*>(g_object_get_data(G_OBJECT(area), kBookKey));
  const Trf_stat_figures* f = static_cast<const Trf_stat_figures*>(g_object_get_data(G_OBJECT(area), kFigureKey));
  if (book == nullptr || f == nullptr) return;
  const Trf_picture_size size = STAT_PICTURE_SIZE(*f, STAT_PANE_WIDTH(book));
  int width = 0;
  int height = 0;
  gtk_widget_get_size_request(area, &width, &height);
  if (width != size.width || height != size.height) gtk_widget_set_size_request(area, size.width, size.height);
}

}  // namespace

Trf_picture_size STAT_PICTURE_SIZE(const Trf_stat_figures& f, int width) {
  const double height = STORE_PART_TOP() + kStoreHeadHeight +
                        kStoreRowHeight * static_cast<double>(f.lessons.size()) + kStoreFootHeight + kMargin;
  return {std::max(width, kStatMinWidth), static_cast<int>(std::ceil(height))};
}

std::vector<Trf_drawn_bar> DRAW_STAT_FIGURES(cairo_t* cr, const Trf_stat_figures& f, int width,
                                             std::vector<Trf_drawn_text>* texts) {
  const Trf_picture_size size = STAT_PICTURE_SIZE(f, width);
  Painter p{cr, static_cast<double>(size.width), {}};
  if (texts != nullptr) cairo_set_user_data(cr, &kTextsKey, texts, nullptr);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, size.width, size.height);
  cairo_fill(cr);
  DRAW_TITLE(p, f);
  DRAW_LESSON_PART(p, f, LESSON_PART_TOP());
  DRAW_DAYS_PART(p, f, DAYS_PART_TOP());
  DRAW_STORE_PART(p, f, STORE_PART_TOP());
  cairo_restore(cr);
  if (texts != nullptr) cairo_set_user_data(cr, &kTextsKey, nullptr, nullptr);
  return p.bars;
}

std::vector<Trf_drawn_bar> WRITE_STAT_PICTURE(const Trf_stat_figures& f, const std::string& path,
                                              std::string& error, int width) {
  const Trf_picture_size size = STAT_PICTURE_SIZE(f, width);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
  cairo_t* cr = cairo_create(surface);
  std::vector<Trf_drawn_bar> bars = DRAW_STAT_FIGURES(cr, f, size.width);
  cairo_destroy(cr);
  error.clear();
  // Through a temporary file renamed over the picture: a write that fails
  // (a full disk) leaves the last picture whole instead of a piece of one.
  Trf_replace rep;
  errno = 0;
  if (!BEGIN_REPLACE(path, rep)) {
    error = g_strerror(errno);
  } else {
    cairo_status_t status = cairo_surface_write_to_png_stream(surface, PNG_WRITE, rep.fp);
    if (status != CAIRO_STATUS_SUCCESS) {
      const int err = errno;
      ABORT_REPLACE(rep);
      error = err != 0 ? g_strerror(err) : cairo_status_to_string(status);
    } else {
      errno = 0;
      if (!COMMIT_REPLACE(rep)) error = errno != 0 ? g_strerror(errno) : _("the file cannot be written");
    }
  }
  cairo_surface_destroy(surface);
  return bars;
}

int STAT_PANE_WIDTH(Trf_book* book) {
  if (book->text_view == nullptr || book->v2_page == nullptr) return kStatPictureWidth;
  GtkWidget* viewport = gtk_widget_get_parent(book->v2_page);
  if (viewport == nullptr || !GTK_IS_VIEWPORT(viewport)) return kStatPictureWidth;
  GtkAdjustment* h = gtk_viewport_get_hadjustment(GTK_VIEWPORT(viewport));
  const int shown = h != nullptr ? static_cast<int>(gtk_adjustment_get_page_size(h)) : 0;
  // Not laid out yet (the window not shown).
  if (shown <= 1) return kStatPictureWidth;
  GtkTextView* view = GTK_TEXT_VIEW(book->text_view);
  const int around = gtk_text_view_get_left_margin(view) + gtk_text_view_get_right_margin(view) +
                     2 * static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(book->text_view))) +
                     2 * static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(book->v2_page)));
  return std::max(kStatMinWidth, shown - around);
}

void SHOW_STAT_PICTURE(const Trf_stat_figures& f, Trf_book* book, int width, const std::string& note) {
  if (book->text_view == nullptr) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(book->text_view));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gtk_text_buffer_delete(buffer, &start, &end);
  if (!note.empty()) {
    const std::string line = note + "\n";
    gtk_text_buffer_get_end_iter(buffer, &end);
    gtk_text_buffer_insert(buffer, &end, line.c_str(), -1);
  }

  GtkWidget* area = gtk_drawing_area_new();
  const Trf_picture_size size = STAT_PICTURE_SIZE(f, width);
  gtk_widget_set_size_request(area, size.width, size.height);
  g_object_set_data_full(G_OBJECT(area), kFigureKey, new Trf_stat_figures(f),
                         [](gpointer data) { delete static_cast<Trf_stat_figures*>(data); });
  g_object_set_data(G_OBJECT(area), kBookKey, book);
  g_signal_connect(area, "expose-event", G_CALLBACK(stat_picture_expose), nullptr);
  // The picture follows the pane's width, until it is removed.
  GtkWidget* viewport = book->v2_page != nullptr ? gtk_widget_get_parent(book->v2_page) : nullptr;
  if (viewport != nullptr && GTK_IS_VIEWPORT(viewport)) {
    g_signal_connect_object(viewport, "size-allocate", G_CALLBACK(cback_stat_pane_width), area, G_CONNECT_AFTER);
  }

  gtk_text_buffer_get_end_iter(buffer, &end);
  GtkTextChildAnchor* anchor = gtk_text_buffer_create_child_anchor(buffer, &end);
  gtk_text_view_add_child_at_anchor(GTK_TEXT_VIEW(book->text_view), area, anchor);
  gtk_widget_show(area);
}

GtkWidget* PANE_STAT_PICTURE(Trf_book* book) {
  if (book->text_view == nullptr) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(book->text_view));
  GtkWidget* found = nullptr;
  for (GList* c = children; c != nullptr; c = c->next) {
    if (g_object_get_data(G_OBJECT(c->data), kFigureKey) != nullptr) found = GTK_WIDGET(c->data);
  }
  g_list_free(children);
  return found;
}

const std::vector<Trf_drawn_bar>* STAT_BARS_DRAWN(GtkWidget* picture) {
  return static_cast<const std::vector<Trf_drawn_bar>*>(g_object_get_data(G_OBJECT(picture), kBarsKey));
}

void STAT_COMMAND(Trf_book* book) {
  const Trf_stat_figures f = STAT_FIGURES(book);
  // The file as the pane shows it.
  const int width = STAT_PANE_WIDTH(book);
  std::string error;
  WRITE_STAT_PICTURE(f, kStatPictureFile, error, width);
  std::string note;
  if (error.empty()) {
    LOG_LINE(book->fp_log, FMT("STAT_COMMAND picture written to %s \n", kStatPictureFile));
  } else {
    LOG_LINE(book->fp_log, FMT("STAT_COMMAND cannot write %s : %s \n", kStatPictureFile, error.c_str()));
    note = STAT_NOT_WRITTEN_NOTE(error);
  }
  SHOW_STAT_PICTURE(f, book, width, note);
}

std::string STAT_NOT_WRITTEN_NOTE(const std::string& error) {
  return FMT(_("The picture could not be written to %s (%s): it is only shown here."), kStatPictureFile,
             error.c_str());
}

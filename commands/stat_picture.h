// The progress picture of "!stat": the figures of schedule/store_stats.h
// drawn with cairo, into "lomek_stat.png" and into the text pane.
//
// From top to bottom: a title naming the lesson shown; (1) that lesson's
// entries per direction, never answered and by band of error score; (2)
// the answers of the last kStatDays days, right and wrong stacked; (3) one
// row per lesson of the store, its share of entries answered and its mean
// error score. Each part has its axes, labels and legend.
#ifndef LOMEK_COMMANDS_STAT_PICTURE_H
#define LOMEK_COMMANDS_STAT_PICTURE_H

#include "app/lomek_0.h"
#include "schedule/store_stats.h"
#include "util/i18n.h"

#include <cairo.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

// The picture file, in the working directory.
constexpr const char* kStatPictureFile = "lomek_stat.png";

// The picture's width when no pane gives one, and the least width it is
// drawn at: below it the texts would have to shrink past reading, and the
// pane scrolls instead.
constexpr int kStatPictureWidth = 560;
constexpr int kStatMinWidth = 400;

// The parts of the picture.
constexpr int kStatPartLesson = 1;
constexpr int kStatPartDays = 2;
constexpr int kStatPartStore = 3;

// Series names of the bars, as the legends show them.
constexpr const char* kSeriesNever = N_("never answered");
constexpr const char* kSeriesRight = N_("right");
constexpr const char* kSeriesWrong = N_("wrong");
// xgettext:no-c-format
constexpr const char* kSeriesAnswered = N_("entries answered (%)");
constexpr const char* kSeriesMeanError = "mean error score";

// One bar as drawn: its part, the label under or beside it (a direction
// "Q->R" / "R->Q", a day "YYYY-MM-DD", a lesson alias in UTF-8), its
// series (one of the names above, or a band label of kStatErrorBands) and
// the value it shows, and where it stands across the picture (left and
// right edge, in pixels). Part (1) draws every bar, zeros included; part
// (2) the days with answers (both series); part (3) both bars of every
// lesson.
struct Trf_drawn_bar {
  int part = 0;
  std::string label;
  std::string series;
  double value = 0.0;
  double left = 0.0;
  double right = 0.0;
};

// One text drawn (UTF-8), and the left and right edge of its ink.
struct Trf_drawn_text {
  std::string text;
  double left = 0.0;
  double right = 0.0;
};

// The picture's size in pixels: `width`, at least kStatMinWidth, and a
// height that grows with the number of lessons. Every part spreads over the
// width; a text too long for its room is drawn smaller, so none is cut.
struct Trf_picture_size {
  int width = 0;
  int height = 0;
};
Trf_picture_size STAT_PICTURE_SIZE(const Trf_stat_figures& f, int width = kStatPictureWidth);

// Draws the whole picture on `cr` (origin at its top left corner, size
// STAT_PICTURE_SIZE of `width`) and returns the bars drawn, in drawing
// order; `texts`, when given, receives every text drawn.
std::vector<Trf_drawn_bar> DRAW_STAT_FIGURES(cairo_t* cr, const Trf_stat_figures& f, int width = kStatPictureWidth,
                                             std::vector<Trf_drawn_text>* texts = nullptr);

// Draws the picture, `width` wide, into a PNG file at `path`, through a
// temporary file renamed over it, so that a write that fails leaves the
// file as it was. Returns the bars drawn; `error` receives why the file
// could not be written (the system's text, "No space left on device", or
// cairo's), empty on success.
std::vector<Trf_drawn_bar> WRITE_STAT_PICTURE(const Trf_stat_figures& f, const std::string& path,
                                              std::string& error, int width = kStatPictureWidth);

// The width of a picture in the text pane: what the pane shows across,
// less the text view's margins, at least kStatMinWidth; kStatPictureWidth
// while the pane has no width yet.
int STAT_PANE_WIDTH(Trf_book* book);

// Empties the text pane and shows the picture in it, `width` wide: a
// drawing area at a child anchor, drawn again at every expose, so that
// "Clr" and "ReDr" remove it as they remove the lesson text. The picture
// follows the pane's width (STAT_PANE_WIDTH) when the pane is resized. A
// `note` (UTF-8) is shown on a line above the picture.
void SHOW_STAT_PICTURE(const Trf_stat_figures& f, Trf_book* book, int width, const std::string& note = "");

// The picture shown in the text pane, or nullptr when the pane holds none.
GtkWidget* PANE_STAT_PICTURE(Trf_book* book);
// The bars the picture widget drew at its last expose (nullptr before the
// first).
const std::vector<Trf_drawn_bar>* STAT_BARS_DRAWN(GtkWidget* picture);

// "!stat": the figures of today, written to kStatPictureFile and shown in
// the text pane, both at the pane's width (STAT_PANE_WIDTH), with a log
// line. When the file cannot be written, the
// picture is still shown, under the line STAT_NOT_WRITTEN_NOTE.
void STAT_COMMAND(Trf_book* book);

// The line of the text pane that says why kStatPictureFile could not be
// written: "The picture could not be written to lomek_stat.png (<error>):
// it is only shown here."
std::string STAT_NOT_WRITTEN_NOTE(const std::string& error);

#endif  // LOMEK_COMMANDS_STAT_PICTURE_H

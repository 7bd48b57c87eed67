// The progress picture: the "!stat" row of the command table, the bars it
// draws for a small store and journal, the PNG file it writes, and the
// picture in the real text pane of the main window.
#include "commands/stat_picture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "commands/command_entry.h"
#include "drill/card_display.h"
#include "drill/card_pane.h"
#include "support/gui_support.h"
#include "support/special_store.h"
#include "support/test_support.h"
#include "textpane/text_pane.h"
#include "util/replace_file.h"

namespace {

constexpr long T = 9000;  // 2025-08-23

std::string BarText(const Trf_drawn_bar& b) {
  return std::to_string(b.part) + " [" + b.label + "] [" + b.series + "] " + std::to_string(b.value);
}

std::string BarsText(const std::vector<Trf_drawn_bar>& bars) {
  std::string text;
  for (const Trf_drawn_bar& b : bars) text += BarText(b) + "\n";
  return text;
}

// The bars of one part, as text, for comparison with a table.
std::vector<std::string> PartBars(const std::vector<Trf_drawn_bar>& bars, int part) {
  std::vector<std::string> texts;
  for (const Trf_drawn_bar& b : bars) {
    if (b.part == part) texts.push_back(BarText(b));
  }
  return texts;
}

Trf_drawn_bar Bar(int part, const std::string& label, const std::string& series, double value) {
  return {part, label, series, value};
}

std::vector<std::string> Texts(const std::vector<Trf_drawn_bar>& bars) {
  std::vector<std::string> texts;
  for (const Trf_drawn_bar& b : bars) texts.push_back(BarText(b));
  return texts;
}

// Width and height from the IHDR chunk of a PNG file; {-1, -1} when the
// bytes are no PNG.
std::pair<long, long> PngSize(const std::string& bytes) {
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {-1, -1};
  }
  auto be32 = [&](size_t at) {
    long v = 0;
    for (size_t i = 0; i < 4; i++) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST(StatCommandRow, StatIsAWordOfItsOwnBeforeTheLessonRule) {
  const struct {
    std::string text;
    std::string word;
  } cases[] = {{"!stat", "!stat"}, {"!stat de", "!stat"}, {"!statx", ""}, {" !stat", ""}, {"!sta", ""}};
  for (const auto& c : cases) {
    const Command_row& row = FIND_COMMAND_ROW(c.text);
    EXPECT_EQ(c.word, row.word) << "text \"" << c.text << "\"";
    EXPECT_EQ(c.word.empty() ? Command_page::lesson : Command_page::unchanged, row.page) << c.text;
  }
}

// de: two entries (QR: one never answered, one of score 15; RQ: one of
// score 37, one never); es: one entry never answered; a journal of two days.
std::vector<Special_lesson> TwoLessons() {
  return {{"de.txt", "de", {{"eins ", "", Stats(1, 0, T - 30, 0), NoStats()}, {"zwei ", "", NoStats(), Stats(0, 2, 0, T)}}},
          {"es.txt", "es", {Fresh("uno ")}}};
}
constexpr const char* kJournal =
    "D\t2025-08-22\t10:00:00\t8999\t1\tde\tQR\n"
    "M\t8999\tde\teins \t1\tQR\tR\n"
    "M\t8999\tde\tzwei \t1\tQR\tW\n"
    "M\t8999\tde\teins \t1\tQR\tR\n"
    "O\trecorded\n"
    "D\t2025-08-23\t10:00:00\t9000\t1\tde\tRQ\n"
    "M\t9000\tde\tzwei \t1\tRQ\tW\n"
    "O\trecorded\n";

TEST(StatPicture, TheBarsDrawnAreTheStoreAndTheJournal) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, TwoLessons());
  WriteFileBytes("lomek_journal", kJournal);
  const Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, T);

  std::string error;
  const std::vector<Trf_drawn_bar> bars = WRITE_STAT_PICTURE(f, "picture.png", error);
  EXPECT_EQ("", error);

  EXPECT_EQ(Texts({Bar(1, "Q->R", kSeriesNever, 1), Bar(1, "Q->R", "1-9", 0), Bar(1, "Q->R", "10-19", 1),
                   Bar(1, "Q->R", "20-29", 0), Bar(1, "Q->R", "30+", 0), Bar(1, "R->Q", kSeriesNever, 1),
                   Bar(1, "R->Q", "1-9", 0), Bar(1, "R->Q", "10-19", 0), Bar(1, "R->Q", "20-29", 0),
                   Bar(1, "R->Q", "30+", 1)}),
            PartBars(bars, kStatPartLesson))
      << BarsText(bars);
  EXPECT_EQ(Texts({Bar(2, "2025-08-22", kSeriesRight, 2), Bar(2, "2025-08-22", kSeriesWrong, 1),
                   Bar(2, "2025-08-23", kSeriesRight, 0), Bar(2, "2025-08-23", kSeriesWrong, 1)}),
            PartBars(bars, kStatPartDays))
      << BarsText(bars);
  EXPECT_EQ(Texts({Bar(3, "de", kSeriesAnswered, 100), Bar(3, "de", kSeriesMeanError, (15 + 37) / 2.0),
                   Bar(3, "es", kSeriesAnswered, 0), Bar(3, "es", kSeriesMeanError, 0)}),
            PartBars(bars, kStatPartStore))
      << BarsText(bars);
}

TEST(StatPicture, ThePngHasThePicturesSizeWhichGrowsWithTheLessons) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, TwoLessons());
  const Trf_stat_figures two = STAT_FIGURES_OF_DAY(&s.book, T);
  Trf_stat_figures one = two;
  one.lessons.pop_back();

  std::string error;
  WRITE_STAT_PICTURE(two, "two.png", error);
  ASSERT_EQ("", error);
  WRITE_STAT_PICTURE(one, "one.png", error);
  ASSERT_EQ("", error);

  const Trf_picture_size size = STAT_PICTURE_SIZE(two);
  EXPECT_EQ(std::make_pair(static_cast<long>(size.width), static_cast<long>(size.height)),
            PngSize(ReadFileBytes("two.png")));
  const std::pair<long, long> one_size = PngSize(ReadFileBytes("one.png"));
  EXPECT_EQ(size.width, one_size.first);
  EXPECT_LT(one_size.second, size.height);
}

TEST(StatPicture, WithoutAJournalNoDayBarIsDrawnAndTheOtherPartsAre) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, TwoLessons());
  const Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, T);

  std::string error;
  const std::vector<Trf_drawn_bar> bars = WRITE_STAT_PICTURE(f, "picture.png", error);

  EXPECT_TRUE(PartBars(bars, kStatPartDays).empty()) << BarsText(bars);
  EXPECT_EQ(10u, PartBars(bars, kStatPartLesson).size()) << BarsText(bars);
  EXPECT_EQ(4u, PartBars(bars, kStatPartStore).size()) << BarsText(bars);
}

TEST(StatPicture, AFileThatCannotBeWrittenIsReported) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, TwoLessons());
  const Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, T);
  std::string error;
  WRITE_STAT_PICTURE(f, "no/such/dir/picture.png", error);
  EXPECT_NE("", error);
}

// The picture goes through a temporary file: a disk that fills up on the
// way leaves the last picture whole, and nothing else behind.
TEST(StatPicture, AWriteThatFailsKeepsTheLastPictureWhole) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, TwoLessons());
  const Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, T);
  WriteFileBytes("picture.png", "the last picture");
  std::string error;
  {
    FileSizeLimit limit(1000);
    WRITE_STAT_PICTURE(f, "picture.png", error);
  }
  EXPECT_NE("", error);
  EXPECT_TRUE(SameBytes("the last picture", ReadFileBytes("picture.png")));
  EXPECT_TRUE(REMOVE_REPLACE_LEFTOVERS(".").empty());
}

// At every width from the least one up, every text of the picture (the
// legends among them) stands inside it, the bars spread over the width and
// today's column is the last one, inside the picture; the PNG has the width
// asked, and a width below the least one gives the least one.
TEST(StatPicture, EveryTextAndTodaysColumnStayInsideThePictureAtEveryWidth) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, TwoLessons());
  WriteFileBytes("lomek_journal", kJournal);
  const Trf_stat_figures f = STAT_FIGURES_OF_DAY(&s.book, T);  // today: 2025-08-23

  for (int width : {kStatMinWidth, 443, kStatPictureWidth, 900}) {
    const Trf_picture_size size = STAT_PICTURE_SIZE(f, width);
    ASSERT_EQ(width, size.width);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
    cairo_t* cr = cairo_create(surface);
    std::vector<Trf_drawn_text> texts;
    const std::vector<Trf_drawn_bar> bars = DRAW_STAT_FIGURES(cr, f, width, &texts);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    std::string all;
    for (const Trf_drawn_text& t : texts) {
      all += t.text + "\n";
      EXPECT_GE(t.left, 0) << "width " << width << ": \"" << t.text << "\"";
      EXPECT_LE(t.right, width) << "width " << width << ": \"" << t.text << "\"";
    }
    for (const char* legend : {"mean error score (answered)", "entries answered (%)", "30+  often wrong",
                               "stacked: the whole bar is the day's answers; skips not counted", "today"}) {
      EXPECT_NE(std::string::npos, all.find(std::string(legend) + "\n")) << "width " << width << ": " << legend;
    }
    // What each direction shows, on its own line when the line is narrow.
    for (const char* meaning : {"(question shown)\n", "(response shown)\n"}) {
      EXPECT_NE(std::string::npos, all.find(meaning)) << "width " << width << ": " << meaning << all;
    }

    double rightmost_day = 0;
    for (const Trf_drawn_bar& b : bars) {
      EXPECT_GE(b.left, 0) << width << " " << BarText(b);
      EXPECT_LE(b.right, width) << width << " " << BarText(b);
      if (b.part == kStatPartDays) rightmost_day = std::max(rightmost_day, b.right);
    }
    double today_right = 0;
    for (const Trf_drawn_bar& b : bars) {
      if (b.part == kStatPartDays && b.label == "2025-08-23") today_right = std::max(today_right, b.right);
    }
    EXPECT_EQ(rightmost_day, today_right) << "width " << width << "\n" << BarsText(bars);
    // The chart reaches across the picture, to the right margin's room.
    EXPECT_GT(today_right, width - 40) << "width " << width;

    std::string error;
    WRITE_STAT_PICTURE(f, "picture.png", error, width);
    ASSERT_EQ("", error);
    EXPECT_EQ(width, PngSize(ReadFileBytes("picture.png")).first);
  }
  EXPECT_EQ(kStatMinWidth, STAT_PICTURE_SIZE(f, 120).width);
}

// ---- In the main window ----

class StatWindow : public WindowTest {
 protected:
  void Type(const std::string& utf8) {
    gtk_entry_set_text(GTK_ENTRY(book().entry_book), utf8.c_str());
    gtk_widget_activate(book().entry_book);
    HANDLE_PENDING_EVENTS();
  }

  // The pane's picture drawn on the screen: its expose handled now.
  const std::vector<Trf_drawn_bar>* DrawnInPane() {
    GtkWidget* picture = PANE_STAT_PICTURE(&book());
    if (picture == nullptr) return nullptr;
    gtk_widget_queue_draw(picture);
    gdk_window_process_all_updates();
    HANDLE_PENDING_EVENTS();
    return STAT_BARS_DRAWN(picture);
  }

  std::string PaneText() {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(book().text_view));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::string s = text;
    g_free(text);
    return s;
  }
};

TEST_F(StatWindow, StatDuringADrillAsksToRecordThenShowsAndWritesThePicture) {
  StartLomek();  // de (three entries), em (none), es (one)
  gtk_window_present(GTK_WINDOW(book().pWindow));
  Press(1);
  Press(1);
  ASSERT_EQ(3, book().start_lesson);
  Press(1);  // reveal the first card
  Press(1);  // right
  answer_ = Dialog_answer::yes;

  Type("!stat");

  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(Dialog_kind::question_record, asked_[0].kind);
  EXPECT_EQ(1, book().ilesson);
  EXPECT_EQ(0, book().start_lesson);

  // The bars of the file and of the pane: the answer just recorded.
  const Trf_stat_figures f = STAT_FIGURES(&book());
  const Trf_picture_size size = STAT_PICTURE_SIZE(f, STAT_PANE_WIDTH(&book()));
  EXPECT_EQ(std::make_pair(static_cast<long>(size.width), static_cast<long>(size.height)),
            PngSize(ReadFileBytes("lomek_stat.png")));
  const std::vector<Trf_drawn_bar>* drawn = DrawnInPane();
  ASSERT_NE(nullptr, drawn);
  EXPECT_EQ(Texts({Bar(1, "Q->R", kSeriesNever, 2), Bar(1, "Q->R", "1-9", 1), Bar(1, "Q->R", "10-19", 0),
                   Bar(1, "Q->R", "20-29", 0), Bar(1, "Q->R", "30+", 0), Bar(1, "R->Q", kSeriesNever, 3),
                   Bar(1, "R->Q", "1-9", 0), Bar(1, "R->Q", "10-19", 0), Bar(1, "R->Q", "20-29", 0),
                   Bar(1, "R->Q", "30+", 0)}),
            PartBars(*drawn, kStatPartLesson))
      << BarsText(*drawn);
  // The answer just marked went into the journal: today's one right answer.
  char today[16];
  const time_t now = time(nullptr);
  strftime(today, sizeof today, "%Y-%m-%d", localtime(&now));
  EXPECT_EQ(Texts({Bar(2, today, kSeriesRight, 1), Bar(2, today, kSeriesWrong, 0)}), PartBars(*drawn, kStatPartDays))
      << BarsText(*drawn);
  EXPECT_EQ(Texts({Bar(3, "de", kSeriesAnswered, 100.0 / 3), Bar(3, "de", kSeriesMeanError, 1),
                   Bar(3, "em", kSeriesAnswered, 0), Bar(3, "em", kSeriesMeanError, 0),
                   Bar(3, "es", kSeriesAnswered, 0), Bar(3, "es", kSeriesMeanError, 0)}),
            PartBars(*drawn, kStatPartStore))
      << BarsText(*drawn);
  std::string error;
  EXPECT_EQ(Texts(WRITE_STAT_PICTURE(f, "again.png", error)), Texts(*drawn));
}

// The picture takes the text pane's width (what the pane shows across, less
// the text view's margins), the file too, and today's column is drawn
// inside it, with no horizontal scroll bar; when the divider moves, the
// picture follows the pane.
TEST_F(StatWindow, ThePictureAndItsFileTakeThePanesWidthAndFollowIt) {
  StartLomek();
  gtk_window_present(GTK_WINDOW(book().pWindow));
  Press(1);
  Press(1);
  Press(1);  // reveal the first card
  Press(1);  // right: today has an answer
  answer_ = Dialog_answer::yes;
  Type("!stat");
  GtkWidget* picture = PANE_STAT_PICTURE(&book());
  ASSERT_NE(nullptr, picture);

  GtkAdjustment* shown = gtk_viewport_get_hadjustment(GTK_VIEWPORT(gtk_widget_get_parent(book().v2_page)));
  GtkWidget* bar = gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(book().scroll2_page));
  auto pane_width = [&] {
    return static_cast<int>(gtk_adjustment_get_page_size(shown)) - kTextLeftMargin - kTextRightMargin;
  };
  auto fits = [&] {
    GtkAllocation a;
    gtk_widget_get_allocation(picture, &a);
    return a.width == pane_width() && !gtk_widget_get_visible(bar);
  };
  auto picture_width = [&] {
    GtkAllocation a;
    gtk_widget_get_allocation(picture, &a);
    return a.width;
  };
  ASSERT_TRUE(POLL_UNTIL(fits)) << "picture " << picture_width() << ", pane " << pane_width();
  EXPECT_GE(pane_width(), kStatMinWidth);
  EXPECT_EQ(picture_width(), PngSize(ReadFileBytes(kStatPictureFile)).first);

  char today[16];
  const time_t now = time(nullptr);
  strftime(today, sizeof today, "%Y-%m-%d", localtime(&now));
  const std::vector<Trf_drawn_bar>* drawn = DrawnInPane();
  ASSERT_NE(nullptr, drawn);
  bool today_seen = false;
  for (const Trf_drawn_bar& b : *drawn) {
    if (b.part != kStatPartDays || b.label != today) continue;
    today_seen = true;
    EXPECT_LE(b.right, picture_width()) << BarText(b);
    EXPECT_GT(b.right, b.left) << BarText(b);
  }
  EXPECT_TRUE(today_seen) << BarsText(*drawn);

  const int before = pane_width();
  gtk_paned_set_position(GTK_PANED(book().hpaned), gtk_paned_get_position(GTK_PANED(book().hpaned)) - 150);
  EXPECT_TRUE(POLL_UNTIL([&] { return pane_width() > before + 100 && fits(); }))
      << "picture " << picture_width() << ", pane " << pane_width() << ", before " << before;
}

TEST_F(StatWindow, ClrRemovesThePictureAndReDrShowsTheLessonTextAgain) {
  StartLomek();
  gtk_window_present(GTK_WINDOW(book().pWindow));
  Type("!stat");
  ASSERT_NE(nullptr, PANE_STAT_PICTURE(&book()));
  EXPECT_EQ(1, book().ilesson);
  EXPECT_TRUE(asked_.empty());

  cback_clr_butt(nullptr, &book());
  HANDLE_PENDING_EVENTS();
  EXPECT_EQ(nullptr, PANE_STAT_PICTURE(&book()));
  EXPECT_EQ("", PaneText());

  Type("!stat");
  ASSERT_NE(nullptr, PANE_STAT_PICTURE(&book()));
  cback_redr_butt(nullptr, &book());
  HANDLE_PENDING_EVENTS();
  EXPECT_EQ(nullptr, PANE_STAT_PICTURE(&book()));
  EXPECT_NE(std::string::npos, PaneText().find("Der Hund und die Katze.")) << PaneText();
}

// A picture file that cannot be written (here a directory holds its name,
// which no rename replaces, whoever runs the test): the pane says so on a
// line above the picture, which is drawn all the same.
TEST_F(StatWindow, APictureThatCannotBeWrittenIsShownUnderALineSayingSo) {
  StartLomek();
  gtk_window_present(GTK_WINDOW(book().pWindow));
  ASSERT_EQ(0, mkdir(kStatPictureFile, 0777));

  Type("!stat");
  EXPECT_EQ(STAT_NOT_WRITTEN_NOTE(g_strerror(EISDIR)) + "\n", PaneText());
  EXPECT_EQ("The picture could not be written to lomek_stat.png (Is a directory): it is only shown here.",
            STAT_NOT_WRITTEN_NOTE("Is a directory"));
  const std::vector<Trf_drawn_bar>* drawn = DrawnInPane();
  ASSERT_NE(nullptr, drawn);
  EXPECT_EQ(10u, PartBars(*drawn, kStatPartLesson).size()) << BarsText(*drawn);
  EXPECT_TRUE(REMOVE_REPLACE_LEFTOVERS(".").empty());

  // Once the file can be written, the line is gone.
  ASSERT_EQ(0, rmdir(kStatPictureFile));
  Type("!stat");
  EXPECT_EQ("", PaneText());
  EXPECT_NE(nullptr, PANE_STAT_PICTURE(&book()));
  EXPECT_EQ(STAT_PANE_WIDTH(&book()), PngSize(ReadFileBytes(kStatPictureFile)).first);
}

}  // namespace

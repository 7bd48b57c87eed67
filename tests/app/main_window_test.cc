// The main window as main builds it: its widgets and sizes, the session
// state file written by Quit and read at the next start, and closing the
// window through the window manager, which must not lose a running drill.
#include "app/main_window.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>

#include <ctime>

#include "app/session_state.h"
#include "drill/card_pane.h"
#include "store/stat_line.h"
#include "support/gui_support.h"
#include "util/day_number.h"

namespace {

using MainWindow = WindowTest;

// Runs the GTK main loop with `action` called once it runs; fails when the
// loop has not ended after a few seconds. True when the loop ended by
// itself.
bool RunMainLoop(void (*action)(Trf_book*), Trf_book* book) {
  // Both callbacks get the address of this local, so neither source may outlive the call. The idle
  // source drops itself after one run, and the timeout either fires or is removed below.
  struct Run {
    void (*action)(Trf_book*);
    Trf_book* book;
    bool timed_out = false;
  } run{action, book};
  // The action is queued rather than called directly because gtk_main_quit needs a running loop to
  // end. Returning FALSE removes the source, so the action runs once.
  guint idle = g_idle_add(
      [](gpointer data) -> gboolean {
        Run* r = static_cast<Run*>(data);
        r->action(r->book);
        return FALSE;
      },
      &run);
  // Without this five second limit, an action that fails to end the loop would hang the whole test
  // program. It ends the loop itself and leaves the mark that turns the result into false.
  guint timeout = g_timeout_add(
      5000,
      [](gpointer data) -> gboolean {
        static_cast<Run*>(data)->timed_out = true;
        gtk_main_quit();
        return FALSE;
      },
      &run);
  gtk_main();
  // A timeout that has fired is already gone, and removing it again would make GLib complain. One
  // that has not fired must go now, or a later main loop would run it on a dead stack frame.
  if (!run.timed_out) g_source_remove(timeout);
  (void)idle;
  return !run.timed_out;
}

// The window manager's close: a delete event on the window, through the
// event queue.
void CloseThroughWindowManager(Trf_book* book) {
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  // gdk_event_free gives up a reference on the event's window, so the event needs one of its own.
  // Without it the book's window would lose a reference it still relies on.
  event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(book->pWindow)));
  event->any.send_event = TRUE;
  // The queue takes a copy of the event, which is why the original is freed here right after.
  gdk_event_put(event);
  gdk_event_free(event);
}

// The QR statistics line of the entry whose line begins with `head`.
std::string QRLineOf(const std::string& stats, const std::string& head) {
  // The line break in front of the head ties the match to the start of a line, so the same text in
  // mid-line is not taken. An entry on the very first line of the text is not found for the same
  // reason.
  size_t at = stats.find("\r\n" + head);
  if (at == std::string::npos) return "<no entry " + head + ">";
  // The search starts past the break that precedes the head, finds the end of the head's line and
  // steps over it. With "\r\n#a\r\nQR\r\n", at is 0, the next break is at 4, qr is 6 and the two
  // characters up to the break at 8 are returned.
  size_t qr = stats.find("\r\n", at + 2) + 2;
  return stats.substr(qr, stats.find("\r\n", qr) - qr);
}

// Each line keeps its newline, so the tests also check how lines end. Text after the last newline
// is dropped: "a\nb" gives the single line "a\n". An empty file gives no lines.
std::vector<std::string> StateLines() {
  std::string text = ReadFileBytes(kStateFile);
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
    lines.push_back(text.substr(from, at - from + 1));
    from = at + 1;
  }
  return lines;
}

TEST_F(MainWindow, WithoutAStateFileItOpensAtTheConfiguredSize) {
  StartLomek();
  GtkWindow* window = GTK_WINDOW(book().pWindow);
  int w = 0, h = 0;
  // The default size is what the program asked for. The window's current size could differ, since
  // a window manager may change it.
  gtk_window_get_default_size(window, &w, &h);
  EXPECT_EQ(1100, w);
  EXPECT_EQ(800, h);
  EXPECT_EQ(600, gtk_paned_get_position(GTK_PANED(book().hpaned)));
  EXPECT_TRUE(gtk_window_get_resizable(window));
  EXPECT_EQ(GTK_SHADOW_IN, gtk_frame_get_shadow_type(GTK_FRAME(book().frame1)));
  EXPECT_EQ(50, gtk_entry_get_max_length(GTK_ENTRY(book().entry_book)));
  EXPECT_EQ(book().style, gtk_widget_get_style(book().entry_book));
  EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(book().text_view)));

  struct Expected {
    const char* label;
    const char* name;
  };
  for (const Expected& e : {Expected{"Quit", "buttonruz"}, Expected{"Prev", "buttonnoir"},
                            Expected{"Next", "buttonnoir"}, Expected{"<)))", "buttonnoir"},
                            Expected{"Q->R", "buttonnoir"}, Expected{"  Question / Response ", "buttonyellow"}}) {
    GtkWidget* button = DrillButton(e.label);
    // The assertion leaves the test on a missing button, before the null pointer reaches the name
    // lookup.
    ASSERT_NE(nullptr, button) << e.label;
    EXPECT_STREQ(e.name, gtk_widget_get_name(button)) << e.label;
  }
  // Pointers are compared here: the book's fields must refer to the very buttons in the window,
  // because other code changes labels and sends presses through those fields.
  EXPECT_EQ(book().Button1, DrillButton("  Question / Response "));
  EXPECT_EQ(book().button_qr, DrillButton("Q->R"));
  EXPECT_EQ(book().button_sound, DrillButton("<)))"));
  EXPECT_EQ(1, book().ilesson);
  EXPECT_EQ(1, book().sens_qr);
  EXPECT_EQ(1, book().start_lesson);
  EXPECT_EQ(1, book().active);
  EXPECT_TRUE(GTK_WIDGET_VISIBLE(book().pWindow));
}

// The window carries lomek's icon, the same picture as the PNG that is
// installed for the menu.
TEST_F(MainWindow, TheWindowShowsLomeksIcon) {
  StartLomek();
  GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(book().pWindow));
  ASSERT_NE(nullptr, icon);
  const char* src = std::getenv("LOMEK_SOURCE_DIR");
  ASSERT_NE(nullptr, src);
  GdkPixbuf* file = gdk_pixbuf_new_from_file((std::string(src) + "/packaging/lomek.png").c_str(), nullptr);
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(48, gdk_pixbuf_get_width(icon));
  EXPECT_EQ(48, gdk_pixbuf_get_height(icon));
  // Row stride and height must agree first, since the byte count below is taken from the icon and
  // then used to read both pixel buffers.
  ASSERT_EQ(gdk_pixbuf_get_rowstride(file), gdk_pixbuf_get_rowstride(icon));
  ASSERT_EQ(gdk_pixbuf_get_height(file), gdk_pixbuf_get_height(icon));
  const size_t bytes = static_cast<size_t>(gdk_pixbuf_get_rowstride(icon)) * gdk_pixbuf_get_height(icon);
  EXPECT_TRUE(SameBytes(std::string(reinterpret_cast<const char*>(gdk_pixbuf_get_pixels(file)), bytes),
                        std::string(reinterpret_cast<const char*>(gdk_pixbuf_get_pixels(icon)), bytes)));
  // The picture loaded from the file belongs to this test, while the icon is still owned by the
  // window and is not released.
  g_object_unref(file);
}

TEST_F(MainWindow, TheConfigurationGivesTheSizeAndTheDivider) {
  // The extra settings must be in place before the start, which is when the sizes are taken up.
  // All three values differ from the 1100, 800 and 600 seen without them, so a setting that was
  // ignored would show.
  extra_conf_ = "Horiz_pix_total :> 900 <:\nVerti_pix_total :> 700 <:\nWidth_pix_vocab :> 400 <:\n";
  StartLomek();
  int w = 0, h = 0;
  gtk_window_get_default_size(GTK_WINDOW(book().pWindow), &w, &h);
  EXPECT_EQ(900, w);
  EXPECT_EQ(700, h);
  EXPECT_EQ(400, gtk_paned_get_position(GTK_PANED(book().hpaned)));
}

// Lesson, direction and divider are each moved off their starting values (1 to 2, 1 to 2, 600 to
// 555) before Quit. After the restart, a value that came from the configuration instead of the
// state file would therefore fail the test.
TEST_F(MainWindow, QuitWritesTheStateFileAndTheNextStartTakesItUp) {
  StartLomek();
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  PRESS_BUTTON(book().button_qr, 1);  // before the drill: at once
  ASSERT_EQ(2, book().sens_qr);
  gtk_paned_set_position(GTK_PANED(book().hpaned), 555);
  // Pending events are worked off first so that the position and size read next have settled and
  // match what Quit writes.
  HANDLE_PENDING_EVENTS();
  int x = 0, y = 0, w = 0, h = 0;
  gtk_window_get_position(GTK_WINDOW(book().pWindow), &x, &y);
  gtk_window_get_size(GTK_WINDOW(book().pWindow), &w, &h);
  gtk_button_clicked(GTK_BUTTON(DrillButton("Quit")));
  EXPECT_TRUE(asked_.empty()) << "no drill ran";
  std::vector<std::string> lines = StateLines();
  ASSERT_EQ(6u, lines.size()) << ReadFileBytes(kStateFile);
  EXPECT_EQ("  2    Last lesson\n", lines[0]);
  EXPECT_EQ("  2   Sense of Q and R \n", lines[1]);
  EXPECT_EQ("  " + std::to_string(x) + "  " + std::to_string(y) + "   Position of main window left upper corner\n",
            lines[2]);
  EXPECT_EQ("  " + std::to_string(w) + "  " + std::to_string(h) + "   Size of main window width height\n", lines[3]);
  EXPECT_EQ("  555   Width of book window \n", lines[4]);
  EXPECT_EQ(book().G_dozevo->st_lesson + "\n", lines[5]);

  RestartLomek();
  EXPECT_FALSE(FileExists(kStateFile)) << "read once and deleted";
  EXPECT_EQ(2, book().ilesson);
  EXPECT_TRUE(PaneHas("Confirm display of lesson 2")) << PaneText();
  EXPECT_EQ(2, book().sens_qr);
  EXPECT_EQ("R->Q", ButtonLabel(book().button_qr));
  int w2 = 0, h2 = 0;
  gtk_window_get_default_size(GTK_WINDOW(book().pWindow), &w2, &h2);
  EXPECT_EQ(w, w2);
  EXPECT_EQ(h, h2);
  EXPECT_EQ(555, gtk_paned_get_position(GTK_PANED(book().hpaned)));

  // A second start after one Quit finds no state file.
  RestartLomek();
  // The first restart consumed the file, and no Quit wrote a new one, so lesson and direction fall
  // back to their starting values.
  EXPECT_EQ(1, book().ilesson);
  EXPECT_EQ("Q->R", ButtonLabel(book().button_qr));
}

TEST_F(MainWindow, AStateFileOlderThanTheConfigurationGivesLessonOne) {
  StartLomek();
  // The file is written after the first start because a start deletes the state file it reads. The
  // short words P, S and W in place of the usual descriptions show that the numbers alone matter.
  WriteFileBytes(kStateFile,
                 "  3    Last lesson\n  2   Sense of Q and R \n  10  20   P\n  700  500   S\n  300   W\n");
  const time_t now = time(nullptr);
  // The first element is the access time and the second the modification time. Fifty seconds back
  // makes the state file older than the configuration.
  struct timespec times[2] = {{now - 50, 0}, {now - 50, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, kStateFile, times, 0));
  RestartLomek();
  // Age costs just the lesson number, since an edited configuration may have renumbered the
  // lessons: the stored 3 becomes 1. Direction, window size and divider are still taken from the
  // file.
  EXPECT_EQ(1, book().ilesson);
  EXPECT_EQ(2, book().sens_qr);
  int w = 0, h = 0;
  gtk_window_get_default_size(GTK_WINDOW(book().pWindow), &w, &h);
  EXPECT_EQ(700, w);
  EXPECT_EQ(500, h);
  EXPECT_EQ(300, gtk_paned_get_position(GTK_PANED(book().hpaned)));
}

TEST_F(MainWindow, ALessonBeyondTheListStartsAtLessonOne) {
  StartLomek();
  // Lesson 9 lies past the end of the list and must not be used as an index. The file also stops
  // after two lines, so it gives no position or size.
  WriteFileBytes(kStateFile, "  9    Last lesson\n  1   Sense of Q and R \n");
  RestartLomek();
  EXPECT_EQ(1, book().ilesson);
  EXPECT_TRUE(PaneHas("Confirm display of lesson 1")) << PaneText();
  Press(1);
  EXPECT_EQ(2, book().start_lesson) << "its second page can be shown";
}

TEST_F(MainWindow, QuitDuringADrillOffersToRecordItAndEndsTheMainLoop) {
  StartLomek();
  Press(1);
  Press(1);
  Press(1);
  Press(3);  // entry 1 wrong
  // The answer has to be set before the loop runs, because the record question is asked from
  // inside the quit call.
  answer_ = Dialog_answer::yes;
  EXPECT_TRUE(RunMainLoop([](Trf_book* b) { ON_QUIT(nullptr, b); }, &book()));
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ("Voulez-vous enregistrer la le\xE7on 1 ?", asked_[0].text);
  // The values are the right count, the wrong count, the day of the last right answer and the day
  // of the last wrong one. One wrong answer today gives 0, 1, 0, today; the next test's right
  // answer gives 1, 0, today, 0.
  EXPECT_EQ(STAT_LINE_FROM_VALUES(0, 1, 0, DIFF_JOUR()), QRLineOf(Stats("de.txt"), "#der Hund *de "));
  ASSERT_EQ(6u, StateLines().size());
  EXPECT_EQ("  1    Last lesson\n", StateLines()[0]);
}

TEST_F(MainWindow, ClosingTheWindowDuringADrillOffersToRecordItLikeQuit) {
  StartLomek();
  Press(1);
  Press(1);
  Press(1);
  Press(1);  // entry 1 right
  answer_ = Dialog_answer::yes;
  EXPECT_TRUE(RunMainLoop(CloseThroughWindowManager, &book())) << "the main loop ended";
  ASSERT_EQ(1u, asked_.size()) << "the record question was asked";
  EXPECT_EQ(Dialog_kind::question_record, asked_[0].kind);
  EXPECT_EQ(STAT_LINE_FROM_VALUES(1, 0, DIFF_JOUR(), 0), QRLineOf(Stats("de.txt"), "#der Hund *de "));
  std::vector<std::string> lines = StateLines();
  ASSERT_EQ(6u, lines.size());
  EXPECT_EQ("  1    Last lesson\n", lines[0]);
  EXPECT_NE(nullptr, book().pWindow);
  // GTK destroys a window whose delete event is not handled, so this shows that the close was
  // taken over and the pointer in the book still refers to a live widget.
  EXPECT_TRUE(GTK_IS_WINDOW(book().pWindow)) << "the window stays until the process ends";
}

TEST_F(MainWindow, ClosingTheWindowBeforeADrillAsksNothingAndSavesTheState) {
  StartLomek();
  gtk_button_clicked(GTK_BUTTON(DrillButton("Prev")));
  EXPECT_TRUE(RunMainLoop(CloseThroughWindowManager, &book()));
  EXPECT_TRUE(asked_.empty());
  ASSERT_EQ(6u, StateLines().size());
  // Prev from lesson 1 wraps round to the last of the three lessons, and closing stores that
  // number although no drill was started.
  EXPECT_EQ("  3    Last lesson\n", StateLines()[0]);
}

TEST_F(MainWindow, AStateFileThatCannotBeWrittenStillEndsTheMainLoop) {
  StartLomek();
  mkdir(kStateFile, 0755);  // a directory in the file's place
  EXPECT_TRUE(RunMainLoop([](Trf_book* b) { ON_QUIT(nullptr, b); }, &book()));
  // The log is still open in this process, so its buffered text must be flushed before the file is
  // read back.
  std::fflush(book().fp_log);
  EXPECT_NE(std::string::npos,
            ReadFileBytes("lomek_log").find("ON_QUIT the session state file Lomek_last_state cannot be written"));
}

// A disk that fills up while the lesson copies are refreshed: the drill
// runs on the old copy, and once the window is up one message box names
// the lesson. A limit on the size of written files stands for the full
// disk (it holds for root too).
TEST_F(MainWindow, ACopyThatCannotBeRefreshedIsNamedOnceTheWindowIsUp) {
  StartLomek();
  EXPECT_TRUE(asked_.empty());
  const std::string old_copy = ReadFileBytes("CPY/de.txt");
  EndLomek();

  const time_t now = time(nullptr);
  // The copy is oldest, the index newer and the lesson newest, so the next start finds the copy
  // out of date and tries to refresh it.
  SetMtime("CPY/de.txt", now - 20000);
  SetMtime("IDX1/idx1_de.txt", now - 10000);
  std::string longer = THREE_LESSONS()[0].text;
  // The added entries are 17 to 19 bytes each, 7490 bytes in all, which is well over the 4096 byte
  // limit set below.
  for (int i = 0; i < 400; i++) longer += "# w" + std::to_string(i) + " *\nQ> q\nR> r\n";
  WriteFileBytes("lessons/de.txt", longer);
  SetMtime("lessons/de.txt", now - 100);

  constexpr rlim_t kFullDiskBytes = 4096;  // the new copy is longer, the log shorter
  struct rlimit saved;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  struct rlimit full = saved;
  // Lowering the soft limit alone lets the process raise it again afterwards without special
  // rights.
  full.rlim_cur = kFullDiskBytes;
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that the program can handle.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &full));
  bool window_up_when_asked = false;
  SET_DIALOG_RESPONDER([this, &window_up_when_asked](const Dialog_request& request) {
    asked_.push_back(request);
    GtkWidget* window = start_ ? start_->book.pWindow : nullptr;
    window_up_when_asked = window != nullptr && gtk_widget_get_visible(window);
    return Dialog_answer::ok;
  });
  RestartLomek();
  // Limit and handler are put back before the first assertion, as a failed ASSERT returns at once
  // and would leave later tests under the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);

  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(Dialog_kind::message_warning, asked_[0].kind);
  EXPECT_EQ("These lesson copies could not be refreshed; their drill uses the old text:\n"
            " lesson 1: lessons/de.txt\n",
            asked_[0].text);
  EXPECT_TRUE(window_up_when_asked) << "the box comes once the window is up";
  // The failed refresh must leave the old copy whole, neither cut short nor partly overwritten,
  // because the drill goes on using it.
  EXPECT_TRUE(SameBytes(old_copy, ReadFileBytes("CPY/de.txt")));
}

// A lesson that lomek.conf names and whose file is missing is left out,
// as before, and named in one warning box once the window is up; a start
// with every lesson there shows none.
TEST_F(MainWindow, LessonsWhoseFileIsMissingAreNamedOnceTheWindowIsUp) {
  StartLomek();
  EXPECT_TRUE(asked_.empty());
  // Two of the five names have no file, one at the head of the list and one in the middle, so both
  // places are covered.
  WriteFileBytes("lomek.conf",
                 "Pages :> lessons/gone.txt lessons/de.txt lessons/empty.txt lessons/old.txt "
                 "lessons/es.txt <:\n");
  bool window_up_when_asked = false;
  SET_DIALOG_RESPONDER([this, &window_up_when_asked](const Dialog_request& request) {
    asked_.push_back(request);
    GtkWidget* window = start_ ? start_->book.pWindow : nullptr;
    window_up_when_asked = window != nullptr && gtk_widget_get_visible(window);
    return Dialog_answer::ok;
  });
  RestartLomek();

  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(Dialog_kind::message_warning, asked_[0].kind);
  gchar* cwd = g_get_current_dir();
  EXPECT_EQ(std::string("lomek.conf in ") + cwd +
                " names lessons whose file is missing; they are left out of the lesson list, and "
                "the lessons after them are numbered without them:\n"
                " lessons/gone.txt\n lessons/old.txt\n"
                "Correct the names in lomek.conf or put the files back, then start lomek again.",
            asked_[0].text);
  g_free(cwd);
  EXPECT_TRUE(window_up_when_asked) << "the box comes once the window is up";
  // Five names less the two missing ones leave three, in their old order. The last lesson is thus
  // number 3 rather than 5, which is the renumbering the box warns about.
  EXPECT_EQ(3, book().nbt_lesson);
  EXPECT_EQ("lessons/de.txt lessons/empty.txt lessons/es.txt", start_->G_dozevo.st_lesson);
}

}  // namespace

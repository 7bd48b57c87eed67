// Time from a press on the answer button to the first paint of the card it
// brings, on a lesson of 5000 entries, in the real main window; compared
// with setting a bare GTK label to the same text and painting it; and,
// with typed answers on, the time from Return in the typed entry to the
// first paint of the comparison under the response. Runs
// under the display of DISPLAY, or starts its own Xvfb when none is set.
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench/bench_support.h"
#include "bench/window_support.h"
#include "drill/answer.h"
#include "drill/card_display.h"
#include "app/drill_keys.h"
#include "drill/drill_progress.h"
#include "drill/typed_view.h"
#include "util/i18n.h"

namespace {

constexpr int kEntries = 5000;     // a large lesson
constexpr int kMarkings = 12;      // timed presses (each followed by its pause)
constexpr double kPaintWaitSeconds = 2.0;  // a paint later than this counts as none
constexpr double kReleasePause = 1.0 / 3.0;

// The first paint of a label of the card pane whose text begins with
// `prefix`, once armed.
struct Paint_watch {
  GtkWidget* pane = nullptr;
  GtkWidget* label = nullptr;  // the baseline's label, watched instead of the pane
  std::string prefix;
  bool armed = false;
  Clock::time_point painted;
};
Paint_watch g_watch;

gboolean ON_EXPOSE(GSignalInvocationHint*, guint n, const GValue* values, gpointer) {
  if (!g_watch.armed || n < 1) return TRUE;
  GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
  if (object == nullptr || !GTK_IS_LABEL(object)) return TRUE;
  GtkWidget* widget = GTK_WIDGET(object);
  const bool watched = g_watch.label != nullptr ? widget == g_watch.label
                                                : g_watch.pane != nullptr && gtk_widget_is_ancestor(widget, g_watch.pane);
  if (!watched) return TRUE;
  const std::string text = gtk_label_get_text(GTK_LABEL(widget));
  if (text.compare(0, g_watch.prefix.size(), g_watch.prefix) != 0) return TRUE;
  g_watch.painted = Clock::now();
  g_watch.armed = false;
  return TRUE;
}

// Lets GTK work until the watched paint came, or kPaintWaitSeconds passed.
void WAIT_FOR_PAINT() {
  const Clock::time_point from = Clock::now();
  while (g_watch.armed && Seconds(from, Clock::now()) < kPaintWaitSeconds) gtk_main_iteration_do(FALSE);
}

// The bare GTK cost: a label of its own window set to a card's text and
// painted.
std::vector<double> BASELINE(int count) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* label = gtk_label_new("");
  gtk_container_add(GTK_CONTAINER(window), label);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 200);
  gtk_widget_show_all(window);
  HANDLE_BENCH_EVENTS();
  g_watch.label = label;
  std::vector<double> ms;
  for (int i = 0; i < count; i++) {
    g_watch.prefix = "Question  " + std::to_string(i + 1);
    g_watch.armed = true;
    const Clock::time_point from = Clock::now();
    gtk_label_set_text(GTK_LABEL(label), (g_watch.prefix + "   lesson=big   err=-1   mx=-1").c_str());
    WAIT_FOR_PAINT();
    if (!g_watch.armed) ms.push_back(Seconds(from, g_watch.painted) * 1e3);
  }
  g_watch.label = nullptr;
  gtk_widget_destroy(window);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  Trf_bench_display display;
  if (!OPEN_BENCH_DISPLAY("paint", &argc, &argv, display)) return 0;
  Trf_bench_dir dir("lomek_paint_bench");
  if (!dir.made) return 1;
  WRITE_BENCH_LESSON(kEntries, "paint benchmark");
  SET_DIALOG_RESPONDER([](const Dialog_request&) { return Dialog_answer::closed; });
  // The signal exists once the widget class does.
  g_type_class_unref(g_type_class_ref(GTK_TYPE_LABEL));
  g_signal_add_emission_hook(g_signal_lookup("expose-event", GTK_TYPE_WIDGET), 0, ON_EXPOSE, nullptr, nullptr);

  std::vector<double> press_ms;
  int missed = 0;
  std::vector<double> typed_ms;
  int typed_missed = 0;
  auto start = std::make_unique<Trf_start>();
  {
    QuietStdout quiet;
    START_LOMEK("./lomek.x", start.get());
    OPEN_MAIN_WINDOW(start.get());
    Trf_book& book = start->book;
    HANDLE_BENCH_EVENTS();
    g_watch.pane = book.v_page;

    g_release_pause_seconds = 0;
    PRESS(book.Button1, 1);  // second page
    PRESS(book.Button1, 1);  // the drill's first question
    for (int i = 0; i < kMarkings; i++) {
      g_release_pause_seconds = 0;
      PRESS(book.Button1, 1);  // reveal
      HANDLE_BENCH_EVENTS();
      g_release_pause_seconds = kReleasePause;
      g_watch.prefix = "Question  ";
      g_watch.armed = true;
      const Clock::time_point from = Clock::now();
      PRESS(book.Button1, 1);  // right: the next card
      WAIT_FOR_PAINT();
      if (g_watch.armed) {
        missed++;
        g_watch.armed = false;
      } else {
        press_ms.push_back(Seconds(from, g_watch.painted) * 1e3);
      }
    }

    // Typed answers on: Return in the entry, as the key handler gets it,
    // to the first paint of the comparison's verdict line.
    book.typed = 1;
    SHOW_DRILL_PROGRESS(&book);
    for (int i = 0; i < kMarkings; i++) {
      HANDLE_BENCH_EVENTS();
      gtk_entry_set_text(GTK_ENTRY(book.typed_entry), "a typed answer");
      GdkEventKey key = {};
      key.type = GDK_KEY_PRESS;
      key.window = gtk_widget_get_window(book.pWindow);
      key.keyval = GDK_Return;
      g_release_pause_seconds = kReleasePause;
      g_watch.prefix = _(kTypedWrongLine);
      g_watch.armed = true;
      const Clock::time_point from = Clock::now();
      callback_key_book(book.pWindow, &key, &book);
      WAIT_FOR_PAINT();
      if (g_watch.armed) {
        typed_missed++;
        g_watch.armed = false;
      } else {
        typed_ms.push_back(Seconds(from, g_watch.painted) * 1e3);
      }
      g_release_pause_seconds = 0;
      PRESS(book.Button1, 3);  // wrong: the next card
    }
    g_watch.pane = nullptr;
  }
  const std::vector<double> bare_ms = BASELINE(kMarkings);

  const double press = Median(press_ms);
  const double bare = Median(bare_ms);
  printf("lesson of %d entries, %d marked answers, release pause %.0f ms\n", kEntries, kMarkings,
         kReleasePause * 1e3);
  if (missed > 0) printf("presses whose card was not painted within %.0f s: %d\n", kPaintWaitSeconds, missed);
  printf("press to first paint of the new card (median): %.3f ms\n", press);
  printf("bare GTK label set and painted (median):       %.3f ms\n", bare);
  printf("ratio press / bare: %.1f\n", bare > 0 ? press / bare : 0.0);

  // lomek's own share: the press less what GTK needs to paint the text.
  printf("paint: %.3f ms (goal 5)\n", std::max(0.0, press - bare));
  if (typed_missed > 0) printf("typed answers whose comparison was not painted: %d\n", typed_missed);
  const double typed = Median(typed_ms);
  printf("typed answers, Return to first paint of the comparison (median): %.3f ms\n", typed);
  printf("typed paint: %.3f ms (goal 5)\n", std::max(0.0, typed - bare));
  return 0;
}

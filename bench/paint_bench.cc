// Time from a press on the answer button to the first paint of the card it
// brings, on a lesson of 5000 entries, in the real main window; compared
// with setting a bare GTK label to the same text and painting it. Runs
// under the display of DISPLAY, or starts its own Xvfb when none is set.
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench/bench_support.h"
#include "drill/answer.h"
#include "drill/card_display.h"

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

bool PRESS(GtkWidget* widget, int button) {
  GdkEventButton event = {};
  event.type = GDK_BUTTON_PRESS;
  event.window = gtk_widget_get_window(widget);
  event.send_event = TRUE;
  event.time = GDK_CURRENT_TIME;
  event.button = static_cast<guint>(button);
  gboolean handled = FALSE;
  g_signal_emit_by_name(widget, "button-press-event", &event, &handled);
  return handled == TRUE;
}

double MEDIAN(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void WRITE_FILE(const std::string& path, const std::string& text) {
  FILE* fp = fopen(path.c_str(), "wb");
  if (fp == nullptr) {
    perror(path.c_str());
    exit(1);
  }
  fwrite(text.data(), 1, text.size(), fp);
  fclose(fp);
}

void WRITE_LESSON() {
  mkdir("lessons", 0755);
  std::string text = "!# big\n";
  for (int i = 1; i <= kEntries; i++) {
    const std::string n = std::to_string(i);
    text += "# word " + n + " *\nQ> question " + n + "\nR> answer " + n + "\n";
  }
  WRITE_FILE("lessons/big.txt", text);
  WRITE_FILE("lomek.conf", "# paint benchmark\nPages :> lessons/big.txt <:\n");
}

// Starts Xvfb on a display it chooses; returns its process id, or -1.
pid_t START_XVFB() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    freopen("/dev/null", "w", stderr);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char number[32] = {};
  ssize_t got = read(fds[0], number, sizeof number - 1);
  close(fds[0]);
  if (got <= 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  number[strcspn(number, "\n")] = '\0';
  setenv("DISPLAY", (":" + std::string(number)).c_str(), 1);
  return pid;
}

// The bare GTK cost: a label of its own window set to a card's text and
// painted.
std::vector<double> BASELINE(int count) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* label = gtk_label_new("");
  gtk_container_add(GTK_CONTAINER(window), label);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 200);
  gtk_widget_show_all(window);
  while (gtk_events_pending()) gtk_main_iteration();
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
  pid_t xvfb = -1;
  const char* display = getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    xvfb = START_XVFB();
    if (xvfb < 0) {
      printf("paint: skipped (no DISPLAY and Xvfb could not be started)\n");
      return 0;
    }
  }
  if (gtk_init_check(&argc, &argv) != TRUE) {
    printf("paint: skipped (the display cannot be opened)\n");
    if (xvfb > 0) kill(xvfb, SIGTERM);
    return 0;
  }

  std::string dir_pattern = (std::filesystem::temp_directory_path() / "lomek_paint_bench_XXXXXX").string();
  if (mkdtemp(dir_pattern.data()) == nullptr) {
    perror("mkdtemp");
    return 1;
  }
  const std::string previous = std::filesystem::current_path().string();
  if (chdir(dir_pattern.c_str()) != 0) {
    perror("chdir");
    return 1;
  }
  WRITE_LESSON();
  SET_DIALOG_RESPONDER([](const Dialog_request&) { return Dialog_answer::closed; });
  // The signal exists once the widget class does.
  g_type_class_unref(g_type_class_ref(GTK_TYPE_LABEL));
  g_signal_add_emission_hook(g_signal_lookup("expose-event", GTK_TYPE_WIDGET), 0, ON_EXPOSE, nullptr, nullptr);

  std::vector<double> press_ms;
  int missed = 0;
  auto start = std::make_unique<Trf_start>();
  {
    QuietStdout quiet;
    START_LOMEK("./lomek.x", start.get());
    OPEN_MAIN_WINDOW(start.get());
    Trf_book& book = start->book;
    while (gtk_events_pending()) gtk_main_iteration();
    g_watch.pane = book.v_page;

    g_release_pause_seconds = 0;
    PRESS(book.Button1, 1);  // second page
    PRESS(book.Button1, 1);  // the drill's first question
    for (int i = 0; i < kMarkings; i++) {
      g_release_pause_seconds = 0;
      PRESS(book.Button1, 1);  // reveal
      while (gtk_events_pending()) gtk_main_iteration();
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
    g_watch.pane = nullptr;
  }
  const std::vector<double> bare_ms = BASELINE(kMarkings);

  const double press = MEDIAN(press_ms);
  const double bare = MEDIAN(bare_ms);
  printf("lesson of %d entries, %d marked answers, release pause %.0f ms\n", kEntries, kMarkings,
         kReleasePause * 1e3);
  if (missed > 0) printf("presses whose card was not painted within %.0f s: %d\n", kPaintWaitSeconds, missed);
  printf("press to first paint of the new card (median): %.3f ms\n", press);
  printf("bare GTK label set and painted (median):       %.3f ms\n", bare);
  printf("ratio press / bare: %.1f\n", bare > 0 ? press / bare : 0.0);

  if (chdir(previous.c_str()) != 0) perror("chdir");
  std::error_code ec;
  std::filesystem::remove_all(dir_pattern, ec);
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  // lomek's own share: the press less what GTK needs to paint the text.
  printf("paint: %.3f ms (goal 5)\n", std::max(0.0, press - bare));
  return 0;
}

// Pieces shared by the benchmarks that drive lomek's real main window: the
// display they run under (the one of DISPLAY, or an Xvfb of their own), a
// working directory of their own with one generated lesson, and a press on
// a button as GTK would deliver it.
#ifndef LOMEK_BENCH_WINDOW_SUPPORT_H
#define LOMEK_BENCH_WINDOW_SUPPORT_H

#include <gtk/gtk.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

// Starts Xvfb on a display it chooses and points DISPLAY at it; returns its
// process id, or -1.
inline pid_t START_XVFB() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    if (freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char number[32] = {};
  const ssize_t got = read(fds[0], number, sizeof number - 1);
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

// The display of a window benchmark; an Xvfb it started is ended with it.
struct Trf_bench_display {
  pid_t xvfb = -1;

  Trf_bench_display() = default;
  Trf_bench_display(const Trf_bench_display&) = delete;
  Trf_bench_display& operator=(const Trf_bench_display&) = delete;
  ~Trf_bench_display() {
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
  }
};

// Brings GTK up on DISPLAY, or on an Xvfb of its own (kept in `display`)
// when none is set. False after the line "<name>: skipped (...)" when
// there is no display to run on: the benchmark then ends with status 0.
inline bool OPEN_BENCH_DISPLAY(const char* name, int* argc, char*** argv, Trf_bench_display& display) {
  const char* set = getenv("DISPLAY");
  if (set == nullptr || *set == '\0') {
    display.xvfb = START_XVFB();
    if (display.xvfb < 0) {
      printf("%s: skipped (no DISPLAY and Xvfb could not be started)\n", name);
      return false;
    }
  }
  if (gtk_init_check(argc, argv) != TRUE) {
    printf("%s: skipped (the display cannot be opened)\n", name);
    return false;
  }
  return true;
}

// A fresh temporary directory, the current directory while it lives; then
// the one before is current again and the directory is removed.
struct Trf_bench_dir {
  std::string path;
  std::string previous;
  bool made = false;

  explicit Trf_bench_dir(const std::string& stem) {
    path = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
    if (mkdtemp(path.data()) == nullptr) {
      perror("mkdtemp");
      return;
    }
    previous = std::filesystem::current_path().string();
    if (chdir(path.c_str()) != 0) {
      perror("chdir");
      return;
    }
    made = true;
  }
  Trf_bench_dir(const Trf_bench_dir&) = delete;
  Trf_bench_dir& operator=(const Trf_bench_dir&) = delete;
  ~Trf_bench_dir() {
    if (!previous.empty() && chdir(previous.c_str()) != 0) perror("chdir");
    std::error_code ec;
    if (made) std::filesystem::remove_all(path, ec);
  }
};

inline void WRITE_BENCH_FILE(const std::string& path, const std::string& text) {
  FILE* fp = fopen(path.c_str(), "wb");
  if (fp == nullptr) {
    perror(path.c_str());
    exit(1);
  }
  fwrite(text.data(), 1, text.size(), fp);
  fclose(fp);
}

// The lesson "lessons/big.txt" of `entries` entries (entry "word <n>" with
// the sides "question <n>" and "answer <n>") and a configuration
// "lomek.conf" that names it alone, headed by the comment line `comment`,
// in the current directory.
inline void WRITE_BENCH_LESSON(int entries, const std::string& comment) {
  mkdir("lessons", 0755);
  std::string text = "!# big\n";
  for (int i = 1; i <= entries; i++) {
    const std::string n = std::to_string(i);
    text += "# word " + n + " *\nQ> question " + n + "\nR> answer " + n + "\n";
  }
  WRITE_BENCH_FILE("lessons/big.txt", text);
  WRITE_BENCH_FILE("lomek.conf", "# " + comment + "\nPages :> lessons/big.txt <:\n");
}

// A press of mouse button `button` on `widget`, sent as GTK delivers one
// to its "button-press-event" handlers; true when one handled it.
inline bool PRESS(GtkWidget* widget, int button) {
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

// Lets GTK handle everything pending.
inline void HANDLE_BENCH_EVENTS() {
  while (gtk_events_pending()) gtk_main_iteration();
}

#endif  // LOMEK_BENCH_WINDOW_SUPPORT_H

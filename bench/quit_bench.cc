// Time of quitting the real program: lomek.x runs on a store of its own (one
// lesson of 2,000 entries), a few cards are answered with the keys, then
// Ctrl+Q and Return at the record question, which records the drill and
// writes the session state file. Two spans are timed from the X server's
// side: from that Return to the main window's leaving the screen, and from
// there to the end of the process. Beside them, in the same run, the durable
// writes that quitting must make, done plainly: the statistics file and the
// session state file, each written to a temporary file, synced and renamed
// over a copy, and their directories synced. Medians of five quits; the time
// from the window's going to the end of the process is printed last. Runs
// under the display of DISPLAY, or starts its own Xvfb when none is set.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "bench/window_support.h"

namespace {

constexpr int kEntries = 2000;
constexpr int kCards = 3;  // cards answered before quitting
constexpr int kRuns = 5;   // each figure is the median of this many quits
constexpr double kGoalMs = 300;
// Longer than the pause after a press (a third of a second), during which
// a key would be dropped.
constexpr auto kKeyGap = std::chrono::milliseconds(400);
// Generous limits for the window, the question and the end to come.
constexpr auto kWaitLimit = std::chrono::seconds(30);
constexpr auto kPollStep = std::chrono::milliseconds(1);
constexpr const char* kProgram = LOMEK_PROGRAM;
constexpr const char* kStatFile = "IDX1/idx1_big.txt";
constexpr const char* kStateFile = "Lomek_last_state";
constexpr const char* kJournalFile = "lomek_journal";
constexpr const char* kProgramOutput = "lomek.out";

double Milliseconds(Clock::time_point from, Clock::time_point to) { return 1000 * Seconds(from, to); }

std::string READ_ALL(const std::string& path) {
  std::string bytes;
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) return bytes;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, fp)) > 0) bytes.append(buffer, n);
  fclose(fp);
  return bytes;
}

// Starts the program in the current directory (its working directory), its
// output to kProgramOutput and its sound to a null device.
pid_t START_PROGRAM() {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int fd = open(kProgramOutput, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
  }
  setenv("ALSA_CONFIG_PATH", "asound.conf", 1);
  execl(kProgram, kProgram, static_cast<char*>(nullptr));
  _exit(127);
}

// The process id that the top-level window `w` names (_NET_WM_PID), or -1.
long WINDOW_PID(Display* dpy, Window w) {
  const Atom pid_atom = XInternAtom(dpy, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(dpy, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
          Success &&
      data != nullptr) {
    // A 32-bit property comes back as an array of long.
    if (type == XA_CARDINAL && format == 32 && items == 1) pid = *reinterpret_cast<long*>(data);
  }
  if (data != nullptr) XFree(data);
  return pid;
}

// Window managers put each top-level window into a frame of their own:
// the windows are looked for this many levels below the root.
constexpr int kFrameDepth = 3;

// A mapped top-level window of process `pid` other than `other`, looked for
// under `parent` down to `depth` levels; None when there is none yet.
Window FIND_WINDOW_UNDER(Display* dpy, Window parent, pid_t pid, Window other, int depth) {
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = None;
  if (depth <= 0 || XQueryTree(dpy, parent, &root, &up, &children, &count) == 0) return None;
  for (unsigned int i = 0; i < count && found == None; i++) {
    if (children[i] == other) continue;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(dpy, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    found = WINDOW_PID(dpy, children[i]) == pid ? children[i]
                                                : FIND_WINDOW_UNDER(dpy, children[i], pid, other, depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

Window FIND_WINDOW(Display* dpy, pid_t pid, Window other) {
  return FIND_WINDOW_UNDER(dpy, DefaultRootWindow(dpy), pid, other, kFrameDepth);
}

// A window that stays None past kWaitLimit stops the benchmark.
Window WAIT_FOR_WINDOW(Display* dpy, pid_t pid, Window other, const char* what) {
  const Clock::time_point limit = Clock::now() + kWaitLimit;
  while (Clock::now() < limit) {
    const Window w = FIND_WINDOW(dpy, pid, other);
    if (w != None) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  fprintf(stderr, "quit bench: no %s appeared\n", what);
  return None;
}

// A press and release of `keysym` (with the modifiers `state`) sent to `w`,
// as a window system delivers a key to the window that has the focus.
void SEND_KEY(Display* dpy, Window w, KeySym keysym, unsigned int state = 0) {
  XKeyEvent event = {};
  event.display = dpy;
  event.window = w;
  event.root = DefaultRootWindow(dpy);
  event.subwindow = None;
  event.time = CurrentTime;
  event.x = event.y = event.x_root = event.y_root = 1;
  event.state = state;
  event.keycode = XKeysymToKeycode(dpy, keysym);
  event.same_screen = True;
  event.type = KeyPress;
  XSendEvent(dpy, w, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
  event.type = KeyRelease;
  XSendEvent(dpy, w, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
  XFlush(dpy);
}

// Waits for the main window `w` (selected for StructureNotify) to be
// unmapped or destroyed; its time, or nothing past kWaitLimit.
bool WAIT_WINDOW_GONE(Display* dpy, Window w, Clock::time_point* when) {
  const Clock::time_point limit = Clock::now() + kWaitLimit;
  while (Clock::now() < limit) {
    while (XPending(dpy) > 0) {
      XEvent event;
      XNextEvent(dpy, &event);
      if ((event.type == UnmapNotify && event.xunmap.window == w) ||
          (event.type == DestroyNotify && event.xdestroywindow.window == w)) {
        *when = Clock::now();
        return true;
      }
    }
    pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
    poll(&pfd, 1, 10);
  }
  return false;
}

// Waits for the process to end; its time and status, or false past
// kWaitLimit.
bool WAIT_END(pid_t pid, Clock::time_point* when, int* status) {
  const Clock::time_point limit = Clock::now() + kWaitLimit;
  while (Clock::now() < limit) {
    if (waitpid(pid, status, WNOHANG) == pid) {
      *when = Clock::now();
      return true;
    }
    std::this_thread::sleep_for(kPollStep);
  }
  return false;
}

struct Quit_times {
  double to_window_gone_ms = 0;
  double to_end_ms = 0;
};

void STOP_PROGRAM(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// One run of the program: a drill of kCards right answers, Ctrl+Q, Return
// at the record question. False when a step did not come or the files that
// quitting writes are not whole.
bool QUIT_ONCE(Display* dpy, Quit_times* times) {
  unlink(kStateFile);
  const pid_t pid = START_PROGRAM();
  if (pid < 0) return false;
  const Window main_window = WAIT_FOR_WINDOW(dpy, pid, None, "main window");
  if (main_window == None) {
    STOP_PROGRAM(pid);
    return false;
  }
  XSelectInput(dpy, main_window, StructureNotifyMask);
  std::this_thread::sleep_for(kKeyGap);
  // Two pages, then each card: reveal, right.
  std::vector<KeySym> keys = {XK_space, XK_space};
  for (int i = 0; i < kCards; i++) {
    keys.push_back(XK_space);
    keys.push_back(XK_1);
  }
  for (KeySym key : keys) {
    SEND_KEY(dpy, main_window, key);
    std::this_thread::sleep_for(kKeyGap);
  }
  SEND_KEY(dpy, main_window, XK_q, ControlMask);
  const Window question = WAIT_FOR_WINDOW(dpy, pid, main_window, "record question");
  if (question == None) {
    STOP_PROGRAM(pid);
    return false;
  }
  std::this_thread::sleep_for(kKeyGap);
  // What the server said of an earlier window of the same id is passed over.
  XSync(dpy, True);
  const Clock::time_point yes = Clock::now();
  SEND_KEY(dpy, question, XK_Return);
  Clock::time_point gone;
  Clock::time_point end;
  int status = 0;
  if (!WAIT_WINDOW_GONE(dpy, main_window, &gone) || !WAIT_END(pid, &end, &status)) {
    fprintf(stderr, "quit bench: the window or the process did not end\n");
    STOP_PROGRAM(pid);
    return false;
  }
  times->to_window_gone_ms = Milliseconds(yes, gone);
  times->to_end_ms = Milliseconds(gone, end);
  const std::string journal = READ_ALL(kJournalFile);
  const std::string recorded = "O\trecorded\n";  // the journal's last line once the drill is recorded
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || READ_ALL(kStateFile).empty() ||
      journal.size() < recorded.size() ||
      journal.compare(journal.size() - recorded.size(), recorded.size(), recorded) != 0) {
    fprintf(stderr, "quit bench: the quit did not end as it should (status %d); its output:\n%s", status,
            READ_ALL(kProgramOutput).c_str());
    return false;
  }
  return true;
}

// `bytes` written to a temporary file beside `target`, synced, renamed
// over it, and the directory synced.
bool PLAIN_DURABLE_WRITE(const std::string& target, const std::string& bytes) {
  const std::string temp = target + ".tmp";
  FILE* fp = fopen(temp.c_str(), "wb");
  if (fp == nullptr) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size() && fflush(fp) == 0 && fsync(fileno(fp)) == 0;
  ok = fclose(fp) == 0 && ok;
  ok = ok && rename(temp.c_str(), target.c_str()) == 0;
  const std::string dir = target.find('/') == std::string::npos ? "." : target.substr(0, target.rfind('/'));
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd < 0) return false;
  ok = fsync(dfd) == 0 && ok;
  close(dfd);
  return ok;
}

// The baseline: the statistics file and the session state file written
// durably, each over a copy of its own.
double PLAIN_QUIT_WRITES_MS() {
  const std::string stats = READ_ALL(kStatFile);
  const std::string state = READ_ALL(kStateFile);
  const Clock::time_point from = Clock::now();
  const bool ok = PLAIN_DURABLE_WRITE(std::string(kStatFile) + ".plain", stats) &&
                  PLAIN_DURABLE_WRITE(std::string(kStateFile) + ".plain", state);
  const double ms = Milliseconds(from, Clock::now());
  if (!ok) perror("plain durable writes");
  return ms;
}

}  // namespace

int main() {
  Trf_bench_display display;
  const char* set = getenv("DISPLAY");
  if (set == nullptr || *set == '\0') {
    display.xvfb = START_XVFB();
    if (display.xvfb < 0) {
      printf("quit: skipped (no DISPLAY and Xvfb could not be started)\n");
      return 0;
    }
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    printf("quit: skipped (the display cannot be opened)\n");
    return 0;
  }
  Trf_bench_dir dir("lomek_quit_bench");
  if (!dir.made) return 1;
  WRITE_BENCH_LESSON(kEntries, "quit benchmark");
  WRITE_BENCH_FILE("asound.conf", "pcm.!default { type null }\n");

  std::vector<double> to_gone;
  std::vector<double> to_end;
  std::vector<double> plain;
  for (int run = 0; run < kRuns; run++) {
    Quit_times times;
    if (!QUIT_ONCE(dpy, &times)) {
      XCloseDisplay(dpy);
      return 1;
    }
    to_gone.push_back(times.to_window_gone_ms);
    to_end.push_back(times.to_end_ms);
    plain.push_back(PLAIN_QUIT_WRITES_MS());
  }
  XCloseDisplay(dpy);

  printf("quit of a drill of %d cards on a lesson of %d entries, medians of %d:\n", kCards, kEntries, kRuns);
  printf("  plain durable writes of the statistics and state files  %8.2f ms\n", Median(plain));
  printf("  Return at the record question to the window gone         %8.2f ms\n", Median(to_gone));
  printf("  window gone to the end of the process                    %8.2f ms\n", Median(to_end));
  PrintValueResult("quit, window gone to process end", Median(to_end), "ms", kGoalMs);
  return 0;
}

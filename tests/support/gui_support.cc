// GTK, sound and the started window for the window tests.
#include "support/gui_support.h"

#include <alsa/asoundlib.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "app/main_window.h"
#include "drill/answer.h"
#include "drill/card_choice.h"
#include "drill/card_memory.h"
#include "drill/card_pane.h"
#include "drill/card_side.h"
#include "drill/progress_note.h"
#include "drill/typed_view.h"
#include "sound/sndfile_play.h"

namespace {

// The directory of the ALSA configurations; it lives as long as the
// program.
TempDir& SOUND_DIR() {
  // Made on the first call and not before, so later calls rewrite one file in the same directory.
  static TempDir dir;
  return dir;
}

void USE_ALSA_CONFIG(const std::string& text) {
  std::string path = SOUND_DIR().file("asound.conf");
  WriteFileBytes(path, text);
  // The last argument 1 replaces a value that the caller's environment already has.
  setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
  // Drops the configuration tree ALSA keeps in memory, so that the next ALSA call parses the file
  // just written.
  snd_config_update_free_global();
}

}  // namespace

bool GUI_READY() {
  // The initialiser runs once, so a false result stays too: setting DISPLAY later in the same
  // program changes nothing.
  static const bool ready = [] {
    SILENCE_SOUND();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    return gtk_init_check(nullptr, nullptr) == TRUE;
  }();
  return ready;
}

// The "!" makes this definition replace an earlier "default" instead of merging with it.
void SILENCE_SOUND() { USE_ALSA_CONFIG("pcm.!default {\n  type null\n}\n"); }

void NO_SOUND_DEVICE() { USE_ALSA_CONFIG("# no default device\n"); }

// The signal is emitted directly, past GDK's queue, so the handlers have finished on return. The
// event is never passed to gdk_event_free, so it borrows the window without a reference.
bool PRESS_BUTTON(GtkWidget* widget, int button) {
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

bool RETRY_UNTIL(const std::function<void()>& step, const std::function<bool()>& holds) {
  // Between two tries the loop lets the other programs run.
  constexpr gulong kPollMicroseconds = 2000;
  // A steady clock, so that setting the system time neither shortens nor stretches the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWindowWaitSeconds);
  for (;;) {
    step();
    HANDLE_PENDING_EVENTS();
    // Tested before the deadline, so `step` and `holds` run at least once, and a state reached in
    // a late last round still counts.
    if (holds()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    g_usleep(kPollMicroseconds);
  }
}

void KEY(GtkWidget* widget, guint keyval, guint state) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // gdk_event_free drops a reference to the window and frees the string, so the event needs its
  // own of both.
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = keyval;
  event->key.state = state;
  gchar text[8] = {};
  const gunichar c = gdk_keyval_to_unicode(keyval);
  // A key without a character gives 0 and leaves the text empty. "a" gives length 1, U+00E9 two
  // bytes and length 2.
  if (c >= 0x20 && (state & GDK_CONTROL_MASK) == 0) g_unichar_to_utf8(c, text);
  event->key.string = g_strdup(text);
  event->key.length = static_cast<gint>(strlen(text));
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  // The first key that yields `keyval` is taken; with none, the hardware code stays 0.
  if (gdk_keymap_get_entries_for_keyval(nullptr, keyval, &keys, &n) && n > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  }
  g_free(keys);
  // GDK queues a copy, so the original is freed here.
  gdk_event_put(event);
  gdk_event_free(event);
  HANDLE_PENDING_EVENTS();
}

// Leaves the default device alone: SILENCE_SOUND must have run before, as WindowTest::SetUp sees
// to. The list is written to the current directory.
void USE_TEST_SOUND_CARD() {
  WriteFileBytes("asound_cards", " 0 [Test           ]: test card\n");
  SET_SOUND_CARDS_FILE_FOR_TESTS("asound_cards");
}

void END_TEST_SOUND_CARD() {
  SET_SOUND_CARDS_FILE_FOR_TESTS(nullptr);
  SILENCE_SOUND();
}

void WRITE_TEST_WAV(const std::string& path) {
  SF_INFO info = {};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // On failure this leaves only this function; the caller goes on unless it checks for it.
  ASSERT_NE(nullptr, file) << sf_strerror(nullptr);
  // 400 samples at 8000 Hz last 0.05 seconds.
  std::vector<short> samples(400, 1000);
  sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
}

// Offsets count characters, not bytes. GTK reports an empty selection as none, so `from` equal to
// `to` gives false.
bool SELECTED(GtkWidget* entry, int from, int to) {
  gint start = 0;
  gint end = 0;
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &start, &end)) return false;
  return start == from && end == to;
}

bool POLL_UNTIL(const std::function<bool()>& done) {
  return RETRY_UNTIL([] {}, done);
}

std::vector<Test_lesson> THREE_LESSONS() {
  return {
      {"lessons/de.txt",
       "!# de\n"
       "####### Text\n"
       "Der Hund und die Katze.\n"
       "#######\n"
       "# der Hund * Q1\n"
       "Q> dog\n"
       "R> der Hund\n"
       "# die Katze *\n"
       "Q> cat\n"
       "R> die Katze\n"
       "# das Haus *\n"
       "Q> house\n"
       "R> das Haus\n"},
      {"lessons/empty.txt", "!# em\n####### Text\nNothing to learn yet.\n#######\n"},
      {"lessons/es.txt", "!# es\n# el perro *\nQ> dog\nR> el perro\n"},
  };
}

void WindowTest::SetUp() {
  // Returns from SetUp when there is no display; TearDown still runs, and EndLomek then finds no
  // `start_`.
  SKIP_WITHOUT_DISPLAY();
  // The drill's state outlives a window, so it is reset here lest one test's cards or answers
  // reach the next.
  CARD_MEMORY() = Trf_card_memory();
  ANSWER_MEMORY() = Trf_answer_memory();
  TAKE_PROGRESS_NOTES();
  FORGET_TYPED_ANSWER();
  g_release_pause_seconds = 0;
  g_card_random_seed = 7;
  SILENCE_SOUND();
  // `answer_` is read at each dialog, so a test can change it between two of them.
  SET_DIALOG_RESPONDER([this](const Dialog_request& request) {
    asked_.push_back(request);
    return answer_;
  });
}

void WindowTest::TearDown() {
  EndLomek();
  // The responder holds `this`, so it must go before the fixture does; it stays until the window
  // is closed.
  SET_DIALOG_RESPONDER({});
}

void WindowTest::StartLomek(const std::vector<Test_lesson>& lessons) {
  std::string pages = "Pages :>";
  for (const Test_lesson& lesson : lessons) {
    // Each path needs a "/": without one, `dir` would be the whole path and take the lesson file's
    // place. "lessons/de.txt" gives "lessons".
    std::string dir = lesson.path.substr(0, lesson.path.rfind('/'));
    mkdir(dir.c_str(), 0755);
    WriteFileBytes(lesson.path, lesson.text);
    pages += " " + lesson.path;
  }
  // `extra_conf_` must be set before this call and end with a newline, or its last line would run
  // into "Pages :>".
  WriteFileBytes("lomek.conf", "# lomek window test\n" + extra_conf_ + pages + " <:\n");
  RestartLomek();
}

void WindowTest::RestartLomek() {
  // The old run gives up its locks and log before the new one starts; the files stay, so
  // statistics carry over.
  EndLomek();
  start_ = std::make_unique<Trf_start>();
  START_LOMEK("./lomek.x", start_.get());
  BeforeWindow();
  OPEN_MAIN_WINDOW(start_.get());
  // Cleared should something destroy the window before the test ends.
  g_object_add_weak_pointer(G_OBJECT(start_->book.pWindow), reinterpret_cast<gpointer*>(&start_->book.pWindow));
}

void WindowTest::EndLomek() {
  if (!start_) return;
  Trf_book& b = start_->book;
  // The weak pointer makes pWindow null once the window is destroyed, so it is not destroyed
  // twice.
  if (b.pWindow != nullptr) gtk_widget_destroy(b.pWindow);
  // Events still pending are handled while the records exist; `start_`, which owns the book, is
  // freed last.
  HANDLE_PENDING_EVENTS();
  RELEASE_LESSON_COPY(&b);
  if (b.fp_log != nullptr) std::fclose(b.fp_log);
  RELEASE_LOCKS(start_.get());
  start_.reset();
}

std::vector<std::string> WindowTest::Pane() {
  std::vector<std::string> lines;
  for (int i = 0; i < book().nb_line; i++) {
    GtkWidget* label = book().wbutton[i];
    lines.push_back(label != nullptr ? gtk_label_get_text(GTK_LABEL(label)) : "<none>");
  }
  return lines;
}

std::string WindowTest::PaneText() {
  std::string text;
  for (const std::string& line : Pane()) text += "[" + line + "]\n";
  return text;
}

bool WindowTest::PaneHas(const std::string& line) {
  for (const std::string& shown : Pane()) {
    if (shown == line) return true;
  }
  return false;
}

void WindowTest::Press(int button) { PRESS_BUTTON(book().Button1, button); }

// Searches the siblings of Button1. If two share the label the last wins; with no match the result
// is null.
GtkWidget* WindowTest::DrillButton(const std::string& label) {
  GtkWidget* row = gtk_widget_get_parent(book().Button1);
  GList* children = gtk_container_get_children(GTK_CONTAINER(row));
  GtkWidget* found = nullptr;
  for (GList* c = children; c != nullptr; c = c->next) {
    if (GTK_IS_BUTTON(c->data) && ButtonLabel(GTK_WIDGET(c->data)) == label) found = GTK_WIDGET(c->data);
  }
  // Frees the list alone; the widgets belong to their container.
  g_list_free(children);
  return found;
}

std::string WindowTest::ButtonLabel(GtkWidget* button) {
  const gchar* label = gtk_button_get_label(GTK_BUTTON(button));
  return label != nullptr ? label : "";
}

// "de.txt" reads "IDX1/idx1_de.txt" under the current directory; a file that cannot be opened
// gives an empty text.
std::string WindowTest::Stats(const std::string& lesson_file) {
  return ReadFileBytes("IDX1/idx1_" + lesson_file);
}

// Support of the tests that drive the real main window: GTK initialised
// once per test program when a display is there, sound sent to a null ALSA
// device, and a fixture that starts lomek on a small store in a temporary
// working directory and builds the window as main does.
#ifndef LOMEK_TESTS_SUPPORT_GUI_SUPPORT_H
#define LOMEK_TESTS_SUPPORT_GUI_SUPPORT_H

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/lomek_0.h"
#include "app/startup.h"
#include "support/test_support.h"

// Initialises GTK on the first call (gtk_init_check) when DISPLAY is set,
// and points ALSA's "default" device at a null device so that no sound
// blocks. True when the window tests can run. GTK is initialised lazily so
// that test programs whose other tests expect no display keep it so.
bool GUI_READY();

// Points ALSA's "default" device at a null device from the next ALSA call
// on.
void SILENCE_SOUND();

// Leaves ALSA without a "default" device from the next ALSA call on, as on
// a machine without sound; SILENCE_SOUND gives it back.
void NO_SOUND_DEVICE();

// A synthesized press of mouse button `button` on `widget`, given to its
// "button-press-event" handlers. Returns the handlers' result.
bool PRESS_BUTTON(GtkWidget* widget, int button);

// How long a window test waits at most for a state it checks: generous,
// since the tests run side by side on a loaded machine.
constexpr int kWindowWaitSeconds = 30;

// Runs `step`, then the main loop until no event is pending, until `holds`
// is true or kWindowWaitSeconds have passed. True when `holds` came true.
// For a state that the window reaches by itself, `step` does nothing; for
// one that another program on the display may undo (the PRIMARY selection,
// which a GTK entry's selected text is), `step` makes it again.
bool RETRY_UNTIL(const std::function<void()>& step, const std::function<bool()>& holds);

// A key press put into GDK's queue for `widget`'s window, then every
// pending event handled: GTK hands it to the window, which hands it to its
// focus widget unless a handler takes it. The event carries the character
// the key types (none with Ctrl) and the key's hardware code.
constexpr guint kNoModifier = 0;
void KEY(GtkWidget* widget, guint keyval, guint state = kNoModifier);

// Sound cards played for real, through a test sound card: the card list
// that selects ALSA names one card, and ALSA's default device is the null
// device (SILENCE_SOUND). END_TEST_SOUND_CARD gives the system's card list
// back.
void USE_TEST_SOUND_CARD();
void END_TEST_SOUND_CARD();
// Writes a short mono 16-bit WAV file that libsndfile reads to `path`.
void WRITE_TEST_WAV(const std::string& path);

// True when the entry `entry` has exactly the characters `from` to `to`
// selected.
bool SELECTED(GtkWidget* entry, int from, int to);

// Handles GTK's events until `done` holds or kWindowWaitSeconds have
// passed: RETRY_UNTIL for a state that the window reaches by itself.
// Returns whether `done` held.
bool POLL_UNTIL(const std::function<bool()>& done);

// A lesson file of the test store: its path under the working directory
// and its text.
struct Test_lesson {
  std::string path;
  std::string text;
};

// Three lessons: de (three entries), empty (a text and no entry), es (one
// entry).
std::vector<Test_lesson> THREE_LESSONS();

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes "lomek.conf" naming `lessons` (after the lines `extra_conf_`)
  // and the lesson files, then runs the start-up (RestartLomek).
  void StartLomek(const std::vector<Test_lesson>& lessons = THREE_LESSONS());
  // The start-up as main runs it, on the files as they are: START_LOMEK,
  // BeforeWindow(), then OPEN_MAIN_WINDOW.
  void RestartLomek();
  // Run between START_LOMEK and OPEN_MAIN_WINDOW, for a fixture that sets
  // the started book up before the window is built from it.
  virtual void BeforeWindow() {}
  // Destroys the window and releases what the start-up holds (lock, log,
  // lesson copy), as the end of the process would.
  void EndLomek();

  Trf_book& book() { return start_->book; }
  // The labels of the card pane, in UTF-8, in order.
  std::vector<std::string> Pane();
  // Pane() as one text, a line per label, for failure messages.
  std::string PaneText();
  // True when some line of the pane equals `line`.
  bool PaneHas(const std::string& line);
  // Presses the answer button with mouse button `button`.
  void Press(int button);
  // The button of the drill row labelled `label`.
  GtkWidget* DrillButton(const std::string& label);
  std::string ButtonLabel(GtkWidget* button);
  // The statistics file of lesson `alias_file` (e.g. "de.txt").
  std::string Stats(const std::string& lesson_file);

  TempDir dir_{true};
  std::string extra_conf_;
  std::unique_ptr<Trf_start> start_;
  // Every dialog asked, and the answer each gets.
  std::vector<Dialog_request> asked_;
  Dialog_answer answer_ = Dialog_answer::closed;
};

#define SKIP_WITHOUT_DISPLAY() \
  if (!GUI_READY()) GTEST_SKIP() << "no display"

#endif  // LOMEK_TESTS_SUPPORT_GUI_SUPPORT_H

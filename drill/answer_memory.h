// What the drill's handlers share, kept below them all: the meaning of each
// mouse button on the answer button, the labels of the drill row's toggles,
// and what the answer handler remembers from one press to the next, with
// the tally of the drill.
#ifndef LOMEK_DRILL_ANSWER_MEMORY_H
#define LOMEK_DRILL_ANSWER_MEMORY_H

#include <functional>

// GDK's record, declared as GDK declares it.
typedef struct _GdkEventButton GdkEventButton;

// Mouse buttons on a response: right, skip (nothing recorded), wrong; any
// other number counts the card as answered without changing its counts or
// error (kButtonOther stands for them).
constexpr int kButtonRight = 1;
constexpr int kButtonSkip = 2;
constexpr int kButtonWrong = 3;
constexpr int kButtonOther = 4;

// The mouse button of a press; a press without an event is taken as the
// left button.
int BUTTON_OF(const GdkEventButton* event);

// Labels of the sound and direction buttons of the drill row.
constexpr const char* kSoundOnLabel = "<)))";
constexpr const char* kSoundOffLabel = "< XX";
constexpr const char* kDirectionQRLabel = "Q->R";
constexpr const char* kDirectionRQLabel = "R->Q";

// The answers marked in the drill now running: every marking that counts
// (right, wrong or another button; a skip is none), less the one an undo
// took back; and what the progress line has said of the drill. Reset when
// a drill starts.
struct Trf_drill_tally {
  int answered = 0;
  int right = 0;
  int wrong = 0;
  int marked = 0;                   // every response marked, skips too; an undo does not take it back
  bool every_entry_told = false;    // the progress line has said that every entry was answered
};

// What the answer handler remembers from one press to the next (one set
// for the whole process). The card's stage is the book's state:
// kCardQuestion or kCardResponse.
struct Trf_answer_memory {
  int last_sens = 0;     // direction of the last marking that can be undone (no skip)
  int last_rank = 0;     // rank returned by the last move; -1 after an undo
  int marked_rank = 0;   // rank of the card being marked
  int last_button = 0;   // button of the last marking that counted, for an undo
  Trf_drill_tally tally; // the answers of the drill now running
  bool pausing = false;  // true during the release pause: presses are dropped, keys held
  std::function<void()> held;  // what a key pressed during the pause does once it ends
};
Trf_answer_memory& ANSWER_MEMORY();

#endif  // LOMEK_DRILL_ANSWER_MEMORY_H

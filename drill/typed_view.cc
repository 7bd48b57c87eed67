// The typed entry, the comparison kept between the question and the
// response, and the comparison lines in the card pane.
#include "drill/typed_view.h"

#include <algorithm>

#include <gtk/gtk.h>

#include "drill/answer_memory.h"
#include "drill/card_memory.h"
#include "drill/card_pane.h"
#include "drill/card_side.h"
#include "drill/progress_note.h"
#include "drill/typed_prefs.h"
#include "util/accents.h"
#include "util/encoding.h"

namespace {

// Carries one typed answer from the question to the marking of its response. SYNC_TYPED_ENTRY
// shows the entry at a drill question, and NOTE_TYPED_ANSWER must run while that question is still
// current and the entry shown, since it reads both. It stores the comparison in a single static
// memory; SHOW_TYPED_COMPARISON displays it once and sets the suggestion. TYPED_SUGGESTION then
// reports that until FORGET_TYPED_ANSWER or the next NOTE_TYPED_ANSWER clears it.
struct Trf_typed_memory {
  bool pending = false;  // a comparison waits for the response
  Typed_result result;
  int suggestion = 0;    // what Return marks the response shown with
};

Trf_typed_memory& TYPED_MEMORY() {
  static Trf_typed_memory mem;
  return mem;
}

bool AT_DRILL_QUESTION(const Trf_book* book) {
  return book->start_lesson >= kStageDrill && book->state == kCardQuestion && book->t_posit != nullptr &&
         book->t_posit->nb_posit > 0;
}

bool COMMAND_ENTRY_HAS_FOCUS(const Trf_book* book) {
  // gtk_window_get_focus names the widget that has the keys within this window, even while another
  // window is active.
  return book->entry_book != nullptr && book->pWindow != nullptr &&
         gtk_window_get_focus(GTK_WINDOW(book->pWindow)) == book->entry_book;
}

std::string ESCAPED_TEXT(const std::string& utf8) {
  gchar* escaped = g_markup_escape_text(utf8.c_str(), -1);
  std::string out = escaped;
  g_free(escaped);
  return out;
}

}  // namespace

bool TYPED_ENTRY_SHOWN(const Trf_book* book) {
  return book->typed_entry != nullptr && GTK_WIDGET_VISIBLE(book->typed_entry);
}

bool TYPED_ENTRY_HAS_FOCUS(const Trf_book* book) {
  return TYPED_ENTRY_SHOWN(book) && book->pWindow != nullptr &&
         gtk_window_get_focus(GTK_WINDOW(book->pWindow)) == book->typed_entry;
}

void SYNC_TYPED_ENTRY(Trf_book* book) {
  if (book->typed_entry == nullptr) return;
  const bool wanted = book->typed == 1 && AT_DRILL_QUESTION(book);
  // A repeated call at the same question stops here, so it does not wipe the text being typed.
  if (wanted == TYPED_ENTRY_SHOWN(book)) return;
  if (wanted) {
    gtk_entry_set_text(GTK_ENTRY(book->typed_entry), "");
    gtk_widget_show(book->typed_entry);
    if (!COMMAND_ENTRY_HAS_FOCUS(book)) gtk_widget_grab_focus(book->typed_entry);
    return;
  }
  // Asked before the hide, because TYPED_ENTRY_HAS_FOCUS is false for a hidden entry.
  const bool had_focus = TYPED_ENTRY_HAS_FOCUS(book);
  gtk_widget_hide(book->typed_entry);
  if (had_focus && book->Button1 != nullptr) gtk_widget_grab_focus(book->Button1);
}

std::string EXPECTED_TYPED_TEXT(Trf_book* book) {
  if (book->fp == nullptr) return std::string();
  Trf_card_memory& mem = CARD_MEMORY();
  // Saved here and put back after READ_CARD_SIDE, so that looking up the expected text leaves wq
  // as it was.
  const int wq = mem.wq;
  // A question heard is answered by writing the word heard.
  const bool heard = book->sens_qrm == kSensQR && wq == 0;
  const int side = heard ? kQuestionSide : ANSWER_SIDE(book->sens_qrm);
  const Trf_sound_check no_sound = [](const Trf_card_line&) { return false; };
  std::vector<Trf_card_line> lines = READ_CARD_SIDE(book->fp, side, mem.add, book, no_sound);
  mem.wq = wq;
  // The names of the side's sound references, shown when their files are
  // missing, come before its first line: they are not the word to write.
  auto side_line = std::find_if(lines.begin(), lines.end(),
                                [](const Trf_card_line& line) { return !line.sound_reference; });
  // With no written line the expected text is empty, which only an empty or blank answer matches.
  if (side_line == lines.end()) return std::string();
  std::string text = side_line->text;
  const size_t first = text.find_first_not_of(' ');
  // Only leading blanks go here, or the whole text when it is all blanks; TYPED_NORMAL drops the
  // trailing ones later.
  text.erase(0, first == std::string::npos ? text.size() : first);
  DECODE_ACCENTS(text);
  return text;
}

bool NOTE_TYPED_ANSWER(Trf_book* book) {
  Trf_typed_memory& mem = TYPED_MEMORY();
  // Reset before the tests, so that a call that returns false also drops an older comparison and
  // its suggestion.
  mem = Trf_typed_memory();
  if (!TYPED_ENTRY_SHOWN(book) || !AT_DRILL_QUESTION(book)) return false;
  const std::string typed = gtk_entry_get_text(GTK_ENTRY(book->typed_entry));
  mem.result = COMPARE_TYPED(EXPECTED_TYPED_TEXT(book), typed);
  mem.pending = true;
  return true;
}

const char* SHOW_TYPED_COMPARISON(Trf_book* book) {
  Trf_typed_memory& mem = TYPED_MEMORY();
  if (!mem.pending) return nullptr;
  // Cleared so that the comparison is displayed once; the suggestion set below stays for the
  // marking.
  mem.pending = false;
  const Typed_result& result = mem.result;
  int nb_line = book->nb_line;
  DISPLAY_MARKUP_LINE(UTF8_OF_LETTERS(result.expected, true), nb_line, book, Card_line_look::side);
  DISPLAY_MARKUP_LINE(TYPED_MARKUP(result.steps), nb_line, book, Card_line_look::side);
  const char* verdict = result.verdict == Typed_verdict::right    ? kTypedRightLine
                        : result.verdict == Typed_verdict::accent ? kTypedAccentLine
                                                                  : kTypedWrongLine;
  DISPLAY_MARKUP_LINE(ESCAPED_TEXT(_(verdict)), nb_line, book, Card_line_look::bookkeeping);
  book->nb_line = nb_line;
  const bool right = result.verdict == Typed_verdict::right;
  // An accent verdict suggests wrong as well, although its own line says accent; the user decides.
  mem.suggestion = right ? kButtonRight : kButtonWrong;
  POST_PROGRESS_NOTE(_(right ? kTypedRightNote : kTypedWrongNote));
  return right ? kAnswerLabelTypedRight : kAnswerLabelTypedWrong;
}

int TYPED_SUGGESTION() { return TYPED_MEMORY().suggestion; }

void FORGET_TYPED_ANSWER() { TYPED_MEMORY() = Trf_typed_memory(); }

void SET_TYPED_MODE(Trf_book* book, int typed) {
  // A value other than 1 turns the mode off.
  book->typed = typed == 1 ? 1 : 0;
  // The book already holds the new mode, so a failed write does not undo it for this run.
  if (!WRITE_TYPED_PREF(kPrefsFile, book->typed == 1)) POST_PROGRESS_NOTE(_(kPrefsNotWrittenNote));
  SYNC_TYPED_ENTRY(book);
}

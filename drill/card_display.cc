// A card in the card pane: the header lines of a question or a response,
// the side read from the lesson copy, and the sound it plays.
#include "drill/card_display.h"

#include <gtk/gtk.h>

#include <string>

#include "drill/card_choice.h"
#include "drill/card_memory.h"
#include "drill/card_pane.h"
#include "drill/card_side.h"
#include "drill/drill_progress.h"
#include "drill/progress_note.h"
#include "schedule/error_score.h"
#include "sound/sndfile_play.h"
#include "store/posit_slots.h"
#include "util/encoding.h"
#include "util/stop.h"
#include "util/i18n.h"

namespace {

// The blank line between the header lines and the side.
constexpr const char* kHeaderEndLine = "  ";

// What the progress line says before the reason why a card has no sound.
constexpr const char* kNoSoundNote = N_("no sound: %s");

// A card's sound that cannot be played: the log names it, and the
// progress line says why, once for each reason in a row.
void NOTE_NO_SOUND(Trf_book* book, const Trf_card_line& line, const std::string& why) {
  LOG_LINE(book->fp_log, FMT("DISPLAY_QR snd_file=%s cannot be played: %s \n", line.sound.c_str(), why.c_str()));
  Trf_card_memory& mem = CARD_MEMORY();
  if (why == mem.no_sound_said) return;
  mem.no_sound_said = why;
  POST_PROGRESS_NOTE(FMT(_(kNoSoundNote), UTF8_FROM_CP1252(why).c_str()));
}

// Whether the sound of `line` can be played now (without playing it); the
// side is shown as with sound off when it cannot.
bool CARD_SOUND_PLAYABLE(Trf_book* book, const Trf_card_line& line) {
  std::string why;
  // A whole file is asked for as the range 0 0, as play_range takes it.
  const int64_t start = line.whole ? 0 : line.start;
  const int64_t stop = line.whole ? 0 : line.stop;
  if (check_playable(line.sound.c_str(), start, stop, &why) == kSoundPlayed) return true;
  NOTE_NO_SOUND(book, line, why);
  return false;
}

void PLAY_CARD_SOUND(Trf_book* book, const Trf_card_line& line) {
  std::printf("DISPLAY_QR play %s\n", line.sound.c_str());
  std::fflush(stdout);
  std::string why;
  const int played = line.whole ? play_total(line.sound.c_str(), &why)
                                : play_range(line.sound.c_str(), line.start, line.stop, &why);
  if (played == kSoundPlayed) {
    CARD_MEMORY().no_sound_said.clear();
  } else {
    NOTE_NO_SOUND(book, line, why);
  }
}

// The lines of one card, counted from book->nb_line; DISPLAY_ARTICLE
// writes the count back into the book once the card is shown. Its own
// lines are bookkeeping: the sides come through DISPLAY_QR.
struct Trf_card_lines {
  Trf_book* book;
  int nb_line;
  int lblanc = 0;
  void show(const std::string& text) {
    std::string line = text;
    DISPLAY_LINE(line, nb_line, lblanc, book, Card_line_look::bookkeeping);
  }
};

// Releases the lesson copy the book held, locates entry `j` and opens its
// lesson copy into the book, noting the entry's offset in the card memory.
// Returns the lesson's alias. Ends the process with status 2 when the copy
// cannot be opened.
std::string OPEN_CARD_COPY(Trf_book* book, int j) {
  RELEASE_LESSON_COPY(book);
  std::string alias;
  FILE* fp = nullptr;
  int64_t add = 0;
  WHAT_QR(j, alias, book, fp, add);
  if (fp == nullptr) {
    STOP_PROCESS_LOG(kExitData2, " DISPLAY_ARTICLE fp = NULL Lesson not found stop ! \n", book->fp_log);
  }
  CARD_MEMORY().add = add;
  return alias;
}

void SHOW_QUESTION(Trf_book* book, Trf_card_lines& lines) {
  Trf_card_memory& mem = CARD_MEMORY();
  Trf_posit* p = book->t_posit;
  if (book->sound != mem.sound_mem) {
    mem.sound_mem = book->sound;
    lines.show(book->sound == 1 ? CP_("Sound is ON now ") : CP_("Sound is OFF now "));
    lines.show(kHeaderEndLine);
  }
  bool first_run = true;
  int64_t errmx = 0;
  CHOOSE_CARD(book, first_run, errmx);
  const int j = mem.jcont;
  const std::string alias = OPEN_CARD_COPY(book, j);

  const Trf_direction_view v = DIRECTION_ARRAYS(p, book->sens_qr);
  const long err_j = static_cast<long>(v.err[j]);
  if (book->start_lesson == kStageSecondPage) {
    lines.show(CP1252_TRANSLATION(FMT(_("  %d  words in lesson  %d mn=%ld mx=%ld "), p->nb_posit, book->ilesson,
                                      static_cast<long>(v.err[v.ord[p->nb_posit]]), static_cast<long>(errmx))));
  }
  // The alias is CP1252: the translated format is made CP1252 first.
  const std::string asked = book->sens_qr == kSensQR ? CP_("Question  %d   lesson=%s   err=%ld   mx=%ld ")
                                                     : CP_("Response  %d   lesson=%s   err=%ld   mx=%ld ");
  lines.show(FMT(asked.c_str(), j, alias.c_str(), err_j, static_cast<long>(errmx)));
  if (err_j > errmx) VERIF_CLASSMENT(book);
  const int d_ok = static_cast<int>(v.nb[j] - v.nb0[j]);
  const int d_nok = static_cast<int>(v.nok[j] - v.nok0[j]);
  lines.show(CP1252_TRANSLATION(first_run ? FMT(_(" first run, d_ok=%d   d_nok=%d "), d_ok, d_nok)
                                           : FMT(_(" second run, d_ok=%d   d_nok=%d "), d_ok, d_nok)));
  lines.show(kHeaderEndLine);
  book->sens_qrm = book->sens_qr;
  DISPLAY_QR(book->fp, ASKED_SIDE(book->sens_qr), lines.nb_line, mem.add, book);
  lines.show(kCardSeparator);
}

void SHOW_RESPONSE(Trf_book* book, Trf_card_lines& lines) {
  lines.show(CP1252_TRANSLATION(book->sens_qrm == kSensQR ? FMT(_("Response  %d "), book->QR_no)
                                                           : FMT(_("Question  %d "), book->QR_no)));
  lines.show(kHeaderEndLine);
  // The copy opened for the question, unless something released it since.
  if (book->exfp == 0 || book->fp == nullptr) OPEN_CARD_COPY(book, book->QR_no);
  DISPLAY_QR(book->fp, ANSWER_SIDE(book->sens_qrm), lines.nb_line, CARD_MEMORY().add, book);
  // A question's notes are said by the progress line drawn after it; after a
  // response nothing draws it until the next press.
  if (PROGRESS_NOTES_PENDING()) SHOW_DRILL_PROGRESS(book);
}

}  // namespace

void DISPLAY_QR(FILE* fp, int istate, int& tnb_line, int64_t add, Trf_book* book) {
  int lblanc = 0;
  // The side that asks the card stands out; the response is plain.
  const Card_line_look look = book->state == kCardResponse ? Card_line_look::side : Card_line_look::side_asked;
  const Trf_sound_check playable = [book](const Trf_card_line& line) {
    return CARD_SOUND_PLAYABLE(book, line);
  };
  for (const Trf_card_line& line : READ_CARD_SIDE(fp, istate, add, book, playable)) {
    std::string text = line.text;
    DISPLAY_LINE(text, tnb_line, lblanc, book, look);
    if (line.play) {
      // The name is on screen before the sound plays.
      if (book->v_page != nullptr) {
        gtk_widget_show(book->v_page);
        gdk_window_process_all_updates();
      }
      PLAY_CARD_SOUND(book, line);
    }
  }
}

void DISPLAY_ARTICLE(Trf_book* book) {
  if (book->v_page == nullptr) {
    STOP_PROCESS_LOG(kExitData, "DISPLAY_ARTICLE v_page= NULL error \n", book->fp_log);
  }
  const bool question = book->state != kCardResponse;
  // An empty lesson has no card to ask.
  if (question && book->t_posit->nb_posit < 1) return;
  Trf_card_lines lines{book, book->nb_line};
  if (question) {
    SHOW_QUESTION(book, lines);
  } else {
    SHOW_RESPONSE(book, lines);
  }
  gtk_widget_show(book->v_page);
  book->nb_line = lines.nb_line;
}

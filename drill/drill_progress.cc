// The progress line and the window's title, from the book and the drill's
// tally.
#include "drill/drill_progress.h"

#include <gtk/gtk.h>

#include <cstdio>

#include "drill/progress_note.h"
#include "store/catalogue.h"
#include "store/posit_slots.h"
#include "store/stat_walk.h"
#include "util/encoding.h"
#include "util/stop.h"

namespace {

constexpr const char* kMiddleDot = "\xC2\xB7";  // "·" in UTF-8

}  // namespace

// Lesson 0 returns before the catalogue is consulted. For other lessons, a null catalogue, a
// missing alias and an empty alias all end in the number, so lesson 7 without an alias gives
// "lesson 7".
std::string SHOWN_LESSON_NAME(const Trf_book* book) {
  if (book->ilesson == 0) return book->special_command;
  std::optional<std::string> alias;
  if (book->G_dozevo != nullptr) alias = S_ALIAS_FROM_NUM(book->ilesson, book->G_dozevo);
  if (alias && !alias->empty()) return *alias;
  return FMT("lesson %d", book->ilesson);
}

int COUNT_LESSON_ENTRIES(int num, const Trf_string* G_dozevo, FILE* fp_log) {
  // -1 means "could not count" and must stay distinct from 0, which is a readable file with a
  // separator but no entry lines.
  if (G_dozevo == nullptr) return -1;
  std::optional<std::string> path = S_IDX1_FROM_NUM(num, G_dozevo);
  if (!path) return -1;
  // The file is read once, line by line: only its entry lines are counted.
  Trf_stat_walk walk;
  if (!OPEN_STAT_WALK(*path, false, walk)) return -1;
  int entries = -1;
  if (SKIP_STAT_HEADER(walk)) {
    entries = 0;
    while (NEXT_STAT_ENTRY(walk)) entries++;
  } else {
    LOG_LINE(fp_log, NO_SEPARATOR_LOG_LINE("COUNT_LESSON_ENTRIES", *path));
  }
  // Reached with or without a separator, so a walk that was opened is closed on both paths.
  CLOSE_STAT_WALK(walk);
  return entries;
}

std::string DRILL_PROGRESS_TEXT(const Trf_book* book, const Trf_drill_tally& tally) {
  if (book->start_lesson >= kStageDrill && book->t_posit != nullptr) {
    Trf_posit* p = book->t_posit;
    const Trf_direction_view asked = DIRECTION_ARRAYS(p, book->sens_qr);
    int never = 0;
    // Entries are numbered from 1, so the bound is inclusive. A negative err marks an entry never
    // answered in the asked direction: err values -1, 0 and 2 give never = 1.
    for (int i = 1; i <= p->nb_posit; i++) {
      if (asked.err[i] < 0) never++;
    }
    // The tally covers this drill while `never` covers the whole lesson, so the figures need not
    // add up.
    return FMT("this drill: %d answered, %d right, %d wrong ", tally.answered, tally.right, tally.wrong) +
           kMiddleDot + FMT(" %d never answered", never);
  }
  const std::string name = UTF8_FROM_CP1252(SHOWN_LESSON_NAME(book));
  int entries = -1;
  if (book->ilesson == 0) {
    // The special lesson is counted from memory; without a t_posit the count stays -1 and the name
    // is shown alone.
    if (book->t_posit != nullptr) entries = book->t_posit->nb_posit;
  } else {
    entries = COUNT_LESSON_ENTRIES(book->ilesson, book->G_dozevo, book->fp_log);
  }
  if (entries < 0) return name;
  return name + FMT(": %d %s", entries, entries == 1 ? "entry" : "entries");
}

std::string RECORD_TALLY_TEXT(const Trf_drill_tally& tally) {
  return FMT("%d answered: %d right, %d wrong", tally.answered, tally.right, tally.wrong);
}

std::string WINDOW_TITLE_TEXT(const Trf_book* book) {
  // Only the name is converted, because the prefix is already UTF-8.
  return kTitlePrefix + UTF8_FROM_CP1252(SHOWN_LESSON_NAME(book));
}

std::string WITH_PROGRESS_NOTES(const std::string& text, const std::vector<std::string>& notes) {
  std::string line = text;
  // Text "a" with notes "b" and "c" becomes "a · b · c"; with no notes the text comes back
  // unchanged.
  for (const std::string& note : notes) line += std::string(" ") + kMiddleDot + " " + note;
  return line;
}

void SHOW_DRILL_PROGRESS(Trf_book* book) {
  // The notes are said once, drawn or not: without a window nobody waits
  // for them.
  const std::vector<std::string> notes = TAKE_PROGRESS_NOTES();
  if (book->progress_label != nullptr) {
    const std::string text = WITH_PROGRESS_NOTES(DRILL_PROGRESS_TEXT(book, ANSWER_MEMORY().tally), notes);
    gtk_label_set_text(GTK_LABEL(book->progress_label), text.c_str());
  }
  if (book->pWindow != nullptr) {
    gtk_window_set_title(GTK_WINDOW(book->pWindow), WINDOW_TITLE_TEXT(book).c_str());
  }
}

// The progress line and the window's title, from the book and the drill's
// tally.
#include "drill/drill_progress.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>

#include "drill/progress_note.h"
#include "drill/typed_view.h"
#include "store/catalogue.h"
#include "store/posit_slots.h"
#include "store/stat_walk.h"
#include "util/encoding.h"
#include "util/stop.h"
#include "util/i18n.h"

namespace {

constexpr const char* kMiddleDot = "\xC2\xB7";  // "·" in UTF-8

}  // namespace

std::string SHOWN_LESSON_NAME(const Trf_book* book) {
  if (book->ilesson == 0) return book->special_command;
  return LESSON_NAME_FROM_NUM(book->ilesson, book->G_dozevo);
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
    for (int i = 1; i <= p->nb_posit; i++) {
      if (asked.err[i] < 0) never++;
    }
    return _("this drill: ") + FMT(P_("%d answered", "%d answered", tally.answered), tally.answered) +
           FMT(P_(", %d right", ", %d right", tally.right), tally.right) +
           FMT(P_(", %d wrong", ", %d wrong", tally.wrong), tally.wrong) + " " + kMiddleDot +
           FMT(P_(" %d never answered", " %d never answered", never), never);
  }
  const std::string name = UTF8_FROM_CP1252(SHOWN_LESSON_NAME(book));
  int entries = -1;
  if (book->ilesson == 0) {
    if (book->t_posit != nullptr) entries = book->t_posit->nb_posit;
  } else {
    entries = COUNT_LESSON_ENTRIES(book->ilesson, book->G_dozevo, book->fp_log);
  }
  if (entries < 0) return name;
  return name + FMT(P_(": %d entry", ": %d entries", entries), entries);
}

const char* KEY_HINT_TEXT(const Trf_book* book, const Trf_drill_tally& tally) {
  if (book->start_lesson < kStageDrill) return _(kPageKeyHint);
  if (tally.marked >= kKeyHintMarkings) return nullptr;
  return book->state == kCardResponse ? _(kResponseKeyHint) : _(kQuestionKeyHint);
}

bool EVERY_ENTRY_ANSWERED(const Trf_book* book) {
  if (book->start_lesson < kStageDrill || book->t_posit == nullptr) return false;
  const Trf_posit* p = book->t_posit;
  if (p->nb_posit < 1 || static_cast<int>(p->elem_nevez.size()) <= p->nb_posit) return false;
  for (int i = 1; i <= p->nb_posit; i++) {
    if (p->elem_nevez[i] <= 0) return false;
  }
  return true;
}

std::string PROGRESS_LINE_TEXT(const Trf_book* book, const Trf_drill_tally& tally,
                               const std::vector<std::string>& notes) {
  // The line that says every entry was answered gives the counts instead.
  const bool every_entry = std::find(notes.begin(), notes.end(), _(kEveryEntryAnsweredNote)) != notes.end();
  const char* hint = every_entry ? nullptr : KEY_HINT_TEXT(book, tally);
  std::vector<std::string> parts;
  // In the drill the hint stands for the counts of its first answers.
  if (book->start_lesson < kStageDrill || hint == nullptr) parts.push_back(DRILL_PROGRESS_TEXT(book, tally));
  parts.insert(parts.end(), notes.begin(), notes.end());
  if (hint != nullptr) parts.push_back(hint);
  // Never empty: the counts or the hint are in it.
  return WITH_PROGRESS_NOTES(parts.front(), std::vector<std::string>(parts.begin() + 1, parts.end()));
}

std::string ANSWERS_TEXT(int answers) { return FMT(P_("%d answer", "%d answers", answers), answers); }

std::string RECORD_TALLY_TEXT(const Trf_drill_tally& tally) {
  return CP1252_TRANSLATION(FMT(P_("%d answered", "%d answered", tally.answered), tally.answered) +
                            FMT(P_(": %d right", ": %d right", tally.right), tally.right) +
                            FMT(P_(", %d wrong", ", %d wrong", tally.wrong), tally.wrong));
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
  // Every change of the drill's page or card draws this line: the typed
  // entry follows it here.
  SYNC_TYPED_ENTRY(book);
  Trf_drill_tally& tally = ANSWER_MEMORY().tally;
  if (!tally.every_entry_told && EVERY_ENTRY_ANSWERED(book)) {
    tally.every_entry_told = true;
    POST_PROGRESS_NOTE(_(kEveryEntryAnsweredNote));
  }
  // The notes are said until the page or the drill changes, drawn or not:
  // without a window nobody waits for them.
  const std::vector<std::string> notes =
      NOTES_FOR(FMT("%d %d %d %d %d %d", book->start_lesson, book->state, book->ilesson, book->QR_no,
                    tally.answered, tally.marked));
  // Each is set only when it changes: a label set anew is laid out anew.
  if (book->progress_label != nullptr) {
    const std::string text = PROGRESS_LINE_TEXT(book, tally, notes);
    if (text != gtk_label_get_text(GTK_LABEL(book->progress_label))) {
      gtk_label_set_text(GTK_LABEL(book->progress_label), text.c_str());
    }
  }
  if (book->pWindow != nullptr) {
    const std::string title = WINDOW_TITLE_TEXT(book);
    const gchar* shown = gtk_window_get_title(GTK_WINDOW(book->pWindow));
    if (shown == nullptr || title != shown) gtk_window_set_title(GTK_WINDOW(book->pWindow), title.c_str());
  }
}

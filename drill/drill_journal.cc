// The drill's events in the answer journal, and the names the journal
// gives the entries of the lesson in memory.
#include "drill/drill_journal.h"

#include "app/dialogs.h"
#include "drill/answer_memory.h"
#include "drill/progress_note.h"
#include "schedule/lesson_load.h"
#include "store/catalogue.h"
#include "store/entry_line.h"
#include "store/gene_file.h"
#include "store/stat_walk.h"
#include "util/day_number.h"
#include "util/encoding.h"
#include "util/line_reader.h"
#include "util/stop.h"
#include "util/i18n.h"

#include <ctime>
#include <map>
#include <unordered_map>

#include <glib.h>

namespace {

// What the journal needs from one drill to the next event.
struct Drill_journal_state {
  std::string command;                      // of the special lesson in memory
  std::vector<Trf_journal_entry> entries;   // of the drill running, by entry number
};

Drill_journal_state& state() {
  static Drill_journal_state s;
  return s;
}

// Alias and key of the entry line `line` ("#" key "*" alias " " ...);
// false for a line without "*".
bool entry_name_of_line(std::string_view line, std::string& alias, std::string& key) {
  Trf_entry_line parts;
  if (!PARSE_ENTRY_LINE(line, parts)) return false;
  key.assign(parts.key);
  alias.assign(parts.alias);
  return true;
}

// Syncs the journal once the markings of the last second are written: the
// timer runs at most once at a time and only while something waits.
gboolean SYNC_JOURNAL_NOW(gpointer armed) {
  *static_cast<bool*>(armed) = false;
  JOURNAL_SYNC_PENDING();
  return FALSE;
}

void SYNC_LATER() {
  static bool armed = false;
  if (armed || !JOURNAL_UNSYNCED()) return;
  armed = true;
  g_timeout_add(static_cast<guint>(kJournalSyncSeconds * 1000), SYNC_JOURNAL_NOW, &armed);
}

Trf_journal_event event_of(char letter) {
  Trf_journal_event e;
  e.letter = letter;
  return e;
}

}  // namespace

std::vector<Trf_stat_entry> STAT_FILE_ENTRIES(const std::string& path) {
  std::vector<Trf_stat_entry> entries;
  Trf_stat_walk walk;
  if (!OPEN_STAT_WALK(path, true, walk)) return entries;
  std::map<std::string, int> seen;  // entries of each key so far
  if (SKIP_STAT_HEADER(walk)) {
    while (NEXT_STAT_ENTRY(walk)) {
      Trf_stat_entry se;
      if (!entry_name_of_line(walk.item, se.entry.alias, se.entry.key)) continue;
      se.entry.k = ++seen[se.entry.key];
      se.line = walk.item;
      se.nc1 = walk.nc1;
      entries.push_back(se);
    }
  }
  CLOSE_STAT_WALK(walk);
  return entries;
}

std::vector<Trf_journal_entry> LESSON_JOURNAL_ENTRIES(const char* gene_path, Trf_posit* tp) {
  std::vector<Trf_journal_entry> names(static_cast<size_t>(tp->nb_posit) + 1);
  FILE* fp = fopen(gene_path, "rb");
  if (fp == nullptr) return names;
  // For each statistics file, read once: the k of the entry whose QR line
  // is at each offset.
  std::unordered_map<std::string, std::unordered_map<int64_t, int>> files;
  std::string line;
  for (int i = 1; i <= tp->nb_posit; ++i) {
    int64_t nc = tp->posit[i];
    Trf_journal_entry& name = names[i];
    if (aln_getline(nc, line, fp) < 0 || !entry_name_of_line(line, name.alias, name.key)) {
      name = Trf_journal_entry();
      continue;
    }
    // Line B, read as the recording reads it.
    Trf_gene_locator locator;
    const int64_t got = aln_getline(nc, locator.line, fp);
    if (GENE_LOCATOR_OF_LINE(got, locator) != Gene_locator_read::found) continue;
    auto found = files.find(locator.path);
    if (found == files.end()) {
      std::unordered_map<int64_t, int> k_at;
      for (const Trf_stat_entry& se : STAT_FILE_ENTRIES(locator.path)) k_at[se.nc1] = se.entry.k;
      found = files.emplace(locator.path, std::move(k_at)).first;
    }
    auto k = found->second.find(locator.qr_offset);
    if (k != found->second.end()) name.k = k->second;
  }
  fclose(fp);
  return names;
}

void JOURNAL_NOTE_COMMAND(const std::string& text) { state().command = text; }

void JOURNAL_DRILL_BEGINS(Trf_book* book) {
  Drill_journal_state& s = state();
  s.entries.clear();
  if (!JOURNAL_ON()) return;
  const bool special = book->ilesson == 0;
  s.entries = LESSON_JOURNAL_ENTRIES(GENE_FILE_OF(book->ilesson), book->t_posit);

  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char date[16];
  char clock[16];
  char month[16];
  strftime(date, sizeof date, "%Y-%m-%d", &local);
  strftime(clock, sizeof clock, "%H:%M:%S", &local);
  strftime(month, sizeof month, "%Y-%m", &local);
  JOURNAL_ROTATE(month);

  Trf_journal_event d = event_of('D');
  d.date = date;
  d.time = clock;
  d.day = DIFF_JOUR();
  d.ilesson = book->ilesson;
  d.name = special ? s.command : S_ALIAS_FROM_NUM(book->ilesson, book->G_dozevo).value_or("");
  if (d.name.empty()) d.name = special ? "?" : std::to_string(book->ilesson);
  d.sens = book->sens_qr;
  JOURNAL_WRITE(d);
  for (int i = 1; special && i < static_cast<int>(s.entries.size()); ++i) {
    Trf_journal_event e = event_of('E');
    e.entry = s.entries[i];
    if (!e.entry.alias.empty()) JOURNAL_WRITE(e);
  }
  TELL_JOURNAL_FAILURE(book);
}

void JOURNAL_MARKING(Trf_book* book, int button) {
  const Drill_journal_state& s = state();
  const int j = book->QR_no;
  if (!JOURNAL_ON() || j < 1 || j >= static_cast<int>(s.entries.size()) || s.entries[j].alias.empty()) return;
  Trf_journal_event m = event_of('M');
  m.day = DIFF_JOUR();
  m.entry = s.entries[j];
  m.sens = book->sens_qrm;
  m.mark = button == kButtonRight ? 'R' : button == kButtonWrong ? 'W' : button == kButtonSkip ? 'S' : 'N';
  JOURNAL_WRITE(m);
  SYNC_LATER();
  TELL_JOURNAL_FAILURE(book);
}

void JOURNAL_UNDO(Trf_book* book) {
  Trf_journal_event u = event_of('U');
  u.day = DIFF_JOUR();
  JOURNAL_WRITE(u);
  SYNC_LATER();
  TELL_JOURNAL_FAILURE(book);
}

void JOURNAL_OUTCOME(Trf_book* book, const char* outcome) {
  Trf_journal_event o = event_of('O');
  o.outcome = outcome;
  JOURNAL_WRITE(o);
  TELL_JOURNAL_FAILURE(book);
}

void JOURNAL_TAKE_UP(Trf_book* book, const Trf_journal_event& start) {
  Trf_journal_event r = event_of('R');
  r.date = start.date;
  r.time = start.time;
  r.name = start.name;
  JOURNAL_WRITE(r);
  TELL_JOURNAL_FAILURE(book);
}

std::string JOURNAL_FAILURE_TEXT(const std::string& failure) {
  // `failure` is CP1252, and so is the translated text around it.
  return FMT(CP_("Answers are not protected: %s.\nThe drill goes on, and Yes at the record question still "
                 "records it; a crash before then would lose its answers.")
                 .c_str(),
             failure.c_str());
}

void TELL_JOURNAL_FAILURE(Trf_book* book) {
  const std::optional<std::string> failure = JOURNAL_TAKE_FAILURE();
  if (!failure) return;
  LOG_LINE(book->fp_log, "JOURNAL " + *failure + " \n");
  // The progress line, drawn after every press, says it too.
  POST_PROGRESS_NOTE(FMT(_("answers not protected: %s"), UTF8_FROM_CP1252(*failure).c_str()));
  MESSAGE_BOX(book, Dialog_kind::message_warning, JOURNAL_FAILURE_TEXT(*failure));
}

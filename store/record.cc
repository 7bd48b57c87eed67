// Recording, reset and verification of a lesson's statistics lines. A
// recording or a reset gathers the new lines of every statistics file it
// touches and then writes each of those files whole through a temporary
// file and a rename, so that a process killed on the way leaves every file
// either as it was or as the walk made it.
#include "store/record.h"

#include "app/dialogs.h"
#include "store/catalogue.h"
#include "store/check_corr.h"
#include "store/entry_line.h"
#include "store/gene_file.h"
#include "store/held_file.h"
#include "store/journal.h"
#include "store/lesson_lines.h"
#include "store/posit_slots.h"
#include "store/stat_line.h"
#include "util/day_number.h"
#include "util/file_tools.h"
#include "util/line_reader.h"
#include "util/replace_file.h"
#include "util/stop.h"
#include "util/strings.h"
#include "util/i18n.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Why a recording failed, in the few words of RECORD_LESSON's `failure`.
// CP1252, translated.
constexpr const char* kCannotReadReason = N_("cannot read %s");
constexpr const char* kCannotWriteReason = N_("cannot write %s");

// One line of a statistics file that a recording or a reset rewrites: its
// offset, its new text (in the file's text store, already brought to the
// length of the line it replaces) and, for a recording, whether its right
// count was raised.
struct Pending_line {
  int64_t offset = 0;
  size_t text_start = 0;
  size_t text_length = 0;
  bool raised = false;
};

// The lines of one statistics file that a walk rewrites, in the order the
// walk first named them, and found by offset. The file is written whole
// once the walk is over.
struct Pending_file {
  std::string path;
  bool readable = true;  // false: it could not be opened, its entries were passed over
  std::vector<Pending_line> lines = {};
  std::string texts = {};                            // the new texts, one after another
  std::unordered_map<int64_t, size_t> line_at = {};  // offset -> its index in lines
  Trf_held_file held = {};                           // the file's bytes, when the walk held them

  // The pending line at `offset`, or nullptr.
  Pending_line* find(int64_t offset) {
    const auto it = line_at.find(offset);
    return it == line_at.end() ? nullptr : &lines[it->second];
  }

  // Sets the new text of the line at `offset`, adding the line when it is
  // not pending yet; returns it. `line` is the pending line at `offset` as
  // find() gave it, nullptr when the line is not pending.
  Pending_line& put(int64_t offset, std::string_view text, Pending_line* line) {
    if (line == nullptr) {
      line_at.emplace(offset, lines.size());
      lines.push_back(Pending_line{offset});
      line = &lines.back();
    }
    line->text_start = texts.size();
    line->text_length = text.size();
    texts.append(text);
    return *line;
  }

  std::string_view text_of(const Pending_line& line) const {
    return std::string_view(texts).substr(line.text_start, line.text_length);
  }
};

// Every statistics file a walk named, in the order it first named them.
struct Pending_store {
  std::deque<Pending_file> files;  // a deque: a file's record never moves
  int expected_entries = 0;        // entries of the walk, for the first reservations
  size_t last = 0;  // the file named last: consecutive entries mostly share it

  Pending_file& of(const std::string& path) {
    if (last < files.size() && files[last].path == path) return files[last];
    for (size_t k = 0; k < files.size(); ++k) {
      if (files[k].path == path) {
        last = k;
        return files[k];
      }
    }
    files.push_back(Pending_file{path});
    last = files.size() - 1;
    // The first file named gets room for two lines of every entry of the
    // walk: a plain lesson keeps nearly all of them in its own file.
    if (files.size() == 1 && expected_entries > 0) {
      const size_t expected_lines = 2 * static_cast<size_t>(expected_entries);
      files.back().lines.reserve(expected_lines);
      files.back().texts.reserve(expected_lines * kStatLineLength);
      files.back().line_at.reserve(expected_lines);
    }
    return files.back();
  }
};

// The statistics file of the entry being handled, open for reading: one is
// kept open, and replaced when an entry names another. The files are not
// written during the walk (see Pending_file). A recording or a reset reads
// each file it rewrites whole anyway, to write it: with `hold` it does so
// when it opens the file, into the file's pending record, and reads the
// lines it needs from there.
struct Stats_file {
  std::string path;
  FILE* fp = nullptr;
  bool hold = false;
  Pending_file* pending = nullptr;  // the pending record of the open file
};

const Trf_held_file kNothingHeld{};

void close_stats_file(Stats_file& sf, Trf_book* book) {
  if (sf.fp != nullptr) fclose(sf.fp);
  sf.fp = nullptr;
  book->fp_idx1 = nullptr;
  // Bytes of a file that gets no new line are not kept for the end.
  if (sf.pending != nullptr && sf.pending->lines.empty()) sf.pending->held = Trf_held_file{};
  sf.pending = nullptr;
}

// Opens `path` for reading unless it is the one already open, `pending`
// being its pending record. Returns false (with a log line) when it cannot
// be opened.
bool use_stats_file(Stats_file& sf, const std::string& path, Pending_file& pending, Trf_book* book,
                    const char* who) {
  if (sf.fp != nullptr && sf.path == path) return true;
  close_stats_file(sf, book);
  sf.path = path;
  sf.fp = fopen(path.c_str(), "rb");
  if (sf.fp != nullptr && sf.hold && !HOLD_FILE(sf.fp, pending.held)) {
    fclose(sf.fp);
    sf.fp = nullptr;
  }
  book->fp_idx1 = sf.fp;
  if (sf.fp == nullptr) {
    LOG_LINE(book->fp_log, FMT("%s cannot open statistics file %s : entry passed over \n", who, path.c_str()));
    return false;
  }
  sf.pending = &pending;
  return true;
}

// Reads the statistics line at `nc` of the open file into `line`, a view of
// the held bytes or of `buffer`; a line that this walk has already
// rewritten is returned with its new text (the file itself still holds the
// old one, of the same length and line end). The view lasts until the next
// line is read or rewritten.
int64_t read_stat_line(Stats_file& sf, Pending_file& pending, int64_t& nc, std::string& buffer,
                       std::string_view& line) {
  const int64_t start = nc;
  const Trf_held_file& held = sf.pending != nullptr ? sf.pending->held : kNothingHeld;
  int64_t got;
  int64_t next = 0;
  if (HELD_PLAIN_LINE(held, nc, line, next)) {
    nc = next;
    got = static_cast<int64_t>(line.size());
  } else {
    got = HELD_GETLINE(held, nc, buffer, sf.fp);
    line = buffer;
  }
  if (got >= 0) {
    if (const Pending_line* done = pending.find(start)) line = pending.text_of(*done);
  }
  return got;
}

// Keeps `text`, brought to `length` characters, as the new line at `offset`
// of the pending file; its line end stays. `done` is the pending line at
// `offset` as pending.find() gave it. Returns the pending line.
Pending_line& overwrite_line(Pending_file& pending, int64_t offset, std::string_view text, size_t length,
                             Pending_line* done) {
  if (text.size() == length) return pending.put(offset, text, done);
  std::string resized(text);
  RESIZE_STRING(static_cast<int>(length), resized);
  return pending.put(offset, resized, done);
}

// Writes the pending file whole: the file as it is now with each pending
// line put at its offset, every other byte unchanged, through a temporary
// file renamed over it. A file the user has made read-only is refused
// before anything is written, since the rename would replace it all the
// same. Returns false when the file was not written (it is then untouched).
bool write_pending_file(Pending_file& pending, Trf_book* book, const char* who) {
  // A file without any write permission bit is one the user protected; it
  // is refused even where access() would let the super-user write it.
  struct stat st;
  const bool protected_file = stat(pending.path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
  if (protected_file || access(pending.path.c_str(), W_OK) != 0) {
    LOG_LINE(book->fp_log, FMT("%s file : %s is not writable (%s) \n", who, pending.path.c_str(),
                               protected_file ? "read-only" : strerror(errno)));
    return false;
  }
  std::string bytes;
  if (pending.held.held) {
    bytes = std::move(pending.held.bytes);  // read whole by the walk
  } else {
    FILE* in = fopen(pending.path.c_str(), "rb");
    if (in == nullptr) return false;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
    const bool read_ok = ferror(in) == 0;
    fclose(in);
    if (!read_ok) return false;
  }
  // In the order of their offsets, as the lines stand in the file (so
  // that of two lines that overlap, in a damaged generated file, the later
  // one wins). A walk mostly names them in that order already.
  std::vector<const Pending_line*> by_offset;
  by_offset.reserve(pending.lines.size());
  for (const Pending_line& line : pending.lines) by_offset.push_back(&line);
  auto earlier = [](const Pending_line* a, const Pending_line* b) { return a->offset < b->offset; };
  if (!std::is_sorted(by_offset.begin(), by_offset.end(), earlier)) {
    std::sort(by_offset.begin(), by_offset.end(), earlier);
  }
  for (const Pending_line* line : by_offset) {
    const std::string_view text = pending.text_of(*line);
    if (line->offset < 0 || static_cast<size_t>(line->offset) + text.size() > bytes.size()) return false;
    memcpy(bytes.data() + line->offset, text.data(), text.size());
  }
  Trf_replace rep;
  if (!BEGIN_REPLACE(pending.path, rep)) {
    LOG_LINE(book->fp_log, FMT("%s file : %s no temporary file (%s) \n", who, pending.path.c_str(), strerror(errno)));
    return false;
  }
  if (fwrite(bytes.data(), 1, bytes.size(), rep.fp) != bytes.size()) {
    ABORT_REPLACE(rep);
    return false;
  }
  // Journaled before the rename: a recording cut after it finds the file
  // holding these bytes, or not, and knows whether it was written.
  // (The hash is worked out only when a journal is written.)
  if (JOURNAL_ON()) {
    Trf_journal_event c;
    c.letter = 'C';
    c.path = pending.path;
    c.hash = JOURNAL_HASH(bytes);
    JOURNAL_WRITE(c);
  }
  return COMMIT_REPLACE(rep);
}

// Writes every pending file that has new lines and returns the paths of
// the files that could not be written, unreadable ones included, in the
// order the walk first named them. Each of them is logged, with what was
// lost (`lost`).
std::vector<std::string> write_pending_store(Pending_store& store, Trf_book* book, const char* who,
                                             const char* lost, const std::vector<std::string>& already_written = {}) {
  std::vector<std::string> not_written;
  for (Pending_file& f : store.files) {
    if (std::find(already_written.begin(), already_written.end(), f.path) != already_written.end()) {
      LOG_LINE(book->fp_log, FMT("%s file : %s already holds these answers : passed over \n", who, f.path.c_str()));
      continue;
    }
    if (f.readable && (f.lines.empty() || write_pending_file(f, book, who))) continue;
    LOG_LINE(book->fp_log, FMT("%s file : %s could not be written : %s \n", who, f.path.c_str(), lost));
    not_written.push_back(f.path);
  }
  return not_written;
}

// One message box that names every statistics file left unwritten.
void report_not_written(Trf_book* book, const std::string& what, const std::vector<std::string>& not_written) {
  std::string text = what + CP_("These statistics files could not be written: \n");
  for (const std::string& path : not_written) text += "  " + path + "\n";
  text += CP_("Look at file lomek_log for details.\n");
  MESSAGE_BOX(book, Dialog_kind::message_error, text);
}

// A session count that no statistics field can hold, or a negative one,
// cannot come from a drill.
bool session_count_possible(int64_t count) { return count >= 0 && count <= kMaxStatFieldValue; }

// Where an entry's statistics lines are.
struct Entry_place {
  std::string entry_line;  // line A, when it went through the line reader
  std::string alias;
  std::string path;
  int64_t nc1 = 0;  // offset of the QR statistics line
};

// Reads line B at `nc` of the generated file `gene_path` into `place`: the
// statistics file's path and the offset of the QR line. Ends the process
// when line B is missing (status 2) or holds no offset (status 1); `who`
// names the walk in the log, `icont` is the entry shown.
void read_locator(FILE* fp_gene, const Trf_held_file& held_gene, int64_t& nc, const char* who, int icont,
                  const char* gene_path, Trf_book* book, Entry_place& place) {
  // Line B as held, read where it lies.
  std::string_view held_line;
  int64_t next = 0;
  if (HELD_PLAIN_LINE(held_gene, nc, held_line, next)) {
    if (GENE_LOCATOR_OF_VIEW(held_line, place.path, place.nc1) == Gene_locator_read::found) {
      nc = next;
      return;
    }
  }
  Trf_gene_locator locator;
  const int64_t got = HELD_GETLINE(held_gene, nc, locator.line, fp_gene);
  switch (GENE_LOCATOR_OF_LINE(got, locator)) {
    case Gene_locator_read::missing:
      LOG_LINE(book->fp_log, FMT("%s error 1 stop 2 \n", who));
      LOG_LINE(book->fp_log, FMT("Error no detection of values icont=%d stop \n", icont));
      STOP_PROCESS_LOG(kExitData2, FMT("in file : %s \n", gene_path), book->fp_log);
    case Gene_locator_read::no_offset:
      LOG_LINE(book->fp_log, "RECORD_FILE error cannot extract nc1 \n");
      STOP_PROCESS_LOG(kExitData, FMT("ssd=%s@@@@ \n", locator.line.c_str()), book->fp_log);
    case Gene_locator_read::found:
      break;
  }
  place.path = locator.path;
  place.nc1 = locator.qr_offset;
}

// Finds entry i's place through its lines A and B. Returns false when the
// entry is passed over (line A missing, an end line, not an entry line, or
// without "*").
bool find_entry_place(FILE* fp_gene, const Trf_held_file& held_gene, int64_t posit, const char* who, int icont,
                      const char* gene_path, Trf_book* book, Entry_place& place) {
  int64_t nc = posit;
  std::string_view line;
  int64_t next = 0;
  if (HELD_PLAIN_LINE(held_gene, nc, line, next)) {
    nc = next;
  } else {
    if (HELD_GETLINE(held_gene, nc, place.entry_line, fp_gene) < 0) return false;
    line = place.entry_line;
  }
  if (IS_END_LINE(line) || line.empty() || line[0] != '#') return false;
  const std::optional<std::string_view> alias = ENTRY_LINE_ALIAS(line);
  if (!alias) {
    LOG_LINE(book->fp_log, FMT("%s no * in ssd=%s@@@ \n", who, std::string(line).c_str()));
    return false;
  }
  place.alias.assign(alias->substr(0, kGeneWordRead));
  read_locator(fp_gene, held_gene, nc, who, icont, gene_path, book, place);
  return true;
}

// One statistics line reached by walk_lesson_stats.
struct Stat_visit {
  int i;                         // the entry
  const Trf_direction_view& v;   // the arrays of the line's direction
  Pending_file& file;            // the lines this walk rewrote in its file
  int64_t start;                 // offset of the line in its file
  Pending_line* done;            // the line as this walk rewrote it, or nullptr
  std::string_view line;         // the line as it stands now
  size_t bytes;                  // the bytes it takes in its file, line end aside
  std::vector<int64_t>& fields;  // its values, as CHECK_EXTRACT_4LINT gave them
};

// Walks the statistics lines of entries 1 to nb_posit of the current
// lesson, found through the open generated file `fp_gene` (`gene_path`):
// each entry's QR line, then its RQ line, read as this walk left them in
// `pending`. An entry that find_entry_place passes over is skipped; one
// whose statistics file cannot be opened is skipped too, its pending file
// marked unreadable. Each line is logged when it is not of a statistics
// line's length and parsed against `today`; a line the parser reports, or
// one that the line reader did not return byte for byte (a TAB expanded, a
// NUL byte dropped, a converted line), is logged and then given to
// `faulty(place, path)`. The process ends (status
// 1, "<who> error 1 ") on a session count that no statistics field can
// hold; otherwise `visit(line)` decides what the line becomes. Leaves no
// statistics file open.
//
// With `hold` (a walk that writes what it rewrites), the generated file and
// each statistics file are held in memory for the walk (store/held_file.h);
// a statistics file that cannot be read whole is passed over as one that
// cannot be opened. Returns false, having visited nothing, when the
// generated file cannot be read whole.
template <typename Faulty, typename Visit>
bool walk_lesson_stats(FILE* fp_gene, const char* gene_path, const char* who, int64_t today, bool hold,
                       Pending_store& pending, Trf_book* book, Faulty faulty, Visit visit) {
  Trf_posit* tp = book->t_posit;
  Stats_file sf;
  sf.hold = hold;
  Trf_held_file held_gene;
  if (hold && !HOLD_FILE(fp_gene, held_gene)) return false;
  Entry_place place;
  std::vector<int64_t> fields(5, 0);
  std::string buffer;
  std::string_view line;
  for (int i = 1; i <= tp->nb_posit; ++i) {
    if (!find_entry_place(fp_gene, held_gene, tp->posit[i], who, i, gene_path, book, place)) continue;
    Pending_file& file = pending.of(place.path);
    if (!use_stats_file(sf, place.path, file, book, who)) {
      file.readable = false;
      continue;
    }
    int64_t nc = place.nc1;
    // The entry's QR line comes first, then its RQ line.
    for (int sens : {kSensQR, kSensRQ}) {
      const Trf_direction_view v = DIRECTION_ARRAYS(tp, sens);
      const int64_t start = nc;
      // The common line, held and not yet rewritten, is read and parsed
      // where it lies; any other goes the ordinary way.
      int parsed = 0;
      int64_t next = 0;
      const Trf_held_file& held = sf.pending != nullptr ? sf.pending->held : kNothingHeld;
      Pending_line* const done = file.find(start);
      size_t bytes = static_cast<size_t>(kStatLineLength);
      if (done == nullptr && HELD_STAT_LINE(held, nc, today, line, next, fields, parsed)) {
        nc = next;
      } else {
        if (read_stat_line(sf, file, nc, buffer, line) < 0) line = std::string_view();
        const int64_t in_file = LINE_BYTES_AT(held, sf.fp, start);
        bytes = in_file < 0 ? line.size() : static_cast<size_t>(in_file);
        if (line.size() != static_cast<size_t>(kStatLineLength) || bytes != static_cast<size_t>(kStatLineLength)) {
          LOG_LINE(book->fp_log, FMT("%s  file : %s  needs regeneration\n", who, sf.path.c_str()));
        }
        parsed = CHECK_EXTRACT_4LINT_VIEW(today, line, fields);
        if (bytes != line.size()) parsed = 1;
      }
      if (parsed == 1) {
        LOG_LINE(book->fp_log, FMT("%s and CHECK_4LINTsome error in file : %s of lesson : %s \n", who,
                                   sf.path.c_str(), place.alias.c_str()));
        LOG_LINE(book->fp_log, FMT("ssd=%s@@@@ \n", std::string(line).c_str()));
        faulty(place, sf.path);
      }
      if (!session_count_possible(v.nb[i]) || !session_count_possible(v.nok[i])) {
        STOP_PROCESS_LOG(kExitData, FMT("%s error 1 \n", who), book->fp_log);
      }
      visit(Stat_visit{i, v, file, start, done, line, bytes, fields});
    }
  }
  close_stats_file(sf, book);
  return true;
}

// What the session's answers make of one statistics line.
enum class Line_update { unchanged, rewritten, below_base };

// Brings the values of a statistics line, `fields` (counts in [1] and [2],
// days in [3] and [4]), up to the session counts `nb1` right and `nb1n`
// wrong of an entry whose error is `err`; the answers beyond `base_nb` and
// `base_nok` are the new ones.
// Only new right answers: the day of the last right answer becomes `today`
// and the right count grows by one, though by at most one a recording (not
// when `raised` is set), not at all after two or fewer right answers on an
// entry that still has an error, and never past kMaxStatFieldValue;
// `raised` is set when it grows.
// New wrong answers: the wrong count grows by them, held at
// kMaxStatFieldValue, and the day of the last wrong answer becomes `today`.
// Returns below_base, with `fields` untouched, when a session count is
// below its base, and unchanged when there is no new answer.
Line_update update_stat_fields(std::vector<int64_t>& fields, int64_t base_nb, int64_t base_nok, int64_t nb1,
                               int64_t nb1n, int64_t err, int64_t today, bool& raised) {
  if (nb1 < base_nb || nb1n < base_nok) return Line_update::below_base;
  if (nb1 == base_nb && nb1n == base_nok) return Line_update::unchanged;
  if (nb1n == base_nok) {
    fields[3] = today;
    const bool earned = !(err != 0 && nb1 - base_nb <= 2);
    if (!raised && earned && fields[1] < kMaxStatFieldValue) {
      fields[1] += 1;
      raised = true;
    }
  } else {
    // Both terms lie within a field's range, so the sum cannot overflow.
    fields[2] = std::min(fields[2] + (nb1n - base_nok), kMaxStatFieldValue);
    fields[4] = today;
  }
  return Line_update::rewritten;
}

void stop_if_day_out_of_range(int64_t today, const char* log_text, Trf_book* book) {
  if (!DAY_NUMBER_IN_RANGE(today)) STOP_PROCESS_LOG(kExitDayRange, log_text, book->fp_log);
}

}  // namespace

bool DAY_NUMBER_IN_RANGE(int64_t day) { return day <= kMaxStoreDay; }

bool RECORD_LESSON(Trf_book* book, const std::vector<std::string>& already_written, std::string* failure) {
  if (book->ilesson < 0) return true;
  const int64_t today = DIFF_JOUR();
  stop_if_day_out_of_range(today, "RECORD_LESSON error 10 \n", book);
  Trf_journal_event begins;
  begins.letter = 'B';
  JOURNAL_WRITE(begins);

  const char* gene_path = GENE_FILE_OF(book->ilesson);
  FILE* fp_gene = fopen(gene_path, "rb");
  if (fp_gene == nullptr) {
    LOG_LINE(book->fp_log, FMT("RECORD_LESSON cannot open %s : nothing recorded \n", gene_path));
    if (failure != nullptr) *failure = FMT(CP_(kCannotReadReason).c_str(), gene_path);
    return false;
  }
  book->fp_gene = fp_gene;

  Pending_store pending;
  pending.expected_entries = book->t_posit->nb_posit;
  std::string error_aliases;  // each faulty lesson's alias followed by a blank
  int nb_errors = 0;
  std::string last_error_alias;  // the last alias added to error_aliases
  // The statistics lines rewritten so far by this recording are the pending
  // lines of their files, each with whether its right count was raised. A
  // lesson may name one entry twice (a reference line to an entry of the
  // lesson itself, or two references to one entry): the later copy then
  // finds the line already holding the earlier copy's answers, and its own
  // answers are those beyond the values it was loaded with.

  auto faulty = [&](const Entry_place& place, const std::string& path) {
    // Each faulty lesson is counted, and its file backed up, once.
    if ((" " + error_aliases).find(" " + place.alias + " ") != std::string::npos) return;
    error_aliases += place.alias + " ";
    last_error_alias = place.alias;
    ++nb_errors;
    back_up_file(path);
  };
  auto record = [&](const Stat_visit& at) {
    Pending_line* const done = at.done;
    const bool again = done != nullptr;
    bool raised = again && done->raised;
    const int64_t base_nb = again ? at.v.nb0[at.i] : at.fields[1];
    const int64_t base_nok = again ? at.v.nok0[at.i] : at.fields[2];
    switch (update_stat_fields(at.fields, base_nb, base_nok, at.v.nb[at.i], at.v.nok[at.i], at.v.err[at.i],
                               today, raised)) {
      case Line_update::below_base:
        STOP_PROCESS_LOG(kExitData2, "RECORD_LESSON error 2 \n", book->fp_log);
      case Line_update::unchanged:
        return;
      case Line_update::rewritten:
        break;
    }
    char text[kStatLineLength];
    PUT_STAT_LINE(at.fields[1], at.fields[2], at.fields[3], at.fields[4], text);
    overwrite_line(at.file, at.start, std::string_view(text, sizeof text), at.bytes, done).raised = raised;
  };
  const bool gene_read =
      walk_lesson_stats(fp_gene, gene_path, "RECORD_LESSON", today, true, pending, book, faulty, record);
  fclose(fp_gene);
  book->fp_gene = nullptr;
  if (!gene_read) {
    LOG_LINE(book->fp_log, FMT("RECORD_LESSON cannot open %s : nothing recorded \n", gene_path));
    if (failure != nullptr) *failure = FMT(CP_(kCannotReadReason).c_str(), gene_path);
    return false;
  }

  const std::vector<std::string> not_written =
      write_pending_store(pending, book, "RECORD_LESSON", "the answers of its entries are not recorded",
                          already_written);
  if (not_written.empty()) {
    LOG_LINE(book->fp_log, FMT("RECORD_LESSON %d DONE  nb_errors=%d\n", book->ilesson, nb_errors));
  } else {
    LOG_LINE(book->fp_log, FMT("RECORD_LESSON %d NOT DONE : %d statistics files could not be written\n",
                               book->ilesson, static_cast<int>(not_written.size())));
    report_not_written(book, CP_("Lesson not recorded. \n"), not_written);
    if (failure != nullptr) {
      *failure = FMT(CP_(kCannotWriteReason).c_str(), not_written.front().c_str());
      const int more = static_cast<int>(not_written.size()) - 1;
      if (more > 0) *failure += FMT(CP_N(", and %d more", ", and %d more", more).c_str(), more);
    }
  }

  if (nb_errors > 0) {
    MESSAGE_BOX(book, Dialog_kind::message_error,
                CP_("Errors found in data base. \nLook at file lomek_log for details.\n"
                    "Compare in directory IDX1 the present \nidx1_files to the previous cpy_idx1_files !\n"));
    LOG_LINE(book->fp_log, "    \n");
    LOG_LINE(book->fp_log, "Please compare corrected idx1 files \n");
    LOG_LINE(book->fp_log, "with the original (and faulty) cpy_idx1 files \n");
    LOG_LINE(book->fp_log, "    \n");
    CHECK_CORR_SNG_DBASE(last_error_alias, book);
    LOG_LINE(book->fp_log, FMT("CORRECTION of data base for lesson %d DONE \n", book->ilesson));
  }
  return not_written.empty();
}

Raz_result RAZ_LESSON(Trf_book* book) {
  if (book->ilesson < 1) return Raz_result::nothing;
  const std::string lesson = S_LESSON_FROM_NUM(book->ilesson, book->G_dozevo).value_or("");
  Dialog_answer answer = QUESTION_BOX(book, LESSON_NAME_FROM_NUM(book->ilesson, book->G_dozevo),
                                     FMT(CP_("Really forget history of lesson : \n \n %s ?").c_str(), lesson.c_str()));
  if (answer == Dialog_answer::no) return RECORD_LESSON(book) ? Raz_result::recorded : Raz_result::failed;
  if (answer != Dialog_answer::yes) return Raz_result::nothing;

  FILE* fp_gene = fopen(kGeneFile, "rb");
  if (fp_gene == nullptr) {
    LOG_LINE(book->fp_log, FMT("RAZ_LESSON cannot open %s : nothing reset \n", kGeneFile));
    return Raz_result::failed;
  }
  book->fp_gene = fp_gene;
  Stats_file sf;
  sf.hold = true;
  Pending_store pending;
  std::string line;
  int64_t nc = 0;
  bool pairs = false;
  int icont = 0;
  for (int n = 0;; ++n) {
    if (aln_getline(nc, line, fp_gene) == kGetlineEof) break;
    if (IS_END_LINE(line)) break;
    if (n >= LINES_GUARD()) {
      REPORT_LINES_GUARD(book->fp_log, book, kGeneFile);
      break;
    }
    if (!pairs) {
      if (line.empty() || line[0] != '#') continue;
      pairs = true;
    }
    // `line` is line A of a pair; line B follows.
    ++icont;
    Entry_place place;
    read_locator(fp_gene, Trf_held_file{}, nc, "RECORD_LESSON", icont, kGeneFile, book, place);
    ++n;
    Pending_file& file = pending.of(place.path);
    if (!use_stats_file(sf, place.path, file, book, "RAZ_LESSON")) {
      file.readable = false;
      continue;
    }
    int64_t snc = place.nc1;
    std::string stat_buffer;
    std::string_view stat;
    for (int k = 1; k <= 2; ++k) {
      const int64_t start = snc;
      if (read_stat_line(sf, file, snc, stat_buffer, stat) < 0) break;
      // The empty line takes the old line's bytes in the file, which the
      // line as read may not show (a TAB read as eight blanks).
      const int64_t in_file = LINE_BYTES_AT(sf.pending != nullptr ? sf.pending->held : kNothingHeld, sf.fp, start);
      overwrite_line(file, start, kEmptyStatLine, in_file < 0 ? stat.size() : static_cast<size_t>(in_file),
                     file.find(start));
    }
  }
  fclose(fp_gene);
  book->fp_gene = nullptr;
  close_stats_file(sf, book);

  const std::vector<std::string> not_written =
      write_pending_store(pending, book, "RAZ_LESSON", "the history of its entries is not reset");
  if (!not_written.empty()) {
    report_not_written(book, CP_("History not reset. \n"), not_written);
    return Raz_result::failed;
  }
  return Raz_result::reset;
}

void VERIF_LESSON(FILE* fp_gene, Trf_book* book) {
  if (book->ilesson < 0) return;
  const int64_t today = DIFF_JOUR();
  stop_if_day_out_of_range(today, "VERIF_LESSON error 10 \n", book);

  // Nothing is written: no line is ever pending.
  Pending_store nothing_pending;
  int nb_errors = 0;
  auto faulty = [](const Entry_place&, const std::string& path) { back_up_file(path); };
  auto compare = [&](const Stat_visit& at) {
    if (at.fields[1] != at.v.nb[at.i]) ++nb_errors;
    if (at.fields[2] != at.v.nok[at.i]) ++nb_errors;
  };
  walk_lesson_stats(fp_gene, GENE_FILE_OF(book->ilesson), "VERIF_LESSON", today, false, nothing_pending, book,
                    faulty, compare);
  LOG_LINE(book->fp_log, FMT("VERIF_LESSON %d DONE  nb_errors=%d\n", book->ilesson, nb_errors));
  if (nb_errors > 0) STOP_PROCESS_LOG(kExitData, "VERIF_LESSON STOP  nb_errors > 0\n", book->fp_log);
}

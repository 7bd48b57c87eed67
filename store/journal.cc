// The answer journal's writer and reader (format in store/journal.h).
#include "store/journal.h"

#include "app/lomek_0.h"
#include "util/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <tuple>

namespace {

// Appends drill events as tab-separated lines to one journal file and reads them back as drills
// and day counts. JOURNAL_START sets the path, JOURNAL_WRITE turns an event into a line and opens
// the file when the first one comes, and JOURNAL_STOP syncs and closes it. All writing functions
// share the one Journal_writer. The reading side goes from READ_JOURNAL through PARSE_JOURNAL_LINE
// to an event list, which JOURNAL_OPEN_DRILLS replays to find the drills without an outcome;
// JOURNAL_ROTATE relies on that replay before it renames the file.
constexpr char kSep = '\t';
// Name of a kept month's file: the journal's name, ".", then "YYYY-MM".
constexpr size_t kMonthLength = 7;
// Hex digits of a C line's hash.
constexpr size_t kHashDigits = 16;

// State between JOURNAL_START and JOURNAL_STOP. `on` can be true while `fd` is -1: nothing has
// been written yet, or a rotation has closed the file, and the next write opens it again.
struct Journal_writer {
  std::string path;
  int fd = -1;
  bool on = false;
  bool reported = false;  // a failed write has been reported
  std::string failure;    // its text, until JOURNAL_TAKE_FAILURE takes it
  bool unsynced = false;  // written since the last sync
  time_t last_sync = 0;
};

Journal_writer& writer() {
  static Journal_writer w;
  return w;
}

// Keeps a field free of the bytes that end a field or a line. The backslash is doubled as well, so
// that unescape() can tell a backslash followed by "t" in the text from an escaped tab.
std::string escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Undoes escape(); false on a backslash that starts no known escape.
bool unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps to the character after the backslash; a text that ends in a lone backslash is refused
    // here, before the index could run past the end.
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: return false;
    }
  }
  return true;
}

// Splits at each tab and keeps empty fields, so that the field counts tested by PARSE_JOURNAL_LINE
// are exact. An empty line gives one empty field, which is why f[0] can be read there without a
// test.
std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    size_t at = line.find(kSep, from);
    fields.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return fields;
}

// A decimal number, optionally negative, that fits an int64_t.
bool parse_number(const std::string& text, int64_t& value) {
  // Eighteen characters stay below the int64_t limit of about 9.22e18, so std::stoll cannot throw
  // for range; the sign counts as one of them, leaving 17 digits to a negative number.
  if (text.empty() || text.size() > 18) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t j = i; j < text.size(); ++j) {
    if (!isdigit(static_cast<unsigned char>(text[j]))) return false;
  }
  value = std::stoll(text);
  return true;
}

// `text` has the digits and separators of `pattern` ('9' a digit).
bool matches_pattern(const std::string& text, const char* pattern) {
  // The equal length lets the loop index both strings. Just the shape is tested: month 99 passes
  // "9999-99".
  if (text.size() != strlen(pattern)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '9' ? !isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i]) return false;
  }
  return true;
}

bool parse_direction(const std::string& text, int& sens) {
  if (text == "QR") sens = kSensQR;
  else if (text == "RQ") sens = kSensRQ;
  else return false;
  return true;
}

// Reads the three fields that entry_fields() writes. An empty key is accepted, an empty alias is
// not; the upper limit on `k` keeps the cast to int within range. On false, `e` may be partly
// filled, so the caller must drop it.
bool parse_entry(const std::string& alias, const std::string& key, const std::string& k, Trf_journal_entry& e) {
  int64_t n = 0;
  if (!unescape(alias, e.alias) || !unescape(key, e.key) || e.alias.empty()) return false;
  if (!parse_number(k, n) || n < 1 || n > 1000000000) return false;
  e.k = static_cast<int>(n);
  return true;
}

std::string entry_fields(const Trf_journal_entry& e) {
  return escape(e.alias) + kSep + escape(e.key) + kSep + std::to_string(e.k);
}

bool open_for_append(Journal_writer& w) {
  if (w.fd >= 0) return true;
  // Asked before open(), because O_CREAT hides whether the file was new; the directory is synced
  // just for a new file, whose name is a change to the directory.
  const bool existed = access(w.path.c_str(), F_OK) == 0;
  w.fd = open(w.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (w.fd < 0) return false;
  if (!existed) SYNC_DIRECTORY_OF(w.path);
  // A last line torn by a kill is ended, so that the next event does not
  // run on from it and get lost with it.
  struct stat st;
  if (fstat(w.fd, &st) == 0 && st.st_size > 0) {
    // The journal's own descriptor is write-only, so the last byte is read through a second one.
    // If it cannot be read, `last` stays LF and no line end is added.
    int rfd = open(w.path.c_str(), O_RDONLY | O_CLOEXEC);
    char last = '\n';
    if (rfd >= 0) {
      if (pread(rfd, &last, 1, st.st_size - 1) != 1) last = '\n';
      close(rfd);
    }
    if (last != '\n' && write(w.fd, "\n", 1) != 1) return false;
  }
  return true;
}

// Must be called straight after the failing call, while errno still holds its reason. `reported`
// stays set after JOURNAL_TAKE_FAILURE, so a run of failed writes is told once until JOURNAL_START
// or JOURNAL_STOP resets the writer.
void report_failure(Journal_writer& w) {
  if (w.reported) return;
  w.reported = true;
  w.failure = "the journal " + w.path + " cannot be written (" + strerror(errno) + ")";
  fprintf(stderr, "lomek: %s\n", w.failure.c_str());
}

void sync_now(Journal_writer& w, time_t now) {
  fdatasync(w.fd);
  w.last_sync = now;
  w.unsynced = false;
}

}  // namespace

bool operator==(const Trf_journal_entry& a, const Trf_journal_entry& b) {
  return a.alias == b.alias && a.key == b.key && a.k == b.k;
}

bool operator<(const Trf_journal_entry& a, const Trf_journal_entry& b) {
  // Compares the same three fields as operator==, so two entries are equivalent in a sorted
  // container exactly when they are equal.
  return std::tie(a.alias, a.key, a.k) < std::tie(b.alias, b.key, b.k);
}

const char* JOURNAL_DIRECTION(int sens) { return sens == kSensRQ ? "RQ" : "QR"; }

// Field order and number must match PARSE_JOURNAL_LINE. Free text (names, paths, aliases, keys)
// goes through escape(); dates, times, hash and outcome are written as they are and must hold no
// tab or line end. The LF is added by JOURNAL_WRITE.
std::string JOURNAL_LINE(const Trf_journal_event& e) {
  std::string line(1, e.letter);
  auto add = [&line](const std::string& field) {
    line += kSep;
    line += field;
  };
  switch (e.letter) {
    case 'D':
      add(e.date);
      add(e.time);
      add(std::to_string(e.day));
      add(std::to_string(e.ilesson));
      add(escape(e.name));
      add(JOURNAL_DIRECTION(e.sens));
      break;
    case 'E': add(entry_fields(e.entry)); break;
    case 'M':
      add(std::to_string(e.day));
      add(entry_fields(e.entry));
      add(JOURNAL_DIRECTION(e.sens));
      add(std::string(1, e.mark));
      break;
    case 'U': add(std::to_string(e.day)); break;
    case 'R':
      add(e.date);
      add(e.time);
      add(escape(e.name));
      break;
    case 'B': break;
    case 'C':
      add(escape(e.path));
      add(e.hash);
      break;
    case 'O': add(e.outcome); break;
    default: break;
  }
  return line;
}

// Each case tests the field count first, since the || chain then indexes the fields. A line with
// one bad field is refused whole, so no half-filled event reaches the replay.
std::optional<Trf_journal_event> PARSE_JOURNAL_LINE(const std::string& line) {
  const std::vector<std::string> f = split_fields(line);
  Trf_journal_event e;
  if (f[0].size() != 1) return std::nullopt;
  e.letter = f[0][0];
  int64_t n = 0;
  switch (e.letter) {
    case 'D':
      if (f.size() != 7 || !matches_pattern(f[1], "9999-99-99") || !matches_pattern(f[2], "99:99:99")) {
        return std::nullopt;
      }
      e.date = f[1];
      e.time = f[2];
      if (!parse_number(f[3], e.day) || !parse_number(f[4], n) || n < 0 || n > 1000000000) return std::nullopt;
      e.ilesson = static_cast<int>(n);
      if (!unescape(f[5], e.name) || e.name.empty() || !parse_direction(f[6], e.sens)) return std::nullopt;
      return e;
    case 'E':
      if (f.size() != 4 || !parse_entry(f[1], f[2], f[3], e.entry)) return std::nullopt;
      return e;
    case 'M':
      // The length test on the mark comes before the search, so an empty last field is refused
      // before its first character is read.
      if (f.size() != 7 || !parse_number(f[1], e.day) || !parse_entry(f[2], f[3], f[4], e.entry) ||
          !parse_direction(f[5], e.sens) || f[6].size() != 1 || std::string("RWSN").find(f[6][0]) == std::string::npos) {
        return std::nullopt;
      }
      e.mark = f[6][0];
      return e;
    case 'U':
      if (f.size() != 2 || !parse_number(f[1], e.day)) return std::nullopt;
      return e;
    case 'R':
      if (f.size() != 4 || !matches_pattern(f[1], "9999-99-99") || !matches_pattern(f[2], "99:99:99") ||
          !unescape(f[3], e.name) || e.name.empty()) {
        return std::nullopt;
      }
      e.date = f[1];
      e.time = f[2];
      return e;
    case 'B':
      if (f.size() != 1) return std::nullopt;
      return e;
    case 'C':
      if (f.size() != 3 || !unescape(f[1], e.path) || e.path.empty() || f[2].size() != kHashDigits ||
          !std::all_of(f[2].begin(), f[2].end(), [](char c) { return isxdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
      }
      e.hash = f[2];
      return e;
    case 'O':
      if (f.size() != 2 || (f[1] != "recorded" && f[1] != "discarded" && f[1] != "reset")) return std::nullopt;
      e.outcome = f[1];
      return e;
    default:
      return std::nullopt;
  }
}

// A file that cannot be opened gives the same empty list as an empty one. Lines that do not parse
// are left out without a message, and the events keep the file's order.
std::vector<Trf_journal_event> READ_JOURNAL(const std::string& path) {
  std::vector<Trf_journal_event> events;
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) return events;
  std::string bytes;
  char chunk[8192];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, fp)) > 0) bytes.append(chunk, got);
  fclose(fp);
  size_t from = 0;
  for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', from)) {
    std::optional<Trf_journal_event> e = PARSE_JOURNAL_LINE(bytes.substr(from, at - from));
    if (e) events.push_back(*e);
    from = at + 1;
  }
  // What follows the last LF is a line torn by a kill: passed over.
  return events;
}

// Replays the events in order. A new D does not end the drill before it, so several can be open at
// once; they are returned in the order they were begun.
std::vector<Trf_open_drill> JOURNAL_OPEN_DRILLS(const std::vector<Trf_journal_event>& events) {
  std::vector<Trf_open_drill> drills;
  std::vector<bool> ended;
  // The drill that the events apply to: the last begun or taken up, until
  // its outcome. -1 for none.
  int current = -1;
  for (const Trf_journal_event& e : events) {
    // Taken anew for each event, because emplace_back below may move the drills and leave an older
    // pointer dangling.
    Trf_open_drill* drill = current >= 0 ? &drills[current] : nullptr;
    switch (e.letter) {
      case 'D':
        drills.emplace_back();
        drills.back().start = e;
        ended.push_back(false);
        current = static_cast<int>(drills.size()) - 1;
        break;
      case 'R':
        // Cleared first: when the R line names no open drill, the events after it belong to none
        // and are skipped. The search runs on to the end, so of several matches the last one begun
        // is taken.
        current = -1;
        for (size_t k = 0; k < drills.size(); ++k) {
          if (!ended[k] && JOURNAL_SAME_DRILL(drills[k].start, e)) current = static_cast<int>(k);
        }
        break;
      case 'E':
        if (drill) drill->entries.push_back(e.entry);
        break;
      case 'M':
      case 'U':
        if (drill) drill->answers.push_back(e);
        break;
      case 'B':
        if (drill) drill->recording_begun = true;
        break;
      case 'C':
        if (drill) drill->replaced.push_back(e);
        break;
      case 'O':
        if (drill) ended[current] = true;
        // Until the next D or R, events are dropped rather than added to the finished drill.
        current = -1;
        break;
      default:
        break;
    }
  }
  std::vector<Trf_open_drill> open;
  for (size_t k = 0; k < drills.size(); ++k) {
    if (ended[k]) continue;
    Trf_open_drill& drill = drills[k];
    // The undo takes back the last marking that changed something, once.
    char last = 0;  // the mark an undo would take back; 0 for none
    for (const Trf_journal_event& e : drill.answers) {
      // S leaves `last` alone, so R, S, U takes back the R. N is remembered but counts nowhere, so
      // R, N, U leaves right at 1.
      if (e.letter == 'M' && e.mark != 'S') {
        last = e.mark;
        if (e.mark == 'R') ++drill.right;
        if (e.mark == 'W') ++drill.wrong;
      } else if (e.letter == 'U' && last != 0) {
        // With R, W, U, U the first U brings wrong from 1 to 0 and clears `last`; the second finds
        // nothing, and right stays 1.
        if (last == 'R') --drill.right;
        if (last == 'W') --drill.wrong;
        last = 0;
      }
    }
    open.push_back(std::move(drill));
  }
  return open;
}

std::optional<Trf_open_drill> JOURNAL_OPEN_DRILL(const std::vector<Trf_journal_event>& events) {
  // The last element is the open drill begun last, even when an older one was taken up again after
  // it.
  std::vector<Trf_open_drill> open = JOURNAL_OPEN_DRILLS(events);
  if (open.empty()) return std::nullopt;
  return std::move(open.back());
}

// Compares just what an R line carries; its day, lesson and direction are not filled in by the
// parser. Two drills of one name begun in the same second count as the same.
bool JOURNAL_SAME_DRILL(const Trf_journal_event& start, const Trf_journal_event& other) {
  return start.date == other.date && start.time == other.time && start.name == other.name;
}

// Adds up the present journal and the kept months found in the working directory. Directory order
// does not matter, because the counts are summed by day and the map returns the days in ascending
// order. Both limits are inclusive.
std::vector<Trf_day_count> JOURNAL_DAY_COUNTS(int64_t first_day, int64_t last_day) {
  std::vector<std::string> files;
  const std::string base = kJournalFile;
  if (DIR* dir = opendir(".")) {
    while (struct dirent* d = readdir(dir)) {
      const std::string name = d->d_name;
      if (name == base ||
          (name.size() == base.size() + 1 + kMonthLength && name.compare(0, base.size() + 1, base + ".") == 0 &&
           matches_pattern(name.substr(base.size() + 1), "9999-99"))) {
        files.push_back(name);
      }
    }
    closedir(dir);
  }
  std::map<int64_t, Trf_day_count> days;
  for (const std::string& name : files) {
    // The marking an undo would take back: its day and mark.
    std::optional<std::pair<int64_t, char>> last;
    for (const Trf_journal_event& e : READ_JOURNAL(name)) {
      if (e.letter == 'D') {
        // An undo does not reach back past the start of a drill.
        last.reset();
      } else if (e.letter == 'M' && e.mark != 'S') {
        last = std::make_pair(e.day, e.mark);
        if (e.mark != 'N' && e.day >= first_day && e.day <= last_day) {
          Trf_day_count& c = days[e.day];
          c.day = e.day;
          (e.mark == 'R' ? c.right : c.wrong)++;
        }
      } else if (e.letter == 'U' && last) {
        // The count is taken from the day of the marking, not of the undo: a W on day 10 undone on
        // day 11 lowers day 10. The limits are tested on that day too, to match what was added.
        if (last->second != 'N' && last->first >= first_day && last->first <= last_day) {
          Trf_day_count& c = days[last->first];
          (last->second == 'R' ? c.right : c.wrong)--;
        }
        last.reset();
      }
    }
  }
  std::vector<Trf_day_count> counts;
  for (const auto& [day, c] : days) {
    // Days whose markings were all undone remain in the map with zeros and are left out here.
    if (c.right > 0 || c.wrong > 0) counts.push_back(c);
  }
  return counts;
}

std::string JOURNAL_HASH(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a offset basis
  // The bytes must be unsigned: a negative char would be sign-extended and flip the high bits of
  // the hash.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;  // FNV prime
  }
  char text[kHashDigits + 1];
  snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Stops any earlier journal first, so its descriptor is synced and closed. The file is not opened
// or created until the first JOURNAL_WRITE.
void JOURNAL_START(const std::string& path) {
  JOURNAL_STOP();
  Journal_writer& w = writer();
  w.path = path;
  w.on = true;
  w.reported = false;
  w.last_sync = 0;
}

void JOURNAL_STOP() {
  Journal_writer& w = writer();
  if (w.fd >= 0) {
    fdatasync(w.fd);
    close(w.fd);
  }
  // Resets the whole state, including a failure text not yet taken; a caller that wants it must
  // call JOURNAL_TAKE_FAILURE before this or JOURNAL_START.
  w = Journal_writer();
}

bool JOURNAL_ON() { return writer().on; }

const std::string& JOURNAL_PATH() { return writer().path; }

bool JOURNAL_WRITE(const Trf_journal_event& event) {
  Journal_writer& w = writer();
  // With the journal off, an event counts as written, so callers need no test of their own.
  if (!w.on) return true;
  if (!open_for_append(w)) {
    report_failure(w);
    return false;
  }
  const std::string line = JOURNAL_LINE(event) + "\n";
  // One write for the whole line: O_APPEND puts it at the end at once.
  if (write(w.fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    report_failure(w);
    return false;
  }
  w.unsynced = true;
  const time_t now = time(nullptr);
  // Outcomes, replaced files and resumptions are synced at once, other lines when the interval has
  // passed. As `last_sync` starts at 0, the first line after a start is synced too. The interval
  // is tested only on a write, so the last lines of a burst wait for JOURNAL_SYNC_PENDING or
  // JOURNAL_STOP.
  if (event.letter == 'O' || event.letter == 'C' || event.letter == 'R' || now - w.last_sync >= kJournalSyncSeconds) {
    sync_now(w, now);
  }
  return true;
}

bool JOURNAL_UNSYNCED() {
  const Journal_writer& w = writer();
  // The descriptor is tested too, because a rotation closes the file without clearing `unsynced`.
  return w.fd >= 0 && w.unsynced;
}

void JOURNAL_SYNC_PENDING() {
  Journal_writer& w = writer();
  if (w.fd >= 0 && w.unsynced) sync_now(w, time(nullptr));
}

std::optional<std::string> JOURNAL_TAKE_FAILURE() {
  Journal_writer& w = writer();
  if (w.failure.empty()) return std::nullopt;
  std::string text;
  text.swap(w.failure);
  return text;
}

// Renames the journal to its month's name once that month is past; true only when the rename was
// done. An open drill holds it back, since its events must stay in the file that resuming reads.
bool JOURNAL_ROTATE(const std::string& today_month) {
  Journal_writer& w = writer();
  if (!w.on) return false;
  const std::vector<Trf_journal_event> events = READ_JOURNAL(w.path);
  if (JOURNAL_OPEN_DRILL(events)) return false;
  auto first = std::find_if(events.begin(), events.end(), [](const Trf_journal_event& e) { return e.letter == 'D'; });
  if (first == events.end()) return false;
  const std::string month = first->date.substr(0, kMonthLength);
  // Comparing as text gives date order because both have the fixed form "YYYY-MM": "2001-09" sorts
  // before "2001-10".
  if (month >= today_month) return false;
  const std::string kept = w.path + "." + month;
  // rename() would silently replace a kept month, so the journal stays under its own name instead.
  if (access(kept.c_str(), F_OK) == 0) return false;
  if (w.fd >= 0) {
    fdatasync(w.fd);
    close(w.fd);
    // An open descriptor would follow the renamed file and send new events into the kept month.
    // With -1 the next write opens the path again, creating a new journal, or going on with the
    // old one if the rename fails.
    w.fd = -1;
  }
  if (rename(w.path.c_str(), kept.c_str()) != 0) return false;
  SYNC_DIRECTORY_OF(w.path);
  return true;
}

// The walk over a statistics file: its header, its entry and reference
// lines, and the statistics lines of an entry.
#include "store/stat_walk.h"

#include "app/lomek_0.h"
#include "store/lesson_lines.h"
#include "store/stat_line.h"
#include "util/stop.h"

namespace {

// The line at walk.nc, as a view of the held bytes or of `buffer` (a held
// line whose bytes the line rules change, or a line read through the line
// reader); walk.nc moves to the line after it. False when nothing is left
// to read there.
bool READ_WALK_LINE(Trf_stat_walk& walk, std::string& buffer, std::string_view& line) {
  if (walk.held.held) {
    const Trf_line_at at = LINE_AT(walk.held.bytes, walk.nc, buffer);
    if (at.result < 0) return false;
    line = at.line;
    walk.nc = at.next;
    return true;
  }
  if (aln_getline(walk.nc, buffer, walk.fp) < 0) return false;
  line = buffer;
  return true;
}

// Reads the statistics line at walk.nc into walk.stats for direction
// `sens`. False when the file ends there.
bool READ_STAT_LINE(Trf_stat_walk& walk, int64_t today, int sens) {
  Trf_entry_stats& stats = walk.stats;
  std::vector<int64_t>& fields = stats.fields[sens];
  // The common line, held in memory, is parsed where it lies: it holds only
  // blanks, digits and ";", so no "END_OF_FILE".
  std::string_view line;
  int64_t next = 0;
  int parsed = 0;
  if (HELD_STAT_LINE(walk.held, walk.nc, today, line, next, fields, parsed)) {
    walk.nc = next;
    stats.corrected[sens] = parsed != 0;
    return true;
  }
  if (!READ_WALK_LINE(walk, walk.stat_line, line)) return false;
  stats.end_line[sens] = IS_END_LINE(line);
  stats.corrected[sens] = CHECK_EXTRACT_4LINT_VIEW(today, line, fields) != 0;
  return true;
}

}  // namespace

bool START_STAT_WALK(FILE* fp, std::string path, bool hold, Trf_stat_walk& walk) {
  walk.path = std::move(path);
  walk.fp = fp;
  // Emptied, not released: a walk kept from one file to the next reuses
  // its buffer.
  walk.held.held = false;
  walk.held.bytes.clear();
  walk.nc = 0;
  walk.lines_read = 0;
  walk.cut = false;
  walk.item = std::string_view();
  walk.target.reset();
  if (fp == nullptr) return false;
  return !hold || HOLD_FILE(fp, walk.held);
}

bool OPEN_STAT_WALK(const std::string& path, bool hold, Trf_stat_walk& walk) {
  FILE* fp = path.empty() ? nullptr : fopen(path.c_str(), "rb");
  if (START_STAT_WALK(fp, path, hold, walk)) return true;
  if (fp != nullptr) fclose(fp);
  walk.fp = nullptr;
  return false;
}

void CLOSE_STAT_WALK(Trf_stat_walk& walk) {
  if (walk.fp != nullptr) fclose(walk.fp);
  walk.fp = nullptr;
  walk.held = Trf_held_file{};
  walk.item = std::string_view();
}

bool SKIP_STAT_HEADER(Trf_stat_walk& walk) {
  walk.nc = 0;
  walk.lines_read = 0;
  walk.cut = false;
  std::string_view line;
  for (int n = 0; n < LINES_GUARD(); ++n) {
    if (!READ_WALK_LINE(walk, walk.line, line)) return false;
    if (IS_TEXT_BLOCK_LINE(line)) break;
  }
  return true;
}

bool NEXT_STAT_ITEM(Trf_stat_walk& walk) {
  std::string_view line;
  for (;;) {
    const int64_t line_at = walk.nc;
    if (!READ_WALK_LINE(walk, walk.line, line) || IS_END_LINE(line)) return false;
    if (walk.lines_read == LINES_GUARD()) {
      walk.cut = true;
      return false;
    }
    ++walk.lines_read;
    if (IS_STAT_REFERENCE_LINE(line)) {
      walk.kind = Stat_item::reference;
      walk.item = line;
      walk.item_at = line_at;
      Trf_reference_line target;
      walk.target.reset();
      if (PARSE_REFERENCE_LINE(line, target)) walk.target = target;
      return true;
    }
    if (IS_STAT_ENTRY_LINE(line)) {
      walk.kind = Stat_item::entry;
      walk.item = line;
      walk.item_at = line_at;
      walk.nc1 = walk.nc;
      walk.target.reset();
      return true;
    }
  }
}

bool NEXT_STAT_ENTRY(Trf_stat_walk& walk) {
  while (NEXT_STAT_ITEM(walk)) {
    if (walk.kind == Stat_item::entry) return true;
  }
  return false;
}

const Trf_entry_stats& READ_ENTRY_STATS(Trf_stat_walk& walk, int64_t today) {
  Trf_entry_stats& stats = walk.stats;
  stats.missing = 0;
  // The QR line comes first in a statistics file.
  for (int sens : {kSensQR, kSensRQ}) {
    stats.corrected[sens] = false;
    stats.end_line[sens] = false;
  }
  for (int sens : {kSensQR, kSensRQ}) {
    if (!READ_STAT_LINE(walk, today, sens)) {
      stats.missing = sens;
      break;
    }
  }
  return stats;
}

std::string NO_SEPARATOR_LOG_LINE(const char* who, const std::string& path) {
  return FMT("%s no separator line ####### in file : %s : passed over \n", who, path.c_str());
}

// The faults of an old statistics file that would stop a rebuild or a merge.
#include "store/old_stat_check.h"

#include <vector>

#include "store/entry_line.h"
#include "store/lesson_lines.h"
#include "store/stat_line.h"
#include "util/line_reader.h"
#include "util/stop.h"

namespace {

// The line of a statistics file in which the separator line belongs.
constexpr int kSeparatorLineNumber = 2;

struct Listed_entry {
  int64_t offset;
  int line;
};

// Reads the next line; false when the file ends there or the line holds
// "END_OF_FILE", as the readers of old entries take it.
bool READ_STAT_LINE(int64_t& nc, std::string& s, FILE* fp) {
  if (aln_getline(nc, s, fp) < 0) return false;
  return !IS_END_LINE(s);
}

}  // namespace

std::optional<Trf_old_damage> CHECK_OLD_STAT_FILE(FILE* fp) {
  int64_t nc = 0;
  std::string s;
  int line = 0;
  for (;;) {
    if (aln_getline(nc, s, fp) < 0) {
      return Trf_old_damage{kExitData, kSeparatorLineNumber, kNoSeparatorText};
    }
    line++;
    if (IS_TEXT_BLOCK_LINE(s)) break;
  }

  std::vector<Listed_entry> entries;
  for (int lines = 0; lines < LINES_GUARD(); lines++) {
    int64_t nc_line = nc;
    if (aln_getline(nc, s, fp) < 0 || IS_END_LINE(s)) break;
    line++;
    if (!IS_STAT_ENTRY_LINE(s)) continue;
    if (!ENTRY_LINE_HAS_PARTS(s)) continue;  // not listed: no key
    if (OLD_HEAD_WITHOUT_STATS(fp, s, nc)) continue;  // not listed: no history
    entries.push_back({nc_line, line});
  }

  for (const Listed_entry& entry : entries) {
    int64_t at = entry.offset;
    std::string entry_line, qr, rq;
    READ_STAT_LINE(at, entry_line, fp);
    if (!READ_STAT_LINE(at, qr, fp)) return Trf_old_damage{kExitData3, entry.line, kEntryCutText};
    if (!READ_STAT_LINE(at, rq, fp)) {
      return Trf_old_damage{kExitData3, entry.line, kEntryCutRqText};
    }
  }
  return std::nullopt;
}

bool OLD_HEAD_WITHOUT_STATS(FILE* fp, std::string_view s, int64_t next_at) {
  // A next line of "#" stands for any that would make it one: the form of
  // `s` is judged first, so that the common entry line costs no read.
  if (!IS_STAT_HEAD_WITHOUT_STATS(s, "#")) return false;
  std::string next;
  aln_getline(next_at, next, fp);
  return IS_STAT_HEAD_WITHOUT_STATS(s, next);
}

int OLD_STAT_LINE_NUMBER(FILE* fp, int64_t offset) {
  int64_t nc = 0;
  std::string s;
  int line = 1;
  while (nc < offset && aln_getline(nc, s, fp) >= 0) line++;
  return line;
}

std::string OLD_DAMAGE_LINE(const std::string& s_file, const Trf_old_damage& damage) {
  return FMT("n file : %s line %d: %s \n", s_file.c_str(), damage.line, damage.what.c_str());
}

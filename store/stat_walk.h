// The one walk over a statistics file (its layout: store/stat_line.h),
// used by every reader that goes through one from its start for its
// entries: the lesson load, the special lessons, the tag list, the
// dictionary export, the progress picture, the progress line, the
// journal's names of entries and the rebuild's table of old entries. (The
// check of an old file for damage numbers every line it reports, and the
// transfer of a file of six-number lines copies each line it reads: they
// read the lines themselves.)
//
// A walk skips the header up to and including the separator line, then
// yields, in file order, each entry line (one "#", then anything but "#")
// and each reference line ("##"), and stops at the end of the file, at the
// first line holding "END_OF_FILE", or at the lines guard:
//
//   SKIP_STAT_HEADER     ./IDX1/idx1_german.txt de1 \r\n
//                        #####################################################\r\n
//   NEXT_STAT_ITEM       #der Hund *de1 120 * Q1 animal \r\n           entry
//   READ_ENTRY_STATS          3      ;     1      ;    400     ;    300     ;\r\n
//                                   ;            ;            ;            ;\r\n
//   NEXT_STAT_ITEM       ##la casa *es1 \r\n                           reference
//   (the walk ends)      # END_OF_FILE * 2048  \r\n
//
// The two lines after an entry line are its QR and RQ statistics lines.
// READ_ENTRY_STATS reads and parses them; a caller that has no use for an
// entry's statistics (it counts or lists entries, or passes the entry
// over) does not read them, and the next NEXT_STAT_ITEM passes them over as
// lines that carry nothing, as it does every line that begins with no "#".
//
// What a walk cannot read (a file without its separator line, an entry cut
// short) it says in its results; it logs nothing and never ends the
// process: each caller does what its own rules say.
#ifndef LOMEK_STORE_STAT_WALK_H
#define LOMEK_STORE_STAT_WALK_H

#include "store/entry_line.h"
#include "store/held_file.h"
#include "util/line_reader.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What NEXT_STAT_ITEM found.
enum class Stat_item { entry, reference };

// The two statistics lines of an entry as READ_ENTRY_STATS read them.
// Indexed by direction, kSensQR and kSensRQ (index 0 unused).
struct Trf_entry_stats {
  // The values of each line as CHECK_EXTRACT_4LINT gave them, corrected:
  // right count in [1], wrong count in [2], days of the last right and last
  // wrong answer in [3] and [4].
  std::vector<int64_t> fields[3] = {{}, std::vector<int64_t>(5, 0), std::vector<int64_t>(5, 0)};
  // The parser corrected or reported the line.
  bool corrected[3] = {false, false, false};
  // The line holds "END_OF_FILE" (it was parsed all the same).
  bool end_line[3] = {false, false, false};
  // 0 when both lines were read; otherwise the direction whose line the
  // file ended before (kSensQR: neither line is there), whose values and
  // those of every later direction are not set.
  int missing = 0;
};

// One statistics file being walked.
struct Trf_stat_walk {
  std::string path;
  FILE* fp = nullptr;
  // The file's bytes, when the walk holds them: a walk that reads the file
  // to its end reads it whole once and takes its plain lines from memory
  // (store/held_file.h).
  Trf_held_file held;
  int64_t nc = 0;      // offset of the next line to read
  int lines_read = 0;  // lines of the body read so far (statistics lines read by READ_ENTRY_STATS not counted)
  bool cut = false;    // the walk stopped at the lines guard

  // What NEXT_STAT_ITEM found last: its kind and its line, without line
  // end. The view lasts until NEXT_STAT_ITEM reads on; READ_ENTRY_STATS
  // leaves it as it is.
  Stat_item kind = Stat_item::entry;
  std::string_view item;
  int64_t item_at = 0;  // the offset of its line
  // For an entry: the offset of the line after it, its QR statistics line.
  int64_t nc1 = 0;
  // For a reference: the entry it names; none when the line holds no "*".
  std::optional<Trf_reference_line> target;

  // What READ_ENTRY_STATS read last.
  Trf_entry_stats stats;

  // Line buffers of the lines that do not come from the held bytes.
  std::string line;
  std::string stat_line;
};

// Starts a walk of the open statistics file `fp` (read from offset 0, not
// closed by the walk), named `path` in what the callers report. With
// `hold`, the file is read whole first (a walk that goes to its end).
// False when `fp` is null or, with `hold`, cannot be read whole: the
// caller then passes the file over as one that cannot be opened.
bool START_STAT_WALK(FILE* fp, std::string path, bool hold, Trf_stat_walk& walk);

// Opens `path` for reading and starts a walk of it. False, with walk.fp
// null, when it cannot be opened or, with `hold`, read whole.
bool OPEN_STAT_WALK(const std::string& path, bool hold, Trf_stat_walk& walk);

// Closes the file of a walk that OPEN_STAT_WALK opened and lets go of its
// bytes.
void CLOSE_STAT_WALK(Trf_stat_walk& walk);

// Reads from offset 0 up to and including the separator line: the first
// line that begins with "#" and contains "#######" (IS_TEXT_BLOCK_LINE).
// After LINES_GUARD lines without it, the body begins there. False when
// the file ends first (it has no separator line).
bool SKIP_STAT_HEADER(Trf_stat_walk& walk);

// Reads on to the next entry line or reference line; true with it in
// walk.kind, walk.item, walk.item_at and walk.nc1 or walk.target, walk.nc
// at the line after it. Lines that begin with no "#" are passed over.
// False at the end of the file, at a line holding "END_OF_FILE", or at a
// line past the lines guard (walk.cut set).
bool NEXT_STAT_ITEM(Trf_stat_walk& walk);

// NEXT_STAT_ITEM passing over reference lines: the next entry line.
bool NEXT_STAT_ENTRY(Trf_stat_walk& walk);

// Reads the QR and then the RQ statistics line at walk.nc (the lines after
// the entry line that NEXT_STAT_ITEM gave, or at an offset the caller set)
// into walk.stats, each parsed by CHECK_EXTRACT_4LINT against today
// `today`; walk.nc ends after the lines read. A line that the file ends
// before stops the reading (walk.stats.missing).
const Trf_entry_stats& READ_ENTRY_STATS(Trf_stat_walk& walk, int64_t today);

// The log line of a reader that goes on past a statistics file without its
// separator line: "<who> no separator line ####### in file : <path> :
// passed over \n".
std::string NO_SEPARATOR_LOG_LINE(const char* who, const std::string& path);

#endif  // LOMEK_STORE_STAT_WALK_H

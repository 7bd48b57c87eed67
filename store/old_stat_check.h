// Checking an old statistics file before a rebuild or a merge reads history
// from it: the faults that would stop the reading halfway, found first, with
// the line a person has to repair.
#ifndef LOMEK_STORE_OLD_STAT_CHECK_H
#define LOMEK_STORE_OLD_STAT_CHECK_H

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// A fault of an old statistics file.
struct Trf_old_damage {
  int status = 0;    // the exit status it gives where it stops the process:
                     // 1 no separator line, 3 an entry cut short
  int line = 0;      // the line to repair, counted from 1
  std::string what;  // what is wrong there, in a few words
};

// Reads the old statistics file `fp` from its start the way CLASS_OLD_WORDS
// lists it (up to the separator line, then on to the lines guard, LINES_GUARD(), up
// to the end of the file or "END_OF_FILE", passing over entry lines without
// "*" and those that OLD_HEAD_WITHOUT_STATS finds), and reads each listed entry
// line again with its QR and RQ lines the way the rebuild and the merge do.
// Returns the first fault: no separator line (status 1, line 2, where it
// belongs), or an entry line not followed by its two statistics lines
// before the end of the file or an "END_OF_FILE" line (status 3, the entry
// line). nullopt for a sound file. Only reads.
std::optional<Trf_old_damage> CHECK_OLD_STAT_FILE(FILE* fp);

// True when the entry line `s` of the old statistics file `fp`, the next
// line beginning at offset `next_at`, stands without its statistics lines
// (IS_STAT_HEAD_WITHOUT_STATS): a head that the builder once wrote as it
// read it. The next line is read only for an entry line of that form.
bool OLD_HEAD_WITHOUT_STATS(FILE* fp, std::string_view s, int64_t next_at);

// The line number, counted from 1, of the line that begins at byte offset
// `offset` of `fp` (lines as aln_getline ends them).
int OLD_STAT_LINE_NUMBER(FILE* fp, int64_t offset);

// The log line that names a damaged file: "n file : " + `s_file`, the line
// and what is wrong, then " \n".
std::string OLD_DAMAGE_LINE(const std::string& s_file, const Trf_old_damage& damage);

// What a missing separator line and an entry cut short are called in
// OLD_DAMAGE_LINE.
constexpr const char* kNoSeparatorText = "no separator line of ####### below the header line";
constexpr const char* kEntryCutText = "entry line without its QR and RQ statistics lines";
constexpr const char* kEntryCutRqText = "entry line without its RQ statistics line";

#endif  // LOMEK_STORE_OLD_STAT_CHECK_H

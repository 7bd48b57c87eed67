// A statistics or generated lesson file held in memory for a walk that
// reads many of its lines at known offsets and then writes it whole: every
// line is read from the held bytes by the line rules of the line reader
// (LINE_AT, util/line_reader.h), as aln_getline would read it from the file.
#ifndef LOMEK_STORE_HELD_FILE_H
#define LOMEK_STORE_HELD_FILE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "util/line_reader.h"

struct Trf_held_file {
  bool held = false;   // bytes hold the whole file
  std::string bytes;
};

// Reads the whole of `fp` (from its start) into `held` and returns true.
// False on a read error (or a null `fp`), with nothing held: the caller
// then treats the file as one that cannot be opened.
[[nodiscard]] bool HOLD_FILE(FILE* fp, Trf_held_file& held);

// The line at offset `nc`, with the contract of aln_getline (util/line_reader.h)
// on `nc`, `ss` and the result: read from the held bytes when
// the file is held (an offset at or past their end is the end of the
// file), else by aln_getline on `fp`.
int64_t HELD_GETLINE(const Trf_held_file& held, int64_t& nc, std::string& ss, FILE* fp);

// The same line without a copy, when the line rules leave its bytes as
// they are (no TAB, no NUL byte, no conversion): true, with `line` viewing
// the held bytes (valid while `held` is unchanged) and `next` the offset of
// the following line. False when nothing is held, at the end of the held
// bytes, and for a line whose bytes the rules change (HELD_GETLINE gives
// that one).
bool HELD_PLAIN_LINE(const Trf_held_file& held, int64_t nc, std::string_view& line, int64_t& next);

// The count of bytes that the line at offset `nc` takes in the file: up to
// its first CR or LF, or to the end of the file. The line reader may return
// another length for it (a TAB becomes eight blanks, a NUL byte is dropped,
// a UTF-8 line is converted); a line rewritten in place must take exactly
// these bytes. Counted in the held bytes, or read from `fp` when the file is
// not held. -1 when `nc` is negative or lies past the end of a held file,
// or `fp` cannot be positioned there or read.
int64_t LINE_BYTES_AT(const Trf_held_file& held, FILE* fp, int64_t nc);

#endif  // LOMEK_STORE_HELD_FILE_H

// A statistics or generated lesson file held in memory for a walk that
// reads many of its lines at known offsets and then writes it whole: each
// line is taken from memory when the line reader would return its bytes
// unchanged, and read through the line reader otherwise.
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

// Reads the whole of `fp` (from its start) into `held`; on a read error
// nothing is held and every line goes through the line reader. The stream
// stays open for those lines.
void HOLD_FILE(FILE* fp, Trf_held_file& held);

// A held file that holds nothing: every line goes to the line reader.
const Trf_held_file& NOTHING_HELD();

// The line at offset `nc`, with the contract of aln_getline (util/line_reader.h)
// on `nc`, `ss` and the result. A line made only of printable ASCII bytes
// (0x20 to 0x7E) and ended by LF or CR LF is taken from the held bytes,
// since the reader returns such a line as it is; every other line (other
// line ends included), an offset outside the held bytes, and a file not
// held go to aln_getline on `fp`.
int64_t HELD_GETLINE(const Trf_held_file& held, int64_t& nc, std::string& ss, int64_t& nbytes, FILE* fp);

// The same line without a copy, when it is one that HELD_GETLINE takes from
// the held bytes: true, with `line` viewing those bytes (valid while `held`
// is unchanged) and `next` the offset of the following line. False when the
// line must go through the line reader (HELD_GETLINE does that).
bool HELD_PLAIN_LINE(const Trf_held_file& held, int64_t nc, std::string_view& line, int64_t& next);

// The count of bytes that the line at offset `nc` takes in the file: up to
// its first CR or LF, or to the end of the file. The line reader may return
// another length for it (a TAB becomes eight blanks, a NUL byte is dropped,
// a UTF-8 line is converted); a line rewritten in place must take exactly
// these bytes. Counted in the held bytes, or read from `fp` when the file is
// not held. -1 when `nc` is negative or lies past the end of a held file,
// or `fp` cannot be positioned there or read.
int64_t LINE_BYTES_AT(const Trf_held_file& held, FILE* fp, int64_t nc);

// The capacity `nbytes` as the line reader leaves it after storing a plain
// line of `length` bytes.
inline void HELD_CAPACITY(size_t length, int64_t& nbytes) {
  while (length > 0 && static_cast<int64_t>(length) >= nbytes) nbytes += kLineCapacityStep;
}

#endif  // LOMEK_STORE_HELD_FILE_H

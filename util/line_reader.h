// The one line reader of the system: reads a line at a byte offset, accepts
// LF, CR LF and CR line ends, expands tabs and brings UTF-8 lines into CP1252.
#ifndef LOMEK_UTIL_LINE_READER_H
#define LOMEK_UTIL_LINE_READER_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "util/encoding.h"  // the conversion of lines written in UTF-8

// Results of aln_getline besides a line length.
constexpr int64_t kGetlineBadSeek = -1;  // the stream cannot be positioned at nc
constexpr int64_t kGetlineEof = -2;      // end of file

// Every reading loop over a lesson copy, a statistics file or a generated
// lesson file stops after this many lines: far above any real lesson, only
// a guard against runaway input (a file that grows while it is read). A
// reader that reaches it says so (REPORT_LINES_GUARD in app/dialogs.h).
constexpr int kMaxLinesGuard = 10'000'000;

// The guard in force: kMaxLinesGuard, unless a test lowered it.
int LINES_GUARD();
// Lets a test reach the guard with a small file; 0 restores kMaxLinesGuard.
void SET_LINES_GUARD_FOR_TESTS(int lines);
// The one text that tells that reading of `path` stopped at the guard.
std::string LINES_GUARD_TEXT(const std::string& path);

// Capacity a caller starts with, and the step by which the reader raises it.
constexpr int64_t kLineInitialCapacity = 100;
constexpr int64_t kLineCapacityStep = 108;
// A buffer holds its capacity plus this many bytes (room for the NUL).
constexpr int64_t kLineBufferSlack = 5;
// A TAB is stored as this many blanks.
constexpr int kTabWidth = 8;

// Reads the line that begins at byte offset `nc` of `fp` (text or binary
// mode) into `ss`, without its line end, TABs expanded to kTabWidth blanks,
// NUL bytes dropped, and converted from UTF-8 to CP1252 when the encoding
// marks say so (see Trf_encoding_marks; a failed conversion keeps the line
// as read).
//
// On return `nc` is the offset of the next line: after the LF; after a CR,
// any further CRs and the LF that may follow them; one byte past the end of
// the file when the line ended there. `nbytes` is the capacity: raised by
// kLineCapacityStep whenever the count stored so far plus the room of the
// next byte taken (kTabWidth for a TAB, else 1) reaches it; `ss` then
// reserves nbytes + kLineBufferSlack bytes.
//
// Returns the length of the line in `ss` (0 for an empty line),
// kGetlineBadSeek when the stream cannot be positioned at `nc` (ss emptied,
// nc unchanged) or kGetlineEof when nothing is left at `nc` (ss emptied, nc
// unchanged). The text "END_OF_FILE" means nothing to the reader; callers
// stop on it themselves.
int64_t aln_getline(int64_t& nc, std::string& ss, int64_t& nbytes, FILE* fp);

// The encoding judgement that the reader makes over one line and that the
// lesson copy (win_file) makes over one piece of a line.
//   - a byte 0xF8..0xFF marks the text single-byte;
//   - a byte 0xC0..0xF7 opens a sequence that needs 1 (0xC0..0xDF),
//     2 (0xE0..0xEF) or 3 (0xF0..0xF7) further bytes; those bytes are taken
//     without being judged as openers themselves. All needed bytes being
//     continuation bytes (0x80..0xBF) marks the text UTF-8; a byte that is
//     not, or a break (LF, CR, NUL, end of text) before the last one, marks
//     it single-byte;
//   - other bytes mark nothing.
// Only a text marked UTF-8 and not single-byte is converted.
struct Trf_encoding_marks {
  bool utf8 = false;
  bool single_byte = false;
  int pending = 0;  // further bytes that the open sequence still needs
};

// Judges one byte taken into the text (any byte but LF, CR and NUL).
inline void MARK_ENCODING_BYTE(Trf_encoding_marks& marks, unsigned char c) {
  if (marks.pending > 0) {
    if (c >= 0x80 && c <= 0xBF) {
      if (--marks.pending == 0) marks.utf8 = true;
    } else {
      marks.pending = 0;
      marks.single_byte = true;
    }
  } else if (c >= 0xF8) {
    marks.single_byte = true;
  } else if (c >= 0xF0) {
    marks.pending = 3;
  } else if (c >= 0xE0) {
    marks.pending = 2;
  } else if (c >= 0xC0) {
    marks.pending = 1;
  }
}

// LF, CR, NUL or the end of the text: a sequence still open is broken.
inline void MARK_ENCODING_BREAK(Trf_encoding_marks& marks) {
  if (marks.pending > 0) {
    marks.pending = 0;
    marks.single_byte = true;
  }
}

inline bool MARKED_FOR_CONVERSION(const Trf_encoding_marks& marks) {
  return marks.utf8 && !marks.single_byte;
}

#endif  // LOMEK_UTIL_LINE_READER_H

// The one line reader of the system: reads a line at a byte offset, accepts
// LF, CR LF and CR line ends, expands tabs and brings UTF-8 lines into CP1252.
#ifndef LOMEK_UTIL_LINE_READER_H
#define LOMEK_UTIL_LINE_READER_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "util/encoding.h"  // the conversion of lines written in UTF-8
#include "util/i18n.h"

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
// The one text that tells that reading of `path` stopped at the guard
// (CP1252, translated): kLinesGuardText with the path and the guard.
constexpr const char* kLinesGuardText =
    N_("Reading of %s stopped after %d lines: the lines after them are not read.\n");
std::string LINES_GUARD_TEXT(const std::string& path);

// A TAB is stored as this many blanks.
constexpr int kTabWidth = 8;

// The line rules, over bytes held in memory: the line that begins at
// offset `nc` of `bytes` runs up to its first LF or CR, or to the end of
// the bytes. It is given without its line end, TABs expanded to kTabWidth
// blanks, NUL bytes dropped, and converted from UTF-8 to CP1252 when the
// encoding marks say so (see Trf_encoding_marks; a failed conversion keeps the
// line as read). The next line begins after the LF; after a CR, any further
// CRs and the LF that may follow them; one byte past the end of the bytes
// when the line ran to their end.
struct Trf_line_at {
  // The length of the line (0 for an empty line); kGetlineBadSeek when `nc`
  // is negative; kGetlineEof when nothing is left at `nc`.
  int64_t result = kGetlineEof;
  // The line: a view of `bytes` when the rules leave its bytes as they
  // are, else of the caller's `changed`. Empty unless result >= 0.
  std::string_view line;
  // The offset of the next line; `nc` itself when result < 0.
  int64_t next = 0;
};

// Reads the line at `nc` of `bytes` by the rules above; `changed` receives
// the line when its bytes change (its former content is lost).
Trf_line_at LINE_AT(std::string_view bytes, int64_t nc, std::string& changed);

// Reads the line that begins at byte offset `nc` of `fp` (text or binary
// mode) into `ss` by the rules of LINE_AT: the bytes of the line and of its
// line end are taken from the stream, then read as LINE_AT reads them.
//
// On return `nc` is the offset of the next line, as LINE_AT gives it (one
// byte past the end of the file when the line ended there).
//
// Returns the length of the line in `ss` (0 for an empty line),
// kGetlineBadSeek when the stream cannot be positioned at `nc` (ss emptied,
// nc unchanged) or kGetlineEof when nothing is left at `nc` (ss emptied, nc
// unchanged). The text "END_OF_FILE" means nothing to the reader; callers
// stop on it themselves. A caller that writes through `fp` positions it
// (fseeko, fflush) before the next call, as the C library requires between
// writing and reading.
int64_t aln_getline(int64_t& nc, std::string& ss, FILE* fp);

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

// The line reader: the line rules over bytes in memory (every line-end
// form, TAB expansion, NUL bytes dropped, the UTF-8 to CP1252 conversion of
// lines written in UTF-8), and the reading of one line of a stream by them.
#include "util/line_reader.h"

#include <sys/types.h>

#include <cstdlib>
#include <cstring>

#include "util/encoding.h"
#include "util/i18n.h"
#include "util/stop.h"

namespace {

constexpr unsigned char kLf = '\n';
constexpr unsigned char kCr = '\r';
constexpr unsigned char kTab = '\t';

constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
// NUL, TAB, LF and CR all lie below it.
constexpr uint64_t kSpecialLimit = 0x0E;

// Nonzero when one of the eight bytes of `x` lies below kSpecialLimit: the
// lowest such byte borrows into its high bit when the limit is taken from
// it, and no byte at or above the limit does, whichever byte comes first
// in memory. Passing over eight bytes at a time takes the line rules over
// 50 MB of lesson-like lines held in memory from 0.07 s to 0.05 s.
uint64_t BELOW_SPECIAL_LIMIT(uint64_t x) { return (x - kSpecialLimit * kEveryByte) & ~x & kHighBits; }

// The offset of the line after the line end at `at` of the `n` bytes `s`
// (or after the line that ran to their end, when `at` is `n`).
int64_t NEXT_LINE_OFFSET(const unsigned char* s, size_t n, size_t at) {
  if (at == n) return static_cast<int64_t>(n) + 1;
  if (s[at] == kLf) return static_cast<int64_t>(at) + 1;
  size_t k = at + 1;
  while (k < n && s[k] == kCr) k++;
  if (k < n && s[k] == kLf) k++;
  return static_cast<int64_t>(k);
}

// What the reader keeps from one call to the next: the buffer that
// getdelim reads into, and the byte that it reads up to on the stream read
// last.
//
// Up to the first LF, the bytes hold the line and its line end, whatever
// the line end is, except after CRs that no LF follows: they then hold the
// lines after it too, up to the next LF, and are read again for each of
// those lines. So a stream whose last line ended that way is read up to
// its next CR, and the rest of that line end is taken after it. Only the
// time of a read depends on it, never what the read gives; a stream read
// for the first time is read up to its next LF.
struct Trf_reader_state {
  char* bytes = nullptr;
  size_t size = 0;
  std::uintptr_t stream = 0;  // the stream read last, by its address
  int delimiter = kLf;
  ~Trf_reader_state() { free(bytes); }
};


int lines_guard = kMaxLinesGuard;

}  // namespace

int LINES_GUARD() { return lines_guard; }

void SET_LINES_GUARD_FOR_TESTS(int lines) { lines_guard = lines > 0 ? lines : kMaxLinesGuard; }

std::string LINES_GUARD_TEXT(const std::string& path) {
  // The path is CP1252 in a box, as the reader holds it.
  return FMT(CP_(kLinesGuardText).c_str(), path.c_str(), lines_guard);
}

Trf_line_at LINE_AT(std::string_view bytes, int64_t nc, std::string& changed) {
  Trf_line_at at;
  at.next = nc;
  if (nc < 0) {
    at.result = kGetlineBadSeek;
    return at;
  }
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (static_cast<uint64_t>(nc) >= n) return at;
  const size_t first = static_cast<size_t>(nc);

  // The line's end, the TABs and NULs before it, and whether a byte 0x80
  // or above is among them.
  size_t end = first;
  size_t tabs = 0;
  size_t nuls = 0;
  uint64_t high = 0;
  for (;;) {
    uint64_t word;
    while (n - end >= sizeof word && (std::memcpy(&word, s + end, sizeof word), BELOW_SPECIAL_LIMIT(word) == 0)) {
      high |= word;
      end += sizeof word;
    }
    while (end < n && s[end] >= kSpecialLimit) high |= s[end++];
    if (end == n || s[end] == kLf || s[end] == kCr) break;
    tabs += s[end] == kTab;
    nuls += s[end] == '\0';
    end++;
  }
  const std::string_view raw = bytes.substr(first, end - first);
  at.next = NEXT_LINE_OFFSET(s, n, end);
  at.line = raw;

  // The encoding marks ask for the conversion of a line that holds a byte
  // 0x80 or above where every sequence opened is whole and no byte is 0xF8
  // or above; the conversion takes only well-formed UTF-8 of characters
  // that CP1252 holds, and every such line is marked. So the conversion
  // alone decides, judged on the bytes as read: a NUL that breaks a
  // sequence there breaks it for the conversion too (a TAB, like the
  // blanks it becomes, is no continuation byte either).
  const bool convert = (high & kHighBits) != 0;
  if (tabs == 0 && nuls == 0) {
    if (convert && CP1252_FROM_UTF8_INTO(raw, changed)) at.line = changed;
    at.result = static_cast<int64_t>(at.line.size());
    return at;
  }
  changed.clear();
  for (char c : raw) {
    if (c == kTab) {
      changed.append(kTabWidth, ' ');
    } else if (c != '\0') {
      changed.push_back(c);
    }
  }
  // Judged on the bytes as read; the same text without its NULs and with
  // blanks for its TABs is then taken too.
  if (convert && CP1252_FROM_UTF8_STRICT(std::string(raw))) CP1252_FROM_UTF8_IN_PLACE(changed);
  at.line = changed;
  at.result = static_cast<int64_t>(at.line.size());
  return at;
}

int64_t aln_getline(int64_t& nc, std::string& ss, FILE* fp) {
  ss.clear();
  if (nc < 0) return kGetlineBadSeek;
  // A loop that reads line after line finds the stream at nc already, and
  // a seek there would cost a system call per line. Every reading loop
  // starts at offset 0, where the seek is always made: it also clears
  // whatever state an earlier use left the stream in (end of file, a
  // pushed-back byte).
  static thread_local Trf_reader_state state;
  const bool sought = nc == 0 || ftello(fp) != static_cast<off_t>(nc);
  if (sought && fseeko(fp, static_cast<off_t>(nc), SEEK_SET) != 0) return kGetlineBadSeek;
  const std::uintptr_t stream = reinterpret_cast<std::uintptr_t>(fp);
  const int delimiter = state.stream == stream ? state.delimiter : kLf;
  ssize_t got = getdelim(&state.bytes, &state.size, delimiter, fp);
  if (got <= 0 && !sought) {
    // A stream that met the end of the file gives nothing more until it is
    // positioned again, though the file may have grown since.
    if (fseeko(fp, static_cast<off_t>(nc), SEEK_SET) != 0) return kGetlineBadSeek;
    got = getdelim(&state.bytes, &state.size, delimiter, fp);
  }
  if (got <= 0) return kGetlineEof;
  const std::string_view bytes(state.bytes, static_cast<size_t>(got));
  // A line whose bytes change is built in ss itself.
  const Trf_line_at at = LINE_AT(bytes, 0, ss);
  int64_t line_end_rest = 0;  // bytes of the line end left in the stream
  unsigned char line_end_last = bytes.back();
  if (at.next < got) {
    // The line ended before the bytes read: the stream goes back to the
    // next line.
    fseeko(fp, static_cast<off_t>(nc + at.next), SEEK_SET);
    line_end_last = bytes[static_cast<size_t>(at.next) - 1];
  } else if (line_end_last == kCr) {
    // The rest of the line end is still in the stream: further CRs and the
    // LF that may follow them. The byte after them begins the next line
    // and goes back.
    int c;
    while ((c = getc(fp)) == kCr) line_end_rest++;
    if (c == kLf) {
      line_end_rest++;
      line_end_last = kLf;
    } else if (c != EOF) {
      ungetc(c, fp);
    }
  }
  state.stream = stream;
  state.delimiter = line_end_last == kCr ? kCr : kLf;
  if (at.line.data() != ss.data()) ss.assign(at.line.data(), at.line.size());
  nc += at.next + line_end_rest;
  return at.result;
}

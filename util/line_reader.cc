// The line reader: the line rules over bytes in memory (every line-end
// form, TAB expansion, NUL bytes dropped, the UTF-8 to CP1252 conversion of
// lines written in UTF-8), and the reading of one line of a stream by them.
#include "util/line_reader.h"

#include <sys/types.h>

#include <cstdlib>
#include <cstring>

#include "util/encoding.h"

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

// Every character that CP1252 holds beyond ASCII is written in UTF-8 with
// two bytes (U+0080..U+07FF) or with three bytes that open with 0xE2
// (U+2000..U+2FFF). These tables give its CP1252 byte by code point, 0 for
// a character that CP1252 lacks.
constexpr char32_t kTwoByteLimit = 0x800;      // first code point that takes three bytes
constexpr char32_t kE2First = 0x2000;          // first code point written after 0xE2
constexpr char32_t kE2Count = 0x1000;          // code points written after 0xE2
constexpr unsigned char kE2Lead = 0xE2;
constexpr unsigned char kTwoByteLeadFirst = 0xC2;  // 0xC0 and 0xC1 only open overlong forms
constexpr unsigned char kTwoByteLeadLast = 0xDF;

struct Trf_cp1252_tables {
  unsigned char two_byte[kTwoByteLimit] = {};
  unsigned char after_e2[kE2Count] = {};
};

constexpr Trf_cp1252_tables MAKE_CP1252_TABLES() {
  Trf_cp1252_tables t;
  for (char32_t cp = 0xA0; cp <= 0xFF; cp++) t.two_byte[cp] = static_cast<unsigned char>(cp);
  for (int k = 0; k < 32; k++) {
    char32_t cp = kCp1252High[k];
    unsigned char byte = static_cast<unsigned char>(0x80 + k);
    if (cp == 0) continue;
    if (cp < kTwoByteLimit) {
      t.two_byte[cp] = byte;
    } else {
      t.after_e2[cp - kE2First] = byte;
    }
  }
  return t;
}

constexpr Trf_cp1252_tables kCp1252Tables = MAKE_CP1252_TABLES();

// The Unicode tag characters U+E0000..U+E007F, written F3 A0 80..81 xx,
// are dropped by the converter rather than refused.
constexpr unsigned char kTagLead = 0xF3;
constexpr unsigned char kTagSecond = 0xA0;
constexpr unsigned char kTagThirdFirst = 0x80;  // 0x80 or 0x81

inline bool IS_CONTINUATION(unsigned char c) { return (c & 0xC0) == 0x80; }

// Walks UTF-8 text and gives, through `put`, the CP1252 byte of each
// character; false at the first byte that is not well-formed UTF-8 of a
// character that CP1252 holds or of a tag character.
template <typename Put>
inline bool WALK_UTF8_AS_CP1252(const unsigned char* s, size_t n, Put put) {
  size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      put(c);
      i++;
    } else if (c >= kTwoByteLeadFirst && c <= kTwoByteLeadLast) {
      if (i + 1 >= n || !IS_CONTINUATION(s[i + 1])) return false;
      unsigned char byte = kCp1252Tables.two_byte[((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu)];
      if (byte == 0) return false;
      put(byte);
      i += 2;
    } else if (c == kE2Lead) {
      if (i + 2 >= n || !IS_CONTINUATION(s[i + 1]) || !IS_CONTINUATION(s[i + 2])) return false;
      unsigned char byte = kCp1252Tables.after_e2[((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu)];
      if (byte == 0) return false;
      put(byte);
      i += 3;
    } else if (c == kTagLead) {
      // Tag characters carry no text; the converter skips them.
      if (i + 3 >= n || s[i + 1] != kTagSecond || (s[i + 2] & 0xFEu) != kTagThirdFirst ||
          !IS_CONTINUATION(s[i + 3])) {
        return false;
      }
      i += 4;
    } else {
      return false;
    }
  }
  return true;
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

constexpr size_t kRefused = static_cast<size_t>(-1);

// True when the `n` bytes at `s` are text that the conversion takes.
bool CP1252_TAKES(const unsigned char* s, size_t n) {
  return WALK_UTF8_AS_CP1252(s, n, [](unsigned char) {});
}

// Writes the CP1252 text of the `n` bytes of UTF-8 at `s` to `to`, which
// has room for `n` bytes and may be `s` itself (no character is longer in
// CP1252), and gives its length; kRefused when the conversion refuses the
// bytes, `to` then holding nothing of use.
size_t CP1252_OF_UTF8(const unsigned char* s, size_t n, char* to) {
  size_t length = 0;
  const bool taken = WALK_UTF8_AS_CP1252(s, n, [&](unsigned char byte) { to[length++] = static_cast<char>(byte); });
  return taken ? length : kRefused;
}

int lines_guard = kMaxLinesGuard;

}  // namespace

int LINES_GUARD() { return lines_guard; }

void SET_LINES_GUARD_FOR_TESTS(int lines) { lines_guard = lines > 0 ? lines : kMaxLinesGuard; }

std::string LINES_GUARD_TEXT(const std::string& path) {
  return "Reading of " + path + " stopped after " + std::to_string(lines_guard) +
         " lines: the lines after them are not read.\n";
}

bool CP1252_FROM_UTF8_INTO(std::string_view utf8, std::string& out) {
  out.resize(utf8.size());
  const size_t length = CP1252_OF_UTF8(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), out.data());
  if (length == kRefused) return false;
  out.resize(length);
  return true;
}

std::optional<std::string> CP1252_FROM_UTF8_STRICT(const std::string& utf8) {
  std::string out;
  if (!CP1252_FROM_UTF8_INTO(utf8, out)) return std::nullopt;
  return out;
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
  // A NUL byte taken last counts for the capacity, though it is not stored.
  at.taken = static_cast<int64_t>(raw.size() - nuls + tabs * (kTabWidth - 1)) +
             (nuls > 0 && raw.back() == '\0' ? 1 : 0);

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
  if (convert && CP1252_TAKES(s + first, raw.size())) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(changed.data());
    changed.resize(CP1252_OF_UTF8(text, changed.size(), changed.data()));
  }
  at.line = changed;
  at.result = static_cast<int64_t>(at.line.size());
  return at;
}

void RAISE_LINE_CAPACITY(int64_t taken, int64_t& nbytes) {
  if (taken > 0 && taken >= nbytes) nbytes += kLineCapacityStep * ((taken - nbytes) / kLineCapacityStep + 1);
}

int64_t aln_getline(int64_t& nc, std::string& ss, int64_t& nbytes, FILE* fp) {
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

  RAISE_LINE_CAPACITY(at.taken, nbytes);
  if (ss.capacity() < static_cast<size_t>(nbytes + kLineBufferSlack)) {
    ss.reserve(static_cast<size_t>(nbytes + kLineBufferSlack));
  }
  return at.result;
}

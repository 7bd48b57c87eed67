// The line reader: one line at a byte offset, every line-end form, TAB
// expansion and the UTF-8 to CP1252 conversion of lines written in UTF-8.
#include "util/line_reader.h"

#include <stdio_ext.h>
#include <sys/single_threaded.h>
#include <sys/types.h>

#include <cstring>

#include "util/encoding.h"

#if !defined(__GLIBC__)
#error "the line reader takes its bytes straight from the glibc stream buffer"
#endif

namespace {

constexpr int kLf = '\n';
constexpr int kCr = '\r';

// Reads one byte; the caller holds the stream's lock where one is needed.
inline int NEXT_BYTE(FILE* fp) { return getc_unlocked(fp); }

// After a CR at offset `pos` - 1: skips further CRs and the LF that may
// follow them and returns the offset of the next line. A byte that is
// neither CR nor LF is pushed back so that the stream stands at that offset.
int64_t SKIP_CR_LINE_END(FILE* fp, int64_t pos) {
  int c = NEXT_BYTE(fp);
  while (c == kCr) {
    pos++;
    c = NEXT_BYTE(fp);
  }
  if (c == kLf) return pos + 1;
  if (c != EOF) ungetc(c, fp);
  return pos;
}

// Locks the stream for the reading of one line and says whether it did:
// while the process has a single thread no lock is needed, and taking one
// would cost as much as reading a short line.
inline bool LOCK_STREAM(FILE* fp) {
  bool lock = __libc_single_threaded == 0;
  if (lock) flockfile(fp);
  return lock;
}

inline void UNLOCK_STREAM(FILE* fp, bool locked) {
  if (locked) funlockfile(fp);
}

// The bytes that the stream has buffered and not yet handed out,
// as [begin, end); refills the buffer when it is empty. False at end of
// file or on a read error. Taking the bytes a run at a time instead of one
// getc each is what makes the reader cost little more than the read itself.
inline bool BUFFERED_BYTES(FILE* fp, const unsigned char*& begin, const unsigned char*& end) {
  if (fp->_IO_read_ptr >= fp->_IO_read_end) {
    if (NEXT_BYTE(fp) == EOF) return false;
    fp->_IO_read_ptr--;  // the byte that refilled the buffer is still in it
  }
  begin = reinterpret_cast<const unsigned char*>(fp->_IO_read_ptr);
  end = reinterpret_cast<const unsigned char*>(fp->_IO_read_end);
  return true;
}

// Hands the buffered bytes before `upto` out of the stream: the next read
// starts at `upto`.
inline void TAKE_BYTES(FILE* fp, const unsigned char* upto) {
  fp->_IO_read_ptr = reinterpret_cast<char*>(const_cast<unsigned char*>(upto));
}

// The offset at which a reading stream stands, told the way ftello tells
// it but without its lock and call: the file offset that the stream last
// read up to, less the bytes it still holds. When the stream does not know
// that offset, or reads from bytes pushed back into a side buffer (which
// lies outside its main buffer), ftello itself is asked.
inline int64_t STREAM_OFFSET(FILE* fp) {
  bool main_buffer = fp->_IO_read_base >= fp->_IO_buf_base && fp->_IO_read_end <= fp->_IO_buf_end;
  if (fp->_offset < 0 || !main_buffer) return static_cast<int64_t>(ftello(fp));
  return static_cast<int64_t>(fp->_offset) - (fp->_IO_read_end - fp->_IO_read_ptr);
}

// Bytes that end a run of bytes stored as they are: NUL (dropped), TAB
// (expanded), LF and CR (line ends).
constexpr bool ENDS_RUN(unsigned char c) { return c == '\0' || c == '\t' || c == kLf || c == kCr; }

struct Trf_run_enders {
  bool ends[256] = {};
};

constexpr Trf_run_enders MAKE_RUN_ENDERS() {
  Trf_run_enders t;
  for (int c = 0; c < 256; c++) t.ends[c] = ENDS_RUN(static_cast<unsigned char>(c));
  return t;
}

constexpr Trf_run_enders kRunEnders = MAKE_RUN_ENDERS();

// Eight bytes at a time. BELOW_RUN_LIMIT is zero when none of the eight
// bytes lies below 0x0E, so that none ends a run; HIGH_BYTES when none is
// 0x80 or above, so that none can touch the encoding marks.
constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr uint64_t kRunLimit = 0x0E;  // NUL, TAB, LF and CR all lie below it
constexpr size_t kWord = sizeof(uint64_t);

inline uint64_t LOAD_WORD(const unsigned char* p) {
  uint64_t x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

inline uint64_t BELOW_RUN_LIMIT(uint64_t x) { return (x - kEveryByte * kRunLimit) & ~x & kHighBits; }

inline uint64_t HIGH_BYTES(uint64_t x) { return x & kHighBits; }

// End of the run of bytes stored as they are that starts at `p`; `high`
// is set when the run holds a byte 0x80 or above.
inline const unsigned char* RUN_END(const unsigned char* p, const unsigned char* end, bool& high) {
  uint64_t high_bits = 0;
  while (p < end) {
    if (static_cast<size_t>(end - p) >= kWord) {
      uint64_t x = LOAD_WORD(p);
      if (BELOW_RUN_LIMIT(x) == 0) {
        high_bits |= HIGH_BYTES(x);
        p += kWord;
        continue;
      }
    }
    if (kRunEnders.ends[*p]) break;
    high_bits |= *p & 0x80u;
    p++;
  }
  high = high_bits != 0;
  return p;
}

int lines_guard = kMaxLinesGuard;

}  // namespace

int LINES_GUARD() { return lines_guard; }

void SET_LINES_GUARD_FOR_TESTS(int lines) { lines_guard = lines > 0 ? lines : kMaxLinesGuard; }

std::string LINES_GUARD_TEXT(const std::string& path) {
  return "Reading of " + path + " stopped after " + std::to_string(lines_guard) +
         " lines: the lines after them are not read.\n";
}

int64_t aln_getline(int64_t& nc, std::string& ss, int64_t& nbytes, FILE* fp) {
  ss.clear();
  if (nc < 0) return kGetlineBadSeek;
  // A loop reading line after line finds the stream already at nc, where
  // glibc's fseeko would still cost a system call per line. The seek is
  // skipped only while the stream is reading (after a write it is required)
  // and has not seen end of file, and never at offset 0, where every
  // reading loop starts: that first real seek lets the stream know its
  // offset, so that its position can be told from its buffer alone.
  bool already_there = nc > 0 && __freading(fp) != 0 && !feof(fp) && STREAM_OFFSET(fp) == nc;
  if (!already_there && fseeko(fp, static_cast<off_t>(nc), SEEK_SET) != 0) return kGetlineBadSeek;

  bool locked = LOCK_STREAM(fp);
  const unsigned char* p = nullptr;
  const unsigned char* end = nullptr;
  if (!BUFFERED_BYTES(fp, p, end)) {
    UNLOCK_STREAM(fp, locked);
    return kGetlineEof;
  }
  if (*p == kLf || *p == kCr) {
    bool cr = *p == kCr;
    TAKE_BYTES(fp, p + 1);
    nc = cr ? SKIP_CR_LINE_END(fp, nc + 1) : nc + 1;
    UNLOCK_STREAM(fp, locked);
    return 0;
  }

  Trf_encoding_marks marks;
  int64_t pos = nc;       // offset of the byte at p
  bool nul_last = false;  // the last byte taken was a NUL
  for (;;) {
    if (p == end) {
      TAKE_BYTES(fp, p);
      if (!BUFFERED_BYTES(fp, p, end)) {
        nc = pos + 1;  // one past the end: the next call finds end of file
        break;
      }
    }
    bool high = false;
    const unsigned char* run_end = RUN_END(p, end, high);
    if (run_end != p) {
      // Outside an open sequence only bytes 0x80 and above mark anything.
      if (high || marks.pending > 0) {
        for (const unsigned char* q = p; q < run_end; q++) MARK_ENCODING_BYTE(marks, *q);
      }
      ss.append(reinterpret_cast<const char*>(p), static_cast<size_t>(run_end - p));
      nul_last = false;
      pos += run_end - p;
      p = run_end;
      continue;
    }
    unsigned char c = *p++;
    pos++;
    if (c == kLf) {
      TAKE_BYTES(fp, p);
      nc = pos;
      break;
    }
    if (c == kCr) {
      TAKE_BYTES(fp, p);
      nc = SKIP_CR_LINE_END(fp, pos);
      break;
    }
    if (c == '\0') {
      MARK_ENCODING_BREAK(marks);
      nul_last = true;
      continue;
    }
    // A TAB, the one byte left that is stored, though not as it is.
    MARK_ENCODING_BYTE(marks, c);
    ss.append(kTabWidth, ' ');
    nul_last = false;
  }
  UNLOCK_STREAM(fp, locked);
  MARK_ENCODING_BREAK(marks);

  // The capacity rule met its highest count at the last byte taken: the
  // count stored, plus the room of a NUL that was taken but not stored.
  int64_t highest = static_cast<int64_t>(ss.size()) + (nul_last ? 1 : 0);
  if (highest >= nbytes) {
    nbytes += kLineCapacityStep * ((highest - nbytes) / kLineCapacityStep + 1);
    ss.reserve(static_cast<size_t>(nbytes + kLineBufferSlack));
  }

  if (MARKED_FOR_CONVERSION(marks)) CP1252_FROM_UTF8_IN_PLACE(ss);
  return static_cast<int64_t>(ss.size());
}

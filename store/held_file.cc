// Lines of a file held in memory, read as the line reader would read them.
#include "store/held_file.h"

#include "util/line_reader.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstring>

namespace {

constexpr size_t kHoldChunk = 65536;  // bytes read at a time

// Bytes that the reader takes as they are and that mark no encoding (LF,
// CR, TAB and NUL are not among them).
bool IS_PLAIN_BYTE(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// The word scan below takes the first byte of a word as its lowest.
#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "held lines are scanned as little-endian words"
#endif

constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr uint64_t kEveryHighBit = 0x8080808080808080ULL;

// The high bit of each byte of `word` (read little-endian) that is not
// plain (below 0x20, or 0x7F and above). Bytes above the first such byte
// may be marked wrongly, since borrows and carries run upwards; the lowest
// mark is always right.
uint64_t OTHER_BYTE_MARKS(uint64_t word) {
  const uint64_t below = (word - 0x20 * kEveryByte) & ~word & kEveryHighBit;
  const uint64_t above = ((word + (0x7F - 0x7E) * kEveryByte) | word) & kEveryHighBit;
  return below | above;
}

}  // namespace

void HOLD_FILE(FILE* fp, Trf_held_file& held) {
  held.held = false;
  held.bytes.clear();
  if (fp == nullptr || fseeko(fp, 0, SEEK_SET) != 0) return;
  // Read straight into the buffer, sized by the file as it stands; a file
  // that grows meanwhile is read on to its end.
  struct stat st;
  size_t size = fstat(fileno(fp), &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  held.bytes.resize(size);
  size_t got = size > 0 ? fread(held.bytes.data(), 1, size, fp) : 0;
  held.bytes.resize(got);
  if (got == size) {
    char chunk[kHoldChunk];
    while ((got = fread(chunk, 1, sizeof chunk, fp)) > 0) held.bytes.append(chunk, got);
  }
  held.held = ferror(fp) == 0;
  if (!held.held) held.bytes.clear();
  clearerr(fp);
}

const Trf_held_file& NOTHING_HELD() {
  static const Trf_held_file nothing;
  return nothing;
}

bool HELD_PLAIN_LINE(const Trf_held_file& held, int64_t nc, std::string_view& line, int64_t& next) {
  const std::string& b = held.bytes;
  if (!held.held || nc < 0 || static_cast<uint64_t>(nc) >= b.size()) return false;
  const char* const first = b.data() + nc;
  const char* const last = b.data() + b.size();
  // One pass: whole words of plain bytes are passed over, and the first
  // other byte is either the line end or the reason to hand the line on.
  const char* p = first;
  bool found = false;
  while (last - p >= static_cast<ptrdiff_t>(sizeof(uint64_t))) {
    uint64_t word;
    memcpy(&word, p, sizeof word);
    const uint64_t marks = OTHER_BYTE_MARKS(word);
    if (marks != 0) {
      p += __builtin_ctzll(marks) / 8;
      found = true;
      break;
    }
    p += sizeof word;
  }
  if (!found) {
    while (p < last && IS_PLAIN_BYTE(static_cast<unsigned char>(*p))) p++;
  }
  if (p == last) return false;
  const char* lf = p;
  if (*p == '\r') lf = p + 1;
  if (lf == last || *lf != '\n') return false;
  line = std::string_view(first, static_cast<size_t>(p - first));
  next = static_cast<int64_t>(lf + 1 - b.data());
  return true;
}

int64_t HELD_GETLINE(const Trf_held_file& held, int64_t& nc, std::string& ss, int64_t& nbytes, FILE* fp) {
  std::string_view line;
  int64_t next = 0;
  if (!HELD_PLAIN_LINE(held, nc, line, next)) return aln_getline(nc, ss, nbytes, fp);
  ss.assign(line.data(), line.size());
  HELD_CAPACITY(line.size(), nbytes);
  nc = next;
  return static_cast<int64_t>(line.size());
}

int64_t LINE_BYTES_AT(const Trf_held_file& held, FILE* fp, int64_t nc) {
  if (nc < 0) return -1;
  if (held.held) {
    const std::string& b = held.bytes;
    if (static_cast<uint64_t>(nc) > b.size()) return -1;
    const size_t end = b.find_first_of("\r\n", static_cast<size_t>(nc));
    return static_cast<int64_t>((end == std::string::npos ? b.size() : end) - static_cast<size_t>(nc));
  }
  if (fp == nullptr || fseeko(fp, nc, SEEK_SET) != 0) return -1;
  int64_t count = 0;
  int c;
  while ((c = getc(fp)) != EOF && c != '\r' && c != '\n') count++;
  if (ferror(fp) != 0) {
    clearerr(fp);
    return -1;
  }
  clearerr(fp);
  return count;
}

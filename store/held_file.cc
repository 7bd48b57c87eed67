// Lines of a file held in memory, read as the line reader would read them.
#include "store/held_file.h"

#include "util/line_reader.h"

#include <sys/stat.h>

#include <cstring>

namespace {

constexpr size_t kHoldChunk = 65536;  // bytes read at a time

// Bytes that the reader takes as they are and that mark no encoding (LF,
// CR, TAB and NUL are not among them).
bool IS_PLAIN_BYTE(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

constexpr uint64_t kEachByte = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// True when the eight bytes of `w` are all plain. With no high bit set, a
// byte below 0x20 is the only one whose subtraction of 0x20 borrows into
// its high bit, and 0x7F the only one whose addition of 1 carries into it;
// neither can cross into the next byte unnoticed.
bool IS_PLAIN_WORD(uint64_t w) {
  const uint64_t below = (w - kEachByte * 0x20) & ~w;
  const uint64_t delete_byte = w + kEachByte;
  return ((w | below | delete_byte) & kHighBits) == 0;
}

// True when bytes [from, to) of `p` are all plain: eight at a time, then
// one at a time.
bool ALL_PLAIN(const char* p, size_t from, size_t to) {
  size_t k = from;
  for (; k + sizeof(uint64_t) <= to; k += sizeof(uint64_t)) {
    uint64_t w;
    memcpy(&w, p + k, sizeof w);
    if (!IS_PLAIN_WORD(w)) return false;
  }
  for (; k < to; k++) {
    if (!IS_PLAIN_BYTE(static_cast<unsigned char>(p[k]))) return false;
  }
  return true;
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

int64_t HELD_GETLINE(const Trf_held_file& held, int64_t& nc, std::string& ss, int64_t& nbytes, FILE* fp) {
  const std::string& b = held.bytes;
  if (!held.held || nc < 0 || static_cast<uint64_t>(nc) >= b.size()) return aln_getline(nc, ss, nbytes, fp);
  const size_t start = static_cast<size_t>(nc);
  // The common line ends with LF or CR LF: find the LF, then test the
  // bytes before it a word at a time.
  const void* lf = memchr(b.data() + start, '\n', b.size() - start);
  if (lf == nullptr) return aln_getline(nc, ss, nbytes, fp);
  const size_t lf_at = static_cast<size_t>(static_cast<const char*>(lf) - b.data());
  size_t end = lf_at;
  if (end > start && b[end - 1] == '\r') end--;
  if (!ALL_PLAIN(b.data(), start, end)) return aln_getline(nc, ss, nbytes, fp);
  const size_t length = end - start;
  ss.assign(b, start, length);
  // The capacity grows as the reader grows it while storing the bytes.
  while (length > 0 && static_cast<int64_t>(length) >= nbytes) nbytes += kLineCapacityStep;
  nc = static_cast<int64_t>(lf_at + 1);
  return static_cast<int64_t>(length);
}

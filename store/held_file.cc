// Lines of a file held in memory, read as the line reader would read them.
#include "store/held_file.h"

#include "util/line_reader.h"

#include <sys/stat.h>

namespace {

constexpr size_t kHoldChunk = 65536;  // bytes read at a time

// Bytes that the reader takes as they are and that mark no encoding.
bool IS_PLAIN_BYTE(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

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
  size_t end = static_cast<size_t>(nc);
  while (end < b.size() && IS_PLAIN_BYTE(static_cast<unsigned char>(b[end]))) end++;
  if (end >= b.size() || (b[end] != '\n' && b[end] != '\r')) return aln_getline(nc, ss, nbytes, fp);
  const size_t length = end - static_cast<size_t>(nc);
  ss.assign(b, static_cast<size_t>(nc), length);
  // The capacity grows as the reader grows it while storing the bytes.
  while (length > 0 && static_cast<int64_t>(length) >= nbytes) nbytes += kLineCapacityStep;
  // After a CR: any further CRs and the LF that may follow them.
  size_t next = end;
  if (b[next] == '\r') {
    while (next < b.size() && b[next] == '\r') next++;
    if (next < b.size() && b[next] == '\n') next++;
  } else {
    next++;
  }
  nc = static_cast<int64_t>(next);
  return static_cast<int64_t>(length);
}

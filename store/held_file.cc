// Lines of a file held in memory, read by the line rules of the line reader.
#include "store/held_file.h"

#include "util/line_reader.h"

#include <sys/stat.h>

namespace {

constexpr size_t kHoldChunk = 65536;  // bytes read at a time

}  // namespace

bool HOLD_FILE(FILE* fp, Trf_held_file& held) {
  held.held = false;
  held.bytes.clear();
  if (fp == nullptr || fseeko(fp, 0, SEEK_SET) != 0) return false;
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
  return held.held;
}

bool HELD_PLAIN_LINE(const Trf_held_file& held, int64_t nc, std::string_view& line, int64_t& next) {
  if (!held.held) return false;
  // A line that the rules leave as it is never touches `changed`.
  std::string changed;
  const Trf_line_at at = LINE_AT(held.bytes, nc, changed);
  if (at.result < 0 || at.line.data() == changed.data()) return false;
  line = at.line;
  next = at.next;
  return true;
}

int64_t HELD_GETLINE(const Trf_held_file& held, int64_t& nc, std::string& ss, FILE* fp) {
  if (!held.held) return aln_getline(nc, ss, fp);
  const Trf_line_at at = LINE_AT(held.bytes, nc, ss);
  if (at.result < 0) {
    ss.clear();
    return at.result;
  }
  if (at.line.data() != ss.data()) ss.assign(at.line.data(), at.line.size());
  nc = at.next;
  return at.result;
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

// Fuzz target of the line reader: every line of the input read in order,
// then each line read again at its own offset, alone.
// Invariants: the offset only advances; a line read again at its offset
// gives the same text, length and next offset; the line rules over the
// input held in memory (LINE_AT) give the same line and next offset as the
// stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "util/line_reader.h"

namespace {

struct Read_line {
  int64_t offset;
  int64_t result;
  int64_t next;
  std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // fmemopen refuses a buffer of no bytes; an empty file reads as the end.
  if (bytes.empty()) bytes.push_back('\n');
  FILE* fp = fmemopen(bytes.data(), bytes.size(), "rb");
  if (fp == nullptr) return 0;
  std::vector<Read_line> lines;
  int64_t nc = 0;
  std::string ss;
  for (;;) {
    int64_t at = nc;
    int64_t result = aln_getline(nc, ss, fp);
    if (result == kGetlineEof || result == kGetlineBadSeek) {
      EXPECT_INVARIANT(nc == at, "the offset moved at the end of the file");
      break;
    }
    EXPECT_INVARIANT(result >= 0 && result == static_cast<int64_t>(ss.size()),
                     "the result is not the length of the line");
    EXPECT_INVARIANT(nc > at, "the offset did not advance over a line");
    EXPECT_INVARIANT(nc <= static_cast<int64_t>(bytes.size()) + 1, "the offset ran past the end");
    std::string changed;
    const Trf_line_at in_memory = LINE_AT(bytes, at, changed);
    EXPECT_INVARIANT(in_memory.result == result && in_memory.line == ss && in_memory.next == nc,
                     "the line rules over the bytes in memory give another line");
    lines.push_back({at, result, nc, ss});
  }
  // Each line alone, backwards, so that no read follows the one before it.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    int64_t again = it->offset;
    std::string text;
    int64_t result = aln_getline(again, text, fp);
    EXPECT_INVARIANT(result == it->result, "a line read again gives another result");
    EXPECT_INVARIANT(text == it->text, "a line read again gives another text");
    EXPECT_INVARIANT(again == it->next, "a line read again gives another next offset");
  }
  fclose(fp);
  return 0;
}

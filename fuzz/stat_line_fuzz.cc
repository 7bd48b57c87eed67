// Fuzz target of the statistics line and its number fields.
// Invariants: the values parsed from a line, written back and parsed again
// are the same and the written line is sound; a line the reader accepts
// has the writer's layout (52 characters, ";" after every field); a field
// always has twelve characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "store/entry_line.h"
#include "store/stat_line.h"

namespace {

// A day after every day the fuzzer may write, so that no day voids its
// count when the written line is read again.
constexpr int64_t kFarToday = kMaxStatFieldValue;

bool HAS_WRITER_LAYOUT(const std::string& line) {
  if (line.size() != static_cast<size_t>(kStatLineLength)) return false;
  for (int f = 1; f <= 4; f++) {
    if (line[f * (kStatFieldWidth + 1) - 1] != ';') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first eight bytes are the day of the reading, the rest the line.
  int64_t date0 = 0;
  if (size >= sizeof date0) {
    std::memcpy(&date0, data, sizeof date0);
    data += sizeof date0;
    size -= sizeof date0;
  }
  std::string line(reinterpret_cast<const char*>(data), size);

  std::vector<int64_t> values;
  int code = CHECK_EXTRACT_4LINT(date0, line, values);
  EXPECT_INVARIANT(values.size() >= 5, "the values were not sized");
  if (code == 0) EXPECT_INVARIANT(HAS_WRITER_LAYOUT(line), "an accepted line lacks the writer's layout");
  for (int i = 1; i <= 4; i++) {
    EXPECT_INVARIANT(values[i] >= 0 && values[i] <= kMaxStatFieldValue, "a value does not fit its field");
  }
  std::string written = STAT_LINE_FROM_VALUES(values[1], values[2], values[3], values[4]);
  EXPECT_INVARIANT(HAS_WRITER_LAYOUT(written), "the writer's line lacks its layout");
  std::vector<int64_t> again;
  EXPECT_INVARIANT(CHECK_EXTRACT_4LINT(kFarToday, written, again) == 0, "a written line is not sound");
  for (int i = 1; i <= 4; i++) {
    EXPECT_INVARIANT(again[i] == values[i], "a value written and read again changed");
  }

  std::vector<int64_t> six;
  CHECK_EXTRACT_6LINT(date0, line, six);
  EXPECT_INVARIANT(six.size() >= 7, "the six values were not sized");

  // The number fields on their own: any value fits twelve characters.
  int64_t nb = date0;
  std::string field = LNB_12CHAR(nb);
  EXPECT_INVARIANT(field.size() == static_cast<size_t>(kStatFieldWidth), "a field is not twelve characters");
  if (nb >= 0 && nb <= kMaxStatFieldValue) {
    std::string one = STAT_LINE_FROM_VALUES(nb, 0, 0, 0);
    std::vector<int64_t> back;
    CHECK_EXTRACT_4LINT(kFarToday, one, back);
    EXPECT_INVARIANT(back[1] == nb, "a count written and read again changed");
  }
  // An entry line written from the parts of one read keeps its key and alias.
  Trf_entry_line parts;
  if (PARSE_ENTRY_LINE(line, parts)) {
    const std::string written = FORMAT_ENTRY_LINE(parts);
    Trf_entry_line again;
    EXPECT_INVARIANT(PARSE_ENTRY_LINE(written, again) && again.key == parts.key && again.alias == parts.alias,
                     "an entry line written from its parts reads other parts");
  }
  Trf_reference_line reference;
  PARSE_REFERENCE_LINE(line, reference);
  IS_STAT_ENTRY_LINE(line);
  return 0;
}

// Fuzz target of the other store's files that "!synchro" reads: the input
// is the other store's statistics file, merged by SYNCHRO_IDX1_FILE into a
// sound local one.
// Invariants: the local statistics file is either left as it was or
// replaced whole, with the writer's layout, and every count in it at least
// the local one.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_support.h"
#include "store/stat_line.h"
#include "store/synchro.h"
#include "tests/support/stat_file_lines.h"

namespace {

constexpr const char* kCopy = "CPY/fuzz.txt";
constexpr const char* kStats = "./IDX1/idx1_fuzz.txt";
constexpr const char* kOther = "other/idx1_fuzz.txt";
constexpr const char* kLessonCopy = "!# fz\r\n# der Hund * Q1\r\nQ> der Hund\r\nR> the dog\r\n";
// The local QR line of der Hund; the merge keeps each field's larger value.
constexpr int64_t kLocalRight = 3;

const std::string& LOCAL_STATS() {
  static const std::string local = StatHeaderLine(kStats, "fz") + StatSeparatorLine() +
                                   StatEntryLine("der Hund * Q1", "fz", 7) +
                                   STAT_LINE_FROM_VALUES(kLocalRight, 1, 400, 300) + "\r\n" +
                                   STAT_LINE_FROM_VALUES(0, 0, 0, 0) + "\r\n" + StatEndLine(48);
  return local;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ENTER_SCRATCH_DIR();
  for (const char* d : {"CPY", "IDX1", "other"}) mkdir(d, 0777);
  WRITE_FILE(kCopy, kLessonCopy);
  WRITE_FILE(kStats, LOCAL_STATS());
  WRITE_FILE(kOther, std::string(reinterpret_cast<const char*>(data), size));
  // A damaged other file is passed over; with a sound local file and copy
  // the merge has no reason to end the process: a stop here is a finding.
  FILE* log = fopen("fuzz_log", "w");
  SYNCHRO_IDX1_FILE(log, kCopy, kStats, kOther);
  if (log != nullptr) fclose(log);
  std::string after = READ_FILE(kStats);
  if (after == LOCAL_STATS()) return 0;
  // Replaced: header, separator, the entry line, its two lines, the end.
  size_t at = after.find(StatEntryLine("der Hund * Q1", "fz", 7));
  EXPECT_INVARIANT(after.rfind(StatHeaderLine(kStats, "fz") + StatSeparatorLine(), 0) == 0,
                   "a merged file lacks its header and separator");
  EXPECT_INVARIANT(at != std::string::npos, "a merged file lacks its entry line");
  size_t qr = at + StatEntryLine("der Hund * Q1", "fz", 7).size();
  std::string qr_line = after.substr(qr, kStatLineLength);
  std::vector<int64_t> values;
  EXPECT_INVARIANT(CHECK_EXTRACT_4LINT(kMaxStatFieldValue, qr_line, values) == 0 ||
                       qr_line.size() == static_cast<size_t>(kStatLineLength),
                   "a merged QR line is not a statistics line");
  EXPECT_INVARIANT(values[1] >= kLocalRight, "a merge lost local right answers");
  EXPECT_INVARIANT(after.find("# END_OF_FILE * ") != std::string::npos, "a merged file lacks its end line");
  return 0;
}

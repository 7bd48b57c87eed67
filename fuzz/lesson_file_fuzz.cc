// Fuzz target of the lesson file's heads and blocks: the input is a lesson
// copy, indexed by UPDATE_IDX1_FILE over a sound statistics file of the
// writer's layout, which leaves the builder no reason to end the process.
// The line classifiers of the lesson format see every line too.
// Invariants: a rebuilt statistics file has the writer's layout (header,
// separator, then entry lines, each followed by its two statistics lines,
// and reference lines, then the end line); a file not rebuilt is left
// whole.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "store/index_build.h"
#include "store/lesson_lines.h"
#include "store/stat_line.h"
#include "tests/support/stat_file_lines.h"

namespace {

constexpr const char* kCopy = "CPY/fuzz.txt";
constexpr const char* kStats = "./IDX1/idx1_fuzz.txt";

const std::string& OLD_STATS() {
  static const std::string old = StatHeaderLine(kStats, "fz") + StatSeparatorLine() +
                                 StatEntryLine("der Hund * Q1", "fz", 6) +
                                 STAT_LINE_FROM_VALUES(3, 1, 400, 300) + "\r\n" +
                                 STAT_LINE_FROM_VALUES(0, 0, 0, 0) + "\r\n" + StatEndLine(40);
  return old;
}

// The lines of `bytes` split at LF, CR LF ends taken off.
bool HAS_WRITER_LAYOUT(const std::string& bytes) {
  std::vector<std::string_view> lines;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = bytes.find('\n', from);
    if (end == std::string::npos) return false;  // every line ends
    std::string_view line(bytes.data() + from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    from = end + 1;
  }
  if (lines.size() < 3) return false;
  if (lines[1] != std::string(kStatSeparatorHashes, '#')) return false;
  if (lines.back().rfind("# END_OF_FILE * ", 0) != 0) return false;
  // An entry line is followed by its two statistics lines and never begins
  // with "##" (a name that begins with "#" is written after "# "); every
  // other line is a reference line. A nameless head's line may look like
  // anything else, so the statistics lines decide.
  auto is_stat_line = [&](size_t k) {
    if (k + 1 >= lines.size() || lines[k].size() != static_cast<size_t>(kStatLineLength)) return false;
    for (int f = 1; f <= 4; f++) {
      if (lines[k][f * (kStatFieldWidth + 1) - 1] != ';') return false;
    }
    return true;
  };
  for (size_t i = 2; i + 1 < lines.size(); i++) {
    if (is_stat_line(i + 1) && is_stat_line(i + 2)) {
      if (IS_STAT_REFERENCE_LINE(lines[i])) return false;
      i += 2;
      continue;
    }
    if (!IS_STAT_REFERENCE_LINE(lines[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ENTER_SCRATCH_DIR();
  mkdir("CPY", 0777);
  mkdir("IDX1", 0777);
  const std::string copy(reinterpret_cast<const char*>(data), size);
  size_t from = 0;
  while (from < copy.size()) {
    size_t end = copy.find('\n', from);
    if (end == std::string::npos) end = copy.size();
    std::string_view line(copy.data() + from, end - from);
    IS_ALIAS_LINE(line);
    ALIAS_FROM_LINE(line);
    IS_BLOCK_LINE(line);
    IS_TEXT_BLOCK_LINE(line);
    if (IS_ENTRY_HEAD(line)) {
      IS_NAMELESS_HEAD(line);
      ENTRY_HEAD_NAME(line);
      ENTRY_HEAD_TAIL(line);
    }
    IS_REFERENCE_LINE(line);
    IS_QUESTION_LINE(line);
    IS_RESPONSE_LINE(line);
    IS_SOUND_LINE(line);
    IS_END_LINE(line);
    from = end + 1;
  }
  WRITE_FILE(kCopy, copy);
  WRITE_FILE(kStats, OLD_STATS());
  // With a sound statistics file beside it, no lesson copy may end the
  // process: a stop here is a finding.
  FILE* log = fopen("fuzz_log", "w");
  bool rebuilt = UPDATE_IDX1_FILE(log, kCopy, kStats);
  if (log != nullptr) fclose(log);
  if (rebuilt) {
    EXPECT_INVARIANT(HAS_WRITER_LAYOUT(READ_FILE(kStats)), "a rebuilt statistics file lacks the writer's layout");
  } else {
    EXPECT_INVARIANT(READ_FILE(kStats) == OLD_STATS(), "a statistics file not rebuilt was changed");
  }
  return 0;
}

// The lines of a statistics file in the layout the index builder writes
// (store/stat_line.h), for the tests, benchmarks and fuzz targets that lay
// out a statistics file of their own. Header-only, so that the benchmarks
// and fuzz targets need no test library.
#ifndef LOMEK_TESTS_SUPPORT_STAT_FILE_LINES_H
#define LOMEK_TESTS_SUPPORT_STAT_FILE_LINES_H

#include <cstdint>
#include <string>

#include "store/stat_line.h"

// The statistics file's own path, " ", the lesson's alias, " \r\n".
inline std::string StatHeaderLine(const std::string& s_idx1, const std::string& alias) {
  return s_idx1 + " " + alias + " \r\n";
}

// kStatSeparatorHashes "#" and "\r\n".
inline std::string StatSeparatorLine() { return std::string(kStatSeparatorHashes, '#') + "\r\n"; }

// The entry line of a head whose text after its "#" and blanks is `head`
// (name, "*", tail), the head standing at `position` in the lesson copy:
// STAT_ENTRY_START, the first "*" made "*", alias, " ", position, " ", "*",
// runs of blanks and TABs reduced to one blank, then " \r\n".
// "der Hund * Q1", "de1", 120 gives "#der Hund *de1 120 * Q1 \r\n".
inline std::string StatEntryLine(const std::string& head, const std::string& alias, int64_t position) {
  std::string line = STAT_ENTRY_START(head);
  const size_t star = line.find('*');
  if (star != std::string::npos) {
    line.replace(star, 1, "*" + alias + " " + std::to_string(position) + " *");
  }
  std::string reduced;
  for (char c : line) {
    const bool blank = c == ' ' || c == '\t';
    if (!blank) {
      reduced += c;
    } else if (reduced.empty() || reduced.back() != ' ') {
      reduced += ' ';
    }
  }
  return reduced + " \r\n";
}

// The end line, with the offset at which the builder stopped reading the
// lesson copy.
inline std::string StatEndLine(int64_t stop_offset) {
  return "# END_OF_FILE * " + std::to_string(stop_offset) + "  \r\n";
}

#endif  // LOMEK_TESTS_SUPPORT_STAT_FILE_LINES_H

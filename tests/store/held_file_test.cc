// A held file gives every line exactly as the line reader gives it: same
// text, same next offset, same result, same capacity; and a statistics line
// parsed where it lies gives what the reader and the parser give.
#include "store/held_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "store/stat_line.h"
#include "util/line_reader.h"

namespace {

struct Read {
  int64_t got;
  int64_t nc;
  int64_t nbytes;
  std::string line;
};

// Lines of 19 bytes with one byte at the edge of the plain range (or a
// control byte, or a high byte) at each place, so that it falls in every
// lane of the eight-byte test and in the bytes after the last full word.
std::string EDGE_BYTE_LINES() {
  std::string text;
  for (unsigned char edge : {0x00, 0x09, 0x0B, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xA0, 0xFF}) {
    for (size_t at = 0; at < 19; ++at) {
      std::string line(19, 'a');
      line[at] = static_cast<char>(edge);
      text += line + (at % 2 == 0 ? "\n" : "\r\n");
    }
  }
  return text;
}

TEST(HeldFile, EveryLineReadsAsTheLineReaderReadsIt) {
  const std::vector<std::string> files = {
      EDGE_BYTE_LINES(),
      "plain LF\nsecond\n",
      "CR LF ends\r\n     3      ;     1      ;    400     ;    300     ;\r\nlast\r\n",
      "CR alone\rCRs then LF\r\r\nCRs then text\r\r\rx",
      "no line end at the end",
      "\n\n\r\n\r",
      "tab\there\nnul\0byte\n"
      "caf\xc3\xa9 utf-8\nCP1252 caf\xe9\nhigh \x7f del\n",
      std::string(250, 'w') + "\n" + std::string(107, 'x') + "\r\n" + std::string(108, 'y') + "\n",
      "",
      // Each byte that is not plain, at each place of a word of eight bytes
      // and of the word after it.
      [] {
        std::string text;
        for (char c : {'\x1f', '\x7f', '\x80', '\xff', '\t', '\r', '\0', '\n'}) {
          for (size_t at = 0; at < 17; ++at) {
            std::string line(20, 'p');
            line[at] = c;
            text += line + "\r\n";
          }
        }
        return text;
      }(),
      // Statistics lines: sound, ended by LF, CR LF, CR alone, or the end of
      // the file; one with a day after today; one with a sign.
      "     3      ;     1      ;    400     ;    300     ;\n"
      "            ;            ;            ;            ;\r\n"
      "     3      ;     1      ;    400     ;    300     ;\r"
      "     3      ;     1      ;    400     ;   9999     ;\r\n"
      "    +3      ;     1      ;    400     ;    300     ;\r\n"
      "     3      ;     1      ;    400     ;    300     ;",
  };
  constexpr int64_t kToday = 1000;
  int stat_lines = 0;  // lines that HELD_STAT_LINE took
  for (size_t f = 0; f < files.size(); ++f) {
    TempDir dir;
    const std::string path = dir.file("stats");
    WriteFileBytes(path, files[f]);
    FILE* held_fp = fopen(path.c_str(), "rb");
    FILE* plain_fp = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, held_fp);
    ASSERT_NE(nullptr, plain_fp);
    Trf_held_file held;
    EXPECT_TRUE(HOLD_FILE(held_fp, held)) << "file " << f;
    EXPECT_TRUE(held.held) << "file " << f;
    EXPECT_EQ(files[f], held.bytes) << "file " << f;
    // Every offset of the file, and one past its end, read both ways.
    for (int64_t at = 0; at <= static_cast<int64_t>(files[f].size()) + 1; ++at) {
      for (int64_t capacity : {kLineInitialCapacity, int64_t{1}, int64_t{300}}) {
        Read a{0, at, capacity, "stale"};
        Read b{0, at, capacity, "stale"};
        a.got = HELD_GETLINE(held, a.nc, a.line, a.nbytes, held_fp);
        b.got = aln_getline(b.nc, b.line, b.nbytes, plain_fp);
        const std::string where = "file " + std::to_string(f) + " offset " + std::to_string(at) +
                                  " capacity " + std::to_string(capacity);
        EXPECT_EQ(b.got, a.got) << where;
        EXPECT_EQ(b.nc, a.nc) << where;
        EXPECT_EQ(b.nbytes, a.nbytes) << where;
        EXPECT_TRUE(SameBytes(b.line, a.line)) << where;
      }
      // A statistics line parsed where it lies reads as the reader and the
      // parser read it.
      std::string_view line;
      int64_t next = 0;
      std::vector<int64_t> fields(5, 0);
      int result = -1;
      if (HELD_STAT_LINE(held, at, kToday, line, next, fields, result)) {
        int64_t nc = at;
        int64_t nbytes = kLineInitialCapacity;
        std::string read;
        ASSERT_EQ(static_cast<int64_t>(line.size()), aln_getline(nc, read, nbytes, plain_fp));
        EXPECT_EQ(read, std::string(line)) << "file " << f << " offset " << at;
        EXPECT_EQ(nc, next) << "file " << f << " offset " << at;
        std::vector<int64_t> expected(5, 0);
        EXPECT_EQ(CHECK_EXTRACT_4LINT(kToday, read, expected), result) << "file " << f << " offset " << at;
        EXPECT_EQ(expected, fields) << "file " << f << " offset " << at;
        ++stat_lines;
      }
    }
    fclose(held_fp);
    fclose(plain_fp);
  }
  // The lines of plain fields ended by LF or CR LF: one in the second
  // fixture, three in the last (the one with a later day among them).
  EXPECT_EQ(4, stat_lines);
}

}  // namespace

// The line reader: line ends, tabs and NUL bytes, the UTF-8 judgement and
// conversion, offsets kept to read a line again.
#include "util/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using std::string;

// Bytes from a literal that may hold NUL bytes.
template <size_t N>
string B(const char (&text)[N]) {
  return string(text, N - 1);
}

struct Read {
  int64_t result;
  string line;
  int64_t nc;  // offset after the call
};

// Writes `bytes` to a file and reads it with the callers' loop: nc from 0
// until end of file.
std::vector<Read> READ_ALL(const TempDir& dir, const string& bytes, const char* mode = "rb") {
  string path = dir.file("lines.txt");
  WriteFileBytes(path, bytes);
  std::vector<Read> reads;
  FILE* fp = fopen(path.c_str(), mode);
  EXPECT_NE(fp, nullptr);
  if (fp == nullptr) return reads;
  int64_t nc = 0;
  string ss;
  for (int guard = 0; guard < 1000; guard++) {
    int64_t r = aln_getline(nc, ss, fp);
    reads.push_back({r, ss, nc});
    if (r == kGetlineEof || r == kGetlineBadSeek) break;
  }
  fclose(fp);
  return reads;
}

// The first line of `bytes`, its result and the offset of the next line.
Read READ_FIRST(const TempDir& dir, const string& bytes) {
  std::vector<Read> reads = READ_ALL(dir, bytes);
  return reads.empty() ? Read{-99, "", -99} : reads.front();
}

TEST(LineReader, LineEnds) {
  struct Case {
    string input;
    int64_t result;
    string line;
    int64_t next;
  };
  const Case cases[] = {
      {"", kGetlineEof, "", 0},
      {"abc", 3, "abc", 4},  // one past the end
      {"\n", 0, "", 1},
      {"\r\n", 0, "", 2},
      {"\r\r\n", 0, "", 3},
      {"\rX", 0, "", 1},
      {"\r\r\rX", 0, "", 3},
      {"\r", 0, "", 1},
      {"\r\r", 0, "", 2},
      {"abc\nd", 3, "abc", 4},
      {"abc\r\nd", 3, "abc", 5},
      {"abc\rd", 3, "abc", 4},
      {"abc\r\r\nd", 3, "abc", 6},
      {"abc\r\r\rd", 3, "abc", 6},
      {"abc\r\n\nd", 3, "abc", 5},  // the second LF is an empty line of its own
      {"abc\r", 3, "abc", 4},
      {"a\tb", 10, "a        b", 4},
      {"\tx\n", 9, "        x", 3},
      {B("a\0b\n"), 2, "ab", 4},
      {B("\0\n"), 0, "", 2},
      {"\xFF\n", 1, "\xFF", 2},
      {"END_OF_FILE\nx", 11, "END_OF_FILE", 12},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE("input: " + Printable(c.input));
    Read r = READ_FIRST(dir, c.input);
    EXPECT_EQ(r.result, c.result);
    EXPECT_TRUE(SameBytes(c.line, r.line));
    EXPECT_EQ(r.nc, c.next);
  }
}

TEST(LineReader, LastLineThenEndOfFile) {
  TempDir dir;
  for (const string input : {"abc", "abc\n", "abc\r", "abc\r\n", "abc\r\r"}) {
    SCOPED_TRACE("input: " + Printable(input));
    std::vector<Read> reads = READ_ALL(dir, input);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].result, 3);
    EXPECT_EQ(reads[0].line, "abc");
    EXPECT_EQ(reads[1].result, kGetlineEof);
    EXPECT_EQ(reads[1].line, "");
  }
}

TEST(LineReader, Encoding) {
  struct Case {
    string line;      // followed by LF in the file
    string expected;  // CP1252, or the line as read
  };
  const Case cases[] = {
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},             // été in UTF-8
      {"\xE9t\xE9", "\xE9t\xE9"},                     // été in CP1252
      {"\xE2\x82\xAC 5", "\x80 5"},                   // euro sign, 3 bytes
      {"\xC3\xA9 \xE9t", "\xC3\xA9 \xE9t"},           // UTF-8 and a broken sequence: as read
      {"\xC3\xA9\xFF", "\xC3\xA9\xFF"},               // 0xF8..0xFF marks single-byte
      {"\xD0\x96", "\xD0\x96"},                       // Cyrillic: CP1252 lacks it, kept in UTF-8
      {"\xC0\x80", "\xC0\x80"},                       // judged UTF-8, refused by the conversion
      {"caf\xC3", "caf\xC3"},                         // sequence broken by the line end
      {B("\xC3\0\xA9"), "\xC3\xA9"},                  // broken by a NUL, which is dropped
      {"\xC3\tx", "\xC3        x"},                   // a TAB is no continuation byte
      {"\xC3\xA9\tx", "\xE9        x"},               // expanded, then converted
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},       // 4-byte emoji: CP1252 lacks it
      {"\xE7\xE0 et l\xE0", "\xE7\xE0 et l\xE0"},     // CP1252 bytes that look like openers
      {"\xC3\xA7\xC3\xA0 \xC5\x93uvre", "\xE7\xE0 \x9Cuvre"},  // ça œuvre
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE("line: " + Printable(c.line));
    Read r = READ_FIRST(dir, c.line + "\n");
    EXPECT_TRUE(SameBytes(c.expected, r.line));
    EXPECT_EQ(r.result, static_cast<int64_t>(c.expected.size()));
    EXPECT_EQ(r.nc, static_cast<int64_t>(c.line.size()) + 1);
  }
}

// One file with every line-end form, UTF-8 and CP1252 lines, read through
// the callers' loop; every kept offset then reads its line again.
TEST(LineReader, MixedFileWholeLoopAndKeptOffsets) {
  struct Line {
    string bytes;     // as in the file, line end included
    string expected;  // as returned
  };
  const std::vector<Line> lines = {
      {"Le\xC3\xA7on 1 : \xC3\xA9t\xC3\xA9\r\n", "Le\xE7on 1 : \xE9t\xE9"},
      {"Q> caf\xE9\n", "Q> caf\xE9"},
      {"\r\n", ""},
      {"R> \xE2\x82\xAC\tdix\r", "R> \x80        dix"},
      {"x\r\r\n", "x"},
      {"\r\r\n", ""},
      {"\xD0\x96\xD0\xB8\r\r\n", "\xD0\x96\xD0\xB8"},
      {"\n", ""},
      {"\r", ""},
      {"END_OF_FILE\r\n", "END_OF_FILE"},  // no meaning to the reader itself
      {"\xE9l\xE8ve \xC3\xA9", "\xE9l\xE8ve \xC3\xA9"},
  };
  string file;
  for (const Line& l : lines) file += l.bytes;

  TempDir dir;
  for (const char* mode : {"rb", "r"}) {
    SCOPED_TRACE(string("mode ") + mode);
    std::vector<Read> reads = READ_ALL(dir, file, mode);
    ASSERT_EQ(reads.size(), lines.size() + 1);
    int64_t begins = 0;
    std::vector<int64_t> offsets;
    for (size_t k = 0; k < lines.size(); k++) {
      SCOPED_TRACE("line " + std::to_string(k) + ": " + Printable(lines[k].bytes));
      offsets.push_back(begins);
      begins += static_cast<int64_t>(lines[k].bytes.size());
      EXPECT_TRUE(SameBytes(lines[k].expected, reads[k].line));
      EXPECT_EQ(reads[k].result, static_cast<int64_t>(lines[k].expected.size()));
      // The last line has no line end: the next offset is one past the end.
      EXPECT_EQ(reads[k].nc, k + 1 < lines.size() ? begins : begins + 1);
    }
    EXPECT_EQ(reads.back().result, kGetlineEof);

    FILE* fp = fopen(dir.file("lines.txt").c_str(), mode);
    ASSERT_NE(fp, nullptr);
    string ss;
    for (size_t k = lines.size(); k-- > 0;) {
      int64_t nc = offsets[k];
      EXPECT_EQ(aln_getline(nc, ss, fp), static_cast<int64_t>(lines[k].expected.size()));
      EXPECT_TRUE(SameBytes(lines[k].expected, ss)) << "again, line " << k;
    }
    fclose(fp);
  }
}

// Lines longer than any buffer a caller starts with come back whole, with
// the offset of the next line.
TEST(LineReader, LongLinesComeBackWhole) {
  const string lines[] = {
      string(300, 'x'),
      string(99, 'x'),
      string(100, 'x'),
      string(91, 'x') + "\t",
      string(92, 'x') + "\t",
      string(150, 'x'),
      string(99, 'x') + string(1, '\0'),
      string(60, 't') + "\xC3\xA9" + string(40, 'e'),
  };
  TempDir dir;
  string path = dir.file("long.txt");
  for (const string& line : lines) {
    SCOPED_TRACE("line of " + std::to_string(line.size()) + " bytes");
    WriteFileBytes(path, line + "\n");
    FILE* fp = fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    int64_t nc = 0;
    string ss;
    int64_t r = aln_getline(nc, ss, fp);
    fclose(fp);
    EXPECT_EQ(r, static_cast<int64_t>(ss.size()));
    EXPECT_EQ(nc, static_cast<int64_t>(line.size()) + 1);
    EXPECT_GE(static_cast<int64_t>(ss.capacity()), r);
  }

  // The whole 300-character line comes back.
  WriteFileBytes(path, string(300, 'x'));
  FILE* fp = fopen(path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  int64_t nc = 0;
  string ss;
  EXPECT_EQ(aln_getline(nc, ss, fp), 300);
  EXPECT_EQ(ss, string(300, 'x'));
  fclose(fp);
}

TEST(LineReader, BadPositionAndEndOfFile) {
  TempDir dir;
  string path = dir.file("two.txt");
  WriteFileBytes(path, "ab\ncd\n");
  FILE* fp = fopen(path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  string ss = "left over";

  int64_t nc = -3;
  EXPECT_EQ(aln_getline(nc, ss, fp), kGetlineBadSeek);
  EXPECT_EQ(nc, -3);
  EXPECT_EQ(ss, "");

  // At and beyond the end of the file.
  for (int64_t at : {6, 7, 1000}) {
    ss = "left over";
    nc = at;
    EXPECT_EQ(aln_getline(nc, ss, fp), kGetlineEof) << "offset " << at;
    EXPECT_EQ(ss, "");
    EXPECT_EQ(nc, at);
  }

  // After end of file the stream is still usable at any offset.
  nc = 3;
  EXPECT_EQ(aln_getline(nc, ss, fp), 2);
  EXPECT_EQ(ss, "cd");
  fclose(fp);

  // A stream that cannot be positioned at all.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "xy\n", 3), 3);
  close(fds[1]);
  FILE* pipe_fp = fdopen(fds[0], "r");
  ASSERT_NE(pipe_fp, nullptr);
  nc = 0;
  ss = "left over";
  EXPECT_EQ(aln_getline(nc, ss, pipe_fp), kGetlineBadSeek);
  EXPECT_EQ(ss, "");
  EXPECT_EQ(nc, 0);
  fclose(pipe_fp);
}

// The caller may read, write or reach end of file on the stream between
// two calls; the next call still reads at the offset it is given.
TEST(LineReader, StreamSharedWithTheCaller) {
  TempDir dir;
  string path = dir.file("shared.txt");
  FILE* fp = fopen(path.c_str(), "w+");
  ASSERT_NE(fp, nullptr);
  fputs("ab\ncd\nef\n", fp);
  string ss;

  int64_t nc = 0;
  EXPECT_EQ(aln_getline(nc, ss, fp), 2);  // straight after writing
  EXPECT_EQ(ss, "ab");
  ASSERT_EQ(nc, 3);

  fgetc(fp);  // the caller moves the stream itself
  EXPECT_EQ(aln_getline(nc, ss, fp), 2);
  EXPECT_EQ(ss, "cd");
  ASSERT_EQ(nc, 6);

  // A line rewritten in place, leaving the stream writing at the next line.
  ASSERT_EQ(fseeko(fp, 3, SEEK_SET), 0);
  fputs("CD\n", fp);
  EXPECT_EQ(aln_getline(nc, ss, fp), 2);
  EXPECT_EQ(ss, "ef");
  int64_t back = 3;
  EXPECT_EQ(aln_getline(back, ss, fp), 2);
  EXPECT_EQ(ss, "CD");

  // End of file, then the file grows.
  EXPECT_EQ(aln_getline(nc, ss, fp), kGetlineEof);
  EXPECT_EQ(nc, 9);
  FILE* other = fopen(path.c_str(), "ab");
  ASSERT_NE(other, nullptr);
  fputs("gh\n", other);
  fclose(other);
  EXPECT_EQ(aln_getline(nc, ss, fp), 2);
  EXPECT_EQ(ss, "gh");
  fclose(fp);
}

TEST(LineReader, EncodingMarks) {
  struct Case {
    string text;
    bool utf8;
    bool single_byte;
  };
  const Case cases[] = {
      {"plain ascii \x7F", false, false},
      {"\x80\xBF", false, false},              // continuation bytes alone mark nothing
      {"\xC0\x80", true, false},
      {"\xDF\xBF", true, false},
      {"\xE0\x80\x80", true, false},
      {"\xEF\xBF", false, true},               // one byte short at the end
      {"\xF0\x80\x80\x80", true, false},
      {"\xF7\xBF\xBF\xBF", true, false},
      {"\xF8", false, true},
      {"\xFF", false, true},
      {"\xC3\xC3\xA9", false, true},          // the taken 0xC3 opens nothing
      {B("\xC3\0\xA9"), false, true},         // broken by a NUL
      {"\xC3\xA9 \xE9t", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text: " + Printable(c.text));
    Trf_encoding_marks marks;
    for (unsigned char byte : c.text) {
      if (byte == 0) {
        MARK_ENCODING_BREAK(marks);
      } else {
        MARK_ENCODING_BYTE(marks, byte);
      }
    }
    MARK_ENCODING_BREAK(marks);
    EXPECT_EQ(marks.utf8, c.utf8);
    EXPECT_EQ(marks.single_byte, c.single_byte);
    EXPECT_EQ(MARKED_FOR_CONVERSION(marks), c.utf8 && !c.single_byte);
  }
}

TEST(LineReader, StrictConversion) {
  EXPECT_EQ(CP1252_FROM_UTF8_STRICT("\xC3\xA9t\xC3\xA9"), std::optional<string>("\xE9t\xE9"));
  EXPECT_EQ(CP1252_FROM_UTF8_STRICT(""), std::optional<string>(""));
  EXPECT_EQ(CP1252_FROM_UTF8_STRICT("a\xD0\x96"), std::nullopt);
  EXPECT_EQ(CP1252_FROM_UTF8_STRICT("a\xC3"), std::nullopt);
}

// With stream buffers of a few bytes every line end, TAB, NUL and UTF-8
// sequence falls across a refill somewhere, and the lines and offsets are
// those of a stream read whole.
TEST(LineReader, LinesAcrossEveryBufferBoundary) {
  struct Line {
    string bytes;     // as in the file, line end included
    string expected;  // as returned
  };
  const string long_utf8 = [] {
    string t;
    for (int k = 0; k < 150; k++) t += "\xC3\xA9";
    return t;
  }();
  const std::vector<Line> lines = {
      {"Le\xC3\xA7on : \xC3\xA9t\xC3\xA9 \xE2\x82\xAC\r\n", "Le\xE7on : \xE9t\xE9 \x80"},
      {"\r\r\n", ""},
      {"a\tb\xC3\xA9\r", "a        b\xE9"},
      {B("x\0y\xC3\0\xA9\n"), "xy\xC3\xA9"},
      {"\xC3\xA9 \xE9t\r\r\r", "\xC3\xA9 \xE9t"},
      {"\xD0\x96\xD0\xB8\n", "\xD0\x96\xD0\xB8"},
      {"tag\xF3\xA0\x80\x81\xC3\xA9\n", "tag\xE9"},
      {long_utf8 + "\n", string(150, '\xE9')},  // 300 bytes as read
      {string(315, 'x') + "\r\n", string(315, 'x')},
      {string(315, 'x') + string(1, '\0') + "\r\n", string(315, 'x')},  // a NUL at its end
      {"\n", ""},
      {"last \xC3", "last \xC3"},
  };
  string file;
  for (const Line& l : lines) file += l.bytes;
  TempDir dir;
  string path = dir.file("lines.txt");
  WriteFileBytes(path, file);

  const int buffer_sizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 13, 64};  // 0: unbuffered
  for (int size : buffer_sizes) {
    SCOPED_TRACE("buffer of " + std::to_string(size) + " bytes");
    FILE* fp = fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 1));
    ASSERT_EQ(setvbuf(fp, size > 0 ? buffer.data() : nullptr, size > 0 ? _IOFBF : _IONBF,
                      static_cast<size_t>(size)),
              0);
    int64_t nc = 0;
    string ss;
    int64_t begins = 0;
    for (size_t k = 0; k < lines.size(); k++) {
      SCOPED_TRACE("line " + std::to_string(k) + ": " + Printable(lines[k].bytes));
      EXPECT_EQ(aln_getline(nc, ss, fp), static_cast<int64_t>(lines[k].expected.size()));
      EXPECT_TRUE(SameBytes(lines[k].expected, ss));
      begins += static_cast<int64_t>(lines[k].bytes.size());
      // The last line has no line end: the next offset is one past the end.
      EXPECT_EQ(nc, k + 1 < lines.size() ? begins : begins + 1);
    }
    EXPECT_EQ(aln_getline(nc, ss, fp), kGetlineEof);
    fclose(fp);
  }
}

// A byte that the caller pushed back leaves the stream reading from a side
// buffer; the next call still reads the line at the offset it is given.
TEST(LineReader, AfterAPushedBackByte) {
  TempDir dir;
  string path = dir.file("pushed.txt");
  WriteFileBytes(path, "ab\ncd\nef\n");
  FILE* fp = fopen(path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  string ss;
  int64_t nc = 0;
  ASSERT_EQ(aln_getline(nc, ss, fp), 2);
  ASSERT_EQ(nc, 3);
  EXPECT_EQ(fgetc(fp), 'c');
  EXPECT_EQ(fgetc(fp), 'd');
  EXPECT_EQ(ungetc('X', fp), 'X');  // the stream now stands at 4, reading X
  EXPECT_EQ(aln_getline(nc, ss, fp), 2);
  EXPECT_EQ(ss, "cd");
  EXPECT_EQ(nc, 6);
  EXPECT_EQ(aln_getline(nc, ss, fp), 2);
  EXPECT_EQ(ss, "ef");
  fclose(fp);
}

// The line rules over bytes in memory: the line at an offset and the
// offset of the next line; a line whose bytes the rules leave as they are
// is a view of those bytes, any other is built in `changed`.
TEST(LineAt, TheRulesOverBytesInMemory) {
  struct Case {
    string bytes;
    int64_t nc;
    int64_t result;
    string line;
    int64_t next;
    bool view;
  };
  const Case cases[] = {
      {"abc\nd", 0, 3, "abc", 4, true},
      {"abc\r\nd", 0, 3, "abc", 5, true},
      {"abc\rd", 0, 3, "abc", 4, true},
      {"abc\r\r\nd", 0, 3, "abc", 6, true},
      {"abc\r\r\rd", 0, 3, "abc", 6, true},
      {"abc\r\r", 0, 3, "abc", 5, true},
      {"abc", 0, 3, "abc", 4, true},            // one past the end
      {"x\ny", 2, 1, "y", 4, true},             // a line of its own, at an offset
      {"\r\nx", 0, 0, "", 2, true},
      {"a\tb\n", 0, 10, "a        b", 4, false},
      {B("a\0b\n"), 0, 2, "ab", 4, false},
      {B("ab\0\n"), 0, 2, "ab", 4, false},     // a NUL at the end is dropped
      {"\xC3\xA9t\xC3\xA9\r\n", 0, 3, "\xE9t\xE9", 7, false},
      {"\xE9t\xE9\n", 0, 3, "\xE9t\xE9", 4, true},
      {"\xC3\xA9 \xE9t\n", 0, 5, "\xC3\xA9 \xE9t", 6, true},
      {"\xD0\x96\n", 0, 2, "\xD0\x96", 3, true},
      {B("\xC3\0\xA9\n"), 0, 2, "\xC3\xA9", 4, false},  // broken by the NUL
      {"\xC3\xA9\tx\n", 0, 10, "\xE9        x", 5, false},
      {"abc", 3, kGetlineEof, "", 3, true},
      {"abc", 4, kGetlineEof, "", 4, true},
      {"abc", -1, kGetlineBadSeek, "", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bytes: " + Printable(c.bytes) + " at " + std::to_string(c.nc));
    string changed = "stale";
    const Trf_line_at at = LINE_AT(c.bytes, c.nc, changed);
    EXPECT_EQ(c.result, at.result);
    EXPECT_TRUE(SameBytes(c.line, string(at.line)));
    EXPECT_EQ(c.next, at.next);
    if (at.result < 0) continue;
    const bool in_bytes = at.line.data() >= c.bytes.data() && at.line.data() <= c.bytes.data() + c.bytes.size();
    EXPECT_EQ(c.view, in_bytes);
    if (!c.view) {
      EXPECT_EQ(changed.data(), at.line.data());
    }
  }
}

// Every line that the stream reader gives, LINE_AT gives over the same
// bytes in memory: same text, result and next offset.
TEST(LineAt, ReadsAsTheStreamReader) {
  string file;
  for (int k = 0; k < 400; k++) {
    const uint64_t m = Mixed(static_cast<uint64_t>(k));
    const char* pieces[] = {"word", "\xC3\xA9", "\xE9", "\t", "\0", "\xE2\x82\xAC", " ", "\xD0\x96"};
    for (uint64_t p = m; p > 7; p >>= 3) file += string(pieces[p & 7], (p & 7) == 4 ? 1 : strlen(pieces[p & 7]));
    const char* ends[] = {"\n", "\r\n", "\r", "\r\r\n", "\r\r"};
    file += ends[(m >> 60) % 5];
  }
  TempDir dir;
  WriteFileBytes(dir.file("mixed"), file);
  FILE* fp = fopen(dir.file("mixed").c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  int64_t nc = 0;
  string ss;
  string changed;
  for (int lines = 0; lines < 1000; lines++) {
    const Trf_line_at at = LINE_AT(file, nc, changed);
    const int64_t at_offset = nc;
    const int64_t result = aln_getline(nc, ss, fp);
    ASSERT_EQ(result, at.result) << "at " << at_offset;
    if (result < 0) break;
    EXPECT_TRUE(SameBytes(ss, string(at.line))) << "at " << at_offset;
    EXPECT_EQ(nc, at.next) << "at " << at_offset;
  }
  EXPECT_EQ(kGetlineEof, aln_getline(nc, ss, fp));
  fclose(fp);
}

// Two streams read in turn, one with lines ended by CRs alone and one
// with lines ended by LF: each gives its own lines, whatever the other
// left behind.
TEST(LineReader, StreamsReadInTurnKeepTheirLines) {
  TempDir dir;
  string cr_only;
  string lf_only;
  std::vector<string> cr_lines;
  std::vector<string> lf_lines;
  for (int k = 0; k < 50; k++) {
    cr_lines.push_back("cr line " + std::to_string(k));
    cr_only += cr_lines.back() + (k % 5 == 0 ? "\r\r" : "\r");
    lf_lines.push_back("lf line " + std::to_string(k) + (k % 7 == 0 ? " \xE9" : ""));
    lf_only += "lf line " + std::to_string(k) + (k % 7 == 0 ? " \xC3\xA9" : "") + (k % 3 == 0 ? "\r\n" : "\n");
  }
  WriteFileBytes(dir.file("cr"), cr_only);
  WriteFileBytes(dir.file("lf"), lf_only);
  FILE* cr_fp = fopen(dir.file("cr").c_str(), "rb");
  FILE* lf_fp = fopen(dir.file("lf").c_str(), "rb");
  ASSERT_NE(cr_fp, nullptr);
  ASSERT_NE(lf_fp, nullptr);
  int64_t cr_nc = 0;
  int64_t lf_nc = 0;
  string ss;
  for (size_t k = 0; k < cr_lines.size(); k++) {
    ASSERT_EQ(static_cast<int64_t>(cr_lines[k].size()), aln_getline(cr_nc, ss, cr_fp)) << k;
    EXPECT_EQ(cr_lines[k], ss);
    ASSERT_EQ(static_cast<int64_t>(lf_lines[k].size()), aln_getline(lf_nc, ss, lf_fp)) << k;
    EXPECT_TRUE(SameBytes(lf_lines[k], ss));
  }
  EXPECT_EQ(kGetlineEof, aln_getline(cr_nc, ss, cr_fp));
  EXPECT_EQ(static_cast<int64_t>(cr_only.size()), cr_nc);
  EXPECT_EQ(kGetlineEof, aln_getline(lf_nc, ss, lf_fp));
  EXPECT_EQ(static_cast<int64_t>(lf_only.size()), lf_nc);
  fclose(cr_fp);
  fclose(lf_fp);
}

}  // namespace

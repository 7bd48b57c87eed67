// A held file gives every line exactly as the line reader gives it: same
// text, same next offset, same result, all from the held bytes;
// a statistics line parsed where it lies gives what the reader and
// the parser give; and a file that opens but cannot be read whole is
// passed over by its walks as one that cannot be opened.
#include "store/held_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "schedule/lesson_load.h"
#include "store/dico.h"
#include "store/gene_file.h"
#include "store/index_build.h"
#include "store/record.h"
#include "support/drill_store.h"
#include "support/test_support.h"
#include "store/stat_line.h"
#include "util/day_number.h"
#include "util/line_reader.h"
#include "util/stop.h"

namespace {

struct Read {
  int64_t got;
  int64_t nc;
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
      Read a{0, at, "stale"};
      Read b{0, at, "stale"};
      a.got = HELD_GETLINE(held, a.nc, a.line, held_fp);
      b.got = aln_getline(b.nc, b.line, plain_fp);
      const std::string where = "file " + std::to_string(f) + " offset " + std::to_string(at);
      EXPECT_EQ(b.got, a.got) << where;
      EXPECT_EQ(b.nc, a.nc) << where;
      EXPECT_TRUE(SameBytes(b.line, a.line)) << where;
      // A statistics line parsed where it lies reads as the reader and the
      // parser read it.
      std::string_view line;
      int64_t next = 0;
      std::vector<int64_t> fields(5, 0);
      int result = -1;
      if (HELD_STAT_LINE(held, at, kToday, line, next, fields, result)) {
        int64_t nc = at;
        std::string read;
        ASSERT_EQ(static_cast<int64_t>(line.size()), aln_getline(nc, read, plain_fp));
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

// Every line of a held file comes from its bytes, whatever the stream
// beside it holds: here the stream reads another file of other lines, as a
// file changed since it was held would.
TEST(HeldFile, EveryLineComesFromTheHeldBytes) {
  const char bytes[] = "plain LF\ncaf\xc3\xa9 utf-8\r\nCP1252 caf\xe9\rtab\there\r\r\nnul\0byte\n\xd0\x96 kept\nlast";
  TempDir dir;
  WriteFileBytes(dir.file("held"), std::string(bytes, sizeof bytes - 1));
  WriteFileBytes(dir.file("other"), std::string(200, 'o') + "\r\n" + std::string(200, 'p'));
  FILE* held_fp = fopen(dir.file("held").c_str(), "rb");
  FILE* other_fp = fopen(dir.file("other").c_str(), "rb");
  ASSERT_NE(nullptr, held_fp);
  ASSERT_NE(nullptr, other_fp);
  Trf_held_file held;
  ASSERT_TRUE(HOLD_FILE(held_fp, held));
  int64_t nc = 0;
  std::string line;
  int64_t plain_nc = 0;
  std::string plain_line;
  for (;;) {
    const int64_t got = HELD_GETLINE(held, nc, line, other_fp);
    EXPECT_EQ(aln_getline(plain_nc, plain_line, held_fp), got);
    EXPECT_TRUE(SameBytes(plain_line, line)) << "at " << plain_nc;
    EXPECT_EQ(plain_nc, nc);
    if (got < 0) break;
  }
  EXPECT_EQ(kGetlineEof, HELD_GETLINE(held, nc, line, other_fp));
  fclose(held_fp);
  fclose(other_fp);
}

// The view without a copy is given for every line whose bytes the line
// rules leave as they are, whatever its line end; a line they change goes
// through HELD_GETLINE.
TEST(HeldFile, AnUnchangedLineIsAViewOfTheHeldBytes) {
  struct Case {
    std::string bytes;
    bool view;
    std::string line;
    int64_t next;
  };
  const Case cases[] = {
      {"plain\nx", true, "plain", 6},
      {"plain\r\nx", true, "plain", 7},
      {"lone CR\rx", true, "lone CR", 8},
      {"CRs\r\r\nx", true, "CRs", 6},
      {"CP1252 caf\xe9\r\nx", true, "CP1252 caf\xe9", 13},
      {"\xd0\x96 kept in UTF-8\nx", true, "\xd0\x96 kept in UTF-8", 17},
      {"at the end", true, "at the end", 11},
      {"\r\n", true, "", 2},
      {"caf\xc3\xa9\nx", false, "", 0},
      {"tab\tx\n", false, "", 0},
      {std::string("nul\0x\n", 6), false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Printable(c.bytes));
    Trf_held_file held;
    held.held = true;
    held.bytes = c.bytes;
    std::string_view line;
    int64_t next = -1;
    ASSERT_EQ(c.view, HELD_PLAIN_LINE(held, 0, line, next));
    if (!c.view) continue;
    EXPECT_EQ(c.line, std::string(line));
    EXPECT_EQ(c.next, next);
    EXPECT_EQ(held.bytes.data(), line.data());
  }
}

// A directory opens for reading, but reading it fails.
TEST(HeldFile, AReadErrorHoldsNothingAndSaysSo) {
  TempDir dir;
  const std::string path = dir.file("a directory");
  ASSERT_EQ(0, mkdir(path.c_str(), 0755));
  FILE* fp = fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, fp);
  Trf_held_file held;
  held.bytes = "left over";
  EXPECT_FALSE(HOLD_FILE(fp, held));
  EXPECT_FALSE(held.held);
  EXPECT_EQ("", held.bytes);
  fclose(fp);
  EXPECT_FALSE(HOLD_FILE(nullptr, held));
}

using UnreadableFile = Drill_store_test;

// The entries of an unreadable statistics file are passed over and the
// file is not written; the entries of the other file are recorded.
TEST_F(UnreadableFile, TheRecordingPassesTheEntriesOfAStatisticsFileOver) {
  INIT_LESSON(1, &s.book);
  ReplaceByDirectory("IDX1/idx1_spanish.txt");
  s.posit.QRcum_nb[1] = 4;
  s.posit.QRcum_err[1] = 0;
  s.posit.QRcum_nb[2] = 9;
  EXPECT_FALSE(RECORD_LESSON(&s.book));
  EXPECT_NE(std::string::npos, ReadFileBytes("IDX1/idx1_german.txt").find(StatLine(4, 1, DIFF_JOUR(), 8990)));
  const std::string log = CloseLog(s);
  EXPECT_NE(std::string::npos,
            log.find("RECORD_LESSON cannot open statistics file ./IDX1/idx1_spanish.txt : entry passed over \n"))
      << log;
}

// An unreadable generated file records nothing, and says so.
TEST_F(UnreadableFile, TheRecordingOfAnUnreadableGeneratedFileRecordsNothing) {
  INIT_LESSON(1, &s.book);
  const std::string german = ReadFileBytes("IDX1/idx1_german.txt");
  ReplaceByDirectory(kGeneFile);
  s.posit.QRcum_nb[1] = 4;
  EXPECT_FALSE(RECORD_LESSON(&s.book));
  EXPECT_TRUE(SameBytes(german, ReadFileBytes("IDX1/idx1_german.txt")));
  const std::string log = CloseLog(s);
  EXPECT_NE(std::string::npos, log.find("RECORD_LESSON cannot open ./idx1_gene : nothing recorded \n")) << log;
  EXPECT_EQ(std::string::npos, log.find("DONE")) << log;
}

TEST_F(UnreadableFile, TheDictionaryPassesTheLessonOver) {
  ReplaceByDirectory("IDX1/idx1_spanish.txt");
  ASSERT_TRUE(LOMEK_DICO(&s.book));
  EXPECT_EQ(std::string::npos, ReadFileBytes("lomek_dico").find("es1"));
  EXPECT_NE(std::string::npos, ReadFileBytes("lomek_dico").find("de1"));
  const std::string log = CloseLog(s);
  EXPECT_NE(std::string::npos,
            log.find("LOMEK_DICO statistics file ./IDX1/idx1_spanish.txt of lesson 2 not found : passed over \n"))
      << log;
}

// A lesson copy that cannot be read is a missing copy: nothing is written
// from it.
TEST_F(UnreadableFile, TheIndexOfAnUnreadableLessonCopyIsNotWritten) {
  ASSERT_EQ(0, mkdir("copy", 0755));
  FILE* fp = fopen("copy", "rb");
  ASSERT_NE(nullptr, fp);
  FILE* fpi = tmpfile();
  ASSERT_NE(nullptr, fpi);
  int nb = -1;
  EXPECT_EQ(kExitNoCopy, IDX1_DICO(s.book.fp_log, fp, "./IDX1/idx1_x.txt", "x1", fpi, nullptr, &nb));
  EXPECT_EQ(0, nb);
  fclose(fp);
  fclose(fpi);
  const std::string log = CloseLog(s);
  EXPECT_NE(std::string::npos,
            log.find("IDX1_DICO the lesson copy for ./IDX1/idx1_x.txt cannot be read stop \n"))
      << log;
}

// An old statistics file that cannot be read gives no history to take: the
// rebuild stops before it writes anything.
TEST(UnreadableFileDeathTest, TheOldEntriesOfAnUnreadableFileStopTheRebuild) {
  TempDir dir(true);
  ASSERT_EQ(0, mkdir("old", 0755));
  FILE* log = fopen("test_log", "w");
  ASSERT_NE(nullptr, log);
  Trf_classmt t;
  INIT_CLASS_OLD_WORDS(&t, fopen("old", "rb"), log);
  ASSERT_NE(nullptr, t.fp_class);
  EXPECT_EXIT(CLASS_OLD_WORDS(&t), ::testing::ExitedWithCode(kExitData), "");
  fclose(t.fp_class);
  fclose(log);
  EXPECT_NE(std::string::npos,
            ReadFileBytes("test_log").find("CLASS_OLD_WORDS the old statistics file cannot be read stop \n"));
}

}  // namespace

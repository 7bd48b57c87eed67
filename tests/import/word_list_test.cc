// Word lists read as TSV and CSV, the lesson file made of them, and the
// import that writes it only when every row is good and no file is there.
#include "import/word_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Flattens a parsed list so that one string comparison checks rows, their order, line numbers,
// tags and faults together. A row reads "4|question|response|tag;tag;", and one without tags ends
// at the last bar.
std::string Rows(const Word_list& list) {
  std::string text;
  for (const Word_row& r : list.rows) {
    text += std::to_string(r.line) + "|" + r.question + "|" + r.response + "|";
    for (const std::string& t : r.tags) text += t + ";";
    text += "\n";
  }
  for (const std::string& f : list.faults) text += "fault " + f + "\n";
  return text;
}

TEST(WordList, RowsOfTsvAndCsvLists) {
  struct Case {
    const char* name;
    List_format format;
    std::string bytes;
    std::string rows;
  };
  const std::vector<Case> cases = {
      {"tsv with tags, a comment, a blank line and CR LF", List_format::tsv,
       "# my words\r\nla t\xC3\xAAte\tthe head\tbody noun\r\n\r\n  le c\xC5\x93ur \t the heart \r\n",
       "2|la t\xC3\xAAte|the head|body;noun;\n4|le c\xC5\x93ur|the heart|\n"},
      {"a UTF-8 mark before the first row", List_format::tsv, "\xEF\xBB\xBF" "eins\tone\n", "1|eins|one|\n"},
      {"csv with quotes, commas and doubled quotes", List_format::csv,
       "\"\xC3\xA7\x61 va\",\"it's \"\"fine\"\", thanks\",greeting\n"
       "plain , text ,\n",
       "1|\xC3\xA7\x61 va|it's \"fine\", thanks|greeting;\n2|plain|text|\n"},
      {"csv: a quoted line break becomes a blank and later lines keep their numbers", List_format::csv,
       "\"two\nlines\",deux\n# note\nun,one\n", "1|two lines|deux|\n4|un|one|\n"},
      {"rows without a response, question or name are faults", List_format::tsv,
       "ok\tfine\nalone\n\tno question\nhalf\t \n***\tstars\n",
       "1|ok|fine|\nfault line 2: no response\nfault line 3: no question\nfault line 4: no response\n"
       "fault line 5: the question gives the entry no name\n"},
      {"csv faults: four columns, text after a quote, an unclosed quote", List_format::csv,
       "a,b,c,d\n\"x\"y,z\nq,\"never closed\n",
       "fault line 1: more than three columns\nfault line 2: text after the closing quote of a field\n"
       "fault line 3: a quoted field is not closed\n"},
      {"a field holding a lesson marker", List_format::tsv, "see Q> here\tx\nend\tEND_OF_FILE\nt\tr\tbad*tag\n",
       "fault line 1: \"Q>\" marks a line of a lesson and cannot stand in an entry\n"
       "fault line 2: \"END_OF_FILE\" marks a line of a lesson and cannot stand in an entry\n"
       "fault line 3: \"*\" marks a line of a lesson and cannot stand in an entry\n"},
      {"commas are text in a tsv list", List_format::tsv, "a, b\tc, d\n", "1|a, b|c, d|\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.rows, Rows(PARSE_WORD_LIST(c.bytes, c.format))) << c.name << "\n" << Printable(c.bytes);
  }
}

// The edges of a CSV field: blanks around a quoted field, a doubled quote
// at its end, a last row without its line break, a quote in a field that
// is not quoted, empty fields, and the row numbers after a quoted break.
TEST(WordList, CsvFieldEdges) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string rows;
  };
  const std::vector<Case> cases = {
      {"blanks and CR around a quoted field", "  \"a b\" \t, x\r\n\t\"c\" \r, d \r\n", "1|a b|x|\n2|c|d|\n"},
      {"a doubled quote at the end of a quoted field", "say,\"\"\"hi\"\"\"\n", "1|say|\"hi\"|\n"},
      {"the last row without a line break", "un,one", "1|un|one|\n"},
      {"a quote inside a field that is not quoted", "it\"s,x\n", "fault line 1: a quote inside a field that is not quoted\n"},
      {"empty fields", ",x\ny,\nz,w,\n", "3|z|w|\nfault line 1: no question\nfault line 2: no response\n"},
      {"rows after a quoted field of two line breaks", "\"a\n\nb\",c\nd,e\n", "1|a b|c|\n4|d|e|\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.rows, Rows(PARSE_WORD_LIST(c.bytes, List_format::csv))) << c.name << "\n" << Printable(c.bytes);
  }
}

TEST(WordList, FormatAliasAndDefaultLessonFromTheFileName) {
  struct Case {
    const char* path;
    List_format format;
    const char* alias;
    const char* lesson;
  };
  // The extension decides the format in either letter case, and a name without one is read as TSV.
  // The directory is dropped from both results. A blank becomes "_" in the alias and in the lesson
  // name, but an accented letter is replaced in the alias only, and its two bytes give one "_":
  // the "__" in "caf__list" is that one and the underscore already there.
  const std::vector<Case> cases = {
      {"words.csv", List_format::csv, "words", "words.txt"},
      {"dir/French-1.CSV", List_format::csv, "French-1", "French-1.txt"},
      {"lists/my words.tsv", List_format::tsv, "my_words", "my_words.txt"},
      {"caf\xC3\xA9_list.txt", List_format::tsv, "caf__list", "caf\xC3\xA9_list.txt"},
      {"plain", List_format::tsv, "plain", "plain.txt"},
      {"\xC3\xA9.tsv", List_format::tsv, "_", "\xC3\xA9.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.format, LIST_FORMAT_OF(c.path)) << c.path;
    EXPECT_EQ(c.alias, LESSON_ALIAS_OF(c.path)) << c.path;
    EXPECT_EQ(c.lesson, DEFAULT_LESSON_PATH(c.path)) << c.path;
  }
}

TEST(WordList, TheLessonTextHasAliasTextHeadsAndBothSides) {
  // Each row tries one rule for the head line, while the Q> and R> lines keep the text as given.
  // Row 2 loses its "*" and its run of blanks in the head, row 3 repeats the name of row 1 and
  // gets " (2)", row 4 loses the leading "# !", and the 70 letters of row 5 are cut to
  // kMaxEntryName.
  std::vector<Word_row> rows = {
      {1, "la t\xC3\xAAte", "the head", {"body", "noun"}},
      {2, "a * b   c", "x", {}},
      {3, "la t\xC3\xAAte", "the mind", {}},
      {4, "# !hash", "y", {}},
      {5, std::string(70, 'w'), "long", {}},
  };
  const std::string expected =
      "!# fr\n"
      "####### fr.csv\n"
      "Imported from fr.csv: 5 entries.\n"
      "#######\n"
      "\n# la t\xC3\xAAte * body noun\nQ> la t\xC3\xAAte\nR> the head\n"
      "\n# a b c *\nQ> a * b   c\nR> x\n"
      "\n# la t\xC3\xAAte (2) *\nQ> la t\xC3\xAAte\nR> the mind\n"
      "\n# hash *\nQ> # !hash\nR> y\n"
      "\n# " + std::string(kMaxEntryName, 'w') + " *\nQ> " + std::string(70, 'w') + "\nR> long\n";
  EXPECT_TRUE(SameBytes(expected, LESSON_TEXT("fr", "fr.csv", rows)));
}

// What one import returned and everything it wrote on its two streams.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the import with temporary files as its output and error streams, then reads both back, so
// that a test can compare the messages byte for byte.
Outcome Import(const std::string& list, const std::string& lesson) {
  FILE* out = tmpfile();
  FILE* err = tmpfile();
  Outcome o;
  o.status = IMPORT_WORD_LIST(list, lesson, out, err);
  // Pairs each stream with the string that receives its text. The rewind is needed because the
  // position stands after the last byte written, and because C asks for a repositioning or a flush
  // between writing and reading the same stream.
  for (auto [fp, text] : {std::pair<FILE*, std::string*>{out, &o.out}, {err, &o.err}}) {
    rewind(fp);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, fp)) > 0) text->append(buffer, n);
    // Closing a tmpfile also deletes it, so nothing is left behind by a test.
    fclose(fp);
  }
  return o;
}

TEST(WordListImport, WritesTheLessonAndPrintsTheLineForTheConfiguration) {
  TempDir dir;
  WriteFileBytes(dir.file("fr.csv"), "la t\xC3\xAAte,the head,body\n");
  Outcome o = Import(dir.file("fr.csv"), dir.file("fr.txt"));
  EXPECT_EQ(0, o.status) << o.err;
  EXPECT_EQ("", o.err);
  // A single row must give the singular "1 entry", here and in the heading of the lesson.
  EXPECT_EQ("lomek-import: 1 entry written to " + dir.file("fr.txt") +
                "\nAdd this line to the Which_lesson list of lomek.conf:\n   " + dir.file("fr.txt") + "\n",
            o.out);
  EXPECT_TRUE(SameBytes("!# fr\n####### fr.csv\nImported from fr.csv: 1 entry.\n#######\n"
                        "\n# la t\xC3\xAAte * body\nQ> la t\xC3\xAAte\nR> the head\n",
                        ReadFileBytes(dir.file("fr.txt"))));
  // Only the lesson is left beside the list: no temporary file.
  EXPECT_FALSE(FileExists(dir.file("fr.txt.XXXXXX")));
}

TEST(WordListImport, NothingIsWrittenOverALessonOrFromABadList) {
  TempDir dir;
  WriteFileBytes(dir.file("de.tsv"), "eins\tone\n");
  WriteFileBytes(dir.file("de.txt"), "my own lesson\n");
  Outcome kept = Import(dir.file("de.tsv"), dir.file("de.txt"));
  EXPECT_EQ(1, kept.status);
  EXPECT_EQ("lomek-import: " + dir.file("de.txt") + " exists already; it is not overwritten\n", kept.err);
  EXPECT_EQ("my own lesson\n", ReadFileBytes(dir.file("de.txt")));

  WriteFileBytes(dir.file("bad.tsv"), "eins\tone\nzwei\n\ndrei\t\n");
  Outcome bad = Import(dir.file("bad.tsv"), dir.file("bad.txt"));
  EXPECT_EQ(1, bad.status);
  EXPECT_EQ("lomek-import: " + dir.file("bad.tsv") + ": line 2: no response\nlomek-import: " + dir.file("bad.tsv") +
                ": line 4: no response\nlomek-import: 2 bad rows; nothing was written\n",
            bad.err);
  EXPECT_EQ("", bad.out);
  EXPECT_FALSE(FileExists(dir.file("bad.txt")));

  // The list is good here: it is the blank in the lesson's name that makes the import refuse.
  Outcome blank = Import(dir.file("de.tsv"), dir.file("my lesson.txt"));
  EXPECT_EQ(1, blank.status);
  EXPECT_FALSE(FileExists(dir.file("my lesson.txt")));

  Outcome missing = Import(dir.file("none.tsv"), dir.file("none.txt"));
  EXPECT_EQ(1, missing.status);
  EXPECT_NE(std::string::npos, missing.err.find("none.tsv cannot be read")) << missing.err;
}

}  // namespace

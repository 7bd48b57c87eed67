// Word lists read row by row: the separator and the columns a list uses,
// the header lines that other flashcard programs write, HTML fields and
// sound references, and the names a list gives its lesson.
//
// A list has one entry a row: question, response and, optionally, tags
// separated by blanks.
//
// | list                        | fields separated by                       | quotes            |
// |-----------------------------|-------------------------------------------|-------------------|
// | name ending in ".csv"       | ",", ";" or TAB: whichever splits the     | RFC 4180, checked |
// |                             | first row into two or three fields (of    |                   |
// |                             | several, the one less often next to a     |                   |
// |                             | blank; "," when none does)                |                   |
// | any other name (.tsv, .txt) | TAB                                       | text              |
// | with header lines (below)   | as "#separator:" says, else as above      | RFC 4180, lenient |
//
// In a quoted list a field that begins with a quote (after blanks) may hold
// separators, line breaks and doubled quotes ("a, b" or "say ""hi"""); in a
// ".csv" list a quote elsewhere, or text after a closing quote, is a fault;
// in a list with header lines it is text, as HTML needs. `--separator`
// chooses the separator of any list.
//
// Header lines, at the top of the list, before the first row (each
// "#key:value", the key in any case; other "#" lines are comments):
//
//   #separator:tab        tab, comma, semicolon, space, pipe, or the
//                         character itself ("#separator:;")
//   #html:true            the fields hold HTML (html_text.h): tags dropped,
//                         entities decoded, "<br>" a new line of the side
//   #tags column:3        the column of the tags, from 1
//   #deck column:1        any other "#... column:N": a column that holds
//                         neither question nor response
//   #columns:Front;Back   the columns' names, split by the separator
//
// A first row whose first two fields are the names of a question and a
// response column (question/response, front/back, Q/R, word/translation,
// any case) is a header row, not an entry; the columns are then taken by
// their names ("tags" for the tags), as they are by the names of
// "#columns:". Otherwise the question and the response are the first two
// columns that no header line claims, and the tags are in the column that
// "#tags column:" names or, when no header line or header row names any
// column, in the third field of a row of three fields. A row with text in
// any other column is taken with those columns only, and marked
// (extra_columns).
//
// Fields are trimmed and their runs of blanks made one; a line break or TAB
// inside a field is a blank ("<br>" in HTML makes a line). "[sound:x.mp3]"
// in a field becomes the entry's sound x.mp3. Blank rows and rows whose
// first non-blank character is "#" are passed over; a UTF-8 mark before the
// first row is left out.
#ifndef LOMEK_IMPORT_WORD_LIST_H
#define LOMEK_IMPORT_WORD_LIST_H

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "import/lesson_text.h"

// A row, with the lines of its quoted fields, may be this long: a quote
// that is never closed would otherwise make the rest of the list one row in
// memory. The reading stops at a longer row.
constexpr size_t kMaxRowBytes = 1 << 20;
// The list is read in blocks of this many bytes.
constexpr size_t kListReadBlock = 1 << 16;
// A lesson's file name (in the store's lessons/ folder) and its alias are
// kept this short: the line that names the lesson in lomek.conf must fit
// in one read of a continuation line, and the alias in one piece of the
// lesson's first line.
constexpr size_t kMaxLessonName = 60;
constexpr size_t kMaxAlias = 40;

enum class List_format { tsv, csv };

// csv for a name ending in ".csv" (any case), else tsv.
List_format LIST_FORMAT_OF(const std::string& list_path);

enum class Header_choice { guess, yes, no };

// What the command line decides for a list.
struct List_options {
  std::optional<char> separator;  // else as the list and its name say
  Header_choice header = Header_choice::guess;
};

// The separator that `text` names: "tab", "comma", "semicolon", "space" or
// "pipe" (any case), or a text of one character. nullopt for any other.
std::optional<char> SEPARATOR_NAMED(const std::string& text);

// A list being read: the open file, the line reader's block, and what the
// header lines and the first row have decided.
struct Trf_list_reader {
  FILE* fp = nullptr;
  List_format format = List_format::tsv;
  List_options options;
  std::vector<char> block;
  size_t at = 0;
  size_t filled = 0;
  bool at_end = false;
  bool stopped = false;  // after a row too long or a quote never closed
  int line = 0;          // lines read so far
  // From the header lines.
  bool exporter = false;  // the list has header lines
  std::optional<char> header_separator;
  bool html = false;
  int tags_column = -1;            // "#tags column:", from 0
  std::vector<int> other_columns;  // other "#... column:", from 0
  std::string column_names;        // "#columns:"
  // Decided at the first row.
  bool started = false;
  char separator = '\t';
  bool quoted = false;
  bool strict = false;
  int question_column = 0;
  int response_column = 1;
  int named_tags_column = -1;  // the tags' column when a header names it
  bool columns_declared = false;
};

// Starts reading the open list `fp` (which the caller closes) of the
// format `format`.
void START_WORD_LIST(Trf_list_reader& reader, FILE* fp, List_format format, const List_options& options);

enum class Row_result { entry, fault, end };

// The next entry of the list into `row` (entry), or the next bad row, as
// "line N: what is wrong", into `fault` (fault), or the end of the list
// (end; also after a fault that stops the reading, and when the file cannot
// be read further: the caller tests ferror). A row is bad when it has no
// question (and no sound), no response, a question that gives no entry
// name, a lesson marker or a "*" in a tag, a sound file name with a blank,
// an unclosed quote, or, in a ".csv" list, a quote out of place; a header
// line whose value cannot be used is bad too.
Row_result NEXT_WORD_ROW(Trf_list_reader& reader, Word_row& row, std::string& fault);

struct Word_list {
  std::vector<Word_row> rows;
  std::vector<std::string> faults;  // "line N: what is wrong", in order
};

// Every row of the list `bytes`, read as NEXT_WORD_ROW reads a file.
Word_list PARSE_WORD_LIST(const std::string& bytes, List_format format, const List_options& options = {});

// The alias of the lesson made of `list_path`: its file name without the
// extension, every character other than an ASCII letter, digit, "-" or "_"
// made "_" (a UTF-8 character one "_"), cut to kMaxAlias characters;
// "list" when nothing is left, "list_" in front of one made of digits only
// (typed in lomek, digits are a lesson number).
std::string LESSON_ALIAS_OF(const std::string& list_path);

// The lesson's file name when none is named: the list's file name with
// ".txt" in place of its extension, every character that cannot stand in a
// lesson name (IS_LESSON_NAME) made "_", cut to kMaxLessonName.
std::string DEFAULT_LESSON_NAME(const std::string& list_path);

// True when `name` can name a lesson file of the store's lessons/ folder in
// lomek.conf: 1 to kMaxLessonName ASCII letters, digits, ".", "-" and "_",
// the first not "." or "-".
bool IS_LESSON_NAME(const std::string& name);

#endif  // LOMEK_IMPORT_WORD_LIST_H

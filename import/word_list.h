// Word lists turned into lessons: the rows of a TSV or CSV list, the lesson
// file made of them, and the import that writes it without overwriting.
//
// A list has one entry a row: question, response and, optionally, tags
// separated by blanks. In a ".csv" file the three columns are separated by
// commas, and a field may be quoted as in RFC 4180 ("a, b" or "say ""hi""");
// in any other file by TABs. Blank rows and rows whose first non-blank
// character is "#" are passed over. The lesson made of it:
//
//   !# words                      alias line, from the list's file name
//   ####### words.csv             the lesson text
//   Imported from words.csv: 2 entries.
//   #######
//
//   # la tête * body              head: name from the question, "*", tags
//   Q> la tête
//   R> the head
//
// Text is copied byte for byte, so UTF-8 stays UTF-8 (the lesson reader
// converts it).
#ifndef LOMEK_IMPORT_WORD_LIST_H
#define LOMEK_IMPORT_WORD_LIST_H

#include <cstdio>
#include <string>
#include <vector>

// Characters of an entry's name kept in its head, so that the head's "*"
// and tags stay inside the first 101 characters the index builder reads.
constexpr size_t kMaxEntryName = 60;
// Texts that mark a line of a lesson (head, question, response, alias,
// block, end); a field holding one would change what the lines mean.
constexpr const char* kLessonMarkers[] = {"Q>", "R>", "!#", "######", "END_OF_FILE"};

enum class List_format { tsv, csv };

struct Word_row {
  int line = 0;  // line of the list where the row begins, from 1
  std::string question;
  std::string response;
  std::vector<std::string> tags;
};

struct Word_list {
  std::vector<Word_row> rows;
  // One text per bad row: "line N: what is wrong".
  std::vector<std::string> faults;
};

// csv for a name ending in ".csv" (any case), else tsv.
List_format LIST_FORMAT_OF(const std::string& list_path);

// The rows of the list `bytes`. Fields are trimmed of blanks (quoted CSV
// fields keep theirs); a line break or TAB inside a field becomes a blank.
// A row without a response or question, with more than three columns, with
// an unclosed quote or with a lesson marker in a field goes to faults.
Word_list PARSE_WORD_LIST(const std::string& bytes, List_format format);

// The alias of the lesson made of `list_path`: its file name without the
// extension, every character other than a letter, digit, "-" or "_" made
// "_"; "list" when nothing is left.
std::string LESSON_ALIAS_OF(const std::string& list_path);

// The lesson written when none is named: the list's file name with ".txt"
// in place of its extension, blanks made "_" (the lesson list of lomek.conf
// is separated by blanks), in the current directory.
std::string DEFAULT_LESSON_PATH(const std::string& list_path);

// The lesson file of `rows`, LF line ends. Heads take the question with
// "*" and runs of blanks reduced, cut to kMaxEntryName characters; a name
// already used gets " (2)", " (3)" ... so that each entry keeps its own
// statistics.
std::string LESSON_TEXT(const std::string& alias, const std::string& list_name, const std::vector<Word_row>& rows);

// The whole import: reads `list_path`, writes the lesson `lesson_path`
// (never over an existing file; nothing at all when a row is bad) and
// prints on `out` the line to add to lomek.conf, on `err` every fault.
// Returns the exit status: 0 written, 1 otherwise.
int IMPORT_WORD_LIST(const std::string& list_path, const std::string& lesson_path, FILE* out, FILE* err);

#endif  // LOMEK_IMPORT_WORD_LIST_H

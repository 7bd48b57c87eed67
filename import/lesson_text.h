// The lesson file that an import writes: its alias and lesson text, then one
// entry a row of the list, each under a name of its own.
//
//   !# words                      alias line, from the list's file name
//   ####### words.csv             the lesson text
//   Imported from words.csv: 2 entries.
//   #######
//
//   # la tête * body noun         head: name from the question, "*", tags
//   Q> la tête                    the question; a side of several lines
//   R> the head                   goes on, line by line, under its first
//
//   # la casa *
//   <() casa.mp3                  the entry's sound, before its question
//   Q> la casa
//   R> the house
//   the home
//
// Text is copied byte for byte, so UTF-8 stays UTF-8 (the lesson reader
// converts it). LF line ends.
#ifndef LOMEK_IMPORT_LESSON_TEXT_H
#define LOMEK_IMPORT_LESSON_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Characters of an entry's name kept in its head, so that the head's "*"
// and tags stay inside the first 101 characters the index builder reads.
constexpr size_t kMaxEntryName = 60;
// Texts that mark a line of a lesson (head, question, response, alias,
// block, end); a field holding one would change what the lines mean.
constexpr const char* kLessonMarkers[] = {"Q>", "R>", "!#", "######", "END_OF_FILE"};
// The line that plays a sound file whole, before the question.
constexpr const char* kSoundLineMark = "<() ";

// One entry of the list.
struct Word_row {
  int line = 0;  // line of the list where the row begins, from 1
  // The two sides, each one or more lines separated by "\n"; the lines
  // after the first are safe as continuation lines of a lesson (none begins
  // with "#", "!", "?" or "<"). The question is empty only for an entry
  // that asks with its sound.
  std::string question;
  std::string response;
  std::vector<std::string> tags;
  // Sound files the entry plays, as the lesson names them.
  std::vector<std::string> sounds;
  // True when a column besides the question, response and tags held text.
  bool extra_columns = false;
};

// The name an entry's head gets from its row, before it is made unique:
// the question (or, for an entry that asks with its sound, the sound's file
// name) without "*", its runs of blanks and line breaks made one blank, no
// "#", "!" or blank first, cut to kMaxEntryName characters (never inside a
// UTF-8 sequence). Empty when nothing is left.
std::string ENTRY_NAME(const Word_row& row);
// The same for a question alone.
std::string ENTRY_NAME(const std::string& question);

// The first marker of kLessonMarkers that `text` holds, or "" when none.
std::string FIELD_MARKER(const std::string& text);

// Unique entry names over a list read twice, in memory of 8 bytes an entry:
// the first reading adds every entry's name (ADD_ENTRY_NAME), SEAL_NAMES
// sorts their hashes, and the second reading asks UNIQUE_ENTRY_NAME for
// each name in the same order. A name that only one entry has is kept; of
// a name that several have, the first keeps it and the others get " (2)",
// " (3)" ... (passing over a name some entry already has), so that each
// entry keeps its own statistics. Only the names whose hash comes twice are
// kept as text.
struct Trf_entry_names {
  std::vector<uint64_t> hashes;  // of every name added; sorted by SEAL_NAMES
  std::vector<uint64_t> twice;   // the hashes that come more than once, sorted
  // Of the names whose hash is in `twice`: the number the next entry of
  // that name gets (1 before the first has taken the name).
  std::unordered_map<std::string, int> next_number;
};

void ADD_ENTRY_NAME(Trf_entry_names& names, const std::string& name);
void SEAL_NAMES(Trf_entry_names& names);
std::string UNIQUE_ENTRY_NAME(Trf_entry_names& names, const std::string& name);

// The lines before the entries: alias line and lesson text.
std::string LESSON_HEAD_TEXT(const std::string& alias, const std::string& list_name, size_t entries);

// The text of one entry under the head name `name`: a blank line, the head,
// a sound line for each sound, the question and the response.
std::string ENTRY_TEXT(const std::string& name, const Word_row& row);

// The whole lesson of `rows`, with names made unique as above.
std::string LESSON_TEXT(const std::string& alias, const std::string& list_name, const std::vector<Word_row>& rows);

// A blank of a list's text: space, TAB, CR or LF.
bool IS_BLANK(char c);

// `text` with each run of blanks made one space and its ends trimmed.
std::string ONE_LINE(const std::string& text);

#endif  // LOMEK_IMPORT_LESSON_TEXT_H

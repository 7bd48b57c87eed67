// The kinds of line in a lesson file, as every reader of lessons (index
// builder, card display, text pane, tags) recognises them.
//
// A line's kind depends on its first non-blank characters and on a few
// marker texts anywhere in it. The kinds overlap: a line of "#######" is a
// block line, a text-block marker and (by its first two characters) a
// reference line; a head may also hold "Q>". Each reader tests the kinds in
// its own order; the index builder, for one, tests the end line first, then
// the block line, then references, then heads.
//
// Lines are taken as the line reader returns them: without line end, TABs
// already expanded. A TAB still counts as a blank here, so that the tests
// also hold on raw text.
#ifndef LOMEK_STORE_LESSON_LINES_H
#define LOMEK_STORE_LESSON_LINES_H

#include <optional>
#include <string>
#include <string_view>

// Marker texts of the lesson format.
constexpr std::string_view kAliasMarker = "!#";
constexpr std::string_view kBlockMarker = "######";       // six "#": a skipped block
constexpr std::string_view kTextBlockMarker = "#######";  // seven "#": the lesson text
constexpr std::string_view kQuestionMarker = "Q>";
constexpr std::string_view kResponseMarker = "R>";
constexpr std::string_view kEndMarker = "END_OF_FILE";
// How sound lines begin: "?" (either kind), "<))" (a range of a sound
// file), "<()" (a whole sound file).
constexpr char kSoundAnyLead = '?';
constexpr std::string_view kSoundRangeLead = "<))";
constexpr std::string_view kSoundWholeLead = "<()";

// A blank of the lesson format: the space, or a TAB.
bool IS_LESSON_BLANK(char c);

// A character of an alias: ASCII letter, digit, "-" or "_".
bool IS_ALIAS_CHAR(char c);

// Contains "!#". Only the first such line of a lesson counts.
bool IS_ALIAS_LINE(std::string_view s);

// The alias of an alias line: after the first "!#" and any blanks, the run
// of alias characters, ending at the first other character. Empty when no
// alias character follows, or when the line holds no "!#".
std::string ALIAS_FROM_LINE(std::string_view s);

// Contains "######" anywhere: opens, and the next block line closes, a block
// that the index builder skips.
bool IS_BLOCK_LINE(std::string_view s);

// Begins with "#" and contains "#######": the markers around the lesson text,
// and the separator line of a statistics file.
bool IS_TEXT_BLOCK_LINE(std::string_view s);

// First non-blank character "#", not a reference line, and no "######" in
// the line. Nameless heads are entry heads too, and so are heads whose name
// begins with "#": "# #x * y" (name "#x "), " ##x * y".
bool IS_ENTRY_HEAD(std::string_view s);

// An entry head that holds nothing after its "#" but blanks; its name comes
// from the entry's question.
bool IS_NAMELESS_HEAD(std::string_view s);

// The name of an entry head: from the first non-blank character after the
// "#" up to (not including) the first "*", each run of blanks reduced to one
// blank (so usually with one trailing blank). nullopt when `s` is not an
// entry head or holds no "*".
std::optional<std::string> ENTRY_HEAD_NAME(std::string_view s);

// The tail of an entry head: everything after its first "*" (tags, a count
// word); nullopt when `s` is not an entry head or holds no "*".
std::optional<std::string> ENTRY_HEAD_TAIL(std::string_view s);

// First character "#" and second character "#", nothing before or between:
// "##", an entry name of another lesson, "*", that lesson's alias.
bool IS_REFERENCE_LINE(std::string_view s);

// Contains "Q>" / "R>".
bool IS_QUESTION_LINE(std::string_view s);
bool IS_RESPONSE_LINE(std::string_view s);

// First non-blank character "!".
bool IS_COMMENT_LINE(std::string_view s);

// First character "?", or the line begins with "<))" (a range of a sound
// file) or "<()" (a whole sound file): IS_SOUND_RANGE_LINE or
// IS_WHOLE_SOUND_LINE.
bool IS_SOUND_LINE(std::string_view s);
// First character "?", or the line begins with "<))": it names a file and
// a range of it (a start and a stop).
bool IS_SOUND_RANGE_LINE(std::string_view s);
// First character "?", or the line begins with "<()": it names a file
// played whole. A line beginning with "?" is both kinds.
bool IS_WHOLE_SOUND_LINE(std::string_view s);

// Contains "END_OF_FILE": readers stop here.
bool IS_END_LINE(std::string_view s);

#endif  // LOMEK_STORE_LESSON_LINES_H

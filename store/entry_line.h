// The entry line and the reference line of a statistics file (the file's
// layout: store/stat_line.h): the parts of each, the one parser of each and
// the one writer of the entry line, shared by every reader and writer of
// those lines (the index builder, the walk of store/stat_walk.h, the
// recording, the card display, the journal, the synchronisation).
//
//   entry line       "#" key "*" alias " " position " " "*" tail
//   reference line   "##" name "*" alias, then anything
//
// Example: "#der Hund *de1 120 * Q1 animal " has the key "der Hund ", the
// alias "de1", the position 120 (the head line's byte offset in the lesson
// copy) and the tail " Q1 animal " (where the tags live); the reference line
// "##der Hund *de1 " names the entry whose key is "der Hund " in the lesson
// whose alias is "de1".
//
// The parts are views into the line they were read from: they last as long
// as its bytes do.
#ifndef LOMEK_STORE_ENTRY_LINE_H
#define LOMEK_STORE_ENTRY_LINE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Trf_entry_line {
  // Between the leading "#" and the first "*": the entry's name as in its
  // head, usually with one trailing blank. History follows it.
  std::string_view key;
  // After the first "*", up to the next blank or the end of the line.
  std::string_view alias;
  // The number after the alias and the blanks that follow it, read as
  // EXTR_N_LINT reads one number; none when no number begins there (or the
  // alias ends the line).
  std::optional<int64_t> position;
  // After the line's second "*": the rest of the head line after its own
  // "*". None when the line holds one "*" only.
  std::optional<std::string_view> tail;
};

// Takes the entry line `line` (without its line end) apart into `parts`.
// False, `parts` untouched, when it does not begin with "#" or holds no
// "*". A line that begins with "##" is a reference line, not an entry line:
// the caller tells them apart (IS_STAT_ENTRY_LINE). The parts come back
// through `parts`: a walk parses every entry line of every file, and
// returning them in an optional record took twice the time of the parse
// itself (some 60 ns against 30 a line).
bool PARSE_ENTRY_LINE(std::string_view line, Trf_entry_line& parts);

// True when PARSE_ENTRY_LINE takes `line` apart: it begins with "#" and
// holds a "*". An entry line without "*" comes from a head written without
// one: it names neither the lesson nor the offset of its text.
bool ENTRY_LINE_HAS_PARTS(std::string_view line);

// One part of the entry line `line`, as PARSE_ENTRY_LINE reads it, for a
// caller that needs nothing else of the line (the recording its alias, the
// tag list its tail): none when PARSE_ENTRY_LINE would not take the line
// apart, or the line has no such part.
std::optional<std::string_view> ENTRY_LINE_ALIAS(std::string_view line);
std::optional<std::string_view> ENTRY_LINE_TAIL(std::string_view line);

// The entry line of `parts` (without its line end): "#", key, "*", alias,
// " ", the position in decimal (0 when it has none), " ", "*", tail.
// PARSE_ENTRY_LINE of the result gives the parts back when the key holds no
// "*" and the alias no blank.
std::string FORMAT_ENTRY_LINE(const Trf_entry_line& parts);

struct Trf_reference_line {
  // After the "##", up to the first "*": the name of the entry named, as in
  // that entry's head.
  std::string_view name;
  // After that "*", up to the next blank or the end of the line: the alias
  // of the lesson that keeps the entry's statistics.
  std::string_view alias;
};

// Takes the reference line `line` apart into `parts`. False, `parts`
// untouched, when it does not begin with "##" or holds no "*" (it then
// names no entry).
bool PARSE_REFERENCE_LINE(std::string_view line, Trf_reference_line& parts);

// How the entry line of the entry that `reference` names begins: "#", the
// name ("# " and the name when it begins with "#", as the index builder
// writes such a name, STAT_ENTRY_START), then "*".
std::string REFERENCED_ENTRY_START(const Trf_reference_line& reference);

#endif  // LOMEK_STORE_ENTRY_LINE_H

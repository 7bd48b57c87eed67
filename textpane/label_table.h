// Sound labels of the lesson text: recognising a label line, the label
// table filled from a label section, and the ranges a label plays.
//
// A label section of the lesson text, as the lesson copy holds it:
//
//   <)start)
//   A>1 dialog.wav 0 88200          definition line: label, file, first and
//       dialog.wav 132300 176400    last sample frame; a line without a
//   B>2 other.wav 0 0               label continues the label above it
//   <)end)
//
// The table keeps, per label, the offset of its first definition line; a
// click reads from there on, up to "<)end)" or another label.
#ifndef LOMEK_TEXTPANE_LABEL_TABLE_H
#define LOMEK_TEXTPANE_LABEL_TABLE_H

#include "app/lomek_0.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Markers of a label section (the file's end is IS_END_LINE,
// store/lesson_lines.h).
constexpr const char* kLabelSectionStart = "<)start)";
constexpr const char* kLabelSectionEnd = "<)end)";

// No reading loop of the text pane reads more lines than this.
constexpr int kTextMaxLines = 10000;
// nc_label starts with room for this many labels and grows by
// kLabelTableGrowth.
constexpr int kLabelTableStart = 6;
constexpr int kLabelTableGrowth = 5;

// Returns 1 when the first non-blank character of `ss` is a capital A to Z
// followed by ">" and a digit; the label runs from that letter to the next
// blank or the end, and i0, i1 receive the positions of its first and last
// character. Otherwise returns 0 with i0 and i1 set to -1.
int PERHAPS_BUTTON(const std::string& ss, int& i0, int& i1);

// The label of a label line, or an empty text when `ss` is not one.
std::string LABEL_OF_LINE(const std::string& ss);

// Reads a label section from offset `nc` of `fp` (into the line reader's
// buffer `ss`) and fills book->s_label / book->nc_label: the first label
// of the section starts the table afresh, each further new label is
// appended with the offset of its line; lines of a label already in the
// table are passed over. nc_label[0] always holds the count.
// On return `nc` is past the "<)end)" line. When the file (or an
// "END_OF_FILE" line) ends first, logs "EXTRACT_LABEL_BUTTON no <)end)
// return" and leaves `nc` at the end; the labels read so far stay known.
void EXTRACT_LABEL_BUTTONS(int64_t& nc, std::string& ss, FILE* fp, Trf_book* book);

// The 1-based place of label `ss` in book->s_label (a whole-word match of
// the label between blanks), or 0 when no table exists or it lacks `ss`.
int WHAT_BUTTON(const std::string& ss, const Trf_book* book);

// One range a label plays: the sound file as the lesson names it, its path
// as found (empty when not found), and the first and last sample frame.
struct Trf_sound_range {
  std::string name;
  std::string path;
  int64_t start = 0;
  int64_t stop = 0;
};

// Every range that a click on `label` plays, in order: the label's
// definition line (at its offset in the table) and the lines after it, up
// to "<)end)", a line of another label or the end of the file. Only lines
// whose file name is followed by exactly two numbers give a range; each
// file is looked up with SEARCH_SND_FILE_NAME, and one not found is logged
// ("cback_button snd_file=%s not found") and has an empty path.
// Reads the lesson copy the table was filled from; when the book's `fp` is
// open on another file, that copy is opened for this call alone.
// Returns no range, with a log line, when the label is unknown (no line),
// no lesson copy is open ("cback_button error fp == NULL") or the line at
// the label's offset does not hold it ("cback_button not found button %s").
std::vector<Trf_sound_range> LABEL_SOUND_RANGES(const std::string& label, Trf_book* book);

// The ranges of `label` as LABEL_SOUND_RANGES reads them, with no file
// looked up (every path empty) and nothing logged: what its button's
// tooltip names.
std::vector<Trf_sound_range> LABEL_RANGES_LISTED(const std::string& label, Trf_book* book);

// True when the open stream `fp` and the file at `path` are the same file.
bool SAME_OPEN_FILE(FILE* fp, const std::string& path);

#endif  // LOMEK_TEXTPANE_LABEL_TABLE_H

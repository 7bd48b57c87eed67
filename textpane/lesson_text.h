// The lesson text as the text pane lays it out (header lines, paragraphs
// and sound buttons), read from the lesson copy without any widget.
//
// The text is the block of lines between the first line that begins with
// "#" and holds "#######" (IS_TEXT_BLOCK_LINE, store/lesson_lines.h) and
// the next such line. Inside it:
//   - source lines without a blank line between them join into one
//     paragraph (one blank between them); the first blank line ends the
//     paragraph, each further one gives a line of three blanks;
//   - a line whose first non-blank character is ".", "<" or a digit starts
//     a new paragraph (a leading "." is dropped); a leading "," is dropped
//     and the line goes on with the paragraph;
//   - a line that begins with a sound label (A>1 Listen.) gives a button
//     A>1, and the rest of the line starts the next paragraph;
//   - a label section ("<)start)" ... "<)end)") fills the label table and
//     is not shown.
#ifndef LOMEK_TEXTPANE_LESSON_TEXT_H
#define LOMEK_TEXTPANE_LESSON_TEXT_H

#include "app/lomek_0.h"

#include <string>
#include <vector>

// Heads of the four header lines of the pane.
constexpr const char* kHeadLessonFile = "DOZEVO : ";
constexpr const char* kHeadLessonCopy = "RERUVAVE : ";

// Every further blank line of a run is shown as this line.
constexpr const char* kBlankRunLine = "   \n";

// `lessons` and `path_of_lesson` are enlarged to the length of the new
// text plus these when it does not fit.
constexpr int kLessonsSlack = 30;
constexpr int kPathOfLessonSlack = 25;

// One piece of the pane, in order of insertion.
struct Trf_text_piece {
  bool button = false;  // true: a sound button labelled `text`
  std::string text;     // CP1252; text pieces end with a line feed
};

// Reads the text of lesson book->ilesson for the pane.
// Returns false, changing nothing, when ilesson is outside 1..nbt_lesson,
// or when the lesson copy cannot be opened (logs "CHECK_CORR_DBASE cannot
// open file=%s").
// Otherwise returns true with `pieces` holding the four header lines and
// the text block laid out as described above (only the header lines when
// the copy has no block). On the way:
//   - the copy is read through book->fp when that is open on it; when no
//     copy is open, the copy is opened into fp (exfp = 1) and its path
//     stored in `lessons`; when fp is open on another file (the card of
//     another lesson), the copy is opened for this call alone and fp is
//     left to the card display;
//   - path_of_lesson receives the lesson file's directory;
//   - the label table is emptied and then filled from the block's label
//     sections (the last section read wins); label_copy names the copy.
// Text and labels are CP1252, decoded from the accent notation.
bool READ_LESSON_TEXT(Trf_book* book, std::vector<Trf_text_piece>& pieces);

#endif  // LOMEK_TEXTPANE_LESSON_TEXT_H

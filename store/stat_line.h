// Statistics files: their layout, the writer and the parser of the
// fixed-length statistics line (four numbers), the parser of the older
// six-number line and the tests of the other line kinds. Shared by the
// index builder, the synchronisation, the transfer, the lesson loader and
// the recording of results.
//
// A statistics file, one per lesson, in the statistics directory as
// "idx1_" + the lesson's file name; CP1252 text, CR LF line ends (the
// transfer writes LF alone; readers accept both):
//
//   line                         bytes
//   header                       path of this file, " ", alias, " \r\n"
//   separator                    53 "#", "\r\n" (55 bytes)
//   then, for each entry head or reference line of the lesson, in order:
//     entry line                 "#" key "*" alias " " offset " " "*" tail " \r\n"
//     QR statistics line         52 characters, "\r\n"
//     RQ statistics line         52 characters, "\r\n"
//   or
//     reference line             the lesson line as read, " \r\n" (no statistics)
//   end line                     "# END_OF_FILE * " offset "  \r\n"
//
// The key is the entry's name as in its head, usually with one trailing
// blank; history follows the key, compared byte for byte. A name that
// begins with "#" is written after "# " (key " #x " for the head
// "# #x * y"), so that no entry line begins with "##". The entry line's
// offset is that of the head line in the lesson copy; the end line's offset
// is where the builder stopped reading the copy (no reader uses it). Runs of
// blanks and TABs of an entry line are reduced to one blank.
//
// Example: the lesson german.txt with the alias de1, whose copy holds the
// head "# der Hund * Q1 animal" at offset 120, a reference to an entry of
// the lesson es1, and ends at byte 2048:
//
//   ./IDX1/idx1_german.txt de1 \r\n                          header
//   #####################################################\r\n  separator
//   #der Hund *de1 120 * Q1 animal \r\n                      key "der Hund ", tail " Q1 animal"
//        3      ;     1      ;    400     ;    300     ;\r\n  QR: 3 right, 1 wrong, days 400, 300
//               ;            ;            ;            ;\r\n  RQ: never answered (empty fields)
//   ##la casa *es1 \r\n                                      reference line
//   # END_OF_FILE * 2048  \r\n                               end line
//
// A statistics line: four fields of 12 characters, each followed by ";"
// (at positions 12, 25, 38 and 51 counting from 0). A field is twelve
// blanks (no value, read as 0) or a decimal number centred by LNB_12CHAR:
//
//   0           12           25           38           51
//   |  field 1  ;  field 2   ;  field 3   ;  field 4   ;
//   count of right answers ; count of wrong answers ;
//   day of the last right answer ; day of the last wrong answer ;
//
// Day numbers count from 1 January 2001. The line has a fixed length so
// that a recording can overwrite it in place at its byte offset.
//
// The older six-number line (read only by the transfer) has six such
// fields, 78 characters: QR total, QR wrong, QR day of the last answer, then
// the same for RQ; one line per entry instead of two.
//
// A reader skips up to and including the first line that begins with "#"
// and contains "#######" (IS_TEXT_BLOCK_LINE); then it stops at the first
// line containing "END_OF_FILE" (or the end of the file), and otherwise a
// line beginning with "#" whose second character is not "#" is an entry
// line followed by its QR and RQ lines, and a line beginning with "##" a
// reference line. That walk is store/stat_walk.h; the parts of the entry
// and reference lines, with their parser and writer, store/entry_line.h.
#ifndef LOMEK_STORE_STAT_LINE_H
#define LOMEK_STORE_STAT_LINE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/held_file.h"

constexpr int kStatFieldWidth = 12;
// The largest value a field holds: twelve digits. Counts and days beyond
// it cannot have been written by the system.
constexpr int64_t kMaxStatFieldValue = 999999999999;
constexpr int kStatLineLength = 52;   // four fields with their ";"
constexpr int kStat6LineLength = 78;  // six fields with their ";"
constexpr int kStatSeparatorHashes = 53;
// A newly indexed entry's statistics line: four empty fields.
constexpr const char* kEmptyStatLine = "            ;            ;            ;            ;";

// The twelve-character field for nb: floor((12 - L) / 2) blanks, the
// decimal text of L characters (a minus sign counts), blanks up to twelve
// characters. A text longer than twelve characters keeps its first twelve
// (with a warning trace on standard output). Always exactly 12 characters.
std::string LNB_12CHAR(int64_t nb);
// LNB_12CHAR(nb) written at `out`, which has room for its 12 characters.
void PUT_12CHAR(int64_t nb, char* out);

// Parses a four-number line (without its line end) into i_extracted[1..4]
// (resized to at least 5; element 0 untouched), correcting it against today
// `date0`:
//   - a missing number reads as 0; a negative one, or one above
//     kMaxStatFieldValue (it cannot fit the field), becomes 0 (counted as
//     an error);
//   - a right-answer (wrong-answer) day after date0 is an error and becomes
//     date0 (day 0 when date0 is negative); its count stays. A day whose
//     count is 0 is dropped to 0.
// A line that is not 52 characters long is an error, but its fields are
// still read; the ";" are tested only while no error was found. A field
// holds at most one number, read as EXTR_N_LINT reads it; its reading
// begins at the start of the line (field 1) or after the ";" before it and
// any characters there that can neither begin a number nor be a blank, and
// it ends at the field's own ";".
//   - When the four ";" stand at 12, 25, 38 and 51, each field is its own
//     twelve characters, so that stray text in one field (a second ";", a
//     letter, a second number) never moves the others, and a field that
//     holds anything but blanks around one number is an error:
//     "     3      ;;    1      ;    400     ;    300     ;" reads 3, 1,
//     400, 300 and is an error.
//   - Otherwise the line is an error already, and each field runs from
//     where its reading begins to the next ";".
// Returns 0 when the line is sound, 1 when anything was corrected or
// reported; the values are usable in both cases. Each level of trouble is
// traced on standard output ("CHECK_EXTRACT_4LINT level N").
int CHECK_EXTRACT_4LINT(int64_t date0, const std::string& ssd, std::vector<int64_t>& i_extracted);

// CHECK_EXTRACT_4LINT of a line that the caller holds as a view (the bytes
// of a file held in memory): the same values, result and traces.
int CHECK_EXTRACT_4LINT_VIEW(int64_t date0, std::string_view ssd, std::vector<int64_t>& i_extracted);

// The statistics line at offset `nc` of a held file, parsed where it lies,
// when it is the common line: 52 characters of plain fields ended by LF or
// CR LF. True with `line` (a view of the held bytes), `next` (the offset of
// the following line), `i_extracted` and `result` as HELD_GETLINE and
// CHECK_EXTRACT_4LINT would give them; false, with nothing set, for any
// other line, which the caller reads the ordinary way.
bool HELD_STAT_LINE(const Trf_held_file& held, int64_t nc, int64_t date0, std::string_view& line, int64_t& next,
                    std::vector<int64_t>& i_extracted, int& result);

// The same for a six-number line (78 characters, ";" at 13k - 1 for the
// six fields), into i_extracted[1..6] (resized to at least 7). A missing,
// negative or too large day reads as date0; a wrong count above its total
// voids both; a day after date0 is an error and becomes date0, the
// direction's counts staying; a direction whose total is 0 gets the day
// date0.
int CHECK_EXTRACT_6LINT(int64_t date0, const std::string& ssd, std::vector<int64_t>& i_extracted);

// How an entry line begins for an entry whose head text (after the head's
// "#" and its blanks) or name is `text`: "#" and the text, or "# " and the
// text when it begins with "#", so that the entry line of a name such as
// "#x " is never read as a reference line ("##"). The entry's key then
// holds that blank (" #x ").
std::string STAT_ENTRY_START(std::string_view text);

// The writer of a statistics line of four numbers: four LNB_12CHAR fields,
// each followed by ";" (52 characters, no line end; a recording writes it
// over an old line, whose line end stays).
std::string STAT_LINE_FROM_VALUES(int64_t nb, int64_t nok, int64_t date_ok, int64_t date_nok);
// The same line written at `out`, which has room for its 52 characters.
void PUT_STAT_LINE(int64_t nb, int64_t nok, int64_t date_ok, int64_t date_nok, char* out);

// An entry line of a statistics file (after the separator line, before the
// end line): begins with "#", second character not "#".
bool IS_STAT_ENTRY_LINE(std::string_view s);
// A reference line of a statistics file: begins with "##".
bool IS_STAT_REFERENCE_LINE(std::string_view s);

// An entry line `s` that stands without its statistics lines, `next` being
// the line after it: "#", blanks, "#" (the head of a name that begins with
// "#", which the builder once wrote as it read it, like a reference line),
// followed at once by a line that begins with "#" (another entry, a
// reference, the end line). Such a line holds no history; the readers of
// old entries pass over it.
bool IS_STAT_HEAD_WITHOUT_STATS(std::string_view s, std::string_view next);

#endif  // LOMEK_STORE_STAT_LINE_H

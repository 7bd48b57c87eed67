// Statistics lines: the fixed 52-character line of four 12-character number
// fields, each followed by ";", and the older 78-character six-number line.
//
//   0           12           25           38           51
//   |  field 1  ;  field 2   ;  field 3   ;  field 4   ;
//   "     3      ;     1      ;    400     ;    300     ;"
//
// Fields on the QR line (first after the entry line) and the RQ line:
// count of right answers, count of wrong answers, day of the last right
// answer, day of the last wrong answer. A field is twelve blanks (no value,
// read as 0) or a number centred as LNB_12CHAR writes it.
#ifndef LOMEK_STORE_STAT_LINE_H
#define LOMEK_STORE_STAT_LINE_H

#include <cstdint>
#include <string>
#include <vector>

constexpr int kStatFieldWidth = 12;
constexpr int kStatLineLength = 52;   // four fields with their ";"
constexpr int kStat6LineLength = 78;  // six fields with their ";"
// A newly indexed entry's statistics line: four empty fields.
constexpr const char* kEmptyStatLine = "            ;            ;            ;            ;";

// The twelve-character field for nb: floor((12 - L) / 2) blanks, the
// decimal text, blanks up to twelve characters; a longer text keeps its
// first twelve characters.
std::string LNB_12CHAR(int64_t nb);

// Parses a four-number line (without its line end) into i_extracted[1..4]
// (resized to at least 5; element 0 untouched), correcting it against today
// `date0`. Returns 0 when the line is sound, 1 when anything was corrected
// or reported; the values are usable in both cases.
int CHECK_EXTRACT_4LINT(int64_t date0, const std::string& ssd, std::vector<int64_t>& i_extracted);

// The same for a six-number line, into i_extracted[1..6] (resized to at
// least 7).
int CHECK_EXTRACT_6LINT(int64_t date0, const std::string& ssd, std::vector<int64_t>& i_extracted);

#endif  // LOMEK_STORE_STAT_LINE_H

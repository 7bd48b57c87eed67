// Line reads of the configuration file "lomek.conf" with their byte limits
// and the reading of one value over its lines, shared by the readers of the
// settings and of the lesson list.
#ifndef LOMEK_CONFIG_CONF_LINE_H
#define LOMEK_CONFIG_CONF_LINE_H

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

#include "util/strings.h"  // SKIP_BLANCS

// A keyword line is read in pieces of at most this many bytes, its line end
// included: a keyword line with its line end must fit in one piece, and the
// rest of a longer line comes back as a line of its own.
constexpr int kKeywordPieceBytes = 149;

// Continuation lines of a value are read in pieces of at most this many
// bytes, the rest of a longer line being the next read.
constexpr int kValuePieceBytes = 99;

// The only blank of the configuration syntax (a TAB is not one).
constexpr char kBlanc = ' ';

// Reads the next piece of `fp` into `s`: at most `max_bytes` bytes, up to
// and including a line end (LF, CR LF, or a CR not followed by LF),
// then cut at its first CR or LF. A CR LF whose LF would exceed the byte
// limit leaves the LF for the next read, as it does for LF files.
// Returns false, with `s` emptied, at the end of the file.
bool READ_CONF_LINE(FILE* fp, int max_bytes, std::string& s);

// Position just after the first ":>" of `s`, or std::string::npos.
size_t FIND_VALUE_START(const std::string& s);

// True when `s` holds the two characters "<:" or ":>" at position `i`: the
// end of a value.
bool IS_END_MARKER(const std::string& s, size_t i);

// The stop texts of one reader of a value, printed as they stand (a line
// end is added to those without one).
struct Trf_value_stops {
  // Keyword line without ":>": this text, then the line, then " \n".
  const char* no_value_start;
  // End of the file where the value should begin on the next line (status 1).
  const char* end_before_value;
  // End of the file before the end of the value (status 2).
  const char* end_inside_value;
  // For a value that must begin on the line after its keyword: when words
  // follow ":>" on the keyword line they are scanned, then the reading
  // stops (status 2) with this text, then code_fin, then " \n". Null for a
  // value that may begin on its keyword line.
  const char* words_on_keyword_line = nullptr;
};

// Scans one line of a value from position `i`; sets `code_fin` to 1 when
// the value ends on it.
using Trf_value_scanner = std::function<void(size_t i, const std::string& line, int& code_fin)>;

// Reads one value: it begins after the ":>" of the keyword line `s`, on
// that line's rest or, when only blanks follow, on the next line, and runs
// over the lines that follow until the scanner sees its end. `s` receives
// each continuation line (read in pieces of kValuePieceBytes). Ends the
// process with the texts of `stops`: no ":>" (status 1), end of the file
// where the value should begin (1) or before its end (2).
void READ_CONF_VALUE(FILE* fp, std::string& s, const Trf_value_stops& stops,
                     const Trf_value_scanner& scan);

#endif  // LOMEK_CONFIG_CONF_LINE_H

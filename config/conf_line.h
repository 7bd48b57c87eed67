// Line reads of the configuration file "lomek.conf" with their byte limits,
// shared by the readers of the settings and of the lesson list.
#ifndef LOMEK_CONFIG_CONF_LINE_H
#define LOMEK_CONFIG_CONF_LINE_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "util/strings.h"  // SKIP_BLANCS

// The configuration file is read with a 150-byte buffer: one read takes at
// most 149 bytes, its line end included, so a keyword line with its line end
// must fit in 149 bytes; the rest of a longer line comes back as a line of
// its own.
constexpr int kKeywordLineBytes = 150;

// Continuation lines of a value are read with a 100-byte buffer: at most 99
// bytes per read, the rest of a longer line being the next read.
constexpr int kValueLineBytes = 100;

// The only blank of the configuration syntax (a TAB is not one).
constexpr char kBlanc = ' ';

// Reads the next piece of `fp` into `s`: at most `buffer_bytes` - 1 bytes,
// up to and including a line end (LF, CR LF, or a CR not followed by LF),
// then cut at its first CR or LF. A CR LF whose LF would exceed the byte
// limit leaves the LF for the next read, as it does for LF files.
// Returns false, with `s` emptied, at the end of the file.
bool READ_CONF_LINE(FILE* fp, int buffer_bytes, std::string& s);

// Position just after the first ":>" of `s`, or std::string::npos.
size_t FIND_VALUE_START(const std::string& s);

// True when `s` holds the two characters "<:" or ":>" at position `i`: the
// end of a value.
bool IS_END_MARKER(const std::string& s, size_t i);

#endif  // LOMEK_CONFIG_CONF_LINE_H

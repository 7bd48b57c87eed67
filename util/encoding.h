// Conversions between the system's internal CP1252 text and the UTF-8 that
// GTK shows and the command entry gives.
#ifndef LOMEK_UTIL_ENCODING_H
#define LOMEK_UTIL_ENCODING_H

#include <string>

// CP1252 text as UTF-8 for display. Never fails: a byte that the
// conversion rejects (CP1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D
// undefined) is shown as U+FFFD instead of being dropped.
std::string UTF8_FROM_CP1252(const std::string& cp1252);

// UTF-8 text (as typed in the command entry) as CP1252. A character that
// CP1252 lacks becomes "?"; bytes that are not valid UTF-8 are kept as
// they are.
std::string CP1252_FROM_UTF8(const std::string& utf8);

#endif  // LOMEK_UTIL_ENCODING_H

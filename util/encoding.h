// Conversions between the system's internal CP1252 text and the UTF-8 that
// GTK shows and the command entry gives.
#ifndef LOMEK_UTIL_ENCODING_H
#define LOMEK_UTIL_ENCODING_H

#include <optional>
#include <string>
#include <string_view>

// CP1252 bytes 0x80..0x9F and the characters they stand for; 0 where
// CP1252 leaves the byte undefined. 0xA0..0xFF stand for U+00A0..U+00FF.
inline constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80..0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88..0x8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90..0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98..0x9F
};

// UTF-8 text as CP1252, by table: ASCII as it is, and each character that
// CP1252 holds (U+00A0..U+00FF and the 27 characters of its bytes
// 0x80..0x9F, such as U+20AC for 0x80) as its byte; the Unicode tag
// characters U+E0000..U+E007F are dropped. It accepts and refuses exactly
// what g_convert from "UTF-8" to "CP1252" accepts and refuses, and gives
// the same bytes: a character that CP1252 lacks, a malformed, overlong or
// cut sequence refuses the whole text. Nothing is replaced.

// Converts `text` in place and returns true; false when refused, with
// `text` as it was.
bool CP1252_FROM_UTF8_IN_PLACE(std::string& text);

// The converted text into `out` and true; false when refused, `out` then
// holding nothing of use.
bool CP1252_FROM_UTF8_INTO(std::string_view utf8, std::string& out);

// The whole text converted, or nullopt when refused.
std::optional<std::string> CP1252_FROM_UTF8_STRICT(const std::string& utf8);

// CP1252 text as UTF-8 for display. Never fails: a byte that the
// conversion rejects (CP1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D
// undefined) is shown as U+FFFD instead of being dropped.
std::string UTF8_FROM_CP1252(const std::string& cp1252);

// UTF-8 text (as typed in the command entry) as CP1252. A character that
// CP1252 lacks becomes "?"; bytes that are not valid UTF-8 are kept as
// they are.
std::string CP1252_FROM_UTF8(const std::string& utf8);

#endif  // LOMEK_UTIL_ENCODING_H

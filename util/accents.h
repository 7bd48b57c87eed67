// The accent notation (a backslash, a sign, a letter: \'e for e acute):
// decoding for display and folding for comparison. Texts are CP1252.
#ifndef LOMEK_UTIL_ACCENTS_H
#define LOMEK_UTIL_ACCENTS_H

#include <cstddef>
#include <string>

// Expands tabs, replaces typographic quotes and the dash, decodes the
// accent notation, in place.
void DECODE_ACCENTS(std::string& s1);

// DECODE_ACCENTS, then French spacing with no-break spaces (text pane).
void DECODE1_ACCENTS(std::string& s1);

// Decodes the notation whose backslash is at read position `i`, writing at
// `j`; advances both.
void TRO_ACCENT(size_t& i, size_t& j, std::string& s1);

// Folds accented letters and the notation to plain letters, in place; the
// text grows by one byte for each ae/AE ligature byte.
void RM_ACCENTS(std::string& s1);

// Folds the notation whose backslash is at read position `i`, writing at
// `j`; advances both.
void WORK_RM_ACCENT(size_t& i, size_t& j, std::string& s1);

// Folds the byte at position `i`; counts ligature bytes (0xE6, 0xC6) in `nb`.
void WORK_ACCENT(size_t i, int& nb, std::string& s1);

#endif  // LOMEK_UTIL_ACCENTS_H

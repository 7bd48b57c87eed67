// The accent notation (a backslash, a sign, a letter: \'e for e acute):
// decoding for display and folding for comparison. Texts are CP1252.
#ifndef LOMEK_UTIL_ACCENTS_H
#define LOMEK_UTIL_ACCENTS_H

#include <cstddef>
#include <string>

// In place: each TAB becomes eight blanks; the bytes 0x91 and 0x92 become
// "'", 0x93 and 0x94 the double quote, 0x96 "-"; every backslash with at
// least two characters after it is decoded by TRO_ACCENT; a backslash with
// fewer is dropped. Never longer than the text with its tabs expanded.
void DECODE_ACCENTS(std::string& s1);

// DECODE_ACCENTS with French spacing (text pane): a blank right after "<",
// 0xAB or the double quote, and otherwise a blank right before ">", 0xBB,
// the double quote, "?", "!", ";" or ":", becomes a no-break space (0xA0).
void DECODE1_ACCENTS(std::string& s1);

// Decodes the notation whose backslash is at read position `i`, writing at
// write position `j` (j <= i); advances both. A notation of the table
// writes its CP1252 letter ("oe" and "OE" their two letters) and consumes
// three characters; any other writes the backslash and consumes two (the
// character after the backslash is dropped). A backslash with fewer than
// two characters after it is consumed and writes nothing.
void TRO_ACCENT(size_t& i, size_t& j, std::string& s1);

// Folds accented letters and the notation to plain letters, in place, so
// that e acute, \'e and e compare equal: each byte through WORK_ACCENT, each
// backslash through WORK_RM_ACCENT (a backslash with fewer than two
// characters after it is dropped). When ligature bytes were met, every 0xE6
// / 0xC6 byte then becomes "ae" / "AE", the text growing by one for each.
void RM_ACCENTS(std::string& s1);

// Folds the notation whose backslash is at read position `i`, writing at
// `j` (j <= i); advances both. After one of the signs ` ' ^ : ~ , it writes
// the character that follows (whatever it is); "ae", "AE", "oe", "OE" write
// their two letters; otherwise it writes the backslash and drops the next
// character. Fewer than two characters after the backslash: consumed,
// nothing written.
void WORK_RM_ACCENT(size_t& i, size_t& j, std::string& s1);

// Folds the byte at position `i` in place to its plain letter; only bytes
// above 0xC5 change, case is kept. The ligature bytes 0xE6 and 0xC6 are left
// as they are and counted in `nb` (RM_ACCENTS expands them).
void WORK_ACCENT(size_t i, int& nb, std::string& s1);

#endif  // LOMEK_UTIL_ACCENTS_H

// Small text helpers shared by every subsystem: numbers from a line, the
// directory and file-name parts of a path, blank handling.
#ifndef LOMEK_UTIL_STRINGS_H
#define LOMEK_UTIL_STRINGS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A blank, throughout, is the space character ' '.

// A blank of the system's texts: the space character.
bool IS_BLANC(char c);
// The first position from `i` on that holds no blank (s.size() when none).
size_t SKIP_BLANCS(std::string_view s, size_t i);

// A number read by EXTR_N_INT / EXTR_N_LINT is at most this long (far more
// than any count or day number needs); a longer run is read as several
// numbers.
constexpr int kMaxNumberLength = 100;

// Reads up to `n` numbers separated by blanks from `s` into
// i_extracted[1..n] (the vector is grown to at least n + 1 elements);
// i_extracted[0] receives the count of values stored. Returns the position
// reached in `s` (after the blanks that follow the last number read).
// When the first non-blank character is not a digit, ".", "+" or "-", the
// count is 0 and the result is that character's position.
//
// EXTR_N_INT takes a number as the run of digits at the position (0 for an
// empty run; held at INT_MAX beyond it). A sign or a point is never
// consumed: met where a number should start, it makes every remaining value
// up to n read 0 and the count n, and the result is the sign's position.
int EXTR_N_INT(int n, std::string_view s, std::vector<int>& i_extracted);
// EXTR_N_LINT takes a number as the run of non-blank characters at the
// position, converted like strtoll in base 10 (leading sign allowed; stops
// at the first non-digit; 0 when the run does not begin with a number; held
// at the int64 limits beyond them).
int EXTR_N_LINT(int n, std::string_view s, std::vector<int64_t>& i_extracted);

// Directory part, normalised: from the first non-blank character up to and
// including the last "/" or "\", every "\" turned into "/", with "./" in
// front unless it starts with ".", "/", "\" or a drive ("D:"). "./" when
// there is no separator after the leading blanks; nullopt for an empty text.
std::optional<std::string> PATH_FROM_STRING(const std::string& string);
// Part after the last "/" or "\" (the whole text when there is none; empty
// when the text ends in a separator); nullopt for an empty text.
std::optional<std::string> FILE_NAME_FROM_STRING(const std::string& string);
// "&/" followed by the part after the last "/" (only "/" counts here);
// nullopt for an empty text.
std::optional<std::string> RM_PATH_FROM_STRING(const std::string& path);

// Makes the text exactly `lssd` characters long (0 when `lssd` is
// negative): pads a shorter text with blanks; from a longer one drops, from
// the left, the second and following blanks of each run of blanks until the
// surplus is gone; if that is not enough, cuts it at `lssd` and prints the
// trace line "error RESIZE_STRING j=<length after the drops> lssd=<lssd> "
// on standard output.
void RESIZE_STRING(int lssd, std::string& ss);

#endif  // LOMEK_UTIL_STRINGS_H

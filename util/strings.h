// Small text helpers shared by every subsystem: numbers from a line, the
// directory and file-name parts of a path, blank handling.
#ifndef LOMEK_UTIL_STRINGS_H
#define LOMEK_UTIL_STRINGS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A number read by EXTR_N_INT / EXTR_N_LINT is at most this long.
constexpr int kMaxNumberLength = 100;

// Reads up to `n` integers from `s` into i_extracted[1..n] (resized to at
// least n + 1); i_extracted[0] receives the count. Returns the position
// reached in `s`.
int EXTR_N_INT(int n, std::string_view s, std::vector<int>& i_extracted);
int EXTR_N_LINT(int n, std::string_view s, std::vector<int64_t>& i_extracted);

// Directory part, normalised ("./" in front of a relative path, "/" for
// "\"); "./" when there is none; nullopt for an empty text.
std::optional<std::string> PATH_FROM_STRING(const std::string& string);
// Part after the last "/" or "\"; nullopt for an empty text.
std::optional<std::string> FILE_NAME_FROM_STRING(const std::string& string);
// "&/" followed by the part after the last "/"; nullopt for an empty text.
std::optional<std::string> RM_PATH_FROM_STRING(const std::string& path);

// Each run of blanks becomes one blank.
void RM_EXTRA_BLANCS(std::string& s);
// Cuts the text at its first blank.
void RM_ALL_BLANCS(std::string& s);
// Makes the text exactly `lssd` characters long: pads with blanks, or
// drops surplus blanks of runs from the left, or cuts.
void RESIZE_STRING(int lssd, std::string& ss);

#endif  // LOMEK_UTIL_STRINGS_H

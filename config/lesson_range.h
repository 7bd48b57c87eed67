// The members of an arrow range that exist, found from one reading of the
// directory that would hold them instead of one file test per number, so
// that a range such as l1->999999999.txt costs as much as the files there.
#ifndef LOMEK_CONFIG_LESSON_RANGE_H
#define LOMEK_CONFIG_LESSON_RANGE_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The names of the directory `dir` ("." for the working directory), read
// once. An empty list when the directory does not exist (no member can
// exist in it either); nullopt when it exists but cannot be read, so that
// the caller has to try every number.
std::optional<std::vector<std::string>> LIST_RANGE_DIR(const std::string& dir);

// Calls `member` for every n from n1 to n2 (up, or down when n2 is smaller)
// for which some name of `names` is `head`, then n in plain decimal, then
// `after`: the whole name when `whole` is true, else the start of it. Each
// n once, in the range's order. `head` must not end with a digit and
// `after`, when not empty, must not begin with one, so that the digits of
// n are the whole run of digits between them; with `whole` false `after`
// must not be empty. Without `names` (a directory that cannot be read)
// every n of the range is given.
void FOR_EACH_RANGE_MEMBER(const std::optional<std::vector<std::string>>& names,
                           const std::string& head, const std::string& after, bool whole, int n1,
                           int n2, const std::function<void(int64_t)>& member);

#endif  // LOMEK_CONFIG_LESSON_RANGE_H

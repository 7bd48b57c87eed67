// Fuzz target of the lesson-list syntax without files: the arrow ranges of
// one word, the name of a range member and the count of lessons a value
// stands for, and the members found in a directory listing.
// Invariants: the range's positions lie inside the word and frame its
// arrow; a member's name holds its number where the range stood; the
// members of a listing are each named once, inside the range; the time per
// input is bounded by the listing, not by the range's width.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/lesson_list.h"
#include "config/lesson_range.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  KLASK_NB_PAJ(text);

  // The first line is the word; the lines after it a directory listing.
  size_t cut = text.find('\n');
  std::string word = text.substr(0, cut);
  std::vector<std::string> names;
  if (cut != std::string::npos) {
    size_t from = cut + 1;
    while (from <= text.size()) {
      size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      names.push_back(text.substr(from, end - from));
      from = end + 1;
    }
  }

  int n1 = 0;
  int n2 = 0;
  size_t i0 = 0;
  size_t i1 = 0;
  bool arrow = EXTRACT1_2NB(word, n1, n2, i0, i1);
  EXPECT_INVARIANT(arrow == (word.find("->") != std::string::npos), "a range is found without an arrow");
  if (!arrow) {
    EXPECT_INVARIANT(n1 == 0 && n2 == 0, "numbers without an arrow");
    return 0;
  }
  EXPECT_INVARIANT(i0 <= i1 && i1 < word.size(), "the range lies outside the word");
  size_t arrow_at = word.find("->");
  EXPECT_INVARIANT(i0 <= arrow_at && arrow_at + 1 <= i1, "the range does not frame its arrow");
  int m1 = 0;
  int m2 = 0;
  EXTRACT_2NB(word, m1, m2);
  EXPECT_INVARIANT(m1 == n1 && m2 == n2, "the two readers of a range disagree");
  std::string member = CASE_ARROW(word, n1);
  EXPECT_INVARIANT(member == word.substr(0, i0) + std::to_string(n1) + word.substr(i1 + 1),
                   "a member's name is not its number in place of the range");

  std::string head = word.substr(0, i0);
  std::string after = word.substr(i1 + 1);
  bool head_digit = !head.empty() && head.back() >= '0' && head.back() <= '9';
  bool after_digit = !after.empty() && after.front() >= '0' && after.front() <= '9';
  if (head_digit || after_digit || after.empty()) return 0;
  std::set<int64_t> seen;
  int64_t low = n1 < n2 ? n1 : n2;
  int64_t high = n1 < n2 ? n2 : n1;
  FOR_EACH_RANGE_MEMBER(std::optional<std::vector<std::string>>(names), head, after, true, n1, n2,
                        [&](int64_t n) {
                          EXPECT_INVARIANT(n >= low && n <= high, "a member outside the range");
                          EXPECT_INVARIANT(seen.insert(n).second, "a member named twice");
                          EXPECT_INVARIANT(seen.size() <= names.size(), "more members than names");
                        });
  return 0;
}

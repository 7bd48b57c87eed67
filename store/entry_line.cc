// Taking entry lines and reference lines apart, and writing entry lines.
#include "store/entry_line.h"

#include <vector>

#include "store/stat_line.h"
#include "util/strings.h"

namespace {

// A position as the builder writes it has at most this many digits, few
// enough to fit: it is read on the spot. Any other text goes to EXTR_N_LINT.
constexpr size_t kPlainPositionDigits = 18;

// The number at the start of `text` as EXTR_N_LINT reads one (blanks
// skipped); none when no number begins there.
std::optional<int64_t> POSITION_AT(std::string_view text) {
  // The common case, read on the spot (every entry line of every walk is
  // parsed): blanks, then digits up to a blank or the end.
  size_t digits = 0;
  while (digits < text.size() && text[digits] == ' ') digits++;
  if (digits == text.size()) return std::nullopt;
  size_t end = digits;
  int64_t value = 0;
  while (end < text.size() && end - digits < kPlainPositionDigits &&
         static_cast<unsigned char>(text[end] - '0') <= 9) {
    value = 10 * value + (text[end++] - '0');
  }
  if (end > digits && (end == text.size() || text[end] == ' ')) return value;
  std::vector<int64_t> number;
  EXTR_N_LINT(1, text, number);
  if (number[0] != 1) return std::nullopt;
  return number[1];
}

// The alias after the "*" at `star` of `line`: up to the next blank or the
// end; `end` receives where it ends.
std::string_view ALIAS_AFTER(std::string_view line, size_t star, size_t& end) {
  end = star + 1;
  while (end < line.size() && line[end] != ' ') end++;
  return std::string_view(line.data() + star + 1, end - star - 1);
}

// The tail after the line's second "*", the first being at `star`.
std::optional<std::string_view> TAIL_AFTER(std::string_view line, size_t star) {
  const size_t second = line.find('*', star + 1);
  if (second == std::string_view::npos) return std::nullopt;
  return line.substr(second + 1);
}

// Where the first "*" of the entry line `line` stands; npos when the line
// is none that PARSE_ENTRY_LINE takes apart.
size_t FIRST_STAR(std::string_view line) {
  if (line.empty() || line[0] != '#') return std::string_view::npos;
  return line.find('*');
}

}  // namespace

bool ENTRY_LINE_HAS_PARTS(std::string_view line) { return FIRST_STAR(line) != std::string_view::npos; }

bool PARSE_ENTRY_LINE(std::string_view line, Trf_entry_line& parts) {
  const size_t star = FIRST_STAR(line);
  if (star == std::string_view::npos) return false;
  parts.key = std::string_view(line.data() + 1, star - 1);
  size_t end = 0;
  parts.alias = ALIAS_AFTER(line, star, end);
  parts.position = end < line.size() ? POSITION_AT(line.substr(end)) : std::nullopt;
  parts.tail = TAIL_AFTER(line, star);
  return true;
}

std::optional<std::string_view> ENTRY_LINE_ALIAS(std::string_view line) {
  const size_t star = FIRST_STAR(line);
  if (star == std::string_view::npos) return std::nullopt;
  size_t end = 0;
  return ALIAS_AFTER(line, star, end);
}

std::optional<std::string_view> ENTRY_LINE_TAIL(std::string_view line) {
  const size_t star = FIRST_STAR(line);
  if (star == std::string_view::npos) return std::nullopt;
  return TAIL_AFTER(line, star);
}

std::string FORMAT_ENTRY_LINE(const Trf_entry_line& parts) {
  std::string line = "#";
  line += parts.key;
  line += '*';
  line += parts.alias;
  line += ' ';
  line += std::to_string(parts.position.value_or(0));  // the decimal text, as "%ld" writes it
  line += " *";
  line += parts.tail.value_or(std::string_view());
  return line;
}

bool PARSE_REFERENCE_LINE(std::string_view line, Trf_reference_line& parts) {
  if (line.size() < 2 || line[0] != '#' || line[1] != '#') return false;
  const size_t star = line.find('*');
  if (star == std::string_view::npos) return false;
  parts.name = std::string_view(line.data() + 2, star - 2);
  size_t end = 0;
  parts.alias = ALIAS_AFTER(line, star, end);
  return true;
}

std::string REFERENCED_ENTRY_START(const Trf_reference_line& reference) {
  return STAT_ENTRY_START(reference.name) + "*";
}

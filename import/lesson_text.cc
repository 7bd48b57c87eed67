// Writing the lesson made of a word list: heads, sides, sounds and names.
#include "import/lesson_text.h"

#include <algorithm>

namespace {

// FNV-1a, 64 bits: the hash that stands for an entry name in memory.
constexpr uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;

uint64_t NAME_HASH(const std::string& name) {
  uint64_t h = kFnvOffset;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= kFnvPrime;
  }
  return h;
}

// `text` cut to at most `max_chars` characters, never inside a UTF-8
// sequence.
std::string CUT_CHARS(const std::string& text, size_t max_chars) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); i++) {
    bool starts_char = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts_char) {
      if (chars == max_chars) return text.substr(0, i);
      chars++;
    }
  }
  return text;
}

}  // namespace

std::string ENTRY_NAME(const std::string& question) {
  std::string name;
  for (char c : question) {
    if (c != '*') name += c;
  }
  name = ONE_LINE(name);
  // A head's name may not begin with "#" (that makes a reference line) or
  // "!" (a comment when read back).
  while (!name.empty() && (name[0] == '#' || name[0] == '!' || name[0] == ' ')) name.erase(0, 1);
  name = CUT_CHARS(name, kMaxEntryName);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string ENTRY_NAME(const Word_row& row) {
  if (row.question.empty() && !row.sounds.empty()) return ENTRY_NAME(row.sounds.front());
  return ENTRY_NAME(row.question);
}

std::string FIELD_MARKER(const std::string& text) {
  for (const char* marker : kLessonMarkers) {
    if (text.find(marker) != std::string::npos) return marker;
  }
  return std::string();
}

void ADD_ENTRY_NAME(Trf_entry_names& names, const std::string& name) { names.hashes.push_back(NAME_HASH(name)); }

void SEAL_NAMES(Trf_entry_names& names) {
  std::sort(names.hashes.begin(), names.hashes.end());
  names.hashes.shrink_to_fit();
  names.twice.clear();
  for (size_t i = 1; i < names.hashes.size(); i++) {
    if (names.hashes[i] == names.hashes[i - 1] && (names.twice.empty() || names.twice.back() != names.hashes[i])) {
      names.twice.push_back(names.hashes[i]);
    }
  }
  names.next_number.clear();
}

std::string UNIQUE_ENTRY_NAME(Trf_entry_names& names, const std::string& name) {
  // A hash that comes once is a name that one entry has.
  if (!std::binary_search(names.twice.begin(), names.twice.end(), NAME_HASH(name))) return name;
  int& next = names.next_number[name];
  if (next == 0) {
    next = 2;
    return name;
  }
  // "a (2)" is the name of "a" and 2 alone, so names made for different
  // names never meet; one that an entry has by itself is passed over.
  for (;; next++) {
    std::string made = name + " (" + std::to_string(next) + ")";
    if (!std::binary_search(names.hashes.begin(), names.hashes.end(), NAME_HASH(made))) {
      next++;
      return made;
    }
  }
}

std::string LESSON_HEAD_TEXT(const std::string& alias, const std::string& list_name, size_t entries) {
  std::string text = "!# " + alias + "\n";
  text += "####### " + list_name + "\n";
  text += "Imported from " + list_name + ": " + std::to_string(entries) + (entries == 1 ? " entry.\n" : " entries.\n");
  text += "#######\n";
  return text;
}

std::string ENTRY_TEXT(const std::string& name, const Word_row& row) {
  std::string text = "\n# " + name + " *";
  for (const std::string& tag : row.tags) text += " " + tag;
  text += "\n";
  for (const std::string& sound : row.sounds) text += kSoundLineMark + sound + "\n";
  text += row.question.empty() ? "Q>\n" : "Q> " + row.question + "\n";
  text += "R> " + row.response + "\n";
  return text;
}

std::string LESSON_TEXT(const std::string& alias, const std::string& list_name, const std::vector<Word_row>& rows) {
  Trf_entry_names names;
  for (const Word_row& row : rows) ADD_ENTRY_NAME(names, ENTRY_NAME(row));
  SEAL_NAMES(names);
  std::string text = LESSON_HEAD_TEXT(alias, list_name, rows.size());
  for (const Word_row& row : rows) text += ENTRY_TEXT(UNIQUE_ENTRY_NAME(names, ENTRY_NAME(row)), row);
  return text;
}

bool IS_BLANK(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string ONE_LINE(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (IS_BLANK(c)) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}


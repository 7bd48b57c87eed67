// The texts of lomek-import as the terminal shows them.
#include "import/import_texts.h"

#include <map>
#include <string>

const char* TERMINAL_TEXT(const char* utf8) {
  // The catalogue's texts and the message ids live as long as the program;
  // each is converted once, and its conversion kept as long (a map's
  // elements never move).
  static std::map<const char*, std::string> shown;
  auto at = shown.find(utf8);
  if (at == shown.end()) at = shown.emplace(utf8, FOR_TERMINAL(utf8)).first;
  return at->second.c_str();
}

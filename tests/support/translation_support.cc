// The catalogues of the build tree and a language for a scope, for the
// tests of the translations.
#include "support/translation_support.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>

#include "util/i18n.h"

std::string BUILT_LOCALE_DIR() {
  // Without the variable the path starts at ".", so it depends on the working directory at the
  // time of the call.
  const char* dir = std::getenv("LOMEK_BINARY_DIR");
  return std::string(dir != nullptr ? dir : ".") + "/" + kBuildTreeLocaleDir;
}

Messages_in::Messages_in(const std::string& locale) {
  // A null locale only queries the current name; it is copied because a later setlocale may
  // overwrite the returned string.
  const char* now = std::setlocale(LC_MESSAGES, nullptr);
  previous_ = now != nullptr ? now : "C";
  bindtextdomain(kTextDomain, BUILT_LOCALE_DIR().c_str());
  bind_textdomain_codeset(kTextDomain, "UTF-8");
  ok_ = std::setlocale(LC_MESSAGES, locale.c_str()) != nullptr;
  // Only started programs read this; the process's own categories change through setlocale alone.
  if (ok_) setenv("LC_ALL", locale.c_str(), 1);
}

Messages_in::~Messages_in() {
  std::setlocale(LC_MESSAGES, previous_.c_str());
  unsetenv("LC_ALL");
}

std::string LOCALE_MISSING_TEXT(const std::string& locale) {
  return "the locale " + locale + " is not generated (sh scripts/install_deps.sh --test generates it)";
}

namespace {

bool WORD_BYTE(unsigned char c) {
  // Bytes from 0x80 up belong to multibyte UTF-8 characters, so an accented letter never ends a
  // word.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c >= 0x80;
}

}  // namespace

std::vector<std::string> WORDS_FOUND(const std::string& text, const std::vector<std::string>& words) {
  std::vector<std::string> found;
  for (const std::string& word : words) {
    // A hit inside a longer word must not hide a later whole one: "the" in "other the" fails at 1
    // and matches at 6.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      const bool starts = at == 0 || !WORD_BYTE(static_cast<unsigned char>(text[at - 1]));
      const size_t end = at + word.size();
      const bool ends = end >= text.size() || !WORD_BYTE(static_cast<unsigned char>(text[end]));
      if (starts && ends) {
        found.push_back(word);
        // One whole occurrence is enough, so the result keeps the order of the list, not of the
        // text.
        break;
      }
    }
  }
  return found;
}

// The start of the translations and the conversions their callers need.
#include "util/i18n.h"

#include <glib.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <vector>

#include "util/encoding.h"

#ifndef LOMEK_LOCALE_DIR
#define LOMEK_LOCALE_DIR "/usr/local/share/locale"
#endif
#ifndef LOMEK_LOCALE_FROM_BIN
#define LOMEK_LOCALE_FROM_BIN "../share/locale"
#endif

namespace {

// The longest program path read from /proc/self/exe.
constexpr size_t kMaxExePath = 4096;

bool IS_DIR(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Looping with `unsigned char` matters: where plain char is signed, a high byte would be negative
// and pass the test.
bool ASCII_ONLY(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace

// A null pointer gives an empty string.
std::string CP1252_TRANSLATION(const char* utf8) { return CP1252_FROM_UTF8(utf8 != nullptr ? utf8 : ""); }

std::string CP1252_TRANSLATION(const std::string& utf8) { return CP1252_FROM_UTF8(utf8); }

std::string FOR_TERMINAL(const std::string& utf8) {
  if (ASCII_ONLY(utf8)) return utf8;
  // In a UTF-8 locale the text is right as it is; in the C locale (ASCII)
  // nothing is translated, and the bytes go out as they always did.
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
    return utf8;
  }
  // Characters the locale's codeset lacks come out as "?"; malformed UTF-8 makes the call return
  // null, and the text then goes out unconverted.
  gchar* converted = g_convert_with_fallback(utf8.c_str(), static_cast<gssize>(utf8.size()), codeset, "UTF-8", "?",
                                             nullptr, nullptr, nullptr);
  if (converted == nullptr) return utf8;
  std::string out(converted);
  g_free(converted);
  return out;
}

// Tries the build tree beside the program first, then `from_bin`, then `installed`, which is
// returned without checking that it exists. For /usr/local/bin/x with ../share/locale, the second
// candidate is /usr/local/bin/../share/locale.
std::string LOCALE_DIR_FOR(const std::string& exe, const std::string& installed, const std::string& from_bin) {
  const size_t slash = exe.rfind('/');
  if (slash != std::string::npos) {
    const std::string dir = exe.substr(0, slash);
    if (IS_DIR(dir + "/" + kBuildTreeLocaleDir)) {
      return dir + "/" + kBuildTreeLocaleDir;
    }
    if (!from_bin.empty() && IS_DIR(dir + "/" + from_bin)) return dir + "/" + from_bin;
  }
  return installed;
}

std::string PROGRAM_LOCALE_DIR() {
  std::vector<char> path(kMaxExePath + 1, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), kMaxExePath);
  // readlink writes no terminating NUL, so the length comes from `n`. On failure `exe` is empty,
  // has no slash, and LOCALE_DIR_FOR falls through to the installed directory.
  const std::string exe = n > 0 ? std::string(path.data(), static_cast<size_t>(n)) : std::string();
  return LOCALE_DIR_FOR(exe, LOMEK_LOCALE_DIR, LOMEK_LOCALE_FROM_BIN);
}

bool START_TRANSLATIONS(const std::string& dir) {
  // Adopts the environment's locale, on which both the message lookup and the codeset FOR_TERMINAL
  // reads depend. If it is refused, the domain is still bound and false is returned.
  const bool known = std::setlocale(LC_ALL, "") != nullptr;
  bindtextdomain(kTextDomain, dir.c_str());
  // Messages arrive in UTF-8 whatever the locale's codeset, as CP1252_TRANSLATION and FOR_TERMINAL
  // expect.
  bind_textdomain_codeset(kTextDomain, "UTF-8");
  textdomain(kTextDomain);
  return known;
}

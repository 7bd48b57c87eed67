// CP1252 <-> UTF-8 by table, with a per-character fallback so that no text
// is lost on display.
#include "util/encoding.h"

#include <glib.h>

#include <optional>

#include "util/line_reader.h"

namespace {

constexpr const char* kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// A code point below U+10000 in UTF-8.
void APPEND_UTF8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string UTF8_FROM_CP1252(const std::string& cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (char ch : cp1252) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else if (c < 0xA0) {
      char32_t cp = kCp1252High[c - 0x80];
      if (cp == 0) {
        out += kReplacementUtf8;
      } else {
        APPEND_UTF8(out, cp);
      }
    } else {
      APPEND_UTF8(out, c);
    }
  }
  return out;
}

std::string CP1252_FROM_UTF8(const std::string& utf8) {
  std::optional<std::string> whole = CP1252_FROM_UTF8_STRICT(utf8);
  if (whole) return *whole;
  std::string out;
  const char* p = utf8.c_str();
  const char* end = p + utf8.size();
  while (p < end) {
    const char* next = g_utf8_find_next_char(p, end);
    if (next == nullptr) next = end;
    std::string one(p, static_cast<size_t>(next - p));
    if (!g_utf8_validate(one.data(), static_cast<gssize>(one.size()), nullptr)) {
      out += one;
    } else if (std::optional<std::string> piece = CP1252_FROM_UTF8_STRICT(one)) {
      out += *piece;
    } else {
      out += '?';
    }
    p = next;
  }
  return out;
}

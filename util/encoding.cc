// CP1252 <-> UTF-8 through g_convert, with a per-character fallback so that
// no text is lost on display.
#include "util/encoding.h"

#include <glib.h>

namespace {

// Converts the whole text at once; false when g_convert refuses it.
bool convert_all(const std::string& in, const char* to, const char* from, std::string& out) {
  gsize written = 0;
  GError* error = nullptr;
  gchar* converted = g_convert(in.data(), static_cast<gssize>(in.size()), to, from, nullptr,
                               &written, &error);
  if (converted == nullptr) {
    if (error != nullptr) g_error_free(error);
    return false;
  }
  out.assign(converted, written);
  g_free(converted);
  return true;
}

constexpr const char* kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string UTF8_FROM_CP1252(const std::string& cp1252) {
  std::string out;
  if (convert_all(cp1252, "UTF-8", "CP1252", out)) return out;
  out.clear();
  for (char c : cp1252) {
    std::string piece;
    if (convert_all(std::string(1, c), "UTF-8", "CP1252", piece)) {
      out += piece;
    } else {
      out += kReplacementUtf8;
    }
  }
  return out;
}

std::string CP1252_FROM_UTF8(const std::string& utf8) {
  std::string out;
  if (convert_all(utf8, "CP1252", "UTF-8", out)) return out;
  out.clear();
  const char* p = utf8.c_str();
  const char* end = p + utf8.size();
  while (p < end) {
    const char* next = g_utf8_find_next_char(p, end);
    if (next == nullptr) next = end;
    std::string one(p, static_cast<size_t>(next - p));
    std::string piece;
    if (!g_utf8_validate(one.data(), static_cast<gssize>(one.size()), nullptr)) {
      out += one;
    } else if (convert_all(one, "CP1252", "UTF-8", piece)) {
      out += piece;
    } else {
      out += '?';
    }
    p = next;
  }
  return out;
}

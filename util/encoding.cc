// CP1252 <-> UTF-8 by table: the strict conversion that the line reader
// uses, and the display conversions with a per-character fallback so that
// no text is lost.
#include "util/encoding.h"

#include <glib.h>

#include <cstdint>
#include <cstring>

namespace {

// The ASCII that opens a text is skipped eight bytes at a time.
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr size_t kWord = sizeof(uint64_t);

inline uint64_t LOAD_WORD(const unsigned char* p) {
  uint64_t x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

inline uint64_t HIGH_BYTES(uint64_t x) { return x & kHighBits; }

// End of the ASCII bytes that start at `p`.
inline const unsigned char* ASCII_END(const unsigned char* p, const unsigned char* end) {
  while (static_cast<size_t>(end - p) >= kWord && HIGH_BYTES(LOAD_WORD(p)) == 0) p += kWord;
  while (p < end && *p < 0x80) p++;
  return p;
}

// Every character that CP1252 holds beyond ASCII is written in UTF-8 with
// two bytes (U+0080..U+07FF) or with three bytes that open with 0xE2
// (U+2000..U+2FFF). These tables give its CP1252 byte by code point, 0 for
// a character that CP1252 lacks.
constexpr char32_t kTwoByteLimit = 0x800;      // first code point that takes three bytes
constexpr char32_t kE2First = 0x2000;          // first code point written after 0xE2
constexpr char32_t kE2Count = 0x1000;          // code points written after 0xE2
constexpr unsigned char kE2Lead = 0xE2;
constexpr unsigned char kTwoByteLeadFirst = 0xC2;  // 0xC0 and 0xC1 only open overlong forms
constexpr unsigned char kTwoByteLeadLast = 0xDF;

struct Trf_cp1252_tables {
  unsigned char two_byte[kTwoByteLimit] = {};
  unsigned char after_e2[kE2Count] = {};
};

constexpr Trf_cp1252_tables MAKE_CP1252_TABLES() {
  Trf_cp1252_tables t;
  for (char32_t cp = 0xA0; cp <= 0xFF; cp++) t.two_byte[cp] = static_cast<unsigned char>(cp);
  for (int k = 0; k < 32; k++) {
    char32_t cp = kCp1252High[k];
    unsigned char byte = static_cast<unsigned char>(0x80 + k);
    if (cp == 0) continue;
    if (cp < kTwoByteLimit) {
      t.two_byte[cp] = byte;
    } else {
      t.after_e2[cp - kE2First] = byte;
    }
  }
  return t;
}

constexpr Trf_cp1252_tables kCp1252Tables = MAKE_CP1252_TABLES();

// The Unicode tag characters U+E0000..U+E007F, written F3 A0 80..81 xx,
// are dropped by the converter rather than refused.
constexpr unsigned char kTagLead = 0xF3;
constexpr unsigned char kTagSecond = 0xA0;
constexpr unsigned char kTagThirdFirst = 0x80;  // 0x80 or 0x81

inline bool IS_CONTINUATION(unsigned char c) { return (c & 0xC0) == 0x80; }

// Walks UTF-8 text and gives, through `put`, the CP1252 byte of each
// character; false at the first byte that is not well-formed UTF-8 of a
// character that CP1252 holds or of a tag character.
template <typename Put>
inline bool WALK_UTF8_AS_CP1252(const unsigned char* s, size_t n, Put put) {
  size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      put(c);
      i++;
    } else if (c >= kTwoByteLeadFirst && c <= kTwoByteLeadLast) {
      if (i + 1 >= n || !IS_CONTINUATION(s[i + 1])) return false;
      unsigned char byte = kCp1252Tables.two_byte[((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu)];
      if (byte == 0) return false;
      put(byte);
      i += 2;
    } else if (c == kE2Lead) {
      if (i + 2 >= n || !IS_CONTINUATION(s[i + 1]) || !IS_CONTINUATION(s[i + 2])) return false;
      unsigned char byte = kCp1252Tables.after_e2[((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu)];
      if (byte == 0) return false;
      put(byte);
      i += 3;
    } else if (c == kTagLead) {
      // Tag characters carry no text; the converter skips them.
      if (i + 3 >= n || s[i + 1] != kTagSecond || (s[i + 2] & 0xFEu) != kTagThirdFirst ||
          !IS_CONTINUATION(s[i + 3])) {
        return false;
      }
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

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

bool CP1252_FROM_UTF8_IN_PLACE(std::string& text) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
  // ASCII before the first other byte is its own CP1252 already.
  size_t first = static_cast<size_t>(ASCII_END(s, s + text.size()) - s);
  const unsigned char* rest = s + first;
  size_t n = text.size() - first;
  // The first walk only judges, so that a refused text stays as it was;
  // the second writes each byte over the text, never ahead of the walk.
  if (!WALK_UTF8_AS_CP1252(rest, n, [](unsigned char) {})) return false;
  size_t out = first;
  WALK_UTF8_AS_CP1252(rest, n, [&](unsigned char byte) { text[out++] = static_cast<char>(byte); });
  text.resize(out);
  return true;
}

bool CP1252_FROM_UTF8_INTO(std::string_view utf8, std::string& out) {
  out.assign(utf8);
  return CP1252_FROM_UTF8_IN_PLACE(out);
}

std::optional<std::string> CP1252_FROM_UTF8_STRICT(const std::string& utf8) {
  std::string out = utf8;
  if (!CP1252_FROM_UTF8_IN_PLACE(out)) return std::nullopt;
  return out;
}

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

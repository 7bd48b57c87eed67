// CP1252 <-> UTF-8 for display and for typed commands.
#include "util/encoding.h"

#include "support/test_support.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using std::string;

// The conversions as GLib's converter makes them, the whole text at once
// and else character by character: the reference of the tables.
std::optional<string> CONVERTED(const string& in, const char* to, const char* from) {
  gsize written = 0;
  GError* error = nullptr;
  gchar* out = g_convert(in.data(), static_cast<gssize>(in.size()), to, from, nullptr, &written, &error);
  if (out == nullptr) {
    if (error != nullptr) g_error_free(error);
    return std::nullopt;
  }
  string text(out, written);
  g_free(out);
  return text;
}

string REFERENCE_UTF8(const string& cp1252) {
  if (std::optional<string> whole = CONVERTED(cp1252, "UTF-8", "CP1252")) return *whole;
  string out;
  for (char c : cp1252) out += CONVERTED(string(1, c), "UTF-8", "CP1252").value_or("\xEF\xBF\xBD");
  return out;
}

string REFERENCE_CP1252(const string& utf8) {
  if (std::optional<string> whole = CONVERTED(utf8, "CP1252", "UTF-8")) return *whole;
  string out;
  const char* p = utf8.c_str();
  const char* end = p + utf8.size();
  while (p < end) {
    const char* next = g_utf8_find_next_char(p, end);
    if (next == nullptr) next = end;
    string one(p, static_cast<size_t>(next - p));
    if (!g_utf8_validate(one.data(), static_cast<gssize>(one.size()), nullptr)) {
      out += one;
    } else {
      out += CONVERTED(one, "CP1252", "UTF-8").value_or("?");
    }
    p = next;
  }
  return out;
}

// Every text of one and two bytes, and mixed texts of up to 12 bytes drawn
// from bytes that matter to the conversions (ASCII, NUL, lead and
// continuation bytes, the undefined CP1252 bytes), convert as GLib's
// converter did, both ways.
TEST(Encoding, TablesConvertAsTheConverterDid) {
  const unsigned char picks[] = {0x00, 'a', 0x7F, 0x80, 0x81, 0x8D, 0x9D, 0x9F, 0xA0, 0xBF, 0xC2,
                                 0xC3, 0xC5, 0xCB, 0xE2, 0x82, 0xAC, 0x84, 0xE0, 0xF3, 0xA0, 0xFF};
  int mismatches = 0;
  auto compare = [&](const string& text) {
    if (UTF8_FROM_CP1252(text) != REFERENCE_UTF8(text) && mismatches++ < 5) {
      ADD_FAILURE() << "to UTF-8 of " << testing::PrintToString(text);
    }
    if (CP1252_FROM_UTF8(text) != REFERENCE_CP1252(text) && mismatches++ < 5) {
      ADD_FAILURE() << "to CP1252 of " << testing::PrintToString(text);
    }
  };
  for (int a = 0; a < 256; a++) {
    compare(string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; b++) compare({static_cast<char>(a), static_cast<char>(b)});
  }
  for (uint64_t k = 0; k < 20000; k++) {
    uint64_t bits = Mixed(k);
    string text;
    for (size_t n = 3 + bits % 10; n > 0; n--) {
      bits = Mixed(bits);
      text += static_cast<char>(picks[bits % sizeof picks]);
    }
    compare(text);
  }
  EXPECT_EQ(mismatches, 0);
}

struct Case {
  const char* cp1252;
  const char* utf8;
};

TEST(Encoding, Cp1252ToUtf8KeepsEveryByte) {
  const Case cases[] = {
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 5", "\xE2\x82\xAC 5"},              // euro sign
      {"a\x81z", "a\xEF\xBF\xBDz"},              // undefined byte shown as U+FFFD
      {"\x8D\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.utf8, UTF8_FROM_CP1252(c.cp1252)) << "input " << c.cp1252;
  }
}

TEST(Encoding, Utf8ToCp1252) {
  EXPECT_EQ("le\xE7on", CP1252_FROM_UTF8("le\xC3\xA7on"));
  EXPECT_EQ("a?b", CP1252_FROM_UTF8("a\xE2\x88\x80" "b"));  // U+2200 has no CP1252 form
  EXPECT_EQ("!help", CP1252_FROM_UTF8("!help"));
}

}  // namespace

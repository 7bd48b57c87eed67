// CP1252 <-> UTF-8 for display and for typed commands.
#include "util/encoding.h"

#include <gtest/gtest.h>

namespace {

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

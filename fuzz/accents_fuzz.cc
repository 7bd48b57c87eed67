// Fuzz target of the accent notation and the CP1252 / UTF-8 conversions.
// Invariants: decoding never lengthens the text beyond its tabs expanded;
// folding grows the text only by its ligatures; CP1252 shown as UTF-8 is valid UTF-8 with one
// U+FFFD per byte that CP1252 leaves undefined; CP1252 text that went to
// UTF-8 comes back the same.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "util/accents.h"
#include "util/encoding.h"
#include "util/line_reader.h"

namespace {

constexpr const char* kReplacementUtf8 = "\xEF\xBF\xBD";

bool UNDEFINED_IN_CP1252(unsigned char c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

size_t COUNT_OF(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) n++;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t tabs = 0;
  size_t undefined = 0;
  bool has_nul = false;
  for (unsigned char c : text) {
    if (c == '\t') tabs++;
    if (UNDEFINED_IN_CP1252(c)) undefined++;
    if (c == 0) has_nul = true;
  }

  std::string decoded = text;
  DECODE_ACCENTS(decoded);
  EXPECT_INVARIANT(decoded.size() <= text.size() + tabs * 7, "decoding lengthened the text");
  std::string french = text;
  DECODE1_ACCENTS(french);
  EXPECT_INVARIANT(french.size() <= text.size() + tabs * 7, "French decoding lengthened the text");

  size_t ligatures = 0;
  for (unsigned char c : text) ligatures += c == 0xE6 || c == 0xC6;
  std::string folded = text;
  RM_ACCENTS(folded);
  EXPECT_INVARIANT(folded.size() <= text.size() + ligatures, "folding grew beyond the ligatures");

  if (!has_nul) {
    std::string utf8 = UTF8_FROM_CP1252(text);
    EXPECT_INVARIANT(g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr) != 0,
                     "CP1252 shown as UTF-8 is not valid UTF-8");
    EXPECT_INVARIANT(COUNT_OF(utf8, kReplacementUtf8) == undefined,
                     "not one U+FFFD per undefined byte");
    if (undefined == 0) {
      EXPECT_INVARIANT(CP1252_FROM_UTF8(utf8) == text, "CP1252 through UTF-8 came back changed");
      std::optional<std::string> strict = CP1252_FROM_UTF8_STRICT(utf8);
      EXPECT_INVARIANT(strict.has_value() && *strict == text, "the strict conversion came back changed");
    }
  }
  std::string back = CP1252_FROM_UTF8(text);
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) == 0) {
    // Bytes that are not UTF-8 are kept: the text does not shrink away.
    EXPECT_INVARIANT(!back.empty() || text.empty(), "invalid UTF-8 vanished");
  }
  return 0;
}

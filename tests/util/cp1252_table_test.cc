// The table conversion from UTF-8 to CP1252 against GLib's converter, used
// the way the reader once used it: on every sequence of one to three bytes,
// on a broad set of four-byte sequences and on longer texts made of pieces,
// both accept and refuse the same texts and give the same bytes.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "util/line_reader.h"

namespace {

using std::string;

// The reference: g_convert_with_iconv on one converter, reset before each
// text; nullopt when it refuses.
std::optional<string> REFERENCE_CP1252(GIConv converter, const string& utf8) {
  gsize written = 0;
  GError* error = nullptr;
  g_iconv(converter, nullptr, nullptr, nullptr, nullptr);
  gchar* converted = g_convert_with_iconv(utf8.data(), static_cast<gssize>(utf8.size()), converter,
                                          nullptr, &written, &error);
  if (converted == nullptr) {
    if (error != nullptr) g_error_free(error);
    return std::nullopt;
  }
  string out(converted, written);
  g_free(converted);
  return out;
}

string SHOWN(const std::optional<string>& r) { return r ? "\"" + Printable(*r) + "\"" : "refused"; }

constexpr size_t kMismatchesShown = 10;  // enough to see the pattern of a fault

struct Trf_comparison {
  uint64_t compared = 0;
  uint64_t accepted = 0;
  uint64_t mismatches = 0;
};

// Compares the table and the reference on `count` texts, text k written by
// `make`; the first few differences fail the test with their bytes.
Trf_comparison COMPARE_ALL(uint64_t count, const std::function<void(uint64_t, string&)>& make) {
  Trf_comparison c;
  GIConv converter = g_iconv_open("CP1252", "UTF-8");
  if (converter == reinterpret_cast<GIConv>(-1)) {
    ADD_FAILURE() << "no converter from UTF-8 to CP1252";
    return c;
  }
  string text;
  for (uint64_t k = 0; k < count; k++) {
    make(k, text);
    std::optional<string> expected = REFERENCE_CP1252(converter, text);
    std::optional<string> got = CP1252_FROM_UTF8_STRICT(text);
    c.compared++;
    if (expected) c.accepted++;
    if (expected == got) continue;
    if (c.mismatches++ < kMismatchesShown) {
      ADD_FAILURE() << Printable(text) << ": converter " << SHOWN(expected) << ", table " << SHOWN(got);
    }
  }
  g_iconv_close(converter);
  EXPECT_EQ(c.mismatches, 0u) << "of " << c.compared << " texts";
  return c;
}

// Texts whose first byte lies in [first, last]: the comparison is cut by
// first byte so that the parts run side by side.
struct Trf_first_bytes {
  int first;
  int last;
};

void PrintTo(const Trf_first_bytes& range, std::ostream* os) {
  char text[32];
  snprintf(text, sizeof text, "first byte 0x%02X..0x%02X", range.first, range.last);
  *os << text;
}

std::string FIRST_BYTES_NAME(const testing::TestParamInfo<Trf_first_bytes>& info) {
  char name[16];
  snprintf(name, sizeof name, "From%02XTo%02X", info.param.first, info.param.last);
  return name;
}

// Accepted alone: 128 ASCII bytes; 106 two-byte characters (U+00A0..U+00FF
// and 10 of the characters of 0x80..0x9F); 17 three-byte characters.
constexpr uint64_t kAscii = 128;
constexpr uint64_t kTwoByteCharacters = 106;
constexpr uint64_t kThreeByteCharacters = 17;

TEST(Cp1252Table, EverySequenceOfOneAndTwoBytes) {
  const uint64_t accepted[] = {0, kAscii, kAscii * kAscii + kTwoByteCharacters};
  for (int length = 1; length <= 2; length++) {
    SCOPED_TRACE("every sequence of " + std::to_string(length) + " bytes");
    Trf_comparison c = COMPARE_ALL(uint64_t{1} << (8 * length), [length](uint64_t k, string& text) {
      text.resize(static_cast<size_t>(length));
      for (int i = 0; i < length; i++) text[i] = static_cast<char>(k >> (8 * (length - 1 - i)));
    });
    EXPECT_EQ(c.accepted, accepted[length]);
  }
}

class Cp1252TableThreeBytes : public testing::TestWithParam<Trf_first_bytes> {};

TEST_P(Cp1252TableThreeBytes, EverySequence) {
  const Trf_first_bytes range = GetParam();
  const uint64_t firsts = static_cast<uint64_t>(range.last - range.first + 1);
  Trf_comparison c = COMPARE_ALL(firsts << 16, [range](uint64_t k, string& text) {
    text.resize(3);
    text[0] = static_cast<char>(range.first + (k >> 16));
    text[1] = static_cast<char>(k >> 8);
    text[2] = static_cast<char>(k);
  });
  // After ASCII: any accepted pair; after a high byte: a two-byte character
  // and ASCII, or a three-byte character.
  uint64_t expected = range.first < 0x80 ? kAscii * (kAscii * kAscii + kTwoByteCharacters)
                                          : kTwoByteCharacters * kAscii + kThreeByteCharacters;
  EXPECT_EQ(c.accepted, expected);
}

INSTANTIATE_TEST_SUITE_P(ByFirstByte, Cp1252TableThreeBytes,
                         testing::Values(Trf_first_bytes{0x00, 0x7F}, Trf_first_bytes{0x80, 0xFF}),
                         FIRST_BYTES_NAME);

// Every four-byte sequence that opens with 0xC0..0xFF (a sequence of two,
// three or four bytes, or a byte never valid), its later bytes drawn from
// every continuation byte and a byte of each other kind.
class Cp1252TableFourBytes : public testing::TestWithParam<Trf_first_bytes> {};

TEST_P(Cp1252TableFourBytes, OpeningHigh) {
  const Trf_first_bytes range = GetParam();
  std::vector<unsigned char> later;
  for (int c = 0x80; c <= 0xBF; c++) later.push_back(static_cast<unsigned char>(c));
  for (int c : {0x00, 0x41, 0xC2, 0xE2, 0xF3}) later.push_back(static_cast<unsigned char>(c));
  const uint64_t n = later.size();
  const uint64_t firsts = static_cast<uint64_t>(range.last - range.first + 1);
  Trf_comparison c = COMPARE_ALL(firsts * n * n * n, [&later, n, range](uint64_t k, string& text) {
    text.resize(4);
    text[3] = static_cast<char>(later[k % n]);
    text[2] = static_cast<char>(later[k / n % n]);
    text[1] = static_cast<char>(later[k / n / n % n]);
    text[0] = static_cast<char>(range.first + k / n / n / n);
  });
  // Two-byte characters followed by two, three-byte characters followed by
  // ASCII, and the 128 tag characters (dropped, so accepted as nothing).
  EXPECT_GT(c.accepted, 0u);
}

INSTANTIATE_TEST_SUITE_P(ByFirstByte, Cp1252TableFourBytes,
                         testing::Values(Trf_first_bytes{0xC0, 0xDF}, Trf_first_bytes{0xE0, 0xEF},
                                         Trf_first_bytes{0xF0, 0xFF}),
                         FIRST_BYTES_NAME);

// A sample of all four-byte sequences, every other one of high bytes only.
TEST(Cp1252Table, FourByteSample) {
  constexpr uint64_t kSample = 4'000'000;  // under a second of the reference
  COMPARE_ALL(kSample, [](uint64_t k, string& text) {
    uint64_t bits = Mixed(k);
    text.resize(4);
    for (int i = 0; i < 4; i++) {
      unsigned char b = static_cast<unsigned char>(bits >> (8 * i));
      text[i] = static_cast<char>(k % 2 == 0 ? b : (b | 0x80));
    }
  });
}

// Longer texts made of pieces that each convert, drop or break, so that
// a refusal anywhere refuses the whole and a dropped tag joins its
// neighbours.
TEST(Cp1252Table, TextsOfPieces) {
  const std::vector<string> pieces = {
      "a",  " ",  "\xC3\xA9", "\xC2\xA0", "\xC5\x93", "\xE2\x82\xAC", "\xE2\x84\xA2",
      "\xF3\xA0\x80\x81", "\xF3\xA0\x81\xBF",  // tag characters
      "\xC2\x80", "\xD0\x96", "\xE2\x82\xAD", "\xF0\x9F\x98\x80", "\xF3\xA0\x82\x80",  // lacking in CP1252
      "\xC3", "\xE2\x82", "\xF3\xA0\x80", "\xA9", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",  // malformed
      "\xFF",
  };
  constexpr uint64_t kTexts = 300'000;
  constexpr int kMaxPieces = 6;
  Trf_comparison c = COMPARE_ALL(kTexts, [&pieces](uint64_t k, string& text) {
    uint64_t bits = Mixed(k);
    text.clear();
    int count = 1 + static_cast<int>(bits % kMaxPieces);
    bits /= kMaxPieces;
    for (int i = 0; i < count; i++) {
      // Mostly pieces that convert, so that many texts are accepted whole.
      uint64_t pick = bits % 64;
      bits /= 64;
      text += pieces[pick < 40 ? pick % 9 : pick % pieces.size()];
    }
  });
  EXPECT_GT(c.accepted, kTexts / 10);
}

}  // namespace

// The one walk over a statistics file: what it yields, in which order,
// with which statistics, and what it says of a file it cannot read whole.
#include "store/stat_walk.h"

#include "app/lomek_0.h"
#include "support/test_support.h"

#include <string>
#include <vector>

namespace {

constexpr int64_t kToday = 500;

const std::string kEmpty = "            ;            ;            ;            ;\r\n";
const std::string kHead = "./IDX1/idx1_german.txt de1 \r\n" + std::string(53, '#') + "\r\n";

// An entry with its statistics, a reference, a stray line with a TAB, an
// entry written without "*" (its statistics lines are not read: the walk
// passes over them), an entry line with a TAB (read through the line
// reader) and a faulty QR line, and an entry after the end line.
const std::string kFile = kHead +
                          "#der Hund *de1 120 * Q1 animal \r\n"
                          "     3      ;     1      ;    400     ;    300     ;\r\n" +
                          kEmpty +
                          "##la casa *es1 \r\n"
                          "\tstray text\r\n"
                          "#ohne Stern \r\n" +
                          kEmpty + kEmpty +
                          "#die Katze *de1 160 *\tnoun \r\n"
                          "   12   ;\r\n" +
                          kEmpty +
                          "# END_OF_FILE * 2048  \r\n"
                          "#after the end *de1 1 * \r\n" +
                          kEmpty + kEmpty;

// What a walk of `bytes` yields, one line an item: its kind and line, for
// an entry with a "*" its QR line's offset and both statistics lines'
// values (read), for a reference the entry it names.
std::vector<std::string> Walk(const std::string& bytes, bool hold) {
  WriteFileBytes("stats.txt", bytes);
  std::vector<std::string> items;
  Trf_stat_walk walk;
  EXPECT_TRUE(OPEN_STAT_WALK("stats.txt", hold, walk));
  if (!SKIP_STAT_HEADER(walk)) items.push_back("no separator");
  while (NEXT_STAT_ITEM(walk)) {
    if (walk.kind == Stat_item::reference) {
      items.push_back("reference " + std::string(walk.item) + " -> " + std::string(walk.target->name) + "/" +
                      std::string(walk.target->alias));
      continue;
    }
    std::string item = "entry " + std::string(walk.item);
    if (ENTRY_LINE_HAS_PARTS(walk.item)) {
      const int64_t nc1 = walk.nc1;
      const Trf_entry_stats& stats = READ_ENTRY_STATS(walk, kToday);
      item += " @" + std::to_string(nc1);
      for (int sens : {kSensQR, kSensRQ}) {
        if (stats.missing != 0 && sens >= stats.missing) {
          item += " | missing";
          break;
        }
        item += " |";
        for (int f = 1; f <= 4; f++) item += " " + std::to_string(stats.fields[sens][f]);
        if (stats.corrected[sens]) item += " corrected";
        if (stats.end_line[sens]) item += " end line";
      }
      // The entry line is still there once its statistics are read.
      item += " / " + std::string(walk.item);
    }
    items.push_back(item);
  }
  if (walk.cut) items.push_back("cut");
  CLOSE_STAT_WALK(walk);
  return items;
}

TEST(StatWalk, EntriesWithTheirStatisticsAndReferencesWithTheirTargetInFileOrder) {
  TempDir dir(true);
  const std::string hund = "#der Hund *de1 120 * Q1 animal ";
  const std::string katze = "#die Katze *de1 160 *        noun ";  // the TAB read as eight blanks
  const size_t hund_qr = kHead.size() + hund.size() + 2;
  const size_t katze_qr = kFile.find("#die Katze") + std::string("#die Katze *de1 160 *\tnoun \r\n").size();
  const std::vector<std::string> expected = {
      "entry " + hund + " @" + std::to_string(hund_qr) + " | 3 1 400 300 | 0 0 0 0 / " + hund,
      "reference ##la casa *es1  -> la casa /es1",
      "entry #ohne Stern ",
      "entry " + katze + " @" + std::to_string(katze_qr) + " | 12 0 0 0 corrected | 0 0 0 0 / " + katze,
  };
  // Held in memory or read line by line, the walk is the same.
  for (bool hold : {true, false}) EXPECT_EQ(expected, Walk(kFile, hold)) << (hold ? "held" : "not held");
}

TEST(StatWalk, WhatAFileCutShortGives) {
  TempDir dir(true);
  const std::string a = "#a *de1 3 * \r\n";
  const std::string entry = "entry #a *de1 3 *  @" + std::to_string(kHead.size() + a.size());
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> items;
  } cases[] = {
      {"no separator line", "h de1 \r\n" + a + kEmpty + kEmpty, {"no separator"}},
      {"cut after an entry line", kHead + a, {entry + " | missing / #a *de1 3 * "}},
      {"cut after a QR line", kHead + a + kEmpty, {entry + " | 0 0 0 0 | missing / #a *de1 3 * "}},
      {"the end line where a QR line is expected", kHead + a + "# END_OF_FILE * 9  \r\n",
       {entry + " | 0 0 0 0 corrected end line | missing / #a *de1 3 * "}},
      {"nothing after the separator line", kHead, {}},
  };
  for (const auto& c : cases) {
    for (bool hold : {true, false}) EXPECT_EQ(c.items, Walk(c.bytes, hold)) << c.name << (hold ? " held" : "");
  }
}

// The lines guard counts the lines of the body that the walk reads itself,
// not the statistics lines read with their entry.
TEST(StatWalk, TheLinesGuardEndsTheWalk) {
  TempDir dir(true);
  SET_LINES_GUARD_FOR_TESTS(2);
  const std::vector<std::string> items = Walk(kFile, true);
  SET_LINES_GUARD_FOR_TESTS(0);
  ASSERT_EQ(3u, items.size());
  EXPECT_EQ(0u, items[0].find("entry #der Hund"));
  EXPECT_EQ(0u, items[1].find("reference ##la casa"));
  EXPECT_EQ("cut", items[2]);
}

}  // namespace

// The parts of the entry and reference lines of a statistics file: what the
// one parser of each reads, and what the one writer of entry lines writes.
#include "store/entry_line.h"

#include "support/test_support.h"

#include <optional>
#include <string>

namespace {

TEST(EntryLine, PartsOfAnEntryLine) {
  struct Case {
    const char* line;
    bool parsed;
    const char* key;
    const char* alias;
    std::optional<int64_t> position;
    std::optional<std::string> tail;
  } cases[] = {
      {"#der Hund *de1 120 * Q1 animal ", true, "der Hund ", "de1", 120, " Q1 animal "},
      {"#der Hund*de1 120 *", true, "der Hund", "de1", 120, ""},  // another key: no trailing blank
      {"#*de1 3 *", true, "", "de1", 3, ""},
      {"# #x *de1 5 * y ", true, " #x ", "de1", 5, " y "},       // a name that begins with "#"
      {"#a *de1 5 * b * c ", true, "a ", "de1", 5, " b * c "},   // the tail after the second "*"
      {"#die Katze *de", true, "die Katze ", "de", std::nullopt, std::nullopt},  // the alias ends the line
      {"#Haus *de1  x *", true, "Haus ", "de1", std::nullopt, ""},  // no number after the alias
      {"#Haus *de1 +7 *", true, "Haus ", "de1", 7, ""},          // read as EXTR_N_LINT reads it
      {"#Haus * 7 *", true, "Haus ", "", 7, ""},                 // an empty alias
      {"#no star", false, "", "", std::nullopt, std::nullopt},
      {"x#a*", false, "", "", std::nullopt, std::nullopt},
      {"", false, "", "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    Trf_entry_line parts;
    ASSERT_EQ(c.parsed, PARSE_ENTRY_LINE(c.line, parts)) << "\"" << c.line << "\"";
    // The parts read one at a time are the parts the parser reads.
    EXPECT_EQ(c.parsed, ENTRY_LINE_HAS_PARTS(c.line)) << "\"" << c.line << "\"";
    const std::optional<std::string_view> alias = ENTRY_LINE_ALIAS(c.line);
    const std::optional<std::string_view> tail = ENTRY_LINE_TAIL(c.line);
    EXPECT_EQ(c.parsed ? std::optional<std::string>(c.alias) : std::nullopt,
              alias ? std::optional<std::string>(std::string(*alias)) : std::nullopt)
        << "\"" << c.line << "\"";
    EXPECT_EQ(c.tail, tail ? std::optional<std::string>(std::string(*tail)) : std::nullopt) << "\"" << c.line << "\"";
    if (!c.parsed) continue;
    EXPECT_EQ(c.key, parts.key) << "\"" << c.line << "\"";
    EXPECT_EQ(c.alias, parts.alias) << "\"" << c.line << "\"";
    EXPECT_EQ(c.position, parts.position) << "\"" << c.line << "\"";
    EXPECT_EQ(c.tail, parts.tail ? std::optional<std::string>(std::string(*parts.tail)) : std::nullopt)
        << "\"" << c.line << "\"";
  }
}

// The builder's entry lines: a head's name, the alias, the head's offset
// and the head's tail; a nameless head's name from its question, with no
// tail. Each reads back into the parts it was written from.
TEST(EntryLine, AnEntryLineIsWrittenFromItsParts) {
  struct Case {
    Trf_entry_line parts;
    const char* line;
  } cases[] = {
      {{"der Hund ", "de1", 120, " Q1 animal"}, "#der Hund *de1 120 * Q1 animal"},
      {{"der Hund", "de1", 0, ""}, "#der Hund*de1 0 *"},
      {{" #x ", "de1", 5, " y"}, "# #x *de1 5 * y"},
      {{"Haus ", "de1", 7, std::nullopt}, "#Haus *de1 7 *"},
      {{"a ", "de1", 5, " b * c"}, "#a *de1 5 * b * c"},
  };
  for (const Case& c : cases) {
    const std::string line = FORMAT_ENTRY_LINE(c.parts);
    EXPECT_TRUE(SameBytes(c.line, line)) << c.line;
    Trf_entry_line back;
    ASSERT_TRUE(PARSE_ENTRY_LINE(line, back)) << c.line;
    EXPECT_EQ(c.parts.key, back.key) << c.line;
    EXPECT_EQ(c.parts.alias, back.alias) << c.line;
    EXPECT_EQ(c.parts.position, back.position) << c.line;
    EXPECT_EQ(c.parts.tail.value_or(""), back.tail.value_or("")) << c.line;
  }
}

TEST(EntryLine, PartsOfAReferenceLine) {
  struct Case {
    const char* line;
    bool parsed;
    const char* name;
    const char* alias;
    const char* entry_start;  // how the entry line of the entry named begins
  } cases[] = {
      {"##der Hund *de1 ", true, "der Hund ", "de1", "#der Hund *"},
      {"##der Hund*de1", true, "der Hund", "de1", "#der Hund*"},
      {"###x *de1", true, "#x ", "de1", "# #x *"},  // a name that begins with "#"
      {"##el lobo *es1 more text", true, "el lobo ", "es1", "#el lobo *"},
      {"##*de1", true, "", "de1", "#*"},
      {"##no star", false, "", "", ""},
      {"#der Hund *de1 1 *", false, "", "", ""},  // an entry line
      {"#", false, "", "", ""},
  };
  for (const Case& c : cases) {
    Trf_reference_line parts;
    ASSERT_EQ(c.parsed, PARSE_REFERENCE_LINE(c.line, parts)) << "\"" << c.line << "\"";
    if (!c.parsed) continue;
    EXPECT_EQ(c.name, parts.name) << "\"" << c.line << "\"";
    EXPECT_EQ(c.alias, parts.alias) << "\"" << c.line << "\"";
    EXPECT_EQ(c.entry_start, REFERENCED_ENTRY_START(parts)) << "\"" << c.line << "\"";
  }
}

}  // namespace

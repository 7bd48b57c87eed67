// The command interpreter without a display: which row of the command table
// a typed text reaches, the match rules of the command words, the sound,
// direction and tag arguments, and the lesson number or alias of a text.
#include "commands/command_entry.h"

#include <cstdio>
#include <string>

#include "support/test_support.h"
#include "util/encoding.h"

namespace {

// ---- Which row a text reaches ----

struct Dispatch_case {
  std::string text;  // CP1252, as it reaches the table
  std::string word;  // command word of the row expected; "" for the lesson rule
  Command_page page;
};

TEST(CommandTableTest, EachTextReachesTheFirstRowThatMatches) {
  const Dispatch_case cases[] = {
      {"!sound", "!sound", Command_page::sound_only},
      {"!sound on", "!sound", Command_page::sound_only},
      {"!soundoff", "!sound", Command_page::sound_only},
      {"!soundtrack", "!sound", Command_page::sound_only},  // anything may follow "!sound"
      {"!help", "!help", Command_page::unchanged},
      {"!help me", "!help", Command_page::unchanged},
      {"help", "help", Command_page::unchanged},
      {"help ", "help", Command_page::unchanged},
      {"!ccdb", "!ccdb", Command_page::maintenance},
      {"!ccdb 3 verbs", "!ccdb", Command_page::maintenance},
      {"!trf", "!trf", Command_page::maintenance},
      {"!trf now", "!trf", Command_page::maintenance},
      // No command: the lesson rule.
      {"!helpme", "", Command_page::lesson},
      {"helper", "", Command_page::lesson},
      {" !help", "", Command_page::lesson},  // leading blanks are not skipped
      {" !sound", "", Command_page::lesson},
      {"!ccdb3", "", Command_page::lesson},
      {"!trfx", "", Command_page::lesson},
      {"!Sound", "", Command_page::lesson},  // the words are case-sensitive
      {"!newx", "", Command_page::lesson},
      {"!worstx", "", Command_page::lesson},
      {"!tagx", "", Command_page::lesson},
      {"!synchro", "", Command_page::lesson},  // "!synchro" needs a blank after it
      {"12", "", Command_page::lesson},
      {"de", "", Command_page::lesson},
      {"", "", Command_page::lesson},
  };
  for (const Dispatch_case& c : cases) {
    const Command_row& row = FIND_COMMAND_ROW(c.text);
    EXPECT_EQ(std::string(row.word), c.word) << "text \"" << c.text << "\"";
    EXPECT_EQ(row.page, c.page) << "text \"" << c.text << "\"";
  }
}

TEST(CommandTableTest, MaintenanceRowsReportTheCheckCode) {
  EXPECT_EQ(FIND_COMMAND_ROW("!ccdb").new_lesson_code, 2);
  EXPECT_EQ(FIND_COMMAND_ROW("!trf").new_lesson_code, 2);
}

// The text typed in the entry is UTF-8; the table sees it in CP1252. A
// character CP1252 lacks becomes "?", so such a text is no command and no
// alias: it ends on the unknown-code page.
TEST(CommandTableTest, TypedTextIsMatchedAfterItsConversionToCp1252) {
  struct Typed {
    std::string utf8;
    std::string word;
  } cases[] = {
      {"!help", "!help"},
      {"!ccdb caf\xC3\xA9", "!ccdb"},
      {"\xE2\x82\xAC""de", ""},       // the euro sign exists in CP1252
      {"!s\xCE\xA9und", ""},          // omega does not: "!s?und"
      {"\xC2\xA0!help", ""},          // a no-break space is no blank, and not skipped
  };
  for (const Typed& c : cases) {
    std::string cp1252 = CP1252_FROM_UTF8(c.utf8);
    EXPECT_EQ(std::string(FIND_COMMAND_ROW(cp1252).word), c.word) << "typed \"" << c.utf8 << "\"";
  }
  EXPECT_EQ(CP1252_FROM_UTF8("!s\xCE\xA9und"), "!s?und");
}

// ---- The match rules of the command words ----

struct Match_case {
  const char* word;
  Command_match match;
  std::string text;
  bool expected;
};

TEST(CommandTableTest, MatchRulesLookRightAfterTheCommandWord) {
  const Match_case cases[] = {
      {"!sound", Command_match::prefix, "!sound", true},
      {"!sound", Command_match::prefix, "!soundoff", true},
      {"!sound", Command_match::prefix, "!soun", false},
      {"!new", Command_match::word_ends, "!new", true},
      {"!new", Command_match::word_ends, "!new rq", true},
      {"!new", Command_match::word_ends, "!newx", false},
      {"!new", Command_match::word_ends, " !new", false},
      {"!worst", Command_match::word_ends, "!worsto", false},
      {"!worsto", Command_match::word_ends, "!worsto qr", true},
      {"!synchro", Command_match::word_blank, "!synchro /media/other", true},
      {"!synchro", Command_match::word_blank, "!synchro ", true},
      {"!synchro", Command_match::word_blank, "!synchro", false},
      {"!synchro", Command_match::word_blank, "!synchros", false},
      {"!tag", Command_match::tag_word, "!tag", true},
      {"!tag", Command_match::tag_word, "!tag nom", true},
      {"!tag", Command_match::tag_word, "!tagqr", true},
      {"!tag", Command_match::tag_word, "!tagrq verb", true},
      {"!tag", Command_match::tag_word, "!tagq", true},
      {"!tag", Command_match::tag_word, "!tagx", false},
      {"!tag", Command_match::tag_word, "!tagQR", false},
      {"!ntag", Command_match::tag_word, "!ntagrq", true},
      {"!ntag", Command_match::tag_word, "!ntags", false},
      {"", Command_match::prefix, "anything", true},
      {"", Command_match::prefix, "", true},
  };
  for (const Match_case& c : cases) {
    Command_row row{c.word, c.match, nullptr, Command_page::lesson, 0};
    EXPECT_EQ(COMMAND_WORD_MATCHES(c.text, row), c.expected)
        << "word \"" << c.word << "\" text \"" << c.text << "\"";
  }
}

TEST(CommandTableTest, WordsAfterTheCommandSkipItsBlanks) {
  EXPECT_EQ(WORDS_AFTER_COMMAND("!ccdb   3 verbs ", 5), "3 verbs ");
  EXPECT_EQ(WORDS_AFTER_COMMAND("!ccdb", 5), "");
  EXPECT_EQ(WORDS_AFTER_COMMAND("!ccdb   ", 5), "");
  EXPECT_EQ(WORDS_AFTER_COMMAND("!soundoff", 6), "off");
}

// ---- "!sound" ----

TEST(CommandTableTest, SoundOnOffOrToggle) {
  struct Sound_case {
    int before;
    std::string text;
    int after;
  } cases[] = {
      {1, "!sound", 0},        {0, "!sound", 1},       {1, "!sound on", 1},
      {0, "!sound on", 1},     {1, "!sound off", 0},   {0, "!sound off", 0},
      {1, "!soundoff", 0},     {0, "!soundon", 1},     {0, "!sound    on", 1},
      {1, "!sound o", 0},      {0, "!sound o", 1},     {1, "!sound maybe", 0},
      {0, "!sound onward", 1},  // a word beginning with "on" counts as "on"
  };
  for (const Sound_case& c : cases) {
    Trf_book book;
    book.sound = c.before;
    SOUND_COMMAND(c.text, &book);
    EXPECT_EQ(book.sound, c.after) << "sound " << c.before << ", text \"" << c.text << "\"";
  }
}

// ---- Direction word and tag text of the special-lesson commands ----

TEST(CommandTableTest, DirectionWordSetsTheDirection) {
  struct Direction_case {
    int before;
    std::string rest;
    int after;
  } cases[] = {
      {1, "qr", 1}, {1, "rq", 2},  {2, "qr", 1},   {2, "rq extra", 2}, {1, "rqs", 2},
      {2, "", 2},   {1, "xy", 1},  {2, "q", 2},    {1, "RQ", 1},
  };
  for (const Direction_case& c : cases) {
    Trf_book book;
    book.sens_qr = c.before;
    APPLY_DIRECTION_WORD(c.rest, &book);
    EXPECT_EQ(book.sens_qr, c.after) << "direction " << c.before << ", word \"" << c.rest << "\"";
  }
}

TEST(CommandTableTest, TagTextIsFoldedLowerCasedAndFramedByBlanks) {
  struct Tag_case {
    std::string text;
    std::string word;
    int sens_after;  // from sens_qr 1, or from 2 when the case says rq
    std::string tag;
  } cases[] = {
      {"!tag Nom", "!tag", 1, " nom "},
      {"!tag Verbe Irr\\'egulier", "!tag", 1, " verbe irregulier "},
      {"!tag \xC9t\xE9", "!tag", 1, " ete "},  // CP1252 letters folded too
      {"!tag", "!tag", 1, ""},                  // nothing: the untagged entries
      {"!tagqr", "!tag", 1, ""},
      {"!tagrq  Animal", "!tag", 2, " animal "},
      {"!tagq noun", "!tag", 1, " noun "},      // not exactly !tagqr: no direction
      {"!tagrqs noun", "!tag", 1, " noun "},
      {"!ntagrq food home", "!ntag", 2, " food home "},
      {"!ntag   ", "!ntag", 1, ""},
  };
  for (const Tag_case& c : cases) {
    Trf_book book;
    book.sens_qr = 1;
    EXPECT_EQ(TAG_TEXT_OF_COMMAND(c.text, c.word, &book), c.tag) << "text \"" << c.text << "\"";
    EXPECT_EQ(book.sens_qr, c.sens_after) << "text \"" << c.text << "\"";
  }
  Trf_book book;
  book.sens_qr = 2;
  TAG_TEXT_OF_COMMAND("!tagqr verb", "!tag", &book);
  EXPECT_EQ(book.sens_qr, 1);
}

// ---- The lesson number or alias of a text ----

class LessonFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue.st_alias = " de es fr de-2_x ";
    catalogue.nb_lesson = 4;
    book.G_dozevo = &catalogue;
    book.nbt_lesson = 4;
    book.fp_log = std::fopen(dir.file("lomek_log").c_str(), "w");
    ASSERT_NE(book.fp_log, nullptr);
  }
  void TearDown() override {
    if (book.fp_log != nullptr) std::fclose(book.fp_log);
  }
  std::string Log() {
    std::fflush(book.fp_log);
    return ReadFileBytes(dir.file("lomek_log"));
  }

  TempDir dir;
  Trf_string catalogue;
  Trf_book book;
};

TEST_F(LessonFieldTest, NumbersAndAliasesNameLessons) {
  struct Field_case {
    std::string text;
    int expected;
  } cases[] = {
      {"2", 2},          {"  12", 12},     {"12 abc", 12},  // the first word decides
      {"999", 999},      {"0", 0},         {"007", 7},     // not checked against the count
      {"de", 1},         {" fr ", 3},      {"de-2_x", 4},
      {"es x", -1},      {"e", -1},        {"3x", -1},     // the whole text is the alias
      {"!new", -1},      {"", -1},         {"    ", -1},
      {"DE", -1},
  };
  for (const Field_case& c : cases) {
    EXPECT_EQ(EXTRACT_NB_FIRST_FIELD(c.text, &book), c.expected) << "text \"" << c.text << "\"";
  }
}

TEST_F(LessonFieldTest, UnknownAliasIsLoggedBlankTextIsNot) {
  EXPECT_EQ(EXTRACT_NB_FIRST_FIELD("   ", &book), -1);
  EXPECT_TRUE(SameBytes("", Log()));
  EXPECT_EQ(EXTRACT_NB_FIRST_FIELD("  verbs  ", &book), -1);
  EXPECT_EQ(EXTRACT_NB_FIRST_FIELD("de", &book), 1);
  EXPECT_TRUE(SameBytes("EXTRACT_NB_FIRST_FIELD alias verbs is unknown\n", Log()));
}

}  // namespace

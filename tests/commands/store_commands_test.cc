// The dictionary and synchronisation rows of the command table without a
// display: which texts reach them, the report code of their page, and what
// their runners pass on.
#include "commands/command_entry.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/startup.h"
#include "drill/lesson_flow.h"
#include "store/stat_line.h"
#include "support/test_support.h"

namespace {

TEST(StoreCommandsTest, TextsReachTheDictionaryAndSynchronisationRows) {
  struct Case {
    std::string text;
    std::string word;  // "" for the lesson rule
  } cases[] = {
      {"!dico", "!dico"},
      {"!dico now", "!dico"},
      {"!dicox", ""},
      {" !dico", ""},
      {"!synchro other", "!synchro"},
      {"!synchro   other more", "!synchro"},
      {"!synchro ", "!synchro"},
      {"!synchro", ""},  // a blank must follow
      {"!synchrox other", ""},
  };
  for (const Case& c : cases) {
    const Command_row& row = FIND_COMMAND_ROW(c.text);
    EXPECT_EQ(c.word, std::string(row.word)) << "text \"" << c.text << "\"";
    if (!c.word.empty()) {
      EXPECT_EQ(Command_page::maintenance, row.page) << "text \"" << c.text << "\"";
    }
  }
  EXPECT_EQ(kNewLessonDictionary, FIND_COMMAND_ROW("!dico").new_lesson_code);
  EXPECT_EQ(kNewLessonChecked, FIND_COMMAND_ROW("!synchro other").new_lesson_code);
}

// One lesson (de1) with its statistics in ./IDX1 and another copy of them,
// with more answers, in ./other.
class StoreCommandsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"les", "IDX1", "CPY", "other"}) mkdir(d, 0777);
    WriteFileBytes("les/german.txt", "!# de1\n# der Hund *\nQ> der Hund\nR> the dog\n");
    WriteFileBytes("CPY/german.txt", "!# de1\r\n# der Hund *\r\nQ> der Hund\r\nR> the dog\r\n");
    WriteFileBytes("IDX1/idx1_german.txt", Stats("./IDX1/idx1_german.txt", 1));
    WriteFileBytes("other/idx1_german.txt", Stats("./IDX1/idx1_german.txt", 6));
    catalogue.st_lesson = "les/german.txt";
    catalogue.nb_lesson = 1;
    catalogue.st_alias = " de1 ";
    log = fopen("lomek_log", "w");
    book.fp_log = log;
    WIRE_RECORDS(&start);
    book.nbt_lesson = 1;
    SET_DIALOG_RESPONDER([this](const Dialog_request& r) {
      asked.push_back(r);
      return Dialog_answer::ok;
    });
  }
  void TearDown() override {
    SET_DIALOG_RESPONDER(Dialog_responder());
    fclose(log);
  }
  static std::string Stats(const std::string& path, long right) {
    return path + " de1 \r\n" + std::string(53, '#') + "\r\n#der Hund *de1 8 * \r\n" +
           STAT_LINE_FROM_VALUES(right, 0, 300, 0) + "\r\n" + STAT_LINE_FROM_VALUES(0, 0, 0, 0) + "\r\n" +
           "# END_OF_FILE * 48  \r\n";
  }
  void Run(const std::string& text) {
    const Command_row& row = FIND_COMMAND_ROW(text);
    row.run(text, row, &book);
  }

  TempDir dir{true};
  // The records in a Trf_start, wired as the start-up wires them.
  Trf_start start;
  Trf_string& catalogue = start.G_dozevo;
  Trf_posit& posit = start.t_posit;
  Trf_book& book = start.book;
  FILE* log = nullptr;
  std::vector<Dialog_request> asked;
};

// The rest of the text after "!synchro " is the directory, blanks inside
// its name kept, those at its ends cut.
TEST_F(StoreCommandsRunTest, SynchroTakesTheRestOfTheTextAsTheDirectory) {
  mkdir("my other", 0777);
  WriteFileBytes("my other/idx1_german.txt", Stats("./IDX1/idx1_german.txt", 7));
  Run("!synchro  my other  ");
  ASSERT_EQ(2u, asked.size());
  EXPECT_EQ(0u, asked[0].text.find("Synchronize whole data base. \nLook at file lomek_log"));
  EXPECT_EQ("Synchronize whole data base. \n1 statistics file merged with those of ./my other/ (1 entry):\n"
            "  ./IDX1/idx1_german.txt : 1 entry\n",
            asked[1].text);
  EXPECT_NE(std::string::npos, ReadFileBytes("IDX1/idx1_german.txt").find(STAT_LINE_FROM_VALUES(7, 0, 300, 0)));
  fflush(log);
  EXPECT_NE(std::string::npos, ReadFileBytes("lomek_log").find("with file ./my other/idx1_german.txt \n"));
}

TEST_F(StoreCommandsRunTest, SynchroWithoutAWordCallsNothing) {
  Run("!synchro    ");
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(FileExists("IDX1/cpy_idx1_german.txt"));
  EXPECT_TRUE(SameBytes(Stats("./IDX1/idx1_german.txt", 1), ReadFileBytes("IDX1/idx1_german.txt")));
}

TEST_F(StoreCommandsRunTest, SynchroOfTheStoreItselfIsRefused) {
  Run("!synchro ./IDX1");
  ASSERT_EQ(1u, asked.size());
  EXPECT_NE(std::string::npos, asked[0].text.find("is the statistics directory itself."));
  EXPECT_FALSE(FileExists("IDX1/cpy_idx1_german.txt"));
}

TEST_F(StoreCommandsRunTest, DicoWritesTheDictionary) {
  Run("!dico");
  EXPECT_TRUE(SameBytes("##der Hund *de1 8 * \nEND_OF_FILE\n", ReadFileBytes("lomek_dico")));
  EXPECT_TRUE(asked.empty());
}

}  // namespace

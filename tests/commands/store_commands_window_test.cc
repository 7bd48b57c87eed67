// "!dico" and "!synchro" typed into the command entry of the real main
// window: the store is started as the program starts it, and the page that
// follows, the dialogs and the files are read back.
#include "commands/command_entry.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/dialogs.h"
#include "drill/answer.h"
#include "drill/card_pane.h"
#include "drill/card_side.h"
#include "store/stat_line.h"
#include "support/gui_support.h"
#include "support/test_support.h"

namespace {

constexpr const char* kConf =
    "Which_lesson :>\n"
    "   lessons/de.txt lessons/es.txt\n"
    "<:\n";
constexpr const char* kGerman = "!# de1\n# der Hund * noun\nQ> der Hund\nR> the dog\n";
constexpr const char* kSpanish = "!# es1\n# el perro * noun\nQ> el perro\nR> the dog\n";

// The shared window fixture, started on the two lessons above with the
// sound off; the record question is answered "no", every other box "ok".
class StoreCommandsWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    mkdir("lessons", 0755);
    WriteFileBytes("lomek.conf", kConf);
    WriteFileBytes("lessons/de.txt", kGerman);
    WriteFileBytes("lessons/es.txt", kSpanish);
    RestartLomek();
    book = &start_->book;
    HANDLE_PENDING_EVENTS();
    SET_DIALOG_RESPONDER([this](const Dialog_request& request) {
      asked.push_back(request);
      return request.kind == Dialog_kind::question_record ? Dialog_answer::no : Dialog_answer::ok;
    });
  }

  void BeforeWindow() override { start_->book.sound = 0; }

  void Type(const std::string& utf8) {
    gtk_entry_set_text(GTK_ENTRY(book->entry_book), utf8.c_str());
    gtk_widget_activate(book->entry_book);
    HANDLE_PENDING_EVENTS();
  }

  void Press(int button) {
    GdkEventButton event = {};
    event.type = GDK_BUTTON_PRESS;
    event.button = static_cast<guint>(button);
    callback_ok_nok(book->Button1, &event, book);
    HANDLE_PENDING_EVENTS();
  }

  std::string Joined() {
    std::string out;
    for (int i = 0; i < book->nb_line; i++) out += std::string(gtk_label_get_text(GTK_LABEL(book->wbutton[i]))) + "|";
    return out;
  }

  // The started book (WindowTest::book() under the name these tests use).
  Trf_book* book = nullptr;
  std::vector<Dialog_request> asked;
};

TEST_F(StoreCommandsWindowTest, DicoDuringADrillWritesTheDictionaryAndOffersTheLessonAgain) {
  Type("2");
  Press(1);
  Press(1);
  ASSERT_EQ(3, book->start_lesson);
  Type("!dico");
  // The drill is offered for recording first, then the export runs.
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ(Dialog_kind::question_record, asked[0].kind);
  EXPECT_TRUE(SameBytes("##der Hund *de1 8 * noun \n##el perro *es1 8 * noun \nEND_OF_FILE\n",
                        ReadFileBytes("lomek_dico")));
  EXPECT_EQ(2, book->ilesson);
  EXPECT_EQ(1, book->start_lesson);
  EXPECT_NE(std::string::npos, Joined().find("|Dictionary file ./lomek_dico : DONE,|")) << Joined();
  // The lesson given up by the export loads again.
  Press(1);
  Press(1);
  EXPECT_EQ(3, book->start_lesson);
  EXPECT_EQ(1, book->t_posit->nb_posit);
}

TEST_F(StoreCommandsWindowTest, SynchroMergesAndReportsOnTheCheckPage) {
  mkdir("other", 0777);
  const std::string mine = ReadFileBytes("IDX1/idx1_de.txt");
  std::string theirs = mine;
  const std::string empty = std::string(kEmptyStatLine) + "\r\n";
  theirs.replace(theirs.find(empty), empty.size(), STAT_LINE_FROM_VALUES(4, 1, 300, 200) + "\r\n");
  WriteFileBytes("other/idx1_de.txt", theirs);

  Type("!synchro other");
  ASSERT_EQ(2u, asked.size());
  EXPECT_EQ(0u, asked[0].text.find("Synchronize whole data base. \nLook at file lomek_log"));
  EXPECT_EQ("Synchronize whole data base. \n1 statistics file merged with those of ./other/ (1 entry):\n"
            "  ./IDX1/idx1_de.txt : 1 entry\n"
            "Left as they were, without a file in ./other/:\n"
            "  ./IDX1/idx1_es.txt\n",
            asked[1].text);
  const std::string merged = ReadFileBytes("IDX1/idx1_de.txt");
  EXPECT_NE(std::string::npos, merged.find(STAT_LINE_FROM_VALUES(4, 1, 300, 200) + "\r\n" +
                                           STAT_LINE_FROM_VALUES(0, 0, 0, 0) + "\r\n"))
      << Printable(merged);
  EXPECT_TRUE(SameBytes(mine, ReadFileBytes("IDX1/cpy_idx1_de.txt")));
  EXPECT_EQ(1, book->ilesson);
  EXPECT_NE(std::string::npos, Joined().find("|Check and correct data base : DONE,|")) << Joined();
}

TEST_F(StoreCommandsWindowTest, SynchroOfTheStoreItselfChangesNothing) {
  const std::string mine = ReadFileBytes("IDX1/idx1_de.txt");
  Type("!synchro IDX1");
  ASSERT_EQ(1u, asked.size());
  EXPECT_NE(std::string::npos, asked[0].text.find("is the statistics directory itself."));
  EXPECT_TRUE(SameBytes(mine, ReadFileBytes("IDX1/idx1_de.txt")));
  EXPECT_FALSE(FileExists("IDX1/cpy_idx1_de.txt"));
}

TEST_F(StoreCommandsWindowTest, AMaintenanceCommandThatFailsIsNotReportedDone) {
  struct Case {
    const char* command;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      // The statistics directory itself is refused.
      {"!synchro IDX1", [] {}},
      // lomek_dico cannot be replaced: a directory holds its name.
      {"!dico", [] { mkdir("lomek_dico", 0755); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    c.prepare();
    asked.clear();
    Type(c.command);
    EXPECT_FALSE(asked.empty()) << "a box says why";
    EXPECT_NE(std::string::npos, Joined().find("|Not done: see the message box,|")) << Joined();
    EXPECT_EQ(std::string::npos, Joined().find("DONE,")) << Joined();
  }
}

}  // namespace

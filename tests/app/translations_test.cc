// The texts a person reads, in the user's language: the catalogues of the
// build tree under en_US.UTF-8 and fr_FR.UTF-8, and every text as it always
// was in the C locale or a locale without a catalogue; in the real window,
// the record question (text and buttons), a message box, an error box, the
// progress line, the card pane's pages, the drill row's buttons and
// tooltips, !help and the !stat picture.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/dialogs.h"
#include "app/dialogs_gtk.h"
#include "commands/command_entry.h"
#include "commands/stat_picture.h"
#include "drill/drill_progress.h"
#include "drill/lesson_flow.h"
#include "schedule/store_stats.h"
#include "support/gui_support.h"
#include "support/translation_support.h"
#include "util/encoding.h"
#include "util/i18n.h"
#include "util/line_reader.h"

namespace {

constexpr const char* kEnglish = "en_US.UTF-8";
constexpr const char* kFrench = "fr_FR.UTF-8";

// Words of the program's English texts that no French text holds, and
// words of its French texts that no English text holds.
const std::vector<std::string> kEnglishWords = {
    "the",     "of",      "lesson",  "answered", "answer", "answers",  "right",    "wrong",   "entry",
    "entries", "Confirm", "display", "drill",    "Response", "Sound",  "words",    "run",     "Record",
    "Yes",     "No",      "Cancel",  "not",      "cannot", "Cannot",   "file",     "day",     "today",
    "error",   "never",   "Space",   "next",     "command", "Progress", "Entries", "Answers", "Every",
    "recorded", "Look",   "details", "statistics", "written", "Reset", "history", "Check",   "correct",
    "unknown", "back",    "former"};
const std::vector<std::string> kFrenchWords = {
    "leçon",  "Voulez", "vous",    "enregistrer", "Aucun",  "mot",    "retour",   "ancienne", "RAZ",
    "réponse", "réponses", "séance", "juste",     "justes", "fausse", "fausses",  "Oui",      "Non",
    "Annuler", "fichier", "Impossible", "Vérification", "inconnu", "aujourd'hui", "entrées"};

Trf_drill_tally Tally(int answered, int right, int wrong) {
  Trf_drill_tally t;
  t.answered = answered;
  t.right = right;
  t.wrong = wrong;
  return t;
}

TEST(Translations, TheCLocaleAndALocaleWithoutCatalogueKeepEveryTextAsItWas) {
  for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    Messages_in messages(locale);
    ASSERT_TRUE(messages.ok());
    EXPECT_EQ("Voulez-vous enregistrer la le\xE7on 3 ?", RECORD_QUESTION_TEXT(3));
    EXPECT_EQ("1 answer", ANSWERS_TEXT(1));
    EXPECT_EQ("0 answers", ANSWERS_TEXT(0));
    EXPECT_EQ("2 answered: 1 right, 1 wrong", RECORD_TALLY_TEXT(Tally(2, 1, 1)));
    EXPECT_EQ("Reading of x.txt stopped after " + std::to_string(LINES_GUARD()) +
                  " lines: the lines after them are not read.\n",
              LINES_GUARD_TEXT("x.txt"));
    EXPECT_EQ(0u, LOMEK_USAGE().find("Usage: lomek.x\n       lomek.x --help | --version\n"));
    EXPECT_STREQ("RAZ ?", _("RAZ ?"));
  }
}

TEST(Translations, EachCatalogueSpeaksItsLanguageWithItsPlurals) {
  struct Case {
    const char* locale;
    const char* question;  // CP1252
    const char* one_answer;
    const char* two_answers;
    const char* no_answer;
    const char* tally;  // CP1252
    const char* usage_start;
    const char* raz;
  };
  const Case cases[] = {
      {kEnglish, "Record lesson 1?", "1 answer", "2 answers", "0 answers", "2 answered: 1 right, 1 wrong",
       "Usage: lomek.x\n", "Reset history\xE2\x80\xA6"},
      // French keeps its own question; French counts 0 and 1 alike.
      {kFrench, "Voulez-vous enregistrer la le\xE7on 1 ?", "1 r\xC3\xA9ponse", "2 r\xC3\xA9ponses",
       "0 r\xC3\xA9ponse", "2 r\xE9ponses : 1 juste, 1 fausse", "Utilisation : lomek.x\n", "RAZ ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    Messages_in messages(c.locale);
    SKIP_WITHOUT_LOCALE(messages, c.locale);
    EXPECT_EQ(c.question, RECORD_QUESTION_TEXT(1));
    EXPECT_EQ(c.one_answer, ANSWERS_TEXT(1));
    EXPECT_EQ(c.two_answers, ANSWERS_TEXT(2));
    EXPECT_EQ(c.no_answer, ANSWERS_TEXT(0));
    EXPECT_EQ(c.tally, RECORD_TALLY_TEXT(Tally(2, 1, 1)));
    EXPECT_EQ(0u, LOMEK_USAGE().find(c.usage_start)) << LOMEK_USAGE();
    EXPECT_STREQ(c.raz, _("RAZ ?"));
  }
}

TEST(Translations, TheProgramAnswersHelpInTheLanguageOfItsEnvironment) {
  // lomek.x finds the catalogues of its build tree beside it.
  const std::string program = std::string(getenv("LOMEK_BINARY_DIR")) + "/lomek.x --help";
  struct Case {
    const char* locale;
    const char* first_line;
  };
  for (const Case& c : {Case{"C", "Usage: lomek.x\n"}, Case{kEnglish, "Usage: lomek.x\n"},
                        Case{kFrench, "Utilisation : lomek.x\n"}}) {
    SCOPED_TRACE(c.locale);
    Messages_in messages(c.locale);
    SKIP_WITHOUT_LOCALE(messages, c.locale);
    FILE* out = popen(program.c_str(), "r");
    ASSERT_NE(nullptr, out);
    char line[256] = {0};
    ASSERT_NE(nullptr, fgets(line, sizeof line, out));
    EXPECT_EQ(0, pclose(out));
    EXPECT_EQ(c.first_line, std::string(line));
  }
}

// The window under one language: the dialogs answered by the fixture's
// responder, the record question also shown for real so that its buttons
// can be read.
class TranslatedWindow : public WindowTest {
 protected:
  void TearDown() override {
    WindowTest::TearDown();
    messages_.reset();
  }
  // Messages in `locale` from now on; false (the test skips) when the
  // locale is not generated.
  bool Speak(const char* locale) {
    messages_.reset();
    messages_ = std::make_unique<Messages_in>(locale);
    return messages_->ok();
  }
  std::string Line() { return gtk_label_get_text(GTK_LABEL(book().progress_label)); }
  // The pane's lines less the lines of the lessons' own texts.
  std::string OwnPaneText() {
    std::string text;
    for (const std::string& line : Pane()) {
      bool lessons_own = false;
      for (const Test_lesson& l : THREE_LESSONS()) {
        if (!line.empty() && l.text.find(line) != std::string::npos) lessons_own = true;
      }
      if (!lessons_own) text += line + "\n";
    }
    return text;
  }
  // The labels of the record question's buttons as GTK shows them for
  // `request`; the question is then closed (Cancel: the drill stays).
  std::vector<std::string> RecordButtons(const Dialog_request& request) {
    struct Seen {
      std::vector<std::string> labels;
      int tries = 0;
    } seen;
    g_timeout_add(
        10,
        [](gpointer data) -> gboolean {
          Seen* s = static_cast<Seen*>(data);
          GList* windows = gtk_window_list_toplevels();
          GtkWidget* dialog = nullptr;
          for (GList* w = windows; w != nullptr; w = w->next) {
            if (GTK_IS_DIALOG(w->data) && GTK_WIDGET_MAPPED(GTK_WIDGET(w->data))) dialog = GTK_WIDGET(w->data);
          }
          g_list_free(windows);
          if (dialog == nullptr) return ++s->tries < 1000;
          GList* buttons = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))));
          for (GList* b = buttons; b != nullptr; b = b->next) {
            if (GTK_IS_BUTTON(b->data)) s->labels.push_back(gtk_button_get_label(GTK_BUTTON(b->data)));
          }
          g_list_free(buttons);
          // The action area lists them from the last one added.
          std::reverse(s->labels.begin(), s->labels.end());
          gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
          return FALSE;
        },
        &seen);
    EXPECT_EQ(Dialog_answer::closed, GTK_DIALOG_PRESENTER(&book(), request));
    return seen.labels;
  }
  // The first page of lesson 1, then its drill with two cards marked: one
  // right, one wrong.
  void DrillTwoCards() {
    Press(1);
    Press(1);
    ASSERT_EQ(kStageDrill, book().start_lesson);
    for (int button : {1, 3}) {
      Press(1);
      Press(button);
    }
  }

  std::unique_ptr<Messages_in> messages_;
};

TEST_F(TranslatedWindow, TheRecordQuestionAMessageBoxAndTheProgressLineSpeakTheUsersLanguage) {
  struct Case {
    const char* locale;
    const char* page_line;          // the progress line at the first page (UTF-8)
    const char* question;           // CP1252, as the responder sees it
    const char* tally;              // CP1252
    std::vector<std::string> buttons;  // UTF-8
    const char* alias_box;          // CP1252: "!ccdb xyz", an alias that no lesson has
    const char* done_line;          // UTF-8: the page after it
    const char* back_line;          // UTF-8
  };
  const Case cases[] = {
      {"C", "de: 3 entries \xC2\xB7 Space: go on \xC2\xB7 PgDn next lesson \xC2\xB7 Ctrl+L command",
       "Voulez-vous enregistrer la le\xE7on 1 ?", "2 answered: 1 right, 1 wrong", {"_No", "_Yes", "RAZ ?", "Cancel"},
       "Check and correct single lesson data base. \nalias xyz is unknown.\nLook at file lomek_log for details.\n",
       "Check and correct data base : DONE,", "retour ancienne le\xC3\xA7on :"},
      {kEnglish, "de: 3 entries \xC2\xB7 Space: go on \xC2\xB7 PgDn next lesson \xC2\xB7 Ctrl+L command",
       "Record lesson 1?", "2 answered: 1 right, 1 wrong", {"_No", "_Yes", "Reset history\xE2\x80\xA6", "Cancel"},
       "Check and correct single lesson data base. \nalias xyz is unknown.\nLook at file lomek_log for details.\n",
       "Check and correct data base : DONE,", "back to the former lesson:"},
      {kFrench,
       "de : 3 entr\xC3\xA9" "es \xC2\xB7 Espace : continuer \xC2\xB7 PgSuiv le\xC3\xA7on suivante \xC2\xB7 Ctrl+L commande",
       "Voulez-vous enregistrer la le\xE7on 1 ?", "2 r\xE9ponses : 1 juste, 1 fausse",
       {"_Non", "_Oui", "RAZ ?", "Annuler"},
       "V\xE9rification et correction de la base d'une le\xE7on. \nL'alias xyz est inconnu.\nVoir le fichier "
       "lomek_log pour les d\xE9tails.\n",
       "V\xC3\xA9rification et correction de la base : FAIT,", "retour ancienne le\xC3\xA7on :"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    if (!Speak(c.locale)) GTEST_SKIP() << LOCALE_MISSING_TEXT(c.locale);
    StartLomek();
    EXPECT_EQ(c.page_line, Line());

    asked_.clear();
    RUN_COMMAND_TEXT("!ccdb xyz", &book());
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ(Dialog_kind::message_warning, asked_[0].kind);
    EXPECT_EQ(c.alias_box, asked_[0].text) << Printable(asked_[0].text);
    EXPECT_TRUE(PaneHas(c.done_line)) << PaneText();
    EXPECT_TRUE(PaneHas(c.back_line)) << PaneText();

    RUN_COMMAND_TEXT("1", &book());
    DrillTwoCards();
    asked_.clear();
    answer_ = Dialog_answer::closed;
    gtk_button_clicked(GTK_BUTTON(DrillButton(_("Next"))));
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ(Dialog_kind::question_record, asked_[0].kind);
    EXPECT_EQ(c.question, asked_[0].text) << Printable(asked_[0].text);
    EXPECT_EQ(c.tally, asked_[0].secondary) << Printable(asked_[0].secondary);
    EXPECT_EQ(c.buttons, RecordButtons(asked_[0]));
    EXPECT_EQ(kStageDrill, book().start_lesson) << "Cancel keeps the drill";
  }
}

TEST_F(TranslatedWindow, NoEnglishUnderFrenchAndNoFrenchUnderEnglish) {
  struct Case {
    const char* locale;
    const std::vector<std::string>* foreign;  // the other language's words
  };
  for (const Case& c : {Case{kFrench, &kEnglishWords}, Case{kEnglish, &kFrenchWords}}) {
    SCOPED_TRACE(c.locale);
    if (!Speak(c.locale)) GTEST_SKIP() << LOCALE_MISSING_TEXT(c.locale);
    // Every text the program itself shows, one a line, UTF-8.
    std::string shown;
    StartLomek();
    shown += OwnPaneText() + Line() + "\n";
    // The drill row's labels and tooltips.
    GList* row = gtk_container_get_children(GTK_CONTAINER(gtk_widget_get_parent(book().Button1)));
    for (GList* w = row; w != nullptr; w = w->next) {
      if (!GTK_IS_BUTTON(w->data)) continue;
      shown += ButtonLabel(GTK_WIDGET(w->data)) + "\n";
      gchar* tip = gtk_widget_get_tooltip_text(GTK_WIDGET(w->data));
      if (tip != nullptr) shown += std::string(tip) + "\n";
      g_free(tip);
    }
    g_list_free(row);
    Press(1);
    shown += OwnPaneText() + Line() + "\n";
    // The drill: its cards' bookkeeping lines, questions and responses.
    Press(1);
    for (int button : {1, 3, 1}) {
      shown += OwnPaneText() + Line() + "\n";
      Press(1);
      shown += OwnPaneText() + Line() + "\n";
      Press(button);
    }
    // The record question, and the error box of a recording that fails.
    ASSERT_EQ(0, rename("IDX1/idx1_de.txt", "idx1_de.away"));
    asked_.clear();
    answer_ = Dialog_answer::yes;
    gtk_button_clicked(GTK_BUTTON(DrillButton(_("Next"))));
    ASSERT_EQ(2u, asked_.size());
    EXPECT_EQ(Dialog_kind::message_error, asked_[1].kind);
    for (const Dialog_request& r : asked_) shown += UTF8_FROM_CP1252(r.text + "\n" + r.secondary) + "\n";
    for (const std::string& label : RecordButtons(asked_[0])) shown += label + "\n";
    shown += Line() + "\n";
    ASSERT_EQ(0, rename("idx1_de.away", "IDX1/idx1_de.txt"));
    answer_ = Dialog_answer::no;
    gtk_button_clicked(GTK_BUTTON(DrillButton(_("Next"))));
    shown += OwnPaneText() + Line() + "\n";
    // !help's page without a help file, and an unknown command's page.
    RUN_COMMAND_TEXT("!help", &book());
    shown += OwnPaneText();
    RUN_COMMAND_TEXT("xyz", &book());
    shown += OwnPaneText() + Line() + "\n";
    // The !stat picture's texts.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kStatPictureWidth, 2000);
    cairo_t* cr = cairo_create(surface);
    std::vector<Trf_drawn_text> texts;
    DRAW_STAT_FIGURES(cr, STAT_FIGURES(&book()), kStatPictureWidth, &texts);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    ASSERT_FALSE(texts.empty());
    for (const Trf_drawn_text& t : texts) shown += t.text + "\n";

    const std::vector<std::string> found = WORDS_FOUND(shown, *c.foreign);
    if (getenv("LOMEK_SHOW_TEXTS") != nullptr) std::fputs(shown.c_str(), stderr);
    EXPECT_TRUE(found.empty()) << "foreign words:" << ::testing::PrintToString(found) << "\nin:\n" << shown;
  }
}

}  // namespace

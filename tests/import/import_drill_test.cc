// Word lists imported into a store, lomek started on that store as the
// import left it, and the imported lessons drilled in the real window: a
// CSV list with accents, quotes and tags, recorded; an exported list with
// HTML and a sound, whose sides keep their lines.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "import/import_list.h"
#include "store/stat_line.h"
#include "support/gui_support.h"
#include "util/day_number.h"

namespace {

using ImportedLessonWindow = WindowTest;

int ImportQuietly(const std::string& list, const std::string& store) {
  Import_request request;
  request.list = list;
  request.store = store;
  FILE* quiet = tmpfile();
  const int status = IMPORT_WORD_LIST(request, quiet, stderr);
  fclose(quiet);
  return status;
}

TEST_F(ImportedLessonWindow, AnImportedListIsDrilledAndRecorded) {
  SKIP_WITHOUT_DISPLAY();
  // The store as the launcher lays it out: a lomek.conf with comments and
  // the lesson list's end marker, one lesson.
  ASSERT_EQ(0, mkdir("lessons", 0755));
  WriteFileBytes("lessons/de.txt", "!# de\n####### German\nWords.\n#######\n\n# der Hund *\nQ> der Hund\nR> the dog\n");
  WriteFileBytes("lomek.conf", "# lomek window test\n# The lessons.\nWhich_lesson :>\n   lessons/de.txt\n<:\n");
  // CSV quotes around a comma and doubled quotes; UTF-8 accents; tags.
  WriteFileBytes(dir_.file("fr.csv"),
                 "# French, imported\n"
                 "\"l'\xC3\xA9t\xC3\xA9, enfin\",\"the \"\"summer\"\", at last\",season noun\n"
                 "la for\xC3\xAAt,the forest,nature\n");
  ASSERT_EQ(0, ImportQuietly(dir_.file("fr.csv"), dir_.path()));
  const std::string lesson = ReadFileBytes(dir_.file("lessons/fr.txt"));
  EXPECT_NE(std::string::npos, lesson.find("# l'\xC3\xA9t\xC3\xA9, enfin * season noun\n")) << lesson;

  // lomek started on the store as the import left it: the new lesson is
  // lesson 2, and its alias opens it.
  RestartLomek();
  ASSERT_EQ(2, book().nbt_lesson);
  gtk_entry_set_text(GTK_ENTRY(book().entry_book), "fr");
  gtk_widget_activate(book().entry_book);
  ASSERT_TRUE(POLL_UNTIL([&] { return book().ilesson == 2; })) << PaneText();
  EXPECT_TRUE(PaneHas("fr")) << PaneText();  // the alias from the list's name
  Press(1);
  Press(1);
  ASSERT_EQ(3, book().start_lesson) << PaneText();
  const int entry = book().QR_no;
  ASSERT_TRUE(entry == 1 || entry == 2) << entry;
  const std::vector<std::string> question = {"l'\xC3\xA9t\xC3\xA9, enfin", "la for\xC3\xAAt"};
  const std::vector<std::string> response = {"the \"summer\", at last", "the forest"};
  // Both sides of the card, accents and quotes as written in the list.
  Press(1);
  EXPECT_TRUE(PaneHas(question[entry - 1])) << PaneText();
  EXPECT_TRUE(PaneHas(response[entry - 1])) << PaneText();
  Press(1);  // right
  EXPECT_EQ(1, book().t_posit->QRcum_nb[entry]);

  answer_ = Dialog_answer::yes;
  gtk_button_clicked(GTK_BUTTON(DrillButton("Next")));
  ASSERT_EQ(1u, asked_.size());
  EXPECT_EQ(Dialog_kind::question_record, asked_[0].kind);
  const std::string stats = Stats("fr.txt");
  EXPECT_NE(std::string::npos, stats.find(STAT_LINE_FROM_VALUES(1, 0, DIFF_JOUR(), 0) + "\r\n")) << Printable(stats);
  // The tags of the list are the entries' tags.
  EXPECT_NE(std::string::npos, stats.find("season noun")) << Printable(stats);
}

TEST_F(ImportedLessonWindow, AnExportedListKeepsTheLinesOfItsSides) {
  SKIP_WITHOUT_DISPLAY();
  WriteFileBytes("lomek.conf", "# lomek window test\nWhich_lesson :>\n<:\n");
  WriteFileBytes(dir_.file("it.txt"),
                 "#separator:tab\n#html:true\n#tags column:3\n"
                 "la <b>casa</b> [sound:casa.wav]\tthe house<br>the home\tnoun\n");
  ASSERT_EQ(0, ImportQuietly(dir_.file("it.txt"), dir_.path()));
  RestartLomek();
  ASSERT_EQ(1, book().nbt_lesson);
  Press(1);
  Press(1);
  ASSERT_EQ(3, book().start_lesson) << PaneText();
  // No sound file: the card asks with its text, and the name is shown.
  EXPECT_TRUE(PaneHas("casa.wav")) << PaneText();
  EXPECT_TRUE(PaneHas("la casa")) << PaneText();
  Press(1);
  EXPECT_TRUE(PaneHas("the house")) << PaneText();
  EXPECT_TRUE(PaneHas("the home")) << PaneText();
}

}  // namespace

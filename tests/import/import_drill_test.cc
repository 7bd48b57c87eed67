// A word list with accents, quotes and tags imported, lomek started on the
// lesson made of it in the real window, and one entry drilled and recorded.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "import/word_list.h"
#include "store/stat_line.h"
#include "support/gui_support.h"
#include "util/day_number.h"

namespace {

using ImportedLessonWindow = WindowTest;

TEST_F(ImportedLessonWindow, AnImportedListIsDrilledAndRecorded) {
  SKIP_WITHOUT_DISPLAY();
  // CSV quotes around a comma and doubled quotes; UTF-8 accents; tags.
  WriteFileBytes(dir_.file("fr.csv"),
                 "# French, imported\n"
                 "\"l'\xC3\xA9t\xC3\xA9, enfin\",\"the \"\"summer\"\", at last\",season noun\n"
                 "la for\xC3\xAAt,the forest,nature\n");
  ASSERT_EQ(0, system("mkdir -p lessons"));
  FILE* quiet = tmpfile();
  ASSERT_EQ(0, IMPORT_WORD_LIST(dir_.file("fr.csv"), "lessons/fr.txt", quiet, stderr));
  fclose(quiet);
  const std::string lesson = ReadFileBytes(dir_.file("lessons/fr.txt"));
  EXPECT_NE(std::string::npos, lesson.find("# l'\xC3\xA9t\xC3\xA9, enfin * season noun\n")) << lesson;

  StartLomek({{"lessons/fr.txt", lesson}});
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

}  // namespace

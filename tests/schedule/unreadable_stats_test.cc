// A statistics file that opens but cannot be read (here a directory in its
// place) is passed over as one that cannot be opened, by every walk that
// reads it whole: the special lessons and the tag list here, the lesson
// load in lesson_load_test.
#include "app/lomek_0.h"
#include "schedule/special_lessons.h"
#include "schedule/tag_list.h"
#include "support/special_store.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UnreadableStatistics, ASpecialLessonPassesTheLessonOver) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, {{"l1.txt", "a1", {Fresh("A ")}}, {"l2.txt", "a2", {Fresh("B ")}}});
  ReplaceByDirectory(s.stats_paths[0]);
  NEW_WORDS_LESSON(&s.book);
  EXPECT_EQ("a2/B", JoinKeys(RankedKeys(s, kSensQR)));
  const std::string log = CloseSpecialLog(s);
  EXPECT_NE(std::string::npos,
            log.find("NEW_WORDS_LESSON cannot open statistics file ./IDX1/idx1_l1.txt of lesson 1 : lesson passed over \n"))
      << log;
}

TEST(UnreadableStatistics, TheTagListPassesTheLessonOver) {
  TempDir dir(true);
  Special_store s;
  MakeSpecialStore(s, {{"l1.txt", "a1", {Fresh("A ", " noun")}}, {"l2.txt", "a2", {Fresh("B ", " verb")}}});
  ReplaceByDirectory(s.stats_paths[0]);
  EXPECT_EQ(1, TAG_LIST(&s.book, {}));
  EXPECT_TRUE(SameBytes("!   * verb * nb=1  QR=0  RQ=0 \n", ReadFileBytes("lomek_ltag")));
  const std::string log = CloseSpecialLog(s);
  EXPECT_NE(std::string::npos,
            log.find("DICO_TAGS cannot open statistics file ./IDX1/idx1_l1.txt of lesson 1 : lesson passed over \n"))
      << log;
}

}  // namespace

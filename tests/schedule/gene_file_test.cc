// A generated lesson file that cannot be written whole (a full disk, a
// name taken by a directory) gives no lesson: nothing is drilled, the user
// is told in a message box naming the file, and a cut file is never read
// back.
#include "schedule/lesson_load.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "schedule/special_lessons.h"
#include "schedule/worst_lessons.h"
#include "support/drill_store.h"
#include "support/special_store.h"
#include "support/test_support.h"
#include "util/day_number.h"

namespace {

// A device on which every write fails for want of space.
constexpr const char* kFullDevice = "/dev/full";

const long T = static_cast<long>(DIFF_JOUR());

// How the generated file is kept from being written.
enum class Block { none, full_disk, directory };

void BLOCK_GENE(const char* gene, Block block) {
  if (block == Block::full_disk) {
    ASSERT_EQ(0, symlink(kFullDevice, gene)) << gene;
  }
  if (block == Block::directory) {
    ASSERT_EQ(0, mkdir(gene, 0755)) << gene;
  }
}

std::string NotWritten(const char* gene, const char* cause) {
  return std::string("Cannot write ") + gene + " (" + cause + "): the lesson cannot be drilled.";
}

// Answers and keeps every dialog asked while it lives.
struct Dialog_log {
  std::vector<Dialog_request> asked;
  Dialog_log() {
    SET_DIALOG_RESPONDER([this](const Dialog_request& r) {
      asked.push_back(r);
      return Dialog_answer::ok;
    });
  }
  ~Dialog_log() { SET_DIALOG_RESPONDER({}); }
};

struct Case {
  const char* what;
  Block block;
  const char* cause;  // strerror text; null when the file is written
};

const Case kCases[] = {
    {"written", Block::none, nullptr},
    {"full disk", Block::full_disk, "No space left on device"},
    {"directory in the way", Block::directory, "Is a directory"},
};

TEST(GeneratedFile, APlainLessonWhoseFileCannotBeWrittenIsNotLoaded) {
  if (access(kFullDevice, W_OK) != 0) GTEST_SKIP() << "no full device";
  for (const Case& c : kCases) {
    TempDir dir(true);
    Drill_store s;
    MakeDrillStore(s);
    BLOCK_GENE("idx1_gene", c.block);
    Dialog_log dialogs;
    const bool loaded = INIT_LESSON(1, &s.book);
    const std::string log = CloseLog(s);
    if (c.cause == nullptr) {
      EXPECT_TRUE(loaded) << c.what;
      EXPECT_EQ(4, s.posit.nb_posit) << c.what;
      EXPECT_TRUE(dialogs.asked.empty()) << c.what;
      continue;
    }
    EXPECT_FALSE(loaded) << c.what;
    EXPECT_EQ(0, s.posit.nb_posit) << c.what;
    EXPECT_EQ(-1, s.posit.QRord_posit[1]) << c.what;
    EXPECT_EQ(nullptr, s.book.fp_gene) << c.what;
    ASSERT_EQ(1u, dialogs.asked.size()) << c.what;
    EXPECT_EQ(Dialog_kind::message_error, dialogs.asked[0].kind) << c.what;
    EXPECT_EQ(NotWritten("./idx1_gene", c.cause), dialogs.asked[0].text) << c.what;
    EXPECT_NE(std::string::npos, log.find(NotWritten("./idx1_gene", c.cause) + " \n")) << c.what << "\n" << log;
    EXPECT_EQ(std::string::npos, log.find("INIT_LESSON of lesson 1 done")) << c.what;
  }
}

// A generated file left by an earlier load is written anew whatever it held,
// keeps its permission bits, and a second name of it sees the new bytes, as
// with a file opened for writing in place.
TEST(GeneratedFile, AFileLeftByAnEarlierLoadIsWrittenAnewWithItsBits) {
  std::string fresh;
  {
    TempDir dir(true);
    Drill_store s;
    MakeDrillStore(s);
    ASSERT_TRUE(INIT_LESSON(1, &s.book));
    CloseLog(s);
    fresh = ReadFileBytes("idx1_gene");
  }
  ASSERT_FALSE(fresh.empty());
  struct Left {
    const char* what;
    mode_t mode;
    bool second_name;
  };
  const Left cases[] = {
      {"private", 0600, false},
      {"readable by all", 0644, false},
      {"with a second name", 0640, true},
  };
  for (const Left& c : cases) {
    TempDir dir(true);
    Drill_store s;
    MakeDrillStore(s);
    WriteFileBytes("idx1_gene", std::string(3 * fresh.size(), 'x') + "\n");
    ASSERT_EQ(0, chmod("idx1_gene", c.mode)) << c.what;
    if (c.second_name) {
      ASSERT_EQ(0, link("idx1_gene", "gene_link")) << c.what;
    }
    ASSERT_TRUE(INIT_LESSON(1, &s.book)) << c.what;
    CloseLog(s);
    EXPECT_EQ(fresh, ReadFileBytes("idx1_gene")) << c.what;
    struct stat st;
    ASSERT_EQ(0, stat("idx1_gene", &st)) << c.what;
    EXPECT_EQ(c.mode, st.st_mode & 07777) << c.what;
    if (c.second_name) {
      EXPECT_EQ(fresh, ReadFileBytes("gene_link")) << c.what;
    }
  }
}

// Two lessons: answered entries for the worst lessons (three candidates, so
// that they are ranked and the file is read back) and one new entry.
std::vector<Special_lesson> SmallStore() {
  Special_lesson l1{"l1.txt", "a1", {}};
  l1.entries.push_back({"A ", "", Stats(3, 1, T - 10, T - 20), NoStats()});
  l1.entries.push_back({"B ", "", Stats(1, 2, T - 5, T - 30), NoStats()});
  l1.entries.push_back(Fresh("N "));
  Special_lesson l2{"l2.txt", "a2", {}};
  l2.entries.push_back({"C ", "", Stats(2, 2, T - 3, T - 40), NoStats()});
  return {l1, l2};
}

TEST(GeneratedFile, ASpecialLessonWhoseFileCannotBeWrittenIsEmpty) {
  if (access(kFullDevice, W_OK) != 0) GTEST_SKIP() << "no full device";
  struct Generator {
    const char* what;
    std::function<void(Trf_book*)> run;
    int entries;  // when the file is written
  };
  const Generator generators[] = {
      {"!new", [](Trf_book* b) { NEW_WORDS_LESSON(b); }, 1},
      {"!worst", [](Trf_book* b) { WORST_WORDS_LESSON(kWorstScore, b); }, 3},
      {"!tag", [](Trf_book* b) { WORST_TAG_LESSON("", b); }, 3},
  };
  for (const Generator& g : generators) {
    for (const Case& c : kCases) {
      const std::string what = std::string(g.what) + ", " + c.what;
      TempDir dir(true);
      Special_store s;
      MakeSpecialStore(s, SmallStore());
      BLOCK_GENE("idx2_gene", c.block);
      Dialog_log dialogs;
      g.run(&s.book);
      const std::string log = CloseSpecialLog(s);
      EXPECT_EQ(nullptr, s.book.fp_gene) << what;
      if (c.cause == nullptr) {
        EXPECT_EQ(g.entries, s.posit.nb_posit) << what;
        EXPECT_TRUE(dialogs.asked.empty()) << what;
        continue;
      }
      EXPECT_EQ(0, s.posit.nb_posit) << what;
      EXPECT_EQ(-1, s.posit.QRord_posit[1]) << what;
      ASSERT_EQ(1u, dialogs.asked.size()) << what;
      EXPECT_EQ(Dialog_kind::message_error, dialogs.asked[0].kind) << what;
      EXPECT_EQ(NotWritten("./idx2_gene", c.cause), dialogs.asked[0].text) << what;
      EXPECT_NE(std::string::npos, log.find(NotWritten("./idx2_gene", c.cause) + " \n")) << what << "\n" << log;
    }
  }
}

}  // namespace

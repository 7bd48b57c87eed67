// Synchronisation of two stores built from the same lessons: the merge of
// each entry's values, the path given by the user, the refusal of the store
// itself, the damaged files of the other store that are passed over, and
// the stops that leave the local file whole.
#include "store/synchro.h"

#include "app/dialogs.h"
#include "store/index_build.h"
#include "store/stat_line.h"
#include "util/replace_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kSeparator = std::string(53, '#') + "\r\n";

std::string Stat(long f1, long f2, long f3, long f4) { return STAT_LINE_FROM_VALUES(f1, f2, f3, f4) + "\r\n"; }
const std::string kEmpty = "            ;            ;            ;            ;\r\n";

const char* const kGermanLesson =
    "!# de1\n"
    "# der Hund * Q1\n"
    "Q> der Hund\nR> the dog\n"
    "# die Katze *\n"
    "Q> die Katze\nR> the cat\n"
    "# das Haus *\n"
    "Q> das Haus\nR> the house\n"
    "## el gato *es1\n"
    "# der Baum *\n"
    "Q> der Baum\nR> the tree\n";
const char* const kSpanishLesson = "!# es1\n# el gato *\nQ> el gato\nR> the cat\n";

// The lesson copy as win_file writes it.
std::string CopyOf(const std::string& lesson) {
  std::string copy;
  for (char c : lesson) {
    if (c == '\n') copy += '\r';
    copy += c;
  }
  return copy;
}

std::string At(const std::string& copy, const std::string& head) { return std::to_string(copy.find(head)); }

// Store A (./IDX1): der Hund, die Katze and der Alt, which the lesson no
// longer has. Store B (./B/IDX1): das Haus, der Hund and der Fisch, which
// the lesson does not have; no file for the Spanish lesson.
std::string StoreAGerman() {
  return "./IDX1/idx1_german.txt de1 \r\n" + kSeparator +
         "#der Hund *de1 8 * Q1 \r\n" + "     3      ;     1      ;    400     ;    380     ;\r\n" +
         Stat(1, 0, 390, 0) +
         "#die Katze *de1 48 * \r\n" + Stat(5, 0, 300, 0) + kEmpty +
         "#der Alt *de1 99 * \r\n" + Stat(9, 9, 9, 9) + Stat(9, 9, 9, 9) +
         "##el gato *es1 \r\n" + "# END_OF_FILE * 100  \r\n";
}
std::string StoreASpanish() {
  return "./IDX1/idx1_spanish.txt es1 \r\n" + kSeparator + "#el gato *es1 8 * \r\n" + Stat(4, 1, 350, 340) +
         Stat(0, 2, 0, 360) + "# END_OF_FILE * 50  \r\n";
}
std::string StoreBGerman() {
  return "./B/IDX1/idx1_german.txt de1 \r\n" + kSeparator +
         "#das Haus *de1 70 * \r\n" + Stat(1, 1, 200, 201) + Stat(2, 0, 202, 0) +
         "#der Hund *de1 8 * Q1 \r\n" + "     2      ;     2      ;    410     ;     0      ;\r\n" +
         Stat(0, 3, 0, 405) +
         "#der Fisch *de1 120 * \r\n" + Stat(7, 7, 7, 7) + Stat(7, 7, 7, 7) +
         "# END_OF_FILE * 100  \r\n";
}

// The merged German file, whichever way the merge went: the entries of the
// lesson copy in its order, each with the larger of each value.
std::string MergedGerman(const std::string& header_path) {
  const std::string copy = CopyOf(kGermanLesson);
  return header_path + " de1 \r\n" + kSeparator +
         "#der Hund *de1 " + At(copy, "# der Hund") + " * Q1 \r\n" +
         "     3      ;     2      ;    410     ;    380     ;\r\n" + Stat(1, 3, 390, 405) +
         "#die Katze *de1 " + At(copy, "# die Katze") + " * \r\n" + Stat(5, 0, 300, 0) + Stat(0, 0, 0, 0) +
         "#das Haus *de1 " + At(copy, "# das Haus") + " * \r\n" + Stat(1, 1, 200, 201) + Stat(2, 0, 202, 0) +
         "## el gato *es1 \r\n" +
         "#der Baum *de1 " + At(copy, "# der Baum") + " * \r\n" + Stat(0, 0, 0, 0) + Stat(0, 0, 0, 0) +
         "# END_OF_FILE * " + std::to_string(copy.size()) + "  \r\n";
}

// Two stores in the working directory that share the lesson files les/:
// A with ./IDX1 and ./CPY, B with ./B/IDX1 and ./B/CPY. The lesson copies
// are stale, so that their refreshing shows.
class Synchro : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"les", "IDX1", "CPY", "B", "B/IDX1", "B/CPY"}) mkdir(d, 0777);
    WriteFileBytes("les/german.txt", kGermanLesson);
    WriteFileBytes("les/spanish.txt", kSpanishLesson);
    for (const char* copy : {"CPY/german.txt", "CPY/spanish.txt", "B/CPY/german.txt", "B/CPY/spanish.txt"}) {
      WriteFileBytes(copy, "!# old\r\n# stale *\r\n");
    }
    WriteFileBytes("IDX1/idx1_german.txt", StoreAGerman());
    WriteFileBytes("IDX1/idx1_spanish.txt", StoreASpanish());
    WriteFileBytes("B/IDX1/idx1_german.txt", StoreBGerman());

    for (Trf_string* c : {&catalogue_a, &catalogue_b}) {
      c->st_lesson = "les/german.txt &/spanish.txt";
      c->nb_lesson = 2;
      c->st_alias = " de1 es1 ";
    }
    catalogue_a.spath_idx1 = "./IDX1";
    catalogue_b.spath_idx1 = "./B/IDX1";
    log = fopen("test_log", "w");
    for (Trf_book* b : {&book_a, &book_b}) {
      b->fp_log = log;
      b->nbt_lesson = 2;
    }
    book_a.G_dozevo = &catalogue_a;
    book_b.G_dozevo = &catalogue_b;
    SET_DIALOG_RESPONDER([this](const Dialog_request& r) {
      requests.push_back(r);
      return Dialog_answer::ok;
    });
  }
  void TearDown() override {
    SET_DIALOG_RESPONDER({});
    CloseLog();
  }
  std::string CloseLog() {
    if (log != nullptr) fclose(log);
    log = nullptr;
    book_a.fp_log = book_b.fp_log = nullptr;
    return ReadFileBytes("test_log");
  }

  TempDir dir{true};
  Trf_string catalogue_a, catalogue_b;
  Trf_book book_a, book_b;
  FILE* log = nullptr;
  std::vector<Dialog_request> requests;
};

const char* const kWarning =
    "Synchronize whole data base. \nLook at file lomek_log for details.\n"
    "Compare in directory IDX1 the present \nidx1_files to the previous cpy_idx1_files !\n";

TEST(SynchroPath, NormalisedAsTheMergeUsesIt) {
  struct Case {
    const char* given;
    std::optional<std::string> expected;
  } cases[] = {
      {"stats\\other", "./stats/other/"},
      {"  other  ", "./other/"},
      {"other/", "./other/"},
      {"/abs/dir", "/abs/dir/"},
      {"\\\\server\\share", "//server/share/"},
      {"./here", "./here/"},
      {".\\here", "./here/"},
      {".hidden", "./.hidden/"},
      {"..", "./../"},
      {"../up", "./../up/"},
      {"   ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, SYNCHRO_PATH(c.given)) << "path \"" << c.given << "\"";
}

TEST_F(Synchro, MergeKeepsTheLargerOfEachValue) {
  const std::string other_before = ReadFileBytes("B/IDX1/idx1_german.txt");
  ASSERT_TRUE(SYNCHRO_ALL_DBASE("B/IDX1", &book_a));

  EXPECT_TRUE(SameBytes(MergedGerman("./IDX1/idx1_german.txt"), ReadFileBytes("IDX1/idx1_german.txt")));
  // B holds no Spanish file: that lesson is left as it is.
  EXPECT_TRUE(SameBytes(StoreASpanish(), ReadFileBytes("IDX1/idx1_spanish.txt")));
  // Backups of the files as they were, lesson copies written again.
  EXPECT_TRUE(SameBytes(StoreAGerman(), ReadFileBytes("IDX1/cpy_idx1_german.txt")));
  EXPECT_TRUE(SameBytes(StoreASpanish(), ReadFileBytes("IDX1/cpy_idx1_spanish.txt")));
  EXPECT_TRUE(SameBytes(CopyOf(kGermanLesson), ReadFileBytes("CPY/german.txt")));
  EXPECT_TRUE(SameBytes(CopyOf(kSpanishLesson), ReadFileBytes("CPY/spanish.txt")));
  // The other store is only read.
  EXPECT_TRUE(SameBytes(other_before, ReadFileBytes("B/IDX1/idx1_german.txt")));
  EXPECT_FALSE(FileExists("B/IDX1/idx1_spanish.txt"));
  EXPECT_FALSE(FileExists("B/IDX1/cpy_idx1_german.txt"));

  // The warning, then what was merged and what was left.
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(Dialog_kind::message_warning, requests[0].kind);
  EXPECT_EQ(kWarning, requests[0].text);
  EXPECT_EQ(Dialog_kind::message_info, requests[1].kind);
  EXPECT_EQ("Synchronize whole data base. \n"
            "1 statistics file merged with those of ./B/IDX1/ (4 entries):\n"
            "  ./IDX1/idx1_german.txt : 4 entries\n"
            "Left as they were, without a file in ./B/IDX1/:\n"
            "  ./IDX1/idx1_spanish.txt\n",
            requests[1].text);
  const std::string log_text = CloseLog();
  for (const char* line :
       {" \n \n              ************\n \nentrance SYNCHRO_IDX1 s_fp=./IDX1/idx1_german.txt de1@@@ \n"
        "Taking account of s_idx1 records \nTaking account of s_idx1_bis records \n",
        "Primary entries (words, expressions ...) : 4 \n",
        " \n file = ./IDX1/idx1_german.txt has been recomputed and synchronized \n"
        "with file ./B/IDX1/idx1_german.txt \n"}) {
    EXPECT_NE(std::string::npos, log_text.find(line)) << line;
  }
  EXPECT_EQ(std::string::npos, log_text.find("idx1_spanish.txt has been recomputed"));
}

TEST_F(Synchro, TheOtherWayGivesTheSameValuesAndBuildsAMissingLocalFileFirst) {
  ASSERT_TRUE(SYNCHRO_ALL_DBASE("IDX1", &book_b));
  EXPECT_TRUE(SameBytes(MergedGerman("./B/IDX1/idx1_german.txt"), ReadFileBytes("B/IDX1/idx1_german.txt")));
  // B had no Spanish file: it is built from the lesson copy, then A's
  // history is merged into it instead of being dropped.
  EXPECT_TRUE(SameBytes("./B/IDX1/idx1_spanish.txt es1 \r\n" + kSeparator + "#el gato *es1 8 * \r\n" +
                            Stat(4, 1, 350, 340) + Stat(0, 2, 0, 360) + "# END_OF_FILE * " +
                            std::to_string(CopyOf(kSpanishLesson).size()) + "  \r\n",
                        ReadFileBytes("B/IDX1/idx1_spanish.txt")));
  EXPECT_TRUE(SameBytes(StoreAGerman(), ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_TRUE(SameBytes(StoreASpanish(), ReadFileBytes("IDX1/idx1_spanish.txt")));
  EXPECT_NE(std::string::npos,
            CloseLog().find("SYNCHRO_IDX1_FILE ./B/IDX1/idx1_spanish.txt not found : built from "
                            "./B/CPY/spanish.txt before the merge \n"));
}

TEST_F(Synchro, MergingTwiceChangesNothingMore) {
  ASSERT_TRUE(SYNCHRO_ALL_DBASE("./B/IDX1/", &book_a));
  const std::string once = ReadFileBytes("IDX1/idx1_german.txt");
  ASSERT_TRUE(SYNCHRO_ALL_DBASE("./B/IDX1/", &book_a));
  EXPECT_TRUE(SameBytes(once, ReadFileBytes("IDX1/idx1_german.txt")));
}

TEST_F(Synchro, ADirectoryHoldingNoneOfTheFilesOnlyLeavesBackupsAndCopies) {
  mkdir("empty", 0777);
  ASSERT_TRUE(SYNCHRO_ALL_DBASE("empty", &book_a));
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("Synchronize whole data base. \nNothing has been merged: the directory ./empty/ is empty.\n",
            requests[0].text);
  EXPECT_TRUE(SameBytes(StoreAGerman(), ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_TRUE(SameBytes(StoreASpanish(), ReadFileBytes("IDX1/idx1_spanish.txt")));
  EXPECT_TRUE(SameBytes(StoreAGerman(), ReadFileBytes("IDX1/cpy_idx1_german.txt")));
  EXPECT_TRUE(SameBytes(StoreASpanish(), ReadFileBytes("IDX1/cpy_idx1_spanish.txt")));
  EXPECT_TRUE(SameBytes(CopyOf(kGermanLesson), ReadFileBytes("CPY/german.txt")));
  EXPECT_EQ(std::string::npos, CloseLog().find("has been recomputed"));
}

// When nothing is to be merged the warning is not shown: one box says that
// nothing has been merged, and why; the statistics stay as they were.
TEST_F(Synchro, NothingToMergeIsSaidWithItsReason) {
  mkdir("empty", 0777);
  WriteFileBytes("a file", "text\n");
  mkdir("notes", 0777);
  WriteFileBytes("notes/readme.txt", "text\n");
  mkdir("others", 0777);
  WriteFileBytes("others/idx1_french.txt", StoreBGerman());
  mkdir("bad", 0777);
  WriteFileBytes("bad/idx1_german.txt", "./bad/idx1_german.txt de1 \r\n#der Hund *de1 8 * \r\n");
  const std::string nothing = "Synchronize whole data base. \nNothing has been merged: ";
  struct Case {
    const char* path;
    std::string box;
  } cases[] = {
      {"none", nothing + "the directory ./none/ does not exist.\n"},
      {"a file", nothing + "./a file is not a directory.\n"},
      {"empty", nothing + "the directory ./empty/ is empty.\n"},
      {"notes", nothing + "the directory ./notes/ holds no statistics file\n(idx1_ and the name of a lesson file).\n"},
      {"others", nothing + "the directory ./others/ holds no statistics file of these lessons\n"
                           "(such as idx1_german.txt).\n"},
      {"bad", nothing + "the files of these lessons in ./bad/ are damaged.\n"
                        "These files of ./bad/ are damaged\nand have been passed over:\n"
                        "./bad/idx1_german.txt line 2: no separator line of ####### below the header line\n"
                        "Their lessons are left as they were.\n"},
  };
  for (const Case& c : cases) {
    requests.clear();
    EXPECT_TRUE(SYNCHRO_ALL_DBASE(c.path, &book_a)) << c.path;
    ASSERT_EQ(1u, requests.size()) << c.path;
    EXPECT_EQ(Dialog_kind::message_warning, requests[0].kind) << c.path;
    EXPECT_EQ(c.box, requests[0].text) << c.path;
    EXPECT_TRUE(SameBytes(StoreAGerman(), ReadFileBytes("IDX1/idx1_german.txt"))) << c.path;
    EXPECT_TRUE(SameBytes(StoreASpanish(), ReadFileBytes("IDX1/idx1_spanish.txt"))) << c.path;
  }
}

// The files of the store as bytes, by path: statistics files, backups and
// lesson copies.
std::map<std::string, std::string> StoreFiles() {
  std::map<std::string, std::string> files;
  for (const char* dir : {"IDX1", "CPY"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      files[entry.path().string()] = ReadFileBytes(entry.path().string());
    }
  }
  return files;
}

void PutStoreFiles(const std::map<std::string, std::string>& files) {
  for (const char* dir : {"IDX1", "CPY"}) {
    std::filesystem::remove_all(dir);
    mkdir(dir, 0777);
  }
  for (const auto& [path, bytes] : files) WriteFileBytes(path, bytes);
}

// A disk that fills up anywhere in the merge (the lesson copies, the
// backups, the merged files, the scratch file of a walk): every file is
// left as it was, a box says which file could not be written, and the
// program goes on. With room enough, the merge is whole.
TEST_F(Synchro, AFullDiskLeavesEveryFileAsItWasAndSaysSo) {
  const std::map<std::string, std::string> before = StoreFiles();
  ASSERT_TRUE(SYNCHRO_ALL_DBASE("B/IDX1", &book_a));
  const std::map<std::string, std::string> merged = StoreFiles();
  ASSERT_NE(before, merged);

  std::vector<std::string> faults;
  bool whole = false;
  for (long room = 64; room < 8192 && !whole; room += 64) {
    SCOPED_TRACE("room " + std::to_string(room));
    PutStoreFiles(before);
    requests.clear();
    {
      FileSizeLimit limit(room);
      whole = SYNCHRO_ALL_DBASE("B/IDX1", &book_a);
    }
    if (whole) {
      EXPECT_EQ(merged, StoreFiles());
      break;
    }
    EXPECT_EQ(before, StoreFiles());
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(kWarning, requests[0].text);
    EXPECT_EQ(Dialog_kind::message_error, requests[1].kind);
    const std::string& box = requests[1].text;
    const std::string head = "Synchronize whole data base. \nNothing has been merged: ";
    const std::string tail = ".\nEvery statistics file and lesson copy is as it was.\n";
    ASSERT_EQ(0u, box.find(head)) << box;
    ASSERT_EQ(box.size() - tail.size(), box.rfind(tail)) << box;
    if (faults.empty() || faults.back() != box) faults.push_back(box);
  }
  EXPECT_TRUE(whole);
  // The disk filled up at the lesson copy, the backup and the scratch file
  // of the first lesson's walk.
  ASSERT_EQ(3u, faults.size());
  EXPECT_NE(std::string::npos, faults[0].find("the file ./CPY/german.txt could not be written (File too large)"))
      << faults[0];
  EXPECT_NE(std::string::npos,
            faults[1].find("the file ./IDX1/cpy_idx1_german.txt could not be written (File too large)"))
      << faults[1];
  EXPECT_NE(std::string::npos,
            faults[2].find("a scratch file for the lesson copy ./CPY/german.txt could not be written (File too large)"))
      << faults[2];
}

TEST_F(Synchro, ABackslashPathIsReadAsARelativeDirectory) {
  ASSERT_TRUE(SYNCHRO_ALL_DBASE("B\\IDX1", &book_a));
  EXPECT_TRUE(SameBytes(MergedGerman("./IDX1/idx1_german.txt"), ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_NE(std::string::npos, CloseLog().find("with file ./B/IDX1/idx1_german.txt \n"));
}

TEST_F(Synchro, ThePathIsOnlyEverOpenedForReading) {
  // A name that a shell would act upon, and a directory and file that
  // cannot be written.
  const std::string odd = "o'th;er $(touch pwned) `touch pwned2`";
  mkdir(odd.c_str(), 0777);
  const std::string other_file = odd + "/idx1_german.txt";
  WriteFileBytes(other_file, StoreBGerman());
  chmod(other_file.c_str(), 0444);
  chmod(odd.c_str(), 0555);

  ASSERT_TRUE(SYNCHRO_ALL_DBASE(odd, &book_a));
  chmod(odd.c_str(), 0777);
  EXPECT_TRUE(SameBytes(MergedGerman("./IDX1/idx1_german.txt"), ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_TRUE(SameBytes(StoreBGerman(), ReadFileBytes(other_file)));
  EXPECT_FALSE(FileExists("pwned"));
  EXPECT_FALSE(FileExists("pwned2"));
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(odd)) {
    (void)entry;
    files++;
  }
  EXPECT_EQ(1u, files);
}

TEST_F(Synchro, TheStatisticsDirectoryItselfIsRefusedBeforeAnyFileIsTouched) {
  ASSERT_EQ(0, symlink("IDX1", "link_to_store"));
  const std::string absolute = std::filesystem::current_path().string() + "/IDX1";
  for (const std::string& path :
       {std::string("IDX1"), std::string("./IDX1/"), std::string(".\\IDX1"), std::string("B/../IDX1"),
        std::string("link_to_store"), absolute}) {
    requests.clear();
    EXPECT_FALSE(SYNCHRO_ALL_DBASE(path, &book_a)) << path;
    ASSERT_EQ(1u, requests.size()) << path;
    EXPECT_EQ(Dialog_kind::message_warning, requests[0].kind);
    EXPECT_EQ(0u, requests[0].text.find("Synchronize whole data base. \nThe directory ")) << path;
    EXPECT_NE(std::string::npos, requests[0].text.find("is the statistics directory itself.\n"
                                                       "Nothing has been changed.\n"));
  }
  EXPECT_TRUE(SameBytes(StoreAGerman(), ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_FALSE(FileExists("IDX1/cpy_idx1_german.txt"));
  EXPECT_TRUE(SameBytes("!# old\r\n# stale *\r\n", ReadFileBytes("CPY/german.txt")));
  EXPECT_NE(std::string::npos,
            CloseLog().find("SYNCHRO_ALL_DBASE directory ./IDX1/ is the statistics directory ./IDX1 itself : "
                            "refused \n"));
}

TEST_F(Synchro, ABlankPathDoesNothing) {
  EXPECT_FALSE(SYNCHRO_ALL_DBASE("   ", &book_a));
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(FileExists("IDX1/cpy_idx1_german.txt"));
}

TEST_F(Synchro, AFaultyLineOfTheOtherFileTakesPartCorrected) {
  // der Hund's QR line in B is one character short; its numbers still count.
  std::string other = StoreBGerman();
  const std::string qr = "     2      ;     2      ;    410     ;     0      ;\r\n";
  other.replace(other.find(qr), qr.size(), "     2      ;     2      ;    410     ;     0     ;\r\n");
  WriteFileBytes("B/IDX1/idx1_german.txt", other);
  ASSERT_TRUE(SYNCHRO_ALL_DBASE("B/IDX1", &book_a));
  EXPECT_TRUE(SameBytes(MergedGerman("./IDX1/idx1_german.txt"), ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_NE(std::string::npos,
            CloseLog().find("SYNCHRO_IDX1 and CHECK_4LINTsome error in file : ./IDX1/idx1_german.txt \n"));
}

TEST(SynchroIdx1, WithoutTablesEveryFieldIsZero) {
  TempDir dir(true);
  WriteFileBytes("copy.txt", CopyOf(kSpanishLesson));
  FILE* log = fopen("log", "w");
  FILE* fp = fopen("copy.txt", "rb");
  FILE* out = fopen("out.txt", "wb");
  EXPECT_EQ(0, SYNCHRO_IDX1(log, fp, "./IDX1/idx1_spanish.txt", "es1", out, nullptr, nullptr));
  EXPECT_EQ(1, SYNCHRO_IDX1(log, fp, "./IDX1/stats.txt", "es1", out, nullptr, nullptr));
  fclose(out);
  fclose(fp);
  fclose(log);
  EXPECT_TRUE(SameBytes("./IDX1/idx1_spanish.txt es1 \r\n" + kSeparator + "#el gato *es1 8 * \r\n" +
                            Stat(0, 0, 0, 0) + Stat(0, 0, 0, 0) + "# END_OF_FILE * " +
                            std::to_string(CopyOf(kSpanishLesson).size()) + "  \r\n",
                        ReadFileBytes("out.txt")));
  const std::string log_text = ReadFileBytes("log");
  EXPECT_NE(std::string::npos, log_text.find("NOT taking account of s_idx1 \nNOT taking account of s_idx1_bis \n"));
  EXPECT_NE(std::string::npos, log_text.find("SYNCHRO_IDX1 erreur 1 stop c=s \n"));
}

// Two entries named "a": the first merges the first "a" of each file, the
// second the second.
TEST(SynchroIdx1, TheKthEntryOfANameMergesTheKthOldEntriesOfThatName) {
  TempDir dir(true);
  WriteFileBytes("copy.txt", CopyOf("!# t1\n# a *\n# a *\n"));
  const std::string head = "./IDX1/idx1_t.txt t1 \r\n" + kSeparator;
  WriteFileBytes("local.txt", head + "#a *t1 7 * \r\n" + Stat(1, 0, 100, 0) + kEmpty + "#a *t1 14 * \r\n" +
                                  Stat(2, 0, 200, 0) + kEmpty + "# END_OF_FILE * 19  \r\n");
  WriteFileBytes("other.txt", head + "#a *t1 7 * \r\n" + Stat(0, 5, 0, 150) + kEmpty + "#a *t1 14 * \r\n" +
                                  Stat(3, 0, 300, 0) + kEmpty + "# END_OF_FILE * 19  \r\n");
  FILE* log = fopen("log", "w");
  Trf_classmt local, other;
  INIT_CLASS_OLD_WORDS(&local, fopen("local.txt", "rb"), log);
  ASSERT_TRUE(CLASS_OLD_WORDS(&local));
  INIT_CLASS_OLD_WORDS(&other, fopen("other.txt", "rb"), log);
  ASSERT_TRUE(CLASS_OLD_WORDS(&other));
  FILE* fp = fopen("copy.txt", "rb");
  FILE* out = fopen("out.txt", "wb");
  EXPECT_EQ(0, SYNCHRO_IDX1(log, fp, "./IDX1/idx1_t.txt", "t1", out, &local, &other));
  fclose(out);
  fclose(fp);
  fclose(log);
  EXPECT_TRUE(SameBytes(head + "#a *t1 7 * \r\n" + Stat(1, 5, 100, 150) + Stat(0, 0, 0, 0) +
                            "#a *t1 14 * \r\n" + Stat(3, 0, 300, 0) + Stat(0, 0, 0, 0) +
                            "# END_OF_FILE * 21  \r\n",
                        ReadFileBytes("out.txt")));
}

using SynchroDeathTest = Synchro;

TEST_F(Synchro, ADamagedOtherFileIsPassedOverAndTheRestMerged) {
  // B's Spanish file is sound; its German file is damaged in one of three
  // ways, each of which used to end the program halfway through the merge.
  const std::string b_spanish = "./B/IDX1/idx1_spanish.txt es1 \r\n" + kSeparator +
                                "#el gato *es1 8 * \r\n" + Stat(5, 2, 300, 345) +
                                Stat(1, 1, 200, 100) + "# END_OF_FILE * 50  \r\n";
  const std::string merged_spanish = "./IDX1/idx1_spanish.txt es1 \r\n" + kSeparator +
                                     "#el gato *es1 8 * \r\n" + Stat(5, 2, 350, 345) +
                                     Stat(1, 2, 200, 360) + "# END_OF_FILE * " +
                                     std::to_string(CopyOf(kSpanishLesson).size()) + "  \r\n";
  const std::string head = "./B/IDX1/idx1_german.txt de1 \r\n";
  struct Case {
    std::string german;
    std::string named;  // the file and line the message names
  };
  const std::vector<Case> cases = {
      {head + "#der Hund *de1 8 * \r\n" + Stat(2, 2, 410, 0) + Stat(0, 3, 0, 405),
       "./B/IDX1/idx1_german.txt line 2: no separator line of ####### below the header line"},
      {head + kSeparator + "#das Haus *de1 70 * \r\n" + Stat(1, 1, 200, 201) + Stat(2, 0, 202, 0) +
           "#der Hund *de1 8 * Q1 \r\n" + Stat(2, 2, 410, 0) + "# END_OF_FILE * 100  \r\n",
       "./B/IDX1/idx1_german.txt line 6: entry line without its RQ statistics line"},
      {head + kSeparator + "#der Hund *de1 8 * Q1 \r\n",
       "./B/IDX1/idx1_german.txt line 3: entry line without its QR and RQ statistics lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    WriteFileBytes("IDX1/idx1_german.txt", StoreAGerman());
    WriteFileBytes("IDX1/idx1_spanish.txt", StoreASpanish());
    std::filesystem::remove("IDX1/cpy_idx1_german.txt");
    WriteFileBytes("CPY/german.txt", "!# old\r\n# stale *\r\n");
    WriteFileBytes("B/IDX1/idx1_german.txt", c.german);
    WriteFileBytes("B/IDX1/idx1_spanish.txt", b_spanish);
    requests.clear();
    log = fopen("test_log", "w");
    book_a.fp_log = log;

    ASSERT_TRUE(SYNCHRO_ALL_DBASE("B/IDX1", &book_a));

    EXPECT_TRUE(SameBytes(merged_spanish, ReadFileBytes("IDX1/idx1_spanish.txt")));
    // The German lesson is left exactly as it was.
    EXPECT_TRUE(SameBytes(StoreAGerman(), ReadFileBytes("IDX1/idx1_german.txt")));
    EXPECT_FALSE(FileExists("IDX1/cpy_idx1_german.txt"));
    EXPECT_TRUE(SameBytes("!# old\r\n# stale *\r\n", ReadFileBytes("CPY/german.txt")));
    EXPECT_TRUE(SameBytes(c.german, ReadFileBytes("B/IDX1/idx1_german.txt")));

    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(kWarning, requests[0].text);
    EXPECT_EQ(Dialog_kind::message_warning, requests[1].kind);
    EXPECT_EQ("Synchronize whole data base. \n"
              "1 statistics file merged with those of ./B/IDX1/ (1 entry):\n"
              "  ./IDX1/idx1_spanish.txt : 1 entry\n"
              "These files of ./B/IDX1/ are damaged\n"
              "and have been passed over:\n" + c.named + "\nTheir lessons are left as they were.\n",
              requests[1].text);
    const std::string log_text = CloseLog();
    EXPECT_NE(std::string::npos,
              log_text.find("SYNCHRO_ALL_DBASE damaged file passed over, n file : " + c.named + " \n"));
    EXPECT_NE(std::string::npos,
              log_text.find(" \n file = ./IDX1/idx1_spanish.txt has been recomputed and synchronized \n"));
    EXPECT_EQ(std::string::npos, log_text.find("idx1_german.txt has been recomputed"));
  }
}

TEST_F(Synchro, OneLessonsMergeLeavesADamagedOtherFileAlone) {
  WriteFileBytes("B/IDX1/idx1_german.txt", "./B/IDX1/idx1_german.txt de1 \r\n#der Hund *de1 8 * \r\n");
  EXPECT_EQ(Synchro_outcome::damaged,
            SYNCHRO_IDX1_FILE(log, "CPY/german.txt", "IDX1/idx1_german.txt", "B/IDX1/idx1_german.txt").outcome);
  EXPECT_TRUE(SameBytes(StoreAGerman(), ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_FALSE(FileExists("IDX1/cpy_idx1_german.txt"));
  EXPECT_NE(std::string::npos,
            CloseLog().find("SYNCHRO_IDX1_FILE damaged file passed over, n file : B/IDX1/idx1_german.txt "
                            "line 2: no separator line of ####### below the header line \n"));
}

// Both stores were built when a head such as "# #x * y" was written as a
// reference line, without statistics lines; in the other store it is the
// last line before the end line. Neither file is taken for a damaged one:
// the head gets statistics lines of its own, the entry before it keeps the
// larger of each value.
TEST_F(Synchro, OldHeadsWithoutStatisticsLinesAreMergedAsNewEntries) {
  const std::string lesson = "!# t1\n# der Hund *\nQ> b\n# #x * y\nQ> a\n";
  WriteFileBytes("CPY/t.txt", CopyOf(lesson));
  const std::string local = "./IDX1/idx1_t.txt t1 \r\n" + kSeparator + "#der Hund *t1 7 * \r\n" + Stat(3, 1, 400, 300) +
                            kEmpty + "# #x * y \r\n# END_OF_FILE * 43  \r\n";
  const std::string other = "./B/IDX1/idx1_t.txt t1 \r\n" + kSeparator + "# #x * y \r\n#der Hund *t1 7 * \r\n" +
                            Stat(2, 2, 410, 0) + kEmpty + "# END_OF_FILE * 43  \r\n";
  WriteFileBytes("IDX1/idx1_t.txt", local);
  WriteFileBytes("B/IDX1/idx1_t.txt", other);
  EXPECT_EQ(Synchro_outcome::merged,
            SYNCHRO_IDX1_FILE(log, "CPY/t.txt", "IDX1/idx1_t.txt", "B/IDX1/idx1_t.txt").outcome);
  const std::string merged = "IDX1/idx1_t.txt t1 \r\n" + kSeparator + "#der Hund *t1 7 * \r\n" +
                             Stat(3, 2, 410, 300) + Stat(0, 0, 0, 0) + "# #x *t1 27 * y \r\n" + Stat(0, 0, 0, 0) +
                             Stat(0, 0, 0, 0) + "# END_OF_FILE * 43  \r\n";
  EXPECT_TRUE(SameBytes(merged, ReadFileBytes("IDX1/idx1_t.txt")));
  EXPECT_EQ(std::string::npos, CloseLog().find("damaged file passed over"));
}

TEST_F(SynchroDeathTest, ALocalFileWithoutSeparatorStopsNamingIt) {
  const std::string local = "./IDX1/idx1_german.txt de1 \r\n#der Hund *de1 8 * \r\n";
  WriteFileBytes("IDX1/idx1_german.txt", local);
  EXPECT_EXIT((StdoutToStderr(), SYNCHRO_ALL_DBASE("B/IDX1", &book_a)), ::testing::ExitedWithCode(1),
              "n file : \\./IDX1/idx1_german.txt line 2: no separator line");
  EXPECT_TRUE(SameBytes(local, ReadFileBytes("IDX1/idx1_german.txt")));
}

// The merge walks the lesson copy through a scratch file; a scratch file
// the disk cuts short would drop the entries after the cut, and their
// history, from the merged file: the lesson is left as it was, and the
// program goes on.
TEST_F(Synchro, AScratchFileCutShortLeavesTheLocalFileAndGoesOn) {
  std::string copy = "!# de1\r\n";
  for (int k = 0; k < 300; k++) {
    copy += "# word" + std::to_string(k) + " *\r\nQ> word\r\nR> mot\r\n";
  }
  WriteFileBytes("CPY/german.txt", copy);
  const std::string local = StoreAGerman();
  // Room for the backup of the local file and the merged lines of a cut
  // walk, not for the walk's whole scratch file.
  const long room = 8192;
  ASSERT_LT(local.size() * 2, static_cast<size_t>(room));
  Trf_synchro_lesson result;
  {
    FileSizeLimit limit(room);
    result = SYNCHRO_IDX1_FILE(log, "CPY/german.txt", "IDX1/idx1_german.txt", "B/IDX1/idx1_german.txt");
  }
  EXPECT_EQ(Synchro_outcome::not_written, result.outcome);
  EXPECT_EQ(0u, result.fault.text.find("a scratch file for the lesson copy CPY/german.txt could not be written"))
      << result.fault.text;
  EXPECT_TRUE(SameBytes(local, ReadFileBytes("IDX1/idx1_german.txt")));
  EXPECT_FALSE(FileExists("IDX1/cpy_idx1_german.txt"));
  EXPECT_TRUE(REMOVE_REPLACE_LEFTOVERS("IDX1").empty());
  EXPECT_NE(std::string::npos,
            CloseLog().find("SYNCHRO_IDX1 the scratch file of the lesson copy cannot be written \n"));
}

TEST_F(SynchroDeathTest, AMissingLessonCopyStopsWithStatus32) {
  EXPECT_EXIT((StdoutToStderr(), SYNCHRO_IDX1_FILE(log, "CPY/none.txt", "IDX1/idx1_german.txt",
                                                   "B/IDX1/idx1_german.txt")),
              ::testing::ExitedWithCode(32), "CPY/none.txt");
}

}  // namespace

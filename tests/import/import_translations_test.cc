// lomek-import in the user's language: what it did, its notes, its
// refusals and its --help in French under fr_FR.UTF-8, in English byte for
// byte as they always were under en_US.UTF-8 and in the C locale; the
// lesson and lomek.conf it writes the same bytes in every locale.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/translation_support.h"

namespace {

constexpr const char* kConf = "Which_lesson :>\n   lessons/german.txt\n<:\n";
constexpr const char* kGerman = "!# de\n####### German\nWords.\n#######\n\n# der Hund *\nQ> der Hund\nR> the dog\n";
// Three entries, two of them with a column too many (a plural note), one
// in HTML with letters beyond ASCII, which every locale reads alike.
constexpr const char* kWords =
    "#html:true\n"
    "question\tresponse\ttags\n"
    "chien\tdog\tanimal\textra\n"
    "<b>tr\xC3\xA8s</b> &eacute;t\xC3\xA9<\xC3\xA9t\xC3\xA9>\tvery summer\t\n"
    "chat\tcat\tanimal\textra\n";
// Two bad rows (a plural refusal) and one good one.
constexpr const char* kBad = "question\tresponse\nchien\t\n\tcat\noui\tyes\n";

struct Ran {
  int status;
  std::string out;
  std::string err;
};

std::string Real(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) != nullptr ? real : path;
}

class ImportTranslations : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("LOMEK_BINARY_DIR");
    ASSERT_NE(nullptr, bin);
    program_ = std::string(bin) + "/lomek-import";
    if (!FileExists(program_)) GTEST_SKIP() << program_ << " is not built";
    root_ = Real(dir_.path());
    WriteFileBytes(root_ + "/words.tsv", kWords);
    WriteFileBytes(root_ + "/bad.tsv", kBad);
  }
  // A store of one lesson, german, named after `locale`.
  std::string Store(const std::string& locale) {
    const std::string store = root_ + "/store-" + locale;
    mkdir(store.c_str(), 0755);
    mkdir((store + "/lessons").c_str(), 0755);
    WriteFileBytes(store + "/lessons/german.txt", kGerman);
    WriteFileBytes(store + "/lomek.conf", kConf);
    return store;
  }
  // lomek-import with `args`, in the locale that Messages_in set; paths
  // are shown as they stand (the home folder is elsewhere).
  Ran Import(const std::string& args) {
    const std::string out = root_ + "/run.out";
    const std::string err = root_ + "/run.err";
    const std::string command = "HOME=/nonexistent '" + program_ + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(out), ReadFileBytes(err)};
  }

  TempDir dir_;
  std::string program_;
  std::string root_;
};

TEST_F(ImportTranslations, EachLocaleGetsItsLanguageAndTheSameLesson) {
  struct Case {
    const char* locale;
    const char* added;  // @STORE@ for the store
    const char* note;
    const char* exists;    // @STORE@ for the store
    const char* bad_rows;  // @LIST@ for the list
    const char* help_start;
  };
  const char* kEnglishAdded = "added lesson 2 \"words\" (3 entries) to @STORE@: restart lomek, then type 2 or words\n";
  const char* kEnglishNote = "2 rows have more columns than question, response and tags: only those were taken\n";
  const char* kEnglishExists = "lomek-import: @STORE@/lessons/words.txt exists already; it is not overwritten\n";
  const char* kEnglishBadRows =
      "lomek-import: @LIST@: line 2: no response\n"
      "lomek-import: @LIST@: line 3: no question\n"
      "lomek-import: 2 bad rows; nothing was written\n";
  const char* kEnglishHelp = "Usage: lomek-import [OPTION]... LIST [LESSON]\n       lomek-import --help | --version\n";
  const Case cases[] = {
      {"C", kEnglishAdded, kEnglishNote, kEnglishExists, kEnglishBadRows, kEnglishHelp},
      {"en_US.UTF-8", kEnglishAdded, kEnglishNote, kEnglishExists, kEnglishBadRows, kEnglishHelp},
      {"fr_FR.UTF-8",
       "le\xC3\xA7on 2 \xC2\xAB words \xC2\xBB (3 entr\xC3\xA9"
       "es) ajout\xC3\xA9"
       "e \xC3\xA0 @STORE@ : relancez lomek, "
       "puis tapez 2 ou words\n",
       "2 lignes ont plus de colonnes que question, r\xC3\xA9ponse et \xC3\xA9tiquettes : seules celles-ci ont "
       "\xC3\xA9t\xC3\xA9 prises\n",
       "lomek-import : @STORE@/lessons/words.txt existe d\xC3\xA9j\xC3\xA0 ; il n'est pas \xC3\xA9"
       "cras\xC3\xA9\n",
       "lomek-import : @LIST@ : ligne 2 : pas de r\xC3\xA9ponse\n"
       "lomek-import : @LIST@ : ligne 3 : pas de question\n"
       "lomek-import : 2 lignes incorrectes ; rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9"
       "crit\n",
       "Utilisation : lomek-import [OPTION]... LISTE [LE\xC3\x87ON]\n              lomek-import --help | --version\n"},
  };
  std::string lesson_in_c;
  std::string conf_in_c;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    Messages_in messages(c.locale);
    SKIP_WITHOUT_LOCALE(messages, c.locale);
    const std::string store = Store(c.locale);
    auto with = [&](std::string text) {
      for (const std::string& mark : {std::string("@STORE@"), std::string("@LIST@")}) {
        const std::string value = mark == "@STORE@" ? store : root_ + "/bad.tsv";
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
      }
      return text;
    };

    Ran run = Import("--store '" + store + "' '" + root_ + "/words.tsv'");
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(with(c.added) + c.note, run.out);
    EXPECT_EQ("", run.err);
    const std::string lesson = ReadFileBytes(store + "/lessons/words.txt");
    const std::string conf = ReadFileBytes(store + "/lomek.conf");
    if (lesson_in_c.empty()) {
      lesson_in_c = lesson;
      conf_in_c = conf;
      EXPECT_NE(std::string::npos, lesson.find("Imported from words.tsv: 3 entries.\n")) << lesson;
    }
    EXPECT_EQ(lesson_in_c, lesson);
    EXPECT_EQ(conf_in_c, conf);

    run = Import("--store '" + store + "' '" + root_ + "/words.tsv'");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(with(c.exists), run.err);
    EXPECT_EQ(lesson_in_c, ReadFileBytes(store + "/lessons/words.txt"));

    run = Import("--store '" + store + "' '" + root_ + "/bad.tsv'");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(with(c.bad_rows), run.err);
    EXPECT_FALSE(FileExists(store + "/lessons/bad.txt"));

    run = Import("--help");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(0u, run.out.find(c.help_start)) << run.out;
  }
}

// The C and en_US.UTF-8 outputs are the same bytes in full (not only the
// lines checked above): the whole help, and a refusal on the command line.
TEST_F(ImportTranslations, EnglishIsTheCLocalesTextInFull) {
  std::vector<Ran> runs;
  for (const char* locale : {"C", "en_US.UTF-8"}) {
    Messages_in messages(locale);
    SKIP_WITHOUT_LOCALE(messages, locale);
    runs.push_back(Import("--help"));
    runs.push_back(Import("--separator ab x.tsv"));
  }
  ASSERT_EQ(4u, runs.size());
  EXPECT_EQ(runs[0].out, runs[2].out);
  EXPECT_EQ(runs[1].err, runs[3].err);
  EXPECT_EQ(0u, runs[1].err.find("lomek-import: ab is no separator: give one character, or tab, comma, semicolon, "
                                 "space or pipe\nUsage: lomek-import"));
}

// French counts 0 and 1 alike, and 2 and more in the plural: one bad row is
// singular.
TEST_F(ImportTranslations, FrenchCountsOneBadRowInTheSingular) {
  Messages_in messages("fr_FR.UTF-8");
  SKIP_WITHOUT_LOCALE(messages, "fr_FR.UTF-8");
  const std::string store = Store("fr-one");
  WriteFileBytes(root_ + "/one.tsv", "question\tresponse\nchien\t\n");
  const Ran run = Import("--store '" + store + "' '" + root_ + "/one.tsv'");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("lomek-import : " + root_ +
                "/one.tsv : ligne 2 : pas de r\xC3\xA9ponse\n"
                "lomek-import : 1 ligne incorrecte ; rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9"
                "crit\n",
            run.err);
}

}  // namespace

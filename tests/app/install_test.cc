// lomek installed under a prefix of the test's own: the files it installs,
// the launcher's --version, and the launcher laying out a starter store in
// a new directory (and nothing over what a directory already holds) before
// it starts lomek.x there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lomek_version.h"
#include "support/test_support.h"

namespace {

struct Shell_run {
  int status;
  std::string out;  // standard output, and standard error unless kept apart
  std::string err;  // standard error when kept apart
};

enum class Streams { kMerged, kApart };

Shell_run Shell(const std::string& command, Streams streams = Streams::kMerged) {
  TempDir outputs;
  const std::string err = streams == Streams::kMerged ? "&1" : "'" + outputs.file("err") + "'";
  int raw = std::system((command + " >'" + outputs.file("out") + "' 2>" + err).c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(outputs.file("out")),
          streams == Streams::kMerged ? "" : ReadFileBytes(outputs.file("err"))};
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("LOMEK_BINARY_DIR");
    const char* src = std::getenv("LOMEK_SOURCE_DIR");
    ASSERT_NE(nullptr, bin);
    ASSERT_NE(nullptr, src);
    source = src;
    if (!FileExists(std::string(bin) + "/lomek.x")) GTEST_SKIP() << "lomek.x is not built";
    Shell_run install = Shell("cmake --install '" + std::string(bin) + "' --prefix '" + prefix.path() + "'");
    ASSERT_EQ(0, install.status) << install.out;
    // The tools the launcher uses, and no espeak-ng: the starter store is
    // laid out silent, quickly. Without gettext.sh, too: the launcher then
    // shows its messages as they are written.
    Shell_run tools = Shell("mkdir -p '" + home.file("tools") + "' && for t in sh readlink dirname mkdir cp cat; do ln -s \"$(command -v $t)\" '" +
                      home.file("tools") + "'/$t; done");
    ASSERT_EQ(0, tools.status) << tools.out;
  }

  // Adds gettext-base's tools to those the launcher finds; false when the
  // machine lacks them.
  bool AddGettextTools() {
    return Shell("for t in gettext.sh gettext envsubst; do ln -s \"$(command -v $t)\" '" + home.file("tools") +
                 "'/$t || exit 1; done")
               .status == 0;
  }

  // The installed launcher with `args`, without a display (lomek.x then
  // stops once the store is up to date, where the window would open), in
  // the locale that `locale` sets (by default the C locale: no language
  // variable but LANG=C).
  Shell_run Launch(const std::string& args, Streams streams = Streams::kMerged, const std::string& locale = "LANG=C") {
    return Shell("env -u DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + locale + " HOME='" + home.path() +
                     "' PATH='" + home.file("tools") + "' '" + prefix.path() + "/bin/lomek' " + args,
                 streams);
  }

  std::string source;
  TempDir prefix;
  TempDir home;
};

TEST_F(Installed, TheProgramsTheMenuEntryTheManualAndTheStarterStore) {
  for (const char* file :
       {"bin/lomek", "bin/lomek.x", "bin/lomek-import", "share/applications/lomek.desktop",
        "share/icons/hicolor/scalable/apps/lomek.svg", "share/icons/hicolor/48x48/apps/lomek.png",
        "share/man/man1/lomek.1.gz", "share/man/man1/lomek.x.1.gz", "share/man/man1/lomek-import.1.gz",
        "share/doc/lomek/copyright", "share/lomek/make_sounds.sh", "share/lomek/demo/lomek.conf",
        "share/lomek/demo/lomek.rc", "share/lomek/demo/lomek_list.txt", "share/lomek/demo/sounds.txt",
        "share/lomek/demo/lessons/german.txt", "share/lomek/demo/lessons/spanish.txt",
        "share/lomek/demo/lessons/french.txt"}) {
    EXPECT_TRUE(FileExists(prefix.file(file))) << file;
  }
  Shell_run version = Launch("--version");
  EXPECT_EQ(0, version.status);
  EXPECT_EQ(std::string("lomek ") + kLomekVersion + "\n", version.out);
  Shell_run help = Launch("--help");
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0u, help.out.find("Usage: lomek [DIR]\n")) << help.out;
  Shell_run import = Shell("'" + prefix.path() + "/bin/lomek-import' --version");
  EXPECT_EQ(std::string("lomek-import ") + kLomekVersion + "\n", import.out);
}

// A command line the launcher does not take: what is wrong, then the usage,
// on standard error, status 2, and no store made.
TEST_F(Installed, TheLauncherNamesAWrongArgumentBeforeTheUsage) {
  const std::string usage = Launch("--help").out;
  ASSERT_EQ(0u, usage.find("Usage: lomek [DIR]\n")) << usage;
  struct Case {
    std::string args;
    std::string first_line;
  };
  const std::vector<Case> cases = {
      {"--frobnicate", "lomek: unknown option --frobnicate\n"},
      {"-x words", "lomek: unknown option -x\n"},
      {"--versions", "lomek: unknown option --versions\n"},
      // Shown as typed: no escape in it is interpreted.
      {"'-\\c %s'", "lomek: unknown option -\\c %s\n"},
      {"words more", "lomek: too many arguments: words more\n"},
  };
  for (const Case& c : cases) {
    Shell_run run = Launch(c.args, Streams::kApart);
    EXPECT_EQ(2, run.status) << c.args;
    EXPECT_EQ("", run.out) << c.args;
    EXPECT_EQ(c.first_line + usage, run.err) << c.args;
  }
  EXPECT_FALSE(FileExists(home.file("lomek")));
  EXPECT_FALSE(FileExists(home.file("words")));
}

TEST_F(Installed, TheCataloguesAreInstalledAndTheProgramFindsThem) {
  for (const char* lang : {"en", "fr"}) {
    EXPECT_TRUE(FileExists(prefix.file(std::string("share/locale/") + lang + "/LC_MESSAGES/lomek.mo"))) << lang;
  }
  if (Shell("locale -a | grep -qx fr_FR.utf8").status != 0) {
    GTEST_SKIP() << "the locale fr_FR.UTF-8 is not generated (sh scripts/install_deps.sh --test generates it)";
  }
  Shell_run help = Shell("LC_ALL=fr_FR.UTF-8 '" + prefix.path() + "/bin/lomek.x' --help");
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0u, help.out.find("Utilisation : lomek.x\n")) << help.out;
}

TEST_F(Installed, TheLauncherLaysOutAStarterStoreAndStartsLomekInIt) {
  Shell_run first = Launch("");
  const std::string store = home.file("lomek");
  EXPECT_NE(std::string::npos,
            first.out.find("lomek: made a starter store in " + store +
                           ": lomek.conf lomek.rc lomek_list.txt lessons sounds.txt\n"))
      << first.out;
  EXPECT_NE(std::string::npos, first.out.find("lomek: espeak-ng is missing; the lessons run without sound files\n"))
      << first.out;
  for (const char* file : {"lomek.conf", "lomek.rc", "lomek_list.txt", "sounds.txt", "lessons/german.txt"}) {
    EXPECT_TRUE(SameBytes(ReadFileBytes(source + "/demo/" + file), ReadFileBytes(store + "/" + file))) << file;
  }
  // lomek.x ran with the store as its working directory: its log and
  // statistics are there. Without a display it then stops.
  EXPECT_TRUE(FileExists(store + "/lomek_log")) << first.out;
  EXPECT_TRUE(FileExists(store + "/IDX1/idx1_german.txt")) << first.out;
  EXPECT_NE(0, first.status);

  // A store that is there is used as it is.
  WriteFileBytes(store + "/lomek.conf", ReadFileBytes(store + "/lomek.conf") + "# mine\n");
  const std::string conf = ReadFileBytes(store + "/lomek.conf");
  Shell_run again = Launch("'" + store + "'");
  EXPECT_EQ(std::string::npos, again.out.find("starter store")) << again.out;
  EXPECT_EQ(conf, ReadFileBytes(store + "/lomek.conf"));
}

TEST_F(Installed, WhatADirectoryHoldsIsNotReplaced) {
  const std::string store = home.file("words");
  ASSERT_EQ(0, Shell("mkdir -p '" + store + "/lessons'").status);
  WriteFileBytes(store + "/lomek.rc", "my styles\n");
  WriteFileBytes(store + "/lessons/mine.txt", "!# mine\n");
  Shell_run run = Launch("'" + store + "'");
  EXPECT_NE(std::string::npos,
            run.out.find("lomek: made a starter store in " + store + ": lomek.conf lomek_list.txt sounds.txt\n"))
      << run.out;
  EXPECT_EQ("my styles\n", ReadFileBytes(store + "/lomek.rc"));
  EXPECT_EQ("!# mine\n", ReadFileBytes(store + "/lessons/mine.txt"));
  EXPECT_FALSE(FileExists(store + "/lessons/german.txt"));
}

// The help list and the lessons come in the language that gettext would
// choose for the launcher's messages, where the starter store has it
// (demo/fr), else in English; the other files are the same in every
// language.
TEST_F(Installed, TheStarterStoreIsLaidOutInTheUsersLanguage) {
  ASSERT_TRUE(FileExists(prefix.file("share/lomek/demo/fr/lomek_list.txt")));
  struct Case {
    std::string locale;
    std::string from;  // the directory under demo/ of the help list and lessons
  };
  const std::vector<Case> cases = {
      {"LANG=fr_FR.UTF-8", "fr/"},
      {"LANG=fr_CA", "fr/"},
      {"LANG=fr", "fr/"},
      {"LANG=fr_BE@euro", "fr/"},
      {"LANG=C.UTF-8 LANGUAGE=fr", "fr/"},
      {"LANG=de_DE.UTF-8 LANGUAGE=de:fr_FR:en", "fr/"},
      {"LANG=C LC_MESSAGES=fr_FR.UTF-8", "fr/"},
      {"LANG=en_US.UTF-8 LC_ALL=fr_FR.UTF-8", "fr/"},
      {"LANG=C", ""},
      {"", ""},
      {"LANG=POSIX LANGUAGE=fr", ""},
      {"LANG=fr_FR.UTF-8 LC_ALL=C", ""},
      {"LANG=en_US.UTF-8", ""},
      {"LANG=fr_FR.UTF-8 LANGUAGE=en:fr", ""},
      {"LANG=de_DE.UTF-8", ""},
      {"LANG=fr_FR.UTF-8 LANGUAGE=de", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string store = home.file("store" + std::to_string(++n));
    Shell_run run = Launch("'" + store + "'", Streams::kMerged, c.locale);
    ASSERT_TRUE(FileExists(store + "/lomek.conf")) << c.locale << "\n" << run.out;
    for (const char* file : {"lomek_list.txt", "lessons/german.txt", "lessons/spanish.txt", "lessons/french.txt"}) {
      EXPECT_TRUE(SameBytes(ReadFileBytes(source + "/demo/" + c.from + file), ReadFileBytes(store + "/" + file)))
          << c.locale << ": " << file;
    }
    for (const char* file : {"lomek.conf", "lomek.rc", "sounds.txt"}) {
      EXPECT_TRUE(SameBytes(ReadFileBytes(source + "/demo/" + file), ReadFileBytes(store + "/" + file)))
          << c.locale << ": " << file;
    }
  }
}

// In the C locale the launcher's messages are the same bytes with
// gettext.sh as without it; a value in a message (the store's path, the
// option typed) is shown as it is, never evaluated by the shell.
TEST_F(Installed, TheLauncherMessagesAreTheSameBytesWithAndWithoutGettext) {
  const std::string store = home.file("st $HOME `id` $(id) %s \\n");
  auto messages = [&]() {
    std::vector<std::string> texts;
    texts.push_back(Launch("--help").out);
    texts.push_back(Launch("'-$(id) `id` %s'", Streams::kApart).err);
    texts.push_back(Launch("'" + store + "' extra", Streams::kApart).err);
    texts.push_back(Launch("'" + store + "'", Streams::kApart).out);
    EXPECT_EQ(0, Shell("rm -rf '" + store + "'").status);
    return texts;
  };
  const std::vector<std::string> plain = messages();
  EXPECT_EQ(0u, plain[1].find("lomek: unknown option -$(id) `id` %s\nUsage: lomek [DIR]\n")) << plain[1];
  EXPECT_EQ(0u, plain[2].find("lomek: too many arguments: " + store + " extra\nUsage: lomek [DIR]\n")) << plain[2];
  EXPECT_EQ(0u, plain[3].find("lomek: made a starter store in " + store +
                              ": lomek.conf lomek.rc lomek_list.txt lessons sounds.txt\n"))
      << plain[3];
  if (!AddGettextTools()) GTEST_SKIP() << "gettext-base is not installed";
  EXPECT_EQ(plain, messages());
}

// Without its starter store the launcher says where it looked, and stops.
TEST_F(Installed, TheLauncherSaysWhereTheStarterStoreWasLookedFor) {
  ASSERT_EQ(0, Shell("rm -rf '" + prefix.file("share/lomek/demo") + "'").status);
  Shell_run plain = Launch("", Streams::kApart);
  EXPECT_EQ(1, plain.status);
  EXPECT_EQ("lomek: the starter store is missing (looked in " + prefix.file("share/lomek/demo") + ")\n", plain.err);
  if (!AddGettextTools()) GTEST_SKIP() << "gettext-base is not installed";
  Shell_run with_gettext = Launch("", Streams::kApart);
  EXPECT_EQ(1, with_gettext.status);
  EXPECT_EQ(plain.err, with_gettext.err);
}

// Under a French locale the launcher and make_sounds.sh speak French
// through the installed catalogue; the values in the messages are as typed.
TEST_F(Installed, TheLauncherSpeaksFrenchInAFrenchLocale) {
  if (Shell("locale -a | grep -qix 'fr_FR.utf-\\?8'").status != 0) GTEST_SKIP() << "fr_FR.UTF-8 is not generated";
  ASSERT_TRUE(FileExists(prefix.file("share/locale/fr/LC_MESSAGES/lomek.mo")));
  if (!AddGettextTools()) GTEST_SKIP() << "gettext-base is not installed";
  const std::string french = "LANG=fr_FR.UTF-8";
  Shell_run help = Launch("--help", Streams::kApart, french);
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0u, help.out.find("Utilisation : lomek [RÉP]\n              lomek --help | --version\n\nLance lomek "))
      << help.out;
  EXPECT_EQ('\n', help.out.back());
  Shell_run wrong = Launch("'--fr %s $HOME'", Streams::kApart, french);
  EXPECT_EQ(2, wrong.status);
  EXPECT_EQ("lomek : option inconnue --fr %s $HOME\n" + help.out, wrong.err);
  Shell_run many = Launch("a b", Streams::kApart, french);
  EXPECT_EQ("lomek : trop d'arguments : a b\n" + help.out, many.err);
  const std::string store = home.file("magasin $HOME");
  Shell_run made = Launch("'" + store + "'", Streams::kApart, french);
  EXPECT_EQ(0u, made.out.find("lomek : dossier de départ mis en place dans " + store +
                              " : lomek.conf lomek.rc lomek_list.txt lessons sounds.txt\n"
                              "lomek : espeak-ng est absent ; les leçons fonctionnent sans fichiers son\n"))
      << made.out;
  ASSERT_EQ(0, Shell("rm -rf '" + prefix.file("share/lomek/demo") + "'").status);
  Shell_run missing = Launch("'" + home.file("other") + "'", Streams::kApart, french);
  EXPECT_EQ(1, missing.status);
  EXPECT_EQ("lomek : le dossier de départ est introuvable (cherché dans " + prefix.file("share/lomek/demo") + ")\n",
            missing.err);
}

}  // namespace

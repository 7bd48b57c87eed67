// Where the program finds its catalogues, and the terminal's form of a text.
#include "util/i18n.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/test_support.h"

namespace {

TEST(I18n, TheCataloguesOfTheBuildTreeOfAMovedInstallOrTheInstalledFolder) {
  TempDir dir;
  const std::string root = dir.path();
  for (const char* sub : {"/build", "/build/locale", "/bare", "/prefix", "/prefix/bin", "/prefix/share",
                          "/prefix/share/locale", "/marked", "/copy", "/copy/locale"}) {
    ASSERT_EQ(0, mkdir((root + sub).c_str(), 0755)) << sub;
  }
  WriteFileBytes(root + "/build/CMakeCache.txt", "");
  // A file that marks a build tree without catalogues beside it.
  WriteFileBytes(root + "/marked/CMakeCache.txt", "");
  struct Case {
    std::string exe;
    std::string expected;
  };
  const Case cases[] = {
      {root + "/build/lomek.x", root + "/build/locale"},
      {root + "/prefix/bin/lomek.x", root + "/prefix/bin/../share/locale"},
      {root + "/bare/lomek.x", "/usr/share/locale"},
      {root + "/marked/lomek.x", "/usr/share/locale"},
      // A copy of the program with its catalogues beside it, as in the demo.
      {root + "/copy/lomek.x", root + "/copy/locale"},
      {"", "/usr/share/locale"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, LOCALE_DIR_FOR(c.exe, "/usr/share/locale", "../share/locale")) << c.exe;
  }
}

TEST(I18n, UntranslatedTextsKeepTheirBytesOnTheTerminalAndForCp1252) {
  // The tests run with their messages in the C locale: nothing is
  // translated, and a file name beyond ASCII goes out as it is.
  EXPECT_EQ("verbes_\xC3\xA9t\xC3\xA9.txt", FOR_TERMINAL("verbes_\xC3\xA9t\xC3\xA9.txt"));
  EXPECT_STREQ("Quit", _("Quit"));
  EXPECT_EQ("le\xE7on", CP_("le\xC3\xA7on"));
  EXPECT_EQ("%d answer", CP_N("%d answer", "%d answers", 1));
  EXPECT_EQ("%d answers", CP_N("%d answer", "%d answers", 0));
}

}  // namespace

// Support of the tests of the translations: the catalogues of the build
// tree bound as lomek.x binds them, and the messages of this process (and of
// the programs it starts) in one language for the length of a scope.
#ifndef LOMEK_TESTS_SUPPORT_TRANSLATION_SUPPORT_H
#define LOMEK_TESTS_SUPPORT_TRANSLATION_SUPPORT_H

#include <string>
#include <vector>

// The folder of the build tree's compiled catalogues.
std::string BUILT_LOCALE_DIR();

// While it lives, gettext answers in the locale `locale` (e.g.
// "fr_FR.UTF-8", or "C"): LC_MESSAGES of this process is set to it, the
// domain bound to BUILT_LOCALE_DIR with UTF-8, and the environment that a
// started program inherits names it (LC_ALL). Every other category of this
// process stays as it was. ok() is false when the C library does not know
// the locale (not generated): the test then skips.
class Messages_in {
 public:
  explicit Messages_in(const std::string& locale);
  ~Messages_in();
  Messages_in(const Messages_in&) = delete;
  Messages_in& operator=(const Messages_in&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  std::string previous_;
};

// The message a test skips with when `locale` is not generated.
std::string LOCALE_MISSING_TEXT(const std::string& locale);

#define SKIP_WITHOUT_LOCALE(messages, locale) \
  if (!(messages).ok()) GTEST_SKIP() << LOCALE_MISSING_TEXT(locale)

// The words of `words` that occur in `text` as whole words (letters,
// digits and the apostrophe make a word; UTF-8 letters beyond ASCII count
// as letters).
std::vector<std::string> WORDS_FOUND(const std::string& text, const std::vector<std::string>& words);

#endif  // LOMEK_TESTS_SUPPORT_TRANSLATION_SUPPORT_H

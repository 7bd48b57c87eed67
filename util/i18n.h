// Translated texts: the texts a person reads, through gettext (glibc's
// libintl), in the text domain "lomek".
//
// Encoding. The message ids are the texts as the program shows them in the
// C locale, written in UTF-8 in the sources and in po/lomek.pot; the
// catalogues are bound to give UTF-8 whatever the locale's codeset
// (bind_textdomain_codeset), so that GTK, which takes UTF-8, is given the
// translation as it is. Where the caller holds CP1252 (the card pane's
// lines, the dialogs' texts), the text is looked up in its UTF-8 form and
// the translation converted to CP1252 (CP_, CP_N): in the C locale, or
// without a catalogue, gettext gives the id back and the conversion gives
// the CP1252 bytes the program always showed. Texts for the terminal go
// through FOR_TERMINAL, which converts a translation to the locale's
// codeset.
//
// Formats. A message id that is a printf format is used only with the
// arguments its own placeholders name: the translation is checked against
// the id by msgfmt --check (and by the compiler, through format_arg, where
// the id is a literal). No text read from a file or typed by the user is
// ever a message id.
//
// Never translated: log lines, trace lines and the contents of the files
// lomek writes.
#ifndef LOMEK_UTIL_I18N_H
#define LOMEK_UTIL_I18N_H

#include <libintl.h>

#include <string>

// The text domain: the catalogues are <dir>/<lang>/LC_MESSAGES/lomek.mo.
constexpr const char* kTextDomain = "lomek";
// The folder of the compiled catalogues beside the programs: <build>/locale
// in the build tree, and beside a copy of lomek.x that carries them (the
// demo store).
constexpr const char* kBuildTreeLocaleDir = "locale";

// The translation (UTF-8) of the UTF-8 text `msgid`; `msgid` itself when
// there is none.
__attribute__((format_arg(1))) inline const char* TR_TEXT(const char* msgid) {
  return dgettext(kTextDomain, msgid);
}

// The translation (UTF-8) of `singular` or `plural` by the count `n`.
__attribute__((format_arg(1))) __attribute__((format_arg(2))) inline const char* TR_PLURAL(
    const char* singular, const char* plural, unsigned long n) {
  return dngettext(kTextDomain, singular, plural, n);
}

// The marks that po/lomek.pot is made from (xgettext's keywords).
#define _(msgid) TR_TEXT(msgid)
#define N_(msgid) msgid
#define P_(singular, plural, n) TR_PLURAL(singular, plural, static_cast<unsigned long>(n))
// The translation of the UTF-8 `msgid`, as CP1252.
#define CP_(msgid) CP1252_TRANSLATION(TR_TEXT(msgid))
// The plural form by `n`, as CP1252.
#define CP_N(singular, plural, n) CP1252_TRANSLATION(TR_PLURAL(singular, plural, static_cast<unsigned long>(n)))

// A UTF-8 translation as CP1252; a character that CP1252 lacks becomes "?".
std::string CP1252_TRANSLATION(const char* utf8);
std::string CP1252_TRANSLATION(const std::string& utf8);

// A UTF-8 text for standard output or standard error: converted to the
// codeset of the locale when that is an 8-bit one such as ISO-8859-1
// (characters it lacks become "?"); in a UTF-8 locale, in the C locale
// (ASCII: nothing is translated there) and for pure ASCII text, given as it
// is.
std::string FOR_TERMINAL(const std::string& utf8);

// The folder of the catalogues for the program at `exe` (its path, as
// /proc/self/exe gives it): <dir of exe>/locale when that folder is there
// (the build tree, or a copy of the program with its catalogues); else
// <dir of exe>/`from_bin` when that folder is there (the install's
// share/locale relative to its bin, wherever the prefix was moved); else
// `installed`.
std::string LOCALE_DIR_FOR(const std::string& exe, const std::string& installed, const std::string& from_bin);

// At start: the user's locale (setlocale LC_ALL ""), the domain bound to
// `dir` with UTF-8 as its codeset, and made the default domain. Returns
// false when the user's locale is not known to the C library (the program
// then runs in the C locale, untranslated).
bool START_TRANSLATIONS(const std::string& dir);

// The catalogue folder of this program: LOCALE_DIR_FOR /proc/self/exe and
// the installed folders compiled in.
std::string PROGRAM_LOCALE_DIR();

#endif  // LOMEK_UTIL_I18N_H

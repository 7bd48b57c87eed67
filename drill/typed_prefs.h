// The user's preferences kept across starts, in a small file of their own
// in the working directory: for now whether answers are typed.
//
// The file "lomek_prefs" holds lines of a name, a blank and a value:
//   type on
// A missing or unreadable file, a line it does not know and any other
// value leave a preference at its default (typed answers off).
#ifndef LOMEK_DRILL_TYPED_PREFS_H
#define LOMEK_DRILL_TYPED_PREFS_H

#include <string>

#include "util/i18n.h"

constexpr const char* kPrefsFile = "lomek_prefs";

// Whether the file at `path` turns typed answers on. Never fails: a file
// that cannot be read gives off.
bool READ_TYPED_PREF(const std::string& path);

// Writes the file at `path` whole (a temporary renamed over it), with
// typed answers `on`. False when it could not be written; the file is then
// as it was.
bool WRITE_TYPED_PREF(const std::string& path, bool on);

// What the progress line says when the preferences could not be written.
constexpr const char* kPrefsNotWrittenNote = N_("lomek_prefs could not be written: the choice lasts until the end");

#endif  // LOMEK_DRILL_TYPED_PREFS_H

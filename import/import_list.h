// The whole import of a word list into a store: the list read twice, row by
// row (first to check every row and count the entries, then to write the
// lesson), the lesson put in the store's lessons/ folder without
// overwriting, and lomek.conf given the lesson's line.
//
// Memory stays within a few times the longest row, and 8 bytes an entry
// for its name's hash (lesson_text.h), whatever the length of the list.
// Nothing is half-written: the lesson is written to a temporary file and
// linked to its name at the end, lomek.conf is replaced through a
// temporary file and a rename, and when lomek would not list the lesson
// with the new lomek.conf, both are taken back. lomek reads lomek.conf at
// its start only, so a lomek running in the store goes on as it was.
#ifndef LOMEK_IMPORT_IMPORT_LIST_H
#define LOMEK_IMPORT_IMPORT_LIST_H

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "import/word_list.h"

// At most this many bad rows are named one by one; the rest are counted.
constexpr size_t kMaxFaultsShown = 100;

// The store that lomek's launcher opens when it is given none, under the
// home folder.
constexpr const char* kDefaultStoreName = "lomek";

struct Import_request {
  std::string list;     // the word list's path
  std::string lesson;   // the lesson's file name; empty: DEFAULT_LESSON_NAME
  std::string store;    // the store's folder
  bool no_conf = false; // write the lesson only, and print its line
  List_options options;
};

// ~/lomek, from HOME or the password database; nullopt when neither gives a
// home folder.
std::optional<std::string> DEFAULT_STORE();

// Imports the list as `request` says: prints on `out` what was done (the
// lesson's number and alias in the new list, or, with no_conf, the line to
// add to lomek.conf) and any row with more columns than it takes, on `err`
// every fault. Returns the exit status: 0 done, 1 nothing written (a bad
// row, a list without entries, an existing lesson, a store without
// lomek.conf, a lomek.conf that lomek cannot read, a lesson that lomek
// would not list, a file that cannot be read or written).
int IMPORT_WORD_LIST(const Import_request& request, FILE* out, FILE* err);

#endif  // LOMEK_IMPORT_IMPORT_LIST_H

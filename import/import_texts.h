// The texts that lomek-import shows, in one place: each a message id of the
// text domain "lomek" (marked N_ for xgettext), translated where it is shown
// through TERMINAL_TEXT(_(...)); in the C locale, or without a catalogue,
// each is shown as it stands here.
//
// A text with a count comes as a pair, one form for 1 and one for any other
// number, chosen by ngettext (P_) in the functions below, which give the
// form for the count in the user's language. The formats are the program's
// own; what a file or the user gave goes in as an argument.
#ifndef LOMEK_IMPORT_IMPORT_TEXTS_H
#define LOMEK_IMPORT_IMPORT_TEXTS_H

#include <cstddef>

#include "util/i18n.h"

// The UTF-8 text `utf8` (a translation, or a message id) as standard output
// or standard error take it: converted to the locale's codeset where that is
// an 8-bit one (FOR_TERMINAL). The text given back lives as long as the
// program, so that it can be a printf format.
__attribute__((format_arg(1))) const char* TERMINAL_TEXT(const char* utf8);

constexpr const char* kUsage = N_(
    // TRANSLATORS: the options and the file names (lomek.conf, lessons/)
    // stay as they are; LIST, LESSON, DIR and C name the arguments.
    "Usage: lomek-import [OPTION]... LIST [LESSON]\n"
    "       lomek-import --help | --version\n"
    "\n"
    "Turns the word list LIST into a lesson of the store (default: ~/lomek) and\n"
    "adds it to the store's lesson list in lomek.conf. The lesson is written to\n"
    "the store's lessons/ folder as LESSON (default: LIST's name with .txt);\n"
    "an existing lesson is never overwritten, and nothing is written when a row\n"
    "is bad.\n"
    "\n"
    "One entry a row: question, response and optional blank-separated tags,\n"
    "separated by TABs in a .tsv or .txt file; in a .csv file by commas,\n"
    "semicolons or TABs, whichever the first row holds (quoted fields as in\n"
    "RFC 4180). A first row of column names (question/response, front/back,\n"
    "Q/R, word/translation, tags) gives the columns' order. Blank rows and rows\n"
    "beginning with # are passed over; the header lines of other flashcard\n"
    "programs (#separator:, #html:, #tags column:, #columns:) are read.\n"
    "\n"
    "  --store DIR     the store to add the lesson to (default: ~/lomek)\n"
    "  --no-conf       write the lesson only, and print the line to add to\n"
    "                  lomek.conf\n"
    "  --header        the first row names the columns\n"
    "  --no-header     the first row is an entry\n"
    "  --separator C   the fields are separated by C: one character, or tab,\n"
    "                  comma, semicolon, space or pipe\n"
    "\n"
    "See lomek(1).\n");

// Command line.
constexpr const char* kTextVersion = "lomek-import %s\n";
constexpr const char* kTextUnknownOption = N_("lomek-import: unknown option %s\n");
constexpr const char* kTextOptionNeedsValue = N_("lomek-import: %s needs a value\n");
constexpr const char* kTextBadSeparatorOption =
    N_("lomek-import: %s is no separator: give one character, or tab, comma, semicolon, space or "
       "pipe\n");
constexpr const char* kTextNoHome = N_("lomek-import: no home folder is known; name the store with --store DIR\n");

// The store and the lesson's file.
constexpr const char* kTextNoStore = N_("lomek-import: the store %s is not a folder; nothing was written\n");
constexpr const char* kTextNoConf =
    N_("lomek-import: %s holds no lomek.conf: start lomek there once to lay out a store, or name "
       "a store with --store DIR; nothing was written\n");
constexpr const char* kTextBadLessonName =
    N_("lomek-import: %s cannot name a lesson: its name is made of letters, digits, \".\", \"-\" and "
       "\"_\" (not first: \".\" or \"-\"), at most %zu of them, and is written in the store's "
       "lessons/ folder\n");
constexpr const char* kTextLessonExists = N_("lomek-import: %s exists already; it is not overwritten\n");
constexpr const char* kTextCannotRead = N_("lomek-import: %s cannot be read (%s)\n");
constexpr const char* kTextCannotWrite = N_("lomek-import: %s cannot be written (%s)\n");
constexpr const char* kTextNotAFile = N_("lomek-import: %s is not a file (a folder, a pipe?); nothing was written\n");
constexpr const char* kTextListChanged = N_("lomek-import: %s changed while it was read; nothing was written\n");

// The list's rows.
constexpr const char* kTextRowFault = N_("lomek-import: %s: %s\n");
// The line after the bad rows shown: how many there were.
inline const char* BAD_ROWS_TEXT(size_t n) {
  return P_("lomek-import: %zu bad row; nothing was written\n", "lomek-import: %zu bad rows; nothing was written\n", n);
}
// The bad rows beyond those shown: the list's name, then their count.
inline const char* MORE_BAD_ROWS_TEXT(size_t n) {
  return P_("lomek-import: %s: and %zu more bad row\n", "lomek-import: %s: and %zu more bad rows\n", n);
}
constexpr const char* kTextNoEntry = N_("lomek-import: %s holds no entry; nothing was written\n");

// What is wrong with a row ("line N: ...").
constexpr const char* kFaultLine = N_("line %d: %s");
constexpr const char* kFaultNoQuestion = N_("no question");
constexpr const char* kFaultNoResponse = N_("no response");
constexpr const char* kFaultNoName = N_("the question gives the entry no name");
constexpr const char* kFaultMarker = N_("\"%s\" marks a line of a lesson and cannot stand in an entry");
constexpr const char* kFaultQuoteNotClosed = N_("a quoted field is not closed");
constexpr const char* kFaultTextAfterQuote = N_("text after the closing quote of a field");
constexpr const char* kFaultQuoteInField = N_("a quote inside a field that is not quoted");
constexpr const char* kFaultRowTooLong =
    N_("the row is longer than %zu bytes (a quote not closed?); the list is read no further");
constexpr const char* kFaultSoundName = N_("the sound file name \"%s\" holds a blank, which a lesson cannot name");
constexpr const char* kFaultSeparatorHeader =
    N_("#separator: %s is no separator (one character, or tab, comma, semicolon, space or pipe)");
constexpr const char* kFaultHtmlHeader = N_("#html: %s is neither true nor false");
constexpr const char* kFaultColumnHeader = N_("#%s: %s is no column number (1 for the first)");

// What the import did.
// The lesson's size, as kTextAdded and kTextWritten show it.
inline const char* ENTRIES_TEXT(size_t n) { return P_("%zu entry", "%zu entries", n); }
// TRANSLATORS: the lesson's number, its alias, its size (ENTRIES_TEXT), the
// store, then the number and the alias again, as they are typed in lomek.
constexpr const char* kTextAdded = N_("added lesson %d \"%s\" (%s) to %s: restart lomek, then type %d or %s\n");
constexpr const char* kTextWritten = N_("lomek-import: %s written to %s\n");
constexpr const char* kTextAddLine = N_("Add this line to the Which_lesson list of lomek.conf:\n   %s\n");
// The note on the rows whose columns beyond the entry's were left out.
inline const char* EXTRA_COLUMNS_TEXT(size_t n) {
  return P_("%zu row has more columns than question, response and tags: only those were taken\n",
            "%zu rows have more columns than question, response and tags: only those were taken\n", n);
}
// The note on the entries that play a sound file: their count, then the
// store.
inline const char* SOUNDS_TEXT(size_t n) {
  return P_("%zu entry plays a sound file: lomek looks for it in %s/lessons/ and its SOUND/ folder\n",
            "%zu entries play sound files: lomek looks for them in %s/lessons/ and its SOUND/ folder\n", n);
}

// lomek.conf.
constexpr const char* kTextConfUnreadable =
    N_("lomek-import: lomek cannot read %s as it stands, so nothing was written; lomek says:\n%s\n");
constexpr const char* kTextConfNoListEnd =
    N_("lomek-import: the end of the lesson list cannot be found in %s; nothing was written\n");
constexpr const char* kTextFileNameTaken =
    N_("lomek-import: lesson %d (%s) has the file name %s already, and two lessons of one file name "
       "would share their statistics: name the new lesson (lomek-import LIST LESSON); nothing was "
       "written\n");
constexpr const char* kTextConfChanged =
    N_("lomek-import: %s changed while the list was imported; nothing was written: run lomek-import "
       "again\n");
constexpr const char* kTextNotListed =
    N_("lomek-import: lomek would stop on the changed %s, so it is left as it was and nothing was "
       "written; lomek says:\n%s\n");
constexpr const char* kTextNotInList =
    N_("lomek-import: lomek would not list the new lesson with the changed %s, so it is left as it "
       "was and nothing was written\n");
constexpr const char* kTextNotRestored =
    N_("lomek-import: %s could not be put back as it was (%s): add the lesson's line to it by hand\n");

#endif  // LOMEK_IMPORT_IMPORT_TEXTS_H

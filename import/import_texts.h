// The texts that lomek-import shows, in one place so that a translation can
// find them, and the choice between the singular and the plural of a count.
//
// A text with a count comes as a pair, one form for 1 and one for any other
// number, chosen by PLURAL (which a translation can turn into ngettext). The
// formats are the program's own; what a file or the user gave goes in as an
// argument.
#ifndef LOMEK_IMPORT_IMPORT_TEXTS_H
#define LOMEK_IMPORT_IMPORT_TEXTS_H

#include <cstddef>

struct Plural_text {
  const char* one;   // for a count of 1
  const char* many;  // for any other count
};

// The form of `text` for the count `n`.
inline const char* PLURAL(const Plural_text& text, size_t n) { return n == 1 ? text.one : text.many; }

constexpr const char* kUsage =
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
    "See lomek(1).\n";

// Command line.
constexpr const char* kTextVersion = "lomek-import %s\n";
constexpr const char* kTextUnknownOption = "lomek-import: unknown option %s\n";
constexpr const char* kTextOptionNeedsValue = "lomek-import: %s needs a value\n";
constexpr const char* kTextBadSeparatorOption =
    "lomek-import: %s is no separator: give one character, or tab, comma, semicolon, space or "
    "pipe\n";
constexpr const char* kTextNoHome = "lomek-import: no home folder is known; name the store with --store DIR\n";

// The store and the lesson's file.
constexpr const char* kTextNoStore = "lomek-import: the store %s is not a folder; nothing was written\n";
constexpr const char* kTextNoConf =
    "lomek-import: %s holds no lomek.conf: start lomek there once to lay out a store, or name "
    "a store with --store DIR; nothing was written\n";
constexpr const char* kTextBadLessonName =
    "lomek-import: %s cannot name a lesson: its name is made of letters, digits, \".\", \"-\" and "
    "\"_\" (not first: \".\" or \"-\"), at most %zu of them, and is written in the store's "
    "lessons/ folder\n";
constexpr const char* kTextLessonExists = "lomek-import: %s exists already; it is not overwritten\n";
constexpr const char* kTextCannotRead = "lomek-import: %s cannot be read (%s)\n";
constexpr const char* kTextCannotWrite = "lomek-import: %s cannot be written (%s)\n";
constexpr const char* kTextNotAFile = "lomek-import: %s is not a file (a folder, a pipe?); nothing was written\n";
constexpr const char* kTextListChanged = "lomek-import: %s changed while it was read; nothing was written\n";

// The list's rows.
constexpr const char* kTextRowFault = "lomek-import: %s: %s\n";
constexpr Plural_text kTextBadRows = {"lomek-import: %zu bad row; nothing was written\n",
                                      "lomek-import: %zu bad rows; nothing was written\n"};
constexpr Plural_text kTextMoreBadRows = {"lomek-import: %s: and %zu more bad row\n",
                                          "lomek-import: %s: and %zu more bad rows\n"};
constexpr const char* kTextNoEntry = "lomek-import: %s holds no entry; nothing was written\n";

// What is wrong with a row ("line N: ..."). 
constexpr const char* kFaultLine = "line %d: %s";
constexpr const char* kFaultNoQuestion = "no question";
constexpr const char* kFaultNoResponse = "no response";
constexpr const char* kFaultNoName = "the question gives the entry no name";
constexpr const char* kFaultMarker = "\"%s\" marks a line of a lesson and cannot stand in an entry";
constexpr const char* kFaultQuoteNotClosed = "a quoted field is not closed";
constexpr const char* kFaultTextAfterQuote = "text after the closing quote of a field";
constexpr const char* kFaultQuoteInField = "a quote inside a field that is not quoted";
constexpr const char* kFaultRowTooLong = "the row is longer than %zu bytes (a quote not closed?); the list is read no further";
constexpr const char* kFaultSoundName = "the sound file name \"%s\" holds a blank, which a lesson cannot name";
constexpr const char* kFaultSeparatorHeader =
    "#separator: %s is no separator (one character, or tab, comma, semicolon, space or pipe)";
constexpr const char* kFaultHtmlHeader = "#html: %s is neither true nor false";
constexpr const char* kFaultColumnHeader = "#%s: %s is no column number (1 for the first)";

// What the import did.
constexpr Plural_text kTextEntries = {"%zu entry", "%zu entries"};
constexpr const char* kTextAdded = "added lesson %d \"%s\" (%s) to %s: restart lomek, then type %d or %s\n";
constexpr const char* kTextWritten = "lomek-import: %s written to %s\n";
constexpr const char* kTextAddLine = "Add this line to the Which_lesson list of lomek.conf:\n   %s\n";
constexpr Plural_text kTextExtraColumns = {
    "%zu row has more columns than question, response and tags: only those were taken\n",
    "%zu rows have more columns than question, response and tags: only those were taken\n"};
constexpr Plural_text kTextSounds = {
    "%zu entry plays a sound file: lomek looks for it in %s/lessons/ and its SOUND/ folder\n",
    "%zu entries play sound files: lomek looks for them in %s/lessons/ and its SOUND/ folder\n"};

// lomek.conf.
constexpr const char* kTextConfUnreadable =
    "lomek-import: lomek cannot read %s as it stands, so nothing was written; lomek says:\n%s\n";
constexpr const char* kTextConfNoListEnd =
    "lomek-import: the end of the lesson list cannot be found in %s; nothing was written\n";
constexpr const char* kTextFileNameTaken =
    "lomek-import: lesson %d (%s) has the file name %s already, and two lessons of one file name "
    "would share their statistics: name the new lesson (lomek-import LIST LESSON); nothing was "
    "written\n";
constexpr const char* kTextConfChanged =
    "lomek-import: %s changed while the list was imported; nothing was written: run lomek-import "
    "again\n";
constexpr const char* kTextNotListed =
    "lomek-import: lomek would stop on the changed %s, so it is left as it was and nothing was "
    "written; lomek says:\n%s\n";
constexpr const char* kTextNotInList =
    "lomek-import: lomek would not list the new lesson with the changed %s, so it is left as it "
    "was and nothing was written\n";
constexpr const char* kTextNotRestored =
    "lomek-import: %s could not be put back as it was (%s): add the lesson's line to it by hand\n";

#endif  // LOMEK_IMPORT_IMPORT_TEXTS_H

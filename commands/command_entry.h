// The command entry of the main window: the table of the commands typed in
// it, the lesson number or alias taken when the text is no command, and the
// help display.
#ifndef LOMEK_COMMANDS_COMMAND_ENTRY_H
#define LOMEK_COMMANDS_COMMAND_ENTRY_H

#include "app/lomek_0.h"
#include "drill/answer_memory.h"  // the labels of the sound and direction buttons
#include "util/i18n.h"

#include <gtk/gtk.h>

#include <string>

// The help file that "!help" shows in the card pane.
constexpr const char* kHelpFile = "./lomek_list.txt";
// Help lines are read with this starting capacity and cut to this many
// characters, the width of a card-pane line.
constexpr int kHelpLineCut = 100;
// At most this many help lines are read, as in every reading loop.
constexpr int kMaxHelpLines = 10000;

// How a row recognises its command word at the start of the text (leading
// blanks are not skipped).
enum class Command_match {
  prefix,      // the text begins with the word; anything may follow
  word_ends,   // the text begins with the word and ends there or a blank follows
  word_blank,  // the text begins with the word and a blank follows
  tag_word,    // the text begins with the word and the next character is
               // absent, a blank, "q" or "r" (the direction glued to it)
};

// The note that the progress line adds to the page of a text that is no
// command, lesson number or alias (UTF-8).
constexpr const char* kUnknownCommandNote = N_("type !help for the commands");

// The base colour of the command entry while it has the keys, so that the
// user sees where typing goes (a colour as gdk_color_parse reads it).
constexpr const char* kEntryFocusedBase = "#FFF2B3";

// What a maintenance row's run returns when its operation failed.
constexpr int kCommandNotDone = -1;

// The page shown once the row's command has run.
enum class Command_page {
  sound_only,   // no file closed, nothing recorded, the page stays
  generated,    // the generated lesson when it has entries, else the code 1 page
  maintenance,  // the first page after the report of the row's code (code
                // kNewLessonNotDone when the operation failed)
  unchanged,    // ilesson back to the noted lesson (0 included); nothing shown
  lesson,       // the lesson named by the text, else the code 4 page
};

// One row of the command table. The rows are tried in table order and the
// first that matches decides; the last row matches every text.
struct Command_row {
  const char* word;  // the command word ("" for the last row)
  Command_match match;
  // Runs the command on the whole CP1252 text. Returns the lesson number the
  // text names for the lesson rule; a maintenance row returns
  // kCommandNotDone when the operation failed (and has said why); every
  // other row returns 0.
  int (*run)(const std::string& text, const Command_row& row, Trf_book* book);
  Command_page page;
  int new_lesson_code;  // code given to CONFIRM0_NEW_LESSON by the maintenance rule
};

// True when `text` begins with the row's command word as its match asks.
bool COMMAND_WORD_MATCHES(const std::string& text, const Command_row& row);

// The first row of the command table that matches `text` (CP1252, as typed).
const Command_row& FIND_COMMAND_ROW(const std::string& text);

// The text after its first `word_length` characters and the blanks that
// follow them; empty when nothing else follows.
std::string WORDS_AFTER_COMMAND(const std::string& text, size_t word_length);

// "!sound", "!sound on", "!sound off": after "!sound" and any blanks, "on"
// switches the sound on, "off" off, anything else toggles it. The sound
// button (when built) shows kSoundOnLabel or kSoundOffLabel.
void SOUND_COMMAND(const std::string& text, Trf_book* book);

// "!type", "!type on", "!type off": after "!type" and any blanks, "on"
// turns typed answers on, "off" off, anything else switches them
// (SET_TYPED_MODE, which keeps the choice in kPrefsFile); the progress
// line is drawn again.
void TYPE_COMMAND(const std::string& text, Trf_book* book);

// The direction word of the special-lesson commands: `rest` beginning with
// "qr" sets sens_qr to 1, with "rq" to 2; any other text changes nothing.
// When sens_qr changed, the direction button (when built) shows
// kDirectionQRLabel or kDirectionRQLabel.
void APPLY_DIRECTION_WORD(const std::string& rest, Trf_book* book);

// The requested tag of the tag commands for the text `text` that begins
// with the command word `word` ("!tag", "!ntag"). A first word that is
// exactly `word` + "qr" or `word` + "rq" sets the direction as
// APPLY_DIRECTION_WORD does. The result is the rest of the text after the
// first word and its blanks, folded with RM_ACCENTS, lower-cased and framed
// by one blank on each side; empty when nothing follows the first word.
std::string TAG_TEXT_OF_COMMAND(const std::string& text, const std::string& word, Trf_book* book);

// The lesson number that `ss` names: after leading blanks, a first word of
// digits only is read as a number (EXTR_N_INT); any other text is looked up
// whole as a lesson alias. Returns -1, with a log line, for a number that
// cannot be read or an unknown alias, and -1 for an empty or blank text.
// The number is not checked against the lesson count.
int EXTRACT_NB_FIRST_FIELD(const std::string& ss, Trf_book* book);

// Runs the CP1252 text `text` as the command entry does on Enter: "!sound"
// at once; any other text closes the open lesson files, offers to record a
// running drill, runs its row and shows the page of its row. Requires the
// main window. A generated-lesson command is kept as the special lesson's
// name (special_command); the progress line and the title follow. Returns
// SHOW_PAGE_AFTER_COMMAND's result; false when nothing but the sound
// changed or the drill stayed (the record question's Cancel).
bool RUN_COMMAND_TEXT(const std::string& text, Trf_book* book);

// The page after a command of row `row`: start_lesson kStageNothing, the
// lesson copy handle dropped, then the row's page rule with `n` (the lesson
// rule's number) and `noted_lesson` (ilesson before the command). The page
// of a text that names no lesson posts kUnknownCommandNote for the progress
// line. Returns true when the page is a lesson's first page, ready to be
// drilled: the lesson that the text names, or a special lesson with
// entries; false for a report page (an unknown text, an empty special
// lesson, a maintenance job) and for the rows that show no page.
bool SHOW_PAGE_AFTER_COMMAND(const Command_row& row, int n, int noted_lesson, Trf_book* book);

// Shows the help file kHelpFile in the card pane (or three lines saying that
// it cannot be opened), adds 1 to start_lesson and logs "DISPLAY_HELP done".
void DISPLAY_HELP(Trf_book* book);

// "activate" handler of the command entry; `data` is the book. Reads the
// text, brings it from UTF-8 to CP1252 and runs it (RUN_COMMAND_TEXT); the
// text then stays in the entry, selected, so that typing replaces it. When
// the command showed a lesson's first page, the keys go back to the drill
// (the focus to the answer button).
void callback_entry_book(GtkWidget* widget, gpointer data);

// Gives the command entry its look for where the keys go: while it is the
// window's focus widget, the style it was built with (the card font) with
// the base colour kEntryFocusedBase; otherwise that style itself. Nothing
// without the entry.
void SHOW_ENTRY_FOCUS(Trf_book* book);

// "notify::is-focus" handler of the command entry; `data` is the book:
// SHOW_ENTRY_FOCUS. The window's focus widget counts, whether or not the
// window has the display's keyboard focus.
void callback_entry_focus(GObject* entry, GParamSpec* pspec, gpointer data);

// "button-press-event" handler of the command entry: deletes the text
// selected in it, so that a new command can be typed over the old one.
// Returns FALSE: the press goes on to the entry (placing the cursor).
gboolean clean_entry_book(GtkWidget* widget, GdkEventButton* event, gpointer data);

#endif  // LOMEK_COMMANDS_COMMAND_ENTRY_H

// The modal dialogs of the system: message boxes with OK, questions with
// Yes/No, and the record question with Yes/No/"RAZ ?"/Cancel. Every dialog goes
// through this module so that tests can answer them without a display or a
// person (SET_DIALOG_RESPONDER). The module itself needs no GTK: the GTK
// dialogs are a presenter that the window installs (app/dialogs_gtk.h).
// Every dialog window carries a title, so that a window list and a screen
// reader can name it: kProgramTitle, or for a question about a lesson
// kTitlePrefix and the lesson's name.
#ifndef LOMEK_APP_DIALOGS_H
#define LOMEK_APP_DIALOGS_H

#include "app/lomek_0.h"

#include <cstdio>
#include <functional>
#include <string>

// The title of every message box (UTF-8).
constexpr const char* kProgramTitle = "lomek";
// The title of a window about a lesson begins with this (UTF-8, "lomek — "
// with an em dash); the lesson's name follows. The main window's title has
// the same form.
constexpr const char* kTitlePrefix = "lomek \xE2\x80\x94 ";

// The title (UTF-8) of a dialog about the lesson named `lesson` (CP1252:
// an alias, or the command of a special lesson): kTitlePrefix and the
// name; kProgramTitle when the name is empty.
std::string LESSON_DIALOG_TITLE(const std::string& lesson);

enum class Dialog_kind {
  message_info,
  message_warning,
  message_error,
  question_yes_no,
  question_record,  // Yes / No / "RAZ ?" / Cancel
  question_yes_default,  // Yes / No, Yes the default
};

enum class Dialog_answer { ok, yes, no, raz, closed };

struct Dialog_request {
  Dialog_kind kind;
  std::string text;       // CP1252, as the caller gave it
  std::string secondary;  // CP1252; shown under the text when not empty
  std::string title;      // UTF-8: the dialog window's title
};

// A responder answers dialogs in place of a person; it sees every request.
using Dialog_responder = std::function<Dialog_answer(const Dialog_request&)>;

// Installs (or, with an empty function, removes) the responder. While one is
// installed no GTK dialog is built.
void SET_DIALOG_RESPONDER(Dialog_responder responder);

// True while a responder is installed: then every dialog is answered
// without a display.
bool DIALOG_RESPONDER_SET();

// A presenter shows a request to the person at the screen over the book's
// main window (book may be null) and returns the answer.
using Dialog_presenter = Dialog_answer (*)(Trf_book* book, const Dialog_request& request);

// Installs (or, with nullptr, removes) the presenter that answers when no
// responder is installed. With neither, every request goes to
// DIALOG_WITHOUT_DISPLAY.
void SET_DIALOG_PRESENTER(Dialog_presenter presenter);

// The answer when nobody can be asked (no responder, and no presenter or no
// display): prints "dialog without display: <text>" on standard output and
// returns closed, the answer that changes nothing.
Dialog_answer DIALOG_WITHOUT_DISPLAY(const Dialog_request& request);

// A modal message box with an OK button over the book's main window, titled
// kProgramTitle; returns when it is closed. `kind` is one of the message
// kinds; `text` is CP1252.
void MESSAGE_BOX(Trf_book* book, Dialog_kind kind, const std::string& text);

// The questions are each about a lesson, named by `lesson` (CP1252, as
// LESSON_DIALOG_TITLE takes it): the question's window is titled with it.

// A modal question with Yes and No. Returns yes, no or closed. Its Yes is
// taken to destroy something, so No is the default and has the focus:
// Return answers no; Escape or closing the box answers closed.
Dialog_answer QUESTION_BOX(Trf_book* book, const std::string& lesson, const std::string& text);

// A modal question with Yes and No whose Yes keeps something (the answers
// of a drill): Yes is the default and has the focus, Return answers yes;
// Escape or closing the box answers closed. Returns yes, no or closed.
Dialog_answer YES_QUESTION_BOX(Trf_book* book, const std::string& lesson, const std::string& text);

// The record question: Yes, No, "RAZ ?" and Cancel, with `secondary` (what
// the drill holds) under the question. Returns yes, no, raz or closed.
// Yes is the default and has the focus, so that Return keeps the drill's
// answers; Cancel, Escape or closing the box answers closed, which callers
// take as Cancel: nothing recorded, nothing discarded, the drill goes on.
Dialog_answer RECORD_QUESTION(Trf_book* book, const std::string& lesson, const std::string& text,
                              const std::string& secondary = "");

// A reader stopped at the lines guard (LINES_GUARD) in the file `path`:
// the log line "LINES_GUARD reached in file : <path> " in `fp_log` (when
// open), then LINES_GUARD_TEXT as a warning box over the book's window, or
// on standard error when there is no book (at start, before the window).
void REPORT_LINES_GUARD(FILE* fp_log, Trf_book* book, const std::string& path);

#endif  // LOMEK_APP_DIALOGS_H

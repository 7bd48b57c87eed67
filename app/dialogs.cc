// The dialogs' interface: every request goes to the installed responder,
// else to the installed presenter (the GTK dialogs), else nowhere.
#include "app/dialogs.h"

#include "util/encoding.h"
#include "util/line_reader.h"
#include "util/stop.h"
#include "util/i18n.h"

#include <cstdio>

namespace {

// The static is built on the first call, so a responder can be installed even while other files'
// globals are still being initialised. The reference lets SET_DIALOG_RESPONDER assign through it.
Dialog_responder& responder() {
  static Dialog_responder installed;
  return installed;
}

Dialog_presenter& presenter() {
  static Dialog_presenter installed = nullptr;
  return installed;
}

// An installed responder wins even when a presenter is set, and it gets the request without the
// book.
Dialog_answer ask(Trf_book* book, const Dialog_request& request) {
  if (responder()) return responder()(request);
  if (presenter() == nullptr) return DIALOG_WITHOUT_DISPLAY(request);
  return presenter()(book, request);
}

}  // namespace

void SET_DIALOG_RESPONDER(Dialog_responder installed) { responder() = std::move(installed); }

bool DIALOG_RESPONDER_SET() { return static_cast<bool>(responder()); }

void SET_DIALOG_PRESENTER(Dialog_presenter installed) { presenter() = installed; }

// The text goes through "%s", so a percent sign in it prints as it stands; its CP1252 bytes are
// not converted.
Dialog_answer DIALOG_WITHOUT_DISPLAY(const Dialog_request& request) {
  printf("dialog without display: %s\n", request.text.c_str());
  return Dialog_answer::closed;
}

// Only the name is converted, since the prefix is already UTF-8: "verbs" gives "lomek — verbs".
std::string LESSON_DIALOG_TITLE(const std::string& lesson) {
  if (lesson.empty()) return kProgramTitle;
  return kTitlePrefix + UTF8_FROM_CP1252(lesson);
}

void MESSAGE_BOX(Trf_book* book, Dialog_kind kind, const std::string& text) {
  ask(book, Dialog_request{kind, text, "", kProgramTitle});
}

Dialog_answer QUESTION_BOX(Trf_book* book, const std::string& lesson, const std::string& text) {
  return ask(book, Dialog_request{Dialog_kind::question_yes_no, text, "", LESSON_DIALOG_TITLE(lesson)});
}

// Differs from QUESTION_BOX only in the kind, from which the GTK presenter picks the button that
// Return presses.
Dialog_answer YES_QUESTION_BOX(Trf_book* book, const std::string& lesson, const std::string& text) {
  return ask(book, Dialog_request{Dialog_kind::question_yes_default, text, "", LESSON_DIALOG_TITLE(lesson)});
}

Dialog_answer RECORD_QUESTION(Trf_book* book, const std::string& lesson, const std::string& text,
                              const std::string& secondary) {
  return ask(book, Dialog_request{Dialog_kind::question_record, text, secondary, LESSON_DIALOG_TITLE(lesson)});
}

// The log line comes first because the box blocks until it is closed.
void REPORT_LINES_GUARD(FILE* fp_log, Trf_book* book, const std::string& path) {
  LOG_LINE(fp_log, "LINES_GUARD reached in file : " + path + " \n");
  const std::string text = LINES_GUARD_TEXT(path);
  if (book != nullptr) {
    MESSAGE_BOX(book, Dialog_kind::message_warning, text);
  } else {
    // Untranslated, the bytes the reader holds; a translation is UTF-8
    // on the terminal.
    const bool translated = _(kLinesGuardText) != kLinesGuardText;
    // The test above compares pointers, not characters: gettext returns its own argument when it
    // has no translation.
    fputs(translated ? FOR_TERMINAL(UTF8_FROM_CP1252(text)).c_str() : text.c_str(), stderr);
  }
}

// Runs one store operation on the store in the current directory, for the
// fault-injection tests: start-up with a rebuild, a recording, "!ccdb",
// "!dico", "!synchro other" or a journaled drill. Every dialog is answered
// (OK, Yes) and its text printed on standard error; "<operation>: done" on
// standard output says the operation reported success, "<operation>:
// returned" that it returned without a result ("!ccdb" has none), and
// "<operation>: not done" that it returned reporting a failure.
//
// When the fault library is preloaded with LOMEK_FAULT_DEFER, its points
// are armed only for the operation itself, after the start-up that every
// operation but the rebuild needs.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/dialogs.h"
#include "app/startup.h"
#include "commands/command_entry.h"
#include "drill/drill_journal.h"
#include "schedule/lesson_load.h"
#include "store/dico.h"
#include "store/journal.h"
#include "store/record.h"
#include "store/synchro.h"

namespace {

// The mouse buttons of a marking, as the drill gives them.
constexpr int kMarkRight = 1;
constexpr int kMarkWrong = 3;

void ARM_FAULTS() {
  using Arm = void (*)(int);
  auto arm = reinterpret_cast<Arm>(dlsym(RTLD_DEFAULT, "lomek_faults_arm"));
  if (arm != nullptr) arm(1);
}

void ANSWER_DIALOGS() {
  SET_DIALOG_RESPONDER([](const Dialog_request& request) {
    std::fputs("dialog: ", stderr);
    std::fputs(request.text.c_str(), stderr);
    std::fputc('\n', stderr);
    bool question = request.kind == Dialog_kind::question_yes_no || request.kind == Dialog_kind::question_record ||
                    request.kind == Dialog_kind::question_yes_default;
    return question ? Dialog_answer::yes : Dialog_answer::ok;
  });
}

// Answers of a drill on lesson 1: its first entry right in QR, its second
// wrong in RQ, as the drill leaves them in the lesson's arrays.
void ANSWER_LESSON(Trf_book* book) {
  Trf_posit& tp = *book->t_posit;
  if (tp.nb_posit >= 1) {
    tp.QRcum_nb[1] += 1;
    tp.QRcum_err[1] = 0;
  }
  if (tp.nb_posit >= 2) {
    tp.RQcum_nb[2] += 1;
    tp.RQcum_nok[2] += 1;
  }
}

int RUN_COMMAND(const std::string& text, Trf_book* book) {
  const Command_row& row = FIND_COMMAND_ROW(text);
  row.run(text, row, book);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: fault_driver rebuild|record|ccdb|dico|synchro|journal\n", stderr);
    return 2;
  }
  const std::string op = argv[1];
  ANSWER_DIALOGS();
  auto start = std::make_unique<Trf_start>();
  Trf_book* book = &start->book;
  bool done = true;
  if (op == "rebuild") {
    ARM_FAULTS();
    START_LOMEK("./lomek.x", start.get());
    // The window tells of the copies that could not be refreshed.
    if (!start->stale_copies.empty()) {
      std::string text = STALE_COPIES_TEXT(start->stale_copies, &start->G_dozevo);
      std::fputs(text.c_str(), stderr);
      std::fputc('\n', stderr);
      done = false;
    }
  } else {
    START_LOMEK("./lomek.x", start.get());
    if (op == "record") {
      INIT_LESSON(1, book);
      ANSWER_LESSON(book);
      ARM_FAULTS();
      done = RECORD_LESSON(book);
    } else if (op == "ccdb") {
      ARM_FAULTS();
      RUN_COMMAND("!ccdb", book);
      std::printf("ccdb: returned\n");
      done = false;
    } else if (op == "dico") {
      ARM_FAULTS();
      done = LOMEK_DICO(book);
    } else if (op == "synchro") {
      ARM_FAULTS();
      done = SYNCHRO_ALL_DBASE("other", book);
    } else if (op == "journal") {
      INIT_LESSON(1, book);
      ARM_FAULTS();
      JOURNAL_START();
      JOURNAL_DRILL_BEGINS(book);
      book->QR_no = 1;
      JOURNAL_MARKING(book, kMarkRight);
      book->QR_no = 2;
      JOURNAL_MARKING(book, kMarkWrong);
      JOURNAL_UNDO(book);
      JOURNAL_MARKING(book, kMarkWrong);
      ANSWER_LESSON(book);
      done = RECORD_LESSON(book);
      if (done) JOURNAL_OUTCOME(book, "recorded");
      JOURNAL_STOP();
    } else {
      std::fputs("fault_driver: unknown operation\n", stderr);
      return 2;
    }
  }
  if (book->fp_log != nullptr) std::fflush(book->fp_log);
  // The last line: the operation returned, the process is still up.
  std::printf("%s: %s\n", op.c_str(), done ? "done" : "not done");
  return 0;
}

// lomek.x: the program's entry point.
#include <clocale>
#include <cstdio>

#include "app/command_line.h"
#include "app/lomek_0.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "util/i18n.h"

int main(int argc, char** argv) {
  // The texts a person reads speak the user's language. Numbers keep the C
  // notation until GTK takes the whole locale: the configuration is read
  // before, and its numbers are written with a point.
  START_TRANSLATIONS(PROGRAM_LOCALE_DIR());
  std::setlocale(LC_NUMERIC, "C");
  // --help, --version and an unknown option are answered before the
  // working directory is looked for, so that they read and write nothing.
  if (std::optional<Command_line_answer> answer = COMMAND_LINE_ANSWER(argc, argv)) {
    std::fputs(FOR_TERMINAL(answer->text).c_str(), answer->to_stderr ? stderr : stdout);
    return answer->status;
  }
  // The records of the whole run; the window's signal handlers reach them
  // through the book.
  static Trf_start start;
  START_LOMEK(argc > 0 ? argv[0] : nullptr, &start);
  return START_WINDOW(&argc, &argv, &start);
}

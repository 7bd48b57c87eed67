// The arguments that lomek.x answers before it starts: --help, --version
// and an unknown option. Every other argument is left to the start-up as it
// always was.
#ifndef LOMEK_APP_COMMAND_LINE_H
#define LOMEK_APP_COMMAND_LINE_H

#include <optional>
#include <string>

// The exit status of a command line that lomek.x does not take, as the
// launcher's.
constexpr int kExitUsage = 2;

// The usage printed by "lomek.x --help".
std::string LOMEK_USAGE();

// What lomek.x prints before the process ends, without starting.
struct Command_line_answer {
  std::string text;  // printed whole
  bool to_stderr;    // false: on standard output
  int status;        // the process's exit status
};

// When argv[1] is "--help" or "--version": the usage or "lomek <version>\n"
// on standard output, status 0. Otherwise, when an argument begins with "-"
// and is neither of those nor one of GTK's own options (--display and the
// like, which gtk_init reads): "lomek.x: unknown option ARG\n" and the
// usage on standard error, status kExitUsage; the first such argument is
// named, and none after a "--". Otherwise nothing, and the start-up runs.
// Nothing is read or written.
std::optional<Command_line_answer> COMMAND_LINE_ANSWER(int argc, char** argv);

#endif  // LOMEK_APP_COMMAND_LINE_H

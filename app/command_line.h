// The two arguments that lomek.x answers before it starts: --help and
// --version. Every other argument is left to the start-up as it always was.
#ifndef LOMEK_APP_COMMAND_LINE_H
#define LOMEK_APP_COMMAND_LINE_H

#include <optional>
#include <string>

// The usage printed by "lomek.x --help".
std::string LOMEK_USAGE();

// When argv[1] is "--help" or "--version", the text to print on standard
// output ("lomek <version>\n" for --version) before the process ends with
// status 0; nothing is read or written. Otherwise nothing, and the start-up
// runs.
std::optional<std::string> COMMAND_LINE_ANSWER(int argc, char** argv);

#endif  // LOMEK_APP_COMMAND_LINE_H

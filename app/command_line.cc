// --help and --version of lomek.x.
#include "app/command_line.h"

#include <cstring>

#include "lomek_version.h"

std::string LOMEK_USAGE() {
  return "Usage: lomek.x\n"
         "       lomek.x --help | --version\n"
         "\n"
         "Starts the vocabulary trainer in the store of the current directory (the\n"
         "directory holding lomek.conf), or, when that has none, in the directory of\n"
         "the program's path. The launcher \"lomek [DIR]\" starts it in a store of\n"
         "its own, by default ~/lomek. See lomek(1).\n";
}

std::optional<std::string> COMMAND_LINE_ANSWER(int argc, char** argv) {
  // Only argv[1] is looked at, so "lomek.x x --help" gets no answer. The null test comes first
  // because strcmp must not be given a null pointer.
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  // The match is exact: "-h" or "--helpx" falls through to nullopt.
  if (std::strcmp(argv[1], "--help") == 0) return LOMEK_USAGE();
  if (std::strcmp(argv[1], "--version") == 0) return std::string("lomek ") + kLomekVersion + "\n";
  return std::nullopt;
}

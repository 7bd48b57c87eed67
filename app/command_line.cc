// --help, --version and the unknown options of lomek.x.
#include "app/command_line.h"

#include <cstring>
#include <string_view>

#include "lomek_version.h"
#include "util/i18n.h"

namespace {

// Printed before an unknown option and the usage.
constexpr const char* kUnknownOption = N_("lomek.x: unknown option ");

// The options that GTK 2 takes from every program's command line (with
// their value after "=" or as the next argument); gtk_init reads them.
constexpr const char* kGtkOptions[] = {
    "--display",   "--screen",       "--sync",      "--name",         "--class",           "--gtk-module",
    "--gtk-debug", "--gtk-no-debug", "--gdk-debug", "--gdk-no-debug", "--g-fatal-warnings"};

bool IS_GTK_OPTION(std::string_view arg) {
  for (std::string_view option : kGtkOptions) {
    if (arg == option) return true;
    if (arg.size() > option.size() && arg.substr(0, option.size()) == option && arg[option.size()] == '=') return true;
  }
  return false;
}

}  // namespace

std::string LOMEK_USAGE() {
  return _("Usage: lomek.x\n"
           "       lomek.x --help | --version\n"
           "\n"
           "Starts the vocabulary trainer in the store of the current directory (the\n"
           "directory holding lomek.conf), or, when that has none, in the directory of\n"
           "the program's path. The launcher \"lomek [DIR]\" starts it in a store of\n"
           "its own, by default ~/lomek. See lomek(1).\n");
}

std::optional<Command_line_answer> COMMAND_LINE_ANSWER(int argc, char** argv) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  if (std::strcmp(argv[1], "--help") == 0) return Command_line_answer{LOMEK_USAGE(), false, 0};
  if (std::strcmp(argv[1], "--version") == 0) {
    return Command_line_answer{std::string("lomek ") + kLomekVersion + "\n", false, 0};
  }
  for (int i = 1; i < argc && argv[i] != nullptr; i++) {
    std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg.empty() || arg[0] != '-' || arg == "--help" || arg == "--version" || IS_GTK_OPTION(arg)) continue;
    return Command_line_answer{_(kUnknownOption) + std::string(arg) + "\n" + LOMEK_USAGE(), true, kExitUsage};
  }
  return std::nullopt;
}

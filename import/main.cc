// lomek-import: turns a word list into a lesson of a store and adds it to
// the store's lesson list.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "import/import_list.h"
#include "import/import_texts.h"
#include "lomek_version.h"
#include "util/i18n.h"

namespace {

// The exit status of a command line that cannot be used.
constexpr int kExitUsage = 2;

// Reads the value of the option `arg` at argv[i]: "--store=DIR" or
// "--store DIR" (the next argument, i then moved on). False when there is
// none.
bool OPTION_VALUE(const char* option, int argc, char** argv, int& i, std::string& value) {
  const size_t n = strlen(option);
  if (strncmp(argv[i], option, n) == 0 && argv[i][n] == '=') {
    value = argv[i] + n + 1;
    return true;
  }
  if (i + 1 >= argc) return false;
  value = argv[++i];
  return true;
}

bool IS_OPTION(const char* arg, const char* option) {
  const size_t n = strlen(option);
  return strncmp(arg, option, n) == 0 && (arg[n] == '\0' || arg[n] == '=');
}

// `format` is a message id of import_texts.h with one %s.
int USAGE_ERROR(const char* format, const char* what) {
  fprintf(stderr, TERMINAL_TEXT(_(format)), what);
  fputs(TERMINAL_TEXT(_(kUsage)), stderr);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // The user's language, from the catalogues of the build tree or of the
  // install, as lomek.x finds them.
  START_TRANSLATIONS(PROGRAM_LOCALE_DIR());
  Import_request request;
  std::string store;
  std::vector<std::string> names;
  bool options_end = false;
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    if (options_end || arg[0] != '-' || arg[1] == '\0') {
      names.push_back(arg);
    } else if (strcmp(arg, "--") == 0) {
      options_end = true;
    } else if (strcmp(arg, "--help") == 0) {
      fputs(TERMINAL_TEXT(_(kUsage)), stdout);
      return 0;
    } else if (strcmp(arg, "--version") == 0) {
      printf(kTextVersion, kLomekVersion);
      return 0;
    } else if (strcmp(arg, "--no-conf") == 0) {
      request.no_conf = true;
    } else if (strcmp(arg, "--header") == 0) {
      request.options.header = Header_choice::yes;
    } else if (strcmp(arg, "--no-header") == 0) {
      request.options.header = Header_choice::no;
    } else if (IS_OPTION(arg, "--store")) {
      if (!OPTION_VALUE("--store", argc, argv, i, store)) return USAGE_ERROR(kTextOptionNeedsValue, "--store");
    } else if (IS_OPTION(arg, "--separator")) {
      std::string value;
      if (!OPTION_VALUE("--separator", argc, argv, i, value)) {
        return USAGE_ERROR(kTextOptionNeedsValue, "--separator");
      }
      request.options.separator = SEPARATOR_NAMED(value);
      if (!request.options.separator) return USAGE_ERROR(kTextBadSeparatorOption, value.c_str());
    } else {
      return USAGE_ERROR(kTextUnknownOption, arg);
    }
  }
  if (names.empty() || names.size() > 2) {
    fputs(TERMINAL_TEXT(_(kUsage)), stderr);
    return kExitUsage;
  }
  request.list = names[0];
  if (names.size() == 2) request.lesson = names[1];
  if (store.empty()) {
    std::optional<std::string> home_store = DEFAULT_STORE();
    if (!home_store) {
      fputs(TERMINAL_TEXT(_(kTextNoHome)), stderr);
      return kExitUsage;
    }
    store = *home_store;
  }
  request.store = store;
  return IMPORT_WORD_LIST(request, stdout, stderr);
}

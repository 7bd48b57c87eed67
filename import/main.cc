// lomek-import: turns a word list into a lesson file.
#include <cstdio>
#include <cstring>
#include <string>

#include "import/word_list.h"
#include "lomek_version.h"

namespace {

constexpr const char* kUsage =
    "Usage: lomek-import LIST [LESSON]\n"
    "       lomek-import --help | --version\n"
    "\n"
    "Turns the word list LIST into the lesson file LESSON (default: LIST's name\n"
    "with .txt, in the current directory). One entry a row: question, response\n"
    "and optional blank-separated tags, separated by TABs, or by commas in a\n"
    ".csv file (quoted fields as in RFC 4180). Blank rows and rows beginning\n"
    "with # are passed over. An existing LESSON is never overwritten, and\n"
    "nothing is written when a row is bad. See lomek(1).\n";

}  // namespace

// The two options are matched only as the first argument and before the count is checked, so
// "--help a b c" still exits 0.
int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("lomek-import %s\n", kLomekVersion);
    return 0;
  }
  // Misuse exits 2, apart from the 1 that a failed import returns.
  if (argc < 2 || argc > 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string list = argv[1];
  // "dir/my words.csv" alone gives "my_words.txt"; a LESSON named by the user is passed unchanged,
  // so a blank in it makes the import fail with 1.
  std::string lesson = argc == 3 ? argv[2] : DEFAULT_LESSON_PATH(list);
  return IMPORT_WORD_LIST(list, lesson, stdout, stderr);
}

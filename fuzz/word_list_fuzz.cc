// Fuzz target of lomek-import's readers: a word list read row by row (the
// first byte chooses the list's kind and the command line's header and
// separator options), HTML fields, and lomek.conf given a new lesson's line.
// Invariants: every entry has a response, a question or a sound, and a
// name; no field of an entry holds a lesson marker; the lines after the
// first of a side are safe continuation lines; the lesson text of the
// entries has one head per entry; the new lomek.conf is the old one with
// one insertion that holds the lesson's line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "import/html_text.h"
#include "import/lesson_text.h"
#include "import/store_conf.h"
#include "import/word_list.h"

namespace {

constexpr const char* kWord = "lessons/fuzz.txt";

void CHECK_SIDE(const std::string& side) {
  size_t from = side.find('\n');
  while (from != std::string::npos) {
    const size_t end = side.find('\n', from + 1);
    const std::string line = side.substr(from + 1, end == std::string::npos ? std::string::npos : end - from - 1);
    EXPECT_INVARIANT(!line.empty(), "an empty line in a side");
    const size_t first = line.find_first_not_of(' ');
    EXPECT_INVARIANT(first != std::string::npos, "a blank line in a side");
    EXPECT_INVARIANT(line[first] != '#' && line[first] != '!', "a side line that a lesson reads as a head or comment");
    EXPECT_INVARIANT(line[0] != '?' && line[0] != '<', "a side line that a lesson may read as a sound");
    from = end;
  }
}

void CHECK_ROW(const Word_row& row) {
  EXPECT_INVARIANT(!row.response.empty(), "an entry without a response");
  EXPECT_INVARIANT(!row.question.empty() || !row.sounds.empty(), "an entry without a question or a sound");
  EXPECT_INVARIANT(!ENTRY_NAME(row).empty(), "an entry without a name");
  for (const std::string* text : {&row.question, &row.response}) {
    EXPECT_INVARIANT(FIELD_MARKER(*text).empty(), "a lesson marker in a side");
    EXPECT_INVARIANT(text->find_first_of("\r\t") == std::string::npos, "a CR or TAB in a side");
    CHECK_SIDE(*text);
  }
  for (const std::string& tag : row.tags) {
    EXPECT_INVARIANT(!tag.empty() && FIELD_MARKER(tag).empty() && tag.find('*') == std::string::npos,
                     "a tag that a head cannot hold");
  }
  for (const std::string& sound : row.sounds) {
    EXPECT_INVARIANT(!sound.empty() && sound.find_first_of(" \t\r\n") == std::string::npos, "a sound name with a blank");
    EXPECT_INVARIANT(FIELD_MARKER(sound).empty(), "a lesson marker in a sound name");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  List_options options;
  options.header = static_cast<Header_choice>((mode >> 1) % 3);
  if (mode & 0x08) options.separator = ';';
  const List_format format = (mode & 1) != 0 ? List_format::csv : List_format::tsv;
  const Word_list list = PARSE_WORD_LIST(text, format, options);
  for (const Word_row& row : list.rows) CHECK_ROW(row);
  const std::string lesson = LESSON_TEXT("fuzz", "fuzz.tsv", list.rows);
  size_t heads = 0;
  for (size_t at = lesson.find("\n\n# "); at != std::string::npos; at = lesson.find("\n\n# ", at + 1)) heads++;
  EXPECT_INVARIANT(heads == list.rows.size(), "not one head per entry");

  HTML_TO_TEXT(text);
  DECODE_ENTITIES(text);

  const std::optional<std::string> conf = CONF_WITH_LESSON(text, kWord);
  if (conf) {
    EXPECT_INVARIANT(conf->size() > text.size(), "nothing added to lomek.conf");
    size_t same = 0;
    while (same < text.size() && (*conf)[same] == text[same]) same++;
    const size_t added = conf->size() - text.size();
    EXPECT_INVARIANT(conf->compare(same + added, std::string::npos, text, same, std::string::npos) == 0 ||
                         conf->compare(0, text.size(), text) == 0,
                     "lomek.conf changed beyond one insertion");
    EXPECT_INVARIANT(conf->find(kWord) != std::string::npos, "the lesson's line is missing");
  }
  return 0;
}

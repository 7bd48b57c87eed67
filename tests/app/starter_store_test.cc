// The starter store's files in each language of demo/<lang>/: the same
// lessons as the English ones, differing only in their lesson text, so that
// a store laid out in any language keeps the same entries and statistics;
// and help lists that the help display shows whole, with the commands under
// their own names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commands/command_entry.h"
#include "support/test_support.h"
#include "util/accents.h"
#include "util/encoding.h"

namespace {

namespace fs = std::filesystem;

// The languages that the starter store is translated into.
const std::vector<std::string> kTranslations = {"fr"};

std::string DemoDir() {
  const char* src = std::getenv("LOMEK_SOURCE_DIR");
  return src == nullptr ? std::string() : std::string(src) + "/demo";
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::set<std::string> LessonNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// A line that opens or closes the lesson text: "#" first, seven "#" in it.
bool IsTextMarker(const std::string& line) {
  return !line.empty() && line[0] == '#' && line.find("#######") != std::string::npos;
}

// A lesson split at its lesson text: the bytes before the line that opens
// it, the text's lines (the opening line included), and the bytes from the
// line that closes it to the end, which hold every entry.
struct Split_lesson {
  std::string before;
  std::vector<std::string> text;
  std::string entries;
};

std::optional<Split_lesson> SplitLesson(const std::string& bytes) {
  size_t open = 0;
  while (open < bytes.size()) {
    size_t end = bytes.find('\n', open);
    if (end == std::string::npos) end = bytes.size();
    if (IsTextMarker(bytes.substr(open, end - open))) break;
    open = end + 1;
  }
  if (open >= bytes.size()) return std::nullopt;
  size_t close = bytes.find('\n', open) + 1;
  std::vector<std::string> text;
  while (close < bytes.size()) {
    size_t end = bytes.find('\n', close);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(close, end - close);
    if (IsTextMarker(line)) break;
    text.push_back(line);
    close = end + 1;
  }
  if (close >= bytes.size()) return std::nullopt;
  text.insert(text.begin(), bytes.substr(open, bytes.find('\n', open) - open));
  return Split_lesson{bytes.substr(0, open), text, bytes.substr(close)};
}

// The lines of the text that the text pane does not show as prose: the
// label section from "<)start)" to "<)end)", which names the sound files,
// and the label of every line that begins with one (A>1 ...), in order.
std::vector<std::string> SoundMarkup(const std::vector<std::string>& text) {
  std::vector<std::string> markup;
  bool in_section = false;
  for (const std::string& line : text) {
    if (line.find("<)start)") != std::string::npos) in_section = true;
    if (in_section) {
      markup.push_back(line);
    } else {
      size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos && first + 2 < line.size() && line[first] >= 'A' && line[first] <= 'Z' &&
          line[first + 1] == '>' && line[first + 2] >= '0' && line[first + 2] <= '9') {
        markup.push_back("label " + line.substr(first, line.find(' ', first) - first));
      }
    }
    if (line.find("<)end)") != std::string::npos) in_section = false;
  }
  return markup;
}

TEST(StarterStore, TranslatedLessonsDifferOnlyInTheirText) {
  const std::string demo = DemoDir();
  ASSERT_FALSE(demo.empty());
  const std::set<std::string> english = LessonNames(demo + "/lessons");
  ASSERT_EQ(3u, english.size());
  for (const std::string& lang : kTranslations) {
    EXPECT_EQ(english, LessonNames(demo + "/" + lang + "/lessons")) << lang;
    for (const std::string& name : english) {
      const std::string where = lang + "/lessons/" + name;
      std::optional<Split_lesson> original = SplitLesson(ReadFileBytes(demo + "/lessons/" + name));
      std::optional<Split_lesson> translated = SplitLesson(ReadFileBytes(demo + "/" + where));
      ASSERT_TRUE(original.has_value()) << name;
      ASSERT_TRUE(translated.has_value()) << where;
      EXPECT_TRUE(SameBytes(original->before, translated->before)) << where;
      EXPECT_TRUE(SameBytes(original->entries, translated->entries)) << where;
      EXPECT_EQ(SoundMarkup(original->text), SoundMarkup(translated->text)) << where;
      EXPECT_NE(original->text, translated->text) << where << " is not translated";
      // Every line reads as CP1252, as the line reader takes it in.
      for (const std::string& line : translated->text) {
        EXPECT_TRUE(CP1252_FROM_UTF8_STRICT(line).has_value()) << where << ": " << line;
      }
    }
  }
}

// The help display cuts every line at kHelpLineCut characters (CP1252
// bytes) and decodes the accent notation in it: a help line must come
// through both whole. The commands keep their names in every language.
TEST(StarterStore, HelpListsFitTheHelpDisplayAndNameTheCommands) {
  const std::string demo = DemoDir();
  ASSERT_FALSE(demo.empty());
  auto command_words = [](const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
      if (!line.empty() && line[0] == '!') words.push_back(line.substr(0, line.find(' ')));
    }
    return words;
  };
  const std::vector<std::string> english = Lines(ReadFileBytes(demo + "/lomek_list.txt"));
  const std::vector<std::string> commands = command_words(english);
  for (const char* command : {"!sound", "!new", "!bal", "!worst", "!worsto", "!worsty", "!worstn", "!lessv", "!ltag",
                              "!dico", "!help", "!ccdb", "!trf", "!synchro", "!tag[qr|rq]", "!ntag[qr|rq]", "!stat"}) {
    EXPECT_NE(commands.end(), std::find(commands.begin(), commands.end(), command)) << command;
  }
  std::vector<std::string> lists = {"lomek_list.txt"};
  for (const std::string& lang : kTranslations) lists.push_back(lang + "/lomek_list.txt");
  for (const std::string& list : lists) {
    const std::vector<std::string> lines = Lines(ReadFileBytes(demo + "/" + list));
    EXPECT_EQ(commands, command_words(lines)) << list;
    for (const std::string& line : lines) {
      std::optional<std::string> shown = CP1252_FROM_UTF8_STRICT(line);
      ASSERT_TRUE(shown.has_value()) << list << ": " << line;
      EXPECT_LE(shown->size(), static_cast<size_t>(kHelpLineCut)) << list << ": " << line;
      std::string decoded = *shown;
      DECODE_ACCENTS(decoded);
      EXPECT_EQ(*shown, decoded) << list << ": " << line;
    }
  }
}

}  // namespace

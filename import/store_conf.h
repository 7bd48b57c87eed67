// The store's lomek.conf as an import changes it: the line of a new lesson
// appended to the lesson list, every other byte kept; and the lesson list
// as lomek itself builds it from the file, with each lesson's number and
// alias.
//
//   Which_lesson :>                      Which_lesson :>
//      lessons/german.txt                   lessons/german.txt
//      lessons/l1->3.txt   # ranges   ->    lessons/l1->3.txt   # ranges
//   <:                                      lessons/italiano.txt
//                                        <:
#ifndef LOMEK_IMPORT_STORE_CONF_H
#define LOMEK_IMPORT_STORE_CONF_H

#include <optional>
#include <string>
#include <vector>

// The configuration file of a store, and the folder of its lessons, in the
// store.
constexpr const char* kStoreConf = "lomek.conf";
constexpr const char* kStoreLessons = "lessons";

// The line end and the indent of an entry of a new lesson list.
constexpr const char* kNewListIndent = "   ";

// The text of lomek.conf `conf` with the list word `word` (a lesson path
// relative to the store) added as the last lesson of the lesson list that
// lomek reads, the last Pages or Which_lesson entry of the file: on a line
// of its own, indented as the list's last word, just before the list's end
// word "<:" (which moves to a line of its own when words stand before it).
// A file without a lesson list gets a Which_lesson entry at its end. New
// lines end as the file's lines do. nullopt when the end of the list cannot
// be found as lomek finds it (a file that lomek refuses at its start).
std::optional<std::string> CONF_WITH_LESSON(const std::string& conf, const std::string& word);

struct Trf_listed_lesson {
  std::string path;   // as the catalogue gives it, relative to the store
  std::string alias;  // as lomek shows it
};

struct Trf_store_list {
  bool read = false;       // false: lomek stops at its start on this file
  std::string stop_text;   // what lomek prints then
  std::vector<Trf_listed_lesson> lessons;  // lesson 1 first
};

// The lesson list of the store `store`, read from its lomek.conf by lomek's
// own configuration reader, in the store, as lomek's start does: only the
// lesson files that exist, numbered from 1. Read in a child process, so
// that a file on which lomek stops ends only the child; nothing is written.
Trf_store_list READ_STORE_LIST(const std::string& store);

#endif  // LOMEK_IMPORT_STORE_CONF_H

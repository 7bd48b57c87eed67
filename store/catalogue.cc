// The catalogue of lessons: numbers, aliases and paths of the lesson files,
// their copies and their statistics files.
#include "store/catalogue.h"

#include "store/lesson_copy.h"
#include "store/lesson_lines.h"
#include "util/stop.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// One word of a blank-separated list.
struct Trf_word {
  size_t begin = 0;  // where it begins in the list
  std::string text;
  // In the lesson list: the place in the words of the nearest word at or
  // before this one that does not begin with "&" (the word itself for a
  // path word); -1 for an "&" word with no such word before it.
  int path_word = -1;
};

// The words of a list, split once and split again when the list's text is
// no longer the text they were split from: the record's texts are set
// directly by whoever fills them, so each lookup checks the text first.
struct Trf_list_index {
  std::string list;
  std::vector<Trf_word> words;
};

std::vector<Trf_word> SPLIT_WORDS(const std::string& list) {
  std::vector<Trf_word> words;
  int path_word = -1;
  for (size_t i = list.find_first_not_of(' '); i != std::string::npos;
       i = list.find_first_not_of(' ', i)) {
    size_t end = std::min(list.find(' ', i), list.size());
    Trf_word w{i, list.substr(i, end - i), path_word};
    if (w.text[0] != '&') w.path_word = path_word = static_cast<int>(words.size());
    words.push_back(std::move(w));
    i = end;
  }
  return words;
}

const std::vector<Trf_word>& WORDS_OF(const std::string& list, Trf_list_index& index) {
  if (index.list != list) {
    std::vector<Trf_word> words = SPLIT_WORDS(list);
    index.list = list;
    index.words = std::move(words);
  }
  return index.words;
}

const std::vector<Trf_word>& LESSON_WORDS(const Trf_string* G_lesson) {
  static Trf_list_index index;
  return WORDS_OF(G_lesson->st_lesson, index);
}

const std::vector<Trf_word>& ALIAS_WORDS(const Trf_string* G_dico) {
  static Trf_list_index index;
  return WORDS_OF(G_dico->st_alias, index);
}

// The word of lesson `num`; nullptr when num is below 1, above nb_lesson or
// above the number of words.
const Trf_word* LESSON_WORD(int num, const Trf_string* G_lesson) {
  if (num < 1 || num > G_lesson->nb_lesson) return nullptr;
  const std::vector<Trf_word>& words = LESSON_WORDS(G_lesson);
  return static_cast<size_t>(num) <= words.size() ? &words[num - 1] : nullptr;
}

// The file name of the word of lesson `num`, nullopt when there is none.
std::optional<std::string> LESSON_FILE_NAME(int num, const Trf_string* G_lesson) {
  const Trf_word* w = LESSON_WORD(num, G_lesson);
  if (w == nullptr) return std::nullopt;
  return FILENAME_FROM_PATH(w->text);
}

// A line that goes both to the log and to standard output.
void LOG_AND_TRACE(FILE* fp_log, const std::string& text) {
  LOG_LINE(fp_log, text);
  fputs(text.c_str(), stdout);
  fflush(stdout);
}

}  // namespace

std::optional<std::string> S_LESSON_FROM_NUM(int num, const Trf_string* G_lesson) {
  const Trf_word* w = LESSON_WORD(num, G_lesson);
  if (w == nullptr) return std::nullopt;
  if (w->text[0] != '&') return w->text;
  if (w->path_word < 0) STOP_PROCESS(kExitData3, "S_LESSON_FROM_NUM error i=0 STOP ");
  // A path word is never empty and never begins with "&": a directory follows.
  const std::string& path_word = LESSON_WORDS(G_lesson)[w->path_word].text;
  return *PATH_FROM_STRING_FILE(path_word) + w->text.substr(std::min<size_t>(2, w->text.size()));
}

std::string S_CPY_DIR(const Trf_string* G_lesson) {
  const std::string& idx1 = G_lesson->spath_idx1;
  return idx1.substr(0, idx1.size() - std::min(kCopyDirCut, idx1.size())) + "CPY";
}

std::optional<std::string> S_CPY_LESSON_FROM_NUM(int num, const Trf_string* G_lesson) {
  auto name = LESSON_FILE_NAME(num, G_lesson);
  if (!name) return std::nullopt;
  return S_CPY_DIR(G_lesson) + "/" + *name;
}

std::optional<std::string> S_IDX1_FROM_NUM(int num, const Trf_string* G_lesson) {
  auto name = LESSON_FILE_NAME(num, G_lesson);
  if (!name) return std::nullopt;
  return G_lesson->spath_idx1 + "/" + kIdx1FilePrefix + *name;
}

std::optional<std::string> S_ALIAS_FROM_NUM(int num, const Trf_string* G_dico) {
  if (num < 1) return std::nullopt;
  const std::vector<Trf_word>& words = ALIAS_WORDS(G_dico);
  if (static_cast<size_t>(num) <= words.size()) return words[num - 1].text;
  // The word just after the last one begins at the end of the list: empty.
  if (static_cast<size_t>(num) == words.size() + 1) return std::string();
  return std::nullopt;
}

std::string LESSON_NAME_FROM_NUM(int num, const Trf_string* G_dico) {
  std::optional<std::string> alias;
  if (G_dico != nullptr) alias = S_ALIAS_FROM_NUM(num, G_dico);
  if (alias && !alias->empty()) return *alias;
  return FMT("lesson %d", num);
}

int NUM_FROM_ALIAS(std::string& s_alias, const Trf_string* G_dico) {
  size_t end = s_alias.find_last_not_of(' ');
  if (end == std::string::npos) {
    s_alias.clear();
    return -1;
  }
  s_alias.erase(end + 1);
  // A text with a blank inside equals no word of the list.
  const std::string key = s_alias.substr(s_alias.find_first_not_of(' '));
  const std::vector<Trf_word>& words = ALIAS_WORDS(G_dico);
  for (size_t k = 0; k < words.size(); ++k) {
    if (words[k].text == key) return static_cast<int>(k) + 1;
  }
  return -1;
}

std::optional<std::string> EXTRACT_SHABANG(FILE* fp) {
  rewind(fp);
  char piece[kShabangPieceBytes + 1];
  while (fgets(piece, sizeof piece, fp) != nullptr) {
    std::string_view text(piece, strlen(piece));
    if (IS_ALIAS_LINE(text)) {
      std::string alias = ALIAS_FROM_LINE(text);
      rewind(fp);
      return alias;
    }
  }
  rewind(fp);
  return std::nullopt;
}

std::string DEFAULT_ALIAS_FROM_PATH(const std::string& path) {
  std::string name = FILENAME_FROM_PATH(path).value_or(std::string());
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  if (name.empty()) return "_";
  for (char& c : name) {
    if (!IS_ALIAS_CHAR(c)) c = '_';
  }
  return name;
}

std::string LESSON_ALIAS(FILE* fp_log, FILE* fp, const std::string& path_copy) {
  auto alias = EXTRACT_SHABANG(fp);
  if (alias && !alias->empty()) return *alias;
  std::string made = DEFAULT_ALIAS_FROM_PATH(path_copy);
  if (alias) {
    LOG_AND_TRACE(fp_log, FMT("lesson %s: its alias line \"!#\" holds no alias, default alias %s "
                              "taken from the file name \n",
                              path_copy.c_str(), made.c_str()));
  } else {
    LOG_AND_TRACE(fp_log, FMT("lesson %s has no alias line \"!#\": default alias %s "
                              "taken from the file name \n",
                              path_copy.c_str(), made.c_str()));
  }
  return made;
}

void MAKE_ST_ALIAS(FILE* fp_log, Trf_string* G_lesson) {
  std::string aliases = " ";
  for (int num = 1; num <= G_lesson->nb_lesson; num++) {
    auto path_copy = S_CPY_LESSON_FROM_NUM(num, G_lesson);
    FILE* fp = path_copy ? fopen(path_copy->c_str(), "r") : nullptr;
    auto lesson = S_LESSON_FROM_NUM(num, G_lesson);
    if (fp == nullptr && path_copy && lesson && LESSON_READ_FAULT(*lesson)) {
      // A lesson file that cannot be read was never copied; it keeps its
      // number and gets the alias its file name gives.
      std::string made = DEFAULT_ALIAS_FROM_PATH(*path_copy);
      LOG_LINE(fp_log, FMT("MAKE_ST_ALIAS lesson %d has no copy %s, its file cannot be read: "
                           "default alias %s \n",
                           num, path_copy->c_str(), made.c_str()));
      aliases += made + " ";
      continue;
    }
    if (fp == nullptr) {
      STOP_PROCESS_LOG(kExitNoCopy, FMT("MAKE_ST_ALIAS error 32 CPY for lesson %d not found \n", num),
                       fp_log);
    }
    std::string alias = LESSON_ALIAS(fp_log, fp, *path_copy);
    fclose(fp);
    printf("MAKE_ST_ALIAS lesson %d alias=%s \n", num, alias.c_str());
    aliases += alias + " ";
  }
  G_lesson->st_alias = aliases;
}

void LESSON_FROM_ORDER(FILE* fp_log, const Trf_string* G_dico, int i_order, std::string& s_lesson) {
  s_lesson.clear();
  if (i_order < 1 || i_order > G_dico->nb_lesson) {
    STOP_PROCESS_LOG(kExitData2,
                     FMT("LESSON_FROM_ORDER error 1 i_order=%d nb_lesson=%d \n", i_order,
                         G_dico->nb_lesson),
                     fp_log);
  }
  const Trf_word* w = LESSON_WORD(i_order, G_dico);
  if (w == nullptr) {
    STOP_PROCESS_LOG(kExitData2, "sub LESSON_FROM_ORDER error path == NULL stop \n", fp_log);
  }
  const std::string word = w->text;
  std::string full = word;
  if (word[0] == '&') {
    auto dir = PATH_FROM_G_lesson(static_cast<int>(w->begin), G_dico);
    if (!dir) STOP_PROCESS_LOG(kExitData2, "sub LESSON_FROM_ORDER error path == NULL stop \n", fp_log);
    bool slash_form = !dir->empty() && dir->back() == '/' && word.size() > 1 && word[1] == '/';
    full = *dir + word.substr(slash_form ? 2 : 1);
  }
  if (full.size() > kMaxPathWord) {
    STOP_PROCESS_LOG(kExitData2,
                     FMT("sub LESSON_FROM_ORDER error lenpf=%d > 100 stop \n",
                         static_cast<int>(full.size())),
                     fp_log);
  }
  FILE* fp = fopen(full.c_str(), "r");
  if (fp == nullptr) return;
  fclose(fp);
  s_lesson = FILENAME_FROM_PATH(full).value_or(std::string());
}

std::optional<std::string> PATH_FROM_G_lesson(int i, const Trf_string* G_dico) {
  if (i < 0) return std::nullopt;
  const std::vector<Trf_word>& words = LESSON_WORDS(G_dico);
  // The word holding character i: the last one that begins at or before it.
  auto after = std::upper_bound(words.begin(), words.end(), static_cast<size_t>(i),
                                [](size_t at, const Trf_word& w) { return at < w.begin; });
  if (after == words.begin()) return std::nullopt;
  const Trf_word& w = *(after - 1);
  const size_t at = static_cast<size_t>(i) - w.begin;
  if (at >= w.text.size()) return std::nullopt;  // a blank, or beyond the list
  // An index inside a word splits the word there: its part from i on is the
  // word asked about, its part before i an earlier word.
  std::string path_word = w.text.substr(at);
  if (path_word[0] == '&') {
    if (at > 0 && w.text[0] != '&') {
      path_word = w.text.substr(0, at);
    } else {
      if (w.path_word < 0) STOP_PROCESS(kExitData3, "PATH_FROM_G_dico error i=0 STOP ");
      path_word = words[w.path_word].text;
    }
  }
  if (path_word.size() > kMaxPathWord) {
    STOP_PROCESS(kExitData3, "PATH_FROM_G_dico error j=100 STOP ");
  }
  return PATH_FROM_STRING_FILE(path_word);
}

std::optional<std::string> PATH_FROM_STRING_FILE(const std::string& path_file) {
  if (path_file.empty() || path_file[0] == '&') return std::nullopt;
  size_t last = path_file.rfind('/');
  if (last == std::string::npos || last == 0) return std::string("./");
  return path_file.substr(0, last + 1);
}

std::optional<std::string> FILENAME_FROM_PATH(const std::string& path) {
  if (path.empty()) return std::nullopt;
  size_t last = path.rfind('/');
  if (last == std::string::npos) return path;
  return path.substr(last + 1);
}

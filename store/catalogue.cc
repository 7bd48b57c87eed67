// The catalogue of lessons: numbers, aliases and paths of the lesson files,
// their copies and their statistics files.
#include "store/catalogue.h"

#include "store/lesson_copy.h"
#include "store/lesson_lines.h"
#include "util/stop.h"

#include <algorithm>
#include <cstring>

namespace {

// Bounds of a word of a blank-separated list: [begin, end).
struct Trf_word {
  size_t begin = 0;
  size_t end = 0;
};

// The n-th word (from 1) of `list`; nullopt when the list has fewer words,
// `words_seen` then receiving how many it has.
std::optional<Trf_word> NTH_WORD(const std::string& list, int n, int* words_seen = nullptr) {
  size_t i = 0;
  int count = 0;
  while (true) {
    while (i < list.size() && list[i] == ' ') i++;
    if (i >= list.size()) break;
    count++;
    size_t begin = i;
    while (i < list.size() && list[i] != ' ') i++;
    if (count == n) return Trf_word{begin, i};
  }
  if (words_seen != nullptr) *words_seen = count;
  return std::nullopt;
}

// From the "&" word beginning at `begin`, steps back to the nearest earlier
// word that does not begin with "&". nullopt when the list begins with an
// "&" word (or there is no earlier word at all).
std::optional<Trf_word> PATH_WORD_BEFORE(const std::string& list, size_t begin) {
  size_t k = begin;
  while (true) {
    while (k > 0 && list[k - 1] == ' ') k--;
    if (k == 0) return std::nullopt;
    size_t end = k;
    while (k > 0 && list[k - 1] != ' ') k--;
    if (list[k] != '&') return Trf_word{k, end};
  }
}

std::string WORD_TEXT(const std::string& list, const Trf_word& w) {
  return list.substr(w.begin, w.end - w.begin);
}

// The lesson path of the word `w`: the word itself, or for an "&" word the
// directory of `path_word` (the nearest earlier word that does not begin
// with "&") followed by the word after its "&/". Ends the process when an
// "&" word has no such word before it.
std::string LESSON_PATH_OF_WORD(const std::string& list, const Trf_word& w, const std::optional<Trf_word>& path_word) {
  std::string word = WORD_TEXT(list, w);
  if (word[0] != '&') return word;
  if (!path_word) STOP_PROCESS(kExitData3, "S_LESSON_FROM_NUM error i=0 STOP ");
  // A path word is never empty and never begins with "&": a directory follows.
  std::string dir = *PATH_FROM_STRING_FILE(WORD_TEXT(list, *path_word));
  return dir + word.substr(std::min<size_t>(2, word.size()));
}

// The num-th word of the lesson list, nullopt when num is out of range.
std::optional<std::string> LESSON_WORD(int num, const Trf_string* G_lesson) {
  if (num < 1 || num > G_lesson->nb_lesson) return std::nullopt;
  auto w = NTH_WORD(G_lesson->st_lesson, num);
  if (!w) return std::nullopt;
  return WORD_TEXT(G_lesson->st_lesson, *w);
}

// The file name of the num-th word, nullopt when num is out of range.
std::optional<std::string> LESSON_FILE_NAME(int num, const Trf_string* G_lesson) {
  auto word = LESSON_WORD(num, G_lesson);
  if (!word) return std::nullopt;
  return FILENAME_FROM_PATH(*word);
}

// A line that goes both to the log and to standard output.
void LOG_AND_TRACE(FILE* fp_log, const std::string& text) {
  LOG_LINE(fp_log, text);
  fputs(text.c_str(), stdout);
  fflush(stdout);
}

}  // namespace

std::optional<std::string> S_LESSON_FROM_NUM(int num, const Trf_string* G_lesson) {
  if (num < 1 || num > G_lesson->nb_lesson) return std::nullopt;
  const std::string& list = G_lesson->st_lesson;
  auto w = NTH_WORD(list, num);
  if (!w) return std::nullopt;
  if (list[w->begin] != '&') return WORD_TEXT(list, *w);
  return LESSON_PATH_OF_WORD(list, *w, PATH_WORD_BEFORE(list, w->begin));
}

void FOR_EACH_LESSON_PATH(const Trf_string* G_lesson,
                          const std::function<void(int num, const std::string& path, const std::string& idx1)>& visit) {
  const std::string& list = G_lesson->st_lesson;
  std::optional<Trf_word> path_word;  // the last word so far that does not begin with "&"
  size_t i = 0;
  for (int num = 1; num <= G_lesson->nb_lesson; ++num) {
    while (i < list.size() && list[i] == ' ') i++;
    if (i >= list.size()) return;
    Trf_word w{i, std::min(list.find(' ', i), list.size())};
    i = w.end;
    const std::string path = LESSON_PATH_OF_WORD(list, w, path_word);
    if (list[w.begin] != '&') path_word = w;
    std::optional<std::string> name = FILENAME_FROM_PATH(WORD_TEXT(list, w));
    if (name) visit(num, path, G_lesson->spath_idx1 + "/" + kIdx1FilePrefix + *name);
  }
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
  int words = 0;
  auto w = NTH_WORD(G_dico->st_alias, num, &words);
  if (w) return WORD_TEXT(G_dico->st_alias, *w);
  // The word just after the last one begins at the end of the list: empty.
  if (num == words + 1) return std::string();
  return std::nullopt;
}

int NUM_FROM_ALIAS(std::string& s_alias, const Trf_string* G_dico) {
  size_t end = s_alias.find_last_not_of(' ');
  if (end == std::string::npos) {
    s_alias.clear();
    return -1;
  }
  s_alias.erase(end + 1);
  size_t begin = s_alias.find_first_not_of(' ');
  std::string key = s_alias.substr(begin);
  // An alias is one word: a text with a blank inside equals none.
  if (key.find(' ') != std::string::npos) return -1;

  const std::string& list = G_dico->st_alias;
  for (size_t pos = list.find(key); pos != std::string::npos; pos = list.find(key, pos + 1)) {
    size_t after = pos + key.size();
    bool starts_word = pos == 0 || list[pos - 1] == ' ';
    bool ends_word = after == list.size() || list[after] == ' ';
    if (!starts_word || !ends_word) continue;
    int words_before = 0;
    for (size_t j = 0; j < pos; j++) {
      if (list[j] != ' ' && (j == 0 || list[j - 1] == ' ')) words_before++;
    }
    return words_before + 1;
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
  const std::string& list = G_dico->st_lesson;
  auto w = NTH_WORD(list, i_order);
  if (!w) STOP_PROCESS_LOG(kExitData2, "sub LESSON_FROM_ORDER error path == NULL stop \n", fp_log);
  std::string word = WORD_TEXT(list, *w);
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
  const std::string& list = G_dico->st_lesson;
  if (i < 0 || static_cast<size_t>(i) >= list.size() || list[i] == ' ') return std::nullopt;
  Trf_word path_word{static_cast<size_t>(i), list.find(' ', i)};
  if (path_word.end == std::string::npos) path_word.end = list.size();
  if (list[i] == '&') {
    auto before = PATH_WORD_BEFORE(list, path_word.begin);
    if (!before) STOP_PROCESS(kExitData3, "PATH_FROM_G_dico error i=0 STOP ");
    path_word = *before;
  }
  if (path_word.end - path_word.begin > kMaxPathWord) {
    STOP_PROCESS(kExitData3, "PATH_FROM_G_dico error j=100 STOP ");
  }
  return PATH_FROM_STRING_FILE(WORD_TEXT(list, path_word));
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

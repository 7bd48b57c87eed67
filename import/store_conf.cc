// Adding a lesson to the lesson list of lomek.conf, and reading the list as
// lomek does.
#include "import/store_conf.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/lomek_0.h"
#include "config/conf_line.h"
#include "config/furch_set.h"
#include "import/import_texts.h"
#include "store/catalogue.h"
#include "util/stop.h"
#include "util/strings.h"

namespace {

// The settings without a value, the lesson lists and the path: their
// values end in their own ways.
constexpr const char* kValuelessKeywords[] = {"Level_dico", "Width_pix_dico", "Width_char_dico"};
constexpr const char* kPagesKeyword = "Pages";
constexpr const char* kWhichLessonKeyword = "Which_lesson";
constexpr const char* kPathKeyword = "Path_idx1";
constexpr const char* kEndWord = "<:";
// A list word runs to the next blank or "#", which starts a comment.
constexpr char kListComment = '#';

// Marks of the child's results: the list, or the text of a stop.
constexpr char kListMark = 'L';
constexpr char kStopMark = 'S';
// The child's status when it cannot enter the store.
constexpr int kChildNoStore = 120;

enum class Value_kind { words, path, list };

// A piece of lomek.conf as lomek reads it (READ_CONF_LINE) and where it
// begins in the file.
struct Conf_piece {
  size_t start = 0;
  std::string text;
};

bool NEXT_PIECE(FILE* fp, int max_bytes, Conf_piece& piece) {
  const long at = ftell(fp);
  piece.start = at < 0 ? 0 : static_cast<size_t>(at);
  return READ_CONF_LINE(fp, max_bytes, piece.text);
}

// Where a lesson list ends, and the piece of its last word.
struct List_end {
  Conf_piece end_piece;
  size_t end_at = 0;  // position of the end word in end_piece
  bool has_word = false;
  Conf_piece word_piece;
};

// Scans a piece of a value from `i` as lomek scans that kind of value; true
// when the value ends in it, `end_at` then the position of the end.
// `had_word` is set when a list word stands in it.
bool SCAN_VALUE(Value_kind kind, const std::string& s, size_t i, size_t& end_at, bool& had_word) {
  for (;;) {
    i = SKIP_BLANCS(s, i);
    if (i >= s.size()) return false;
    size_t j = i;
    switch (kind) {
      case Value_kind::list:
        while (j < s.size() && s[j] != kBlanc && s[j] != kListComment) j++;
        if (j == i) return false;  // a comment
        if (s.compare(i, 2, kEndWord) == 0) {
          end_at = i;
          return true;
        }
        had_word = true;
        break;
      case Value_kind::path:
        if (IS_END_MARKER(s, i)) {
          end_at = i;
          return true;
        }
        while (j < s.size() && s[j] != kBlanc) j++;
        break;
      case Value_kind::words:
        if (IS_END_MARKER(s, i)) {
          end_at = i;
          return true;
        }
        while (j < s.size() && s[j] != kBlanc && !IS_END_MARKER(s, j)) j++;
        break;
    }
    i = j;
  }
}

int KEYWORD_OF(const std::string& s, size_t first) {
  for (int k = 0; k < kNbKeywords; k++) {
    if (s.find(kConfKeywords[k], first) != std::string::npos) return k;
  }
  return -1;
}

bool VALUELESS(const char* keyword) {
  for (const char* k : kValuelessKeywords) {
    if (strcmp(k, keyword) == 0) return true;
  }
  return false;
}

// Walks lomek.conf as lomek reads it and finds the end of the lesson list
// it keeps (the last one). False when the file is one that lomek refuses on
// the way; `found` false when it has no lesson list.
bool FIND_LIST_END(FILE* fp, bool& found, List_end& list) {
  found = false;
  Conf_piece piece;
  while (NEXT_PIECE(fp, kKeywordPieceBytes, piece)) {
    const size_t first = SKIP_BLANCS(piece.text, 0);
    if (first < piece.text.size() && piece.text[first] == '#') continue;
    const int k = KEYWORD_OF(piece.text, first);
    if (k < 0) return false;
    const char* keyword = kConfKeywords[k];
    if (VALUELESS(keyword)) continue;
    const bool which_lesson = strcmp(keyword, kWhichLessonKeyword) == 0;
    const Value_kind kind = which_lesson || strcmp(keyword, kPagesKeyword) == 0 ? Value_kind::list
                            : strcmp(keyword, kPathKeyword) == 0              ? Value_kind::path
                                                                               : Value_kind::words;
    size_t from = FIND_VALUE_START(piece.text);
    if (from == std::string::npos) return false;
    from = SKIP_BLANCS(piece.text, from);
    if (from < piece.text.size()) {
      // A Which_lesson list must begin on the next line.
      if (which_lesson) return false;
    } else {
      if (!NEXT_PIECE(fp, kValuePieceBytes, piece)) return false;
      from = 0;
    }
    List_end here;
    for (;;) {
      bool had_word = false;
      const bool ended = SCAN_VALUE(kind, piece.text, from, here.end_at, had_word);
      if (had_word) {
        here.has_word = true;
        here.word_piece = piece;
      }
      if (ended) break;
      if (!NEXT_PIECE(fp, kValuePieceBytes, piece)) return false;
      from = 0;
    }
    if (kind == Value_kind::list) {
      here.end_piece = piece;
      list = here;
      found = true;
    }
  }
  return true;
}

// The line end of the line that holds position `at`, else of the file's
// first line, else LF.
std::string LINE_END_AT(const std::string& conf, size_t at) {
  for (size_t from : {at, size_t{0}}) {
    const size_t end = conf.find_first_of("\r\n", from);
    if (end == std::string::npos) continue;
    if (conf[end] == '\n') return "\n";
    return end + 1 < conf.size() && conf[end + 1] == '\n' ? "\r\n" : "\r";
  }
  return "\n";
}

bool AT_LINE_START(const std::string& conf, size_t at) {
  return at == 0 || conf[at - 1] == '\n' || conf[at - 1] == '\r';
}

std::string LEADING_BLANKS(const Conf_piece& piece, const std::string& conf) {
  if (!AT_LINE_START(conf, piece.start)) return std::string();
  return piece.text.substr(0, SKIP_BLANCS(piece.text, 0));
}

// Where the child process writes its results.
FILE* child_results = nullptr;

[[noreturn]] void CHILD_STOPPED(int status, const std::string& text) {
  fputc(kStopMark, child_results);
  fputs(text.c_str(), child_results);
  fflush(child_results);
  _exit(status == 0 ? 1 : status);
}

[[noreturn]] void READ_LIST_IN_CHILD(const std::string& store, FILE* results) {
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(null);
  }
  if (chdir(store.c_str()) != 0) _exit(kChildNoStore);
  child_results = results;
  SET_STOP_NOTICE(CHILD_STOPPED);
  Prenestro window;
  Trf_book book;
  Trf_err coefficients;
  book.t_err = &coefficients;
  Trf_string catalogue;
  std::string font_lesson;
  std::string font_vocab;
  FURCH_SET(&window, &book, &catalogue, font_lesson, font_vocab);
  fputc(kListMark, results);
  for (int num = 1; num <= catalogue.nb_lesson; num++) {
    const std::string path = S_LESSON_FROM_NUM(num, &catalogue).value_or("");
    FILE* fp = fopen(path.c_str(), "r");
    const std::string alias = fp != nullptr ? LESSON_ALIAS(nullptr, fp, path) : DEFAULT_ALIAS_FROM_PATH(path);
    if (fp != nullptr) fclose(fp);
    fwrite(path.c_str(), 1, path.size() + 1, results);
    fwrite(alias.c_str(), 1, alias.size() + 1, results);
  }
  fflush(results);
  _exit(0);
}

}  // namespace

std::optional<std::string> CONF_WITH_LESSON(const std::string& conf, const std::string& word) {
  bool found = false;
  List_end list;
  if (!conf.empty()) {
    FILE* fp = fmemopen(const_cast<char*>(conf.data()), conf.size(), "r");
    if (fp == nullptr) return std::nullopt;
    const bool read = FIND_LIST_END(fp, found, list);
    fclose(fp);
    if (!read) return std::nullopt;
  }
  if (!found) {
    const std::string eol = LINE_END_AT(conf, 0);
    std::string text = conf;
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += eol;
    return text + kWhichLessonKeyword + " :>" + eol + kNewListIndent + word + eol + kEndWord + eol;
  }
  const size_t end_word = list.end_piece.start + list.end_at;
  const std::string eol = LINE_END_AT(conf, end_word);
  const bool alone = AT_LINE_START(conf, list.end_piece.start) && SKIP_BLANCS(list.end_piece.text, 0) == list.end_at;
  std::string line = (list.has_word ? LEADING_BLANKS(list.word_piece, conf)
                      : alone       ? LEADING_BLANKS(list.end_piece, conf)
                                    : std::string()) +
                     word;
  // The line must come back whole from one read of a continuation line.
  if (line.size() + eol.size() > static_cast<size_t>(kValuePieceBytes)) line = word;
  std::string text = conf;
  if (alone) {
    text.insert(list.end_piece.start, line + eol);
  } else {
    text.insert(end_word, eol + line + eol);
  }
  return text;
}

Trf_store_list READ_STORE_LIST(const std::string& store) {
  Trf_store_list result;
  FILE* results = tmpfile();
  if (results == nullptr) {
    result.stop_text = strerror(errno);
    return result;
  }
  fflush(stdout);
  fflush(stderr);
  const pid_t child = fork();
  if (child == 0) READ_LIST_IN_CHILD(store, results);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    result.stop_text = strerror(errno);
    fclose(results);
    return result;
  }
  std::string bytes;
  rewind(results);
  char block[4096];
  for (size_t n; (n = fread(block, 1, sizeof block, results)) > 0;) bytes.append(block, n);
  fclose(results);
  if (bytes.empty() || bytes[0] != kListMark || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    result.stop_text = !bytes.empty() && bytes[0] == kStopMark ? bytes.substr(1) : std::string();
    while (!result.stop_text.empty() && (result.stop_text.back() == '\n' || result.stop_text.back() == ' ')) {
      result.stop_text.pop_back();
    }
    if (result.stop_text.empty()) {
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      // TRANSLATORS: what lomek says when its reading of lomek.conf ended
      // without a word: the exit status of that reading.
      result.stop_text = FMT(TERMINAL_TEXT(_("status %d")), code);
    }
    return result;
  }
  for (size_t at = 1; at < bytes.size();) {
    const size_t path_end = bytes.find('\0', at);
    const size_t alias_end = path_end == std::string::npos ? path_end : bytes.find('\0', path_end + 1);
    if (alias_end == std::string::npos) break;
    result.lessons.push_back({bytes.substr(at, path_end - at), bytes.substr(path_end + 1, alias_end - path_end - 1)});
    at = alias_end + 1;
  }
  result.read = true;
  return result;
}

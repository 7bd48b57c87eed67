// Reading the Pages and Which_lesson values into the catalogue's lesson
// list, and the checks of the finished list.
#include "config/lesson_list.h"

#include "config/conf_line.h"
#include "config/lesson_range.h"
#include "store/catalogue.h"
#include "util/stop.h"
#include "util/strings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

// Starts a comment that runs to the end of its line.
constexpr char kListComment = '#';

// The stop texts of the two lesson-list values. A Which_lesson value whose
// end word is missing stops with the text of Pages.
constexpr Trf_value_stops kPagesStops = {"error in line s=",
                                         "error 1 while reading in EXTRACT_PAGES stop ",
                                         "error 2 while reading in EXTRACT_PAGES stop "};
constexpr Trf_value_stops kWhichLessonStops = {
    "EXTRACT_WHICH_LESSONS error in line s=",
    "error 1 while reading in EXTRACT_WHICH_LESSONS stop ", kPagesStops.end_inside_value,
    "after 1 EXTRACT1_INPUT code_fin="};

bool IS_END_WORD(const std::string& word) { return word.compare(0, 2, "<:") == 0; }

// The next word of a list line from position i (after its blanks): sets
// `word` and returns the position after it, or returns npos when the line
// holds no further word (its end, or a comment). A word is a file name as
// it stands: it runs to the next blank or "#", whatever characters it
// holds ("100%.txt", "verbs(2).txt"), so that none of them can hide the end
// word after it and make the list run on over the settings that follow.
size_t NEXT_LESSON_WORD(const std::string& s, size_t i, std::string& word) {
  i = SKIP_BLANCS(s, i);
  size_t j = i;
  while (j < s.size() && s[j] != kBlanc && s[j] != kListComment) ++j;
  if (j == i) return std::string::npos;
  word = s.substr(i, j - i);
  return j;
}

// The entry of a Pages path stored as written. A path that begins with "&"
// gets "./" in front: stored as it stands, it would be taken for an "&/"
// word, a file of the directory of the word before it.
std::string PAGES_ENTRY(const std::string& path) {
  return !path.empty() && path[0] == '&' ? "./" + path : path;
}

void CHECK_WORD_LENGTH(const std::string& word, const std::string& s) {
  if (word.size() > static_cast<size_t>(kMaxLessonWord)) {
    STOP_PROCESS(kExitData, FMT("error lesson list word longer than %d characters in line s=%s "
                                "stop \n",
                                kMaxLessonWord, s.c_str()));
  }
}

// Appends one entry after a blank (none before the first) and keeps the
// capacity field at least the text's length.
void APPEND_ENTRY(const std::string& entry, Trf_string* G_dico, int& capacity) {
  std::string& list = G_dico->st_lesson;
  if (!list.empty()) list += kBlanc;
  list += entry;
  ++G_dico->nb_lesson;
  if (static_cast<int>(list.size()) > capacity) {
    capacity = static_cast<int>(list.size()) + kLessonListGrowth;
    list.reserve(static_cast<size_t>(capacity));
  }
}

void START_LIST(Trf_string* G_dico, int& capacity) {
  G_dico->st_lesson.clear();
  G_dico->nb_lesson = 0;
  G_dico->missing_lessons.clear();
  capacity = kLessonListGrowth;
  G_dico->st_lesson.reserve(static_cast<size_t>(capacity));
}

// A name written without a range whose file does not exist: kept, as
// written, for the start-up to name; a name written twice is kept once.
void NOTE_MISSING_LESSON(const std::string& word, Trf_string* G_dico) {
  std::vector<std::string>& missing = G_dico->missing_lessons;
  if (std::find(missing.begin(), missing.end(), word) == missing.end()) missing.push_back(word);
}

// Digits are read into an int, kept to INT_MAX.
int DIGITS_TO_INT(const std::string& s, size_t from, size_t to) {
  int64_t v = 0;
  for (size_t k = from; k < to; ++k) {
    v = v * 10 + (s[k] - '0');
    if (v > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(v);
}

// Directory part of a Pages word as the "&/" form counts it: up to and
// including the last "/".
std::string SLASH_DIRECTORY(const std::string& word) {
  size_t slash = word.rfind('/');
  return slash == std::string::npos ? std::string() : word.substr(0, slash + 1);
}

// Calls `member` with the numbers n of the range of the Pages word `word`
// (which holds "->", with p <= q) whose name CASE_ARROW(word, n) can name a
// file: those whose path component holding the number is a name of its
// directory. The range may stand in a directory of the path; the caller
// still tests each whole member.
void FOR_EACH_PAGES_MEMBER(const std::string& word, const std::function<void(int64_t)>& member) {
  int n1 = 0;
  int n2 = 0;
  size_t i0 = 0;
  size_t i1 = 0;
  EXTRACT1_2NB(word, n1, n2, i0, i1);
  const std::string head = word.substr(0, i0);
  const std::string tail = word.substr(i1 + 1);
  const size_t slash = head.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : head.substr(0, slash + 1);
  const std::string head_name = slash == std::string::npos ? head : head.substr(slash + 1);
  const std::string tail_name = tail.substr(0, tail.find('/'));
  FOR_EACH_RANGE_MEMBER(LIST_RANGE_DIR(dir), head_name, tail_name, true, n1, n2, member);
}

// The numbers tried one by one, without the directory's names to prune
// them, while one lesson word is expanded: a range whose number runs into
// the next range (a1->3->5), or any range of a directory that cannot be
// read. Ranges of such words can name billions of files to try.
struct Trf_blind_tries {
  std::string word;
  long long tried = 0;
};

long long blind_range_tries = kMaxBlindRangeTries;

// Expands the ranges of the file name `s_file` as RECUR_EXTR_ARROW says,
// trying only the numbers that some name of the directory (`names`, when
// it could be read) begins with. Every final name begins with the head of
// the first range, the number and the text up to the next range's digits,
// so a number that no name begins with that way gives no file; when the
// next range's digits follow at once (a1->3->5) the number runs into them
// and every number is tried.
void EXPAND_FILE_NAME(int& code_path, const std::string& s_path, const std::string& s_file,
                      const std::optional<std::vector<std::string>>& names, Trf_string* G_dico,
                      Trf_blind_tries& blind) {
  int n1 = 0;
  int n2 = 0;
  size_t i0 = 0;
  size_t i1 = 0;
  if (!EXTRACT1_2NB(s_file, n1, n2, i0, i1)) {
    ADD_TO_G_DICO(code_path, s_path, s_file, G_dico);
    return;
  }
  const std::string head = s_file.substr(0, i0);
  const std::string tail = s_file.substr(i1 + 1);
  int m1 = 0;
  int m2 = 0;
  size_t j0 = 0;
  size_t j1 = 0;
  const bool more = EXTRACT1_2NB(tail, m1, m2, j0, j1);
  const std::string after = more ? tail.substr(0, j0) : tail;
  const bool prune = !more || !after.empty();
  const bool tries_every_number = !prune || !names;
  // A member that still holds an arrow is expanded in turn.
  // Without names to prune them, every number is tried (the names are
  // passed on, not copied, at every level).
  static const std::optional<std::vector<std::string>> kNoNames;
  FOR_EACH_RANGE_MEMBER(prune ? names : kNoNames, head, after, !more, n1, n2,
                        [&](int64_t n) {
                          if (tries_every_number && ++blind.tried > blind_range_tries) {
                            STOP_PROCESS(kExitOrdering,
                                         FMT("error the ranges of %s make more than %lld lesson "
                                             "names to try one by one stop \n",
                                             blind.word.c_str(), blind_range_tries));
                          }
                          EXPAND_FILE_NAME(code_path, s_path, head + std::to_string(n) + tail,
                                           names, G_dico, blind);
                        });
}

}  // namespace

void SET_BLIND_RANGE_TRIES_FOR_TESTS(long long tries) {
  blind_range_tries = tries > 0 ? tries : kMaxBlindRangeTries;
}

bool LESSON_FILE_EXISTS(const std::string& path) {
  FILE* fp = fopen(path.c_str(), "r");
  struct stat st;
  if (fp == nullptr) {
    // A file that is there but cannot be read keeps its place, so that the
    // numbers of the lessons after it do not shift; the start-up names it.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    return stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
  }
  fclose(fp);
  // A directory opens for reading too, but is no lesson file.
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void SCD2(const std::string& s_file, Trf_string* G_dico) {
  APPEND_ENTRY(s_file, G_dico, G_dico->lenmx_str_lesson);
}

bool EXTRACT1_2NB(const std::string& anv_file, int& n1, int& n2, size_t& i0, size_t& i1) {
  n1 = 0;
  n2 = 0;
  size_t arrow = anv_file.find("->");
  if (arrow == std::string::npos) {
    i0 = 0;
    i1 = 0;
    return false;
  }
  size_t before = arrow;
  while (before > 0 && isdigit(static_cast<unsigned char>(anv_file[before - 1]))) --before;
  size_t after = arrow + 2;
  while (after < anv_file.size() && isdigit(static_cast<unsigned char>(anv_file[after]))) ++after;
  n1 = DIGITS_TO_INT(anv_file, before, arrow);
  n2 = DIGITS_TO_INT(anv_file, arrow + 2, after);
  i0 = before;
  i1 = after - 1;
  return true;
}

bool EXTRACT_2NB(const std::string& anv_file, int& n1, int& n2) {
  size_t i0 = 0;
  size_t i1 = 0;
  return EXTRACT1_2NB(anv_file, n1, n2, i0, i1);
}

std::string CASE_ARROW(const std::string& anv_file, int jpages) {
  int n1 = 0;
  int n2 = 0;
  size_t i0 = 0;
  size_t i1 = 0;
  if (!EXTRACT1_2NB(anv_file, n1, n2, i0, i1)) return anv_file;
  return anv_file.substr(0, i0) + std::to_string(jpages) + anv_file.substr(i1 + 1);
}

void EXTRACT2_INPUT(size_t i, const std::string& s, Trf_string* G_dico, int& code_fin) {
  std::string word;
  for (;;) {
    size_t next = NEXT_LESSON_WORD(s, i, word);
    if (next == std::string::npos) return;
    if (IS_END_WORD(word)) {
      code_fin = 1;
      return;
    }
    CHECK_WORD_LENGTH(word, s);
    int n1 = 0;
    int n2 = 0;
    if (!EXTRACT_2NB(word, n1, n2)) {
      if (LESSON_FILE_EXISTS(word)) {
        SCD2(PAGES_ENTRY(word), G_dico);
        i = next;
      } else {
        // A missing file: the character after the word is passed over too.
        NOTE_MISSING_LESSON(word, G_dico);
        i = next < s.size() ? next + 1 : next;
      }
      continue;
    }
    bool stored = false;
    std::string first_directory;
    auto store_member = [&](int64_t n) {
      std::string member = CASE_ARROW(word, static_cast<int>(n));
      if (!LESSON_FILE_EXISTS(member)) return;
      if (!stored) {
        SCD2(PAGES_ENTRY(member), G_dico);
        first_directory = SLASH_DIRECTORY(member);
        stored = true;
      } else if (SLASH_DIRECTORY(member) == first_directory) {
        SCD2(RM_PATH_FROM_STRING(member).value_or(member), G_dico);
      } else {
        // The range lies in the directory part: "&/name" would name the
        // file of the first member's directory, not this one.
        SCD2(PAGES_ENTRY(member), G_dico);
      }
    };
    if (n1 <= n2) FOR_EACH_PAGES_MEMBER(word, store_member);
    i = next;
  }
}

void EXTRACT_PAGES(FILE* fp, std::string& s, Trf_string* G_dico) {
  START_LIST(G_dico, G_dico->lenmx_str_lesson);
  READ_CONF_VALUE(fp, s, kPagesStops, [&](size_t i, const std::string& line, int& code_fin) {
    EXTRACT2_INPUT(i, line, G_dico, code_fin);
  });
}

void ADD_TO_G_DICO(int& code_path, const std::string& s_path, const std::string& s_file,
                   Trf_string* G_dico) {
  std::string full = s_path + s_file;
  if (!LESSON_FILE_EXISTS(full)) return;
  if (code_path == 1) {
    APPEND_ENTRY(full, G_dico, G_dico->lenmx_string);
    code_path = 0;
  } else {
    APPEND_ENTRY("&/" + s_file, G_dico, G_dico->lenmx_string);
  }
}

void RECUR_EXTR_ARROW(int& code_path, const std::string& s_path, const std::string& s_file,
                      Trf_string* G_dico) {
  // Every final name is a file of s_path: its names are read once for all
  // the ranges of the word.
  std::optional<std::vector<std::string>> names;
  if (s_file.find("->") != std::string::npos) names = LIST_RANGE_DIR(s_path);
  Trf_blind_tries blind{s_path + s_file};
  EXPAND_FILE_NAME(code_path, s_path, s_file, names, G_dico, blind);
}

void EXTRACT1_INPUT(size_t i, const std::string& s, Trf_string* G_dico, int& code_fin) {
  std::string word;
  for (;;) {
    size_t next = NEXT_LESSON_WORD(s, i, word);
    if (next == std::string::npos) return;
    if (IS_END_WORD(word)) {
      code_fin = 1;
      return;
    }
    CHECK_WORD_LENGTH(word, s);
    std::string s_path = PATH_FROM_STRING(word).value_or("./");
    std::string s_file = FILE_NAME_FROM_STRING(word).value_or("");
    int code_path = 1;
    const int stored_before = G_dico->nb_lesson;
    RECUR_EXTR_ARROW(code_path, s_path, s_file, G_dico);
    // A file name without a range is one file, stored or missing; arrows
    // of the directory part are not expanded, so they leave it one file.
    if (s_file.find("->") == std::string::npos && G_dico->nb_lesson == stored_before) {
      NOTE_MISSING_LESSON(word, G_dico);
    }
    i = next;
  }
}

void EXTRACT_WHICH_LESSONS(FILE* fp, std::string& s, Trf_string* G_dico) {
  START_LIST(G_dico, G_dico->lenmx_string);
  READ_CONF_VALUE(fp, s, kWhichLessonStops, [&](size_t i, const std::string& line, int& code_fin) {
    EXTRACT1_INPUT(i, line, G_dico, code_fin);
  });
  if (static_cast<int>(G_dico->st_lesson.size()) > G_dico->lenmx_string) {
    STOP_PROCESS(kExitOrdering, "EXTRACT_WHICH_LESSONS error dim STOP \n");
  }
}

int KLASK_NB_PAJ(const std::string& mem_pages) {
  int64_t nb0_pages = 0;
  size_t i = 0;
  for (;;) {
    i = SKIP_BLANCS(mem_pages, i);
    if (i >= mem_pages.size()) break;
    size_t j = mem_pages.find(kBlanc, i);
    if (j == std::string::npos) j = mem_pages.size();
    int p = 0;
    int q = 0;
    if (EXTRACT_2NB(mem_pages.substr(i, j - i), p, q)) {
      nb0_pages += q >= p ? int64_t{q} - p + 1 : int64_t{p} - q + 1;
    } else {
      nb0_pages += 1;
    }
    i = j;
  }
  return nb0_pages > INT_MAX ? INT_MAX : static_cast<int>(nb0_pages);
}

int COUNT_LESSONS(const Trf_string* G_dico) {
  int counted = KLASK_NB_PAJ(G_dico->st_lesson);
  if (counted != G_dico->nb_lesson) {
    printf("lesson list: %d lessons counted by their ranges, %d stored; %d kept\n", counted,
           G_dico->nb_lesson, G_dico->nb_lesson);
    return G_dico->nb_lesson;
  }
  return counted;
}

void CHECK_LESSON_FILE_NAMES(const Trf_string* G_dico) {
  struct FirstLesson {
    int num;
    std::string path;
  };
  // Lessons share their copy and their statistics file exactly when they
  // share the statistics file's path, which ends in the file name.
  std::map<std::string, FirstLesson> by_idx1;
  for (int num = 1; num <= G_dico->nb_lesson; ++num) {
    std::optional<std::string> path = S_LESSON_FROM_NUM(num, G_dico);
    std::optional<std::string> idx1 = S_IDX1_FROM_NUM(num, G_dico);
    if (!path || !idx1) continue;
    auto [it, inserted] = by_idx1.emplace(*idx1, FirstLesson{num, *path});
    if (inserted || it->second.path == *path) continue;
    struct stat first_st;
    struct stat this_st;
    if (stat(it->second.path.c_str(), &first_st) == 0 && stat(path->c_str(), &this_st) == 0 &&
        first_st.st_dev == this_st.st_dev && first_st.st_ino == this_st.st_ino) {
      continue;  // one file written two ways
    }
    std::string name = FILENAME_FROM_PATH(*path).value_or(*path);
    STOP_PROCESS(kExitData,
                 FMT("error lessons %d %s and %d %s have the same file name %s: they would share "
                     "one lesson copy and one statistics file; rename one of them stop \n",
                     it->second.num, it->second.path.c_str(), num, path->c_str(), name.c_str()));
  }
}

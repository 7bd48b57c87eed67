// Sound labels of the lesson text: the label table and the ranges a label
// plays.
#include "textpane/label_table.h"

#include <sys/stat.h>

#include "store/lesson_lines.h"
#include "textpane/sound_search.h"
#include "util/line_reader.h"
#include "util/stop.h"
#include "util/strings.h"

namespace {

bool contains(const std::string& ss, const char* mark) { return ss.find(mark) != std::string::npos; }

size_t skip_blanks(const std::string& s, size_t i) {
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

// The range named by `rest`, the part of a section line after its label
// (the whole line when it has none): its first word is the sound file,
// and exactly two numbers must follow it.
bool range_of(const std::string& rest, Trf_sound_range& range) {
  size_t b = skip_blanks(rest, 0);
  size_t e = rest.find(' ', b);
  if (e == std::string::npos) e = rest.size();
  if (e == b) return false;
  std::vector<int64_t> numbers(3, 0);
  EXTR_N_LINT(2, std::string_view(rest).substr(e), numbers);
  if (numbers[0] != 2) return false;
  range.name = rest.substr(b, e - b);
  range.path.clear();
  range.start = numbers[1];
  range.stop = numbers[2];
  return true;
}

}  // namespace

int PERHAPS_BUTTON(const std::string& ss, int& i0, int& i1) {
  i0 = -1;
  i1 = -1;
  size_t i = skip_blanks(ss, 0);
  if (ss.size() < i + 3) return 0;
  char letter = ss[i];
  char digit = ss[i + 2];
  if (letter < 'A' || letter > 'Z' || ss[i + 1] != '>' || digit < '0' || digit > '9') return 0;
  size_t end = ss.find(' ', i);
  if (end == std::string::npos) end = ss.size();
  i0 = static_cast<int>(i);
  i1 = static_cast<int>(end) - 1;
  return 1;
}

std::string LABEL_OF_LINE(const std::string& ss) {
  int i0 = -1;
  int i1 = -1;
  if (PERHAPS_BUTTON(ss, i0, i1) == 0) return std::string();
  return ss.substr(static_cast<size_t>(i0), static_cast<size_t>(i1 - i0 + 1));
}

void EXTRACT_LABEL_BUTTONS(int64_t& nc, std::string& ss, FILE* fp, Trf_book* book) {
  bool started = false;
  for (int n = 0; n < kTextMaxLines; ++n) {
    int64_t line_at = nc;
    int64_t len = aln_getline(nc, ss, fp);
    if (len < 0 || IS_END_LINE(ss)) {
      // Leave nc on the end so that the caller's next read ends too.
      if (len >= 0) nc = line_at;
      LOG_LINE(book->fp_log, "EXTRACT_LABEL_BUTTON no <)end) return \n");
      return;
    }
    // nc_label[0] is kept up to date at every label, so that a section
    // without its end leaves a table as usable as a closed one.
    if (contains(ss, kLabelSectionEnd)) return;
    std::string label = LABEL_OF_LINE(ss);
    if (label.empty()) continue;
    if (!started) {
      book->s_label = std::string(" ");
      book->nc_label.assign(kLabelTableStart + 1, 0);
      started = true;
    }
    if (book->s_label->find(" " + label + " ") != std::string::npos) continue;
    *book->s_label += label + " ";
    int64_t count = book->nc_label[0] + 1;
    if (count >= static_cast<int64_t>(book->nc_label.size())) {
      book->nc_label.resize(book->nc_label.size() + kLabelTableGrowth, 0);
    }
    book->nc_label[static_cast<size_t>(count)] = line_at;
    book->nc_label[0] = count;
    std::printf("EXTRACT_LABEL_BUTTONS label %s at %lld\n", label.c_str(), static_cast<long long>(line_at));
  }
}

int WHAT_BUTTON(const std::string& ss, const Trf_book* book) {
  if (!book->s_label || book->nc_label.empty()) return 0;
  const std::string& table = *book->s_label;
  size_t at = table.find(" " + ss + " ");
  if (ss.empty() || at == std::string::npos) return 0;
  int k = 1;
  for (size_t i = 0; i < at; ++i) {
    if (table[i] == ' ') ++k;
  }
  if (k > book->nc_label[0] || k >= static_cast<int>(book->nc_label.size())) return 0;
  return k;
}

bool SAME_OPEN_FILE(FILE* fp, const std::string& path) {
  struct stat open_st;
  struct stat path_st;
  if (fp == nullptr || fstat(fileno(fp), &open_st) != 0 || stat(path.c_str(), &path_st) != 0) {
    return false;
  }
  return open_st.st_dev == path_st.st_dev && open_st.st_ino == path_st.st_ino;
}

namespace {

// The ranges listed for `label` in its section, no file looked up; the log
// lines of what went wrong are appended to `log`.
std::vector<Trf_sound_range> READ_LABEL_RANGES(const std::string& label, Trf_book* book,
                                               std::vector<std::string>& log) {
  std::vector<Trf_sound_range> ranges;
  int k = WHAT_BUTTON(label, book);
  if (k == 0) return ranges;
  if (book->exfp == 0 || book->fp == nullptr) {
    log.push_back("cback_button error fp == NULL \n");
    return ranges;
  }
  // The card display may have left fp on the copy of another lesson; the
  // offsets of the table belong to the copy its section was read from.
  FILE* fp = book->fp;
  FILE* own = nullptr;
  if (!book->label_copy.empty() && !SAME_OPEN_FILE(fp, book->label_copy)) {
    own = std::fopen(book->label_copy.c_str(), "rb");
    if (own == nullptr) {
      log.push_back(FMT("cback_button not found button %s \n", label.c_str()));
      return ranges;
    }
    fp = own;
  }

  std::string ss;
  int64_t nc = book->nc_label[static_cast<size_t>(k)];
  size_t at = std::string::npos;
  if (aln_getline(nc, ss, fp) >= 0) at = ss.find(label);
  if (at == std::string::npos) {
    log.push_back(FMT("cback_button not found button %s \n", label.c_str()));
    if (own != nullptr) std::fclose(own);
    return ranges;
  }
  Trf_sound_range range;
  if (range_of(ss.substr(at + label.size()), range)) ranges.push_back(range);

  for (int n = 0; n < kTextMaxLines; ++n) {
    if (aln_getline(nc, ss, fp) < 0 || IS_END_LINE(ss)) {
      log.push_back("cback_button no <)end) return \n");
      break;
    }
    if (contains(ss, kLabelSectionEnd)) break;
    std::string other = LABEL_OF_LINE(ss);
    if (!other.empty() && other != label) break;
    std::string rest = other.empty() ? ss : ss.substr(ss.find(other) + other.size());
    if (range_of(rest, range)) ranges.push_back(range);
  }
  if (own != nullptr) std::fclose(own);
  return ranges;
}

}  // namespace

std::vector<Trf_sound_range> LABEL_RANGES_LISTED(const std::string& label, Trf_book* book) {
  std::vector<std::string> log;
  return READ_LABEL_RANGES(label, book, log);
}

std::vector<Trf_sound_range> LABEL_SOUND_RANGES(const std::string& label, Trf_book* book) {
  std::vector<std::string> log;
  std::vector<Trf_sound_range> ranges = READ_LABEL_RANGES(label, book, log);
  for (const std::string& line : log) LOG_LINE(book->fp_log, line);

  std::string s_sound;
  for (Trf_sound_range& r : ranges) {
    if (SEARCH_SND_FILE_NAME(s_sound, r.name, book) == 1) {
      r.path = s_sound;
    } else {
      LOG_LINE(book->fp_log, FMT("cback_button snd_file=%s not found \n", r.name.c_str()));
    }
  }
  return ranges;
}

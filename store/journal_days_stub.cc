// Temporary: replaced by store/journal.cc
// A reader of the markings (M) and undos (U) of the journal files, enough
// for the answers-per-day figure. A drill start (D) ends what an undo can
// reach; a line without its LF (cut by a kill) or with the wrong fields is
// passed over.
#include "store/journal.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr const char* kJournalFile = "lomek_journal";

// Fields of a marking: M, day, alias, key, k, direction, answer.
constexpr size_t kMarkingFields = 7;

struct Marking {
  int64_t day = 0;
  char answer = 'S';
};

std::vector<std::string> SPLIT_TABS(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

bool READ_DAY(const std::string& text, int64_t& day) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long value = strtoll(text.c_str(), &end, 10);
  if (end == nullptr || *end != '\0') return false;
  day = value;
  return true;
}

std::string READ_WHOLE(const std::string& path) {
  std::string bytes;
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) return bytes;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, fp)) > 0) bytes.append(buffer, n);
  fclose(fp);
  return bytes;
}

// The markings of one journal file that no undo took back.
void KEPT_MARKINGS(const std::string& path, std::vector<Marking>& kept) {
  std::string bytes = READ_WHOLE(path);
  std::vector<Marking> drill;
  size_t start = 0;
  for (;;) {
    size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos) break;  // a torn last line
    std::vector<std::string> f = SPLIT_TABS(bytes.substr(start, lf - start));
    start = lf + 1;
    if (f[0] == "D") {
      kept.insert(kept.end(), drill.begin(), drill.end());
      drill.clear();
    } else if (f[0] == "U" && f.size() == 2) {
      if (!drill.empty()) drill.pop_back();
    } else if (f[0] == "M" && f.size() == kMarkingFields && f[6].size() == 1 &&
               (f[6] == "R" || f[6] == "W" || f[6] == "S")) {
      Marking m;
      if (!READ_DAY(f[1], m.day)) continue;
      m.answer = f[6][0];
      drill.push_back(m);
    }
  }
  kept.insert(kept.end(), drill.begin(), drill.end());
}

// "lomek_journal" and every "lomek_journal.YYYY-MM" of the working directory.
std::vector<std::string> JOURNAL_FILES() {
  std::vector<std::string> files;
  DIR* dir = opendir(".");
  if (dir == nullptr) return files;
  const std::string prefix = std::string(kJournalFile) + ".";
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == kJournalFile || (name.compare(0, prefix.size(), prefix) == 0 && name.size() == prefix.size() + 7))
      files.push_back(name);
  }
  closedir(dir);
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<Trf_day_count> JOURNAL_DAY_COUNTS(int64_t first_day, int64_t last_day) {
  std::vector<Marking> kept;
  for (const std::string& path : JOURNAL_FILES()) KEPT_MARKINGS(path, kept);
  std::map<int64_t, Trf_day_count> days;
  for (const Marking& m : kept) {
    if (m.day < first_day || m.day > last_day || m.answer == 'S') continue;
    Trf_day_count& d = days[m.day];
    d.day = m.day;
    if (m.answer == 'R') d.right++;
    else d.wrong++;
  }
  std::vector<Trf_day_count> result;
  for (const auto& entry : days) result.push_back(entry.second);
  return result;
}

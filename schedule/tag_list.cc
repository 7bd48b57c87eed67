// The tag table of the catalogue, its order and the tag list file.
#include "schedule/tag_list.h"

#include "app/dialogs.h"

#include "schedule/special_frame.h"
#include "schedule/tags.h"
#include "store/catalogue.h"
#include "store/entry_line.h"
#include "store/stat_walk.h"
#include "util/accents.h"
#include "util/day_number.h"
#include "util/replace_file.h"
#include "util/stop.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

// The tag number of the "*" at position `pos` of ss_words: the count of
// "*" up to and including it.
int tag_number_at(const std::string& ss_words, size_t pos) {
  return static_cast<int>(std::count(ss_words.begin(), ss_words.begin() + static_cast<long>(pos) + 1, '*'));
}

void grow_tag_arrays(Trf_classmt* t) {
  const size_t size = static_cast<size_t>(t->nb_tot + kArraySpare);
  t->order.resize(size, 0);
  t->value.resize(size, 0);
  t->nk_QR.resize(size, 0);
  t->nk_RQ.resize(size, 0);
}

// Tag numbers by internal form. The internal form "* X *" holds no other
// "*", so in ss_words it can only match from the "*" that opens tag X to
// the one that closes it: looking the form up here finds the number that
// the search in ss_words and the count of its "*" would give, without
// scanning the text for every tag of every entry.
using Tag_index = std::unordered_map<std::string, int>;

// The index of the tags already in ss_words.
Tag_index index_of_table(const Trf_classmt* t) {
  Tag_index index;
  size_t open = t->ss_words.find('*');
  for (int k = 1; open != std::string::npos && k <= t->nb; ++k) {
    const size_t close = t->ss_words.find('*', open + 1);
    if (close == std::string::npos) break;
    index.emplace("*" + t->ss_words.substr(open + 1, close - open - 1) + "*", k);
    open = close;
  }
  return index;
}

// Counts one occurrence of `tag` (internal form) on an entry answered or
// not in each direction.
void count_tag(Trf_classmt* t, Tag_index& index, const std::string& tag, bool answered_qr, bool answered_rq) {
  auto found = index.find(tag);
  if (found != index.end()) {
    const int k = found->second;
    t->value[k] += 1;
    if (answered_qr) t->nk_QR[k] += 1;
    if (answered_rq) t->nk_RQ[k] += 1;
    return;
  }
  // A new tag: the first one in full, the others without their leading "*"
  // (the closing "*" of the previous tag opens them).
  const std::string piece = t->nb == 0 ? tag : tag.substr(1);
  const int length = static_cast<int>(t->ss_words.size());
  if (length + static_cast<int>(piece.size()) >= t->lss_words) {
    t->lss_words = length + static_cast<int>(piece.size()) + kTagTableWordsSpare;
    t->ss_words.reserve(static_cast<size_t>(t->lss_words + kArraySpare));
  }
  t->ss_words += piece;
  t->nb += 1;
  if (t->nb >= t->nb_tot) {
    t->nb_tot = t->nb + kTagTableGrowth;
    grow_tag_arrays(t);
  }
  t->value[t->nb] = 1;
  t->nk_QR[t->nb] = answered_qr ? 1 : 0;
  t->nk_RQ[t->nb] = answered_rq ? 1 : 0;
  index.emplace(tag, t->nb);
}

// The text a tag is ordered by: from two characters after its "*" up to
// the next "*" (at most kTagSortKeyChars characters), accents folded;
// `blank` tells whether it is all blanks.
std::string sort_text(const std::string& ss_tot, int pos, bool& blank) {
  std::string text;
  for (size_t k = static_cast<size_t>(pos) + 2; k < ss_tot.size() && ss_tot[k] != '*'; ++k) {
    if (text.size() >= kTagSortKeyChars) break;
    text += ss_tot[k];
  }
  blank = text.find_first_not_of(' ') == std::string::npos;
  RM_ACCENTS(text);
  return text;
}

// > 0 when the tag at `b` comes before the tag at `a`.
int compare_tags(const std::string& ss_tot, int a, int b) {
  bool blank_a = false;
  bool blank_b = false;
  const std::string ta = sort_text(ss_tot, a, blank_a);
  const std::string tb = sort_text(ss_tot, b, blank_b);
  if (blank_a || blank_b) return blank_a == blank_b ? 0 : (blank_a ? -1 : 1);
  // strcmp order: bytes compared as unsigned.
  return std::strcmp(ta.c_str(), tb.c_str());
}

}  // namespace

void INIT_TAG_TABLE(Trf_classmt* t, FILE* fp_log) {
  t->fp_class = nullptr;
  t->fp_log = fp_log;
  t->nb = 0;
  t->nb_tot = kTagTableInitialEntries;
  t->order.assign(static_cast<size_t>(t->nb_tot + kArraySpare), 0);
  t->value.assign(t->order.size(), 0);
  t->nk_QR.assign(t->order.size(), 0);
  t->nk_RQ.assign(t->order.size(), 0);
  t->lss_words = kTagTableInitialWords;
  t->ss_words.clear();
  t->ss_words.reserve(static_cast<size_t>(t->lss_words + kArraySpare));
}

Tags_read TAGS_EXTRACT(Trf_classmt* t) {
  const int64_t today = DIFF_JOUR();
  Trf_stat_walk walk;
  if (!START_STAT_WALK(t->fp_class, "", true, walk)) return Tags_read::unreadable;
  if (!SKIP_STAT_HEADER(walk)) {
    LOG_LINE(t->fp_log, "Error no detection of ####### stop \n");
    STOP_PROCESS_LOG(kExitData, "n file : ./idx1_old \n", t->fp_log);
  }
  Tag_index index = index_of_table(t);
  std::string tag;
  while (NEXT_STAT_ENTRY(walk)) {
    const Trf_entry_stats& stats = READ_ENTRY_STATS(walk, today);
    for (int d : {kSensQR, kSensRQ}) {
      if (stats.missing == d || stats.end_line[d]) STOP_PROCESS_LOG(kExitData, "TAGS_EXTRACT error 1 \n", t->fp_log);
      if (stats.corrected[d]) LOG_LINE(t->fp_log, "TAGS_EXTRACT and CHECK_4LINTsome error in file : fp_class \n");
    }
    const std::string_view entry = walk.item;
    const std::optional<std::string_view> tail = ENTRY_LINE_TAIL(entry);
    if (!tail) {
      // A head written without its "*": no tag section. The rest of the
      // catalogue is still listed.
      std::string shown(entry);
      shown[0] = ' ';
      LOG_LINE(t->fp_log, "Error no detection of #     *  stop \n");
      LOG_LINE(t->fp_log, FMT("ssd=%s@@@ \n", shown.c_str()));
      LOG_LINE(t->fp_log, "n file : ./idx1_old \n");
      continue;
    }
    const bool answered_qr = stats.fields[kSensQR][1] > 0 || stats.fields[kSensQR][2] > 0;
    const bool answered_rq = stats.fields[kSensRQ][1] > 0 || stats.fields[kSensRQ][2] > 0;
    // The tag section begins after the line's second "*".
    int i = static_cast<int>(tail->data() - entry.data());
    const int lssd = static_cast<int>(entry.size());
    int more = 1;
    while (more == 1) {
      more = TAGGED_WORD_LINE(i, lssd, entry, tag);
      count_tag(t, index, tag, answered_qr, answered_rq);
    }
  }
  t->ss_words.shrink_to_fit();
  t->lss_words = static_cast<int>(t->ss_words.size());
  return walk.cut ? Tags_read::cut : Tags_read::whole;
}

void MERGE_STG_CLASS(std::vector<int>& num, std::vector<int>& temp, const std::string& ss_tot, int left,
                     int mid, int right) {
  int a = left;
  int b = mid + 1;
  int out = left;
  while (a <= mid && b <= right) {
    temp[out++] = compare_tags(ss_tot, num[a], num[b]) > 0 ? num[b++] : num[a++];
  }
  while (a <= mid) temp[out++] = num[a++];
  while (b <= right) temp[out++] = num[b++];
  for (int r = left; r <= right; ++r) num[r] = temp[r];
}

void MSORT_STG_CLASS(std::vector<int>& num, std::vector<int>& temp, const std::string& ss_tot, int left,
                     int right) {
  if (right <= left) return;
  const int mid = (left + right) / 2;
  MSORT_STG_CLASS(num, temp, ss_tot, left, mid);
  MSORT_STG_CLASS(num, temp, ss_tot, mid + 1, right);
  MERGE_STG_CLASS(num, temp, ss_tot, left, mid, right);
}

void MERGESORT_STG_CLASS(int left0, int right0, std::vector<int>& num, const std::string& ss_tot) {
  if (right0 <= left0) return;
  std::vector<int> temp(static_cast<size_t>(right0) + kArraySpare, 0);
  MSORT_STG_CLASS(num, temp, ss_tot, left0, right0);
}

void COLLECT_TAGS(Trf_book* book, Trf_classmt* table) {
  INIT_TAG_TABLE(table, book->fp_log);
  for (int i = 1; i <= book->nbt_lesson; ++i) {
    if (!IS_OWN_ALIAS_NUMBER(i, book->G_dozevo)) continue;
    const std::string path = S_IDX1_FROM_NUM(i, book->G_dozevo).value_or("");
    FILE* fp = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    book->fp_idx1 = fp;
    table->fp_class = fp;
    const Tags_read read = fp == nullptr ? Tags_read::unreadable : TAGS_EXTRACT(table);
    if (read == Tags_read::unreadable) {
      LOG_LINE(book->fp_log, FMT("DICO_TAGS cannot open statistics file %s of lesson %d : lesson passed over \n",
                                 path.c_str(), i));
    }
    if (read == Tags_read::cut) REPORT_LINES_GUARD(book->fp_log, book, path);
    if (fp != nullptr) fclose(fp);
    table->fp_class = nullptr;
    book->fp_idx1 = nullptr;
  }
  const int n = table->nb;
  int stars = 0;
  for (size_t pos = 0; pos < table->ss_words.size() && stars < n; ++pos) {
    if (table->ss_words[pos] == '*') table->order[++stars] = static_cast<int>(pos);
  }
  MERGESORT_STG_CLASS(1, n, table->order, table->ss_words);
}

std::vector<std::string> TAG_LIST_LINES(const Trf_classmt* table) {
  std::vector<std::string> lines;
  for (int i = 1; i <= table->nb; ++i) {
    const size_t pos = static_cast<size_t>(table->order[i]);
    const int k = tag_number_at(table->ss_words, pos);
    const size_t close = table->ss_words.find('*', pos + 1);
    const std::string form = "*" + table->ss_words.substr(pos + 1, close - pos - 1) + "*";
    lines.push_back(FMT(" %s nb=%ld  QR=%ld  RQ=%ld ", form.c_str(), static_cast<long>(table->value[k]),
                        static_cast<long>(table->nk_QR[k]), static_cast<long>(table->nk_RQ[k])));
  }
  return lines;
}

void TAG_LINE_AS_SHOWN(std::string& line) {
  size_t last = line.find_last_not_of(' ');
  line.erase(last == std::string::npos ? 0 : last + 1);
  size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return;
  std::string rest = line.substr(first);
  DECODE_ACCENTS(rest);
  line.replace(first, std::string::npos, rest);
}

int TAG_LIST(Trf_book* book, const std::function<void(std::string&)>& show) {
  Trf_classmt table;
  COLLECT_TAGS(book, &table);
  std::vector<std::string> lines = TAG_LIST_LINES(&table);

  Trf_replace rep;
  const bool writing = BEGIN_REPLACE(kTagListFile, rep);
  if (!writing) LOG_LINE(book->fp_log, FMT("DICO_TAGS cannot write %s \n", kTagListFile));
  for (std::string& line : lines) {
    if (show) {
      std::string shown = line;
      show(shown);
    }
    TAG_LINE_AS_SHOWN(line);
    if (writing) fputs(FMT("!  %s \n", line.c_str()).c_str(), rep.fp);
  }
  if (writing && !COMMIT_REPLACE(rep)) {
    LOG_LINE(book->fp_log, FMT("DICO_TAGS cannot write %s \n", kTagListFile));
  }
  return table.nb;
}

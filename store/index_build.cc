// Index building at start: lesson copies, alias list and the rebuild of
// out-of-date statistics files with the history of unchanged entries.
#include "store/index_build.h"

#include <dirent.h>
#include <glib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/dialogs.h"
#include "store/catalogue.h"
#include "store/entry_line.h"
#include "store/held_file.h"
#include "store/lesson_copy.h"
#include "store/lesson_lines.h"
#include "store/old_stat_check.h"
#include "store/posit_slots.h"
#include "store/stat_line.h"
#include "store/stat_walk.h"
#include "util/day_number.h"
#include "util/file_tools.h"
#include "util/line_reader.h"
#include "util/replace_file.h"
#include "util/stop.h"

namespace {

// The four log lines that set off each lesson in the log: before "is up to
// date" (first line two blanks) and before a rebuild (one blank).
constexpr const char* kLogStarBanner = "  \n \n              ************\n \n";
constexpr const char* kLogStarBannerDico = " \n \n              ************\n \n";

size_t SKIP_BLANKS(const std::string& s, size_t i) {
  while (i < s.size() && IS_LESSON_BLANK(s[i])) i++;
  return i;
}

bool IS_ALL_BLANK(const std::string& s) { return SKIP_BLANKS(s, 0) == s.size(); }

// The builder sees only the first kIndexLineCut characters of a line.
void CUT_INDEX_LINE(std::string& s) {
  if (s.size() > kIndexLineCut) s.resize(kIndexLineCut);
}

// Each run of blanks and TABs becomes one blank.
void REDUCE_BLANKS(std::string& s) {
  // In place: the text kept never outruns the text read.
  size_t out = 0;
  for (size_t k = 0; k < s.size(); k++) {
    const char c = s[k];
    if (IS_LESSON_BLANK(c)) {
      if (out == 0 || s[out - 1] != ' ') s[out++] = ' ';
    } else {
      s[out++] = c;
    }
  }
  s.resize(out);
}

void WRITE_TEXT(FILE* fpi, std::string_view text) { fwrite(text.data(), 1, text.size(), fpi); }

// What follows an entry line and a statistics line in the file.
constexpr std::string_view kEntryLineEnd = " \r\n";
constexpr std::string_view kStatLineEnd = "\r\n";

// Opens the directory or, when it cannot be opened, creates it.
void MAKE_STORE_DIR(FILE* fp_log, const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d != nullptr) {
    closedir(d);
    return;
  }
  LOG_LINE(fp_log, FMT("\n Create directory %s \n", dir.c_str()));
  printf("creating directory %s\n", dir.c_str());
  if (mkdir(dir.c_str(), kStoreDirMode) != 0) {
    LOG_LINE(fp_log, FMT("directory %s cannot be created \n", dir.c_str()));
  }
}

bool FILE_PRESENT(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

int64_t STREAM_SIZE(FILE* fp) {
  if (fseeko(fp, 0, SEEK_END) != 0) return 0;
  off_t size = ftello(fp);
  rewind(fp);
  return size < 0 ? 0 : static_cast<int64_t>(size);
}

// True when the old statistics file `fp` has its separator line, the first
// line of a text block (read from the start, as CLASS_OLD_WORDS reads it).
bool HAS_SEPARATOR_LINE(FILE* fp) {
  int64_t nc = 0;
  std::string s;
  while (aln_getline(nc, s, fp) >= 0) {
    if (IS_TEXT_BLOCK_LINE(s)) return true;
  }
  return false;
}

// Reads the next line of an old statistics file for IDX1_DICO; false when
// the file ends or reaches "END_OF_FILE" there.
bool READ_OLD_LINE(int64_t& nc, std::string& s, FILE* fp) {
  if (aln_getline(nc, s, fp) < 0) return false;
  return !IS_END_LINE(s);
}

// Writes the QR and RQ lines of the entry whose entry line is `entry`.
// Returns 0, or 3 (after its log line) when the old file ends where the
// lines of the matching old entry were expected.
int WRITE_ENTRY_STATS(FILE* fp_log, FILE* fpi, const std::string& entry, const std::string& sfp1,
                      Trf_classmt* table, Trf_old_entries& old_keys, int64_t today) {
  std::string qr = kEmptyStatLine;
  std::string rq = kEmptyStatLine;
  Trf_entry_line parts;
  if (table != nullptr && PARSE_ENTRY_LINE(entry, parts)) {
    std::string key(parts.key);
    int k = NEXT_OLD_ENTRY(old_keys, key);
    if (k > 0 && k <= table->nb) {
      int64_t nc = table->value[k];
      std::string s;
      // The old file is a copy of sfp1, line for line: the stop names sfp1
      // and the entry's line there.
      auto cut_short = [&](const char* what) {
        LOG_LINE(fp_log, "IDX1_DICO error in reading fp_class \n");
        Trf_old_damage damage{kExitData3, OLD_STAT_LINE_NUMBER(table->fp_class, table->value[k]),
                              what};
        std::string named = OLD_DAMAGE_LINE(sfp1, damage);
        LOG_LINE(fp_log, named);
        fputs(named.c_str(), stdout);
        return kExitData3;
      };
      if (!READ_OLD_LINE(nc, s, table->fp_class)) return cut_short(kEntryCutText);
      if (s.find("#" + key + "*") != std::string::npos) {
        std::string old_qr, old_rq;
        if (!READ_OLD_LINE(nc, old_qr, table->fp_class)) return cut_short(kEntryCutText);
        if (!READ_OLD_LINE(nc, old_rq, table->fp_class)) return cut_short(kEntryCutRqText);
        std::vector<int64_t> v(5, 0);
        if (CHECK_EXTRACT_4LINT(today, old_qr, v) == 1) {
          LOG_LINE(fp_log, FMT("IDX1_DICO and CHECK_4LINTsome error in file : %s \n", sfp1.c_str()));
        }
        qr = STAT_LINE_FROM_VALUES(v[1], v[2], v[3], v[4]);
        if (CHECK_EXTRACT_4LINT(today, old_rq, v) == 1) {
          LOG_LINE(fp_log,
                   FMT("IDX1_DICO and CHECK_4LINTsome error 2 in file : %s \n", sfp1.c_str()));
        }
        rq = STAT_LINE_FROM_VALUES(v[1], v[2], v[3], v[4]);
      }
    }
  }
  WRITE_TEXT(fpi, qr);
  WRITE_TEXT(fpi, kStatLineEnd);
  WRITE_TEXT(fpi, rq);
  WRITE_TEXT(fpi, kStatLineEnd);
  return 0;
}

// UPDATE_IDX1_FILE; with a `batch`, the new file is added to it with `tag`
// instead of replacing `s_idx1` at once.
bool REBUILD_IDX1_FILE(FILE* fp_log, const std::string& scpy_lesson, const std::string& s_idx1,
                       Trf_book* book, Trf_replace_batch* batch, int tag);

}  // namespace

std::vector<int> CALC_INDEX(FILE* fp_log, Trf_string* G_dico, Trf_posit* t_posit) {
  // One sync for all the copies and one for all the statistics files,
  // rather than one per file. The copies take their places before the
  // alias list and the rebuilds read them.
  Trf_replace_batch batch;
  HOLD_BATCH_AT_EXIT(&batch);
  std::vector<int> stale = CPY_ALL_LESSONS(fp_log, G_dico, &batch);
  HOLD_BATCH_AT_EXIT(nullptr);
  for (const Trf_replace_batch::Pending& p : COMMIT_BATCH(batch)) {
    LOG_LINE(fp_log, FMT("CPY_ALL_LESSONS lesson=%d  copy %s cannot be replaced, "
                         "the old copy is kept \n",
                         p.tag, p.target.c_str()));
    stale.insert(std::upper_bound(stale.begin(), stale.end(), p.tag), p.tag);
  }
  MAKE_ST_ALIAS(fp_log, G_dico);
  HOLD_BATCH_AT_EXIT(&batch);
  IDX1_ALL_LESSONS(fp_log, G_dico, &batch);
  HOLD_BATCH_AT_EXIT(nullptr);
  std::vector<Trf_replace_batch::Pending> unwritten = COMMIT_BATCH(batch);
  if (!unwritten.empty()) {
    STOP_PROCESS_LOG(kExitData,
                     FMT("UPDATE_IDX1_FILE %s cannot be written, the old file is kept stop \n",
                         unwritten.front().target.c_str()),
                     fp_log);
  }
  INIT_CUM_ERR(t_posit);
  INIT_ORDERING_POSIT(t_posit);
  return stale;
}

std::vector<int> CPY_ALL_LESSONS(FILE* fp_log, const Trf_string* G_lesson,
                                 Trf_replace_batch* batch) {
  std::vector<int> stale;
  gchar* cwd = g_get_current_dir();
  LOG_LINE(fp_log, FMT("CPY_ALL_LESSONS current_dir=%s@@@ \n", cwd));
  g_free(cwd);
  MAKE_STORE_DIR(fp_log, S_CPY_DIR(G_lesson));

  for (int n = 1; n <= G_lesson->nb_lesson; n++) {
    std::optional<std::string> lesson = S_LESSON_FROM_NUM(n, G_lesson);
    std::optional<std::string> copy = S_CPY_LESSON_FROM_NUM(n, G_lesson);
    if (!lesson || !copy) continue;
    if (std::optional<std::string> fault = LESSON_READ_FAULT(*lesson)) {
      // The lesson keeps its number; the user must learn why it is not
      // refreshed, and the log is not where one looks first.
      std::string line = FMT("CPY_ALL_LESSONS lesson=%d  %s cannot be read (%s): its copy and its "
                             "statistics file are left as they are \n",
                             n, lesson->c_str(), fault->c_str());
      LOG_LINE(fp_log, line);
      fputs(line.c_str(), stderr);
      fflush(stderr);
      stale.push_back(n);
      continue;
    }
    if (DIFF_TIME_FILE(*lesson, *copy) >= 0) {
      printf("lesson %d: copy %s is up to date\n", n, copy->c_str());
      continue;
    }
    if (!WRITE_LESSON_COPY(*lesson, *copy, batch, n)) {
      LOG_LINE(fp_log, FMT("CPY_ALL_LESSONS lesson=%d  %s cannot be copied to %s, "
                           "the old copy is kept \n",
                           n, lesson->c_str(), copy->c_str()));
      printf("lesson %d: %s cannot be copied to %s\n", n, lesson->c_str(), copy->c_str());
      stale.push_back(n);
      continue;
    }
    LOG_LINE(fp_log, FMT("CPY_ALL_LESSONS updated lesson=%d  s_cpy=%s \n", n, copy->c_str()));
    printf("lesson %d: copy %s written\n", n, copy->c_str());
  }
  return stale;
}

void IDX1_ALL_LESSONS(FILE* fp_log, const Trf_string* G_lesson, Trf_replace_batch* batch) {
  MAKE_STORE_DIR(fp_log, G_lesson->spath_idx1);
  for (int n = 1; n <= G_lesson->nb_lesson; n++) {
    std::optional<std::string> copy = S_CPY_LESSON_FROM_NUM(n, G_lesson);
    std::optional<std::string> idx1 = S_IDX1_FROM_NUM(n, G_lesson);
    if (!copy || !idx1) continue;
    if (!FILE_PRESENT(*copy)) {
      // Only a lesson that cannot be read is left without a copy here;
      // nothing to rebuild from, and its history must stay.
      LOG_LINE(fp_log, FMT("IDX1_ALL_LESSONS lesson=%d has no copy %s, %s is left as it is \n", n,
                           copy->c_str(), idx1->c_str()));
      continue;
    }
    if (DIFF_TIME_FILE(*copy, *idx1) < 0) {
      if (!REBUILD_IDX1_FILE(fp_log, *copy, *idx1, nullptr, batch, n)) continue;  // kept whole, and said so
      LOG_LINE(fp_log, FMT("IDX1_ALL_LESSONS updated lesson=%d  s_idx1=%s \n", n, idx1->c_str()));
    } else {
      LOG_LINE(fp_log, kLogStarBanner);
      LOG_LINE(fp_log, FMT("file = %s is up to date \n", idx1->c_str()));
      printf("lesson %d: statistics %s are up to date\n", n, idx1->c_str());
    }
  }
}

bool UPDATE_IDX1_FILE(FILE* fp_log, const std::string& scpy_lesson, const std::string& s_idx1,
                      Trf_book* book) {
  return REBUILD_IDX1_FILE(fp_log, scpy_lesson, s_idx1, book, nullptr, 0);
}

namespace {

bool REBUILD_IDX1_FILE(FILE* fp_log, const std::string& scpy_lesson, const std::string& s_idx1,
                       Trf_book* book, Trf_replace_batch* batch, int tag) {
  FILE* fp = fopen(scpy_lesson.c_str(), "rb");
  if (fp == nullptr) {
    STOP_PROCESS(kExitNoCopy,
                 FMT("UPDATE_IDX1_FILE lesson copy %s cannot be opened stop\n", scpy_lesson.c_str()),
                 fp_log);
  }
  std::string alias = LESSON_ALIAS(fp_log, fp, scpy_lesson);

  // The history comes from a scratch copy of the present file, so that the
  // old file stays whole whatever happens to the rebuild.
  Trf_classmt table;
  bool history = false;
  bool old_cut = false;
  if (copier_fichier(s_idx1, kOldIndexScratch) == 0) {
    FILE* fp_class = fopen(kOldIndexScratch, "rb");
    if (fp_class == nullptr) {
      fclose(fp);
      STOP_PROCESS_LOG(kExitData, "sub IDX1_EACH_DICO error fp_class STOP \n", fp_log);
    }
    // ./idx1_old is only the scratch copy: the stop names the statistics
    // file itself and the line to repair. Of the faults that the check
    // finds, only a missing separator stops the rebuild here (an entry cut
    // short stops it when its history is taken); the whole check is read
    // only for a file without one.
    std::optional<Trf_old_damage> damage;
    if (!HAS_SEPARATOR_LINE(fp_class)) damage = CHECK_OLD_STAT_FILE(fp_class);
    if (damage && damage->status == kExitData) {
      fclose(fp);
      fclose(fp_class);
      LOG_LINE(fp_log, "Error no detection of ####### stop \n");
      STOP_PROCESS_LOG(kExitData, OLD_DAMAGE_LINE(s_idx1, *damage), fp_log);
    }
    INIT_CLASS_OLD_WORDS(&table, fp_class, fp_log);
    old_cut = !CLASS_OLD_WORDS(&table);
    history = true;
  } else if (FILE_PRESENT(s_idx1)) {
    // Going on would write the file without the history it holds.
    fclose(fp);
    STOP_PROCESS_LOG(kExitData,
                     FMT("UPDATE_IDX1_FILE %s cannot be copied to %s, its history would be lost; "
                         "the file is left as it was stop \n",
                         s_idx1.c_str(), kOldIndexScratch),
                     fp_log);
  }

  Trf_replace rep;
  if (!BEGIN_REPLACE(s_idx1, rep)) {
    fclose(fp);
    if (table.fp_class != nullptr) fclose(table.fp_class);
    STOP_PROCESS_LOG(kExitData, FMT("UPDATE_IDX1_FILE %s cannot be written stop \n", s_idx1.c_str()),
                     fp_log);
  }
  int nb = 0;
  bool copy_cut = false;
  int status =
      IDX1_DICO(fp_log, fp, s_idx1, alias, rep.fp, history ? &table : nullptr, &nb, &copy_cut);
  fclose(fp);
  if (status != 0) {
    ABORT_REPLACE(rep);
    STOP_PROCESS(status, FMT("UPDATE_IDX1_FILE stop, %s is left as it was\n", s_idx1.c_str()),
                 fp_log);
  }
  if (old_cut || copy_cut) {
    // The entries past the guard would leave the new file, and their
    // history with them: a present file is kept whole instead.
    REPORT_LINES_GUARD(fp_log, book, old_cut ? s_idx1 : scpy_lesson);
    if (history) {
      ABORT_REPLACE(rep);
      LOG_LINE(fp_log, FMT("UPDATE_IDX1_FILE %s is left as it was \n", s_idx1.c_str()));
      return false;
    }
  }
  bool written = ferror(rep.fp) == 0;
  if (!written) ABORT_REPLACE(rep);
  if (!written || !(batch != nullptr ? ADD_TO_BATCH(*batch, rep, tag) : COMMIT_REPLACE(rep))) {
    STOP_PROCESS_LOG(kExitData,
                     FMT("UPDATE_IDX1_FILE %s cannot be written, the old file is kept stop \n",
                         s_idx1.c_str()),
                     fp_log);
  }
  LOG_LINE(fp_log, FMT("file = %s has been updated \n", s_idx1.c_str()));
  printf("statistics %s rebuilt: %d lines of entries and references\n", s_idx1.c_str(), nb);
  return true;
}

}  // namespace

void INIT_CLASS_OLD_WORDS(Trf_classmt* trf_classmt, FILE* fp_class, FILE* fp_log) {
  trf_classmt->fp_class = fp_class;
  trf_classmt->fp_log = fp_log;
  trf_classmt->nb_tot = kClassmtInitialEntries;
  trf_classmt->nb = 0;
  trf_classmt->order.assign(kClassmtInitialEntries + kArraySpare, 0);
  trf_classmt->value.assign(kClassmtInitialEntries + kArraySpare, 0);
  trf_classmt->nk_QR.clear();
  trf_classmt->nk_RQ.clear();
  trf_classmt->lss_words = kClassmtInitialWords;
  trf_classmt->ss_words = "*";
  trf_classmt->ss_words.reserve(kClassmtInitialWords);
}

bool CLASS_OLD_WORDS(Trf_classmt* trf_classmt) {
  FILE* fp = trf_classmt->fp_class;
  FILE* fp_log = trf_classmt->fp_log;
  // The file is walked from its start to its end: it is held whole, and its
  // lines are taken from memory. Only its entry lines are looked at.
  Trf_stat_walk walk;
  if (!START_STAT_WALK(fp, "", true, walk)) {
    LOG_LINE(fp_log, "CLASS_OLD_WORDS the old statistics file cannot be read stop \n");
    STOP_PROCESS_LOG(kExitData, "n file : ./idx1_old \n", fp_log);
  }
  if (!SKIP_STAT_HEADER(walk)) {
    LOG_LINE(fp_log, "Error no detection of ####### stop \n");
    STOP_PROCESS_LOG(kExitData, "n file : ./idx1_old \n", fp_log);
  }

  int nb = 0;
  while (NEXT_STAT_ENTRY(walk)) {
    const std::string_view s = walk.item;
    Trf_entry_line parts;
    if (!PARSE_ENTRY_LINE(s, parts)) {
      // The rebuild itself writes such lines for heads without "*"; stopping
      // here would refuse every later rebuild of the lesson. The entry has
      // no key to carry history by, so it is left out of the table.
      LOG_LINE(fp_log,
               FMT("CLASS_OLD_WORDS entry line without * passed over ssd=%s@@@ \n", std::string(s).c_str()));
      continue;
    }
    if (OLD_HEAD_WITHOUT_STATS(fp, s, walk.nc)) {
      // Its key would take the next entry's lines, or stop the rebuild at
      // the end line, for history that it never had.
      LOG_LINE(fp_log, FMT("CLASS_OLD_WORDS entry line without statistics lines passed over ssd=%s@@@ \n",
                           std::string(s).c_str()));
      continue;
    }
    nb++;
    if (nb > trf_classmt->nb_tot) {
      trf_classmt->nb_tot += kClassmtGrowth;
      trf_classmt->order.resize(trf_classmt->nb_tot + kArraySpare, 0);
      trf_classmt->value.resize(trf_classmt->nb_tot + kArraySpare, 0);
    }
    trf_classmt->order[nb] = nb;
    trf_classmt->value[nb] = walk.item_at;
    size_t needed = trf_classmt->ss_words.size() + parts.key.size() + 2;
    if (needed > static_cast<size_t>(trf_classmt->lss_words)) {
      trf_classmt->lss_words = static_cast<int>(needed) + kClassmtWordsSpare;
      trf_classmt->ss_words.reserve(trf_classmt->lss_words);
    }
    trf_classmt->ss_words += ' ';
    trf_classmt->ss_words += parts.key;
    trf_classmt->ss_words += '*';
  }
  trf_classmt->nb = nb;
  trf_classmt->lss_words = static_cast<int>(trf_classmt->ss_words.size());
  trf_classmt->ss_words.shrink_to_fit();
  return !walk.cut;
}

Trf_old_entries INDEX_OLD_ENTRIES(const Trf_classmt* table) {
  Trf_old_entries old;
  if (table == nullptr) return old;
  std::string_view words(table->ss_words);
  size_t star = words.find('*');
  int k = 0;
  while (star != std::string_view::npos) {
    size_t next = words.find('*', star + 1);
    if (next == std::string_view::npos) break;
    k++;
    std::string_view segment = words.substr(star + 1, next - star - 1);
    if (!segment.empty() && segment[0] == ' ') old.by_key[segment.substr(1)].k.push_back(k);
    star = next;
  }
  return old;
}

int NEXT_OLD_ENTRY(Trf_old_entries& old, const std::string& key) {
  auto found = old.by_key.find(std::string_view(key));
  if (found == old.by_key.end()) return 0;
  Trf_old_entries::Numbers& numbers = found->second;
  if (numbers.taken >= numbers.k.size()) return 0;
  return numbers.k[numbers.taken++];
}

namespace {

// The sides that the lines of an entry hold, as the card display looks for
// them: a line holding "Q>" or "R>" that is no comment line, up to the next
// line whose first non-blank character is "#". A card whose entry lacks a
// side shows a line that says so; the log names such entries as the index
// is built, so that the lesson can be mended.
struct Trf_entry_sides {
  bool open = false;  // an entry's lines are being looked at
  std::string head;   // its head line, as the log names it
  bool question = false;
  bool response = false;
};

void OPEN_ENTRY_SIDES(Trf_entry_sides& sides, const std::string& head) {
  sides = Trf_entry_sides();
  sides.open = true;
  sides.head = head;
}

void SEE_ENTRY_LINE(Trf_entry_sides& sides, const std::string& s) {
  if (!sides.open || IS_COMMENT_LINE(s)) return;
  if (IS_QUESTION_LINE(s)) sides.question = true;
  if (IS_RESPONSE_LINE(s)) sides.response = true;
}

// The entry's lines end here: one log line when it lacks a side.
void CLOSE_ENTRY_SIDES(FILE* fp_log, Trf_entry_sides& sides) {
  if (sides.open && !(sides.question && sides.response)) {
    const char* missing = sides.question   ? "response (no R> line)"
                          : sides.response ? "question (no Q> line)"
                                           : "question and response (no Q> or R> line)";
    LOG_LINE(fp_log, FMT("IDX1_DICO entry without %s ss=%s@@@ \n", missing, sides.head.c_str()));
  }
  sides = Trf_entry_sides();
}

// The lines of the entry whose head ends at offset `nc`, read on their own:
// a nameless head has taken its lines ahead for its name.
void SCAN_ENTRY_SIDES(FILE* fp, int64_t nc, Trf_entry_sides& sides) {
  std::string s;
  for (int lines = 0; lines < LINES_GUARD(); lines++) {
    if (aln_getline(nc, s, fp) < 0) return;
    CUT_INDEX_LINE(s);
    if (IS_END_LINE(s) || IS_BLOCK_LINE(s)) return;
    size_t i = SKIP_BLANKS(s, 0);
    if (i < s.size() && s[i] == '#') return;
    SEE_ENTRY_LINE(sides, s);
  }
}

}  // namespace

int IDX1_DICO(FILE* fp_log, FILE* fp, const std::string& sfp1, const std::string& st_alias,
              FILE* fpi, Trf_classmt* trf_classmt, int* nb, bool* cut) {
  *nb = 0;
  if (cut != nullptr) *cut = false;
  LOG_LINE(fp_log, kLogStarBannerDico);
  LOG_LINE(fp_log, FMT("entrance IDX1_DICO s_fp=%s %s@@@ \n", sfp1.c_str(), st_alias.c_str()));
  int64_t today = DIFF_JOUR();
  LOG_LINE(fp_log, trf_classmt != nullptr ? "Taking account of old history records \n"
                                          : "NOT taking account of old history \n");
  auto close_table = [trf_classmt]() {
    if (trf_classmt != nullptr && trf_classmt->fp_class != nullptr) {
      fclose(trf_classmt->fp_class);
      trf_classmt->fp_class = nullptr;
    }
  };
  if (sfp1.find("idx1") == std::string::npos) {
    // The character shown is the first of the file name, where "idx1" was
    // expected.
    size_t name = sfp1.rfind('/') == std::string::npos ? 0 : sfp1.rfind('/') + 1;
    char c = name < sfp1.size() ? sfp1[name] : ' ';
    LOG_LINE(fp_log, FMT("IDX1_DICO erreur 1 stop c=%c \n", c));
    close_table();
    return kExitData;
  }
  Trf_old_entries old_keys = INDEX_OLD_ENTRIES(trf_classmt);

  WRITE_TEXT(fpi, FMT("%s %s \r\n", sfp1.c_str(), st_alias.c_str()));
  WRITE_TEXT(fpi, std::string(kSeparatorHashes, '#') + "\r\n");

  int64_t size = STREAM_SIZE(fp);
  // The copy is read from its start to its end: it is held whole, and its
  // lines are taken from memory.
  Trf_held_file held;
  if (!HOLD_FILE(fp, held)) {
    LOG_LINE(fp_log, FMT("IDX1_DICO the lesson copy for %s cannot be read stop \n", sfp1.c_str()));
    close_table();
    return kExitNoCopy;
  }
  int64_t nc = 0;
  std::string s;
  int lines = 0;
  int entries = 0;
  int64_t stop_at = -1;
  // Reads the next line into s; false (stop_at set) at the end of the file,
  // at an "END_OF_FILE" line, where indexing stops wherever it is met, or
  // at a line past the lines guard.
  auto next_line = [&](int64_t& nc_line) {
    nc_line = nc;
    if (HELD_GETLINE(held, nc, s, fp) < 0) {
      stop_at = std::min(nc_line, size);
      return false;
    }
    if (lines == LINES_GUARD()) {
      stop_at = nc_line;
      if (cut != nullptr) *cut = true;
      return false;
    }
    lines++;
    CUT_INDEX_LINE(s);
    if (IS_END_LINE(s)) {
      stop_at = nc_line;
      return false;
    }
    return true;
  };

  int64_t nc_line = 0;
  Trf_entry_sides sides;
  while (next_line(nc_line)) {
    if (IS_BLOCK_LINE(s)) {
      CLOSE_ENTRY_SIDES(fp_log, sides);
      bool closed = false;
      int64_t ignored = 0;
      while (next_line(ignored)) {
        if (IS_BLOCK_LINE(s)) {
          closed = true;
          break;
        }
      }
      if (!closed && stop_at >= 0) break;
      continue;
    }
    size_t i = SKIP_BLANKS(s, 0);
    if (i == s.size() || s[i] != '#') {
      SEE_ENTRY_LINE(sides, s);
      continue;
    }
    CLOSE_ENTRY_SIDES(fp_log, sides);
    (*nb)++;
    if (IS_REFERENCE_LINE(s)) {
      WRITE_TEXT(fpi, s + " \r\n");
      continue;
    }
    i = SKIP_BLANKS(s, i + 1);

    // Any other line whose first non-blank character is "#" is an entry
    // head, its name beginning with "#" or not ("# #x * y" names "#x ").
    std::string entry;
    if (i == s.size()) {
      OPEN_ENTRY_SIDES(sides, s);
      SCAN_ENTRY_SIDES(fp, nc, sides);
      CLOSE_ENTRY_SIDES(fp_log, sides);
      IDX1_DICO_NONAME_LINE(nc_line, nc, s, fp, st_alias, entry);
    } else {
      OPEN_ENTRY_SIDES(sides, s);
      // The head's name becomes the key, its tail the tail; a head without
      // "*" is taken as it is.
      entry = STAT_ENTRY_START(std::string_view(s).substr(i));
      const size_t star = entry.find('*');
      if (star != std::string::npos) {
        const std::string_view head(entry);
        entry = FORMAT_ENTRY_LINE({head.substr(1, star - 1), st_alias, nc_line, head.substr(star + 1)});
      }
    }
    REDUCE_BLANKS(entry);
    entries++;
    WRITE_TEXT(fpi, entry);
    WRITE_TEXT(fpi, kEntryLineEnd);
    int status = WRITE_ENTRY_STATS(fp_log, fpi, entry, sfp1, trf_classmt, old_keys, today);
    if (status != 0) {
      close_table();
      return status;
    }
  }
  CLOSE_ENTRY_SIDES(fp_log, sides);
  if (stop_at < 0) stop_at = std::min(nc, size);

  LOG_LINE(fp_log, FMT("Primary entries (words, expressions ...) : %d \n", entries));
  WRITE_TEXT(fpi, FMT("# END_OF_FILE * %lld  \r\n", static_cast<long long>(stop_at)));
  printf("IDX1_DICO %s: %d entries, %d lines read\n", sfp1.c_str(), entries, lines);
  close_table();
  return 0;
}

void IDX1_DICO_NONAME_LINE(int64_t nc, int64_t& ncp, std::string& s, FILE* fp,
                           const std::string& st_alias, std::string& s1) {
  s1.clear();
  std::string question;
  bool found = false;
  bool after_empty_question = false;
  for (int lines = 0; lines < LINES_GUARD(); lines++) {
    int64_t nc_line = ncp;
    if (aln_getline(ncp, s, fp) < 0) return;
    CUT_INDEX_LINE(s);
    if (IS_END_LINE(s)) {
      ncp = nc_line;  // left for the caller, which stops there
      return;
    }
    if (after_empty_question) {
      if (IS_ALL_BLANK(s)) continue;
      question = s;
      found = true;
      break;
    }
    size_t q = s.find(kQuestionMarker);
    if (q == std::string::npos) continue;
    std::string rest = s.substr(q + kQuestionMarker.size());
    if (IS_ALL_BLANK(rest)) {
      after_empty_question = true;
      continue;
    }
    question = rest;
    found = true;
    break;
  }
  if (!found) return;

  size_t i = SKIP_BLANKS(question, 0);
  size_t taken = 0;
  std::string name;
  // A "*" ends the name too: the entry line's first "*" is where the key
  // ends and the alias begins, and a name holding one would give the entry
  // an alias that names no lesson.
  while (i < question.size() && taken < kNamelessKeyChars && question[i] != ',' &&
         question[i] != ';' && question[i] != '*') {
    name += question[i++];
    taken++;
  }
  std::string key = STAT_ENTRY_START(name + " ").substr(1);
  REDUCE_BLANKS(key);
  s1 = FORMAT_ENTRY_LINE({key, st_alias, nc, ""});
}

// Synchronisation of the local statistics files with those of another copy
// of the store: the larger of each value wins, entry by entry.
#include "store/synchro.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/dialogs.h"
#include "store/catalogue.h"
#include "store/index_build.h"
#include "store/lesson_copy.h"
#include "store/lesson_lines.h"
#include "store/old_stat_check.h"
#include "store/stat_line.h"
#include "util/day_number.h"
#include "util/file_tools.h"
#include "util/line_reader.h"
#include "util/replace_file.h"
#include "util/stop.h"

namespace {

using Trf_values = std::array<int64_t, kSynchroValues>;

// The four log lines that open each lesson's report in the log.
constexpr const char* kLogStarBanner = " \n \n              ************\n \n";

constexpr const char* kSynchroWarning =
    "Synchronize whole data base. \n"
    "Look at file lomek_log for details.\n"
    "Compare in directory IDX1 the present \n"
    "idx1_files to the previous cpy_idx1_files !\n";

// The message box names at most this many damaged files of the other
// store, so that it still fits the screen; the log names them all.
constexpr size_t kSynchroDamagedShown = 20;

bool FILE_PRESENT(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Reads the next line of a table's file; false when the file ends there or
// the line holds "END_OF_FILE".
bool READ_TABLE_LINE(int64_t& nc, std::string& s, int64_t& nbytes, FILE* fp) {
  if (aln_getline(nc, s, nbytes, fp) < 0) return false;
  return !IS_END_LINE(s);
}

// The eight values that `table` holds for `key` (all 0 when it holds no such
// entry). Returns 0, or 3 after its log line when the table's file ends
// where the entry line or one of its statistics lines was expected.
// `s_named`, when given, is the file that the table's file copies line for
// line, named with the line to repair when the process has to stop.
int TABLE_VALUES(FILE* fp_log, Trf_classmt* table, Trf_old_entries& numbers,
                 const std::string& key, int64_t today, const std::string& sfp1,
                 const std::string* s_named, Trf_values& values) {
  values.fill(0);
  if (table == nullptr || table->fp_class == nullptr) return 0;
  int k = NEXT_OLD_ENTRY(numbers, key);
  if (k == 0 || k > table->nb) return 0;

  int64_t nc = table->value[k];
  int64_t nbytes = kLineInitialCapacity;
  std::string line;
  auto cut_short = [&](const char* log_text, const char* what) {
    LOG_LINE(fp_log, log_text);
    if (s_named != nullptr) {
      Trf_old_damage damage{kExitData3,
                            OLD_STAT_LINE_NUMBER(table->fp_class, table->value[k]), what};
      std::string named = OLD_DAMAGE_LINE(*s_named, damage);
      LOG_LINE(fp_log, named);
      fputs(named.c_str(), stdout);
    }
    return kExitData3;
  };
  if (!READ_TABLE_LINE(nc, line, nbytes, table->fp_class)) {
    return cut_short("SYNCHRO_IDX1 error in reading fp_class \n", kEntryCutText);
  }
  if (line.find("#" + key + "*") == std::string::npos) return 0;
  std::string qr, rq;
  if (!READ_TABLE_LINE(nc, qr, nbytes, table->fp_class)) {
    return cut_short("SYNCHRO_IDX1 error in reading fp_class \n", kEntryCutText);
  }
  if (!READ_TABLE_LINE(nc, rq, nbytes, table->fp_class)) {
    return cut_short("SYNCHRO_IDX1 error 2 in reading fp_class \n", kEntryCutRqText);
  }
  std::vector<int64_t> fields(5, 0);
  for (int d = 0; d < 2; d++) {
    if (CHECK_EXTRACT_4LINT(today, d == 0 ? qr : rq, fields) == 1) {
      LOG_LINE(fp_log, FMT("SYNCHRO_IDX1 and CHECK_4LINTsome error in file : %s \n", sfp1.c_str()));
    }
    for (int f = 0; f < 4; f++) values[4 * d + f] = fields[f + 1];
  }
  return 0;
}

// One line of the scratch file written by the rebuild, with its line end;
// false at the end of the file. The bytes are taken as written: they are
// this program's own output, already in CP1252.
bool READ_SCRATCH_LINE(FILE* fp, std::string& line) {
  line.clear();
  int c;
  while ((c = getc(fp)) != EOF) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line.empty();
}

void WRITE_TEXT(FILE* fpi, const std::string& text) { fwrite(text.data(), 1, text.size(), fpi); }

}  // namespace

std::optional<std::string> SYNCHRO_PATH(const std::string& path_synchro) {
  size_t first = path_synchro.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  size_t last = path_synchro.find_last_not_of(' ');
  std::string path = path_synchro.substr(first, last - first + 1);

  const char c0 = path[0];
  const bool dot_then_separator = c0 == '.' && path.size() > 1 && (path[1] == '/' || path[1] == '\\');
  if (!(c0 == '/' || c0 == '\\' || dot_then_separator)) path = "./" + path;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.back() != '/') path += '/';
  return path;
}

bool SYNCHRO_IS_STORE_DIR(const std::string& other_dir, const std::string& spath_idx1) {
  char* other = realpath(other_dir.c_str(), nullptr);
  char* store = realpath(spath_idx1.c_str(), nullptr);
  const bool same = other != nullptr && store != nullptr && std::string(other) == std::string(store);
  free(other);
  free(store);
  return same;
}

bool SYNCHRO_ALL_DBASE(const std::string& path_synchro, Trf_book* book) {
  std::optional<std::string> other_dir = SYNCHRO_PATH(path_synchro);
  if (!other_dir) {
    printf("SYNCHRO_ALL_DBASE no directory given\n");
    return false;
  }
  const Trf_string* G_dico = book->G_dozevo;
  // Merging the store with itself would read every file while it is
  // replaced; nothing is touched.
  if (SYNCHRO_IS_STORE_DIR(*other_dir, G_dico->spath_idx1)) {
    LOG_LINE(book->fp_log, FMT("SYNCHRO_ALL_DBASE directory %s is the statistics directory %s itself : "
                               "refused \n",
                               other_dir->c_str(), G_dico->spath_idx1.c_str()));
    MESSAGE_BOX(book, Dialog_kind::message_warning,
                "Synchronize whole data base. \nThe directory " + *other_dir +
                    "\nis the statistics directory itself.\nNothing has been changed.\n");
    return false;
  }
  printf("SYNCHRO_ALL_DBASE with directory %s\n", other_dir->c_str());
  MESSAGE_BOX(book, Dialog_kind::message_warning, kSynchroWarning);

  // Every file of the other store is checked before any lesson is touched;
  // the lessons of the damaged ones are left exactly as they are.
  std::vector<bool> passed_over(static_cast<size_t>(std::max(book->nbt_lesson, 0)) + 1, false);
  std::vector<std::string> damaged;
  for (int n = 1; n <= book->nbt_lesson; n++) {
    std::optional<std::string> idx1 = S_IDX1_FROM_NUM(n, G_dico);
    if (!idx1) continue;
    const std::string other = *other_dir + FILENAME_FROM_PATH(*idx1).value_or("");
    FILE* fp_other = fopen(other.c_str(), "rb");
    if (fp_other == nullptr) continue;
    std::optional<Trf_old_damage> damage = CHECK_OLD_STAT_FILE(fp_other);
    fclose(fp_other);
    if (!damage) continue;
    passed_over[n] = true;
    LOG_LINE(book->fp_log, "SYNCHRO_ALL_DBASE damaged file passed over, " + OLD_DAMAGE_LINE(other, *damage));
    damaged.push_back(FMT("%s line %d: %s\n", other.c_str(), damage->line, damage->what.c_str()));
  }

  for (int n = 1; n <= book->nbt_lesson; n++) {
    if (passed_over[n]) continue;
    std::optional<std::string> lesson = S_LESSON_FROM_NUM(n, G_dico);
    std::optional<std::string> copy = S_CPY_LESSON_FROM_NUM(n, G_dico);
    std::optional<std::string> idx1 = S_IDX1_FROM_NUM(n, G_dico);
    if (!lesson || !copy || !idx1) continue;
    REWRITE_LESSON_COPY(book->fp_log, *lesson, *copy);
    back_up_file(*idx1);
    SYNCHRO_IDX1_FILE(book->fp_log, *copy, *idx1, *other_dir + FILENAME_FROM_PATH(*idx1).value_or(""),
                      book);
  }

  if (!damaged.empty()) {
    std::string text = "Synchronize whole data base. \nThese files of " + *other_dir +
                       " are damaged\nand have been passed over:\n";
    for (size_t i = 0; i < damaged.size() && i < kSynchroDamagedShown; i++) text += damaged[i];
    if (damaged.size() > kSynchroDamagedShown) {
      text += FMT("and %zu more (see lomek_log)\n", damaged.size() - kSynchroDamagedShown);
    }
    text += "Their lessons are left as they were.\n";
    MESSAGE_BOX(book, Dialog_kind::message_warning, text);
  }
  return true;
}

bool SYNCHRO_IDX1_FILE(FILE* fp_log, const std::string& scpy_lesson, const std::string& s_idx1,
                       const std::string& s_idx1_bis, Trf_book* book) {
  FILE* fp = fopen(scpy_lesson.c_str(), "rb");
  if (fp == nullptr) {
    STOP_PROCESS(kExitNoCopy,
                 FMT("SYNCHRO_IDX1_FILE lesson copy %s cannot be opened stop\n", scpy_lesson.c_str()),
                 fp_log);
  }
  const std::string alias = LESSON_ALIAS(fp_log, fp, scpy_lesson);

  FILE* fp_other = fopen(s_idx1_bis.c_str(), "rb");
  if (fp_other == nullptr) {
    printf("SYNCHRO_IDX1_FILE %s not found: %s left as it is\n", s_idx1_bis.c_str(), s_idx1.c_str());
    fclose(fp);
    return false;
  }
  // A damaged file of the other store is passed over before anything is
  // changed: its faults would end the process halfway through the merge.
  if (std::optional<Trf_old_damage> damage = CHECK_OLD_STAT_FILE(fp_other)) {
    LOG_LINE(fp_log, "SYNCHRO_IDX1_FILE damaged file passed over, " + OLD_DAMAGE_LINE(s_idx1_bis, *damage));
    LOG_LINE(fp_log, FMT("%s is left as it is \n", s_idx1.c_str()));
    printf("SYNCHRO_IDX1_FILE %s damaged: %s left as it is\n", s_idx1_bis.c_str(), s_idx1.c_str());
    fclose(fp_other);
    fclose(fp);
    return false;
  }
  Trf_classmt other;
  INIT_CLASS_OLD_WORDS(&other, fp_other, fp_log);
  if (!CLASS_OLD_WORDS(&other)) REPORT_LINES_GUARD(fp_log, book, s_idx1_bis);

  auto stop = [&](int status, const std::string& text) {
    fclose(fp);
    if (other.fp_class != nullptr) fclose(other.fp_class);
    STOP_PROCESS_LOG(status, text, fp_log);
  };

  if (!FILE_PRESENT(s_idx1)) {
    // Built first as at start, so that the other file's history has
    // entries to go into.
    LOG_LINE(fp_log, FMT("SYNCHRO_IDX1_FILE %s not found : built from %s before the merge \n",
                         s_idx1.c_str(), scpy_lesson.c_str()));
    UPDATE_IDX1_FILE(fp_log, scpy_lesson, s_idx1, book);
  }
  std::optional<std::string> backup = back_up_file(s_idx1);
  FILE* fp_class = backup ? fopen(backup->c_str(), "rb") : nullptr;
  if (fp_class == nullptr) stop(kExitData, "sub SYNCHRO_IDX1_FILE error fp_class STOP \n");
  // The backup is a copy of the local file: the stop names the local file.
  std::optional<Trf_old_damage> damage = CHECK_OLD_STAT_FILE(fp_class);
  if (damage && damage->status == kExitData) {
    fclose(fp_class);
    LOG_LINE(fp_log, "Error no detection of ####### stop \n");
    stop(kExitData, OLD_DAMAGE_LINE(s_idx1, *damage));
  }
  Trf_classmt local;
  INIT_CLASS_OLD_WORDS(&local, fp_class, fp_log);
  const bool local_cut = !CLASS_OLD_WORDS(&local);

  Trf_replace rep;
  if (!BEGIN_REPLACE(s_idx1, rep)) {
    fclose(local.fp_class);
    stop(kExitData, FMT("SYNCHRO_IDX1_FILE %s cannot be written stop \n", s_idx1.c_str()));
  }
  bool copy_cut = false;
  int status = SYNCHRO_IDX1(fp_log, fp, s_idx1, alias, rep.fp, &local, &other, &copy_cut);
  fclose(fp);
  if (status != 0) {
    ABORT_REPLACE(rep);
    STOP_PROCESS(status, FMT("SYNCHRO_IDX1_FILE stop, %s is left as it was\n", s_idx1.c_str()), fp_log);
  }
  if (local_cut || copy_cut) {
    // The local entries past the guard would leave the merged file, and
    // their history with them: the local file is kept whole instead.
    ABORT_REPLACE(rep);
    REPORT_LINES_GUARD(fp_log, book, local_cut ? s_idx1 : scpy_lesson);
    LOG_LINE(fp_log, FMT("SYNCHRO_IDX1_FILE %s is left as it was \n", s_idx1.c_str()));
    return false;
  }
  bool written = ferror(rep.fp) == 0;
  if (!written) ABORT_REPLACE(rep);
  if (!written || !COMMIT_REPLACE(rep)) {
    STOP_PROCESS_LOG(kExitData,
                     FMT("SYNCHRO_IDX1_FILE %s cannot be written, the old file is kept stop \n",
                         s_idx1.c_str()),
                     fp_log);
  }
  LOG_LINE(fp_log, FMT(" \n file = %s has been recomputed and synchronized \n", s_idx1.c_str()));
  LOG_LINE(fp_log, FMT("with file %s \n", s_idx1_bis.c_str()));
  printf("SYNCHRO_IDX1_FILE %s merged with %s\n", s_idx1.c_str(), s_idx1_bis.c_str());
  return true;
}

int SYNCHRO_IDX1(FILE* fp_log, FILE* fp, const std::string& sfp1, const std::string& st_alias,
                 FILE* fpi, Trf_classmt* trf_classmt1, Trf_classmt* trf_classmt2, bool* cut) {
  LOG_LINE(fp_log, kLogStarBanner);
  LOG_LINE(fp_log, FMT("entrance SYNCHRO_IDX1 s_fp=%s %s@@@ \n", sfp1.c_str(), st_alias.c_str()));
  LOG_LINE(fp_log, trf_classmt1 != nullptr ? "Taking account of s_idx1 records \n"
                                           : "NOT taking account of s_idx1 \n");
  LOG_LINE(fp_log, trf_classmt2 != nullptr ? "Taking account of s_idx1_bis records \n"
                                           : "NOT taking account of s_idx1_bis \n");
  const int64_t today = DIFF_JOUR();
  auto close_tables = [&]() {
    for (Trf_classmt* table : {trf_classmt1, trf_classmt2}) {
      if (table != nullptr && table->fp_class != nullptr) {
        fclose(table->fp_class);
        table->fp_class = nullptr;
      }
    }
  };
  if (sfp1.find("idx1") == std::string::npos) {
    // The character shown is the first of the file name, where "idx1" was
    // expected.
    size_t name = sfp1.rfind('/') == std::string::npos ? 0 : sfp1.rfind('/') + 1;
    LOG_LINE(fp_log, FMT("SYNCHRO_IDX1 erreur 1 stop c=%c \n", name < sfp1.size() ? sfp1[name] : ' '));
    close_tables();
    return kExitData;
  }

  // The walk of the lesson copy is the rebuild's own: IDX1_DICO without
  // history writes every line the merged file needs (header, entry and
  // reference lines, end line) to a scratch file, with two empty
  // statistics lines after each entry line, and only those are replaced
  // here. Its log lines stay out of the log.
  FILE* scratch = tmpfile();
  if (scratch == nullptr) {
    LOG_LINE(fp_log, "SYNCHRO_IDX1 no scratch file for the lesson copy stop \n");
    close_tables();
    return kExitData;
  }
  int nb = 0;
  int status = IDX1_DICO(nullptr, fp, sfp1, st_alias, scratch, nullptr, &nb, cut);
  if (status != 0) {
    fclose(scratch);
    close_tables();
    return status;
  }
  // A walk cut short by a full disk would drop the entries after the cut,
  // and their history, from the merged file.
  if (fflush(scratch) != 0 || ferror(scratch) != 0) {
    LOG_LINE(fp_log, "SYNCHRO_IDX1 the scratch file of the lesson copy cannot be written stop \n");
    fclose(scratch);
    close_tables();
    return kExitData;
  }
  rewind(scratch);

  Trf_old_entries numbers1 = INDEX_OLD_ENTRIES(trf_classmt1);
  Trf_old_entries numbers2 = INDEX_OLD_ENTRIES(trf_classmt2);
  // Entry, reference and end lines all hold a "#", so an empty statistics
  // line never stands for one of them: a line followed by one is an entry.
  const std::string empty_stats = std::string(kEmptyStatLine) + "\r\n";

  int entries = 0;
  std::string line, next, rq_line;
  bool have_line = READ_SCRATCH_LINE(scratch, line);
  for (int header = 0; header < 2 && have_line; header++) {  // header and separator lines
    WRITE_TEXT(fpi, line);
    have_line = READ_SCRATCH_LINE(scratch, line);
  }
  while (have_line) {
    bool have_next = READ_SCRATCH_LINE(scratch, next);
    if (!have_next || next != empty_stats) {
      WRITE_TEXT(fpi, line);  // a reference line or the end line
      line.swap(next);
      have_line = have_next;
      continue;
    }
    READ_SCRATCH_LINE(scratch, rq_line);  // the second empty statistics line
    entries++;
    Trf_values local{}, other{}, merged{};
    std::optional<std::string> key = STAT_ENTRY_KEY(line);
    if (key) {
      status = TABLE_VALUES(fp_log, trf_classmt1, numbers1, *key, today, sfp1, &sfp1, local);
      if (status == 0) {
        status = TABLE_VALUES(fp_log, trf_classmt2, numbers2, *key, today, sfp1, nullptr, other);
      }
      if (status != 0) {
        fclose(scratch);
        close_tables();
        return status;
      }
    }
    for (int i = 0; i < kSynchroValues; i++) merged[i] = std::max(local[i], other[i]);
    WRITE_TEXT(fpi, line);
    WRITE_TEXT(fpi, STAT_LINE_FROM_VALUES(merged[0], merged[1], merged[2], merged[3]) + "\r\n");
    WRITE_TEXT(fpi, STAT_LINE_FROM_VALUES(merged[4], merged[5], merged[6], merged[7]) + "\r\n");
    have_line = READ_SCRATCH_LINE(scratch, line);
  }
  fclose(scratch);

  LOG_LINE(fp_log, FMT("Primary entries (words, expressions ...) : %d \n", entries));
  printf("SYNCHRO_IDX1 %s: %d entries merged\n", sfp1.c_str(), entries);
  close_tables();
  return 0;
}

// Synchronisation of the local statistics files with those of another copy
// of the store: the larger of each value wins, entry by entry.
#include "store/synchro.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/dialogs.h"
#include "store/catalogue.h"
#include "store/entry_line.h"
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
#include "util/i18n.h"

namespace {

using Trf_values = std::array<int64_t, kSynchroValues>;

// The four log lines that open each lesson's report in the log.
constexpr const char* kLogStarBanner = " \n \n              ************\n \n";

// The texts of the message boxes (CP_ gives them translated, CP1252).
constexpr const char* kSynchroWarning = N_(
    "Synchronize whole data base. \n"
    "Look at file lomek_log for details.\n"
    "Compare in directory IDX1 the present \n"
    "idx1_files to the previous cpy_idx1_files !\n");

// A statistics file is named this and the lesson file's name.
constexpr const char* kIdx1Prefix = "idx1_";

constexpr const char* kSynchroTitle = N_("Synchronize whole data base. \n");
constexpr const char* kSynchroUnchanged = N_("Every statistics file and lesson copy is as it was.\n");

// A message box names at most this many files of each kind, so that it
// still fits the screen; the log names them all.
constexpr size_t kSynchroDamagedShown = 20;

bool FILE_PRESENT(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Reads the next line of a table's file; false when the file ends there or
// the line holds "END_OF_FILE".
bool READ_TABLE_LINE(int64_t& nc, std::string& s, FILE* fp) {
  if (aln_getline(nc, s, fp) < 0) return false;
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
  if (!READ_TABLE_LINE(nc, line, table->fp_class)) {
    return cut_short("SYNCHRO_IDX1 error in reading fp_class \n", kEntryCutText);
  }
  if (line.find("#" + key + "*") == std::string::npos) return 0;
  std::string qr, rq;
  if (!READ_TABLE_LINE(nc, qr, table->fp_class)) {
    return cut_short("SYNCHRO_IDX1 error in reading fp_class \n", kEntryCutText);
  }
  if (!READ_TABLE_LINE(nc, rq, table->fp_class)) {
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

// " (reason)" for the errno `err` of a failed call; empty when unknown.
std::string REASON(int err) { return err != 0 ? std::string(" (") + strerror(err) + ")" : std::string(); }

Trf_synchro_fault FILE_FAULT(const std::string& path, const char* what, int err) {
  return {"the file " + path + " " + what + REASON(err)};
}

// The fault of a replacement of a batch that did not take place.
Trf_synchro_fault BATCH_FAULT(const Trf_batch_failure& f) {
  if (f.target.empty()) return {"the new files could not be written to disk" + REASON(f.err)};
  return FILE_FAULT(f.target, "could not be replaced", f.err);
}

// Adds the backup of the statistics file `s_idx1` (cpy_ beside it, as
// back_up_file names it) to `batch`. False, with the fault, when it cannot
// be read or the backup cannot be written.
bool BACKUP_INTO_BATCH(const std::string& s_idx1, Trf_replace_batch& batch, Trf_synchro_fault& fault) {
  std::optional<std::string> backup = BACKUP_PATH(s_idx1);
  if (!backup) return true;
  errno = 0;
  FILE* in = fopen(s_idx1.c_str(), "rb");
  if (in == nullptr) {
    fault = FILE_FAULT(s_idx1, "could not be read", errno);
    return false;
  }
  Trf_replace rep;
  if (!BEGIN_REPLACE(*backup, rep)) {
    fault = FILE_FAULT(*backup, "could not be written", errno);
    fclose(in);
    return false;
  }
  char block[kFileBlockSize];
  size_t n;
  while ((n = fread(block, 1, sizeof block, in)) > 0) fwrite(block, 1, n, rep.fp);
  const bool read_whole = ferror(in) == 0;
  const int read_err = errno;
  fclose(in);
  if (!read_whole) {
    ABORT_REPLACE(rep);
    fault = FILE_FAULT(s_idx1, "could not be read", read_err);
    return false;
  }
  errno = 0;
  if (!ADD_TO_BATCH(batch, rep)) {
    fault = FILE_FAULT(*backup, "could not be written", errno);
    return false;
  }
  return true;
}

// Adds the lesson copy `copy`, written again from the lesson file `lesson`,
// to `batch`. A lesson file that cannot be read leaves the old copy in use
// (a log line); false, with the fault, when the copy cannot be written.
bool COPY_INTO_BATCH(FILE* fp_log, const std::string& lesson, const std::string& copy, int n,
                     Trf_replace_batch& batch, Trf_synchro_fault& fault) {
  FILE* probe = fopen(lesson.c_str(), "rb");
  if (probe == nullptr) {
    LOG_LINE(fp_log, FMT("lesson copy %s not written again from %s : the old copy is used \n", copy.c_str(),
                         lesson.c_str()));
    return true;
  }
  fclose(probe);
  errno = 0;
  if (WRITE_LESSON_COPY(lesson, copy, &batch, n)) return true;
  fault = FILE_FAULT(copy, "could not be written", errno);
  return false;
}


// Up to kSynchroDamagedShown lines of `lines`, then how many more.
std::string SHOWN_LINES(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size() && i < kSynchroDamagedShown; i++) text += lines[i];
  if (lines.size() > kSynchroDamagedShown) {
    const size_t more = lines.size() - kSynchroDamagedShown;
    text += FMT(CP_N("and %zu more (see lomek_log)\n", "and %zu more (see lomek_log)\n", more).c_str(), more);
  }
  return text;
}

// What the other directory holds for the lessons, before anything is
// touched.
struct Trf_synchro_survey {
  std::vector<bool> passed_over;     // by lesson number: its other file is damaged
  std::vector<std::string> damaged;  // "path line n: what\n" of each damaged file
  int mergeable = 0;                 // other files present and sound
  std::string example;               // the other file of the first lesson
};

Trf_synchro_survey SURVEY_OTHER_DIR(const std::string& other_dir, Trf_book* book) {
  const Trf_string* G_dico = book->G_dozevo;
  Trf_synchro_survey survey;
  survey.passed_over.assign(static_cast<size_t>(std::max(book->nbt_lesson, 0)) + 1, false);
  for (int n = 1; n <= book->nbt_lesson; n++) {
    std::optional<std::string> idx1 = S_IDX1_FROM_NUM(n, G_dico);
    if (!idx1) continue;
    const std::string name = FILENAME_FROM_PATH(*idx1).value_or("");
    if (survey.example.empty()) survey.example = name;
    const std::string other = other_dir + name;
    FILE* fp_other = fopen(other.c_str(), "rb");
    if (fp_other == nullptr) continue;
    std::optional<Trf_old_damage> damage = CHECK_OLD_STAT_FILE(fp_other);
    fclose(fp_other);
    if (!damage) {
      survey.mergeable++;
      continue;
    }
    survey.passed_over[n] = true;
    LOG_LINE(book->fp_log, "SYNCHRO_ALL_DBASE damaged file passed over, " + OLD_DAMAGE_LINE(other, *damage));
    survey.damaged.push_back(FMT("%s line %d: %s\n", other.c_str(), damage->line, damage->what.c_str()));
  }
  return survey;
}

// Why a directory in which no file is to be merged holds none.
std::string NOTHING_TO_MERGE_REASON(const std::string& other_dir, const Trf_synchro_survey& survey) {
  if (!survey.damaged.empty()) return "the files of these lessons in " + other_dir + " are damaged.";
  std::string dir = other_dir;
  if (dir.size() > 1) dir.pop_back();  // the final "/": a file of that name is then seen as one
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) {
    if (errno == ENOENT) return "the directory " + other_dir + " does not exist.";
    return "the directory " + other_dir + " cannot be read" + REASON(errno) + ".";
  }
  if (!S_ISDIR(st.st_mode)) return dir + " is not a directory.";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return "the directory " + other_dir + " cannot be read" + REASON(errno) + ".";
  bool empty = true;
  bool statistics = false;
  while (struct dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    empty = false;
    if (name.compare(0, std::string(kIdx1Prefix).size(), kIdx1Prefix) == 0) statistics = true;
  }
  closedir(d);
  if (empty) return "the directory " + other_dir + " is empty.";
  if (!statistics) {
    return "the directory " + other_dir + " holds no statistics file\n(" + kIdx1Prefix +
           " and the name of a lesson file).";
  }
  return "the directory " + other_dir + " holds no statistics file of these lessons\n(such as " +
         survey.example + ").";
}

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
                CP_(kSynchroTitle) + FMT(CP_("The directory %s\nis the statistics directory itself.\nNothing has "
                                             "been changed.\n")
                                             .c_str(),
                                         other_dir->c_str()));
    return false;
  }
  printf("SYNCHRO_ALL_DBASE with directory %s\n", other_dir->c_str());

  // Every file of the other store is checked before any lesson is touched;
  // the lessons of the damaged ones are left exactly as they are.
  const Trf_synchro_survey survey = SURVEY_OTHER_DIR(*other_dir, book);
  if (survey.mergeable > 0) MESSAGE_BOX(book, Dialog_kind::message_warning, CP_(kSynchroWarning));

  // Copies, backups and merged files wait in one batch and replace their
  // files together at the end, so that a file that cannot be written
  // leaves the whole store as it was. A stop on bad data replaces those of
  // the lessons finished before it, as each would have been at once.
  Trf_replace_batch batch;
  HOLD_BATCH_AT_EXIT(&batch);
  std::optional<Trf_synchro_fault> fault;
  struct Walked {
    std::string idx1, other;
    Trf_synchro_lesson result;
  };
  std::vector<Walked> walked;
  for (int n = 1; n <= book->nbt_lesson && !fault; n++) {
    if (survey.passed_over[n]) continue;
    std::optional<std::string> lesson = S_LESSON_FROM_NUM(n, G_dico);
    std::optional<std::string> copy = S_CPY_LESSON_FROM_NUM(n, G_dico);
    std::optional<std::string> idx1 = S_IDX1_FROM_NUM(n, G_dico);
    if (!lesson || !copy || !idx1) continue;
    Trf_synchro_fault f;
    if (!COPY_INTO_BATCH(book->fp_log, *lesson, *copy, n, batch, f) ||
        (FILE_PRESENT(*idx1) && !BACKUP_INTO_BATCH(*idx1, batch, f))) {
      fault = f;
      break;
    }
    const std::string other = *other_dir + FILENAME_FROM_PATH(*idx1).value_or("");
    Trf_synchro_lesson result = SYNCHRO_IDX1_FILE(book->fp_log, *copy, *idx1, other, book, &batch);
    if (result.outcome == Synchro_outcome::not_written) fault = result.fault;
    walked.push_back({*idx1, other, result});
  }
  HOLD_BATCH_AT_EXIT(nullptr);
  Trf_batch_failure failure;
  if (fault) {
    ABORT_BATCH(batch);
  } else if (!COMMIT_BATCH_WHOLE(batch, failure)) {
    fault = BATCH_FAULT(failure);
  }
  if (fault) {
    LOG_LINE(book->fp_log, "SYNCHRO_ALL_DBASE " + fault->text + " : nothing has been changed \n");
    std::string text = CP_(kSynchroTitle);
    if (failure.not_restored.empty()) {
      text += FMT(CP_("Nothing has been merged: %s.\n").c_str(), fault->text.c_str()) + CP_(kSynchroUnchanged);
    } else {
      text += FMT(CP_("The merge could not be completed: %s.\n").c_str(), fault->text.c_str()) +
              CP_("These files could not be put back as they were\nand hold their new contents:\n");
      for (const std::string& path : failure.not_restored) text += "  " + path + "\n";
      text += CP_("Every other statistics file and lesson copy is as it was.\n");
    }
    MESSAGE_BOX(book, Dialog_kind::message_error, text);
    return false;
  }

  std::vector<std::string> merged, no_other, at_guard;
  int entries = 0;
  for (const Walked& w : walked) {
    switch (w.result.outcome) {
      case Synchro_outcome::merged:
        MERGED_LOG_LINES(book->fp_log, w.idx1, w.other);
        merged.push_back("  " + w.idx1 + " : " +
                         FMT(CP_N("%d entry", "%d entries", w.result.entries).c_str(), w.result.entries) + "\n");
        entries += w.result.entries;
        break;
      case Synchro_outcome::no_other: no_other.push_back("  " + w.idx1 + "\n"); break;
      case Synchro_outcome::at_guard: at_guard.push_back("  " + w.idx1 + "\n"); break;
      default: break;
    }
  }
  std::string text = CP_(kSynchroTitle);
  if (!merged.empty()) {
    // Two counts: the files' sentence, then the entries' count in it.
    text += FMT(CP_N("%zu statistics file merged with those of %s (%s):\n",
                     "%zu statistics files merged with those of %s (%s):\n", merged.size())
                    .c_str(),
                merged.size(), other_dir->c_str(), FMT(CP_N("%d entry", "%d entries", entries).c_str(), entries).c_str());
    text += SHOWN_LINES(merged);
    LOG_LINE(book->fp_log, FMT("SYNCHRO_ALL_DBASE %zu files merged with %s : %d entries \n", merged.size(),
                               other_dir->c_str(), entries));
  } else if (survey.mergeable > 0) {
    // The lessons left, listed below, say why.
    text += CP_("Nothing has been merged.\n");
    LOG_LINE(book->fp_log, "SYNCHRO_ALL_DBASE nothing has been merged \n");
  } else {
    const std::string reason = NOTHING_TO_MERGE_REASON(*other_dir, survey);
    text += FMT(CP_("Nothing has been merged: %s\n").c_str(), reason.c_str());
    LOG_LINE(book->fp_log, "SYNCHRO_ALL_DBASE nothing has been merged : " + reason + " \n");
  }
  if (survey.mergeable > 0 && !no_other.empty()) {
    text += FMT(CP_("Left as they were, without a file in %s:\n").c_str(), other_dir->c_str()) + SHOWN_LINES(no_other);
  }
  if (!at_guard.empty()) text += CP_("Left as they were, too long to be read whole:\n") + SHOWN_LINES(at_guard);
  if (!survey.damaged.empty()) {
    text += FMT(CP_("These files of %s are damaged\nand have been passed over:\n").c_str(), other_dir->c_str()) +
            SHOWN_LINES(survey.damaged) + CP_("Their lessons are left as they were.\n");
  }
  // A lesson left for a fault of its files is worth a warning; one without
  // a file in the other directory is not.
  const bool warn = merged.empty() || !at_guard.empty() || !survey.damaged.empty();
  MESSAGE_BOX(book, warn ? Dialog_kind::message_warning : Dialog_kind::message_info, text);
  return true;
}

void MERGED_LOG_LINES(FILE* fp_log, const std::string& s_idx1, const std::string& s_idx1_bis) {
  LOG_LINE(fp_log, FMT(" \n file = %s has been recomputed and synchronized \n", s_idx1.c_str()));
  LOG_LINE(fp_log, FMT("with file %s \n", s_idx1_bis.c_str()));
}

Trf_synchro_lesson SYNCHRO_IDX1_FILE(FILE* fp_log, const std::string& scpy_lesson, const std::string& s_idx1,
                                     const std::string& s_idx1_bis, Trf_book* book, Trf_replace_batch* batch) {
  Trf_synchro_lesson result;
  // A copy written again in this batch is read from its temporary file.
  std::string read_copy = scpy_lesson;
  if (batch != nullptr) {
    for (const Trf_replace_batch::Pending& p : batch->files) {
      if (p.target == scpy_lesson) read_copy = p.temp;
    }
  }
  FILE* fp = fopen(read_copy.c_str(), "rb");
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
    result.outcome = Synchro_outcome::no_other;
    return result;
  }
  // A damaged file of the other store is passed over before anything is
  // changed: its faults would end the process halfway through the merge.
  if (std::optional<Trf_old_damage> damage = CHECK_OLD_STAT_FILE(fp_other)) {
    LOG_LINE(fp_log, "SYNCHRO_IDX1_FILE damaged file passed over, " + OLD_DAMAGE_LINE(s_idx1_bis, *damage));
    LOG_LINE(fp_log, FMT("%s is left as it is \n", s_idx1.c_str()));
    printf("SYNCHRO_IDX1_FILE %s damaged: %s left as it is\n", s_idx1_bis.c_str(), s_idx1.c_str());
    fclose(fp_other);
    fclose(fp);
    result.outcome = Synchro_outcome::damaged;
    return result;
  }
  Trf_classmt other;
  INIT_CLASS_OLD_WORDS(&other, fp_other, fp_log);
  if (!CLASS_OLD_WORDS(&other)) REPORT_LINES_GUARD(fp_log, book, s_idx1_bis);

  // Without the caller's batch, the backup and the merged file replace
  // their files together here.
  Trf_replace_batch own;
  Trf_replace_batch& tx = batch != nullptr ? *batch : own;
  Trf_classmt local;
  INIT_CLASS_OLD_WORDS(&local, nullptr, fp_log);
  auto close_all = [&]() {
    if (fp != nullptr) fclose(fp);
    fp = nullptr;
    for (Trf_classmt* table : {&other, &local}) {
      if (table->fp_class != nullptr) fclose(table->fp_class);
      table->fp_class = nullptr;
    }
  };
  auto stop = [&](int status, const std::string& text) {
    close_all();
    ABORT_BATCH(own);
    STOP_PROCESS_LOG(status, text, fp_log);
  };
  auto not_written = [&](const Trf_synchro_fault& fault) {
    close_all();
    ABORT_BATCH(own);
    LOG_LINE(fp_log, FMT("SYNCHRO_IDX1_FILE %s is left as it was : ", s_idx1.c_str()) + fault.text + " \n");
    result.outcome = Synchro_outcome::not_written;
    result.fault = fault;
    return result;
  };

  bool local_cut = false;
  if (!FILE_PRESENT(s_idx1)) {
    // Built from the copy as at start, so that the other file's history
    // has entries to go into: the local table stays empty.
    LOG_LINE(fp_log, FMT("SYNCHRO_IDX1_FILE %s not found : built from %s before the merge \n",
                         s_idx1.c_str(), scpy_lesson.c_str()));
  } else {
    Trf_synchro_fault fault;
    if (batch == nullptr && !BACKUP_INTO_BATCH(s_idx1, own, fault)) return not_written(fault);
    errno = 0;
    FILE* fp_class = fopen(s_idx1.c_str(), "rb");
    if (fp_class == nullptr) return not_written(FILE_FAULT(s_idx1, "could not be read", errno));
    local.fp_class = fp_class;
    std::optional<Trf_old_damage> damage = CHECK_OLD_STAT_FILE(fp_class);
    if (damage && damage->status == kExitData) {
      LOG_LINE(fp_log, "Error no detection of ####### stop \n");
      stop(kExitData, OLD_DAMAGE_LINE(s_idx1, *damage));
    }
    local_cut = !CLASS_OLD_WORDS(&local);
  }

  Trf_replace rep;
  errno = 0;
  if (!BEGIN_REPLACE(s_idx1, rep)) return not_written(FILE_FAULT(s_idx1, "could not be written", errno));
  bool copy_cut = false;
  int status = SYNCHRO_IDX1(fp_log, fp, s_idx1, alias, rep.fp, &local, &other, &copy_cut, &result.entries);
  const int walk_err = errno;
  if (status != 0) ABORT_REPLACE(rep);
  if (status == kSynchroNotWritten) {
    return not_written({"a scratch file for the lesson copy " + scpy_lesson + " could not be written" +
                        REASON(walk_err)});
  }
  if (status != 0) stop(status, FMT("SYNCHRO_IDX1_FILE stop, %s is left as it was\n", s_idx1.c_str()));
  close_all();
  if (local_cut || copy_cut) {
    // The local entries past the guard would leave the merged file, and
    // their history with them: the local file is kept whole instead.
    ABORT_REPLACE(rep);
    ABORT_BATCH(own);
    REPORT_LINES_GUARD(fp_log, book, local_cut ? s_idx1 : scpy_lesson);
    LOG_LINE(fp_log, FMT("SYNCHRO_IDX1_FILE %s is left as it was \n", s_idx1.c_str()));
    result.outcome = Synchro_outcome::at_guard;
    return result;
  }
  errno = 0;
  const bool written = ferror(rep.fp) == 0;
  if (!written) ABORT_REPLACE(rep);
  if (!written || !ADD_TO_BATCH(tx, rep)) return not_written(FILE_FAULT(s_idx1, "could not be written", errno));
  if (batch == nullptr) {
    Trf_batch_failure failure;
    if (!COMMIT_BATCH_WHOLE(own, failure)) return not_written(BATCH_FAULT(failure));
    MERGED_LOG_LINES(fp_log, s_idx1, s_idx1_bis);
  }
  printf("SYNCHRO_IDX1_FILE %s merged with %s\n", s_idx1.c_str(), s_idx1_bis.c_str());
  result.outcome = Synchro_outcome::merged;
  return result;
}

int SYNCHRO_IDX1(FILE* fp_log, FILE* fp, const std::string& sfp1, const std::string& st_alias,
                 FILE* fpi, Trf_classmt* trf_classmt1, Trf_classmt* trf_classmt2, bool* cut, int* nb_entries) {
  if (nb_entries != nullptr) *nb_entries = 0;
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
  // A scratch file that cannot be made or written is no fault of the data:
  // the caller leaves the file as it was and says why (errno kept).
  auto scratch_failed = [&](const char* log_text, FILE* scratch) {
    const int err = errno;
    LOG_LINE(fp_log, log_text);
    if (scratch != nullptr) fclose(scratch);
    close_tables();
    errno = err;
    return kSynchroNotWritten;
  };
  errno = 0;
  FILE* scratch = tmpfile();
  if (scratch == nullptr) return scratch_failed("SYNCHRO_IDX1 no scratch file for the lesson copy \n", nullptr);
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
    return scratch_failed("SYNCHRO_IDX1 the scratch file of the lesson copy cannot be written \n", scratch);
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
    Trf_entry_line parts;
    if (PARSE_ENTRY_LINE(line, parts)) {
      const std::string key(parts.key);
      status = TABLE_VALUES(fp_log, trf_classmt1, numbers1, key, today, sfp1, &sfp1, local);
      if (status == 0) {
        status = TABLE_VALUES(fp_log, trf_classmt2, numbers2, key, today, sfp1, nullptr, other);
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
  if (nb_entries != nullptr) *nb_entries = entries;
  printf("SYNCHRO_IDX1 %s: %d entries merged\n", sfp1.c_str(), entries);
  close_tables();
  return 0;
}

// Check-and-correct of the statistics store, and the transfer of
// six-number statistics files.
#include "store/check_corr.h"

#include "app/dialogs.h"
#include "store/catalogue.h"
#include "store/index_build.h"
#include "store/lesson_copy.h"
#include "store/lesson_lines.h"
#include "store/stat_line.h"
#include "util/day_number.h"
#include "util/file_tools.h"
#include "util/line_reader.h"
#include "util/replace_file.h"
#include "util/stop.h"
#include "util/strings.h"
#include "util/i18n.h"

#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>

#include <vector>

namespace {

// Copy again, back up, rebuild: the correction of one lesson.
void correct_lesson(Trf_book* book, int num) {
  // All three paths derive from the same catalogue word, so copy and statistics file carry the
  // lesson's own file name: for "a/b.txt" with spath_idx1 "./IDX1" they are "./CPY/b.txt" and
  // "./IDX1/idx1_b.txt".
  const std::string lesson = S_LESSON_FROM_NUM(num, book->G_dozevo).value_or("");
  const std::string copy = S_CPY_LESSON_FROM_NUM(num, book->G_dozevo).value_or("");
  const std::string idx1 = S_IDX1_FROM_NUM(num, book->G_dozevo).value_or("");
  // The copy is renewed first because the rebuild below reads the copy, not the lesson file. This
  // step is done even when the backup then fails and the statistics file is left alone.
  REWRITE_LESSON_COPY(book->fp_log, lesson, copy);
  // The user is told to compare each file with its backup: without a
  // backup the file is not rebuilt, and the user is told why.
  if (access(idx1.c_str(), F_OK) == 0 && !back_up_file(idx1)) {
    LOG_LINE(book->fp_log, FMT("CHECK_CORR lesson %d: no backup of %s, the file is left as it was \n", num,
                               idx1.c_str()));
    MESSAGE_BOX(book, Dialog_kind::message_warning,
                FMT(CP_("Check and correct data base. \nThe backup %s\nof %s could not be written:\nthis file has "
                        "been left as it was.\n")
                        .c_str(),
                    BACKUP_PATH(idx1).value_or("").c_str(), idx1.c_str()));
    // Ends the work on this lesson only; CHECK_CORR_ALL_DBASE goes on with the next number.
    return;
  }
  UPDATE_IDX1_FILE(book->fp_log, copy, idx1, book);
}

// Signs are not digits here, so "-3" and "3a" both count as aliases. A word made wholly of digits
// is taken as a lesson number, which means that an alias such as "12" cannot be used to choose a
// lesson.
bool all_digits(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

void CHECK_CORR_ALL_DBASE(Trf_book* book) {
  MESSAGE_BOX(book, Dialog_kind::message_warning,
              CP_("Check and correct whole data base. \nLook at file lomek_log for details.\n"
                  "Compare in directory IDX1 the present \nidx1_files to the previous cpy_idx1_files !\n"));
  for (int n = 1; n <= book->nbt_lesson; ++n) correct_lesson(book, n);
}

// Only the first word of ss counts: " 12 abc" corrects lesson 12. The word is resolved to a
// number, by digits or by alias, before anything is written, so an unknown lesson changes no file.
void CHECK_CORR_SNG_DBASE(std::string ss, Trf_book* book) {
  size_t first = ss.find_first_not_of(' ');
  if (first == std::string::npos) {
    LOG_LINE(book->fp_log, "CHECK_CORR_SNG_DBASE ss is blanc line \n");
    return;
  }
  size_t end = ss.find(' ', first);
  // Without a blank after the word, npos is passed on as the length and substr takes the rest of
  // the text.
  std::string word = ss.substr(first, end == std::string::npos ? end : end - first);

  int num = 0;
  const bool by_number = all_digits(word);
  if (by_number) {
    std::vector<int> values;
    EXTR_N_INT(1, word, values);
    // values[1] is read only once values[0] has shown that a number was extracted.
    if (values[0] < 1) {
      LOG_LINE(book->fp_log, "CHECK_CORR_SNG_DBASE ss is not integer \n");
      LOG_LINE(book->fp_log, FMT("ss=%s \n", ss.c_str()));
      return;
    }
    num = values[1];
    if (num < 1 || num > book->nbt_lesson) {
      LOG_LINE(book->fp_log, FMT("CHECK_CORR_SNG_DBASE not OK lesson  num=%d \n", num));
      return;
    }
    LOG_LINE(book->fp_log, FMT("CHECK_CORR_SNG_DBASE num =%d s_idx1=%s \n", num,
                               S_IDX1_FROM_NUM(num, book->G_dozevo).value_or("").c_str()));
  } else {
    // When several lessons share an alias, the one with the lowest number is found.
    num = NUM_FROM_ALIAS(word, book->G_dozevo);
    if (num < 1) {
      LOG_LINE(book->fp_log, FMT("  \n CHECK_CORR_SNG_DBASE alias %s is unknown\n", word.c_str()));
      MESSAGE_BOX(book, Dialog_kind::message_warning,
                  FMT(CP_("Check and correct single lesson data base. \nalias %s is unknown.\nLook at file "
                          "lomek_log for details.\n")
                          .c_str(),
                      word.c_str()));
      return;
    }
  }
  LOG_LINE(book->fp_log, FMT("CHECK_CORR_SNG_DBASE num =%d s_lesson=%s \n", num,
                             S_LESSON_FROM_NUM(num, book->G_dozevo).value_or("").c_str()));
  LOG_LINE(book->fp_log, FMT("CHECK_CORR_SNG_DBASE num =%d s_cpy=%s \n", num,
                             S_CPY_LESSON_FROM_NUM(num, book->G_dozevo).value_or("").c_str()));

  correct_lesson(book, num);
  if (!by_number) LOG_LINE(book->fp_log, FMT("  \n CHECK_CORR_SNG_DBASE alias %s is OK\n", word.c_str()));

  const std::string idx1 = S_IDX1_FROM_NUM(num, book->G_dozevo).value_or("");
  MESSAGE_BOX(book, Dialog_kind::message_warning,
              FMT(CP_("Check and correct single lesson data base. \nLook at file lomek_log for details.\n"
                      "Compare in directory IDX1 the present file\n%s\n to the previous cpy_idx1_file !\n")
                      .c_str(),
                  idx1.c_str()));
}

void TRF_ALL_DBASE(Trf_book* book) {
  // Opening the directory serves only to test that it exists; the handle is closed at once.
  DIR* dir = opendir(kTransferDir);
  if (dir != nullptr) {
    closedir(dir);
  } else {
    mkdir(kTransferDir, kStoreDirMode);
  }
  for (int n = 1; n <= book->nbt_lesson; ++n) {
    const std::string idx1 = S_IDX1_FROM_NUM(n, book->G_dozevo).value_or("");
    // The transferred file keeps its name, "idx1_" prefix included, and only the directory
    // changes.
    const std::string name = FILENAME_FROM_PATH(idx1).value_or("");
    if (access(idx1.c_str(), R_OK) != 0) {
      LOG_LINE(book->fp_log, FMT("TRF_ALL_DBASE statistics file %s of lesson %d not found : passed over \n",
                                 idx1.c_str(), n));
      continue;
    }
    TRF_IDX1_FILE(book->fp_log, idx1, std::string(kTransferDir) + "/" + name, book);
  }
}

// Copies the head of the file up to and including the text block line, then converts the entries
// one by one into a replacement that takes effect only at the final commit. Each exit before that
// aborts the replacement first, also where the process is about to end.
bool TRF_IDX1_FILE(FILE* fp_log, const std::string& s_idx1, const std::string& s_trf, Trf_book* book) {
  // Taken once, so that all entries of the file are checked against the same day.
  const int64_t today = DIFF_JOUR();
  Trf_replace out;
  if (!BEGIN_REPLACE(s_trf, out)) {
    LOG_LINE(fp_log, FMT("TRF_IDX1_FILE cannot create %s \n", s_trf.c_str()));
    return false;
  }
  FILE* fp = fopen(s_idx1.c_str(), "rb");
  if (fp == nullptr) {
    ABORT_REPLACE(out);
    LOG_LINE(fp_log, FMT("TRF_IDX1_FILE cannot open %s \n", s_idx1.c_str()));
    return false;
  }
  auto write_line = [&](const std::string& text) {
    fputs(text.c_str(), out.fp);
    fputc('\n', out.fp);
  };

  int64_t nc = 0;
  std::string line;
  for (;;) {
    if (aln_getline(nc, line, fp) == kGetlineEof) {
      fclose(fp);
      ABORT_REPLACE(out);
      LOG_LINE(fp_log, "Error no detection of ####### stop \n");
      STOP_PROCESS_LOG(kExitData, FMT("n file : %s \n", s_idx1.c_str()), fp_log);
    }
    // Written before the test, so the line that ends the head is copied too.
    write_line(line);
    if (IS_TEXT_BLOCK_LINE(line)) break;
  }

  // The six numbers are used at indexes 1 to 6, hence seven places.
  std::vector<int64_t> f(7, 0);
  // The end of the file is accepted here in place of an end line, whereas in the head it stops the
  // process. The values line read within a pass is not counted in n.
  for (int n = 0;; ++n) {
    if (aln_getline(nc, line, fp) == kGetlineEof || IS_END_LINE(line)) break;
    if (n == LINES_GUARD()) {
      REPORT_LINES_GUARD(fp_log, book, s_idx1);
      break;
    }
    if (!IS_STAT_ENTRY_LINE(line) && !IS_STAT_REFERENCE_LINE(line)) continue;
    write_line(line);
    // A reference line has no values line after it; reading one here would swallow the next entry.
    if (IS_STAT_REFERENCE_LINE(line)) continue;
    if (aln_getline(nc, line, fp) == kGetlineEof) {
      fclose(fp);
      ABORT_REPLACE(out);
      LOG_LINE(fp_log, "Error no detection of values icont=0 stop \n");
      STOP_PROCESS_LOG(kExitData2, FMT("in file : %s \n", s_idx1.c_str()), fp_log);
    }
    if (CHECK_EXTRACT_6LINT(today, line, f) == 1) {
      LOG_LINE(fp_log, FMT("TRF_IDX1_FILE and CHECK_6LINTsome error in file : %s \n", s_idx1.c_str()));
    }
    // Six numbers (total, wrong, day of the last answer, per direction)
    // become four: right, wrong, day of the last right, day of the last
    // wrong answer (taken as the day before).
    for (int d = 0; d < 2; ++d) {
      // Direction 0 uses f[1] to f[3], direction 1 f[4] to f[6], and each gets its own output
      // line. For example 10, 3, 200 becomes 7, 3, 200, 199, while 4, 4, 200 becomes 0, 4, 0, 199.
      const int64_t total = f[1 + 3 * d];
      const int64_t wrong = f[2 + 3 * d];
      const int64_t day = f[3 + 3 * d];
      const int64_t right = total - wrong;
      int64_t day_nok = 0;
      // A count of zero gets day 0, and the day before never falls below 0.
      if (wrong != 0) day_nok = day - 1 < 0 ? 0 : day - 1;
      write_line(STAT_LINE_FROM_VALUES(right, wrong, right != 0 ? day : 0, day_nok));
    }
  }
  fclose(fp);
  fflush(out.fp);
  // The source's end line was not copied, since the converted text has its own size. The number is
  // the position reached before this line is written: after 1250 bytes it reads 1250.
  fputs(FMT("# END_OF_FILE * %ld \n", static_cast<long>(ftell(out.fp))).c_str(), out.fp);
  if (!COMMIT_REPLACE(out)) {
    LOG_LINE(fp_log, FMT("TRF_IDX1_FILE cannot write %s \n", s_trf.c_str()));
    return false;
  }
  LOG_LINE(fp_log, "TRF_IDX1_FILE done\n");
  return true;
}

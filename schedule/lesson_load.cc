// Loading a lesson's statistics for the drill and writing its generated
// lesson file.
#include "schedule/lesson_load.h"

#include "app/dialogs.h"
#include "schedule/error_score.h"
#include "store/catalogue.h"
#include "store/gene_file.h"
#include "store/posit_slots.h"
#include "store/stat_line.h"
#include "util/day_number.h"
#include "util/line_reader.h"
#include "util/stop.h"

#include <cerrno>
#include <vector>

namespace {

bool contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// Texts of one reader's stop paths: a load of a plain lesson and a
// reference pulled in from another lesson end the process with different
// messages.
struct Stop_texts {
  const char* eof_after_entry;  // standard output, status 2
  const char* eof_after_qr;     // standard output, status 3
  const char* no_values;        // first log line of both
  const char* check_error;      // log line of a corrected statistics line
};

constexpr Stop_texts kLoadTexts = {
    "INIT_LESSON error 1 stop 2 ", "INIT_LESSON error 3 stop r ",
    "Error no detection of values icont=%d stop \n",
    "INIT_LESSON and CHECK_4LINTsome error in file : %s \n"};

constexpr Stop_texts kIndirectTexts = {
    "INDIRECT_IDX1 error 1 stop 2 ", "INDIRECT_IDX1 error 2 stop 3 ",
    "INDIRECT_IDX1 Error no detection of values icont=%d stop \n",
    "INDIRECT_IDX1 and CHECK_4LINTsome error in file : %s \n"};

[[noreturn]] void stop_no_values(const Stop_texts& texts, bool after_qr, int icont,
                                 const std::string& path, FILE* fp_log) {
  // The format texts are the program's own literals chosen above.
  LOG_LINE(fp_log, FMT(texts.no_values, icont));
  LOG_LINE(fp_log, FMT("in file : %s \n", path.c_str()));
  STOP_PROCESS(after_qr ? kExitData3 : kExitData2, after_qr ? texts.eof_after_qr : texts.eof_after_entry,
               fp_log);
}

// Reads the QR and the RQ statistics line that follow an entry line at
// offset `nc` of `fp` into slot `icont`, with the log lines and stops of
// `texts`.
// `fields` is the parser's work array, kept by the caller from one entry to
// the next. Before a stop, the generated file gets the lines gathered for
// it (`gathered`, when there are any) so that it ends where it always did.
void read_entry_stats(FILE* fp, const Trf_held_file& held, int64_t& nc, std::string& line, int64_t& nbytes, int64_t today,
                      const std::string& path, int icont, const Stop_texts& texts, Trf_book* book,
                      std::vector<int64_t>& fields, std::string* gathered = nullptr) {
  const Trf_slot_read read = READ_SLOT_LINES(fp, held, nc, line, nbytes, today, book->t_posit, icont, fields);
  for (int sens : {kSensQR, kSensRQ}) {
    if (read.corrected[sens]) LOG_LINE(book->fp_log, FMT(texts.check_error, path.c_str()));
    if (read.missing == sens) {
      if (gathered != nullptr) fwrite(gathered->data(), 1, gathered->size(), book->fp_gene);
      stop_no_values(texts, sens == kSensRQ, icont, path, book->fp_log);
    }
  }
}

void reset_elem_nevez(Trf_posit* tp) {
  tp->elem_nevez.assign(static_cast<size_t>(tp->nb_posit + kArraySpare), 0);
}

// No lesson in memory: nothing to drill, nothing to record.
void forget_loaded_entries(Trf_posit* tp) {
  RESET_POSIT_ARRAYS(tp, kLoadInitialCapacity);
  tp->nb_posit = 0;
  tp->QRord_posit[1] = -1;
  reset_elem_nevez(tp);
}

}  // namespace

void INDIRECT_IDX1(FILE* fp_gene, Trf_book* book, std::string& ssd, int& jcont, int& nbmx_posit) {
  size_t star = ssd.find('*');
  if (star == std::string::npos || star < 2) return;
  size_t alias_end = ssd.find(' ', star + 1);
  std::string alias = ssd.substr(star + 1, alias_end == std::string::npos ? std::string::npos
                                                                          : alias_end - star - 1);
  int num = NUM_FROM_ALIAS(alias, book->G_dozevo);
  std::optional<std::string> other = S_IDX1_FROM_NUM(num, book->G_dozevo);
  if (!other) return;
  FILE* fp = fopen(other->c_str(), "rb");
  if (fp == nullptr) return;

  ssd.erase(star + 1);
  // The named entry's line begins as the builder writes it for that name:
  // "#" name "*", or "# #x *" for a name that begins with "#".
  const std::string key = STAT_ENTRY_START(std::string_view(ssd).substr(2, star - 2)) + "*";

  int64_t today = DIFF_JOUR();
  int64_t nc = 0;
  int64_t nbytes = kLineInitialCapacity;
  std::string line;
  bool found = false;
  for (int n = 0;; ++n) {
    if (aln_getline(nc, line, nbytes, fp) == kGetlineEof || contains(line, "END_OF_FILE")) break;
    if (n == LINES_GUARD()) {
      REPORT_LINES_GUARD(book->fp_log, book, *other);
      break;
    }
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] != '#') continue;
    if (first + 1 < line.size() && line[first + 1] == '#') continue;
    if (line.find(key) == std::string::npos) continue;
    found = true;
    break;
  }
  if (!found) {
    LOG_LINE(book->fp_log, FMT("in file : %s \n", other->c_str()));
    std::string text = FMT("INDIRECT_IDX1 no detection of ssd=%s \n", ssd.c_str());
    LOG_LINE(book->fp_log, text);
    fputs(text.c_str(), stdout);
    fclose(fp);
    return;
  }

  Trf_posit* tp = book->t_posit;
  // The pair is written before the statistics lines are read: they are
  // read into `line`, and line B needs only where they begin.
  const int64_t pos = APPEND_GENE_ENTRY(fp_gene, line, *other, nc);
  ++jcont;
  ROOM_FOR_SLOT(tp, jcont);
  nbmx_posit = tp->nbmx_posit;
  tp->posit[jcont] = pos;
  std::vector<int64_t> fields(5, 0);
  read_entry_stats(fp, NOTHING_HELD(), nc, line, nbytes, today, *other, jcont, kIndirectTexts, book, fields);
  fclose(fp);
}

bool INIT_LESSON(int ilesson, Trf_book* book) {
  Trf_posit* tp = book->t_posit;
  if (ilesson == 0) {
    reset_elem_nevez(tp);
    return true;
  }

  const int64_t today = DIFF_JOUR();
  const std::string path = S_IDX1_FROM_NUM(ilesson, book->G_dozevo).value_or("");
  FILE* fp_idx1 = path.empty() ? nullptr : fopen(path.c_str(), "rb");
  // The file is read from its start to its end: it is read whole once, and
  // its lines are taken from memory.
  Trf_held_file held;
  if (fp_idx1 != nullptr && !HOLD_FILE(fp_idx1, held)) {
    fclose(fp_idx1);
    fp_idx1 = nullptr;
  }
  errno = 0;
  FILE* fp_gene = OPEN_GENE_FOR_WRITING(kGeneFile);
  const int gene_error = GENE_ERROR_CAUSE();
  if (fp_idx1 == nullptr || fp_gene == nullptr) {
    // Nothing to drill: the lesson flow moves on as for a lesson without
    // entries.
    LOG_LINE(book->fp_log, FMT("INIT_LESSON cannot open %s for lesson %d \n",
                               fp_idx1 == nullptr ? (path.empty() ? "(no statistics file)" : path.c_str())
                                                  : kGeneFile,
                               ilesson));
    if (fp_idx1 != nullptr) fclose(fp_idx1);
    if (fp_gene != nullptr) fclose(fp_gene);
    forget_loaded_entries(tp);
    if (fp_gene != nullptr) return true;
    REPORT_GENE_NOT_WRITTEN(kGeneFile, gene_error, book);
    return false;
  }
  book->fp_idx1 = fp_idx1;
  book->fp_gene = fp_gene;

  int64_t nc = 0;
  int64_t nbytes = kLineInitialCapacity;
  std::string line;
  // After LINES_GUARD lines without the marker, loading goes on from there.
  for (int n = 0; n < LINES_GUARD(); ++n) {
    if (HELD_GETLINE(held, nc, line, nbytes, fp_idx1) == kGetlineEof) {
      LOG_LINE(book->fp_log, "Error no detection of ####### stop \n");
      LOG_LINE(book->fp_log, FMT("n file : %s \n", path.c_str()));
      STOP_PROCESS(kExitData, "INIT_LESSON error 0 stop 1 ", book->fp_log);
    }
    if (!line.empty() && line[0] == '#' && contains(line, "#######")) break;
  }

  int nbmx = kLoadInitialCapacity;
  RESET_POSIT_ARRAYS(tp, nbmx);
  int icont = 0;
  std::vector<int64_t> fields(5, 0);
  // Length of the generated file so far, counted rather than asked of the
  // stream once a line.
  int64_t pos = 0;
  // The generated file is gathered here and written at once; a reference
  // line, which writes to the stream itself, first gets what is gathered.
  std::string gene;
  gene.reserve(held.bytes.size());
  auto write_gathered = [&] {
    if (!gene.empty()) fwrite(gene.data(), 1, gene.size(), fp_gene);
    gene.clear();
  };
  for (int n = 0;; ++n) {
    if (HELD_GETLINE(held, nc, line, nbytes, fp_idx1) == kGetlineEof || contains(line, "END_OF_FILE")) break;
    if (n == LINES_GUARD()) {
      // The entries read so far are drilled; the file itself is not touched.
      REPORT_LINES_GUARD(book->fp_log, book, path);
      break;
    }
    if (line.empty() || line[0] != '#') continue;
    if (line.size() > 1 && line[1] == '#') {
      write_gathered();
      INDIRECT_IDX1(fp_gene, book, line, icont, nbmx);
      pos = static_cast<int64_t>(ftell(fp_gene));
      continue;
    }
    if (line.find('*') == std::string::npos) {
      // A head written without its "*": neither the alias nor the offset
      // that lead to its card text is there, and the drill could not show
      // it. Its statistics lines are read past.
      LOG_LINE(book->fp_log, FMT("INIT_LESSON entry line without * passed over ssd=%s@@@ \n", line.c_str()));
      for (int k = 0; k < 2; ++k) {
        const int64_t at = nc;
        if (HELD_GETLINE(held, nc, line, nbytes, fp_idx1) < 0 || (!line.empty() && line[0] == '#')) {
          nc = at;
          break;
        }
      }
      continue;
    }
    ++icont;
    ROOM_FOR_SLOT(tp, icont);
    nbmx = tp->nbmx_posit;
    tp->posit[icont] = pos;
    // The pair is written before the statistics lines are read into `line`;
    // line B needs only where they begin (nc).
    pos += PUT_GENE_ENTRY(gene, line, path, nc);
    read_entry_stats(fp_idx1, held, nc, line, nbytes, today, path, icont, kLoadTexts, book, fields, &gene);
  }
  write_gathered();
  tp->nb_posit = icont;

  for (int i = 1; i <= icont; ++i) SLOT_SCORES(tp, book->t_err, today, i);
  tp->nb_posit = icont;
  reset_elem_nevez(tp);
  MERGESORT(1, icont, tp->QRord_posit, tp->QRcum_err);
  MERGESORT(1, icont, tp->RQord_posit, tp->RQcum_err);

  fclose(fp_idx1);
  book->fp_idx1 = nullptr;
  if (!CLOSE_GENE_FILE(fp_gene, kGeneFile, book)) {
    forget_loaded_entries(tp);
    return false;
  }
  tp->nbmx_posit = nbmx;
  tp->nb_posit = icont;
  tp->QRord_posit[icont + 1] = -1;

  SORT_CLASSMENT(book);
  LOG_LINE(book->fp_log, FMT("INIT_LESSON of lesson %d done\n", ilesson));
  return true;
}

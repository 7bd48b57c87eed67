// Loading a lesson's statistics for the drill and writing its generated
// lesson file, in three steps: read the entries into the slots, fill the
// lesson's arrays, write the generated file.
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

// Elements of the work array that the statistics-line parser fills
// (fields 1 to 4; element 0 unused).
constexpr size_t kStatFieldsArray = 5;

bool contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// A statistics file read line by line from its start: from memory when
// `held` holds it, else through the line reader.
struct Stats_reader {
  Stats_reader(FILE* file, const Trf_held_file& held_bytes, const std::string& file_path)
      : fp(file), held(held_bytes), path(file_path) {}

  FILE* fp;
  const Trf_held_file& held;
  const std::string& path;
  int64_t nc = 0;  // offset of the next line
  int64_t nbytes = kLineInitialCapacity;
  std::string line;  // the line last read
  std::vector<int64_t> fields = std::vector<int64_t>(kStatFieldsArray, 0);  // the parser's work array

  // The next line into `line`, with the result of aln_getline.
  int64_t next() { return HELD_GETLINE(held, nc, line, nbytes, fp); }
};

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

// Slot `k` of the lesson being loaded takes the entry whose line `in` has
// just read: its line pair goes to `gene` (posit[k] = where it begins), and
// the QR and RQ statistics lines that follow are read into the slot,
// a corrected line logged with `texts`. When the file ends before either,
// the generated file being written (the book's fp_gene) first gets `gene`,
// the faulty entry's pair included, then the process ends with the stop of
// `texts`.
void read_entry(Stats_reader& in, int64_t today, int k, const Stop_texts& texts, std::string& gene,
                Trf_book* book) {
  ROOM_FOR_SLOT(book->t_posit, k);
  book->t_posit->posit[k] = static_cast<int64_t>(gene.size());
  // The statistics lines begin where the entry line ends.
  PUT_GENE_ENTRY(gene, in.line, in.path, in.nc);
  const Trf_slot_read read =
      READ_SLOT_LINES(in.fp, in.held, in.nc, in.line, in.nbytes, today, book->t_posit, k, in.fields);
  for (int sens : {kSensQR, kSensRQ}) {
    if (read.corrected[sens]) LOG_LINE(book->fp_log, FMT(texts.check_error, in.path.c_str()));
    if (read.missing == sens) {
      if (book->fp_gene != nullptr) fwrite(gene.data(), 1, gene.size(), book->fp_gene);
      stop_no_values(texts, sens == kSensRQ, k, in.path, book->fp_log);
    }
  }
}

// Reads past the header of a statistics file, up to and including its
// "#######" line. After LINES_GUARD lines without it, reading goes on from
// there. Ends the process (status 1) on a file that ends first.
void skip_header(Stats_reader& in, FILE* fp_log) {
  for (int n = 0; n < LINES_GUARD(); ++n) {
    if (in.next() == kGetlineEof) {
      LOG_LINE(fp_log, "Error no detection of ####### stop \n");
      LOG_LINE(fp_log, FMT("n file : %s \n", in.path.c_str()));
      STOP_PROCESS(kExitData, "INIT_LESSON error 0 stop 1 ", fp_log);
    }
    if (!in.line.empty() && in.line[0] == '#' && contains(in.line, "#######")) return;
  }
}

// A head written without its "*": neither the alias nor the offset that
// lead to its card text is there, and the drill could not show it. Its
// statistics lines (up to two lines that do not begin with "#") are read
// past.
void pass_over_starless_entry(Stats_reader& in, FILE* fp_log) {
  LOG_LINE(fp_log, FMT("INIT_LESSON entry line without * passed over ssd=%s@@@ \n", in.line.c_str()));
  for (int k = 0; k < 2; ++k) {
    const int64_t at = in.nc;
    if (in.next() < 0 || (!in.line.empty() && in.line[0] == '#')) {
      in.nc = at;
      return;
    }
  }
}

// Step 1: reads the entries of the lesson's statistics file into slots 1,
// 2, ... of the book's t_posit (arrays reset first; capacity grown as
// needed), their line pairs into `gene` in slot order, and returns their
// count. An entry line fills the next slot; a reference line pulls in an
// entry of another lesson (INDIRECT_IDX1); other lines are passed over.
// Reading ends at the end of the file, at a line holding "END_OF_FILE", or
// at the lines guard (the entries read so far are kept; the user is told).
int read_lesson_entries(Stats_reader& in, int64_t today, Trf_book* book, std::string& gene) {
  Trf_posit* tp = book->t_posit;
  skip_header(in, book->fp_log);
  RESET_POSIT_ARRAYS(tp, kLoadInitialCapacity);
  int icont = 0;
  int nbmx = tp->nbmx_posit;
  for (int n = 0;; ++n) {
    if (in.next() == kGetlineEof || contains(in.line, "END_OF_FILE")) break;
    if (n == LINES_GUARD()) {
      // The entries read so far are drilled; the file itself is not touched.
      REPORT_LINES_GUARD(book->fp_log, book, in.path);
      break;
    }
    if (in.line.empty() || in.line[0] != '#') continue;
    if (in.line.size() > 1 && in.line[1] == '#') {
      INDIRECT_IDX1(gene, book, in.line, icont, nbmx);
      continue;
    }
    if (in.line.find('*') == std::string::npos) {
      pass_over_starless_entry(in, book->fp_log);
      continue;
    }
    ++icont;
    read_entry(in, today, icont, kLoadTexts, gene, book);
  }
  return icont;
}

void reset_elem_nevez(Trf_posit* tp) {
  tp->elem_nevez.assign(static_cast<size_t>(tp->nb_posit + kArraySpare), 0);
}

// Step 2: the arrays of a lesson whose slots 1 to `count` hold their
// statistics: both scores of every slot, the answer counters, both
// orderings sorted, and the backup slot QRord_posit[count + 1] = -1.
void fill_lesson_arrays(Trf_book* book, int64_t today, int count) {
  Trf_posit* tp = book->t_posit;
  tp->nb_posit = count;
  for (int i = 1; i <= count; ++i) SLOT_SCORES(tp, book->t_err, today, i);
  reset_elem_nevez(tp);
  MERGESORT(1, count, tp->QRord_posit, tp->QRcum_err);
  MERGESORT(1, count, tp->RQord_posit, tp->RQcum_err);
  tp->QRord_posit[count + 1] = -1;
}

// Step 3: writes the gathered line pairs `gene` to the generated file and
// closes it. False when it could not be written whole (the user has been
// told).
bool write_gene_file(FILE* fp_gene, const std::string& gene, Trf_book* book) {
  fwrite(gene.data(), 1, gene.size(), fp_gene);
  return CLOSE_GENE_FILE(fp_gene, kGeneFile, book);
}

// No lesson in memory: nothing to drill, nothing to record.
void forget_loaded_entries(Trf_posit* tp) {
  RESET_POSIT_ARRAYS(tp, kLoadInitialCapacity);
  tp->nb_posit = 0;
  tp->QRord_posit[1] = -1;
  reset_elem_nevez(tp);
}

}  // namespace

void INDIRECT_IDX1(std::string& gene, Trf_book* book, std::string& ssd, int& jcont, int& nbmx_posit) {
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

  const int64_t today = DIFF_JOUR();
  Stats_reader in{fp, NOTHING_HELD(), *other};
  bool found = false;
  for (int n = 0;; ++n) {
    if (in.next() == kGetlineEof || contains(in.line, "END_OF_FILE")) break;
    if (n == LINES_GUARD()) {
      REPORT_LINES_GUARD(book->fp_log, book, *other);
      break;
    }
    size_t first = in.line.find_first_not_of(' ');
    if (first == std::string::npos || in.line[first] != '#') continue;
    if (first + 1 < in.line.size() && in.line[first + 1] == '#') continue;
    if (in.line.find(key) == std::string::npos) continue;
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

  ++jcont;
  read_entry(in, today, jcont, kIndirectTexts, gene, book);
  nbmx_posit = book->t_posit->nbmx_posit;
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

  // The file is read from its start to its end: it is read whole once, and
  // its plain lines are taken from memory. The generated file is gathered in
  // memory and written at once. Both buffers, each about the size of the
  // statistics file, are kept from one load to the next: taken afresh from
  // the system, their pages cost more than the rest of the load.
  static Trf_held_file held;
  static std::string gene;
  HOLD_FILE(fp_idx1, held);
  Stats_reader in{fp_idx1, held, path};
  gene.clear();
  gene.reserve(held.bytes.size());
  const int count = read_lesson_entries(in, today, book, gene);
  fclose(fp_idx1);
  book->fp_idx1 = nullptr;

  fill_lesson_arrays(book, today, count);
  if (!write_gene_file(fp_gene, gene, book)) {
    forget_loaded_entries(tp);
    return false;
  }
  SORT_CLASSMENT(book);
  LOG_LINE(book->fp_log, FMT("INIT_LESSON of lesson %d done\n", ilesson));
  return true;
}

// Loading a lesson's statistics for the drill and writing its generated
// lesson file, in three steps: read the entries into the slots, fill the
// lesson's arrays, write the generated file.
#include "schedule/lesson_load.h"

#include "app/dialogs.h"
#include "schedule/error_score.h"
#include "store/catalogue.h"
#include "store/entry_line.h"
#include "store/gene_file.h"
#include "store/posit_slots.h"
#include "store/stat_walk.h"
#include "util/day_number.h"
#include "util/stop.h"

#include <cerrno>

namespace {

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

// Slot `k` of the lesson being loaded takes the entry that the walk `in`
// has just found: its line pair goes to `gene` (posit[k] = where it
// begins), and the QR and RQ statistics lines that follow are read into the
// slot, a corrected line logged with `texts`. When the file ends before
// either, the generated file being written (the book's fp_gene) first gets
// `gene`, the faulty entry's pair included, then the process ends with the
// stop of `texts`.
void read_entry(Trf_stat_walk& in, int64_t today, int k, const Stop_texts& texts, std::string& gene,
                Trf_book* book) {
  ROOM_FOR_SLOT(book->t_posit, k);
  book->t_posit->posit[k] = static_cast<int64_t>(gene.size());
  PUT_GENE_ENTRY(gene, in.item, in.path, in.nc1);
  const Trf_entry_stats& read = READ_ENTRY_STATS(in, today);
  for (int sens : {kSensQR, kSensRQ}) {
    if (read.missing == sens) {
      if (book->fp_gene != nullptr) fwrite(gene.data(), 1, gene.size(), book->fp_gene);
      stop_no_values(texts, sens == kSensRQ, k, in.path, book->fp_log);
    }
    FILL_SLOT_DIRECTION(book->t_posit, sens, k, read.fields[sens]);
    if (read.corrected[sens]) LOG_LINE(book->fp_log, FMT(texts.check_error, in.path.c_str()));
  }
}

// Step 1: reads the entries of the lesson's statistics file into slots 1,
// 2, ... of the book's t_posit (arrays reset first; capacity grown as
// needed), their line pairs into `gene` in slot order, and returns their
// count. An entry line fills the next slot; a reference line pulls in an
// entry of another lesson (INDIRECT_IDX1). An entry line without "*" is
// passed over with a log line: neither the alias nor the offset that lead
// to its card text is there, and the drill could not show it. Reading ends
// at the end of the file, at a line holding "END_OF_FILE", or at the lines
// guard (the entries read so far are kept; the user is told). Ends the
// process (status 1) on a file without its separator line.
int read_lesson_entries(Trf_stat_walk& in, int64_t today, Trf_book* book, std::string& gene) {
  Trf_posit* tp = book->t_posit;
  if (!SKIP_STAT_HEADER(in)) {
    LOG_LINE(book->fp_log, "Error no detection of ####### stop \n");
    LOG_LINE(book->fp_log, FMT("n file : %s \n", in.path.c_str()));
    STOP_PROCESS(kExitData, "INIT_LESSON error 0 stop 1 ", book->fp_log);
  }
  RESET_POSIT_ARRAYS(tp, kLoadInitialCapacity);
  int icont = 0;
  int nbmx = tp->nbmx_posit;
  std::string reference;
  while (NEXT_STAT_ITEM(in)) {
    if (in.kind == Stat_item::reference) {
      reference.assign(in.item);
      INDIRECT_IDX1(gene, book, reference, icont, nbmx);
      continue;
    }
    if (!ENTRY_LINE_HAS_PARTS(in.item)) {
      LOG_LINE(book->fp_log,
               FMT("INIT_LESSON entry line without * passed over ssd=%s@@@ \n", std::string(in.item).c_str()));
      continue;
    }
    ++icont;
    read_entry(in, today, icont, kLoadTexts, gene, book);
  }
  // The entries read so far are drilled; the file itself is not touched.
  if (in.cut) REPORT_LINES_GUARD(book->fp_log, book, in.path);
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
  Trf_reference_line reference;
  if (!PARSE_REFERENCE_LINE(ssd, reference)) return;
  // The entry line of the entry named begins as the builder writes it for
  // that name: "#" name "*", or "# #x *" for a name that begins with "#".
  const std::string key = REFERENCED_ENTRY_START(reference);
  const size_t after_star = 2 + reference.name.size() + 1;
  std::string alias(reference.alias);
  const int num = NUM_FROM_ALIAS(alias, book->G_dozevo);
  std::optional<std::string> other = S_IDX1_FROM_NUM(num, book->G_dozevo);
  if (!other) return;
  // Read from its start until the entry is found: not held.
  Trf_stat_walk in;
  if (!OPEN_STAT_WALK(*other, false, in)) return;
  ssd.erase(after_star);

  const int64_t today = DIFF_JOUR();
  bool found = false;
  while (NEXT_STAT_ENTRY(in)) {
    if (in.item.find(key) == std::string_view::npos) continue;
    found = true;
    break;
  }
  if (in.cut) REPORT_LINES_GUARD(book->fp_log, book, *other);
  if (!found) {
    LOG_LINE(book->fp_log, FMT("in file : %s \n", other->c_str()));
    std::string text = FMT("INDIRECT_IDX1 no detection of ssd=%s \n", ssd.c_str());
    LOG_LINE(book->fp_log, text);
    fputs(text.c_str(), stdout);
    CLOSE_STAT_WALK(in);
    return;
  }

  ++jcont;
  read_entry(in, today, jcont, kIndirectTexts, gene, book);
  nbmx_posit = book->t_posit->nbmx_posit;
  CLOSE_STAT_WALK(in);
}

bool INIT_LESSON(int ilesson, Trf_book* book) {
  Trf_posit* tp = book->t_posit;
  if (ilesson == 0) {
    reset_elem_nevez(tp);
    return true;
  }

  const int64_t today = DIFF_JOUR();
  std::string path = S_IDX1_FROM_NUM(ilesson, book->G_dozevo).value_or("");
  FILE* fp_idx1 = path.empty() ? nullptr : fopen(path.c_str(), "rb");
  // The file is read from its start to its end: it is read whole once, and
  // its lines are taken from memory; one that cannot be read whole is
  // passed over as one that cannot be opened. The generated file is
  // gathered in memory and written at once. Both buffers, each about the
  // size of the statistics file, are kept from one load to the next: taken
  // afresh from the system, their pages cost more than the rest of the load.
  static Trf_stat_walk in;
  static std::string gene;
  if (fp_idx1 != nullptr && !START_STAT_WALK(fp_idx1, path, true, in)) {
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

  gene.clear();
  gene.reserve(in.held.bytes.size());
  const int count = read_lesson_entries(in, today, book, gene);
  fclose(fp_idx1);
  in.fp = nullptr;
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

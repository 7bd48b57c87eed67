// The catalogue walk, slot reading and generated-file writing shared by the
// special-lesson generators and the tag list.
#include "schedule/special_frame.h"

#include "app/dialogs.h"
#include "store/catalogue.h"
#include "store/index_build.h"
#include "store/stat_line.h"
#include "util/stop.h"

namespace {

bool contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

}  // namespace

void RESET_SPECIAL_ARRAYS(Trf_posit* tp) {
  RESET_POSIT_ARRAYS(tp, kSpecialInitialCapacity);
  // A fresh zero-filled elem_nevez: nothing may read counters of the
  // lesson that was current before.
  tp->elem_nevez.assign(static_cast<size_t>(kSpecialInitialCapacity + kArraySpare), 0);
  tp->nb_posit = 0;
}

bool IS_OWN_ALIAS_NUMBER(int i, const Trf_string* G_dozevo) {
  // Two lessons may share one alias: if 3 and 7 do and the alias resolves to 3, lesson 3 passes
  // and 7 fails. A number without an alias fails too.
  std::optional<std::string> alias = S_ALIAS_FROM_NUM(i, G_dozevo);
  if (!alias) return false;
  return NUM_FROM_ALIAS(*alias, G_dozevo) == i;
}

bool SKIP_STAT_HEADER(Trf_stat_walk& walk) {
  // Only the position and the guard's state go back to the start. The caller must already have set
  // path, fp and held.
  walk.nc = 0;
  walk.lines_read = 0;
  walk.cut = false;
  // Header lines are counted in n and not in lines_read, so the body that follows still has the
  // whole guard to itself.
  for (int n = 0; n < LINES_GUARD(); ++n) {
    if (HELD_GETLINE(walk.held, walk.nc, walk.line, walk.nbytes, walk.fp) < 0) return false;
    if (!walk.line.empty() && walk.line[0] == '#' && contains(walk.line, "#######")) break;
  }
  return true;
}

bool NEXT_STAT_ENTRY(Trf_stat_walk& walk) {
  for (;;) {
    if (HELD_GETLINE(walk.held, walk.nc, walk.line, walk.nbytes, walk.fp) < 0) return false;
    if (contains(walk.line, "END_OF_FILE")) return false;
    // Tested after the end of the file and END_OF_FILE, so a body of exactly LINES_GUARD lines
    // ends normally; cut is set only when one more body line turns up.
    if (walk.lines_read == LINES_GUARD()) {
      walk.cut = true;
      return false;
    }
    ++walk.lines_read;
    // A caller may ask for the next entry without having read the statistics of the last one.
    // Those lines then come through here: they count towards the guard and are skipped as long as
    // they do not begin with "#".
    if (walk.line.empty() || walk.line[0] != '#') continue;
    if (walk.line.size() > 1 && walk.line[1] == '#') continue;  // reference line, not followed
    return true;
  }
}

bool NEXT_STAT_ENTRY_VIEW(Trf_stat_walk& walk, std::string_view& entry) {
  for (;;) {
    std::string_view line;
    int64_t next = 0;
    // A line served straight from the held bytes does not move walk.nc, so it is set from next
    // below. Otherwise HELD_GETLINE fills walk.line and moves the offset itself. The tests that
    // follow must stay in step with NEXT_STAT_ENTRY, or the two walks would find different
    // entries.
    if (HELD_PLAIN_LINE(walk.held, walk.nc, line, next)) {
      HELD_CAPACITY(line.size(), walk.nbytes);
      walk.nc = next;
    } else {
      if (HELD_GETLINE(walk.held, walk.nc, walk.line, walk.nbytes, walk.fp) < 0) return false;
      line = walk.line;
    }
    if (line.find("END_OF_FILE") != std::string_view::npos) return false;
    if (walk.lines_read == LINES_GUARD()) {
      walk.cut = true;
      return false;
    }
    ++walk.lines_read;
    if (line.empty() || line[0] != '#') continue;
    if (line.size() > 1 && line[1] == '#') continue;  // reference line, not followed
    entry = line;
    return true;
  }
}

bool NEXT_CARD_ENTRY(Trf_stat_walk& walk, FILE* fp_log, const char* who) {
  while (NEXT_STAT_ENTRY(walk)) {
    if (walk.line.find('*') != std::string::npos) return true;
    LOG_LINE(fp_log, FMT("%s entry line without * passed over ssd=%s@@@ \n", who, walk.line.c_str()));
  }
  return false;
}

bool OPEN_SPECIAL_STATS(int i, Trf_book* book, Trf_stat_walk& walk, const char* who) {
  // Drops the position, held bytes and cut flag of the previous lesson. The previous walk must be
  // closed by now, since its fp is overwritten here.
  walk = Trf_stat_walk();
  walk.path = S_IDX1_FROM_NUM(i, book->G_dozevo).value_or("");
  walk.fp = walk.path.empty() ? nullptr : fopen(walk.path.c_str(), "rb");
  // A file that opens but cannot be held counts as not opened: with fp null again, the test below
  // covers a missing path, a failed open and a failed read alike.
  if (walk.fp != nullptr && !HOLD_FILE(walk.fp, walk.held)) {
    fclose(walk.fp);
    walk.fp = nullptr;
  }
  if (walk.fp == nullptr) {
    LOG_LINE(book->fp_log,
             FMT("%s cannot open statistics file %s of lesson %d : lesson passed over \n", who,
                 walk.path.c_str(), i));
    return false;
  }
  // The book gets the same handle and not a second one, so it must be closed only once, through
  // walk.fp in CLOSE_SPECIAL_STATS.
  book->fp_idx1 = walk.fp;
  if (!SKIP_STAT_HEADER(walk)) {
    LOG_LINE(book->fp_log, "Error no detection of ####### stop \n");
    STOP_PROCESS_LOG(kExitData, FMT("n file : %s \n", walk.path.c_str()), book->fp_log);
  }
  return true;
}

void CLOSE_SPECIAL_STATS(Trf_stat_walk& walk, Trf_book* book) {
  // Clearing cut and fp afterwards lets a second call neither report nor close again.
  if (walk.cut) REPORT_LINES_GUARD(book->fp_log, book, walk.path);
  walk.cut = false;
  if (walk.fp != nullptr) fclose(walk.fp);
  walk.fp = nullptr;
  walk.held = Trf_held_file{};
  book->fp_idx1 = nullptr;
}

void READ_SLOT_STATS(Trf_stat_walk& walk, int64_t today, int k, int icont, const char* check_msg,
                     Trf_book* book) {
  const Trf_slot_read read =
      READ_SLOT_LINES(walk.fp, walk.held, walk.nc, walk.line, walk.nbytes, today, book->t_posit, k, walk.fields);
  // QR is looked at before RQ, so when the QR line was corrected and the RQ line is missing, the
  // correction is logged before the process ends with status 3.
  for (int sens : {kSensQR, kSensRQ}) {
    // check_msg is one of the generators' own literals.
    if (read.corrected[sens]) LOG_LINE(book->fp_log, FMT(check_msg, walk.path.c_str()));
    if (read.missing == sens) {
      LOG_LINE(book->fp_log, FMT("Error no detection of values icont=%d stop \n", icont));
      STOP_PROCESS_LOG(sens == kSensQR ? kExitData2 : kExitData3, FMT("in file : %s \n", walk.path.c_str()),
                       book->fp_log);
    }
  }
}

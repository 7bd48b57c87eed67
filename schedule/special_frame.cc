// The catalogue walk, slot reading and generated-file writing shared by the
// special-lesson generators and the tag list.
#include "schedule/special_frame.h"

#include "app/dialogs.h"
#include "store/catalogue.h"
#include "store/entry_line.h"
#include "store/index_build.h"
#include "util/stop.h"

void RESET_SPECIAL_ARRAYS(Trf_posit* tp) {
  RESET_POSIT_ARRAYS(tp, kSpecialInitialCapacity);
  // A fresh zero-filled elem_nevez: nothing may read counters of the
  // lesson that was current before.
  tp->elem_nevez.assign(static_cast<size_t>(kSpecialInitialCapacity + kArraySpare), 0);
  tp->nb_posit = 0;
}

bool IS_OWN_ALIAS_NUMBER(int i, const Trf_string* G_dozevo) {
  std::optional<std::string> alias = S_ALIAS_FROM_NUM(i, G_dozevo);
  if (!alias) return false;
  return NUM_FROM_ALIAS(*alias, G_dozevo) == i;
}

bool NEXT_CARD_ENTRY(Trf_stat_walk& walk, FILE* fp_log, const char* who) {
  while (NEXT_STAT_ENTRY(walk)) {
    if (ENTRY_LINE_HAS_PARTS(walk.item)) return true;
    LOG_LINE(fp_log,
             FMT("%s entry line without * passed over ssd=%s@@@ \n", who, std::string(walk.item).c_str()));
  }
  return false;
}

bool OPEN_SPECIAL_STATS(int i, Trf_book* book, Trf_stat_walk& walk, const char* who) {
  if (!OPEN_STAT_WALK(S_IDX1_FROM_NUM(i, book->G_dozevo).value_or(""), true, walk)) {
    LOG_LINE(book->fp_log,
             FMT("%s cannot open statistics file %s of lesson %d : lesson passed over \n", who,
                 walk.path.c_str(), i));
    return false;
  }
  book->fp_idx1 = walk.fp;
  if (!SKIP_STAT_HEADER(walk)) {
    LOG_LINE(book->fp_log, "Error no detection of ####### stop \n");
    STOP_PROCESS_LOG(kExitData, FMT("n file : %s \n", walk.path.c_str()), book->fp_log);
  }
  return true;
}

void CLOSE_SPECIAL_STATS(Trf_stat_walk& walk, Trf_book* book) {
  if (walk.cut) REPORT_LINES_GUARD(book->fp_log, book, walk.path);
  walk.cut = false;
  CLOSE_STAT_WALK(walk);
  book->fp_idx1 = nullptr;
}

void READ_SLOT_STATS(Trf_stat_walk& walk, int64_t today, int k, int icont, const char* check_msg,
                     Trf_book* book) {
  const Trf_entry_stats& read = READ_ENTRY_STATS(walk, today);
  for (int sens : {kSensQR, kSensRQ}) {
    if (read.missing == sens) {
      LOG_LINE(book->fp_log, FMT("Error no detection of values icont=%d stop \n", icont));
      STOP_PROCESS_LOG(sens == kSensQR ? kExitData2 : kExitData3, FMT("in file : %s \n", walk.path.c_str()),
                       book->fp_log);
    }
    FILL_SLOT_DIRECTION(book->t_posit, sens, k, read.fields[sens]);
    // check_msg is one of the generators' own literals.
    if (read.corrected[sens]) LOG_LINE(book->fp_log, FMT(check_msg, walk.path.c_str()));
  }
}

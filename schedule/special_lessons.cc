// New-words, balance and new-tag lessons on their one frame.
#include "schedule/special_lessons.h"

#include "schedule/error_score.h"
#include "schedule/special_frame.h"
#include "schedule/tags.h"
#include "store/gene_file.h"
#include "util/day_number.h"
#include "util/stop.h"

#include <cerrno>

namespace {

enum class New_rule { new_words, balance, new_tag };

struct Generator_texts {
  const char* who;
  const char* check_error;  // a statistics line that the parser corrected
  const char* done;
};

constexpr Generator_texts kNewWordsTexts = {
    "NEW_WORDS_LESSON", "NEW_WORDS_LESSON and CHECK_4LINTsome error in file : %s \n",
    "NEW_WORDS_LESSON done\n"};
constexpr Generator_texts kBalanceTexts = {
    "BALANCE_WORDS", "BALANCE_WORDS and CHECK_4LINTsome error in file : %s \n", "BALANCE_WORDS done\n"};
// The new-tag lesson's log line names CHECK_6LINT, though its statistics
// lines are read as four-number lines like the other generators'.
constexpr Generator_texts kNewTagTexts = {
    "NEW_TAG_LESSON", "NEW_TAG_LESSON and CHECK_6LINTsome error in file : %s \n", "NEW_TAG_LESSON done\n"};

// The rule of each generator on the values of slot k, both lines read.
bool accepts(New_rule rule, Trf_posit* tp, int sens_qr, int k) {
  if (SLOT_ANSWERED(tp, sens_qr, k)) return false;
  if (rule != New_rule::balance) return true;
  return SLOT_ANSWERED(tp, OTHER_DIRECTION(sens_qr), k);
}

void NEW_LESSON_FRAME(New_rule rule, const std::string& ss_tag, const Generator_texts& texts,
                      Trf_book* book) {
  Trf_posit* tp = book->t_posit;
  const int64_t today = DIFF_JOUR();
  const int sens = book->sens_qr;
  int nb = 0;

  FILE* fp_gene = fopen(kGeneSpecialFile, "wb");
  const int open_error = errno;  // the cause when it could not be created
  book->fp_gene = fp_gene;
  RESET_SPECIAL_ARRAYS(tp);
  if (fp_gene == nullptr) {
    LOG_LINE(book->fp_log, FMT("%s cannot create %s : no lesson \n", texts.who, kGeneSpecialFile));
    tp->QRord_posit[1] = -1;
    REPORT_GENE_NOT_WRITTEN(kGeneSpecialFile, open_error, book);
    return;
  }

  Trf_stat_walk walk;
  for (int i = 1; i <= book->nbt_lesson && nb < kSpecialLessonMax; ++i) {
    if (!IS_OWN_ALIAS_NUMBER(i, book->G_dozevo)) continue;
    if (!OPEN_SPECIAL_STATS(i, book, walk, texts.who)) continue;
    int icont = 0;
    while (NEXT_CARD_ENTRY(walk, book->fp_log, texts.who)) {
      std::string entry(walk.item);
      if (rule == New_rule::new_tag && !TAG_TEST(entry, ss_tag)) continue;
      ++icont;
      const int k = nb + icont;
      const int64_t nc1 = walk.nc1;
      ROOM_FOR_SLOT(tp, k);
      READ_SLOT_STATS(walk, today, k, icont, texts.check_error, book);
      if (!accepts(rule, tp, sens, k)) {
        --icont;  // the next entry takes this slot
        continue;
      }
      tp->posit[k] = APPEND_GENE_ENTRY(fp_gene, entry, walk.path, nc1);
      if (nb + icont >= kSpecialLessonMax) break;
    }
    nb += icont;
    CLOSE_SPECIAL_STATS(walk, book);
  }
  tp->nb_posit = nb;

  for (int k = 1; k <= nb; ++k) SLOT_SCORES(tp, book->t_err, today, k);
  // Every entry is never answered in the current direction, so that order
  // stays the order of taking; the other one ranks by score.
  if (sens == kSensQR) {
    MERGESORT(1, nb, tp->RQord_posit, tp->RQcum_err);
  } else {
    MERGESORT(1, nb, tp->QRord_posit, tp->QRcum_err);
  }
  tp->nb_posit = nb;
  tp->QRord_posit[nb + 1] = -1;
  SORT_CLASSMENT(book);

  fputs(FMT("# END_OF_FILE * %ld \n", static_cast<long>(ftell(fp_gene))).c_str(), fp_gene);
  if (!CLOSE_GENE_FILE(fp_gene, kGeneSpecialFile, book)) {
    // A cut file is not drilled: the lesson comes out empty.
    RESET_SPECIAL_ARRAYS(tp);
    tp->QRord_posit[1] = -1;
    return;
  }
  LOG_LINE(book->fp_log, texts.done);
}

}  // namespace

void NEW_WORDS_LESSON(Trf_book* book) { NEW_LESSON_FRAME(New_rule::new_words, "", kNewWordsTexts, book); }

void BALANCE_WORDS(Trf_book* book) { NEW_LESSON_FRAME(New_rule::balance, "", kBalanceTexts, book); }

void NEW_TAG_LESSON(const std::string& ss_tag, Trf_book* book) {
  NEW_LESSON_FRAME(New_rule::new_tag, ss_tag, kNewTagTexts, book);
}

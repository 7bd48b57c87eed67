// Recovery at start of a drill cut short: the question, the rebuild of its
// lesson, the replay of its answers and their recording.
#include "app/journal_recovery.h"

#include "app/dialogs.h"
#include "drill/answer.h"
#include "drill/drill_journal.h"
#include "drill/lesson_flow.h"
#include "schedule/error_score.h"
#include "schedule/lesson_load.h"
#include "schedule/special_frame.h"
#include "store/catalogue.h"
#include "store/gene_file.h"
#include "store/posit_slots.h"
#include "store/record.h"
#include "util/day_number.h"
#include "util/stop.h"
#include "util/i18n.h"

#include <cerrno>
#include <cstdio>
#include <map>

namespace {

constexpr const char* kWho = "JOURNAL_RECOVERY";

std::string READ_WHOLE(const std::string& path, bool& ok) {
  std::string bytes;
  FILE* fp = fopen(path.c_str(), "rb");
  ok = fp != nullptr;
  if (!ok) return bytes;
  char chunk[8192];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, fp)) > 0) bytes.append(chunk, got);
  fclose(fp);
  return bytes;
}

// "<key>" of lesson <alias>, k, for log lines.
std::string ENTRY_TEXT(const Trf_journal_entry& e) {
  return "entry \"" + e.key + "\" (" + std::to_string(e.k) + ") of lesson " + e.alias;
}

// Rebuilds the special lesson of `drill` from its entries as their
// statistics files hold them now: slots in the journal's order, lines A
// and B in "./idx2_gene", scores and both orderings. False when the
// generated file cannot be written.
bool REBUILD_SPECIAL_LESSON(Trf_book* book, const Trf_open_drill& drill) {
  Trf_posit* tp = book->t_posit;
  const int64_t today = DIFF_JOUR();
  FILE* fp_gene = fopen(kGeneSpecialFile, "wb");
  const int open_error = errno;
  book->fp_gene = fp_gene;
  RESET_SPECIAL_ARRAYS(tp);
  if (fp_gene == nullptr) {
    REPORT_GENE_NOT_WRITTEN(kGeneSpecialFile, open_error, book);
    return false;
  }
  std::map<std::string, std::vector<Trf_stat_entry>> files;
  int nb = 0;
  for (const Trf_journal_entry& e : drill.entries) {
    std::string alias = e.alias;
    const int num = NUM_FROM_ALIAS(alias, book->G_dozevo);
    const std::string path = num > 0 ? S_IDX1_FROM_NUM(num, book->G_dozevo).value_or("") : "";
    auto found = files.find(path);
    if (found == files.end()) found = files.emplace(path, STAT_FILE_ENTRIES(path)).first;
    const Trf_stat_entry* se = nullptr;
    for (const Trf_stat_entry& candidate : found->second) {
      if (candidate.entry.key == e.key && candidate.entry.k == e.k) se = &candidate;
    }
    if (se == nullptr) {
      LOG_LINE(book->fp_log, std::string(kWho) + " " + ENTRY_TEXT(e) + " no longer exists : passed over \n");
      continue;
    }
    Trf_stat_walk walk;
    walk.path = path;
    walk.fp = fopen(path.c_str(), "rb");
    if (walk.fp == nullptr) continue;
    ++nb;
    ROOM_FOR_SLOT(tp, nb);
    walk.nc = se->nc1;
    READ_SLOT_STATS(walk, today, nb, nb, "JOURNAL_RECOVERY and CHECK_4LINTsome error in file : %s \n", book);
    fclose(walk.fp);
    tp->posit[nb] = APPEND_GENE_ENTRY(fp_gene, se->line, path, se->nc1);
  }
  tp->nb_posit = nb;
  for (int k = 1; k <= nb; ++k) SLOT_SCORES(tp, book->t_err, today, k);
  MERGESORT(1, nb, tp->QRord_posit, tp->QRcum_err);
  MERGESORT(1, nb, tp->RQord_posit, tp->RQcum_err);
  tp->QRord_posit[nb + 1] = -1;
  fputs(FMT("# END_OF_FILE * %ld \n", static_cast<long>(ftell(fp_gene))).c_str(), fp_gene);
  if (!CLOSE_GENE_FILE(fp_gene, kGeneSpecialFile, book)) {
    RESET_SPECIAL_ARRAYS(tp);
    return false;
  }
  book->ilesson = 0;
  return INIT_LESSON(0, book);
}

int BUTTON_OF_MARK(char mark) {
  switch (mark) {
    case 'R': return kButtonRight;
    case 'W': return kButtonWrong;
    case 'S': return kButtonSkip;
    default: return kButtonOther;
  }
}

// The markings and undos of `drill`, in order, on the lesson in memory.
void APPLY_ANSWERS(Trf_book* book, const Trf_open_drill& drill) {
  Trf_posit* tp = book->t_posit;
  const std::vector<Trf_journal_entry> names =
      LESSON_JOURNAL_ENTRIES(GENE_FILE_OF(book->ilesson), tp);
  std::map<Trf_journal_entry, int> number_of;
  for (int i = 1; i < static_cast<int>(names.size()); ++i) {
    if (!names[i].alias.empty()) number_of.emplace(names[i], i);
  }
  ANSWER_MEMORY() = Trf_answer_memory();
  for (const Trf_journal_event& e : drill.answers) {
    if (e.letter == 'U') {
      UNDO_LAST_MARKING(book);
      continue;
    }
    auto found = number_of.find(e.entry);
    if (found == number_of.end()) {
      LOG_LINE(book->fp_log, std::string(kWho) + " " + ENTRY_TEXT(e.entry) + " no longer exists : its answer is passed over \n");
      // An undo that follows took this marking back: it has nothing to take.
      if (e.mark != 'S') {
        tp->QRord_posit[tp->nb_posit + 1] = -1;
        tp->RQord_posit[tp->nb_posit + 1] = -1;
      }
      continue;
    }
    const int j = found->second;
    book->QR_no = j;
    book->sens_qrm = e.sens;
    book->toggle_sens_qr = 0;
    const std::vector<int>& ord = DIRECTION_ARRAYS(tp, e.sens).ord;
    for (int r = 1; r <= tp->nb_posit; ++r) {
      if (ord[r] == j) book->QR_order = r;
    }
    MARK_RESPONSE(book, BUTTON_OF_MARK(e.mark));
  }
}

// The statistics files that a cut recording of `drill` has put in place:
// those that hold the bytes their C line announced.
std::vector<std::string> FILES_ALREADY_WRITTEN(const Trf_open_drill& drill) {
  std::vector<std::string> written;
  for (const Trf_journal_event& c : drill.replaced) {
    bool ok = false;
    const std::string bytes = READ_WHOLE(c.path, ok);
    if (ok && JOURNAL_HASH(bytes) == c.hash) written.push_back(c.path);
  }
  return written;
}

}  // namespace

std::string RECOVERY_QUESTION_TEXT(const Trf_open_drill& drill) {
  // The lesson's name is CP1252, and so is the translated text around it.
  // Untranslated, one answer is said as the others are ("1 answers").
  const int answers = drill.right + drill.wrong;
  return FMT(CP_N("The drill of lesson %s of %s %s ended without being recorded: %d answers (%d right, %d wrong). "
                  "Record them now?",
                  "The drill of lesson %s of %s %s ended without being recorded: %d answers (%d right, %d wrong). "
                  "Record them now?",
                  answers)
                 .c_str(),
             drill.start.name.c_str(), drill.start.date.c_str(), drill.start.time.c_str(), answers, drill.right,
             drill.wrong);
}

std::string RECOVERY_FINISH_TEXT(const Trf_open_drill& drill) {
  const int answers = drill.right + drill.wrong;
  return FMT(CP_N("The drill of lesson %s of %s %s was being recorded when lomek stopped: its recording is "
                  "finished now (%d answers).",
                  "The drill of lesson %s of %s %s was being recorded when lomek stopped: its recording is "
                  "finished now (%d answers).",
                  answers)
                 .c_str(),
             drill.start.name.c_str(), drill.start.date.c_str(), drill.start.time.c_str(), answers);
}

std::string RECOVERY_KEPT_TEXT(const Trf_open_drill& drill) {
  return FMT(CP_("The drill of lesson %s of %s %s cannot be recorded: its lesson is no longer in lomek.conf. Its "
                 "answers are kept and offered again at the next start.")
                 .c_str(),
             drill.start.name.c_str(), drill.start.date.c_str(), drill.start.time.c_str());
}

Replay_result REPLAY_OPEN_DRILL(Trf_book* book, const Trf_open_drill& drill) {
  // What the window shows stays: the lesson, its stage and the direction.
  const int ilesson = book->ilesson;
  const int start_lesson = book->start_lesson;
  const int state = book->state;
  const int sens_qr = book->sens_qr;
  const int sens_qrm = book->sens_qrm;
  const int toggle = book->toggle_sens_qr;
  const int qr_no = book->QR_no;
  const int qr_order = book->QR_order;

  Replay_result result = Replay_result::not_recorded;
  bool loaded = false;
  if (drill.start.ilesson == 0) {
    loaded = REBUILD_SPECIAL_LESSON(book, drill);
  } else {
    std::string alias = drill.start.name;
    const int n = NUM_FROM_ALIAS(alias, book->G_dozevo);
    if (n < 1) {
      LOG_LINE(book->fp_log, std::string(kWho) + " lesson " + drill.start.name + " no longer exists : nothing recorded \n");
      result = Replay_result::lesson_missing;
    } else {
      book->ilesson = n;
      loaded = INIT_LESSON(n, book);
    }
  }
  if (loaded) {
    APPLY_ANSWERS(book, drill);
    if (RECORD_LESSON(book, FILES_ALREADY_WRITTEN(drill))) {
      LOG_LINE(book->fp_log, std::string(kWho) + " drill of lesson " + drill.start.name + " of " + drill.start.date +
                                 " " + drill.start.time + " recorded \n");
      result = Replay_result::recorded;
    }
  }

  book->ilesson = ilesson;
  book->start_lesson = start_lesson;
  book->state = state;
  book->sens_qr = sens_qr;
  book->sens_qrm = sens_qrm;
  book->toggle_sens_qr = toggle;
  book->QR_no = qr_no;
  book->QR_order = qr_order;
  // The lesson shown is loaded again when its drill starts.
  book->t_posit->nb_posit = 0;
  ANSWER_MEMORY() = Trf_answer_memory();
  return result;
}

void OFFER_JOURNAL_RECOVERY(Trf_book* book) {
  if (!JOURNAL_ON()) return;
  for (const Trf_open_drill& drill : JOURNAL_OPEN_DRILLS(READ_JOURNAL(JOURNAL_PATH()))) {
    // Every event written from here on belongs to this drill.
    JOURNAL_TAKE_UP(book, drill.start);
    if (drill.right + drill.wrong == 0) {
      JOURNAL_OUTCOME(book, "discarded");
      continue;
    }
    if (drill.recording_begun) {
      // The user had answered Yes: the recording is finished without a
      // second question.
      MESSAGE_BOX(book, Dialog_kind::message_info, RECOVERY_FINISH_TEXT(drill));
    } else if (YES_QUESTION_BOX(book, drill.start.name, RECOVERY_QUESTION_TEXT(drill)) != Dialog_answer::yes) {
      JOURNAL_OUTCOME(book, "discarded");
      continue;
    }
    switch (REPLAY_OPEN_DRILL(book, drill)) {
      case Replay_result::recorded: JOURNAL_OUTCOME(book, "recorded"); break;
      case Replay_result::lesson_missing: MESSAGE_BOX(book, Dialog_kind::message_warning, RECOVERY_KEPT_TEXT(drill)); break;
      // The recording has said what it could not write; the drill stays
      // open and is offered again at the next start.
      case Replay_result::not_recorded: break;
    }
  }
}

// The confirmation pages, the start of a drill and the move to another
// lesson, with the record question when a drill is left.
#include "drill/lesson_flow.h"

#include <optional>
#include <string_view>

#include "app/dialogs.h"
#include "drill/answer_memory.h"
#include "drill/card_display.h"
#include "drill/card_pane.h"
#include "drill/card_side.h"
#include "drill/drill_journal.h"
#include "drill/drill_progress.h"
#include "drill/progress_note.h"
#include "schedule/lesson_load.h"
#include "store/catalogue.h"
#include "store/record.h"
#include "textpane/text_pane.h"
#include "util/encoding.h"
#include "util/stop.h"
#include "util/i18n.h"

namespace {

constexpr const char* kBlankLine = "  ";
// What the progress line says after the record question's Yes: the drill's
// answers and the lesson's shown name; or why nothing was recorded.
constexpr const char* kRecordedNote = N_("recorded %s into %s");
constexpr const char* kNotRecordedNote = N_("not recorded: %s");
// The journal's outcome of a drill whose answers went into the statistics.
constexpr const char* kOutcomeRecorded = "recorded";
// `lessons` grows to the name's length plus this when it does not fit.
constexpr int kLessonsGrowth = 10;

void NEED_CARD_PANE(Trf_book* book, const char* log_line) {
  if (book->v_page == nullptr) STOP_PROCESS_LOG(kExitData, log_line, book->fp_log);
}

// Forgets the statistics of a plain lesson and the open lesson files.
void RESET_LESSON_FILES(Trf_book* book) {
  if (book->ilesson > 0) book->t_posit->nb_posit = 0;
  RELEASE_LESSON_COPY(book);
  book->fp_gene = nullptr;
  book->fp_idx1 = nullptr;
}

// "Confirm display of lesson %d  " and the lesson's alias.
void SHOW_LESSON_AND_ALIAS(Trf_book* book, int& lblanc) {
  SHOW_CARD_LINE(CP1252_TRANSLATION(FMT(_("Confirm display of lesson %d  "), book->ilesson)), lblanc, book);
  if (book->ilesson > 0) {
    std::optional<std::string> alias = S_ALIAS_FROM_NUM(book->ilesson, book->G_dozevo);
    if (alias && !alias->empty()) SHOW_CARD_LINE(*alias, lblanc, book);
  }
}

// The second page; the lesson's name line, as the card pane shows it, is
// kept in `lessons`.
void SHOW_SECOND_PAGE(Trf_book* book, bool with_separator) {
  int lblanc = 0;
  SHOW_CARD_LINE(kBlankLine, lblanc, book);
  SHOW_CARD_LINE(CP1252_TRANSLATION(FMT(_("Confirm learning vocabulary of lesson %d  "), book->ilesson)), lblanc,
                 book);
  if (book->ilesson > 0) {
    std::string name;
    LESSON_FROM_ORDER(book->fp_log, book->G_dozevo, book->ilesson, name);
    DISPLAY_LINE(name, book->nb_line, lblanc, book);
    if (static_cast<int>(name.size()) > book->lenmx_str_lessons) {
      book->lenmx_str_lessons = static_cast<int>(name.size()) + kLessonsGrowth;
      book->lessons.reserve(book->lenmx_str_lessons + kArraySpare);
    }
    book->lessons = name;
  }
  SHOW_CARD_LINE(kBlankLine, lblanc, book);
  if (with_separator) SHOW_CARD_LINE(kCardSeparator, lblanc, book);
}

void SHOW_CARD_PANE(Trf_book* book) { gtk_widget_show(book->v_page); }

// A first page names the direction now in force: a change still pending
// from the lesson left is dropped with it, so that the label and the
// direction of the next questions agree.
void SHOW_DIRECTION_OF_NEW_LESSON(Trf_book* book) {
  book->toggle_sens_qr = 0;
  SHOW_DIRECTION_LABEL(book);
}

// The journal's outcome of a drill left through "RAZ ?": the reset's own
// question may have recorded it instead; nothing when the drill stays.
const char* RAZ_OUTCOME_NAME(Raz_result result) {
  switch (result) {
    case Raz_result::reset: return "reset";
    case Raz_result::recorded: return kOutcomeRecorded;
    case Raz_result::nothing:
    case Raz_result::failed: break;
  }
  return nullptr;
}

// Next (step 1) and Prev (step -1), as `handler` traces it: the record
// question, then the first page of the lesson `step` away unless the drill
// stays.
void LEAVE_FOR_LESSON(const char* handler, Trf_book* book, int step) {
  std::printf("%s ilesson=%d\n", handler, book->ilesson);
  const int next = step > 0 ? NEXT_LESSON_NUMBER(book->ilesson, book->nbt_lesson)
                            : PREV_LESSON_NUMBER(book->ilesson, book->nbt_lesson);
  if (book->Button1 != nullptr) gtk_widget_set_sensitive(book->Button1, TRUE);
  if (OFFER_RECORD_LESSON(book, true) == Record_offer::stay) return;
  book->ilesson = next;
  book->start_lesson = kStageNothing;
  CONFIRM0_LESSON(book);
}

// The end of a lesson's first page, under what the page says first: the
// lesson and its alias, the separator, the direction; the page shown and
// the drill waiting for its confirmation.
void FINISH_FIRST_PAGE(Trf_book* book, int& lblanc) {
  SHOW_LESSON_AND_ALIAS(book, lblanc);
  SHOW_CARD_LINE(kBlankLine, lblanc, book);
  SHOW_CARD_LINE(kCardSeparator, lblanc, book);
  SHOW_DIRECTION_OF_NEW_LESSON(book);
  SHOW_CARD_PANE(book);
  book->start_lesson = kStageFirstPage;
  SHOW_DRILL_PROGRESS(book);
}

}  // namespace

std::string ANSWER_BUTTON_LABEL(const char* label) {
  // A translation is UTF-8; the label itself is taken in the locale's
  // codeset, as it always was.
  const char* translated = _(label);
  if (translated != label) return translated;
  gchar* utf8 = g_locale_to_utf8(label, -1, nullptr, nullptr, nullptr);
  std::string shown = utf8 != nullptr ? utf8 : label;
  g_free(utf8);
  return shown;
}

int NEXT_LESSON_NUMBER(int ilesson, int nbt_lesson) {
  int n = ilesson <= 0 ? 1 - ilesson : ilesson + 1;
  return n > nbt_lesson ? 1 : n;
}

int PREV_LESSON_NUMBER(int ilesson, int nbt_lesson) {
  int n = ilesson > 0 ? ilesson - 1 : -ilesson - 1;
  return n <= 0 ? nbt_lesson : n;
}

void SHOW_DIRECTION_LABEL(Trf_book* book) {
  if (book->button_qr == nullptr) return;
  gtk_button_set_label(GTK_BUTTON(book->button_qr),
                       book->sens_qr == kSensQR ? kDirectionQRLabel : kDirectionRQLabel);
}

void SET_ANSWER_BUTTON(Trf_book* book, const char* style, const char* label) {
  if (book->Button1 == nullptr) return;
  gtk_widget_set_name(book->Button1, style);
  gtk_button_set_label(GTK_BUTTON(book->Button1), ANSWER_BUTTON_LABEL(label).c_str());
}

void CONFIRM0_LESSON(Trf_book* book) {
  book->active = 1;
  if (book->Button1 != nullptr) gtk_widget_set_sensitive(book->Button1, TRUE);
  RESET_LESSON_FILES(book);
  if (book->start_lesson != kStageNothing) return;

  NEED_CARD_PANE(book, "CONFIRM0_LESSON v_page= NULL error \n");
  CLR_TEXT(book);
  SET_ANSWER_BUTTON(book, kAnswerStyleQuestion, kAnswerLabelQuestion);
  CLEAR_CARD_PANE(book);
  int lblanc = 0;
  SHOW_CARD_LINE(kBlankLine, lblanc, book);
  FINISH_FIRST_PAGE(book, lblanc);
}

void CONFIRM0_NEW_LESSON(int code, Trf_book* book) {
  RESET_LESSON_FILES(book);
  if (book->start_lesson != kStageNothing) return;

  NEED_CARD_PANE(book, "CONFIRM0_NEW_LESSON v_page= NULL error \n");
  CLEAR_CARD_PANE(book);
  int lblanc = 0;
  SHOW_CARD_LINE(kBlankLine, lblanc, book);
  switch (code) {
    case kNewLessonEmpty: SHOW_CARD_LINE(CP_("Aucun mot dans la leçon,  "), lblanc, book); break;
    case kNewLessonChecked: SHOW_CARD_LINE(CP_("Check and correct data base : DONE,  "), lblanc, book); break;
    case kNewLessonDictionary: SHOW_CARD_LINE(CP_("Dictionary file ./lomek_dico : DONE,  "), lblanc, book); break;
    case kNewLessonNotDone: SHOW_CARD_LINE(CP_("Not done: see the message box,  "), lblanc, book); break;
    default: SHOW_CARD_LINE(CP_("code is unknown,  "), lblanc, book); break;
  }
  SHOW_CARD_LINE(CP_("retour ancienne leçon :  "), lblanc, book);
  SHOW_CARD_LINE(kBlankLine, lblanc, book);
  FINISH_FIRST_PAGE(book, lblanc);
}

void CONFIRM_LESSON(GdkEventButton* event, Trf_book* book) {
  switch (book->start_lesson) {
    case kStageNothing:
      NEED_CARD_PANE(book, "CONFIRM_LESSON v_page= NULL error \n");
      SHOW_SECOND_PAGE(book, true);
      SHOW_DIRECTION_LABEL(book);
      SHOW_CARD_PANE(book);
      book->start_lesson = kStageFirstPage;
      return;
    case kStageFirstPage:
      NEED_CARD_PANE(book, "CONFIRM_LESSON level 1 v_page= NULL error \n");
      SHOW_SECOND_PAGE(book, false);
      SHOW_CARD_PANE(book);
      book->start_lesson = kStageSecondPage;
      return;
    case kStageSecondPage:
      break;
    default:
      return;
  }

  NEED_CARD_PANE(book, "CONFIRM_LESSON level 2 v_page= NULL error \n");
  if (BUTTON_OF(event) != 1) {
    // Skipped: the next lesson's second page.
    book->ilesson = NEXT_LESSON_NUMBER(book->ilesson, book->nbt_lesson);
    book->start_lesson = kStageNothing;
    CLEAR_CARD_PANE(book);
    HANDLE_PENDING_EVENTS();
    CONFIRM_LESSON(event, book);
    return;
  }

  int n = book->ilesson;
  if (!INIT_LESSON(n, book)) {
    // The generated file could not be written whole and the user has been
    // told: the second page stays, and a press tries the load again.
    return;
  }
  book->ilesson = n;
  CLEAR_CARD_PANE(book);
  HANDLE_PENDING_EVENTS();
  if (book->t_posit->nb_posit < 1) {
    book->ilesson = NEXT_LESSON_NUMBER(n, book->nbt_lesson);
    book->start_lesson = kStageNothing;
    int lblanc = 0;
    SHOW_CARD_LINE(kBlankLine, lblanc, book);
    SHOW_CARD_LINE(CP1252_TRANSLATION(FMT(_("No word in lesson %d  "), n)), lblanc, book);
    SHOW_CARD_LINE(CP1252_TRANSLATION(FMT(_("Trying next lesson %d  "), book->ilesson)), lblanc, book);
    SHOW_CARD_PANE(book);
    return;
  }
  book->state = kCardQuestion;
  JOURNAL_DRILL_BEGINS(book);
  DISPLAY_ARTICLE(book);
  book->start_lesson = kStageDrill;
}

std::string RECORD_QUESTION_TEXT(int ilesson) {
  return CP1252_TRANSLATION(FMT(_("Voulez-vous enregistrer la leçon %d ?"), ilesson));
}

Record_offer OFFER_RECORD_LESSON(Trf_book* book, bool check_range) {
  if (book->start_lesson <= kStageSecondPage) return Record_offer::leave;
  if (check_range && (book->ilesson < 0 || book->ilesson > book->nbt_lesson)) return Record_offer::leave;
  const Trf_drill_tally& tally = ANSWER_MEMORY().tally;
  const char* outcome = nullptr;
  std::string failure;
  switch (RECORD_QUESTION(book, SHOWN_LESSON_NAME(book), RECORD_QUESTION_TEXT(book->ilesson),
                          RECORD_TALLY_TEXT(tally))) {
    case Dialog_answer::yes:
      if (RECORD_LESSON(book, {}, &failure)) outcome = kOutcomeRecorded;
      break;
    case Dialog_answer::raz: outcome = RAZ_OUTCOME_NAME(RAZ_LESSON(book)); break;
    case Dialog_answer::no: outcome = "discarded"; break;
    default: break;
  }
  if (!failure.empty()) {
    // The drill stays with its answers: nothing else draws the line now.
    POST_PROGRESS_NOTE(FMT(_(kNotRecordedNote), UTF8_FROM_CP1252(failure).c_str()));
    SHOW_DRILL_PROGRESS(book);
  }
  if (outcome == nullptr) return Record_offer::stay;
  if (std::string_view(outcome) == kOutcomeRecorded) {
    // Said by the page shown next.
    POST_PROGRESS_NOTE(FMT(_(kRecordedNote), ANSWERS_TEXT(tally.answered).c_str(),
                           UTF8_FROM_CP1252(SHOWN_LESSON_NAME(book)).c_str()));
  }
  JOURNAL_OUTCOME(book, outcome);
  return Record_offer::leave;
}

void cback_next_less(GtkWidget* widget, gpointer data) {
  (void)widget;
  LEAVE_FOR_LESSON("cback_next_less", static_cast<Trf_book*>(data), 1);
}

void cback_prev_less(GtkWidget* widget, gpointer data) {
  (void)widget;
  LEAVE_FOR_LESSON("cback_prev_less", static_cast<Trf_book*>(data), -1);
}

// The command interpreter of the entry box: which command a text is, what
// it runs and which page follows; the help display.
#include "commands/command_entry.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "commands/stat_picture.h"
#include "drill/card_display.h"
#include "drill/card_pane.h"
#include "drill/card_side.h"
#include "drill/drill_journal.h"
#include "drill/drill_progress.h"
#include "drill/lesson_flow.h"
#include "drill/progress_note.h"
#include "drill/tag_list_pane.h"
#include "drill/typed_view.h"
#include "schedule/special_lessons.h"
#include "schedule/worst_lessons.h"
#include "store/catalogue.h"
#include "store/check_corr.h"
#include "store/dico.h"
#include "store/synchro.h"
#include "util/accents.h"
#include "util/encoding.h"
#include "util/line_reader.h"
#include "util/stop.h"
#include "util/strings.h"
#include "util/i18n.h"

namespace {

void SET_BUTTON_LABEL(GtkWidget* button, const char* label) {
  if (button != nullptr) gtk_button_set_label(GTK_BUTTON(button), label);
}

void SET_DIRECTION(int sens_qr, Trf_book* book) {
  if (book->sens_qr == sens_qr) return;
  book->sens_qr = sens_qr;
  SHOW_DIRECTION_LABEL(book);
}

// Every file a lesson may hold open while a command runs: the lesson copy,
// the generated lesson file and the statistics file being read.
void CLOSE_LESSON_FILES(Trf_book* book) {
  RELEASE_LESSON_COPY(book);
  if (book->fp_gene != nullptr) {
    fclose(book->fp_gene);
    book->fp_gene = nullptr;
  }
  if (book->fp_idx1 != nullptr) {
    fclose(book->fp_idx1);
    book->fp_idx1 = nullptr;
  }
}

// The blank-separated words of `text`.
std::vector<std::string> SPLIT_WORDS(const std::string& text) {
  std::vector<std::string> words;
  size_t i = SKIP_BLANCS(text, 0);
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(i, end - i));
    i = SKIP_BLANCS(text, end);
  }
  return words;
}

// ---- The commands, one runner per row kind ----

int RUN_SOUND(const std::string& text, const Command_row&, Trf_book* book) {
  SOUND_COMMAND(text, book);
  return 0;
}

int RUN_TYPE(const std::string& text, const Command_row&, Trf_book* book) {
  TYPE_COMMAND(text, book);
  return 0;
}

int RUN_HELP(const std::string&, const Command_row&, Trf_book* book) {
  DISPLAY_HELP(book);
  return 0;
}

// "!ccdb" alone checks the whole store; each word after it names one lesson.
int RUN_CCDB(const std::string& text, const Command_row& row, Trf_book* book) {
  std::vector<std::string> words = SPLIT_WORDS(WORDS_AFTER_COMMAND(text, std::string(row.word).size()));
  if (words.empty()) {
    CHECK_CORR_ALL_DBASE(book);
    return 0;
  }
  for (const std::string& w : words) {
    printf("RUN_CCDB lesson word=%s@@@\n", w.c_str());
    CHECK_CORR_SNG_DBASE(w, book);
  }
  return 0;
}

int RUN_TRF(const std::string&, const Command_row&, Trf_book* book) {
  TRF_ALL_DBASE(book);
  return 0;
}

int RUN_DICO(const std::string&, const Command_row&, Trf_book* book) {
  return LOMEK_DICO(book) ? 0 : kCommandNotDone;
}

// "!synchro" and the directory: the rest of the text after the blank that
// follows the word, so that a directory whose name holds blanks can be
// given (the blanks at its ends are cut). Only blanks: no call.
int RUN_SYNCHRO(const std::string& text, const Command_row& row, Trf_book* book) {
  const std::string directory = WORDS_AFTER_COMMAND(text, std::string(row.word).size());
  if (!directory.empty() && !SYNCHRO_ALL_DBASE(directory, book)) return kCommandNotDone;
  return 0;
}

// The special-lesson commands: the direction word after the command word
// applies to the lesson being built.
void DIRECTION_OF_COMMAND(const std::string& text, const Command_row& row, Trf_book* book) {
  APPLY_DIRECTION_WORD(WORDS_AFTER_COMMAND(text, std::string(row.word).size()), book);
}

int RUN_NEW(const std::string& text, const Command_row& row, Trf_book* book) {
  DIRECTION_OF_COMMAND(text, row, book);
  NEW_WORDS_LESSON(book);
  return 0;
}

int RUN_BAL(const std::string& text, const Command_row& row, Trf_book* book) {
  DIRECTION_OF_COMMAND(text, row, book);
  BALANCE_WORDS(book);
  return 0;
}

// "!worst", "!worsto", "!worsty", "!worstn", "!lessv": one criterion each.
template <int code_worst>
int RUN_WORST(const std::string& text, const Command_row& row, Trf_book* book) {
  DIRECTION_OF_COMMAND(text, row, book);
  WORST_WORDS_LESSON(code_worst, book);
  return 0;
}

int RUN_LTAG(const std::string&, const Command_row&, Trf_book* book) {
  DICO_TAGS(book);
  return 0;
}

// "!tag" and "!ntag": the direction glued to the word, then the tag.
int RUN_TAG(const std::string& text, const Command_row& row, Trf_book* book) {
  WORST_TAG_LESSON(TAG_TEXT_OF_COMMAND(text, row.word, book), book);
  return 0;
}

int RUN_NTAG(const std::string& text, const Command_row& row, Trf_book* book) {
  NEW_TAG_LESSON(TAG_TEXT_OF_COMMAND(text, row.word, book), book);
  return 0;
}

// "!stat": the progress picture, in the text pane and in lomek_stat.png.
int RUN_STAT(const std::string&, const Command_row&, Trf_book* book) {
  STAT_COMMAND(book);
  return 0;
}

int RUN_LESSON_NUMBER(const std::string& text, const Command_row&, Trf_book* book) {
  return EXTRACT_NB_FIRST_FIELD(text, book);
}

// The entry's two looks, made at its first change of focus from the style
// it was built with (the card font) and kept with the entry: that style,
// and a copy of it with the base colour kEntryFocusedBase.
constexpr const char* kUnfocusedStyleKey = "lomek-unfocused-style";
constexpr const char* kFocusedStyleKey = "lomek-focused-style";

GtkStyle* ENTRY_STYLE(GtkWidget* entry, bool focused) {
  GObject* object = G_OBJECT(entry);
  if (g_object_get_data(object, kUnfocusedStyleKey) == nullptr) {
    GtkStyle* built = gtk_widget_get_style(entry);
    g_object_set_data_full(object, kUnfocusedStyleKey, g_object_ref(built), g_object_unref);
    GtkStyle* style = gtk_style_copy(built);
    GdkColor base;
    if (gdk_color_parse(kEntryFocusedBase, &base)) style->base[GTK_STATE_NORMAL] = base;
    g_object_set_data_full(object, kFocusedStyleKey, style, g_object_unref);
  }
  return static_cast<GtkStyle*>(g_object_get_data(object, focused ? kFocusedStyleKey : kUnfocusedStyleKey));
}

// The command table, in the order in which the rows are tried.
const Command_row kCommandTable[] = {
    {"!sound", Command_match::prefix, RUN_SOUND, Command_page::sound_only, 0},
    {"!type", Command_match::prefix, RUN_TYPE, Command_page::sound_only, 0},
    {"!new", Command_match::word_ends, RUN_NEW, Command_page::generated, 0},
    {"!bal", Command_match::word_ends, RUN_BAL, Command_page::generated, 0},
    {"!worst", Command_match::word_ends, RUN_WORST<kWorstScore>, Command_page::generated, 0},
    {"!worsto", Command_match::word_ends, RUN_WORST<kWorstOldest>, Command_page::generated, 0},
    {"!worsty", Command_match::word_ends, RUN_WORST<kWorstYoungest>, Command_page::generated, 0},
    {"!worstn", Command_match::word_ends, RUN_WORST<kWorstWrong>, Command_page::generated, 0},
    {"!lessv", Command_match::word_ends, RUN_WORST<kWorstFewest>, Command_page::generated, 0},
    {"!ltag", Command_match::word_ends, RUN_LTAG, Command_page::unchanged, 0},
    {"!dico", Command_match::word_ends, RUN_DICO, Command_page::maintenance, kNewLessonDictionary},
    {"!help", Command_match::word_ends, RUN_HELP, Command_page::unchanged, 0},
    {"help", Command_match::word_ends, RUN_HELP, Command_page::unchanged, 0},
    {"!ccdb", Command_match::word_ends, RUN_CCDB, Command_page::maintenance, kNewLessonChecked},
    {"!trf", Command_match::word_ends, RUN_TRF, Command_page::maintenance, kNewLessonChecked},
    {"!synchro", Command_match::word_blank, RUN_SYNCHRO, Command_page::maintenance, kNewLessonChecked},
    {"!tag", Command_match::tag_word, RUN_TAG, Command_page::generated, 0},
    {"!ntag", Command_match::tag_word, RUN_NTAG, Command_page::generated, 0},
    {"!stat", Command_match::word_ends, RUN_STAT, Command_page::unchanged, 0},
    {"", Command_match::prefix, RUN_LESSON_NUMBER, Command_page::lesson, 0},
};

}  // namespace

bool COMMAND_WORD_MATCHES(const std::string& text, const Command_row& row) {
  std::string word = row.word;
  if (text.compare(0, word.size(), word) != 0) return false;
  bool at_end = text.size() == word.size();
  char next = at_end ? '\0' : text[word.size()];
  switch (row.match) {
    case Command_match::prefix: return true;
    case Command_match::word_ends: return at_end || IS_BLANC(next);
    case Command_match::word_blank: return !at_end && IS_BLANC(next);
    case Command_match::tag_word: return at_end || IS_BLANC(next) || next == 'q' || next == 'r';
  }
  return false;
}

const Command_row& FIND_COMMAND_ROW(const std::string& text) {
  for (const Command_row& row : kCommandTable) {
    if (COMMAND_WORD_MATCHES(text, row)) return row;
  }
  // The last row matches every text.
  return kCommandTable[sizeof kCommandTable / sizeof kCommandTable[0] - 1];
}

std::string WORDS_AFTER_COMMAND(const std::string& text, size_t word_length) {
  if (word_length >= text.size()) return std::string();
  return text.substr(SKIP_BLANCS(text, word_length));
}

void SOUND_COMMAND(const std::string& text, Trf_book* book) {
  std::string rest = WORDS_AFTER_COMMAND(text, std::string("!sound").size());
  if (rest.compare(0, 2, "on") == 0) {
    book->sound = 1;
  } else if (rest.compare(0, 3, "off") == 0) {
    book->sound = 0;
  } else {
    book->sound = book->sound == 1 ? 0 : 1;
  }
  printf("SOUND_COMMAND sound=%d\n", book->sound);
  SET_BUTTON_LABEL(book->button_sound, book->sound == 1 ? kSoundOnLabel : kSoundOffLabel);
}

void TYPE_COMMAND(const std::string& text, Trf_book* book) {
  std::string rest = WORDS_AFTER_COMMAND(text, std::string("!type").size());
  int typed = book->typed == 1 ? 0 : 1;
  if (rest.compare(0, 2, "on") == 0) {
    typed = 1;
  } else if (rest.compare(0, 3, "off") == 0) {
    typed = 0;
  }
  printf("TYPE_COMMAND typed=%d\n", typed);
  SET_TYPED_MODE(book, typed);
  SHOW_DRILL_PROGRESS(book);
}

void APPLY_DIRECTION_WORD(const std::string& rest, Trf_book* book) {
  if (rest.compare(0, 2, "qr") == 0) {
    SET_DIRECTION(kSensQR, book);
  } else if (rest.compare(0, 2, "rq") == 0) {
    SET_DIRECTION(kSensRQ, book);
  }
}

std::string TAG_TEXT_OF_COMMAND(const std::string& text, const std::string& word, Trf_book* book) {
  size_t first_end = text.find(' ');
  if (first_end == std::string::npos) first_end = text.size();
  std::string first = text.substr(0, first_end);
  if (first == word + "qr" || first == word + "rq") APPLY_DIRECTION_WORD(first.substr(word.size()), book);

  std::string tag = WORDS_AFTER_COMMAND(text, first_end);
  if (tag.empty()) return tag;
  RM_ACCENTS(tag);
  for (char& c : tag) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return " " + tag + " ";
}

int EXTRACT_NB_FIRST_FIELD(const std::string& ss, Trf_book* book) {
  size_t i = SKIP_BLANCS(ss, 0);
  if (i >= ss.size()) return -1;
  std::string text = ss.substr(i);

  size_t word_end = text.find(' ');
  if (word_end == std::string::npos) word_end = text.size();
  bool digits_only = true;
  for (size_t k = 0; k < word_end; k++) {
    if (!isdigit(static_cast<unsigned char>(text[k]))) digits_only = false;
  }
  if (digits_only) {
    std::vector<int> number;
    EXTR_N_INT(1, text, number);
    if (number[0] < 1) {
      LOG_LINE(book->fp_log, "EXTRACT_NB_FIRST_FIELD ss is not integer \n");
      LOG_LINE(book->fp_log, FMT("ss=%s \n", ss.c_str()));
      return -1;
    }
    printf("EXTRACT_NB_FIRST_FIELD number=%d\n", number[1]);
    return number[1];
  }

  int num = NUM_FROM_ALIAS(text, book->G_dozevo);
  if (num < 1) {
    LOG_LINE(book->fp_log, FMT("EXTRACT_NB_FIRST_FIELD alias %s is unknown\n", text.c_str()));
    return -1;
  }
  printf("EXTRACT_NB_FIRST_FIELD alias=%s number=%d\n", text.c_str(), num);
  return num;
}

bool SHOW_PAGE_AFTER_COMMAND(const Command_row& row, int n, int noted_lesson, Trf_book* book) {
  book->start_lesson = kStageNothing;
  RELEASE_LESSON_COPY(book);
  // The lesson to go back to; a special lesson (0) goes back to lesson 1.
  int back = noted_lesson != 0 ? noted_lesson : 1;
  switch (row.page) {
    case Command_page::sound_only:
      break;
    case Command_page::generated:
      if (book->t_posit != nullptr && book->t_posit->nb_posit > 0) {
        book->ilesson = 0;
        CONFIRM0_LESSON(book);
        return true;
      }
      book->ilesson = back;
      CONFIRM0_NEW_LESSON(kNewLessonEmpty, book);
      break;
    case Command_page::maintenance:
      book->ilesson = back;
      CONFIRM0_NEW_LESSON(n == kCommandNotDone ? kNewLessonNotDone : row.new_lesson_code, book);
      break;
    case Command_page::unchanged:
      book->ilesson = noted_lesson;
      break;
    case Command_page::lesson:
      if (n > book->nbt_lesson) n = 1;
      if (n > 0) {
        book->ilesson = n;
        CONFIRM0_LESSON(book);
        return true;
      }
      book->ilesson = back;
      CONFIRM0_NEW_LESSON(kNewLessonUnknown, book);
      // Posted after the page has drawn the progress line, so that the
      // line drawn after the command says it.
      POST_PROGRESS_NOTE(_(kUnknownCommandNote));
      break;
  }
  return false;
}

bool RUN_COMMAND_TEXT(const std::string& text, Trf_book* book) {
  int noted_lesson = book->ilesson;
  printf("callback_entry_book ilesson=%d nbt_lesson=%d start_lesson=%d text=%s@@@\n", book->ilesson,
         book->nbt_lesson, book->start_lesson, text.c_str());
  const Command_row& row = FIND_COMMAND_ROW(text);
  if (row.page == Command_page::sound_only) {
    row.run(text, row, book);
    return false;
  }
  // A drill that runs is offered for recording before anything changes;
  // when it stays (Cancel, or a recording that failed), the command is not
  // run and the drill goes on.
  if (OFFER_RECORD_LESSON(book, true) == Record_offer::stay) return false;
  CLOSE_LESSON_FILES(book);
  if (row.page == Command_page::generated) JOURNAL_NOTE_COMMAND(text);
  int n = row.run(text, row, book);
  if (row.page == Command_page::generated) {
    // The special lesson is named by the command that built it.
    book->special_command = text.substr(0, text.find_last_not_of(' ') + 1);
  }
  const bool lesson_page = SHOW_PAGE_AFTER_COMMAND(row, n, noted_lesson, book);
  SHOW_DRILL_PROGRESS(book);
  return lesson_page;
}

void DISPLAY_HELP(Trf_book* book) {
  if (book->nb_line > 0) CLEAR_CARD_PANE(book);
  int nb_line = 0;
  int lblanc = 0;

  FILE* fp = fopen(kHelpFile, "r");
  if (fp == nullptr) {
    for (const std::string& line : {std::string("   "), CP_("Cannot open file ./lomek_list.txt"), std::string("   ")}) {
      std::string ss = line;
      DISPLAY_LINE(ss, nb_line, lblanc, book);
    }
  } else {
    int64_t nc = 0;
    std::string ss;
    for (int count = 0; count < kMaxHelpLines; count++) {
      if (aln_getline(nc, ss, fp) < 0) break;
      if (ss.find("END_OF_FILE") != std::string::npos) break;
      if (ss.size() > static_cast<size_t>(kHelpLineCut)) ss.resize(kHelpLineCut);
      if (ss.empty()) {
        // Every empty line of the file is shown, not only the first of a run.
        ss = "   ";
        lblanc = 0;
      }
      DISPLAY_LINE(ss, nb_line, lblanc, book);
    }
    fclose(fp);
  }

  if (book->v_page != nullptr) gtk_widget_show(book->v_page);
  book->nb_line = nb_line;
  book->start_lesson += 1;
  LOG_LINE(book->fp_log, "DISPLAY_HELP done\n");
}

void callback_entry_book(GtkWidget* widget, gpointer data) {
  Trf_book* book = static_cast<Trf_book*>(data);
  std::string text = CP1252_FROM_UTF8(gtk_entry_get_text(GTK_ENTRY(widget)));
  const bool lesson_page = RUN_COMMAND_TEXT(text, book);
  // The command stays in view, selected, so that typing replaces it.
  gtk_editable_select_region(GTK_EDITABLE(widget), 0, -1);
  // A lesson's first page is passed with the drill's keys; the entry
  // keeps them after a report page, for the next command.
  if (lesson_page && book->Button1 != nullptr) gtk_widget_grab_focus(book->Button1);
}

void SHOW_ENTRY_FOCUS(Trf_book* book) {
  if (book->entry_book == nullptr) return;
  const bool focused = book->pWindow != nullptr &&
                       gtk_window_get_focus(GTK_WINDOW(book->pWindow)) == book->entry_book;
  GtkStyle* wanted = ENTRY_STYLE(book->entry_book, focused);
  if (gtk_widget_get_style(book->entry_book) != wanted) gtk_widget_set_style(book->entry_book, wanted);
}

void callback_entry_focus(GObject*, GParamSpec*, gpointer data) {
  SHOW_ENTRY_FOCUS(static_cast<Trf_book*>(data));
}

gboolean clean_entry_book(GtkWidget* widget, GdkEventButton*, gpointer) {
  gint start = 0;
  gint end = 0;
  gtk_editable_get_selection_bounds(GTK_EDITABLE(widget), &start, &end);
  if (end > 0) gtk_editable_delete_selection(GTK_EDITABLE(widget));
  return FALSE;
}

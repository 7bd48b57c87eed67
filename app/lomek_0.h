// lomek's chief header: the records shared by every subsystem (the book, the
// catalogue, the statistics of the lesson being drilled, the error
// coefficients, the old-entry table) and the start-up records.
#ifndef LOMEK_APP_LOMEK_0_H
#define LOMEK_APP_LOMEK_0_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// GTK's records, declared as GTK declares them: the book holds pointers to
// widgets, and the layers that never draw compile without GTK's headers.
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkStyle GtkStyle;

// Drill directions. Every entry has one statistics line per direction.
constexpr int kSensQR = 1;  // question shown, response expected
constexpr int kSensRQ = 2;  // response shown, question expected

// The card pane holds at most this many lines; the box and label arrays of
// the book carry a few spare slots beyond it.
constexpr int kMaxCardLines = 200;
constexpr int kCardSlots = 205;

// Arrays indexed from 1 carry this many elements beyond their capacity and
// grow by kArrayGrowth entries.
constexpr int kArraySpare = 5;
constexpr int kArrayGrowth = 20;

// A colour of the configuration: 16-bit channels, as GDK gives them.
struct Trf_color {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
};

// Window characteristics read from the configuration. Only book_pix_size is
// consumed (by the main window).
struct Prenestro {
  int npix_tot_dico = 600;
  std::string font_dico;  // at most 99 characters
  Trf_color Color_dico[5] = {};
  int book_pix_size[3] = {1100, 800, 600};  // width, height, divider position
};

// Values of the session state file at start, before and after it is read.
struct Start_State {
  int32_t num_lesson = 1;   // 0 = none
  int32_t root_x = -1;
  int32_t root_y = -1;
  int32_t root_width = -1;
  int32_t root_height = -1;
  int32_t width_book = -1;  // divider position
  int32_t sens_qr = 0;      // 0 = none
};

// The lesson catalogue: blank-separated word lists (lesson paths, aliases)
// and the statistics directory.
struct Trf_string {
  int lenmx_str_lesson = 0;  // capacity of st_lesson while Pages fills it
  std::string st_lesson;     // one word per lesson, "&/name" for same-directory words
  int nb_lesson = 0;
  int lenmx_string = 0;      // capacity of st_lesson while Which_lesson fills it
  std::string st_idx1;       // not used by any operation
  std::string st_alias;      // " alias1 alias2 ... " in lesson-number order
  std::string spath_idx1 = "./IDX1";
  // The names of the lesson list written without a range whose file does
  // not exist, as written in lomek.conf, each once, in the list's order:
  // they are left out of st_lesson, and the start-up names them.
  std::vector<std::string> missing_lessons;
};

// The five coefficients of the error score.
struct Trf_err {
  float cof1_err = 9.0f;   // weight of a wrong answer
  float cof2_err = 3.0f;   // weight of a right answer
  float cof3_err = 2.0f;   // days per point of the age term
  float cof4_err = 6.0f;   // 4x caps the score; minimum decrease after a right answer
  float cof5_err = 10.0f;  // increase after a wrong answer
};

// Statistics of the lesson being drilled. Every array is indexed by entry
// number from 1 (index 0 carries no entry) and holds nbmx_posit + 5
// elements; index nb_posit + 1 is the backup slot of the last marking.
struct Trf_posit {
  int nb_posit = 0;
  int nbmx_posit = 0;
  std::vector<int64_t> posit;   // offset of entry i's first line in the generated lesson file
  std::vector<int> elem_nevez;  // answers marked per entry; [0] change since the last question
  std::vector<int> QRord_posit; // entry at rank r of the QR ordering
  std::vector<int> RQord_posit;
  std::vector<int64_t> QRcum_err;  // -1 = never answered in this direction
  std::vector<int64_t> QRcum_nb;
  std::vector<int64_t> QRcum_nb0;
  std::vector<int64_t> QRcum_nok;
  std::vector<int64_t> QRcum_nok0;
  std::vector<int64_t> QR_date_ok;   // day number; 0 = none
  std::vector<int64_t> QR_date_nok;
  std::vector<int64_t> RQcum_err;
  std::vector<int64_t> RQcum_nb;
  std::vector<int64_t> RQcum_nok;
  std::vector<int64_t> RQcum_nb0;
  std::vector<int64_t> RQcum_nok0;
  std::vector<int64_t> RQ_date_ok;
  std::vector<int64_t> RQ_date_nok;
};

// The fifteen 64-bit arrays of a Trf_posit (offsets, counts, baselines,
// errors, dates), for the code that sizes, clears or copies all of them.
inline std::array<std::vector<int64_t>*, 15> POSIT_LONG_ARRAYS(Trf_posit* tp) {
  return {&tp->posit,     &tp->QRcum_err, &tp->QRcum_nb,   &tp->QRcum_nb0,  &tp->QRcum_nok,
          &tp->QRcum_nok0, &tp->QR_date_ok, &tp->QR_date_nok, &tp->RQcum_err, &tp->RQcum_nb,
          &tp->RQcum_nok, &tp->RQcum_nb0, &tp->RQcum_nok0, &tp->RQ_date_ok, &tp->RQ_date_nok};
}

// Table of the entries of an old statistics file (index building), reused
// as the tag table by the tag list.
struct Trf_classmt {
  FILE* fp_class = nullptr;
  FILE* fp_log = nullptr;
  int nb_tot = 0;               // capacity of order and value (+5 elements)
  int nb = 0;
  std::vector<int> order;
  std::vector<int64_t> value;   // byte offset of the k-th old entry line
  std::vector<int64_t> nk_QR;
  std::vector<int64_t> nk_RQ;
  int lss_words = 0;            // capacity of ss_words
  std::string ss_words;         // "*" then " key*" per old entry
};

// Stages of the lesson flow (the book's start_lesson).
constexpr int kStageNothing = 0;     // nothing of the lesson shown yet
constexpr int kStageFirstPage = 1;   // first confirmation page shown
constexpr int kStageSecondPage = 2;  // second confirmation page shown
constexpr int kStageDrill = 3;       // drill running (questions and responses)

// States of the card shown during a drill (the book's state).
constexpr int kCardQuestion = 1;  // question shown
constexpr int kCardResponse = 2;  // response shown

// The book: the session record handed to every signal handler.
struct Trf_book {
  int active = 0;          // 1 = an answer-button press may be handled
  int start_lesson = kStageNothing;  // kStage...
  int state = kCardQuestion;         // kCardQuestion or kCardResponse
  int toggle_sens_qr = 0;  // 1 = pending direction change
  int sens_qr = kSensQR;
  int sens_qrm = kSensQR;  // direction of the card now shown
  int sound = 1;
  int interro_sound = 1;
  int nb_line = 0;         // lines in the card pane, 0 to kMaxCardLines
  int QR_no = 0;
  int QR_order = 0;
  int ilesson = 1;         // 0 = special lesson
  int nbt_lesson = 0;
  // The lesson copy of the card now shown, held here alone: WHAT_QR opens
  // it, RELEASE_LESSON_COPY closes it, the card display reads both sides
  // of the card from it and the text pane borrows it.
  FILE* fp = nullptr;
  int exfp = 0;            // 1 while fp is open
  FILE* fp_gene = nullptr;
  FILE* fp_idx1 = nullptr;
  FILE* fp_log = nullptr;
  int lenmx_str_lessons = 49;
  std::string lessons;
  int lenmx_path_of_lesson = 5;
  std::string path_of_lesson;
  std::optional<std::string> s_label;  // label table of the text pane; none at start
  std::vector<int64_t> nc_label;
  std::string label_copy;  // lesson copy whose label section the label table holds
  int snd_place = 1;       // place (1 to 4) where the last sound file was found
  Trf_posit* t_posit = nullptr;
  Trf_err* t_err = nullptr;
  GtkStyle* style = nullptr;
  GtkWidget* pWindow = nullptr;
  GtkWidget* hpaned = nullptr;
  GtkWidget* frame1 = nullptr;
  GtkWidget* frame2 = nullptr;
  GtkWidget* vBox1 = nullptr;
  GtkWidget* entry_book = nullptr;
  GtkWidget* scroll_page = nullptr;
  GtkWidget* scroll2_page = nullptr;
  GtkWidget* button_qr = nullptr;
  GtkWidget* button_sound = nullptr;
  GtkWidget* Button1 = nullptr;
  GtkWidget* v_page = nullptr;
  GtkWidget* v2_page = nullptr;
  GtkWidget* text_view = nullptr;
  GtkWidget* lbox2[kCardSlots] = {};
  GtkWidget* wbutton[kCardSlots] = {};
  Trf_string* G_dozevo = nullptr;
  int quit_done = 0;       // 1 once the quit sequence has run (Quit or the window closed)
  GtkWidget* progress_label = nullptr;  // how the drill is going, under the drill row
  std::string special_command;  // the command that built the special lesson (CP1252)
  int typed = 0;           // 1 = answers are typed (the entry under the card pane)
  GtkWidget* typed_entry = nullptr;  // where an answer is typed, shown at a question
};

#endif  // LOMEK_APP_LOMEK_0_H

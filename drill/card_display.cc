// The card pane and the cards: appending lines, drawing the next entry,
// locating it through the generated lesson file and showing its sides.
#include "drill/card_display.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "schedule/error_score.h"
#include "store/gene_file.h"
#include "sound/sndfile_play.h"
#include "store/catalogue.h"
#include "textpane/sound_search.h"
#include "util/accents.h"
#include "util/encoding.h"
#include "util/line_reader.h"
#include "util/stop.h"
#include "util/strings.h"

long g_card_random_seed = -1;

namespace {

// Marks of the two sides of an entry and of the lines a card skips.
constexpr const char* kQuestionMark = "Q>";
constexpr const char* kResponseMark = "R>";
constexpr const char* kEndOfFile = "END_OF_FILE";
constexpr char kEntryHead = '#';
constexpr char kCommentLead = '!';
// Sound references: "<))" name start stop (a range), "<()" name (the
// whole file); "?" name [start stop] goes through both rules.
constexpr char kSoundAnyLead = '?';
constexpr const char* kSoundRangeLead = "<))";
constexpr const char* kSoundWholeLead = "<()";
// The line that ends a side when the last line shown was not blank.
constexpr const char* kSideEndLine = "   ";
// On a head line that does not start an entry, this line counted from the
// head is shown instead.
constexpr int kBadHeadShownLine = 5;

size_t FIRST_NON_BLANK(const std::string& s) { return s.find_first_not_of(' '); }

Trf_card_line CARD_LINE(const std::string& text) {
  Trf_card_line line;
  line.text = text;
  return line;
}

// Reads the line at nc, cut to kCardLineCut characters. False at the end of
// the file or when the stream cannot be positioned (ss then empty).
bool READ_CARD_LINE(FILE* fp, int64_t& nc, std::string& ss, int64_t& nbytes) {
  int64_t got = aln_getline(nc, ss, nbytes, fp);
  if (ss.size() > kCardLineCut) ss.resize(kCardLineCut);
  return got >= 0;
}

// The rank of entry `j` in the ordering `ord` of `n` entries; 1 when it is
// not there (an ordering always lists every entry once).
int RANK_OF(const std::vector<int>& ord, int n, int j) {
  for (int r = 1; r <= n; r++) {
    if (ord[r] == j) return r;
  }
  return 1;
}

// One sound reference of a card line: the name starts at the first
// character from position 1 on that is none of `skip` and ends at the next
// blank. With `range`, two integers must follow the name.
void SOUND_REFERENCE(const std::string& ss, const char* skip, bool range, Trf_book* book,
                     std::vector<Trf_card_line>& out, bool& sound_question) {
  size_t b = ss.find_first_not_of(skip, 1);
  if (b == std::string::npos) return;
  size_t e = ss.find(' ', b);
  std::string name = ss.substr(b, e == std::string::npos ? std::string::npos : e - b);
  Trf_card_line line;
  if (range) {
    std::vector<int64_t> numbers;
    EXTR_N_LINT(2, e == std::string::npos ? std::string_view() : std::string_view(ss).substr(e),
                numbers);
    if (numbers[0] != 2) return;
    line.start = numbers[1];
    line.stop = numbers[2];
  } else {
    line.whole = true;
  }
  line.text = name;
  // The file is looked up under the name as the card pane shows it.
  std::string shown = name;
  DECODE_ACCENTS(shown);
  static int nbyt_snd = static_cast<int>(kLineInitialCapacity);
  if (SEARCH_SND_FILE_NAME(line.sound, nbyt_snd, shown, book) != 0) {
    line.play = true;
    sound_question = true;
  } else {
    LOG_LINE(book->fp_log, FMT("DISPLAY_QR snd_file=%s not found \n", shown.c_str()));
  }
  out.push_back(line);
}

void PLAY_CARD_SOUND(const Trf_card_line& line) {
  std::printf("DISPLAY_QR play %s\n", line.sound.c_str());
  std::fflush(stdout);
  if (line.whole) {
    play_total(line.sound.c_str());
  } else {
    play_range(line.sound.c_str(), line.start, line.stop);
  }
}

}  // namespace

Trf_card_memory& CARD_MEMORY() {
  static Trf_card_memory memory;
  return memory;
}

void HANDLE_PENDING_EVENTS() {
  if (gdk_display_get_default() == nullptr) return;
  while (gtk_events_pending()) gtk_main_iteration();
}

void RELEASE_LESSON_COPY(Trf_book* book) {
  if (book->exfp != 0 && book->fp != nullptr) std::fclose(book->fp);
  book->fp = nullptr;
  book->exfp = 0;
}

void DISPLAY_LINE(std::string& ss, int& tnb_line, int& tlblanc, Trf_book* book) {
  size_t last = ss.find_last_not_of(' ');
  ss.erase(last == std::string::npos ? 0 : last + 1);
  int lblanc = tlblanc;
  if (ss.empty()) {
    lblanc++;
    ss = "  ";
  } else {
    lblanc = 0;
    ss.erase(0, FIRST_NON_BLANK(ss));
    DECODE_ACCENTS(ss);
  }
  // A second blank line in a row is not shown.
  if (lblanc > 1) return;
  if (book->v_page == nullptr) return;
  if (tnb_line < 0 || tnb_line >= kMaxCardLines) return;

  std::string utf8 = UTF8_FROM_CP1252(ss);
  GtkWidget* box = gtk_hbox_new(FALSE, 0);
  GtkWidget* label = gtk_label_new(utf8.c_str());
  gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
  if (book->style != nullptr) gtk_widget_set_style(label, book->style);
  gtk_box_pack_start(GTK_BOX(book->v_page), box, FALSE, FALSE, 0);
  gtk_widget_show(label);
  gtk_widget_show(box);
  book->lbox2[tnb_line] = box;
  book->wbutton[tnb_line] = label;
  tnb_line++;
  tlblanc = lblanc;
}

void SHOW_CARD_LINE(const std::string& text, int& tlblanc, Trf_book* book) {
  std::string line = text;
  DISPLAY_LINE(line, book->nb_line, tlblanc, book);
}

void CLEAR_CARD_PANE(Trf_book* book) {
  // Every slot is looked at, so that no line stays behind even when a
  // caller's count went astray.
  for (int i = 0; i < kMaxCardLines; i++) {
    if (book->wbutton[i] != nullptr) gtk_widget_destroy(book->wbutton[i]);
    if (book->lbox2[i] != nullptr) gtk_widget_destroy(book->lbox2[i]);
    book->wbutton[i] = nullptr;
    book->lbox2[i] = nullptr;
  }
  book->nb_line = 0;
}

bool WHAT_QR(int jcont, std::string& s_alias, Trf_book* book, FILE*& fp, int64_t& add) {
  fp = nullptr;
  Trf_posit* p = book->t_posit;
  FILE* fpg = std::fopen(book->ilesson != 0 ? kGeneFile : kGeneSpecialFile, "rb");
  if (fpg == nullptr) {
    LOG_LINE(book->fp_log, "WHAT_QR unable to open file fpg \n");
    return false;
  }
  std::string ss;
  if (jcont >= 0 && static_cast<size_t>(jcont) < p->posit.size()) {
    int64_t nc = p->posit[jcont];
    int64_t nbytes = kLineInitialCapacity;
    aln_getline(nc, ss, nbytes, fpg);
  }
  std::fclose(fpg);

  size_t star = ss.find('*');
  if (star == std::string::npos) {
    LOG_LINE(book->fp_log, FMT("WHAT_QR no * in ss=%s@@@ \n", ss.c_str()));
    return false;
  }
  size_t end = ss.find(' ', star + 1);
  s_alias = ss.substr(star + 1, end == std::string::npos ? std::string::npos : end - star - 1);
  if (s_alias.size() > kAliasCut) s_alias.resize(kAliasCut);
  std::string rest = end == std::string::npos ? std::string() : ss.substr(end);
  std::vector<int64_t> numbers;
  EXTR_N_LINT(1, rest, numbers);
  if (numbers[0] != 1) {
    LOG_LINE(book->fp_log, FMT("WHAT_QR  ss=%s@@@ \n", ss.c_str()));
    LOG_LINE(book->fp_log, FMT("WHAT_QR no i_extracted in stp=%s@@@ \n", rest.c_str()));
    return false;
  }
  add = numbers[1];

  int num = NUM_FROM_ALIAS(s_alias, book->G_dozevo);
  if (num < 0) {
    STOP_PROCESS_LOG(kExitAlias, FMT("WHAT_QR not existing s_alias=%s@@@ \n", s_alias.c_str()),
                     book->fp_log);
  }
  std::optional<std::string> copy = S_CPY_LESSON_FROM_NUM(num, book->G_dozevo);
  if (copy) fp = std::fopen(copy->c_str(), "rb");
  book->fp = fp;
  book->exfp = fp != nullptr ? 1 : 0;

  std::optional<std::string> lesson = S_LESSON_FROM_NUM(num, book->G_dozevo);
  std::optional<std::string> dir = lesson ? PATH_FROM_STRING_FILE(*lesson) : std::nullopt;
  if (dir) {
    if (static_cast<int>(dir->size()) > book->lenmx_path_of_lesson) {
      book->lenmx_path_of_lesson = static_cast<int>(dir->size()) + kPathOfLessonGrowth;
      book->path_of_lesson.reserve(book->lenmx_path_of_lesson + kArraySpare);
    }
    book->path_of_lesson = *dir;
  }
  return true;
}

void CHOOSE_CARD(Trf_book* book, bool& first_run, int64_t& errmx) {
  Trf_card_memory& mem = CARD_MEMORY();
  Trf_posit* p = book->t_posit;
  const int n = p->nb_posit;
  const bool qr = book->sens_qr == kSensQR;
  const std::vector<int>& ord = qr ? p->QRord_posit : p->RQord_posit;
  const std::vector<int64_t>& err = qr ? p->QRcum_err : p->RQcum_err;
  std::vector<int>& nevez = p->elem_nevez;

  if (book->start_lesson == 2) {
    // First question of the drill.
    nevez[0] = 0;
    std::srand(static_cast<unsigned>(g_card_random_seed < 0 ? std::time(nullptr) : g_card_random_seed));
    mem.nb = std::min(kSecondRunWindow, n);
    mem.km = 1;
    mem.nbi = 0;
  }

  // Undone and skipped answers since the last question give their questions
  // back to the count; the entries never answered in this drill decide it
  // while there are any.
  if (nevez[0] < 0) mem.nbi += nevez[0];
  int k = mem.km;
  if (mem.km > 0) {
    k = 0;
    for (int i = 1; i <= n; i++) {
      if (nevez[i] == 0) k++;
    }
    mem.km = k;
  }
  mem.nbi++;
  nevez[0] = 0;
  if (k > 0) mem.nbi = n + 1 - k;
  first_run = mem.nbi <= n;

  int rank = 1;
  int jcont = ord[1];
  errmx = err[jcont];
  if (n > 1) {
    auto recent = [&](int j) { return j == mem.mjcont || j == mem.mj1cont; };
    if (!(err[jcont] < 0 && !recent(jcont))) {
      for (int draw = 0; draw < kMaxDraws; draw++) {
        int w = first_run ? n + 1 - mem.nbi : mem.nb;
        w = std::max(1, std::min(w, n));
        int r = std::rand() % w + 1;
        bool accepted;
        if (first_run) {
          // The r-th entry not yet answered, in entry-number order.
          jcont = n;
          int count = 0;
          for (int i = 1; i <= n; i++) {
            if (nevez[i] == 0 && ++count == r) {
              jcont = i;
              break;
            }
          }
          rank = RANK_OF(ord, n, jcont);
          accepted = w == 1 || (w == 2 && jcont != mem.mjcont) || (w > 2 && !recent(jcont));
        } else {
          jcont = ord[r];
          rank = r;
          accepted = (n == 2 && jcont != mem.mjcont) || (n > 2 && !recent(jcont));
        }
        if (accepted) break;
      }
    }
    // Known cards do not come back to back for ever: after kMaxZeroCards of
    // error 0, the top of the ordering is asked.
    if (err[jcont] == 0) {
      if (++mem.nb_zero > kMaxZeroCards) {
        rank = 1;
        jcont = ord[1];
        errmx = err[jcont];
        mem.nb_zero = 0;
      }
    } else {
      mem.nb_zero = 0;
    }
    mem.mj1cont = mem.mjcont;
    mem.mjcont = jcont;
  }
  mem.jcont = jcont;
  book->QR_no = jcont;
  book->QR_order = rank;
}

std::vector<Trf_card_line> READ_CARD_SIDE(FILE* fp, int istate, int64_t add, Trf_book* book) {
  std::vector<Trf_card_line> out;
  Trf_card_memory& mem = CARD_MEMORY();
  int64_t nc = add;
  int64_t nbytes = kLineInitialCapacity;
  std::string ss;
  if (aln_getline(nc, ss, nbytes, fp) == kGetlineBadSeek) {
    LOG_LINE(book->fp_log, "DISPLAY_QR error 1 lecture \n");
    return out;
  }
  if (ss.size() > kCardLineCut) ss.resize(kCardLineCut);
  size_t i = FIRST_NON_BLANK(ss);
  if (i == std::string::npos || ss[i] != kEntryHead) {
    LOG_LINE(book->fp_log, "DISPLAY_QR error 2 lecture \n");
    for (int line = 2; line <= kBadHeadShownLine; line++) READ_CARD_LINE(fp, nc, ss, nbytes);
    out.push_back(CARD_LINE(ss));
    return out;
  }

  // The count shown after a sound question: the first "Q" after the first
  // "*" of the head, when a number follows it.
  int nb_q = 1;
  size_t star = ss.find('*');
  size_t q = star == std::string::npos ? std::string::npos : ss.find('Q', star + 1);
  if (q != std::string::npos) {
    std::vector<int64_t> numbers;
    EXTR_N_LINT(1, std::string_view(ss).substr(q + 1), numbers);
    if (numbers[0] == 1) nb_q = static_cast<int>(numbers[1]);
  }

  const bool question = book->state != 2;
  std::string marker = istate == 1 ? kQuestionMark : kResponseMark;
  if (question) {
    mem.wq = 0;
  } else if (istate == 2 && mem.wq == 0) {
    // The question was its sound: the written side comes first now.
    marker = kQuestionMark;
  }

  // First pass: up to the line holding the marker, playing the sound
  // references met on the way.
  const bool honour_sound = book->sound == 1 && istate == 1;
  bool sound_question = false;
  size_t at;
  for (;;) {
    if (!READ_CARD_LINE(fp, nc, ss, nbytes) || ss.find(kEndOfFile) != std::string::npos) {
      LOG_LINE(book->fp_log, "DISPLAY_QR error 3 lecture \n");
      return out;
    }
    i = FIRST_NON_BLANK(ss);
    if (i != std::string::npos && ss[i] == kCommentLead) continue;
    if (honour_sound) {
      bool any = !ss.empty() && ss[0] == kSoundAnyLead;
      if (any || ss.compare(0, 3, kSoundRangeLead) == 0) {
        SOUND_REFERENCE(ss, " <)", true, book, out, sound_question);
      }
      if (any || ss.compare(0, 3, kSoundWholeLead) == 0) {
        SOUND_REFERENCE(ss, " <()", false, book, out, sound_question);
      }
    }
    at = ss.find(marker);
    if (at != std::string::npos) break;
  }

  if (question) {
    if (sound_question) {
      if (nb_q > 1) out.push_back(CARD_LINE(FMT("(%d)", nb_q)));
      return out;
    }
    mem.wq = 1;
  }
  out.push_back(CARD_LINE(ss.substr(at + 2)));

  // Second pass: the lines of the side, up to the other side (or, after a
  // sound question, through every further side) or the next entry.
  while (READ_CARD_LINE(fp, nc, ss, nbytes)) {
    if (ss.find(kEndOfFile) != std::string::npos) break;
    i = FIRST_NON_BLANK(ss);
    if (i == std::string::npos) {
      out.push_back(CARD_LINE(std::string()));
      continue;
    }
    if (ss[i] == kEntryHead) break;
    if (ss[i] == kCommentLead) continue;
    if (ss.compare(i, 2, kQuestionMark) == 0 || ss.compare(i, 2, kResponseMark) == 0) {
      if (mem.wq != 0) break;
      out.push_back(CARD_LINE(kSideEndLine));
      out.push_back(CARD_LINE(ss.substr(i + 2)));
      continue;
    }
    out.push_back(CARD_LINE(ss.substr(i)));
  }
  return out;
}

void DISPLAY_QR(FILE* fp, int istate, int& tnb_line, int64_t add, Trf_book* book) {
  int lblanc = 0;
  for (const Trf_card_line& line : READ_CARD_SIDE(fp, istate, add, book)) {
    std::string text = line.text;
    DISPLAY_LINE(text, tnb_line, lblanc, book);
    if (line.play) {
      // The name is on screen before the sound plays.
      if (book->v_page != nullptr) {
        gtk_widget_show(book->v_page);
        gdk_window_process_all_updates();
      }
      PLAY_CARD_SOUND(line);
    }
  }
  if (lblanc == 0) {
    std::string end = kSideEndLine;
    DISPLAY_LINE(end, tnb_line, lblanc, book);
  }
}

void DISPLAY_ARTICLE(Trf_book* book) {
  if (book->v_page == nullptr) {
    STOP_PROCESS_LOG(kExitData, "DISPLAY_ARTICLE v_page= NULL error \n", book->fp_log);
  }
  Trf_card_memory& mem = CARD_MEMORY();
  Trf_posit* p = book->t_posit;
  int nb_line = book->nb_line;
  int lblanc = 0;
  auto show = [&](const std::string& text) {
    std::string line = text;
    DISPLAY_LINE(line, nb_line, lblanc, book);
  };
  auto stop_without_copy = [&]() {
    STOP_PROCESS_LOG(kExitData2, " DISPLAY_ARTICLE fp = NULL Lesson not found stop ! \n",
                     book->fp_log);
  };

  if (book->state != 2) {
    if (p->nb_posit < 1) return;
    if (book->sound != mem.sound_mem) {
      mem.sound_mem = book->sound;
      show(book->sound == 1 ? "Sound is ON now " : "Sound is OFF now ");
      show("  ");
    }
    bool first_run = true;
    int64_t errmx = 0;
    CHOOSE_CARD(book, first_run, errmx);
    const int j = mem.jcont;
    const bool qr = book->sens_qr == kSensQR;

    RELEASE_LESSON_COPY(book);
    std::string alias;
    FILE* fp = nullptr;
    int64_t add = 0;
    WHAT_QR(j, alias, book, fp, add);
    if (fp == nullptr) stop_without_copy();
    mem.fp = fp;
    mem.add = add;

    const std::vector<int>& ord = qr ? p->QRord_posit : p->RQord_posit;
    const std::vector<int64_t>& err = qr ? p->QRcum_err : p->RQcum_err;
    const long err_j = static_cast<long>(err[j]);
    if (book->start_lesson == 2) {
      show(FMT("  %d  words in lesson  %d mn=%ld mx=%ld ", p->nb_posit, book->ilesson,
               static_cast<long>(err[ord[p->nb_posit]]), static_cast<long>(errmx)));
    }
    show(qr ? FMT("Question  %d   lesson=%s   err=%ld   mx=%ld ", j, alias.c_str(), err_j,
                  static_cast<long>(errmx))
            : FMT("Response  %d   lesson=%s   err=%ld   mx=%ld ", j, alias.c_str(), err_j,
                  static_cast<long>(errmx)));
    if (err_j > errmx) VERIF_CLASSMENT(book);
    int d_ok = static_cast<int>(qr ? p->QRcum_nb[j] - p->QRcum_nb0[j] : p->RQcum_nb[j] - p->RQcum_nb0[j]);
    int d_nok =
        static_cast<int>(qr ? p->QRcum_nok[j] - p->QRcum_nok0[j] : p->RQcum_nok[j] - p->RQcum_nok0[j]);
    show(first_run ? FMT(" first run, d_ok=%d   d_nok=%d ", d_ok, d_nok)
                   : FMT(" second run, d_ok=%d   d_nok=%d ", d_ok, d_nok));
    show("  ");
    book->sens_qrm = book->sens_qr;
    DISPLAY_QR(fp, qr ? 1 : 2, nb_line, add, book);
    show(kCardSeparator);
  } else {
    const bool qr = book->sens_qrm == kSensQR;
    show(qr ? FMT("Response  %d ", book->QR_no) : FMT("Question  %d ", book->QR_no));
    show("  ");
    // The copy opened for the question, unless something closed it since.
    if (mem.fp == nullptr || book->fp != mem.fp || book->exfp == 0) {
      RELEASE_LESSON_COPY(book);
      std::string alias;
      FILE* fp = nullptr;
      int64_t add = 0;
      WHAT_QR(book->QR_no, alias, book, fp, add);
      if (fp == nullptr) stop_without_copy();
      mem.fp = fp;
      mem.add = add;
    }
    DISPLAY_QR(mem.fp, qr ? 2 : 1, nb_line, mem.add, book);
  }
  gtk_widget_show(book->v_page);
  book->nb_line = nb_line;
}

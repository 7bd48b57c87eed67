// Locating a card's entry in its lesson copy and reading one of its sides:
// the sound references met before the side, the side's lines, the end of
// the side.
#include "drill/card_side.h"

#include <optional>

#include "drill/card_memory.h"
#include "store/catalogue.h"
#include "store/entry_line.h"
#include "store/gene_file.h"
#include "store/lesson_lines.h"
#include "textpane/sound_search.h"
#include "util/accents.h"
#include "util/line_reader.h"
#include "util/stop.h"
#include "util/strings.h"
#include "util/i18n.h"

namespace {

// A line whose first non-blank character is this ends the entry (the
// kinds of line of a lesson: store/lesson_lines.h).
constexpr char kEntryHead = '#';
// "Q>" and "R>", the markers of the two sides, are both this long.
constexpr size_t kSideMarkerLength = kQuestionMarker.size();
static_assert(kResponseMarker.size() == kSideMarkerLength, "both side markers have one length");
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
bool READ_CARD_LINE(FILE* fp, int64_t& nc, std::string& ss) {
  int64_t got = aln_getline(nc, ss, fp);
  if (ss.size() > kCardLineCut) ss.resize(kCardLineCut);
  return got >= 0;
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
  line.sound_reference = true;
  // The file is looked up under the name as the card pane shows it.
  std::string shown = name;
  DECODE_ACCENTS(shown);
  if (SEARCH_SND_FILE_NAME(line.sound, shown, book) != 0) {
    line.play = true;
    sound_question = true;
  } else {
    LOG_LINE(book->fp_log, FMT("DISPLAY_QR snd_file=%s not found \n", shown.c_str()));
  }
  out.push_back(line);
}

// The count shown after a sound question: the number after the first "Q"
// that follows the first "*" of the head line; 1 without one.
int QUESTION_COUNT(const std::string& head) {
  size_t star = head.find('*');
  size_t q = star == std::string::npos ? std::string::npos : head.find('Q', star + 1);
  if (q == std::string::npos) return 1;
  std::vector<int64_t> numbers;
  EXTR_N_LINT(1, std::string_view(head).substr(q + 1), numbers);
  return numbers[0] == 1 ? static_cast<int>(numbers[1]) : 1;
}

// The sound references of the sound line `ss` before a side: "<))" name
// start stop (a range), "<()" name (the whole file); "?" name [start stop]
// goes through both rules.
void SOUND_REFERENCES_OF(const std::string& ss, Trf_book* book, std::vector<Trf_card_line>& out,
                         bool& sound_question) {
  if (IS_SOUND_RANGE_LINE(ss)) SOUND_REFERENCE(ss, " <)", true, book, out, sound_question);
  if (IS_WHOLE_SOUND_LINE(ss)) SOUND_REFERENCE(ss, " <()", false, book, out, sound_question);
}

// The lines after the marker line: up to the other side (or, after a
// sound question, through every further side) or the next entry.
void SIDE_LINES(FILE* fp, int64_t& nc, std::string& ss, bool every_side,
                std::vector<Trf_card_line>& out) {
  while (READ_CARD_LINE(fp, nc, ss)) {
    if (IS_END_LINE(ss)) break;
    size_t i = FIRST_NON_BLANK(ss);
    if (i == std::string::npos) {
      out.push_back(CARD_LINE(std::string()));
      continue;
    }
    if (ss[i] == kEntryHead) break;
    if (IS_COMMENT_LINE(ss)) continue;
    // A side begins here: its marker stands first on the line.
    if (ss.compare(i, kSideMarkerLength, kQuestionMarker) == 0 ||
        ss.compare(i, kSideMarkerLength, kResponseMarker) == 0) {
      if (!every_side) break;
      out.push_back(CARD_LINE(kSideEndLine));
      out.push_back(CARD_LINE(ss.substr(i + kSideMarkerLength)));
      continue;
    }
    out.push_back(CARD_LINE(ss.substr(i)));
  }
}

}  // namespace

int ASKED_SIDE(int sens_qr) { return sens_qr == kSensQR ? kQuestionSide : kResponseSide; }
int ANSWER_SIDE(int sens_qr) { return sens_qr == kSensQR ? kResponseSide : kQuestionSide; }

void RELEASE_LESSON_COPY(Trf_book* book) {
  if (book->exfp != 0 && book->fp != nullptr) std::fclose(book->fp);
  book->fp = nullptr;
  book->exfp = 0;
}

bool WHAT_QR(int jcont, std::string& s_alias, Trf_book* book, FILE*& fp, int64_t& add) {
  fp = nullptr;
  Trf_posit* p = book->t_posit;
  FILE* fpg = std::fopen(GENE_FILE_OF(book->ilesson), "rb");
  if (fpg == nullptr) {
    LOG_LINE(book->fp_log, "WHAT_QR unable to open file fpg \n");
    return false;
  }
  std::string ss;
  if (jcont >= 0 && static_cast<size_t>(jcont) < p->posit.size()) {
    int64_t nc = p->posit[jcont];
    aln_getline(nc, ss, fpg);
  }
  std::fclose(fpg);

  Trf_entry_line parts;
  if (!PARSE_ENTRY_LINE(ss, parts)) {
    LOG_LINE(book->fp_log, FMT("WHAT_QR no * in ss=%s@@@ \n", ss.c_str()));
    return false;
  }
  s_alias.assign(parts.alias.substr(0, kAliasCut));
  if (!parts.position) {
    // What follows the alias, from the blank that ends it.
    const size_t rest = static_cast<size_t>(parts.alias.data() - ss.data()) + parts.alias.size();
    LOG_LINE(book->fp_log, FMT("WHAT_QR  ss=%s@@@ \n", ss.c_str()));
    LOG_LINE(book->fp_log, FMT("WHAT_QR no i_extracted in stp=%s@@@ \n", ss.substr(rest).c_str()));
    return false;
  }
  add = *parts.position;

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

std::vector<Trf_card_line> READ_CARD_SIDE(FILE* fp, int istate, int64_t add, Trf_book* book,
                                          const Trf_sound_check& playable) {
  std::vector<Trf_card_line> out;
  Trf_card_memory& mem = CARD_MEMORY();
  int64_t nc = add;
  std::string ss;
  if (aln_getline(nc, ss, fp) == kGetlineBadSeek) {
    LOG_LINE(book->fp_log, "DISPLAY_QR error 1 lecture \n");
    return out;
  }
  if (ss.size() > kCardLineCut) ss.resize(kCardLineCut);
  size_t i = FIRST_NON_BLANK(ss);
  if (i == std::string::npos || ss[i] != kEntryHead) {
    LOG_LINE(book->fp_log, "DISPLAY_QR error 2 lecture \n");
    for (int line = 2; line <= kBadHeadShownLine; line++) READ_CARD_LINE(fp, nc, ss);
    out.push_back(CARD_LINE(ss));
    return out;
  }
  const int nb_q = QUESTION_COUNT(ss);

  const bool question = book->state != kCardResponse;
  // The side shown is the one whose marker, "Q>" or "R>", is searched.
  bool question_side = istate == kQuestionSide;
  if (question) {
    mem.wq = 0;
  } else if (istate == kResponseSide && mem.wq == 0) {
    // The question was its sound: the written side comes first now.
    question_side = true;
  }

  // First pass: up to the line holding the marker, within the entry,
  // playing the sound references met on the way.
  const bool honour_sound = book->sound == 1 && istate == kQuestionSide;
  bool sound_question = false;
  bool found = false;
  size_t at = 0;
  while (READ_CARD_LINE(fp, nc, ss) && !IS_END_LINE(ss)) {
    i = FIRST_NON_BLANK(ss);
    // The next head line ends the entry: its sides belong to another card.
    if (i != std::string::npos && ss[i] == kEntryHead) break;
    if (IS_COMMENT_LINE(ss)) continue;
    if (honour_sound && IS_SOUND_LINE(ss)) SOUND_REFERENCES_OF(ss, book, out, sound_question);
    if (question_side ? IS_QUESTION_LINE(ss) : IS_RESPONSE_LINE(ss)) {
      at = ss.find(question_side ? kQuestionMarker : kResponseMarker);
      found = true;
      break;
    }
  }

  // A sound that cannot be played leaves the side as with sound off; so far
  // `out` holds only the names of the sound references.
  if (sound_question && playable) {
    for (const Trf_card_line& line : out) {
      if (line.play && !playable(line)) {
        out.clear();
        sound_question = false;
        break;
      }
    }
  }

  if (!found) {
    LOG_LINE(book->fp_log, "DISPLAY_QR error 3 lecture \n");
    out.push_back(CARD_LINE(question_side ? CP_(kNoQuestionLine) : CP_(kNoResponseLine)));
    // The response then shows its own side, whatever the question played.
    if (question) mem.wq = 1;
    return out;
  }

  if (question) {
    if (sound_question) {
      if (nb_q > 1) out.push_back(CARD_LINE(FMT("(%d)", nb_q)));
      return out;
    }
    mem.wq = 1;
  }
  out.push_back(CARD_LINE(ss.substr(at + kSideMarkerLength)));
  SIDE_LINES(fp, nc, ss, mem.wq == 0, out);
  out.push_back(CARD_LINE(kSideEndLine));
  return out;
}

// Reading the lesson text of the text pane from the lesson copy.
#include "textpane/lesson_text.h"

#include <cstdio>

#include "store/catalogue.h"
#include "store/lesson_lines.h"
#include "textpane/label_table.h"
#include "util/accents.h"
#include "util/line_reader.h"
#include "util/stop.h"

namespace {

bool contains(const std::string& ss, const char* mark) { return ss.find(mark) != std::string::npos; }

// `ss` from its first to its last non-blank character.
std::string trimmed(const std::string& ss) {
  // Only blanks are trimmed. A text of blanks alone has no first position, so it returns early
  // with an empty text before the subtraction below.
  size_t b = ss.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  size_t e = ss.find_last_not_of(' ');
  return ss.substr(b, e - b + 1);
}

// The pending paragraph and the pieces put out so far.
struct Layout {
  std::vector<Trf_text_piece>& pieces;
  std::string pending;
  int blanks = 0;  // consecutive blank lines

  // Adjacent text grows the last piece, and a new text piece starts only at the beginning or after
  // a button. The four header lines and the paragraphs up to the first button thus form one piece.
  void text(const std::string& t) {
    if (!pieces.empty() && !pieces.back().button) {
      pieces.back().text += t;
    } else {
      pieces.push_back({false, t});
    }
  }
  // Even an empty paragraph gives a line.
  void put_out() {
    text(pending + "\n");
    pending.clear();
  }
  void button(const std::string& label) { pieces.push_back({true, label}); }
};

// Lays out the text block whose opening line `nc` is past; `lines` counts
// the lines read so far, the opening line included.
void lay_out_block(int64_t& nc, int lines, FILE* fp, Trf_book* book, Layout& out) {
  // The loop holds at most one open paragraph in out.pending. Whatever ends a paragraph puts it
  // out before adding its own piece, which keeps the pieces in source order.
  std::string ss;
  for (;;) {
    if (lines >= kTextMaxLines) {
      if (!out.pending.empty()) out.put_out();
      return;
    }
    ++lines;
    if (aln_getline(nc, ss, fp) < 0 || IS_END_LINE(ss)) {
      if (!out.pending.empty()) out.put_out();
      return;
    }
    // Tabs turn into blanks here, so the tests below need to look for ' ' alone.
    DECODE1_ACCENTS(ss);
    if (IS_TEXT_BLOCK_LINE(ss)) {
      out.put_out();
      return;
    }
    if (contains(ss, kLabelSectionStart)) {
      out.put_out();
      // The call moves `nc` past the section, so the next read goes on behind it. The section's
      // own lines are not added to `lines`, and `blanks` keeps its value across it.
      EXTRACT_LABEL_BUTTONS(nc, ss, fp, book);
      continue;
    }
    size_t first = ss.find_first_not_of(' ');
    if (first != std::string::npos) {
      char c = ss[first];
      if (c == '.' || c == '<' || (c >= '0' && c <= '9')) {
        out.put_out();
        // The mark becomes a blank instead of being erased, so a label after it is still
        // recognised below. A line holding just "." then counts as blank: after the text "abc" it
        // gives "abc\n" and an empty line.
        if (c == '.') ss[first] = ' ';
      } else if (c == ',') {
        ss[first] = ' ';
      }
    }
    int i0 = -1;
    int i1 = -1;
    if (PERHAPS_BUTTON(ss, i0, i1) == 1) {
      out.put_out();
      out.button(ss.substr(static_cast<size_t>(i0), static_cast<size_t>(i1 - i0 + 1)));
      // The rest keeps the blank that parts it from the button.
      size_t last = ss.find_last_not_of(' ');
      size_t from = static_cast<size_t>(i1) + 1;
      // For "A>1 Listen." i0 is 0 and i1 is 2, so `from` is 3, `last` is 10 and the rest is the 8
      // characters " Listen.". For "A>1" alone `last` is 2, below `from`, and the paragraph starts
      // empty.
      out.pending = last != std::string::npos && last >= from ? ss.substr(from, last - from + 1) : "";
      out.blanks = 0;
      continue;
    }
    if (ss.find_first_not_of(' ') == std::string::npos) {
      ++out.blanks;
      if (out.blanks == 1) {
        out.put_out();
      } else {
        // Nothing is pending here, as the first blank line of the run has put it out. "abc" and
        // three blank lines give "abc\n" and twice this line.
        out.text(kBlankRunLine);
      }
      continue;
    }
    out.blanks = 0;
    if (!out.pending.empty()) out.pending += ' ';
    out.pending += trimmed(ss);
  }
}

}  // namespace

bool READ_LESSON_TEXT(Trf_book* book, std::vector<Trf_text_piece>& pieces) {
  pieces.clear();
  if (book->ilesson < 1 || book->ilesson > book->nbt_lesson) return false;

  std::string copy = S_CPY_LESSON_FROM_NUM(book->ilesson, book->G_dozevo).value_or("");
  FILE* fp = nullptr;
  FILE* own = nullptr;
  bool fp_open = book->exfp != 0 && book->fp != nullptr;
  // An open fp may belong to another lesson's card, so it is compared with this lesson's copy
  // before use.
  if (fp_open && SAME_OPEN_FILE(book->fp, copy)) {
    fp = book->fp;
  } else {
    FILE* opened = copy.empty() ? nullptr : std::fopen(copy.c_str(), "r");
    if (opened == nullptr) {
      LOG_LINE(book->fp_log, FMT("CHECK_CORR_DBASE cannot open file=%s \n", copy.c_str()));
      return false;
    }
    if (static_cast<int>(copy.size()) > book->lenmx_str_lessons) {
      // With a limit of 100, a path of 120 characters raises it to 150; one of exactly 100 leaves
      // it.
      book->lenmx_str_lessons = static_cast<int>(copy.size()) + kLessonsSlack;
    }
    book->lessons = copy;
    if (fp_open) {
      own = opened;
    } else {
      book->fp = opened;
      book->exfp = 1;
    }
    fp = opened;
  }

  std::string lesson = S_LESSON_FROM_NUM(book->ilesson, book->G_dozevo).value_or("");
  if (std::optional<std::string> dir = PATH_FROM_STRING_FILE(lesson)) {
    if (static_cast<int>(dir->size()) > book->lenmx_path_of_lesson) {
      book->lenmx_path_of_lesson = static_cast<int>(dir->size()) + kPathOfLessonSlack;
    }
    book->path_of_lesson = *dir;
  }

  // The table will describe the label sections of this text alone.
  book->s_label.reset();
  book->nc_label.clear();
  book->label_copy = copy;

  Layout out{pieces, std::string(), 0};
  out.text(std::string(kHeadLessonFile) + lesson + "\n");
  out.text(" \n");
  out.text(std::string(kHeadLessonCopy) + book->lessons + "\n");
  out.text(" \n");

  std::string ss;
  int64_t nc = 0;
  for (int lines = 1; lines <= kTextMaxLines; ++lines) {
    if (aln_getline(nc, ss, fp) < 0 || IS_END_LINE(ss)) break;
    if (IS_TEXT_BLOCK_LINE(ss)) {
      lay_out_block(nc, lines, fp, book, out);
      break;
    }
  }
  // Only a stream opened for this call is closed; one stored in book->fp stays open for later
  // reads.
  if (own != nullptr) std::fclose(own);
  std::printf("READ_LESSON_TEXT lesson %d: %zu pieces\n", book->ilesson, pieces.size());
  return true;
}

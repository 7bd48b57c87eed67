// The card pane's lines: one label in a box per line, kept in the book's
// lbox2 and wbutton slots so that the pane can be cleared.
#include "drill/card_pane.h"

#include <gtk/gtk.h>

#include "util/accents.h"
#include "util/encoding.h"

namespace {
// What the pane shows for a blank line.
constexpr const char* kShownBlankLine = "  ";
}  // namespace

void HANDLE_PENDING_EVENTS() {
  if (gdk_display_get_default() == nullptr) return;
  while (gtk_events_pending()) gtk_main_iteration();
}

void DISPLAY_LINE(std::string& ss, int& tnb_line, int& tlblanc, Trf_book* book) {
  size_t last = ss.find_last_not_of(' ');
  ss.erase(last == std::string::npos ? 0 : last + 1);
  int lblanc = tlblanc;
  if (ss.empty()) {
    lblanc++;
    ss = kShownBlankLine;
  } else {
    lblanc = 0;
    ss.erase(0, ss.find_first_not_of(' '));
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

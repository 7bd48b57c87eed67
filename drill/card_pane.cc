// The card pane's lines: one label in a box per line, kept in the book's
// lbox2 and wbutton slots so that the pane can be cleared; their look, and
// their wrapping at the pane's width.
#include "drill/card_pane.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "util/accents.h"
#include "util/encoding.h"

namespace {
// What the pane shows for a blank line.
constexpr const char* kShownBlankLine = "  ";
// Key under which the pane keeps the width its lines wrap at.
constexpr const char* kLineWidthKey = "lomek-line-width";

// A new attribute list for a line of `look`, or nullptr when it needs none.
PangoAttrList* LINE_ATTRIBUTES(Card_line_look look) {
  if (look == Card_line_look::bookkeeping) {
    PangoAttrList* list = pango_attr_list_new();
    pango_attr_list_insert(list, pango_attr_scale_new(kBookkeepingScale));
    pango_attr_list_insert(list, pango_attr_foreground_new(kBookkeepingGrey, kBookkeepingGrey, kBookkeepingGrey));
    return list;
  }
  if (look == Card_line_look::side_asked) {
    PangoAttrList* list = pango_attr_list_new();
    pango_attr_list_insert(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    return list;
  }
  return nullptr;
}

// A label that wraps at `width` pixels: GTK 2 wraps a label at the width
// asked for it, not at the width it is given.
void WRAP_LINE_AT(GtkWidget* label, int width) {
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  gtk_widget_set_size_request(label, width, -1);
}

// "size-allocate" of the pane's viewport, after its own handler: the lines
// wrap at the width the viewport shows, less the pane's margins. Lines that
// asked for the old width would hold the pane wide, so every line follows.
void cback_card_pane_width(GtkWidget* viewport, GtkAllocation* allocation, gpointer data) {
  (void)allocation;
  Trf_book* book = static_cast<Trf_book*>(data);
  if (book->v_page == nullptr) return;
  GtkAdjustment* h = gtk_viewport_get_hadjustment(GTK_VIEWPORT(viewport));
  if (h == nullptr) return;
  const int shown = static_cast<int>(gtk_adjustment_get_page_size(h));
  const int border = static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(book->v_page)));
  const int width = std::max(kMinLineWidth, shown - 2 * border);
  if (shown <= 1 || width == CARD_LINE_WIDTH(book)) return;
  g_object_set_data(G_OBJECT(book->v_page), kLineWidthKey, GINT_TO_POINTER(width));
  for (int i = 0; i < kMaxCardLines; i++) {
    if (book->wbutton[i] != nullptr) WRAP_LINE_AT(book->wbutton[i], width);
  }
}

}  // namespace

void HANDLE_PENDING_EVENTS() {
  if (gdk_display_get_default() == nullptr) return;
  while (gtk_events_pending()) gtk_main_iteration();
}

void DISPLAY_LINE(std::string& ss, int& tnb_line, int& tlblanc, Trf_book* book, Card_line_look look) {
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
  ADD_PANE_LABEL(gtk_label_new(utf8.c_str()), tnb_line, book, look);
  tlblanc = lblanc;
}

void DISPLAY_MARKUP_LINE(const std::string& markup, int& tnb_line, Trf_book* book, Card_line_look look) {
  if (book->v_page == nullptr) return;
  if (tnb_line < 0 || tnb_line >= kMaxCardLines) return;
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_markup(GTK_LABEL(label), markup.c_str());
  ADD_PANE_LABEL(label, tnb_line, book, look);
}

void ADD_PANE_LABEL(GtkWidget* label, int& tnb_line, Trf_book* book, Card_line_look look) {
  GtkWidget* box = gtk_hbox_new(FALSE, 0);
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.5f);
  if (PangoAttrList* attributes = LINE_ATTRIBUTES(look)) {
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
  }
  const int width = CARD_LINE_WIDTH(book);
  if (width > 0) WRAP_LINE_AT(label, width);
  gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
  if (book->style != nullptr) gtk_widget_set_style(label, book->style);
  gtk_box_pack_start(GTK_BOX(book->v_page), box, FALSE, FALSE, 0);
  gtk_widget_show(label);
  gtk_widget_show(box);
  book->lbox2[tnb_line] = box;
  book->wbutton[tnb_line] = label;
  tnb_line++;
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

void SET_UP_CARD_PANE(Trf_book* book) {
  if (book->v_page == nullptr) return;
  gtk_container_set_border_width(GTK_CONTAINER(book->v_page), kCardPaneMargin);
  GtkWidget* viewport = gtk_widget_get_parent(book->v_page);
  if (viewport == nullptr || !GTK_IS_VIEWPORT(viewport)) return;
  g_signal_connect_after(G_OBJECT(viewport), "size-allocate", G_CALLBACK(cback_card_pane_width), book);
}

int CARD_LINE_WIDTH(const Trf_book* book) {
  if (book->v_page == nullptr) return 0;
  return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(book->v_page), kLineWidthKey));
}

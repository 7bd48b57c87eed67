// The text pane's widgets, the lesson text put into them, and the handlers
// of its buttons.
#include "textpane/text_pane.h"

#include <cstdio>
#include <vector>

#include "sound/sndfile_play.h"
#include "textpane/button_tips.h"
#include "textpane/label_table.h"
#include "textpane/lesson_text.h"
#include "util/encoding.h"
#include "util/i18n.h"

namespace {

GtkTextBuffer* pane_buffer(Trf_book* book) {
  // There is no view until MAKE_TEXT_PANE has run, and callers then do nothing. The buffer belongs
  // to the view, so callers must not unref it.
  if (book->text_view == nullptr) return nullptr;
  return gtk_text_view_get_buffer(GTK_TEXT_VIEW(book->text_view));
}

void insert_text(GtkTextBuffer* buffer, const std::string& cp1252) {
  std::string utf8 = UTF8_FROM_CP1252(cp1252);
  // Each insertion invalidates earlier iterators, so the end is fetched anew every time.
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  // The length is in bytes, not characters: e acute is one byte in CP1252 but two in UTF-8.
  gtk_text_buffer_insert(buffer, &end, utf8.c_str(), static_cast<gint>(utf8.size()));
}

// What the sound button of `label` plays, named from its label section
// (no file is looked up: the tooltip costs a few lines of the copy).
std::string SOUND_TIP_OF(const std::string& label, Trf_book* book) {
  std::vector<Trf_tip_range> tip;
  for (const Trf_sound_range& range : LABEL_RANGES_LISTED(label, book)) {
    tip.push_back({UTF8_FROM_CP1252(range.name), static_cast<long long>(range.start),
                   static_cast<long long>(range.stop)});
  }
  return SOUND_BUTTON_TIP(tip);
}

void insert_button(Trf_book* book, GtkTextBuffer* buffer, const std::string& label) {
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  // The anchor takes up a place in the buffer like a character, so text inserted later at the end
  // follows the button.
  GtkTextChildAnchor* anchor = gtk_text_buffer_create_child_anchor(buffer, &end);
  GtkWidget* button = gtk_button_new_with_label(UTF8_FROM_CP1252(label).c_str());
  // The button gets its own copy, since `label` refers to a piece that is gone once DISPLAY_TEXT
  // returns. It stays in CP1252, the encoding of the label table, and not in the UTF-8 shown on
  // the button.
  g_object_set_data_full(G_OBJECT(button), kButtonLabelKey, g_strdup(label.c_str()), g_free);
  g_signal_connect(G_OBJECT(button), "clicked", G_CALLBACK(cback_button), book);
  // The whole text has been read before the first button is made, so a label is known here even
  // when its section comes after its line in the lesson.
  if (WHAT_BUTTON(label, book) != 0) gtk_widget_set_name(button, kKnownLabelStyle);
  gtk_widget_set_tooltip_text(button, SOUND_TIP_OF(label, book).c_str());
  gtk_text_view_add_child_at_anchor(GTK_TEXT_VIEW(book->text_view), button, anchor);
  // Showing the text view does not show its children, so each button is shown on its own.
  gtk_widget_show(button);
}

}  // namespace

void MAKE_TEXT_PANE(Trf_book* book, const std::string& ss_font_lesson) {
  book->scroll2_page = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(book->scroll2_page), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_ALWAYS);
  book->v2_page = gtk_vbox_new(FALSE, 0);
  // A vertical box cannot scroll by itself; the viewport added by this call does it.
  gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(book->scroll2_page), book->v2_page);

  book->text_view = gtk_text_view_new();
  GtkTextView* view = GTK_TEXT_VIEW(book->text_view);
  gtk_text_view_set_editable(view, FALSE);
  gtk_text_view_set_wrap_mode(view, GTK_WRAP_WORD_CHAR);
  gtk_text_view_set_left_margin(view, kTextLeftMargin);
  gtk_text_view_set_right_margin(view, kTextRightMargin);
  if (!ss_font_lesson.empty()) {
    PangoFontDescription* font = pango_font_description_from_string(ss_font_lesson.c_str());
    gtk_widget_modify_font(book->text_view, font);
    // The widget keeps its own copy of the font, so the description is freed here.
    pango_font_description_free(font);
  }
  gtk_box_pack_start(GTK_BOX(book->v2_page), book->text_view, TRUE, TRUE, 0);
}

GtkWidget* MAKE_TEXT_PANE_BUTTONS(Trf_book* book) {
  GtkWidget* row = gtk_hbox_new(FALSE, 0);
  GtkWidget* clr = gtk_button_new_with_label(_("Clr"));
  gtk_widget_set_name(clr, kPaneButtonStyle);
  SET_BUTTON_TIP(clr, kClrTip);
  g_signal_connect(G_OBJECT(clr), "clicked", G_CALLBACK(cback_clr_butt), book);
  GtkWidget* redr = gtk_button_new_with_label(_("ReDr"));
  gtk_widget_set_name(redr, kPaneButtonStyle);
  SET_BUTTON_TIP(redr, kReDrTip);
  g_signal_connect(G_OBJECT(redr), "clicked", G_CALLBACK(cback_redr_butt), book);
  // Expanding without filling shares out the spare width around the buttons, which keep their
  // natural size.
  gtk_box_pack_start(GTK_BOX(row), clr, TRUE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), redr, TRUE, FALSE, 0);
  return row;
}

void DISPLAY_TEXT(Trf_book* book) {
  GtkTextBuffer* buffer = pane_buffer(book);
  if (buffer == nullptr) return;
  std::vector<Trf_text_piece> pieces;
  // Reading comes before clearing, so a lesson that cannot be read leaves the old text and its
  // buttons in place.
  if (!READ_LESSON_TEXT(book, pieces)) return;
  CLR_TEXT(book);
  for (const Trf_text_piece& piece : pieces) {
    if (piece.button) {
      insert_button(book, buffer, piece.text);
    } else {
      insert_text(buffer, piece.text);
    }
  }
  gtk_widget_show(book->text_view);
}

// Only the pane is emptied. The label table and the lesson number stay in the book, so ReDr can
// bring the text back.
void CLR_TEXT(Trf_book* book) {
  GtkTextBuffer* buffer = pane_buffer(book);
  if (buffer == nullptr) return;
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gtk_text_buffer_delete(buffer, &start, &end);
}

void cback_button(GtkWidget* button, gpointer data) {
  Trf_book* book = static_cast<Trf_book*>(data);
  // The text still belongs to the button and must not be freed here.
  const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(button), kButtonLabelKey));
  if (label == nullptr) return;
  std::printf("cback_button %s\n", label);
  for (const Trf_sound_range& range : LABEL_SOUND_RANGES(label, book)) {
    // A file that was not found has already been logged by the lookup; skipping it lets the
    // label's other ranges play.
    if (range.path.empty()) continue;
    std::printf("cback_button play %s %lld %lld\n", range.path.c_str(),
                static_cast<long long>(range.start), static_cast<long long>(range.stop));
    // Pushes the line out before playing starts, even when stdout is redirected and fully
    // buffered.
    std::fflush(stdout);
    play_range(range.path.c_str(), range.start, range.stop);
  }
}

void cback_clr_butt(GtkWidget* widget, gpointer data) {
  (void)widget;
  std::printf("cback_clr_butt\n");
  CLR_TEXT(static_cast<Trf_book*>(data));
}

void cback_redr_butt(GtkWidget* widget, gpointer data) {
  (void)widget;
  std::printf("cback_redr_butt\n");
  // The copy is read again for the ilesson of this moment, which also rebuilds the label table and
  // makes new buttons.
  DISPLAY_TEXT(static_cast<Trf_book*>(data));
}

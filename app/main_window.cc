// Building the main window, and the start-up from GTK's initialisation to
// its main loop.
#include "app/main_window.h"

#include <cstdio>

#include "app/dialogs.h"
#include "app/dialogs_gtk.h"
#include "app/drill_keys.h"
#include "app/journal_recovery.h"
#include "app/session_state.h"
#include "app/window_icon.h"
#include "commands/command_entry.h"
#include "drill/answer.h"
#include "drill/card_pane.h"
#include "drill/drill_progress.h"
#include "drill/lesson_flow.h"
#include "drill/typed_prefs.h"
#include "drill/typed_view.h"
#include "textpane/button_tips.h"
#include "textpane/text_pane.h"
#include "util/i18n.h"

namespace {

// A copy of the widget's default style with the font `font`.
GtkStyle* STYLE_WITH_FONT(GtkWidget* widget, const std::string& font) {
  GtkStyle* style = gtk_style_copy(gtk_widget_get_style(widget));
  if (!font.empty()) {
    PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
    if (style->font_desc != nullptr) pango_font_description_free(style->font_desc);
    style->font_desc = desc;
  }
  gtk_widget_set_style(widget, style);
  return style;
}

GtkWidget* DRILL_BUTTON(const char* label, const char* style) {
  GtkWidget* button = gtk_button_new_with_label(label);
  gtk_widget_set_name(button, style);
  return button;
}

GtkWidget* SEPARATOR_IN(GtkWidget* box) {
  GtkWidget* separator = gtk_hseparator_new();
  gtk_box_pack_start(GTK_BOX(box), separator, FALSE, TRUE, kSeparatorPadding);
  return separator;
}

// The book's drill defaults, with the lesson and direction of the session
// state file.
void SET_DRILL_DEFAULTS(Trf_book* book, const Start_State* s_state) {
  book->nb_line = 0;
  book->state = kCardQuestion;
  book->sens_qr = kSensQR;
  book->toggle_sens_qr = 0;
  book->ilesson = 1;
  if (s_state->sens_qr != 0) book->sens_qr = s_state->sens_qr;
  // A lesson beyond the list (a lesson file removed since the last run)
  // would stop the process at its second page; lesson 1 is shown instead.
  if (s_state->num_lesson != 0 && s_state->num_lesson <= book->nbt_lesson) {
    book->ilesson = s_state->num_lesson;
  }
  book->start_lesson = kStageNothing;
  book->interro_sound = 1;
  book->quit_done = 0;
  // Typed answers as the user last chose them; off without the file.
  book->typed = READ_TYPED_PREF(kPrefsFile) ? 1 : 0;
}

// "destroy" of the window: the end of the main loop, when one runs.
void cback_destroy_window(GtkWidget* widget, gpointer data) {
  (void)widget;
  (void)data;
  if (gtk_main_level() > 0) gtk_main_quit();
}

// "query-tooltip" handler of the progress line: its whole text, when the
// line is cut to the left half's width.
gboolean callback_progress_tooltip(GtkWidget* label, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
                                   gpointer data) {
  (void)x;
  (void)y;
  (void)keyboard;
  (void)data;
  if (!pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(label)))) return FALSE;
  gtk_tooltip_set_text(tooltip, gtk_label_get_text(GTK_LABEL(label)));
  return TRUE;
}

}  // namespace

void BUILD_MAIN_WINDOW(Trf_book* book, const Prenestro* caract_win, const Start_State* s_state,
                       const std::string& ss_font_lesson, const std::string& ss_font_vocab) {
  int width = caract_win->book_pix_size[0];
  int height = caract_win->book_pix_size[1];
  int divider = caract_win->book_pix_size[2];
  if (s_state->root_width > 0 && s_state->root_height > 0) {
    width = s_state->root_width;
    height = s_state->root_height;
    divider = s_state->width_book;
  }
  std::printf("BUILD_MAIN_WINDOW width=%d height=%d divider=%d\n", width, height, divider);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
  SET_WINDOW_ICON(window);
  g_signal_connect(G_OBJECT(window), "destroy", G_CALLBACK(cback_destroy_window), nullptr);
  // Closed through the window manager: the same sequence as Quit.
  g_signal_connect(G_OBJECT(window), "delete-event", G_CALLBACK(cback_delete_window), book);
  // The drill's keys, before the focused widget sees them.
  g_signal_connect(G_OBJECT(window), "key-press-event", G_CALLBACK(callback_key_book), book);

  GtkWidget* hpaned = gtk_hpaned_new();
  gtk_container_add(GTK_CONTAINER(window), hpaned);
  gtk_paned_set_position(GTK_PANED(hpaned), divider);

  GtkWidget* frame1 = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame1), GTK_SHADOW_IN);
  gtk_widget_set_size_request(frame1, kFrameMinWidth, -1);
  gtk_paned_pack1(GTK_PANED(hpaned), frame1, TRUE, FALSE);
  GtkWidget* frame2 = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame2), GTK_SHADOW_IN);
  gtk_widget_set_size_request(frame2, kFrameMinWidth, -1);
  gtk_paned_pack2(GTK_PANED(hpaned), frame2, TRUE, FALSE);

  GtkWidget* vbox1 = gtk_vbox_new(FALSE, 0);
  gtk_container_add(GTK_CONTAINER(frame1), vbox1);
  GtkWidget* vbox2 = gtk_vbox_new(FALSE, 0);
  gtk_container_add(GTK_CONTAINER(frame2), vbox2);

  // The command row.
  GtkWidget* command_row = gtk_hbox_new(FALSE, 0);
  gtk_box_pack_start(GTK_BOX(vbox1), command_row, FALSE, FALSE, 0);
  GtkWidget* command_label = gtk_label_new(_("Cmd : "));
  g_object_unref(STYLE_WITH_FONT(command_label, kCommandLabelFont));
  gtk_box_pack_start(GTK_BOX(command_row), command_label, FALSE, FALSE, 0);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_max_length(GTK_ENTRY(entry), kEntryMaxLength);
  // Kept by the book for every card-pane line.
  GtkStyle* vocab_style = STYLE_WITH_FONT(entry, ss_font_vocab);
  gtk_box_pack_start(GTK_BOX(command_row), entry, TRUE, TRUE, 0);
  g_signal_connect(G_OBJECT(entry), "activate", G_CALLBACK(callback_entry_book), book);
  g_signal_connect(G_OBJECT(entry), "button-press-event", G_CALLBACK(clean_entry_book), book);
  // The entry looks different while it has the keys.
  g_signal_connect(G_OBJECT(entry), "notify::is-focus", G_CALLBACK(callback_entry_focus), book);

  // The card pane.
  GtkWidget* scroll_page = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll_page), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_ALWAYS);
  gtk_box_pack_start(GTK_BOX(vbox1), scroll_page, TRUE, TRUE, 0);
  GtkWidget* v_page = gtk_vbox_new(FALSE, 0);
  gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(scroll_page), v_page);

  // Where an answer is typed, under the card pane: shown at a question
  // while typed answers are on (SYNC_TYPED_ENTRY), so never by show_all.
  GtkWidget* typed_entry = gtk_entry_new();
  gtk_entry_set_max_length(GTK_ENTRY(typed_entry), kTypedEntryMaxLength);
  gtk_widget_set_style(typed_entry, vocab_style);
  gtk_widget_set_no_show_all(typed_entry, TRUE);
  gtk_box_pack_start(GTK_BOX(vbox1), typed_entry, FALSE, FALSE, 0);
  book->typed_entry = typed_entry;

  // The text pane.
  MAKE_TEXT_PANE(book, ss_font_lesson);
  gtk_box_pack_start(GTK_BOX(vbox2), book->scroll2_page, TRUE, TRUE, 0);

  book->pWindow = window;
  book->hpaned = hpaned;
  book->frame1 = frame1;
  book->frame2 = frame2;
  book->vBox1 = vbox1;
  book->entry_book = entry;
  book->scroll_page = scroll_page;
  book->v_page = v_page;
  book->style = vocab_style;
  SET_UP_CARD_PANE(book);
  SET_DRILL_DEFAULTS(book, s_state);

  SEPARATOR_IN(vbox1);
  SEPARATOR_IN(vbox2);

  // The drill row.
  GtkWidget* drill_row = gtk_hbox_new(FALSE, 0);
  GtkWidget* quit = DRILL_BUTTON(_("Quit"), kStyleQuit);
  g_signal_connect(G_OBJECT(quit), "clicked", G_CALLBACK(ON_QUIT), book);
  GtkWidget* prev = DRILL_BUTTON(_("Prev"), kStyleDrillButton);
  g_signal_connect(G_OBJECT(prev), "clicked", G_CALLBACK(cback_prev_less), book);
  GtkWidget* next = DRILL_BUTTON(_("Next"), kStyleDrillButton);
  g_signal_connect(G_OBJECT(next), "clicked", G_CALLBACK(cback_next_less), book);
  if (book->sound != 1) book->sound = 0;
  book->button_sound = DRILL_BUTTON(book->sound == 1 ? kSoundOnLabel : kSoundOffLabel, kStyleDrillButton);
  g_signal_connect(G_OBJECT(book->button_sound), "button-press-event", G_CALLBACK(callback_togsound), book);
  if (book->sens_qr != kSensRQ) book->sens_qr = kSensQR;
  book->button_qr =
      DRILL_BUTTON(book->sens_qr == kSensRQ ? kDirectionRQLabel : kDirectionQRLabel, kStyleDrillButton);
  g_signal_connect(G_OBJECT(book->button_qr), "button-press-event", G_CALLBACK(callback_togqr), book);
  book->Button1 = DRILL_BUTTON(ANSWER_BUTTON_LABEL(kAnswerLabelStart).c_str(), kAnswerStyleQuestion);
  g_signal_connect(G_OBJECT(book->Button1), "button-press-event", G_CALLBACK(callback_ok_nok), book);
  SET_BUTTON_TIP(quit, kQuitTip);
  SET_BUTTON_TIP(prev, kPrevTip);
  SET_BUTTON_TIP(next, kNextTip);
  SET_BUTTON_TIP(book->button_sound, kSoundTip);
  SET_BUTTON_TIP(book->button_qr, kDirectionTip);
  SET_BUTTON_TIP(book->Button1, kAnswerTip);
  for (GtkWidget* button : {quit, prev, next, book->button_sound, book->button_qr}) {
    gtk_box_pack_start(GTK_BOX(drill_row), button, TRUE, FALSE, 0);
  }
  gtk_box_pack_start(GTK_BOX(drill_row), book->Button1, FALSE, FALSE, 0);
  // How the drill is going, under the drill row; filled by every page.
  book->progress_label = gtk_label_new("");
  gtk_misc_set_alignment(GTK_MISC(book->progress_label), 0.0f, 0.5f);
  // The line is drawn a step smaller than the cards, so that the keys it
  // names fit the left half at its default width; a longer line ends in an
  // ellipsis there instead of running over the divider, and its tooltip
  // then holds the whole line.
  PangoAttrList* smaller = pango_attr_list_new();
  pango_attr_list_insert(smaller, pango_attr_scale_new(PANGO_SCALE_SMALL));
  gtk_label_set_attributes(GTK_LABEL(book->progress_label), smaller);
  pango_attr_list_unref(smaller);
  gtk_label_set_ellipsize(GTK_LABEL(book->progress_label), PANGO_ELLIPSIZE_END);
  gtk_widget_set_has_tooltip(book->progress_label, TRUE);
  g_signal_connect(G_OBJECT(book->progress_label), "query-tooltip", G_CALLBACK(callback_progress_tooltip), nullptr);

  CONFIRM0_LESSON(book);

  gtk_box_pack_start(GTK_BOX(vbox1), drill_row, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(vbox1), book->progress_label, FALSE, FALSE, kProgressPadding);
  gtk_box_pack_start(GTK_BOX(vbox2), MAKE_TEXT_PANE_BUTTONS(book), FALSE, FALSE, 0);
  gtk_widget_show_all(window);
  // The keys drive the drill from the start; the entry takes them once
  // clicked (or after Escape).
  gtk_widget_grab_focus(book->Button1);
  if (s_state->root_x >= 0 && s_state->root_y >= 0) {
    gtk_window_move(GTK_WINDOW(window), s_state->root_x, s_state->root_y);
  }
}

void OPEN_MAIN_WINDOW(Trf_start* start) {
  // GTK is up: from here on the dialogs that no responder answers are shown.
  USE_GTK_DIALOGS();
  START_PAGE_NUMBER(&start->S_state, &start->book);
  BUILD_MAIN_WINDOW(&start->book, &start->Caract_win, &start->S_state, start->ss_font_lesson,
                    start->ss_font_vocab);
  // A drill on an old copy must not pass for one on the lesson as it now
  // is; the window is shown, so the box stands over it.
  if (!start->stale_copies.empty()) {
    MESSAGE_BOX(&start->book, Dialog_kind::message_warning,
                STALE_COPIES_TEXT(start->stale_copies, &start->G_dozevo));
  }
  WARN_MISSING_LESSONS(&start->book, &start->G_dozevo);
  OFFER_JOURNAL_RECOVERY(&start->book);
}

int START_WINDOW(int* argc, char*** argv, Trf_start* start) {
  gtk_rc_parse(kResourceFile);
  gtk_init(argc, argv);
  OPEN_MAIN_WINDOW(start);
  gtk_main();
  return 0;
}

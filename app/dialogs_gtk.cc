// Modal GTK dialogs: the presenter that shows the dialogs' requests on the
// screen, with the default button and focus each question needs.
#include "app/dialogs_gtk.h"

#include <gtk/gtk.h>

#include "util/encoding.h"
#include "util/i18n.h"

#include <string>

namespace {

constexpr int kResponseRaz = 1;  // response id of the "RAZ ?" button

// A button of the dialog with the translated `label` (a mnemonic) and the
// image of the stock item `stock`, as GTK's own buttons show it.
void ADD_BUTTON(GtkDialog* dialog, const char* label, const char* stock, gint response) {
  GtkWidget* button = gtk_dialog_add_button(dialog, label, response);
  if (stock != nullptr) gtk_button_set_image(GTK_BUTTON(button), gtk_image_new_from_stock(stock, GTK_ICON_SIZE_BUTTON));
}

// The answer that Return gives to a question. The record question keeps the
// drill's answers on Return (Yes records them); a plain yes/no question
// guards a step that destroys (forgetting a lesson's history), so Return
// there answers No, while the question whose Yes keeps a drill's answers
// answers Yes. Escape and closing the box give "closed" to all.
gint default_response_of(Dialog_kind kind) {
  return kind == Dialog_kind::question_record || kind == Dialog_kind::question_yes_default ? GTK_RESPONSE_YES
                                                                                         : GTK_RESPONSE_NO;
}

// Makes `response` the dialog's default and gives its button the focus, so
// that Return answers it whichever button GTK would focus first.
void ANSWER_ON_RETURN(GtkDialog* dialog, gint response) {
  gtk_dialog_set_default_response(dialog, response);
  GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, response);
  if (button != nullptr) gtk_widget_grab_focus(button);
}

Dialog_answer run_gtk_dialog(Trf_book* book, const Dialog_request& request) {
  GtkMessageType type = GTK_MESSAGE_INFO;
  bool yes_no = false;
  switch (request.kind) {
    case Dialog_kind::message_info: break;
    case Dialog_kind::message_warning: type = GTK_MESSAGE_WARNING; break;
    case Dialog_kind::message_error: type = GTK_MESSAGE_ERROR; break;
    case Dialog_kind::question_yes_no:
    case Dialog_kind::question_record:
    case Dialog_kind::question_yes_default:
      type = GTK_MESSAGE_QUESTION;
      yes_no = true;
      break;
  }
  GtkWindow* parent = (book != nullptr && book->pWindow != nullptr) ? GTK_WINDOW(book->pWindow) : nullptr;
  std::string utf8 = UTF8_FROM_CP1252(request.text);
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", utf8.c_str());
  // The title names the dialog in a window list and to a screen reader.
  gtk_window_set_title(GTK_WINDOW(dialog), request.title.empty() ? kProgramTitle : request.title.c_str());
  if (!request.secondary.empty()) {
    const std::string secondary = UTF8_FROM_CP1252(request.secondary);
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", secondary.c_str());
  }
  // The buttons in GTK's own order, with the program's translated labels.
  if (yes_no) {
    ADD_BUTTON(GTK_DIALOG(dialog), _("_No"), GTK_STOCK_NO, GTK_RESPONSE_NO);
    ADD_BUTTON(GTK_DIALOG(dialog), _("_Yes"), GTK_STOCK_YES, GTK_RESPONSE_YES);
  } else {
    ADD_BUTTON(GTK_DIALOG(dialog), _("_OK"), GTK_STOCK_OK, GTK_RESPONSE_OK);
  }
  if (request.kind == Dialog_kind::question_record) {
    ADD_BUTTON(GTK_DIALOG(dialog), _("RAZ ?"), nullptr, kResponseRaz);
    // Cancel answers as Escape and the close button do: nothing changes.
    ADD_BUTTON(GTK_DIALOG(dialog), _("Cancel"), nullptr, GTK_RESPONSE_CANCEL);
  }
  if (yes_no) ANSWER_ON_RETURN(GTK_DIALOG(dialog), default_response_of(request.kind));
  gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  switch (response) {
    case GTK_RESPONSE_OK: return Dialog_answer::ok;
    case GTK_RESPONSE_YES: return Dialog_answer::yes;
    case GTK_RESPONSE_NO: return Dialog_answer::no;
    case kResponseRaz: return Dialog_answer::raz;
    default: return Dialog_answer::closed;
  }
}

}  // namespace

Dialog_answer GTK_DIALOG_PRESENTER(Trf_book* book, const Dialog_request& request) {
  if (gdk_display_get_default() == nullptr) return DIALOG_WITHOUT_DISPLAY(request);
  return run_gtk_dialog(book, request);
}

void USE_GTK_DIALOGS() { SET_DIALOG_PRESENTER(GTK_DIALOG_PRESENTER); }

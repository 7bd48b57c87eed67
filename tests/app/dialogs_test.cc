// The dialog module answered by a responder, as every store and drill test
// answers its message boxes; and the real GTK questions answered from the
// keyboard.
#include "app/dialogs.h"
#include "app/dialogs_gtk.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/gui_support.h"

namespace {

TEST(Dialogs, ResponderSeesEveryRequestAndAnswersIt) {
  std::vector<Dialog_request> seen;
  SET_DIALOG_RESPONDER([&](const Dialog_request& r) {
    seen.push_back(r);
    return r.kind == Dialog_kind::question_record ? Dialog_answer::raz : Dialog_answer::yes;
  });
  Trf_book book;
  MESSAGE_BOX(&book, Dialog_kind::message_warning, "Check \n");
  EXPECT_EQ(Dialog_answer::yes, QUESTION_BOX(&book, "de", "Really ?"));
  EXPECT_EQ(Dialog_answer::raz, RECORD_QUESTION(&book, "de", "le\xE7on 3"));
  SET_DIALOG_RESPONDER({});
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ(Dialog_kind::message_warning, seen[0].kind);
  EXPECT_EQ("Check \n", seen[0].text);
  EXPECT_EQ(Dialog_kind::question_yes_no, seen[1].kind);
  EXPECT_EQ(Dialog_kind::question_record, seen[2].kind);
  EXPECT_EQ("le\xE7on 3", seen[2].text);  // the text stays CP1252 for the responder
}

TEST(Dialogs, EveryDialogIsTitledAndAQuestionByItsLesson) {
  std::vector<Dialog_request> seen;
  SET_DIALOG_RESPONDER([&](const Dialog_request& r) {
    seen.push_back(r);
    return Dialog_answer::closed;
  });
  Trf_book book;
  struct Case {
    const char* what;
    std::function<void()> ask;
    const char* title;  // UTF-8
  };
  const Case cases[] = {
      {"info box", [&] { MESSAGE_BOX(&book, Dialog_kind::message_info, "x"); }, "lomek"},
      {"warning box", [&] { MESSAGE_BOX(&book, Dialog_kind::message_warning, "x"); }, "lomek"},
      {"error box, no window", [] { MESSAGE_BOX(nullptr, Dialog_kind::message_error, "x"); }, "lomek"},
      {"record question", [&] { RECORD_QUESTION(&book, "de", "x", "y"); }, "lomek \xE2\x80\x94 de"},
      {"reset question", [&] { QUESTION_BOX(&book, "es", "x"); }, "lomek \xE2\x80\x94 es"},
      {"recovery question", [&] { YES_QUESTION_BOX(&book, "!new", "x"); }, "lomek \xE2\x80\x94 !new"},
      // The name is CP1252, as the catalogue holds it; the title is UTF-8.
      {"a name beyond ASCII", [&] { RECORD_QUESTION(&book, "fran\xE7" "ais", "x"); },
       "lomek \xE2\x80\x94 fran\xC3\xA7" "ais"},
      {"no name", [&] { RECORD_QUESTION(&book, "", "x"); }, "lomek"},
      {"lines guard", [&] { REPORT_LINES_GUARD(nullptr, &book, "big.txt"); }, "lomek"},
  };
  for (const Case& c : cases) {
    seen.clear();
    c.ask();
    ASSERT_EQ(1u, seen.size()) << c.what;
    EXPECT_EQ(c.title, seen[0].title) << c.what;
  }
  SET_DIALOG_RESPONDER({});
}

TEST(Dialogs, WithoutDisplayOrResponderNothingIsAnswered) {
  // gtk_init has not run in this test program, so there is no display;
  // the GTK side, installed as the window installs it, builds nothing.
  USE_GTK_DIALOGS();
  Trf_book book;
  EXPECT_EQ(Dialog_answer::closed, RECORD_QUESTION(&book, "de", "x"));
}

// Sends one press and release of `keyval` to the first dialog shown, once
// it is mapped; GTK's own loop inside gtk_dialog_run delivers them.
struct Key_to_dialog {
  guint keyval;
  int tries = 0;
  bool sent = false;
  std::string title;  // the dialog window's _NET_WM_NAME on the X server, read before the key
};

// The dialog is looked for at most this many times before the question is
// given up (so that a dialog that never shows cannot hang the test).
constexpr int kMaxDialogLookups = 500;

void PUT_KEY(GdkWindow* window, GdkEventType type, guint keyval) {
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(window));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = keyval;
  GdkKeymapKey* keys = nullptr;
  gint n_keys = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &n_keys) && n_keys > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gdk_event_put(event);
  gdk_event_free(event);
}

// The title that the X server holds for `window` (its _NET_WM_NAME, UTF-8),
// read from the server: what a window list or a screen reader is given.
std::string SERVER_TITLE(GdkWindow* window) {
  GdkAtom type = GDK_NONE;
  gint format = 0;
  gint length = 0;
  guchar* data = nullptr;
  std::string title;
  if (gdk_property_get(window, gdk_atom_intern("_NET_WM_NAME", FALSE), gdk_atom_intern("UTF8_STRING", FALSE), 0,
                       1024, FALSE, &type, &format, &length, &data) &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  }
  g_free(data);
  return title;
}

gboolean SEND_KEY_TO_DIALOG(gpointer data) {
  Key_to_dialog* key = static_cast<Key_to_dialog*>(data);
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  for (GList* w = windows; w != nullptr; w = w->next) {
    if (GTK_IS_DIALOG(w->data) && GTK_WIDGET_MAPPED(GTK_WIDGET(w->data))) dialog = GTK_WIDGET(w->data);
  }
  g_list_free(windows);
  if (dialog == nullptr) {
    if (++key->tries < kMaxDialogLookups) return TRUE;
    return FALSE;
  }
  key->title = SERVER_TITLE(gtk_widget_get_window(dialog));
  PUT_KEY(gtk_widget_get_window(dialog), GDK_KEY_PRESS, key->keyval);
  PUT_KEY(gtk_widget_get_window(dialog), GDK_KEY_RELEASE, key->keyval);
  key->sent = true;
  return FALSE;
}

TEST(DialogsOnScreen, ReturnAndEscapeAnswerTheQuestions) {
  SKIP_WITHOUT_DISPLAY();
  USE_GTK_DIALOGS();
  SET_DIALOG_RESPONDER({});
  struct Case {
    const char* what;
    Dialog_kind kind;
    guint keyval;
    Dialog_answer expected;
  };
  const Case cases[] = {
      // Return keeps the drill's answers; Escape records nothing.
      {"record, Return", Dialog_kind::question_record, GDK_Return, Dialog_answer::yes},
      {"record, keypad Enter", Dialog_kind::question_record, GDK_KP_Enter, Dialog_answer::yes},
      {"record, Escape", Dialog_kind::question_record, GDK_Escape, Dialog_answer::closed},
      // The confirmation before a reset: Return does not erase.
      {"reset, Return", Dialog_kind::question_yes_no, GDK_Return, Dialog_answer::no},
      {"reset, Escape", Dialog_kind::question_yes_no, GDK_Escape, Dialog_answer::closed},
      // The offer to record a drill cut short: Return keeps its answers.
      {"recovery, Return", Dialog_kind::question_yes_default, GDK_Return, Dialog_answer::yes},
      {"recovery, Escape", Dialog_kind::question_yes_default, GDK_Escape, Dialog_answer::closed},
  };
  Trf_book book;
  for (const Case& c : cases) {
    Key_to_dialog key{c.keyval, 0, false, ""};
    g_timeout_add(10, SEND_KEY_TO_DIALOG, &key);
    Dialog_answer answer =
        c.kind == Dialog_kind::question_record
            ? RECORD_QUESTION(&book, "de", "Voulez-vous enregistrer la le\xE7on 3 ?")
        : c.kind == Dialog_kind::question_yes_no
            ? QUESTION_BOX(&book, "de", "Really forget history of lesson : \n \n les/de.txt ?")
            : YES_QUESTION_BOX(&book, "de", "The drill of lesson de of 2025-03-14 09:30:05 ended without being "
                                            "recorded: 2 answers (1 right, 1 wrong). Record them now?");
    EXPECT_TRUE(key.sent) << c.what;
    EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(answer)) << c.what;
  }
}

TEST(DialogsOnScreen, TheDialogWindowCarriesItsTitle) {
  SKIP_WITHOUT_DISPLAY();
  USE_GTK_DIALOGS();
  SET_DIALOG_RESPONDER({});
  struct Case {
    const char* what;
    std::function<void(Trf_book*)> ask;
    const char* title;  // UTF-8
  };
  const Case cases[] = {
      {"message box", [](Trf_book* b) { MESSAGE_BOX(b, Dialog_kind::message_warning, "Check \n"); }, "lomek"},
      {"record question", [](Trf_book* b) { RECORD_QUESTION(b, "fran\xE7" "ais", "Voulez-vous ?", "1 answered"); },
       "lomek \xE2\x80\x94 fran\xC3\xA7" "ais"},
  };
  Trf_book book;
  for (const Case& c : cases) {
    Key_to_dialog key{GDK_Escape, 0, false, ""};
    g_timeout_add(10, SEND_KEY_TO_DIALOG, &key);
    c.ask(&book);
    ASSERT_TRUE(key.sent) << c.what;
    EXPECT_EQ(c.title, key.title) << c.what;
  }
}

}  // namespace

// The GTK side of the dialogs: modal GTK message dialogs over the main
// window, installed as the presenter of app/dialogs.h.
#ifndef LOMEK_APP_DIALOGS_GTK_H
#define LOMEK_APP_DIALOGS_GTK_H

#include "app/dialogs.h"

// Builds and runs the GTK dialog of `request` over the book's main window
// (none when book or its pWindow is null), destroys it and returns the
// button's answer (closed for Escape or the window closed). Without a
// display (gtk_init not run) nothing is built: DIALOG_WITHOUT_DISPLAY.
Dialog_answer GTK_DIALOG_PRESENTER(Trf_book* book, const Dialog_request& request);

// Installs GTK_DIALOG_PRESENTER as the dialogs' presenter
// (SET_DIALOG_PRESENTER); the window's start-up calls it, and so does any
// test that shows the real dialogs.
void USE_GTK_DIALOGS();

#endif  // LOMEK_APP_DIALOGS_GTK_H

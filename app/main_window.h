// The main window: command entry, card pane and drill buttons on the left,
// the text pane with Clr and ReDr on the right, split by a divider.
#ifndef LOMEK_APP_MAIN_WINDOW_H
#define LOMEK_APP_MAIN_WINDOW_H

#include "app/lomek_0.h"

#include <string>

// Builds the main window into the book (its widgets, style and signal
// wiring), shows the first confirmation page of book->ilesson, packs and
// shows the window and moves it to the saved position. Requires gtk_init.
// Sizes come from `s_state` when it holds a width and a height above 0,
// else from caract_win->book_pix_size.
void BUILD_MAIN_WINDOW(Trf_book* book, const Prenestro* caract_win, const Start_State* s_state,
                       const std::string& ss_font_lesson, const std::string& ss_font_vocab);

#endif  // LOMEK_APP_MAIN_WINDOW_H

// lomek's icon on its main window.
#ifndef LOMEK_APP_WINDOW_ICON_H
#define LOMEK_APP_WINDOW_ICON_H

#include <gtk/gtk.h>

// Gives `window` lomek's 48-pixel icon, compiled into the program so that
// it shows wherever the program runs from. Leaves the window as it is when
// the picture cannot be decoded.
void SET_WINDOW_ICON(GtkWidget* window);

#endif  // LOMEK_APP_WINDOW_ICON_H

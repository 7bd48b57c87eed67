// "!ltag" in the window: the tag list shown in the card pane.
#ifndef LOMEK_DRILL_TAG_LIST_PANE_H
#define LOMEK_DRILL_TAG_LIST_PANE_H

#include "app/lomek_0.h"

// "!ltag": clears the card pane, shows the list there (DISPLAY_LINE; the
// pane takes at most 200 lines, the file gets every tag), writes
// "./lomek_ltag" and logs "DICO_TAGS done". Needs the main window.
void DICO_TAGS(Trf_book* book);

#endif  // LOMEK_DRILL_TAG_LIST_PANE_H

// "!ltag" in the window: the tag list shown in the card pane.
#include "drill/tag_list_pane.h"

#include <gtk/gtk.h>

#include "drill/card_pane.h"
#include "schedule/tag_list.h"
#include "util/stop.h"

void DICO_TAGS(Trf_book* book) {
  if (book->nb_line > 0) CLEAR_CARD_PANE(book);
  book->nb_line = 0;
  int nb_line = 0;
  int lblanc = 0;
  TAG_LIST(book, [&](std::string& line) { DISPLAY_LINE(line, nb_line, lblanc, book); });
  if (book->v_page != nullptr) gtk_widget_show(book->v_page);
  book->nb_line = nb_line;
  LOG_LINE(book->fp_log, "DICO_TAGS done\n");
}

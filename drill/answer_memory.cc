// The one answer memory of the process, and the button of a press.
#include "drill/answer_memory.h"

#include <gtk/gtk.h>

int BUTTON_OF(const GdkEventButton* event) { return event != nullptr ? static_cast<int>(event->button) : 1; }

Trf_answer_memory& ANSWER_MEMORY() {
  static Trf_answer_memory memory;
  return memory;
}

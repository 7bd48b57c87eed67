// lomek.x: the program's entry point.
#include "app/lomek_0.h"
#include "app/main_window.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  // The records of the whole run; the window's signal handlers reach them
  // through the book.
  static Trf_start start;
  START_LOMEK(argc > 0 ? argv[0] : nullptr, &start);
  return START_WINDOW(&argc, &argv, &start);
}

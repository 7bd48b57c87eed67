// lomek.x: the program's entry point.
#include "app/lomek_0.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  return 0;
}

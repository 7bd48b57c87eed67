// The one card memory of the process.
#include "drill/card_memory.h"

Trf_card_memory& CARD_MEMORY() {
  static Trf_card_memory memory;
  return memory;
}

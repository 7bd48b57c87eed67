// The heap policy of the program.
#include "util/heap_policy.h"

#include <malloc.h>

namespace {

constexpr int kHeapBlockLimit = 32 << 20;  // larger blocks are mapped on their own
constexpr int kKeptHeapTop = 64 << 20;     // free heap top beyond this goes back

}  // namespace

void KEEP_FREED_MEMORY() {
  mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
  mallopt(M_TRIM_THRESHOLD, kKeptHeapTop);
}

// How the C library keeps the memory the program frees.
#ifndef LOMEK_UTIL_HEAP_POLICY_H
#define LOMEK_UTIL_HEAP_POLICY_H

// A recording, a rebuild or a special lesson allocates and frees buffers
// the size of a statistics file (hundreds of kilobytes to megabytes) each
// time it runs. By default glibc hands such memory back to the system at
// the free and the next run faults it in again, page by page, which costs
// more than recording the lines. This keeps freed memory in the heap for
// reuse, up to the limits glibc's own adaptive rule would reach after a few
// large frees: blocks up to 32 MB come from the heap, and up to 64 MB of
// free heap top is kept. Called once, first thing in main.
void KEEP_FREED_MEMORY();

#endif  // LOMEK_UTIL_HEAP_POLICY_H

// The one line reader of the system: reads a line at a byte offset, accepts
// LF, CR LF and CR line ends, expands tabs and brings UTF-8 lines into CP1252.
#ifndef LOMEK_UTIL_LINE_READER_H
#define LOMEK_UTIL_LINE_READER_H

#include <cstdint>
#include <cstdio>
#include <string>

// Results of aln_getline besides a line length.
constexpr int64_t kGetlineBadSeek = -1;  // the stream cannot be positioned at nc
constexpr int64_t kGetlineEof = -2;      // end of file

// Capacity a caller starts with, and the step by which the reader raises it.
constexpr int64_t kLineInitialCapacity = 100;
constexpr int64_t kLineCapacityStep = 108;

// Reads the line that begins at byte offset `nc` of `fp` into `ss` (without
// its line end). On return `nc` is the offset of the next line and `nbytes`
// the capacity, raised in steps of kLineCapacityStep whenever the stored
// count plus the room of the next byte (8 for a TAB) reaches it.
// Returns the length of the line in `ss`, kGetlineBadSeek (ss emptied, nc
// unchanged) or kGetlineEof (ss emptied).
int64_t aln_getline(int64_t& nc, std::string& ss, int64_t& nbytes, FILE* fp);

#endif  // LOMEK_UTIL_LINE_READER_H

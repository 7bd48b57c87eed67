// The frame shared by the generators of special lessons (new words,
// balance, new tag, worst words, worst tag) and the tag list: the walk over
// the catalogue's statistics files, the reading of an entry's statistics
// into a slot of Trf_posit (the slots themselves: store/posit_slots.h).
//
// A special lesson numbers its entries (slots) from 1 in the order they are
// taken; each slot holds the counts, session baselines, dates and scores of
// both directions, as a loaded lesson does. "./idx2_gene" gets lines A and
// B (APPEND_GENE_ENTRY, store/gene_file.h) for every entry taken, so that
// the drill shows the entries and the recording finds their statistics
// lines in the files of the lessons they come from.
#ifndef LOMEK_SCHEDULE_SPECIAL_FRAME_H
#define LOMEK_SCHEDULE_SPECIAL_FRAME_H

#include "app/lomek_0.h"
#include "store/posit_slots.h"
#include "util/line_reader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A special lesson is a short drill of at most this many entries
// (nb_words_max).
constexpr int kSpecialLessonMax = 20;
// Capacity of the per-entry arrays when a generator starts; they grow by
// kArrayGrowth when the slot being read reaches the capacity.
constexpr int kSpecialInitialCapacity = 25;

// Discards the entries in memory: nb_posit 0 and every per-entry array
// (elem_nevez included) allocated anew, zero-filled, with capacity
// kSpecialInitialCapacity.
void RESET_SPECIAL_ARRAYS(Trf_posit* tp);

// True when lesson `i` is read by the generators: its alias resolves back
// to `i`. A lesson whose alias names an earlier lesson is a duplicate and
// is skipped, so that no entry is taken twice.
bool IS_OWN_ALIAS_NUMBER(int i, const Trf_string* G_dozevo);

// Reading position in one statistics file.
struct Trf_stat_walk {
  std::string path;
  FILE* fp = nullptr;
  // The file's bytes: a walk reads every line of the file, so it reads it
  // whole once and takes its lines from memory (store/held_file.h).
  Trf_held_file held;
  int64_t nc = 0;      // offset of the next line to read
  std::string line;    // the line last read
  int64_t nbytes = kLineInitialCapacity;
  int lines_read = 0;  // lines of the body read so far (statistics lines not counted)
  bool cut = false;    // reading stopped at the lines guard
  std::vector<int64_t> fields = std::vector<int64_t>(5, 0);  // the parsed statistics line
};

// Reads the header of walk.fp from offset 0 up to and including the first
// line that begins with "#" and holds "#######"; after LINES_GUARD lines
// without it, reading goes on from there. Returns false when the file ends
// first.
bool SKIP_STAT_HEADER(Trf_stat_walk& walk);

// Reads on to the next entry line (one "#", then anything but "#").
// Returns true with the line in walk.line and walk.nc at the next line (the
// entry's QR line); false at the end of the file, at a line holding
// "END_OF_FILE", or at a body line past the lines guard (walk.cut set).
bool NEXT_STAT_ENTRY(Trf_stat_walk& walk);

// NEXT_STAT_ENTRY that gives the entry line as `entry`, a view of the held
// bytes or of walk.line, so that a line held in memory is not copied. The
// view lasts until the next line is read; walk.line is left as it was for
// every line taken from the held bytes.
bool NEXT_STAT_ENTRY_VIEW(Trf_stat_walk& walk, std::string_view& entry);

// NEXT_STAT_ENTRY for the generators of special lessons: an entry line
// without "*" (its head was written without one) is passed over with a log
// line naming `who`, since neither the alias nor the offset that lead to
// its card text is there, and the drill could not show it.
bool NEXT_CARD_ENTRY(Trf_stat_walk& walk, FILE* fp_log, const char* who);

// Opens the statistics file of lesson `i` for reading into `walk` and the
// book's fp_idx1 and reads past its header. Returns false, with a log line
// naming `who`, when the file cannot be opened (the lesson is passed over).
// Ends the process with status 1 ("Error no detection of ####### stop " in
// the log) when the file ends before its separator line.
bool OPEN_SPECIAL_STATS(int i, Trf_book* book, Trf_stat_walk& walk, const char* who);

// Closes walk.fp and clears the book's fp_idx1; a walk that stopped at the
// lines guard is told by REPORT_LINES_GUARD.
void CLOSE_SPECIAL_STATS(Trf_stat_walk& walk, Trf_book* book);

// Reads the QR and the RQ statistics line at walk.nc into slot `k`
// (READ_SLOT_LINES, parsed into walk.fields). A line that the parser
// corrects is logged with `check_msg` (a literal with one %s, the
// statistics path) and its corrected values are used.
// Ends the process, after "Error no detection of values icont=%d stop " and
// "in file : %s " in the log, with status 2 when the file ends where the QR
// line is expected and 3 where the RQ line is; `icont` is the count shown.
void READ_SLOT_STATS(Trf_stat_walk& walk, int64_t today, int k, int icont, const char* check_msg,
                     Trf_book* book);

#endif  // LOMEK_SCHEDULE_SPECIAL_FRAME_H

// Stores of several lessons built for the special-lesson tests: each
// lesson a lesson file, its copy and a hand-laid statistics file in ./IDX1
// of the current directory, and a book over them.
#ifndef LOMEK_TESTS_SUPPORT_SPECIAL_STORE_H
#define LOMEK_TESTS_SUPPORT_SPECIAL_STORE_H

#include "app/lomek_0.h"
#include "app/startup.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// One entry: its key (the head's name, with the blank that ends it), the
// tail of its head after the "*" (tags), and its QR and RQ statistics lines.
struct Special_entry {
  std::string key;
  std::string tail;
  std::string qr;
  std::string rq;
};

// A statistics line with four numbers, and one of four empty fields.
std::string Stats(long nb, long nok, long date_ok, long date_nok);
std::string NoStats();

// An entry never answered in either direction, with tail `tail`.
Special_entry Fresh(const std::string& key, const std::string& tail = "");

struct Special_lesson {
  std::string name;   // file name, e.g. "l1.txt"
  std::string alias;
  std::vector<Special_entry> entries = {};
  // Written after the entries instead of the end line when not empty (to
  // cut a file inside an entry).
  std::string raw_end = {};
  bool no_separator = false;
};

// The records live in a Trf_start and are wired as the start-up wires
// them; the references are the tests' names for them.
struct Special_store {
  Special_store() = default;
  Special_store(const Special_store&) = delete;
  Special_store& operator=(const Special_store&) = delete;

  Trf_start start;
  Trf_string& catalogue = start.G_dozevo;
  Trf_posit& posit = start.t_posit;
  Trf_err& err = start.t_err;
  Trf_book& book = start.book;
  FILE* log = nullptr;
  // Statistics file of each lesson, in catalogue order, and the offset of
  // every entry's QR line by "alias/key".
  std::vector<std::string> stats_paths;
  std::map<std::string, int64_t> qr_offset;
};

// The statistics file text of `lesson` as the store lays it out for
// ./IDX1/idx1_<name>; fills `qr_offset` ("alias/key" -> offset of the QR
std::string SpecialStatsText(const Special_lesson& lesson, std::map<std::string, int64_t>* qr_offset);

// Lays out the lessons (files in ./les, copies in ./CPY, statistics in
// ./IDX1) and fills `store`: catalogue in the given order, aliases as given
// (so two lessons may share one), book direction QR, log "./test_log".
void MakeSpecialStore(Special_store& store, const std::vector<Special_lesson>& lessons);

// The keys of the lesson in memory, rank by rank in the order of direction
// `sens_qr`, read from line A of "./idx2_gene" at posit[]: "alias/key".
std::vector<std::string> RankedKeys(Special_store& store, int sens_qr);

// The entry key and alias of line A at `offset` of "./idx2_gene".
std::string GeneKeyAt(int64_t offset);

// Lines A and B that "./idx2_gene" holds for the entry "alias/key" of the
// store as it was laid out: its entry line and " path * qr-offset ".
std::string GenePair(const Special_store& store, const std::string& id);

// Closes the log and returns what it holds.
std::string CloseSpecialLog(Special_store& store);

// Joins texts with a blank, for failure messages.
std::string JoinKeys(const std::vector<std::string>& keys);

#endif  // LOMEK_TESTS_SUPPORT_SPECIAL_STORE_H

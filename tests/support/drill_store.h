// A tiny store for the drill-core tests: two lessons (aliases de1 and es1)
// with hand-written statistics files in ./IDX1 of the current directory,
// and a book that points at them.
#ifndef LOMEK_TESTS_SUPPORT_DRILL_STORE_H
#define LOMEK_TESTS_SUPPORT_DRILL_STORE_H

#include <gtest/gtest.h>

#include "app/dialogs.h"
#include "app/lomek_0.h"
#include "app/startup.h"
#include "support/test_support.h"

#include <cstdio>
#include <string>
#include <vector>

// The records live in a Trf_start and are wired as the start-up wires
// them; the references are the tests' names for them.
struct Drill_store {
  Drill_store() = default;
  Drill_store(const Drill_store&) = delete;
  Drill_store& operator=(const Drill_store&) = delete;

  Trf_start start;
  Trf_string& catalogue = start.G_dozevo;
  Trf_posit& posit = start.t_posit;
  Trf_err& err = start.t_err;
  Trf_book& book = start.book;
  FILE* log = nullptr;
};

// Writes the statistics line of four fields as the store writes it.
std::string StatLine(long f1, long f2, long f3, long f4);

// The statistics files, as laid out in the current directory:
//   ./IDX1/idx1_german.txt (de1): der Hund (3 1 9000 8990 / empty),
//     a reference line to es1's gato, die Katze (empty / 0 2 0 9100),
//     das Haus (empty / empty, its RQ line only 50 characters long);
//   ./IDX1/idx1_spanish.txt (es1): el perro (empty / empty),
//     el gato (1 0 9200 0 / empty).
extern const char* const kGermanStats;
extern const char* const kSpanishStats;

// Lays out the two lessons (lesson files, copies, statistics files) in the
// current directory and fills `store` so that its book is ready for
// INIT_LESSON of lesson 1 or 2. The log is "./test_log".
void MakeDrillStore(Drill_store& store);

// Closes the log and returns what it holds.
std::string CloseLog(Drill_store& store);

// A test on the drill store in a temporary working directory: every
// dialog is kept in `requests` and answered `answer`; the log is closed at
// the end.
class Drill_store_test : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDrillStore(s);
    SET_DIALOG_RESPONDER([this](const Dialog_request& r) {
      requests.push_back(r);
      return answer;
    });
  }
  void TearDown() override {
    SET_DIALOG_RESPONDER({});
    CloseLog(s);
  }
  TempDir dir{true};
  Drill_store s;
  std::vector<Dialog_request> requests;
  Dialog_answer answer = Dialog_answer::ok;
};

#endif  // LOMEK_TESTS_SUPPORT_DRILL_STORE_H

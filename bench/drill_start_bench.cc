// Time of the press that starts a drill of a lesson of 100,000 entries: the
// left press on the answer button at the second confirmation page, which
// loads the lesson, journals the drill's start with the names of its
// entries and shows the first question, in the real main window with the
// answer journal on. Beside it, in the same run, a plain buffered read of
// the bytes that press reads: the lesson's statistics file and the
// generated file. Runs under the display of DISPLAY, or starts its own Xvfb
// when none is set.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench/bench_support.h"
#include "bench/window_support.h"
#include "drill/answer.h"
#include "drill/lesson_flow.h"
#include "store/catalogue.h"
#include "store/gene_file.h"
#include "store/journal.h"

namespace {

constexpr int kEntries = 100000;  // a very large lesson
constexpr double kGoalSeconds = 0.5;
constexpr size_t kReadLine = 256;  // the baseline's line buffer: longer than any line of these files

// Reads `path` line by line with plain buffered reads; adds its bytes to
// *bytes. False when it cannot be opened.
bool PLAIN_READ(const std::string& path, long* bytes) {
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) return false;
  char line[kReadLine];
  while (fgets(line, sizeof line, fp) != nullptr) *bytes += static_cast<long>(strlen(line));
  fclose(fp);
  return true;
}

// The baseline: the statistics file and the generated file read once each.
double PLAIN_READ_BOTH(const std::string& stat_path, long* bytes) {
  *bytes = 0;
  const Clock::time_point from = Clock::now();
  const bool read = PLAIN_READ(stat_path, bytes) && PLAIN_READ(kGeneFile, bytes);
  const double seconds = Seconds(from, Clock::now());
  if (!read) fprintf(stderr, "cannot read %s or %s\n", stat_path.c_str(), kGeneFile);
  return seconds;
}

// The lines of the journal `path` that begin with `prefix`.
int JOURNAL_LINES(const std::string& path, const std::string& prefix) {
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) return 0;
  int count = 0;
  char line[kReadLine];
  while (fgets(line, sizeof line, fp) != nullptr) {
    if (strncmp(line, prefix.c_str(), prefix.size()) == 0) count++;
  }
  fclose(fp);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  Trf_bench_display display;
  if (!OPEN_BENCH_DISPLAY("drill start", &argc, &argv, display)) return 0;
  Trf_bench_dir dir("lomek_drill_start_bench");
  if (!dir.made) return 1;
  WRITE_BENCH_LESSON(kEntries, "drill start benchmark");

  // No at the record question leaves the drill without recording it; every
  // other box (none is expected) is closed and counted.
  int record_questions = 0;
  std::vector<std::string> other_boxes;
  SET_DIALOG_RESPONDER([&](const Dialog_request& request) {
    if (request.kind == Dialog_kind::question_record) {
      record_questions++;
      return Dialog_answer::no;
    }
    other_boxes.push_back(request.text);
    return Dialog_answer::closed;
  });

  std::vector<double> press_s;
  std::vector<double> plain_s;
  long plain_bytes = 0;
  int not_started = 0;
  int entries = 0;
  bool journal_on = false;
  int journal_begun = 0;
  int journal_discarded = 0;
  auto start = std::make_unique<Trf_start>();
  {
    QuietStdout quiet;
    // The start-up builds the statistics file; it is not timed.
    START_LOMEK("./lomek.x", start.get());
    OPEN_MAIN_WINDOW(start.get());
    Trf_book& book = start->book;
    HANDLE_BENCH_EVENTS();
    journal_on = JOURNAL_ON();
    const std::string stat_path = S_IDX1_FROM_NUM(1, book.G_dozevo).value_or("");

    // The pause after a press only waits; the press's own work, its paint
    // included, is done before it.
    g_release_pause_seconds = 0;
    for (int sample = 0; sample < kSamples; sample++) {
      PRESS(book.Button1, 1);  // the first page: the lesson text and the second page
      HANDLE_BENCH_EVENTS();
      const Clock::time_point from = Clock::now();
      PRESS(book.Button1, 1);  // the drill starts
      press_s.push_back(Seconds(from, Clock::now()));
      if (book.start_lesson != kStageDrill || book.state != kCardQuestion) not_started++;
      entries = book.t_posit->nb_posit;
      HANDLE_BENCH_EVENTS();
      plain_s.push_back(PLAIN_READ_BOTH(stat_path, &plain_bytes));
      // Next, with No at the record question: the lesson's first page, so
      // that the next sample starts a drill afresh.
      cback_next_less(nullptr, &book);
      HANDLE_BENCH_EVENTS();
    }
    journal_begun = JOURNAL_LINES(JOURNAL_PATH(), "D\t");
    journal_discarded = JOURNAL_LINES(JOURNAL_PATH(), "O\tdiscarded");
  }
  SET_DIALOG_RESPONDER(nullptr);

  const double press = Median(press_s);
  const double plain = Median(plain_s);
  printf("lesson of %d entries (%d loaded), %d drills started and left (median of %d)\n", kEntries, entries,
         record_questions, kSamples);
  printf("journal %s: %d drills begun, %d discarded\n", journal_on ? "on" : "OFF", journal_begun,
         journal_discarded);
  if (not_started > 0) printf("presses that did not start the drill: %d\n", not_started);
  for (const std::string& text : other_boxes) printf("unexpected box: %s\n", text.c_str());
  printf("plain read of the statistics and generated files (%ld bytes): %.3f s\n", plain_bytes, plain);
  printf("ratio press / plain read: %.1f\n", plain > 0 ? press / plain : 0.0);
  PrintValueResult("drill start", press, "s", kGoalSeconds);
  return 0;
}

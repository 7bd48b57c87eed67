// Cost of one marked answer on a large lesson: the ordering check, the move
// of the entry to its new place and the check again (median of the samples),
// beside the cost of reading a statistics file of the same lesson once with
// plain buffered reads.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/lomek_0.h"
#include "app/startup.h"
#include "bench/bench_support.h"
#include "schedule/error_score.h"

namespace {

constexpr int kEntries = 5000;        // a large lesson
constexpr int kAnswers = 20000;       // marked answers timed
constexpr int kLinesPerEntry = 3;     // entry line, QR line, RQ line
constexpr int kStatLineBytes = 54;    // about the length of a statistics-file line
constexpr int kTopRanks = 10;         // cards are drawn near the top of the ordering
constexpr int64_t kToday = 8800;

void Resize(Trf_posit* p, int n) {
  p->nb_posit = n;
  p->nbmx_posit = n;
  const size_t size = static_cast<size_t>(n) + kArraySpare;
  for (std::vector<int64_t>* values : POSIT_LONG_ARRAYS(p)) {
    values->assign(size, 0);
  }
  p->elem_nevez.assign(size, 0);
  p->QRord_posit.assign(size, 0);
  p->RQord_posit.assign(size, 0);
}

// A lesson with a history: most entries answered a few times over the last
// year, some never answered.
void FillLesson(Trf_posit* p, const Trf_err* coef, std::mt19937* rng) {
  Resize(p, kEntries);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int64_t> count(0, 12);
  std::uniform_int_distribution<int64_t> back(0, 365);
  QuietStdout quiet;
  for (int i = 1; i <= kEntries; ++i) {
    for (int sens : {kSensQR, kSensRQ}) {
      const bool qr = sens == kSensQR;
      int64_t nb = 0, nok = 0, ok = 0, wrong = 0;
      if (percent(*rng) >= 15) {
        nb = count(*rng);
        nok = count(*rng) / 3;
        ok = nb > 0 ? kToday - back(*rng) : 0;
        wrong = nok > 0 ? kToday - back(*rng) : 0;
      }
      (qr ? p->QRcum_nb : p->RQcum_nb)[i] = nb;
      (qr ? p->QRcum_nb0 : p->RQcum_nb0)[i] = nb;
      (qr ? p->QRcum_nok : p->RQcum_nok)[i] = nok;
      (qr ? p->QRcum_nok0 : p->RQcum_nok0)[i] = nok;
      (qr ? p->QR_date_ok : p->RQ_date_ok)[i] = ok;
      (qr ? p->QR_date_nok : p->RQ_date_nok)[i] = wrong;
      (qr ? p->QRcum_err : p->RQcum_err)[i] =
          nb > 0 || nok > 0 ? FCT_ERROR(coef, nb, nok, kToday, ok, wrong) : kNeverAnswered;
    }
    p->QRord_posit[i] = i;
    p->RQord_posit[i] = i;
  }
  MERGESORT(1, kEntries, p->QRord_posit, p->QRcum_err);
  MERGESORT(1, kEntries, p->RQord_posit, p->RQcum_err);
}

// The new error of a marking, as the answer handler computes it.
int64_t MarkedError(int64_t err, bool right, const Trf_err* coef) {
  const int64_t cof4 = static_cast<int64_t>(coef->cof4_err);
  const int64_t cof5 = static_cast<int64_t>(coef->cof5_err);
  if (!right) return err + cof5;
  err = err - std::max(cof4, err / 3);
  return err < 0 ? 0 : err;
}

struct Answer {
  int sens;
  int rank;
  bool right;
};

std::vector<Answer> MakeAnswers(std::mt19937* rng) {
  std::uniform_int_distribution<int> rank(1, kTopRanks);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<Answer> answers(kAnswers);
  for (Answer& a : answers) {
    a.sens = percent(*rng) < 70 ? kSensQR : kSensRQ;
    a.rank = rank(*rng);
    a.right = percent(*rng) < 75;
  }
  return answers;
}

// Runs the answers on the lesson; with `check` each move is framed by the
// two ordering checks, as a marked answer does.
double RunAnswers(Trf_book* book, const std::vector<Answer>& answers, bool check) {
  Trf_posit* p = book->t_posit;
  const Clock::time_point start = Clock::now();
  int64_t sink = 0;
  for (const Answer& a : answers) {
    std::vector<int>& ord = a.sens == kSensQR ? p->QRord_posit : p->RQord_posit;
    std::vector<int64_t>& cum = a.sens == kSensQR ? p->QRcum_err : p->RQcum_err;
    const int64_t err = MarkedError(cum[ord[a.rank]], a.right, book->t_err);
    if (check) VERIF_CLASSMENT(book);
    sink += RE_ORDERING_POSIT(a.sens, a.rank, err, p);
    if (check) VERIF_CLASSMENT(book);
  }
  const Clock::time_point end = Clock::now();
  if (sink == 42) printf(" ");  // keeps the loop from being dropped
  return Seconds(start, end);
}

// Writes a statistics-file-sized file: per entry one entry line and two
// statistics lines of about kStatLineBytes bytes.
void WriteStatFile(const std::string& path) {
  FILE* fp = fopen(path.c_str(), "wb");
  if (fp == nullptr) {
    perror("statistics file");
    exit(1);
  }
  for (int i = 1; i <= kEntries; ++i) {
    fprintf(fp, "#entry_%06d_question_side_of_the_card*%13d\r\n", i, i);
    fprintf(fp, "%12d;%12d;%12d;%12d;\r\n", i % 13, i % 4, 8700 + i % 90, 8600 + i % 70);
    fprintf(fp, "%12d;%12d;%12d;%12d;\r\n", i % 11, i % 3, 8710 + i % 80, 8650 + i % 60);
  }
  fclose(fp);
}

double ReadStatFile(const std::string& path, long* bytes) {
  const Clock::time_point start = Clock::now();
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) {
    perror("statistics file");
    exit(1);
  }
  char line[256];
  long total = 0;
  while (fgets(line, sizeof line, fp) != nullptr) total += static_cast<long>(strlen(line));
  fclose(fp);
  const Clock::time_point end = Clock::now();
  *bytes = total;
  return Seconds(start, end);
}

}  // namespace

int main() {
  std::string dir_pattern =
      (std::filesystem::temp_directory_path() / "lomek_answer_bench_XXXXXX").string();
  if (mkdtemp(dir_pattern.data()) == nullptr) {
    perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path dir = dir_pattern;
  const std::string stat_path = (dir / "idx1_bench_lesson").string();
  const std::string log_path = (dir / "lomek_log").string();

  // The records as the start-up holds and wires them.
  Trf_start start;
  Trf_err& coef = start.t_err;
  std::mt19937 rng(5000);
  Trf_posit& lesson = start.t_posit;
  FillLesson(&lesson, &coef, &rng);
  const std::vector<Answer> answers = MakeAnswers(&rng);

  WIRE_RECORDS(&start);
  Trf_book& book = start.book;
  book.fp_log = fopen(log_path.c_str(), "w");
  if (book.fp_log == nullptr) {
    perror("log");
    return 1;
  }

  // Every run starts from the same lesson.
  const Trf_posit first_lesson = lesson;
  std::vector<double> answer_runs;
  for (int sample = 0; sample < kSamples; ++sample) {
    lesson = first_lesson;
    answer_runs.push_back(RunAnswers(&book, answers, true));
  }
  const double answer_s = Median(answer_runs);
  lesson = first_lesson;
  const double move_s = RunAnswers(&book, answers, false);

  WriteStatFile(stat_path);
  long bytes = 0;
  const double read_s = ReadStatFile(stat_path, &bytes);

  const double per_answer = answer_s / kAnswers;
  const double per_move = move_s / kAnswers;
  printf("lesson of %d entries, %d marked answers, median of %d runs\n", kEntries, kAnswers, kSamples);
  printf("one marked answer (check, move, check): %.3f us\n", per_answer * 1e6);
  printf("  of which the move alone:              %.3f us\n", per_move * 1e6);
  printf("reading the statistics file once (%ld bytes, fgets): %.3f us\n", bytes, read_s * 1e6);
  printf("ratio answer / file read: %.4f\n", per_answer / read_s);
  printf("ratio move / file read:   %.4f\n", per_move / read_s);
  PrintValueResult("answer", per_answer * 1e6, "us", 10);

  fclose(book.fp_log);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}

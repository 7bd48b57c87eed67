// Fuzz target of the configuration file: the input is "./lomek.conf",
// read by FURCH_SET. A malformed file stops the reading with its own
// status, which is an answer, not a finding: the stop is turned into an
// exception here, so that every input is read in this one process. Lesson
// files that ranges may name exist in the scratch directory, so that the
// lesson list is walked too.
// Invariants: no file is left open, stopped or not; the catalogue counts
// the words it holds; no stored lesson path exceeds kMaxLessonWord (plus
// the "./" the reader may put in front).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "config/furch_set.h"
#include "config/lesson_list.h"
#include "fuzz/fuzz_support.h"
#include "util/stop.h"

namespace {

struct Trf_stopped {
  int status;
};

// Enough for every small range to be tried whole; a word that makes more
// numbers to try is stopped as a user's would be, only sooner.
constexpr long long kFuzzBlindRangeTries = 300;

[[noreturn]] void THROW_STOP(int status) { throw Trf_stopped{status}; }

// The descriptor the next open would get: it moves when a file is left open.
int LOWEST_FREE_FD() {
  int fd = dup(0);
  if (fd >= 0) close(fd);
  return fd;
}

void MAKE_LESSON_FILES() {
  static bool made = false;
  if (made) return;
  mkdir("les", 0777);
  for (const char* name : {"l1.txt", "l2.txt", "l3.txt", "les/v1.txt", "les/v2.txt", "les/x9.txt"}) {
    WRITE_FILE(name, "!# a\n# a *\nQ> a\nR> b\n");
  }
  made = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ENTER_SCRATCH_DIR();
  MAKE_LESSON_FILES();
  WRITE_FILE("lomek.conf", std::string(reinterpret_cast<const char*>(data), size));
  SET_STOP_HOOK_FOR_TESTS(THROW_STOP);
  SET_BLIND_RANGE_TRIES_FOR_TESTS(kFuzzBlindRangeTries);
  const int lowest_free = LOWEST_FREE_FD();
  auto start = std::make_unique<Trf_start>();
  WIRE_RECORDS(start.get());
  try {
    FURCH_SET(&start->Caract_win, &start->book, &start->G_dozevo, start->ss_font_lesson,
              start->ss_font_vocab);
  } catch (const Trf_stopped&) {
    EXPECT_INVARIANT(LOWEST_FREE_FD() == lowest_free, "a stopped reading left a file open");
    return 0;
  }
  EXPECT_INVARIANT(LOWEST_FREE_FD() == lowest_free, "the reading left a file open");
  std::istringstream words(start->G_dozevo.st_lesson);
  std::string word;
  int count = 0;
  while (words >> word) {
    count++;
    EXPECT_INVARIANT(word.size() <= static_cast<size_t>(kMaxLessonWord) + 2, "a stored lesson path is too long");
  }
  EXPECT_INVARIANT(count == start->G_dozevo.nb_lesson, "the catalogue miscounts its lessons");
  return 0;
}

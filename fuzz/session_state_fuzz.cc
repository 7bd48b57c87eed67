// Fuzz target of the session state file: the input is "./Lomek_last_state",
// read by START_PAGE_NUMBER beside a "lomek.conf" older than it.
// Invariants: the file is deleted once read when it holds anything; values
// read are never negative except the untouched defaults; the state the
// reader gives, written as Quit writes it and read again, is the same.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <utime.h>

#include "app/session_state.h"
#include "fuzz/fuzz_support.h"

namespace {

void MAKE_OLD_CONF() {
  static bool made = false;
  if (made) return;
  WRITE_FILE("lomek.conf", "# conf\n");
  utimbuf old{};
  old.actime = old.modtime = time(nullptr) - 3600;
  utime("lomek.conf", &old);
  made = true;
}

bool SAME_STATE(const Start_State& a, const Start_State& b) {
  return a.num_lesson == b.num_lesson && a.root_x == b.root_x && a.root_y == b.root_y &&
         a.root_width == b.root_width && a.root_height == b.root_height && a.width_book == b.width_book &&
         a.sens_qr == b.sens_qr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ENTER_SCRATCH_DIR();
  MAKE_OLD_CONF();
  WRITE_FILE(kStateFile, std::string(reinterpret_cast<const char*>(data), size));
  Trf_book book;
  Start_State state;
  START_PAGE_NUMBER(&state, &book);
  if (size > 0) EXPECT_INVARIANT(access(kStateFile, F_OK) != 0, "a state file read was not deleted");
  unlink(kStateFile);
  EXPECT_INVARIANT(state.num_lesson >= 0 && state.sens_qr >= 0, "a negative lesson or direction");
  for (int32_t v : {state.root_x, state.root_y, state.root_width, state.root_height, state.width_book}) {
    EXPECT_INVARIANT(v >= -1, "a geometry value below the default");
  }
  // Only a state whose every line gave its value can be written back.
  if (state.num_lesson < 1 || state.sens_qr < 1 || state.root_x < 0 || state.root_y < 0 ||
      state.root_width < 0 || state.root_height < 0 || state.width_book < 0) {
    return 0;
  }
  Trf_session_values values;
  values.ilesson = state.num_lesson;
  values.sens_qr = state.sens_qr;
  values.x = state.root_x;
  values.y = state.root_y;
  values.width = state.root_width;
  values.height = state.root_height;
  values.divider = state.width_book;
  values.st_lesson = "l1.txt";
  EXPECT_INVARIANT(WRITE_SESSION_STATE(kStateFile, values), "the state file cannot be written");
  Start_State again;
  START_PAGE_NUMBER(&again, &book);
  EXPECT_INVARIANT(SAME_STATE(state, again), "a state written and read again changed");
  return 0;
}

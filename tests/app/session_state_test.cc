// The session state file without a window: the six lines written, and what
// the start reads back from files of every shape, by their age against the
// configuration file.
#include "app/session_state.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/startup.h"
#include "support/test_support.h"

namespace {

const std::string kExample =
    "  3    Last lesson\n"
    "  1   Sense of Q and R \n"
    "  100  50   Position of main window left upper corner\n"
    "  1100  800   Size of main window width height\n"
    "  600   Width of book window \n"
    "lessons/de.txt &/es.txt\n";

TEST(SessionState, TheSixLinesAsQuitWritesThem) {
  TempDir dir(true);
  Trf_session_values v;
  v.ilesson = 3;
  v.sens_qr = 1;
  v.x = 100;
  v.y = 50;
  v.width = 1100;
  v.height = 800;
  v.divider = 600;
  v.st_lesson = "lessons/de.txt &/es.txt";
  EXPECT_TRUE(SameBytes(kExample, SESSION_STATE_TEXT(v)));
  ASSERT_TRUE(WRITE_SESSION_STATE(kStateFile, v));
  EXPECT_TRUE(SameBytes(kExample, ReadFileBytes(kStateFile)));
  EXPECT_FALSE(WRITE_SESSION_STATE("no_such_dir/Lomek_last_state", v));
}

// A state file that cannot be written at Quit is told in a message box
// (over the window, when there is one) as well as on standard error and in
// the log; quitting goes on. A directory in the file's place stands for
// every cause, root included.
TEST(SessionState, AStateFileThatCannotBeWrittenIsToldInAMessageBox) {
  TempDir dir(true);
  ASSERT_EQ(0, mkdir(kStateFile, 0777));
  WriteFileBytes(std::string(kStateFile) + "/x", "");
  Trf_start start;
  WIRE_RECORDS(&start);
  start.t_posit.nb_posit = 0;
  start.book.fp_log = std::fopen("lomek_log", "w");
  std::vector<Dialog_request> seen;
  SET_DIALOG_RESPONDER([&](const Dialog_request& r) {
    seen.push_back(r);
    return Dialog_answer::ok;
  });
  QUIT_SESSION(&start.book);
  SET_DIALOG_RESPONDER({});
  std::fclose(start.book.fp_log);
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(Dialog_kind::message_warning, seen[0].kind);
  EXPECT_EQ(0u, seen[0].text.find("The session state file Lomek_last_state cannot be written in "))
      << seen[0].text;
  EXPECT_NE(std::string::npos,
            seen[0].text.find("The next start will not come back to this lesson, direction and "
                              "window size."))
      << seen[0].text;
  EXPECT_EQ(0u, ReadFileBytes("lomek_log").find("ON_QUIT the session state file Lomek_last_state "
                                                "cannot be written ("));
  EXPECT_EQ(1, start.book.quit_done);
}

struct ReadCase {
  const char* what;
  const char* text;  // nullptr: no state file
  int age;           // seconds of the state file after lomek.conf
  Start_State expected;
  bool kept;         // the file is still there afterwards
};

TEST(SessionState, StartReadsWhatTheFileGivesAndDeletesIt) {
  // num_lesson, root_x, root_y, root_width, root_height, width_book, sens_qr
  const ReadCase cases[] = {
      {"no file", nullptr, 0, {1, -1, -1, -1, -1, -1, 0}, false},
      {"an empty file", "", 10, {1, -1, -1, -1, -1, -1, 0}, true},
      {"as Quit writes it", kExample.c_str(), 10, {3, 100, 50, 1100, 800, 600, 1}, false},
      {"written in the same second", kExample.c_str(), 0, {3, 100, 50, 1100, 800, 600, 1}, false},
      {"older than the configuration", kExample.c_str(), -10, {0, 100, 50, 1100, 800, 600, 1}, false},
      {"a negative coordinate", "  7    Last lesson\n  2   S\n  -5  30   P\n", 10, {7, 0, 0, -1, -1, -1, 2}, false},
      {"two lines", "  7    Last lesson\n  2   S\n", 10, {7, -1, -1, -1, -1, -1, 2}, false},
      {"no lesson number", "Last lesson\n  2\n", 10, {0, -1, -1, -1, -1, -1, 2}, false},
      {"CR line ends", "  4 x\r  2 x\r  10  20 x\r  300  200 x\r  90 x\r", 10, {4, 10, 20, 300, 200, 90, 2}, false},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir(true);
    WriteFileBytes("lomek.conf", "# conf\n");
    const time_t now = time(nullptr);
    SetMtime("lomek.conf", now - 100);
    if (c.text != nullptr) {
      WriteFileBytes(kStateFile, c.text);
      SetMtime(kStateFile, now - 100 + c.age);
    }
    Start_State s;
    s.num_lesson = 99;  // every field is set by the reader
    s.sens_qr = 99;
    Trf_book book;
    START_PAGE_NUMBER(&s, &book);
    EXPECT_EQ(c.expected.num_lesson, s.num_lesson);
    EXPECT_EQ(c.expected.sens_qr, s.sens_qr);
    EXPECT_EQ(c.expected.root_x, s.root_x);
    EXPECT_EQ(c.expected.root_y, s.root_y);
    EXPECT_EQ(c.expected.root_width, s.root_width);
    EXPECT_EQ(c.expected.root_height, s.root_height);
    EXPECT_EQ(c.expected.width_book, s.width_book);
    EXPECT_EQ(c.kept, FileExists(kStateFile));
  }
}

}  // namespace

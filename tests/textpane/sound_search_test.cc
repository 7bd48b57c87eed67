// The search for sound files: the four places, the order of the tries and
// how a find moves the start of the next search.
#include "textpane/sound_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include "support/test_support.h"

namespace {

class SoundSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mkdir("lessons", 0755);
    mkdir("lessons/SOUND", 0755);
    mkdir("SOUND", 0755);
    book.path_of_lesson = "lessons/";
  }
  TempDir dir{true};
  Trf_book book;
};

std::vector<std::string> Paths(const std::vector<Trf_snd_place>& places) {
  std::vector<std::string> out;
  for (const Trf_snd_place& p : places) out.push_back(std::to_string(p.place) + " " + p.path);
  return out;
}

TEST_F(SoundSearchTest, PlacesAreTriedRoundFromTheRememberedOneAndTheFirstAgainLast) {
  struct Case {
    int start;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {1, {"1 lessons/a.wav", "2 ./a.wav", "3 ./SOUND/a.wav", "4 lessons/SOUND/a.wav", "1 lessons/a.wav"}},
      {2, {"2 ./a.wav", "3 ./SOUND/a.wav", "4 lessons/SOUND/a.wav", "1 lessons/a.wav", "2 ./a.wav"}},
      {3, {"3 ./SOUND/a.wav", "4 lessons/SOUND/a.wav", "1 lessons/a.wav", "2 ./a.wav", "3 ./SOUND/a.wav"}},
      {4, {"4 lessons/SOUND/a.wav", "1 lessons/a.wav", "2 ./a.wav", "3 ./SOUND/a.wav", "4 lessons/SOUND/a.wav"}},
      {0, {"1 lessons/a.wav", "2 ./a.wav", "3 ./SOUND/a.wav", "4 lessons/SOUND/a.wav", "1 lessons/a.wav"}},
  };
  for (const Case& c : cases) {
    book.snd_place = c.start;
    EXPECT_EQ(c.expected, Paths(SND_FILE_PLACES("a.wav", &book))) << "start " << c.start;
  }
}

TEST_F(SoundSearchTest, AFindMovesTheStartOfTheNextSearch) {
  // Each name lies in several places; the one found shows where the search
  // began and in which order it went on.
  struct Step {
    std::string name;
    std::vector<std::string> present;
    std::string found;
    int place;
  };
  const Step steps[] = {
      {"s1.wav", {"SOUND/s1.wav"}, "./SOUND/s1.wav", 3},
      {"s2.wav", {"lessons/s2.wav", "s2.wav", "lessons/SOUND/s2.wav"}, "lessons/SOUND/s2.wav", 4},
      {"s3.wav", {"s3.wav", "SOUND/s3.wav", "lessons/s3.wav"}, "lessons/s3.wav", 1},
      {"s4.wav", {"s4.wav", "SOUND/s4.wav"}, "./s4.wav", 2},
      {"s5.wav", {"lessons/s5.wav", "s5.wav"}, "./s5.wav", 2},
      {"s6.wav", {"lessons/s6.wav"}, "lessons/s6.wav", 1},
  };
  std::string s_sound;
  for (const Step& s : steps) {
    for (const std::string& f : s.present) WriteFileBytes(f, "RIFF");
    EXPECT_EQ(1, SEARCH_SND_FILE_NAME(s_sound, s.name, &book)) << s.name;
    EXPECT_EQ(s.found, s_sound) << s.name;
    EXPECT_EQ(s.place, book.snd_place) << s.name;
  }
}

TEST_F(SoundSearchTest, NothingFoundLeavesThePlaceAndEmptiesThePath) {
  book.snd_place = 3;
  std::string s_sound = "previous";
  EXPECT_EQ(0, SEARCH_SND_FILE_NAME(s_sound, "missing.wav", &book));
  EXPECT_EQ("", s_sound);
  EXPECT_EQ(3, book.snd_place);
}

TEST_F(SoundSearchTest, DirectoryOfTheSameNameIsNoSoundFile) {
  mkdir("voice", 0755);
  WriteFileBytes("SOUND/voice", "RIFF");
  std::string s_sound;
  book.snd_place = 2;
  EXPECT_EQ(1, SEARCH_SND_FILE_NAME(s_sound, "voice", &book));
  EXPECT_EQ("./SOUND/voice", s_sound);
}

// A FIFO of the sound's name would block the search for good (an opening
// for reading waits for a writer). It is passed over, once a search, with a
// log line, and the search goes on to the next place. The searches run in a
// child process that an alarm ends should one block, so that a regression
// fails here instead of hanging; the child's log is read afterwards.
TEST_F(SoundSearchTest, AFifoIsPassedOverWithALogLine) {
  constexpr unsigned kBlockGuardSeconds = 30;
  ASSERT_EQ(0, mkfifo("lessons/voice.wav", 0600));
  ASSERT_EQ(0, mkfifo("bell.wav", 0600));
  WriteFileBytes("SOUND/voice.wav", "RIFF");
  EXPECT_EXIT(
      {
        alarm(kBlockGuardSeconds);
        book.fp_log = std::fopen("lomek_log", "w");
        std::string s_sound;
        book.snd_place = 1;
        bool ok = SEARCH_SND_FILE_NAME(s_sound, "voice.wav", &book) == 1 &&
                  s_sound == "./SOUND/voice.wav" && book.snd_place == 3;
        book.snd_place = 2;
        ok = ok && SEARCH_SND_FILE_NAME(s_sound, "bell.wav", &book) == 0 &&
             s_sound.empty() && book.snd_place == 2;
        std::fclose(book.fp_log);
        _exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(
      "SEARCH_SND_FILE_NAME snd_file=voice.wav passed over: lessons/voice.wav is not a regular file \n"
      "SEARCH_SND_FILE_NAME snd_file=bell.wav passed over: ./bell.wav is not a regular file \n",
      ReadFileBytes("lomek_log"));
}

TEST_F(SoundSearchTest, TheLessonsSoundFolderGivesTheWholePath) {
  WriteFileBytes("lessons/SOUND/a.wav", "RIFF");
  std::string s_sound;
  ASSERT_EQ(1, SEARCH_SND_FILE_NAME(s_sound, "a.wav", &book));
  EXPECT_EQ("lessons/SOUND/a.wav", s_sound);
  ASSERT_EQ(1, SEARCH_SND_FILE_NAME(s_sound, "a.wav", &book));
  EXPECT_EQ("lessons/SOUND/a.wav", s_sound);
}

TEST_F(SoundSearchTest, LessonInTheWorkingDirectory) {
  book.path_of_lesson = "./";
  WriteFileBytes("SOUND/a.wav", "RIFF");
  book.snd_place = 4;
  std::string s_sound;
  ASSERT_EQ(1, SEARCH_SND_FILE_NAME(s_sound, "a.wav", &book));
  EXPECT_EQ("./SOUND/a.wav", s_sound);
  EXPECT_EQ(4, book.snd_place);
}

}  // namespace

// Tests of sound playback: ALSA's "default" device is pointed at its file
// plugin (with a null slave, so no card is needed) and the samples it
// received are compared with the sound files the tests write.
#include "sound/sndfile_play.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrames16 = 3 * kRate;  // three seconds
constexpr int kBlock = 2048;          // samples the player reads at a time

// Sample `i` (interleaved index) of the 16-bit test files: a ramp that
// wraps, so that every position in a range has its own value.
short RampSample(int64_t i) { return static_cast<short>((i * 37) % 65536 - 32768); }

// What ALSA receives for a 16-bit sample: libsndfile reads it as s/32768.
float AsFloat(short s) { return static_cast<float>(s) / 32768.0f; }

// Writes a 16-bit PCM WAV file of `frames` frames of the ramp.
void WriteRampWav(const std::string& path, int channels, int frames) {
  SF_INFO info;
  memset(&info, 0, sizeof info);
  info.samplerate = kRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<short> samples(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = RampSample(static_cast<int64_t>(i));
  ASSERT_EQ(sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size())),
            static_cast<sf_count_t>(samples.size()));
  sf_close(file);
}

// Writes a float or double WAV file with the given interleaved samples.
void WriteFloatWav(const std::string& path, int sub_format, int channels,
                   const std::vector<float>& samples) {
  SF_INFO info;
  memset(&info, 0, sizeof info);
  info.samplerate = kRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | sub_format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  ASSERT_EQ(sf_write_float(file, samples.data(), static_cast<sf_count_t>(samples.size())),
            static_cast<sf_count_t>(samples.size()));
  sf_close(file);
}

// A sine of peak exactly `peak` (reached at sample 250 of each 1000).
std::vector<float> Sine(int count, float peak) {
  std::vector<float> samples(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    samples[i] = (i % 1000 == 250) ? peak
                                   : static_cast<float>(peak * std::sin(2 * M_PI * i / 1000.0));
  }
  return samples;
}

std::vector<float> ReadFloats(const std::string& path) {
  std::string bytes = ReadFileBytes(path);
  std::vector<float> samples(bytes.size() / sizeof(float));
  if (samples.empty()) return samples;
  memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// ALSA's configuration comes from `text` alone from the next ALSA call on.
void UseAlsaConfig(const std::string& config_path, const std::string& text) {
  WriteFileBytes(config_path, text);
  setenv("ALSA_CONFIG_PATH", config_path.c_str(), 1);
  snd_config_update_free_global();
}

class SoundPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    played_ = dir_.file("played.raw");
    cards_ = dir_.file("cards");
    WriteFileBytes(cards_, " 0 [Test           ]: test card\n");
    UseAlsaConfig(dir_.file("asound.conf"),
                  "pcm.!default {\n"
                  "  type file\n"
                  "  slave.pcm { type null }\n"
                  "  file \"" + played_ + "\"\n"
                  "  format \"raw\"\n"
                  "}\n");
  }
  void TearDown() override { snd_config_update_free_global(); }

  // Plays through ALSA and returns the samples the device received.
  std::vector<float> PlayRange(const std::string& sound, int64_t start, int64_t stop) {
    unlink(played_.c_str());
    EXPECT_EQ(play_range_by_cards(cards_.c_str(), sound.c_str(), start, stop), kSoundPlayed);
    return ReadFloats(played_);
  }

  TempDir dir_;
  std::string played_;
  std::string cards_;
};

struct RangeCase {
  int channels;
  int64_t start;
  int64_t stop;
  size_t written;  // samples the device receives, whole blocks but for the file's end
  size_t real;     // of them, the samples taken from the file; the rest are zeros
};

TEST_F(SoundPlayTest, SixteenBitRangesPlayTheirFramesInWholeBlocks) {
  const RangeCase cases[] = {
      // The second second: 44100 samples in 22 blocks of 2048.
      {1, 44100, 88200, 22 * kBlock, 44100},
      // In stereo, 88200 samples in 44 blocks of 2048.
      {2, 44100, 88200, 44 * kBlock, 2 * 44100},
      // A stop beyond the end plays to the end of the file.
      {1, 100000, 200000, kFrames16 - 100000, kFrames16 - 100000},
      {2, 100000, 200000, 2 * (kFrames16 - 100000), 2 * (kFrames16 - 100000)},
      // A range ending on a block boundary gets no extra block.
      {1, 0, 2 * kBlock, 2 * kBlock, 2 * kBlock},
      // Started at frame 0 with a positive stop, it is still a range.
      {1, 0, 1, kBlock, 1},
      // Start 0 and a stop below 1 play the whole file.
      {1, 0, 0, kFrames16, kFrames16},
      {2, 0, 0, 2 * kFrames16, 2 * kFrames16},
      {1, 0, -5, kFrames16, kFrames16},
      // A stop before the start plays nothing.
      {1, 500, 100, 0, 0},
      // A stop so far away that frames x channels would overflow.
      {2, 132000, INT64_MAX, 2 * (kFrames16 - 132000), 2 * (kFrames16 - 132000)},
  };
  std::string mono = dir_.file("mono.wav");
  std::string stereo = dir_.file("stereo.wav");
  WriteRampWav(mono, 1, kFrames16);
  WriteRampWav(stereo, 2, kFrames16);
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "channels " << c.channels << ", range " << c.start
                                      << " to " << c.stop);
    std::vector<float> played = PlayRange(c.channels == 1 ? mono : stereo, c.start, c.stop);
    ASSERT_EQ(played.size(), c.written);
    int64_t first = (c.stop < 1 && c.start == 0) ? 0 : c.start * c.channels;
    size_t wrong = 0;
    for (size_t i = 0; i < played.size(); ++i) {
      float expected = i < c.real ? AsFloat(RampSample(first + static_cast<int64_t>(i))) : 0.0f;
      if (played[i] != expected && wrong++ < 3) {
        ADD_FAILURE() << "sample " << i << ": played " << played[i] << ", expected " << expected;
      }
    }
    EXPECT_EQ(wrong, 0u);
  }
}

TEST_F(SoundPlayTest, PlayTotalPlaysEveryFrameOnce) {
  std::string stereo = dir_.file("stereo.wav");
  WriteRampWav(stereo, 2, 10000);
  unlink(played_.c_str());
  EXPECT_EQ(play_total_by_cards(cards_.c_str(), stereo.c_str()), kSoundPlayed);
  std::vector<float> played = ReadFloats(played_);
  ASSERT_EQ(played.size(), 20000u);
  for (size_t i = 0; i < played.size(); ++i) {
    ASSERT_EQ(played[i], AsFloat(RampSample(static_cast<int64_t>(i)))) << "sample " << i;
  }
}

// Float samples reach ALSA with the file's peak brought to 32700 on the
// 16-bit scale, 32700/32768 in ALSA's float units.
TEST_F(SoundPlayTest, FloatFilesAreScaledToTheirPeak) {
  const double kPeakOut = 32700.0 / 32768.0;
  struct FloatCase {
    const char* name;
    int sub_format;
    int channels;
    int64_t start;
    int64_t stop;
    size_t written;
    size_t real;
  };
  const FloatCase cases[] = {
      {"float whole", SF_FORMAT_FLOAT, 1, 0, 0, 50000, 50000},
      {"double whole", SF_FORMAT_DOUBLE, 1, 0, 0, 50000, 50000},
      {"float stereo whole", SF_FORMAT_FLOAT, 2, 0, 0, 50000, 50000},
      // Ending on a block boundary, a float range gets one more block of zeros.
      {"float on a block boundary", SF_FORMAT_FLOAT, 1, 0, 2 * kBlock, 3 * kBlock, 2 * kBlock},
      {"float inside a block", SF_FORMAT_FLOAT, 1, 1000, 3000, kBlock, 2000},
      {"float stereo range", SF_FORMAT_FLOAT, 2, 1000, 3000, 2 * kBlock, 4000},
  };
  const float kPeakIn = 0.25f;
  std::vector<float> samples = Sine(50000, kPeakIn);
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir_.file(std::string(c.name) + ".wav");
    WriteFloatWav(path, c.sub_format, c.channels, samples);
    std::vector<float> played = PlayRange(path, c.start, c.stop);
    ASSERT_EQ(played.size(), c.written);
    size_t first = static_cast<size_t>(c.start * c.channels);
    double peak = 0.0;
    size_t wrong = 0;
    for (size_t i = 0; i < played.size(); ++i) {
      double expected = i < c.real ? samples[first + i] * (kPeakOut / kPeakIn) : 0.0;
      peak = std::max(peak, std::fabs(static_cast<double>(played[i])));
      if (std::fabs(played[i] - expected) > 1e-6 && wrong++ < 3) {
        ADD_FAILURE() << "sample " << i << ": played " << played[i] << ", expected " << expected;
      }
    }
    EXPECT_EQ(wrong, 0u);
    if (c.real == samples.size()) {
      EXPECT_NEAR(peak, kPeakOut, 1e-6);
    }
  }
}

TEST_F(SoundPlayTest, NearlySilentFloatFileIsNotScaled) {
  std::string path = dir_.file("quiet.wav");
  std::vector<float> samples = Sine(3000, 1e-12f);
  WriteFloatWav(path, SF_FORMAT_FLOAT, 1, samples);
  std::vector<float> played = PlayRange(path, 0, 0);
  ASSERT_EQ(played.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(played[i], samples[i]) << "sample " << i;
}

TEST_F(SoundPlayTest, ThreeChannelFileIsRefused) {
  std::string path = dir_.file("three.wav");
  WriteRampWav(path, 3, 5000);
  const std::pair<int64_t, int64_t> ranges[] = {{0, 0}, {100, 4000}};
  for (const auto& range : ranges) {
    SCOPED_TRACE(::testing::Message() << "range " << range.first << " to " << range.second);
    unlink(played_.c_str());
    ::testing::internal::CaptureStderr();
    std::string why;
    EXPECT_EQ(play_range_by_cards(cards_.c_str(), path.c_str(), range.first, range.second, &why),
              kSoundNotPlayed);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error : channels = 3.\n"), std::string::npos) << err;
    EXPECT_EQ(path + " has 3 channels; only files of 1 or 2 are played", why);
    EXPECT_FALSE(FileExists(played_));
  }
}

TEST_F(SoundPlayTest, UnreadableFileIsReportedAndNothingPlays) {
  std::string missing = dir_.file("missing.wav");
  std::string not_sound = dir_.file("text.wav");
  WriteFileBytes(not_sound, "no sound in here\n");
  for (const std::string& path : {missing, not_sound}) {
    SCOPED_TRACE(path);
    for (int64_t stop : {0, 5000}) {
      unlink(played_.c_str());
      ::testing::internal::CaptureStderr();
      std::string why;
      EXPECT_EQ(play_range_by_cards(cards_.c_str(), path.c_str(), 0, stop, &why), kSoundNotPlayed);
      std::string err = ::testing::internal::GetCapturedStderr();
      EXPECT_NE(err.find("alsa_play Not able to open file "), std::string::npos) << err;
      EXPECT_EQ(0u, why.find(path + " cannot be ")) << why;
      EXPECT_FALSE(FileExists(played_));
    }
  }
}

TEST_F(SoundPlayTest, RangeStartingBeyondTheEndPlaysNothing) {
  std::string mono = dir_.file("mono.wav");
  WriteRampWav(mono, 1, 10000);
  ::testing::internal::CaptureStderr();
  unlink(played_.c_str());
  std::string why;
  EXPECT_EQ(play_range_by_cards(cards_.c_str(), mono.c_str(), 20000, 30000, &why), kSoundNotPlayed);
  std::vector<float> played = ReadFloats(played_);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ("frame 20000 lies outside " + mono, why);
  EXPECT_TRUE(played.empty()) << played.size() << " samples played";
  EXPECT_NE(err.find("cannot seek to frame 20000"), std::string::npos) << err;
}

TEST_F(SoundPlayTest, DeviceThatCannotBeOpenedPlaysNothing) {
  std::string mono = dir_.file("mono.wav");
  WriteRampWav(mono, 1, 10000);
  UseAlsaConfig(dir_.file("empty.conf"), "# no default device\n");

  ::testing::internal::CaptureStderr();
  std::string why;
  EXPECT_EQ(play_range_by_cards(cards_.c_str(), mono.c_str(), 100, 5000, &why), kSoundNotPlayed);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot open audio device \"default\" ("), std::string::npos) << err;
  EXPECT_NE(err.find("alsa_range_play NULL level 1 return " + mono + "\n"), std::string::npos)
      << err;
  // The reason is the first failure, the device, without its line end.
  EXPECT_EQ(0u, why.find("cannot open audio device \"default\" (")) << why;
  EXPECT_EQ(')', why.back()) << why;

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(play_range_by_cards(cards_.c_str(), mono.c_str(), 0, 0), kSoundNotPlayed);
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot open audio device \"default\" ("), std::string::npos) << err;
  EXPECT_EQ(err.find("alsa_range_play NULL level 1"), std::string::npos) << err;
  EXPECT_FALSE(FileExists(played_));
}

// A FIFO named as a sound would block the opening (no writer) for good;
// so would reading a device. Both are refused at once, on both outputs and
// by the check. Each call runs in a child process that an alarm ends
// should it block, so that a regression fails here instead of hanging.
TEST_F(SoundPlayTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  constexpr unsigned kBlockGuardSeconds = 30;
  const std::string fifo = dir_.file("voice.wav");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const std::string no_cards = dir_.file("no_cards");
  struct Case {
    const char* what;
    std::string path;
    std::string cards;
    int64_t start;
    int64_t stop;
    bool check;
  };
  const Case cases[] = {
      {"FIFO, ALSA range", fifo, cards_, 10, 500, false},
      {"FIFO, ALSA whole", fifo, cards_, 0, 0, false},
      {"FIFO, OSS range", fifo, no_cards, 10, 500, false},
      {"FIFO, OSS whole", fifo, no_cards, 0, 0, false},
      {"FIFO, check", fifo, cards_, 10, 500, true},
      {"device, ALSA whole", "/dev/zero", cards_, 0, 0, false},
      {"device, check", "/dev/zero", no_cards, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          alarm(kBlockGuardSeconds);
          std::string why;
          int result = c.check ? check_playable_by_cards(c.cards.c_str(), c.path.c_str(), c.start,
                                                         c.stop, &why)
                               : play_range_by_cards(c.cards.c_str(), c.path.c_str(), c.start,
                                                     c.stop, &why);
          _exit(result == kSoundNotPlayed && why == c.path + " is not a regular file" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), c.path + " is not a regular file");
  }
  EXPECT_FALSE(FileExists(played_));
}

// The check opens the file and the device as playing would, and plays
// nothing; it fails where playing would, with the same reason.
TEST_F(SoundPlayTest, TheCheckTellsWhetherASoundCanBePlayed) {
  const std::string mono = dir_.file("mono.wav");
  const std::string three = dir_.file("three.wav");
  const std::string text = dir_.file("text.wav");
  WriteRampWav(mono, 1, 10000);
  WriteRampWav(three, 3, 1000);
  WriteFileBytes(text, "no sound in here\n");
  struct Case {
    std::string path;
    int64_t start;
    int64_t stop;
    int result;
    std::string why;  // its beginning
  };
  const Case cases[] = {
      {mono, 0, 0, kSoundPlayed, ""},
      {mono, 100, 5000, kSoundPlayed, ""},
      {mono, 20000, 30000, kSoundNotPlayed, "frame 20000 lies outside " + mono},
      {three, 0, 0, kSoundNotPlayed, three + " has 3 channels"},
      {text, 0, 0, kSoundNotPlayed, text + " cannot be read as sound ("},
      {dir_.file("missing.wav"), 0, 0, kSoundNotPlayed,
       dir_.file("missing.wav") + " cannot be opened (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.start) + " " + std::to_string(c.stop));
    std::string why = "left from before";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.result, check_playable_by_cards(cards_.c_str(), c.path.c_str(), c.start, c.stop, &why));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, why.find(c.why)) << why;
    if (c.result == kSoundPlayed) {
      EXPECT_EQ("", why);
    }
    // The device was opened and closed, but nothing was written to it.
    EXPECT_TRUE(ReadFloats(played_).empty());
  }

  UseAlsaConfig(dir_.file("empty.conf"), "# no default device\n");
  std::string why;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(kSoundNotPlayed, check_playable_by_cards(cards_.c_str(), mono.c_str(), 0, 0, &why));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(0u, why.find("cannot open audio device \"default\" (")) << why;
}

TEST_F(SoundPlayTest, AlsaWriteFloatReturnsTheFramesWritten) {
  snd_pcm_t* dev = alsa_open(2, kRate, 0);
  ASSERT_NE(dev, nullptr);
  std::vector<float> samples(2 * 3000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i) / 8192.0f;
  EXPECT_EQ(alsa_write_float(dev, samples.data(), 3000, 2), 3000);
  snd_pcm_drain(dev);
  snd_pcm_close(dev);
  std::vector<float> played = ReadFloats(played_);
  EXPECT_EQ(played, samples);
}

// Without ALSA cards the OSS device is used. No OSS device here: the player
// must say so and return, not end the process.
bool OssDevicePresent() {
  return FileExists("/dev/dsp") || FileExists("/dev/sound/dsp");
}

TEST_F(SoundPlayTest, MissingOssDeviceIsReportedAndPlayingReturns) {
  if (OssDevicePresent()) GTEST_SKIP() << "this machine has an OSS device";
  std::string no_cards = dir_.file("no_cards");
  std::string mono = dir_.file("mono.wav");
  WriteRampWav(mono, 1, 10000);
  for (int64_t stop : {0, 5000}) {
    SCOPED_TRACE(::testing::Message() << "stop " << stop);
    ::testing::internal::CaptureStderr();
    std::string why;
    EXPECT_EQ(play_range_by_cards(no_cards.c_str(), mono.c_str(), 0, stop, &why), kSoundNotPlayed);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("linux_open_dsp_device : open "), std::string::npos) << err;
    EXPECT_EQ("cannot open the sound device /dev/dsp (No such file or directory)", why);
    EXPECT_FALSE(FileExists(played_)) << "ALSA was used";
  }
}

TEST_F(SoundPlayTest, OssPathChecksTheFileBeforeTheDevice) {
  std::string no_cards = dir_.file("no_cards");
  std::string three = dir_.file("three.wav");
  WriteRampWav(three, 3, 1000);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(play_range_by_cards(no_cards.c_str(), three.c_str(), 10, 500), kSoundNotPlayed);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error : channels = 3.\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("linux_open_dsp_device"), std::string::npos) << err;

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(play_total_by_cards(no_cards.c_str(), dir_.file("missing.wav").c_str()),
            kSoundNotPlayed);
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
  EXPECT_EQ(err.find("linux_open_dsp_device"), std::string::npos) << err;
}

// A device path that opens but refuses the sound ioctls (a plain file) is
// closed again with the failing step's message, and nothing is written to it.
TEST(OssDeviceTest, DeviceThatCannotBeSetUpIsClosedWithItsMessage) {
  TempDir dir;
  std::string plain = dir.file("plain");
  std::string missing = dir.file("missing");
  WriteFileBytes(plain, "");
  struct Case {
    std::string first;
    std::string second;
    const char* message;
  };
  const Case cases[] = {
      {missing, missing, "linux_open_dsp_device : open : "},
      {plain, missing, "linux_open_dsp_device : stereo : "},
      {missing, plain, "linux_open_dsp_device : stereo : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " then " + c.second);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(linux_open_dsp_device_at(c.first.c_str(), c.second.c_str(), 1, kRate), -1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  EXPECT_EQ(ReadFileBytes(plain), "");
}

}  // namespace

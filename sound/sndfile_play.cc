// Plays sound files read with libsndfile, whole or a range of frames,
// through ALSA (32-bit float samples) or the OSS device (16-bit samples).
#include "sound/sndfile_play.h"

#include <fcntl.h>
#include <linux/soundcard.h>
#include <sndfile.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Samples read and written at a time: 1024 frames in stereo, 2048 in mono.
constexpr int kBlockSamples = 2048;

// Only mono and stereo files are played.
constexpr int kMinChannels = 1;
constexpr int kMaxChannels = 2;

// Float and double files are brought to this peak on the 16-bit scale, a
// little below full scale so that rounding never clips.
constexpr double kScaledPeak = 32700.0;
// Full scale of 16-bit samples; ALSA's float samples run from -1.0 to 1.0,
// so the peak is kScaledPeak / kShortFullScale there.
constexpr double kShortFullScale = 32768.0;
// A file whose peak lies below this is taken as silent and left unscaled.
constexpr double kSilentPeak = 1e-10;

const char kCardsFile[] = "/proc/asound/cards";
// The cards file in force: kCardsFile unless a test chose another.
std::string cards_file_for_tests;
const char kAlsaDevice[] = "default";
const char kDspDevice[] = "/dev/dsp";
const char kDspDeviceAlternative[] = "/dev/sound/dsp";

// What ALSA is asked for, in frames; it may grant the nearest it supports.
constexpr snd_pcm_uframes_t kAlsaPeriodFrames = 1024;
constexpr snd_pcm_uframes_t kAlsaBufferFrames = 4096;

// Underruns: each one adds kUnderrunWeight to the counter, each write takes
// one off, and an underrun meeting a counter above kUnderrunGiveUp ends the
// block, so three underruns within fewer than 60 writes give up.
constexpr int kUnderrunWeight = 100;
constexpr int kUnderrunGiveUp = 140;
int alsa_underrun_count = 0;

bool alsa_cards_present(const char* cards_file) { return access(cards_file, R_OK) == 0; }

bool is_float_file(const SF_INFO& info) {
  int sub_format = info.format & SF_FORMAT_SUBMASK;
  return sub_format == SF_FORMAT_FLOAT || sub_format == SF_FORMAT_DOUBLE;
}

// Gives the caller the reason why nothing is played, when it asked for
// one and none was given yet: the first failure is the cause, what fails
// after it follows from it.
void tell_why(std::string* why, const std::string& reason) {
  if (why != nullptr && why->empty()) *why = reason;
}

// A message that ends in a line feed, without it.
std::string without_line_end(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// A sound file open for reading: libsndfile's handle on a descriptor that
// this module opened itself, so that it can refuse what is not a regular
// file before anything waits on it.
struct Sound_file {
  SNDFILE* file = nullptr;
  SF_INFO info;
  int fd = -1;
};

void close_sound_file(Sound_file& sound) {
  if (sound.file != nullptr) sf_close(sound.file);
  if (sound.fd >= 0) close(sound.fd);
  sound.file = nullptr;
  sound.fd = -1;
}

// Opens `sndfile_name` with libsndfile when it is a regular file of one or
// two channels. The path is looked at first and the descriptor opened
// without waiting (O_NONBLOCK) and looked at again, so that a FIFO or a
// device put there meanwhile is refused too; only then does the descriptor
// block again for libsndfile. On failure a message goes to standard error,
// after `message_prefix`, and false is returned with nothing left open.
bool open_sound_file(const char* sndfile_name, const char* message_prefix, Sound_file& sound,
                     std::string* why) {
  memset(&sound.info, 0, sizeof sound.info);
  const std::string name = sndfile_name;
  auto system_failure = [&](int error) {
    fprintf(stderr, "%s%s: %s\n", message_prefix, sndfile_name, strerror(error));
    tell_why(why, name + " cannot be opened (" + strerror(error) + ")");
    return false;
  };
  auto not_regular = [&]() {
    fprintf(stderr, "%s%s is not a regular file\n", message_prefix, sndfile_name);
    tell_why(why, name + " is not a regular file");
    return false;
  };
  struct stat st;
  if (stat(sndfile_name, &st) != 0) return system_failure(errno);
  if (!S_ISREG(st.st_mode)) return not_regular();
  int fd = open(sndfile_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return system_failure(errno);
  int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return not_regular();
  }
  sound.file = sf_open_fd(fd, SFM_READ, &sound.info, SF_FALSE);
  if (sound.file == nullptr) {
    const std::string error = sf_strerror(nullptr);
    close(fd);
    fprintf(stderr, "%s%s\n", message_prefix, error.c_str());
    tell_why(why, name + " cannot be read as sound (" + error + ")");
    return false;
  }
  sound.fd = fd;
  if (sound.info.channels < kMinChannels || sound.info.channels > kMaxChannels) {
    fprintf(stderr, "Error : channels = %d.\n", sound.info.channels);
    tell_why(why, name + " has " + std::to_string(sound.info.channels) +
                      " channels; only files of 1 or 2 are played");
    close_sound_file(sound);
    return false;
  }
  return true;
}

// The factor that brings the file's peak to `peak_wanted`; 1.0 for a file
// that is (nearly) silent.
double float_scale(SNDFILE* file, double peak_wanted) {
  double peak = 0.0;
  sf_command(file, SFC_CALC_SIGNAL_MAX, &peak, sizeof peak);
  if (peak < kSilentPeak) return 1.0;
  return peak_wanted / peak;
}

// channels × frame, saturated: a stop frame far beyond any file means "to
// the end" and must not overflow.
int64_t samples_of_frames(int64_t frames, int channels) {
  if (frames > std::numeric_limits<int64_t>::max() / channels) {
    return std::numeric_limits<int64_t>::max();
  }
  if (frames < std::numeric_limits<int64_t>::min() / channels) {
    return std::numeric_limits<int64_t>::min();
  }
  return frames * channels;
}

// The block just read ends at sample `count` of the file; the samples of it
// that lie at or beyond `stop` are set to zero.
template <typename Sample>
void zero_beyond_stop(Sample* block, int read, int64_t count, int64_t stop) {
  if (count <= stop) return;
  int64_t first_zero = read - (count - stop);
  if (first_zero < 0) first_zero = 0;
  for (int64_t i = first_zero; i < read; ++i) block[i] = 0;
}

// Seeks to frame `rg_start`; a start outside the file leaves nothing to
// play (reading on from wherever the file stands would play the wrong part).
bool seek_to_start(SNDFILE* file, int64_t rg_start, const char* sndfile_name, std::string* why) {
  if (sf_seek(file, rg_start, SEEK_SET) < 0) {
    fprintf(stderr, "cannot seek to frame %" PRId64 " of %s (%s)\n", rg_start, sndfile_name,
            sf_strerror(file));
    tell_why(why, "frame " + std::to_string(rg_start) + " lies outside " + sndfile_name);
    return false;
  }
  return true;
}

// A sample scaled to 16 bits, cut towards zero, kept inside the 16-bit range.
short float_to_short(float sample, double scale) {
  double value = static_cast<double>(sample) * scale;
  if (std::isnan(value)) return 0;
  if (value >= 32767.0) return 32767;
  if (value <= -32768.0) return -32768;
  return static_cast<short>(value);
}

void write_dsp(int fd, const short* samples, int count) {
  const char* bytes = reinterpret_cast<const char*>(samples);
  size_t left = static_cast<size_t>(count) * sizeof(short);
  while (left > 0) {
    ssize_t written = write(fd, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      perror("linux_write_dsp ");
      return;
    }
    bytes += written;
    left -= static_cast<size_t>(written);
  }
}

void close_dsp_device(int fd) {
  if (ioctl(fd, SNDCTL_DSP_POST, 0) == -1) perror("ioctl (SNDCTL_DSP_POST) ");
  if (ioctl(fd, SNDCTL_DSP_SYNC, 0) == -1) perror("ioctl (SNDCTL_DSP_SYNC) ");
  close(fd);
}

// Plays frames rg_start up to rg_stop through OSS; the whole file when
// `whole` is set.
int linux_play(const char* sndfile_name, int64_t rg_start, int64_t rg_stop, bool whole,
               std::string* why) {
  static std::array<short, kBlockSamples> buffer;
  static std::array<float, kBlockSamples> float_buffer;

  Sound_file sound;
  if (!open_sound_file(sndfile_name, "", sound, why)) return kSoundNotPlayed;
  const SF_INFO& info = sound.info;
  int fd = linux_open_dsp_device(info.channels, info.samplerate, why);
  if (fd < 0) {
    close_sound_file(sound);
    return kSoundNotPlayed;
  }
  if (whole) {
    rg_start = 0;
    rg_stop = std::numeric_limits<int64_t>::max();
  }
  if (!seek_to_start(sound.file, rg_start, sndfile_name, why)) {
    close_dsp_device(fd);
    close_sound_file(sound);
    return kSoundNotPlayed;
  }
  int64_t count = samples_of_frames(rg_start, info.channels);
  int64_t rg1_stop = samples_of_frames(rg_stop, info.channels);

  if (!is_float_file(info)) {
    while (count <= rg1_stop) {
      int read = static_cast<int>(sf_read_short(sound.file, buffer.data(), kBlockSamples));
      if (read <= 0) break;
      count += read;
      zero_beyond_stop(buffer.data(), read, count, rg1_stop);
      write_dsp(fd, buffer.data(), read);
    }
  } else {
    double scale = float_scale(sound.file, kScaledPeak);
    while (count <= rg1_stop) {
      int read = static_cast<int>(sf_read_float(sound.file, float_buffer.data(), kBlockSamples));
      if (read <= 0) break;
      count += read;
      zero_beyond_stop(float_buffer.data(), read, count, rg1_stop);
      for (int i = 0; i < read; ++i) buffer[i] = float_to_short(float_buffer[i], scale);
      write_dsp(fd, buffer.data(), read);
    }
  }
  close_dsp_device(fd);
  close_sound_file(sound);
  return kSoundPlayed;
}

// The message prefix of the ALSA paths when a file cannot be opened.
constexpr const char* kAlsaOpenFileMessage = "alsa_play Not able to open file ";

void alsa_finish(snd_pcm_t* alsa_dev, Sound_file& sound) {
  snd_pcm_drain(alsa_dev);
  snd_pcm_close(alsa_dev);
  close_sound_file(sound);
}

// Says why alsa_open failed (standard error, and `why`) and releases what
// it holds.
snd_pcm_t* alsa_open_failed(const std::string& message, std::string* why, snd_pcm_t* alsa_dev,
                            snd_pcm_hw_params_t* hw_params, snd_pcm_sw_params_t* sw_params) {
  fputs(message.c_str(), stderr);
  tell_why(why, without_line_end(message));
  if (hw_params != nullptr) snd_pcm_hw_params_free(hw_params);
  if (sw_params != nullptr) snd_pcm_sw_params_free(sw_params);
  if (alsa_dev != nullptr) snd_pcm_close(alsa_dev);
  return nullptr;
}

// "<what> (<ALSA's error text>)\n", the form of alsa_open's messages.
std::string alsa_message(const char* what, int err) {
  return std::string(what) + " (" + snd_strerror(err) + ")\n";
}

// The software-parameter messages: "alsa_open: <call>: <error text>".
std::string alsa_sw_message(const char* call, int err) {
  return std::string("alsa_open: ") + call + ": " + snd_strerror(err) + "\n";
}

bool use_alsa(const char* cards_file) { return alsa_cards_present(cards_file); }

const char* cards_file_in_force() {
  return cards_file_for_tests.empty() ? kCardsFile : cards_file_for_tests.c_str();
}

}  // namespace

int play_range_by_cards(const char* cards_file, const char* sndfile_name, int64_t rg_start,
                        int64_t rg_stop, std::string* why) {
  if (rg_start == 0 && rg_stop < 1) return play_total_by_cards(cards_file, sndfile_name, why);
  if (why != nullptr) why->clear();
  if (use_alsa(cards_file)) return alsa_range_play(sndfile_name, rg_start, rg_stop, why);
  return linux_range_play(sndfile_name, rg_start, rg_stop, why);
}

int play_total_by_cards(const char* cards_file, const char* sndfile_name, std::string* why) {
  if (why != nullptr) why->clear();
  if (use_alsa(cards_file)) return alsa_play_total(sndfile_name, why);
  return linux_play_total(sndfile_name, why);
}

int check_playable_by_cards(const char* cards_file, const char* sndfile_name, int64_t rg_start,
                            int64_t rg_stop, std::string* why) {
  if (why != nullptr) why->clear();
  printf("check_playable %s %" PRId64 " %" PRId64 "\n", sndfile_name, rg_start, rg_stop);
  const bool alsa = use_alsa(cards_file);
  Sound_file sound;
  if (!open_sound_file(sndfile_name, alsa ? kAlsaOpenFileMessage : "", sound, why)) {
    return kSoundNotPlayed;
  }
  const bool whole = rg_start == 0 && rg_stop < 1;
  bool playable = whole || seek_to_start(sound.file, rg_start, sndfile_name, why);
  if (playable && alsa) {
    snd_pcm_t* alsa_dev =
        alsa_open(sound.info.channels, static_cast<unsigned>(sound.info.samplerate), 0, why);
    playable = alsa_dev != nullptr;
    if (playable) snd_pcm_close(alsa_dev);
  } else if (playable) {
    int fd = linux_open_dsp_device(sound.info.channels, sound.info.samplerate, why);
    playable = fd >= 0;
    if (playable) close(fd);
  }
  close_sound_file(sound);
  return playable ? kSoundPlayed : kSoundNotPlayed;
}

void SET_SOUND_CARDS_FILE_FOR_TESTS(const char* cards_file) {
  cards_file_for_tests = cards_file != nullptr ? cards_file : "";
}

int play_range(const char* sndfile_name, int64_t rg_start, int64_t rg_stop, std::string* why) {
  return play_range_by_cards(cards_file_in_force(), sndfile_name, rg_start, rg_stop, why);
}

int play_total(const char* sndfile_name, std::string* why) {
  return play_total_by_cards(cards_file_in_force(), sndfile_name, why);
}

int check_playable(const char* sndfile_name, int64_t rg_start, int64_t rg_stop, std::string* why) {
  return check_playable_by_cards(cards_file_in_force(), sndfile_name, rg_start, rg_stop, why);
}

int alsa_range_play(const char* sndfile_name, int64_t rg_start, int64_t rg_stop, std::string* why) {
  static std::array<float, kBlockSamples> buffer;

  printf("alsa_range_play %s %" PRId64 " %" PRId64 "\n", sndfile_name, rg_start, rg_stop);
  Sound_file sound;
  if (!open_sound_file(sndfile_name, kAlsaOpenFileMessage, sound, why)) return kSoundNotPlayed;
  const SF_INFO& info = sound.info;
  snd_pcm_t* alsa_dev = alsa_open(info.channels, static_cast<unsigned>(info.samplerate), 0, why);
  if (alsa_dev == nullptr) {
    fprintf(stderr, "alsa_range_play NULL level 1 return %s\n", sndfile_name);
    close_sound_file(sound);
    return kSoundNotPlayed;
  }
  if (!seek_to_start(sound.file, rg_start, sndfile_name, why)) {
    alsa_finish(alsa_dev, sound);
    return kSoundNotPlayed;
  }
  int64_t count = samples_of_frames(rg_start, info.channels);
  int64_t rg1_stop = samples_of_frames(rg_stop, info.channels);

  if (!is_float_file(info)) {
    while (count < rg1_stop) {
      int read = static_cast<int>(sf_read_float(sound.file, buffer.data(), kBlockSamples));
      if (read <= 0) break;
      count += read;
      zero_beyond_stop(buffer.data(), read, count, rg1_stop);
      alsa_write_float(alsa_dev, buffer.data(), read / info.channels, info.channels);
    }
  } else {
    // Float samples are stored at any level; they are brought to the peak
    // of the 16-bit scale, in ALSA's float units.
    double scale = float_scale(sound.file, kScaledPeak / kShortFullScale);
    while (count <= rg1_stop) {
      int read = static_cast<int>(sf_read_float(sound.file, buffer.data(), kBlockSamples));
      if (read <= 0) break;
      count += read;
      zero_beyond_stop(buffer.data(), read, count, rg1_stop);
      for (int i = 0; i < read; ++i) buffer[i] = static_cast<float>(buffer[i] * scale);
      alsa_write_float(alsa_dev, buffer.data(), read / info.channels, info.channels);
    }
  }
  alsa_finish(alsa_dev, sound);
  return kSoundPlayed;
}

int alsa_play_total(const char* sndfile_name, std::string* why) {
  static std::array<float, kBlockSamples> buffer;

  printf("alsa_play_total %s\n", sndfile_name);
  Sound_file sound;
  if (!open_sound_file(sndfile_name, kAlsaOpenFileMessage, sound, why)) return kSoundNotPlayed;
  const SF_INFO& info = sound.info;
  snd_pcm_t* alsa_dev = alsa_open(info.channels, static_cast<unsigned>(info.samplerate), 0, why);
  if (alsa_dev == nullptr) {
    close_sound_file(sound);
    return kSoundNotPlayed;
  }
  bool scaled = is_float_file(info);
  double scale = scaled ? float_scale(sound.file, kScaledPeak / kShortFullScale) : 1.0;
  for (;;) {
    int read = static_cast<int>(sf_read_float(sound.file, buffer.data(), kBlockSamples));
    if (read <= 0) break;
    if (scaled) {
      for (int i = 0; i < read; ++i) buffer[i] = static_cast<float>(buffer[i] * scale);
    }
    alsa_write_float(alsa_dev, buffer.data(), read / info.channels, info.channels);
  }
  alsa_finish(alsa_dev, sound);
  return kSoundPlayed;
}

snd_pcm_t* alsa_open(int channels, unsigned samplerate, int realtime, std::string* why) {
  (void)realtime;
  snd_pcm_uframes_t period_size = kAlsaPeriodFrames;
  snd_pcm_uframes_t buffer_size = kAlsaBufferFrames;
  snd_pcm_t* alsa_dev = nullptr;
  snd_pcm_hw_params_t* hw_params = nullptr;
  snd_pcm_sw_params_t* sw_params = nullptr;
  int err;

  if ((err = snd_pcm_open(&alsa_dev, kAlsaDevice, SND_PCM_STREAM_PLAYBACK, 0)) < 0) {
    const std::string device = std::string("cannot open audio device \"") + kAlsaDevice + "\"";
    return alsa_open_failed(alsa_message(device.c_str(), err), why, nullptr, nullptr, nullptr);
  }
  snd_pcm_nonblock(alsa_dev, 0);

  if ((err = snd_pcm_hw_params_malloc(&hw_params)) < 0) {
    return alsa_open_failed(alsa_message("cannot allocate hardware parameter structure", err), why,
                            alsa_dev, nullptr, nullptr);
  }
  if ((err = snd_pcm_hw_params_any(alsa_dev, hw_params)) < 0) {
    return alsa_open_failed(alsa_message("cannot initialize hardware parameter structure", err),
                            why, alsa_dev, hw_params, nullptr);
  }
  if ((err = snd_pcm_hw_params_set_access(alsa_dev, hw_params,
                                          SND_PCM_ACCESS_RW_INTERLEAVED)) < 0) {
    return alsa_open_failed(alsa_message("cannot set access type", err), why, alsa_dev, hw_params,
                            nullptr);
  }
  if ((err = snd_pcm_hw_params_set_format(alsa_dev, hw_params, SND_PCM_FORMAT_FLOAT_LE)) < 0) {
    return alsa_open_failed(alsa_message("cannot set sample format", err), why, alsa_dev,
                            hw_params, nullptr);
  }
  if ((err = snd_pcm_hw_params_set_rate_near(alsa_dev, hw_params, &samplerate, nullptr)) < 0) {
    return alsa_open_failed(alsa_message("cannot set sample rate", err), why, alsa_dev, hw_params,
                            nullptr);
  }
  if ((err = snd_pcm_hw_params_set_channels(alsa_dev, hw_params,
                                            static_cast<unsigned>(channels))) < 0) {
    return alsa_open_failed(alsa_message("cannot set channel count", err), why, alsa_dev,
                            hw_params, nullptr);
  }
  if ((err = snd_pcm_hw_params_set_buffer_size_near(alsa_dev, hw_params, &buffer_size)) < 0) {
    return alsa_open_failed(alsa_message("cannot set buffer size", err), why, alsa_dev, hw_params,
                            nullptr);
  }
  if ((err = snd_pcm_hw_params_set_period_size_near(alsa_dev, hw_params, &period_size,
                                                    nullptr)) < 0) {
    return alsa_open_failed(alsa_message("cannot set period size", err), why, alsa_dev, hw_params,
                            nullptr);
  }
  if ((err = snd_pcm_hw_params(alsa_dev, hw_params)) < 0) {
    return alsa_open_failed(alsa_message("cannot set parameters", err), why, alsa_dev, hw_params,
                            nullptr);
  }

  snd_pcm_hw_params_get_period_size(hw_params, &period_size, nullptr);
  snd_pcm_hw_params_get_buffer_size(hw_params, &buffer_size);
  snd_pcm_hw_params_free(hw_params);
  if (period_size == buffer_size) {
    fprintf(stderr, "Can't use period equal to buffer size (%lu == %lu)\n",
            static_cast<unsigned long>(period_size), static_cast<unsigned long>(buffer_size));
    return alsa_dev;
  }

  if ((err = snd_pcm_sw_params_malloc(&sw_params)) != 0) {
    return alsa_open_failed(alsa_sw_message("snd_pcm_sw_params_malloc", err), why, alsa_dev,
                            nullptr, nullptr);
  }
  if ((err = snd_pcm_sw_params_current(alsa_dev, sw_params)) != 0) {
    return alsa_open_failed(alsa_sw_message("snd_pcm_sw_params_current", err), why, alsa_dev,
                            nullptr, sw_params);
  }
  // Playing starts only once the whole buffer is filled.
  if ((err = snd_pcm_sw_params_set_start_threshold(alsa_dev, sw_params, buffer_size)) < 0) {
    return alsa_open_failed(alsa_message("cannot set start threshold", err), why, alsa_dev,
                            nullptr, sw_params);
  }
  if ((err = snd_pcm_sw_params(alsa_dev, sw_params)) != 0) {
    return alsa_open_failed(alsa_sw_message("snd_pcm_sw_params", err), why, alsa_dev, nullptr,
                            sw_params);
  }
  snd_pcm_sw_params_free(sw_params);
  snd_pcm_reset(alsa_dev);
  return alsa_dev;
}

int alsa_write_float(snd_pcm_t* alsa_dev, const float* data, int frames, int channels) {
  if (alsa_underrun_count > 0) --alsa_underrun_count;

  int total = 0;
  while (total < frames) {
    snd_pcm_sframes_t retval =
        snd_pcm_writei(alsa_dev, data + static_cast<ptrdiff_t>(total) * channels,
                       static_cast<snd_pcm_uframes_t>(frames - total));
    if (retval >= 0) {
      total += static_cast<int>(retval);
      continue;
    }
    switch (retval) {
      case -EAGAIN:
        fputs("alsa_write_float: EAGAIN\n", stderr);
        continue;
      case -EPIPE:
        if (alsa_underrun_count > 0) {
          fprintf(stderr, "alsa_write_float: EPIPE %d\n", alsa_underrun_count);
          if (alsa_underrun_count > kUnderrunGiveUp) return static_cast<int>(retval);
        }
        alsa_underrun_count += kUnderrunWeight;
        snd_pcm_prepare(alsa_dev);
        continue;
      case -EBADFD:
        fputs("alsa_write_float: Bad PCM state.n\n", stderr);
        return 0;
      case -ESTRPIPE:
        fputs("alsa_write_float: Suspend event.n\n", stderr);
        return 0;
      case -EIO:
        fputs("alsa_write_float: EIO\n", stderr);
        return 0;
      default:
        fprintf(stderr, "alsa_write_float: retval = %d\n", static_cast<int>(retval));
        return 0;
    }
  }
  return total;
}

int linux_range_play(const char* sndfile_name, int64_t rg_start, int64_t rg_stop,
                     std::string* why) {
  printf("linux_range_play %s %" PRId64 " %" PRId64 "\n", sndfile_name, rg_start, rg_stop);
  return linux_play(sndfile_name, rg_start, rg_stop, false, why);
}

int linux_play_total(const char* sndfile_name, std::string* why) {
  printf("linux_play_total %s\n", sndfile_name);
  return linux_play(sndfile_name, 0, 0, true, why);
}

int linux_open_dsp_device(int channels, int srate, std::string* why) {
  return linux_open_dsp_device_at(kDspDevice, kDspDeviceAlternative, channels, srate, why);
}

int linux_open_dsp_device_at(const char* first_path, const char* second_path, int channels,
                             int srate, std::string* why) {
  const char* path = first_path;
  int fd = open(first_path, O_WRONLY);
  if (fd < 0) {
    path = second_path;
    fd = open(second_path, O_WRONLY);
  }
  if (fd < 0) {
    const int error = errno;
    perror("linux_open_dsp_device : open ");
    tell_why(why, std::string("cannot open the sound device ") + first_path + " (" +
                      strerror(error) + ")");
    return -1;
  }
  // Each step names itself in the message when the device refuses it.
  auto failed = [fd, path, why](const char* text, const char* step) {
    const int error = errno;
    perror(text);
    tell_why(why, std::string("the sound device ") + path + " refuses the " + step + " (" +
                      strerror(error) + ")");
    close(fd);
    return -1;
  };
  int stereo = 0;
  if (ioctl(fd, SNDCTL_DSP_STEREO, &stereo) != 0) {
    return failed("linux_open_dsp_device : stereo ", "stereo setting");
  }
  if (ioctl(fd, SNDCTL_DSP_RESET, 0) != 0) return failed("linux_open_dsp_device : reset ", "reset");
  int format = AFMT_S16_LE;
  if (ioctl(fd, SNDCTL_DSP_SETFMT, &format) != 0) {
    return failed("linux_open_dsp_device : set format ", "sample format");
  }
  int channel_count = channels;
  if (ioctl(fd, SNDCTL_DSP_CHANNELS, &channel_count) != 0) {
    return failed("linux_open_dsp_device : channels ", "channel count");
  }
  int rate = srate;
  if (ioctl(fd, SNDCTL_DSP_SPEED, &rate) != 0) {
    return failed("linux_open_dsp_device : sample rate ", "sample rate");
  }
  if (ioctl(fd, SNDCTL_DSP_SYNC, 0) != 0) return failed("linux_open_dsp_device : sync ", "sync");
  return fd;
}

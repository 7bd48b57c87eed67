// Sound playback: a sound file, whole or a range of sample frames, played
// synchronously through ALSA's "default" device, or through the OSS device
// where the system has no ALSA cards.
#ifndef LOMEK_SOUND_SNDFILE_PLAY_H
#define LOMEK_SOUND_SNDFILE_PLAY_H

#include <alsa/asoundlib.h>

#include <cstdint>
#include <string>

// A range runs from frame rg_start (the first frame played) up to frame
// rg_stop (the frame at which playing stops); a frame holds one sample per
// channel. Only files of one or two channels are played, and only regular
// files: a FIFO or a device named as a sound would block the opening or the
// reading for good, so it is refused without waiting. Every function
// returns once the sound has been played out, and reports its errors on
// standard error; a file or device that fails plays nothing and the caller
// goes on.
//
// The playing functions return kSoundPlayed, or kSoundNotPlayed when
// nothing of the sound could be played (the file cannot be opened or read
// as sound, it has too many channels, the range starts outside it, or the
// output device cannot be opened or set up). A caller that passes `why`
// gets, on kSoundNotPlayed, the reason in a few words (the first failure
// met; file names as given); `why` is emptied on kSoundPlayed. Write errors
// on the way end a block, not the sound: it still counts as played.
constexpr int kSoundPlayed = 0;
constexpr int kSoundNotPlayed = 1;

// Plays frames rg_start up to rg_stop of the file; rg_start 0 with rg_stop
// below 1 plays the whole file. Output goes through ALSA when
// "/proc/asound/cards" is readable, through OSS otherwise.
int play_range(const char* sndfile_name, int64_t rg_start, int64_t rg_stop,
               std::string* why = nullptr);

// Plays the whole file, choosing the output as play_range does.
int play_total(const char* sndfile_name, std::string* why = nullptr);

// Whether play_range(sndfile_name, rg_start, rg_stop) could play now: the
// file opens as a sound of one or two channels, the range's start lies in
// it, and the output device opens and takes the file's format (it is
// closed again at once). Plays nothing. Returns kSoundPlayed or
// kSoundNotPlayed, with `why` as the playing functions fill it.
int check_playable(const char* sndfile_name, int64_t rg_start, int64_t rg_stop, std::string* why);

// As play_range, play_total and check_playable, with the file whose
// readability selects ALSA given by the caller.
int play_range_by_cards(const char* cards_file, const char* sndfile_name, int64_t rg_start,
                        int64_t rg_stop, std::string* why = nullptr);
int play_total_by_cards(const char* cards_file, const char* sndfile_name,
                        std::string* why = nullptr);
int check_playable_by_cards(const char* cards_file, const char* sndfile_name, int64_t rg_start,
                            int64_t rg_stop, std::string* why);

// Lets a test choose the file whose readability selects ALSA for
// play_range, play_total and check_playable; nullptr restores
// "/proc/asound/cards".
void SET_SOUND_CARDS_FILE_FOR_TESTS(const char* cards_file);

// The two ALSA playing paths (device "default", 32-bit float samples).
int alsa_range_play(const char* sndfile_name, int64_t rg_start, int64_t rg_stop,
                    std::string* why = nullptr);
int alsa_play_total(const char* sndfile_name, std::string* why = nullptr);

// Opens "default" for blocking playback of interleaved 32-bit float
// little-endian samples at the rate nearest `samplerate`, asking for a
// buffer of 4096 and a period of 1024 frames, with playing started once the
// buffer is full. `realtime` is accepted and ignored (callers pass 0).
// Returns the handle, or nullptr after a message on standard error (which
// also goes to `why`, without its line end, when given).
snd_pcm_t* alsa_open(int channels, unsigned samplerate, int realtime, std::string* why = nullptr);

// Writes `frames` interleaved frames of `channels` samples from `data`.
// Returns the number of frames written, 0 after a device error, or the
// negative ALSA error code when it gives up after repeated underruns.
int alsa_write_float(snd_pcm_t* alsa_dev, const float* data, int frames, int channels);

// The two OSS playing paths (16-bit signed little-endian samples).
int linux_range_play(const char* sndfile_name, int64_t rg_start, int64_t rg_stop,
                     std::string* why = nullptr);
int linux_play_total(const char* sndfile_name, std::string* why = nullptr);

// Opens "/dev/dsp", or "/dev/sound/dsp" when the first cannot be opened,
// write-only, and sets it up for 16-bit signed little-endian samples with
// `channels` channels at `srate`. Returns the descriptor, or -1 after a
// message on standard error (the device closed, the reason in `why` when
// given) when neither path opens or a step of the setup fails.
int linux_open_dsp_device(int channels, int srate, std::string* why = nullptr);

// As linux_open_dsp_device, with the two device paths given by the caller.
int linux_open_dsp_device_at(const char* first_path, const char* second_path, int channels,
                             int srate, std::string* why = nullptr);

#endif  // LOMEK_SOUND_SNDFILE_PLAY_H

// Sound playback: a sound file, whole or a range of sample frames, played
// synchronously through ALSA's "default" device, or through the OSS device
// where the system has no ALSA cards.
#ifndef LOMEK_SOUND_SNDFILE_PLAY_H
#define LOMEK_SOUND_SNDFILE_PLAY_H

#include <alsa/asoundlib.h>

#include <cstdint>

// A range runs from frame rg_start (the first frame played) up to frame
// rg_stop (the frame at which playing stops); a frame holds one sample per
// channel. Only files of one or two channels are played. Every function
// returns once the sound has been played out, and reports its errors on
// standard error; a file or device that fails plays nothing and the caller
// goes on.

// Plays frames rg_start up to rg_stop of the file; rg_start 0 with rg_stop
// below 1 plays the whole file. Output goes through ALSA when
// "/proc/asound/cards" is readable, through OSS otherwise. Returns 0.
int play_range(const char* sndfile_name, int64_t rg_start, int64_t rg_stop);

// Plays the whole file, choosing the output as play_range does. Returns 0.
int play_total(const char* sndfile_name);

// As play_range and play_total, with the file whose readability selects
// ALSA given by the caller.
int play_range_by_cards(const char* cards_file, const char* sndfile_name, int64_t rg_start,
                        int64_t rg_stop);
int play_total_by_cards(const char* cards_file, const char* sndfile_name);

// The two ALSA playing paths (device "default", 32-bit float samples).
void alsa_range_play(const char* sndfile_name, int64_t rg_start, int64_t rg_stop);
void alsa_play_total(const char* sndfile_name);

// Opens "default" for blocking playback of interleaved 32-bit float
// little-endian samples at the rate nearest `samplerate`, asking for a
// buffer of 4096 and a period of 1024 frames, with playing started once the
// buffer is full. `realtime` is accepted and ignored (callers pass 0).
// Returns the handle, or nullptr after a message on standard error.
snd_pcm_t* alsa_open(int channels, unsigned samplerate, int realtime);

// Writes `frames` interleaved frames of `channels` samples from `data`.
// Returns the number of frames written, 0 after a device error, or the
// negative ALSA error code when it gives up after repeated underruns.
int alsa_write_float(snd_pcm_t* alsa_dev, const float* data, int frames, int channels);

// The two OSS playing paths (16-bit signed little-endian samples).
void linux_range_play(const char* sndfile_name, int64_t rg_start, int64_t rg_stop);
void linux_play_total(const char* sndfile_name);

// Opens "/dev/dsp", or "/dev/sound/dsp" when the first cannot be opened,
// write-only, and sets it up for 16-bit signed little-endian samples with
// `channels` channels at `srate`. Returns the descriptor, or -1 after a
// message on standard error (the device closed) when neither path opens or
// a step of the setup fails.
int linux_open_dsp_device(int channels, int srate);

// As linux_open_dsp_device, with the two device paths given by the caller.
int linux_open_dsp_device_at(const char* first_path, const char* second_path, int channels,
                             int srate);

#endif  // LOMEK_SOUND_SNDFILE_PLAY_H

// Sound playback: a sound file, whole or a range of sample frames, played
// synchronously through ALSA's "default" device, or through the OSS device
// where the system has no ALSA cards.
#ifndef LOMEK_SOUND_SNDFILE_PLAY_H
#define LOMEK_SOUND_SNDFILE_PLAY_H

#include <cstdint>

// Plays frames rg_start up to rg_stop of the file; rg_start 0 with rg_stop
// below 1 plays the whole file. Returns 0.
int play_range(const char* sndfile_name, int64_t rg_start, int64_t rg_stop);

// Plays the whole file. Returns 0.
int play_total(const char* sndfile_name);

#endif  // LOMEK_SOUND_SNDFILE_PLAY_H

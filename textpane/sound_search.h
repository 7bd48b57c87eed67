// Finding a sound file named in a lesson: four places are tried, starting
// with the one where the last file was found.
#ifndef LOMEK_TEXTPANE_SOUND_SEARCH_H
#define LOMEK_TEXTPANE_SOUND_SEARCH_H

#include "app/lomek_0.h"

#include <string>
#include <vector>

// The places, each a prefix put before the file name:
//   1  path_of_lesson             (the lesson file's directory)
//   2  "./"
//   3  "./SOUND/"
//   4  path_of_lesson + "SOUND/"
constexpr int kSoundPlaces = 4;
// Every search tries the places in turn from the remembered one, going
// round from 4 to 1, and tries the first place once more at the end.
constexpr int kSoundTries = kSoundPlaces + 1;

// One candidate of a search: the place it stands for and its path.
struct Trf_snd_place {
  int place = 0;  // 1 to kSoundPlaces
  std::string path;
};

// The kSoundTries paths a search for `ss` tries, in order, starting with
// book->snd_place (a place outside 1..kSoundPlaces counts as 1).
std::vector<Trf_snd_place> SND_FILE_PLACES(const std::string& ss, const Trf_book* book);

// Looks for the sound file `ss` in the places above. Returns 1 when a path
// is a regular file that opens for reading: `s_sound` holds that path and
// book->snd_place remembers its place. Returns 0 when none opens: s_sound
// is emptied, snd_place is unchanged.
// A path that is there but is no regular file (a FIFO, a device) is never
// opened, so that nothing waits on it; the log names the reference and the
// path passed over ("SEARCH_SND_FILE_NAME snd_file=<ss> passed over: <path>
// is not a regular file"), once a search. A directory counts as absent.
int SEARCH_SND_FILE_NAME(std::string& s_sound, const std::string& ss, Trf_book* book);

#endif  // LOMEK_TEXTPANE_SOUND_SEARCH_H

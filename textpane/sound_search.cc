// Finding a sound file named in a lesson among its four places.
#include "textpane/sound_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "util/stop.h"

namespace {

std::string place_prefix(int place, const Trf_book* book) {
  switch (place) {
    case 1:
      return book->path_of_lesson;
    case 2:
      return "./";
    case 3:
      return "./SOUND/";
    default:
      return book->path_of_lesson + "SOUND/";
  }
}

// What a candidate path holds.
enum class Snd_candidate { absent, sound_file, not_regular };

// Only a regular file that opens for reading holds a sound. A directory
// opens too but holds none; a FIFO or a device would block the opening (a
// FIFO without writer) or the reading for good, so it is not opened at
// all, and the descriptor is opened without waiting and looked at again,
// should one be put there meanwhile.
Snd_candidate look_at(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Snd_candidate::absent;
  if (S_ISDIR(st.st_mode)) return Snd_candidate::absent;
  if (!S_ISREG(st.st_mode)) return Snd_candidate::not_regular;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Snd_candidate::absent;
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular ? Snd_candidate::sound_file : Snd_candidate::not_regular;
}

}  // namespace

std::vector<Trf_snd_place> SND_FILE_PLACES(const std::string& ss, const Trf_book* book) {
  int place = book->snd_place;
  if (place < 1 || place > kSoundPlaces) place = 1;
  std::vector<Trf_snd_place> places;
  for (int t = 0; t < kSoundTries; ++t) {
    places.push_back({place, place_prefix(place, book) + ss});
    place = place % kSoundPlaces + 1;
  }
  return places;
}

int SEARCH_SND_FILE_NAME(std::string& s_sound, const std::string& ss, Trf_book* book) {
  // The first place comes again last: a path passed over is logged once.
  std::vector<std::string> passed_over;
  for (const Trf_snd_place& candidate : SND_FILE_PLACES(ss, book)) {
    const Snd_candidate found = look_at(candidate.path);
    if (found == Snd_candidate::not_regular &&
        std::find(passed_over.begin(), passed_over.end(), candidate.path) == passed_over.end()) {
      passed_over.push_back(candidate.path);
      LOG_LINE(book->fp_log, FMT("SEARCH_SND_FILE_NAME snd_file=%s passed over: %s is not a regular file \n",
                                 ss.c_str(), candidate.path.c_str()));
    }
    if (found != Snd_candidate::sound_file) continue;
    s_sound = candidate.path;
    book->snd_place = candidate.place;
    std::printf("SEARCH_SND_FILE_NAME found %s\n", s_sound.c_str());
    return 1;
  }
  s_sound.clear();
  std::printf("SEARCH_SND_FILE_NAME %s not found\n", ss.c_str());
  return 0;
}

// Finding a sound file named in a lesson among its four places.
#include "textpane/sound_search.h"

#include <sys/stat.h>

#include <cstdio>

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

// A directory opens for reading too, but holds no sound.
bool opens_as_file(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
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

int SEARCH_SND_FILE_NAME(std::string& s_sound, int& nbyt_snd, const std::string& ss, Trf_book* book) {
  for (const Trf_snd_place& candidate : SND_FILE_PLACES(ss, book)) {
    if (!opens_as_file(candidate.path)) continue;
    int needed = static_cast<int>(candidate.path.size());
    if (needed > nbyt_snd) {
      nbyt_snd = needed + kSoundPathSlack;
      s_sound.reserve(static_cast<size_t>(nbyt_snd) + kArraySpare);
    }
    s_sound = candidate.path;
    book->snd_place = candidate.place;
    std::printf("SEARCH_SND_FILE_NAME found %s\n", s_sound.c_str());
    return 1;
  }
  s_sound.clear();
  std::printf("SEARCH_SND_FILE_NAME %s not found\n", ss.c_str());
  return 0;
}

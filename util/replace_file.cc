// Whole-file replacement through a temporary file and rename, and the
// removal of the temporary files that a killed writer leaves.
#include "util/replace_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace {

// The permission bits that a replacement carries over from the old file.
constexpr mode_t kKeptModeBits = 07777;

}  // namespace

bool BEGIN_REPLACE(const std::string& target, Trf_replace& rep) {
  rep.target = target;
  rep.temp = target + kReplaceTempMark + std::string(kReplaceTempRandom, 'X');
  rep.fp = nullptr;
  int fd = mkstemp(rep.temp.data());
  if (fd < 0) return false;
  // mkstemp creates the file private; give it the mode an ordinary fopen
  // would have given.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  rep.fp = fdopen(fd, "wb");
  if (rep.fp == nullptr) {
    close(fd);
    unlink(rep.temp.c_str());
    return false;
  }
  return true;
}

bool COMMIT_REPLACE(Trf_replace& rep) {
  if (rep.fp == nullptr) return false;
  // A write that failed on the way (a full disk) marks the stream; the
  // file then lacks bytes even when the last flush succeeds.
  bool ok = fflush(rep.fp) == 0 && ferror(rep.fp) == 0;
  // The new file takes the place of the old one with its permissions: a
  // file the user made read-only must not become writable by a rebuild.
  struct stat old_st;
  if (ok && stat(rep.target.c_str(), &old_st) == 0) {
    ok = fchmod(fileno(rep.fp), old_st.st_mode & kKeptModeBits) == 0;
  }
  ok = ok && fsync(fileno(rep.fp)) == 0;
  ok = (fclose(rep.fp) == 0) && ok;
  rep.fp = nullptr;
  if (ok) ok = rename(rep.temp.c_str(), rep.target.c_str()) == 0;
  if (!ok) unlink(rep.temp.c_str());
  return ok;
}

void ABORT_REPLACE(Trf_replace& rep) {
  if (rep.fp != nullptr) fclose(rep.fp);
  rep.fp = nullptr;
  unlink(rep.temp.c_str());
}

bool IS_REPLACE_TEMP_NAME(const std::string& name) {
  const std::string mark = kReplaceTempMark;
  const size_t tail = mark.size() + kReplaceTempRandom;
  if (name.size() <= tail) return false;
  const size_t at = name.size() - tail;
  if (name.compare(at, mark.size(), mark) != 0) return false;
  for (size_t i = at + mark.size(); i < name.size(); i++) {
    if (!isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

std::vector<std::string> REMOVE_REPLACE_LEFTOVERS(const std::string& dir) {
  std::vector<std::string> removed;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return removed;
  while (struct dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (!IS_REPLACE_TEMP_NAME(name)) continue;
    std::string path = dir + "/" + name;
    struct stat st;
    // Only files: a directory or a link of that name is not a writer's.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlink(path.c_str()) == 0) removed.push_back(path);
  }
  closedir(d);
  return removed;
}

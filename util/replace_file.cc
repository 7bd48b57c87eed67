// Whole-file replacement through a temporary file and rename, and the
// removal of the temporary files that a killed writer leaves.
#include "util/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The permission bits that a replacement carries over from the old file.
constexpr mode_t kKeptModeBits = 07777;

// The batch that a stop commits before the process ends.
Trf_replace_batch* held_batch = nullptr;

void COMMIT_HELD_BATCH() {
  Trf_replace_batch* batch = held_batch;
  held_batch = nullptr;
  if (batch != nullptr) COMMIT_BATCH(*batch);
}

std::string DIR_OF(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Syncs what was written to the file system of `dir` (syncfs), or the
// directory itself once its renames are done (fsync).
bool SYNC_DIR(const std::string& dir, bool whole_file_system) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = (whole_file_system ? syncfs(fd) : fsync(fd)) == 0;
  close(fd);
  return ok;
}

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

bool ADD_TO_BATCH(Trf_replace_batch& batch, Trf_replace& rep, int tag) {
  bool ok = true;
  if (rep.fp != nullptr) {
    ok = fflush(rep.fp) == 0 && ferror(rep.fp) == 0;
    ok = (fclose(rep.fp) == 0) && ok;
    rep.fp = nullptr;
  }
  // As in COMMIT_REPLACE: the new file keeps the old one's permissions.
  struct stat old_st;
  if (ok && stat(rep.target.c_str(), &old_st) == 0) {
    ok = chmod(rep.temp.c_str(), old_st.st_mode & kKeptModeBits) == 0;
  }
  if (!ok) {
    unlink(rep.temp.c_str());
    return false;
  }
  batch.files.push_back({rep.target, rep.temp, tag});
  return true;
}

std::vector<Trf_replace_batch::Pending> COMMIT_BATCH(Trf_replace_batch& batch) {
  std::vector<Trf_replace_batch::Pending> failed;
  std::vector<Trf_replace_batch::Pending> files;
  files.swap(batch.files);
  if (files.empty()) return failed;

  // One sync for each file system: every temporary is on disk, whole,
  // before any of them takes its target's name.
  std::vector<std::string> dirs;
  std::vector<dev_t> devices;
  bool synced = true;
  for (const Trf_replace_batch::Pending& p : files) {
    std::string dir = DIR_OF(p.temp);
    if (std::find(dirs.begin(), dirs.end(), dir) != dirs.end()) continue;
    dirs.push_back(dir);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
      synced = false;
      continue;
    }
    if (std::find(devices.begin(), devices.end(), st.st_dev) != devices.end()) continue;
    devices.push_back(st.st_dev);
    synced = SYNC_DIR(dir, true) && synced;
  }
  for (const Trf_replace_batch::Pending& p : files) {
    if (!synced || rename(p.temp.c_str(), p.target.c_str()) != 0) {
      unlink(p.temp.c_str());
      failed.push_back(p);
    }
  }
  // The renames themselves last through a crash once their directories
  // are synced.
  for (const std::string& dir : dirs) SYNC_DIR(dir, false);
  return failed;
}

void HOLD_BATCH_AT_EXIT(Trf_replace_batch* batch) {
  static bool registered = false;
  if (!registered && batch != nullptr) {
    atexit(COMMIT_HELD_BATCH);
    registered = true;
  }
  held_batch = batch;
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

std::string REPLACE_TARGET_NAME(const std::string& name) {
  const size_t tail = std::string(kReplaceTempMark).size() + kReplaceTempRandom;
  return name.substr(0, name.size() - std::min(tail, name.size()));
}

std::vector<std::string> REMOVE_REPLACE_LEFTOVERS(const std::string& dir,
                                                  const Trf_own_target& is_own) {
  std::vector<std::string> removed;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return removed;
  while (struct dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (!IS_REPLACE_TEMP_NAME(name)) continue;
    if (is_own && !is_own(REPLACE_TARGET_NAME(name))) continue;
    std::string path = dir + "/" + name;
    struct stat st;
    // Only files: a directory or a link of that name is not a writer's.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlink(path.c_str()) == 0) removed.push_back(path);
  }
  closedir(d);
  return removed;
}

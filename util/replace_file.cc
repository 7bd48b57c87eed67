// Whole-file replacement through a temporary file and rename, and the
// removal of the temporary files that a killed writer leaves.
#include "util/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

// The permission bits that a replacement carries over from the old file.
constexpr mode_t kKeptModeBits = 07777;

// An old file kept by copy (where the file system has no hard links) is
// copied in blocks of this size.
constexpr size_t kKeepCopyBlock = 8192;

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

// One sync for each file system of the temporaries of `files`: every
// temporary is on disk, whole, before any of them takes its target's name.
// `dirs` receives the directories of the temporaries. False when a sync
// failed (errno set).
bool SYNC_TEMPORARIES(const std::vector<Trf_replace_batch::Pending>& files, std::vector<std::string>& dirs) {
  std::vector<dev_t> devices;
  bool synced = true;
  int err = 0;
  for (const Trf_replace_batch::Pending& p : files) {
    std::string dir = DIR_OF(p.temp);
    if (std::find(dirs.begin(), dirs.end(), dir) != dirs.end()) continue;
    dirs.push_back(dir);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
      if (synced) err = errno;
      synced = false;
      continue;
    }
    if (std::find(devices.begin(), devices.end(), st.st_dev) != devices.end()) continue;
    devices.push_back(st.st_dev);
    if (!SYNC_DIR(dir, true)) {
      if (synced) err = errno;
      synced = false;
    }
  }
  if (!synced) errno = err;
  return synced;
}

// Copies the file `from` byte for byte into the open descriptor `fd`.
bool COPY_INTO_FD(const std::string& from, int fd) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  char block[kKeepCopyBlock];
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, block, sizeof block);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < n && ok;) {
      ssize_t w = write(fd, block + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) ok = false;
      done += w > 0 ? w : 0;
    }
    if (!ok) break;
  }
  int err = errno;
  close(in);
  errno = err;
  return ok;
}

// A second name for the present file of `target`, in the form of a
// temporary file (so that the next start removes it should the process be
// killed before it is gone): a hard link, or a copy with the target's
// permission bits where the file system has no links. Empty in `keep` when
// the target does not exist. False (errno set) when it exists and cannot
// be kept.
bool KEEP_OLD_FILE(const std::string& target, std::string& keep) {
  keep.clear();
  struct stat st;
  if (lstat(target.c_str(), &st) != 0) return errno == ENOENT;
  std::string name = target + kReplaceTempMark + std::string(kReplaceTempRandom, 'X');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  unlink(name.c_str());
  close(fd);
  if (link(target.c_str(), name.c_str()) == 0) {
    keep = name;
    return true;
  }
  name = target + kReplaceTempMark + std::string(kReplaceTempRandom, 'X');
  fd = mkstemp(name.data());
  if (fd < 0) return false;
  bool ok = COPY_INTO_FD(target, fd) && fchmod(fd, st.st_mode & kKeptModeBits) == 0 && fsync(fd) == 0;
  int err = errno;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(name.c_str());
    errno = err != 0 ? err : errno;
    return false;
  }
  keep = name;
  return true;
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
  if (!ok) {
    unlink(rep.temp.c_str());
    return false;
  }
  // The rename itself lasts through a power cut once its directory is
  // synced; the new file is in place either way, so a failed sync of the
  // directory is no failure of the replacement.
  SYNC_DIRECTORY_OF(rep.target);
  return true;
}

bool SYNC_DIRECTORY_OF(const std::string& path) { return SYNC_DIR(DIR_OF(path), false); }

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

  std::vector<std::string> dirs;
  const bool synced = SYNC_TEMPORARIES(files, dirs);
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

void ABORT_BATCH(Trf_replace_batch& batch) {
  for (const Trf_replace_batch::Pending& p : batch.files) unlink(p.temp.c_str());
  batch.files.clear();
}

bool COMMIT_BATCH_WHOLE(Trf_replace_batch& batch, Trf_batch_failure& failure) {
  failure = Trf_batch_failure();
  std::vector<Trf_replace_batch::Pending> files;
  files.swap(batch.files);
  if (files.empty()) return true;

  auto remove_from = [&](size_t first) {
    for (size_t i = first; i < files.size(); i++) unlink(files[i].temp.c_str());
  };
  std::vector<std::string> dirs;
  if (!SYNC_TEMPORARIES(files, dirs)) {
    failure.err = errno;
    remove_from(0);
    return false;
  }
  // Every old file is kept before the first rename, so that a rename that
  // fails half-way can be undone.
  std::vector<std::string> keeps(files.size());
  for (size_t i = 0; i < files.size(); i++) {
    if (KEEP_OLD_FILE(files[i].target, keeps[i])) continue;
    failure.target = files[i].target;
    failure.err = errno;
    for (size_t j = 0; j < i; j++) {
      if (!keeps[j].empty()) unlink(keeps[j].c_str());
    }
    remove_from(0);
    return false;
  }
  size_t renamed = 0;
  while (renamed < files.size() && rename(files[renamed].temp.c_str(), files[renamed].target.c_str()) == 0) {
    renamed++;
  }
  if (renamed < files.size()) {
    failure.target = files[renamed].target;
    failure.err = errno;
    remove_from(renamed);
    // Undone last first, so that a target named twice ends on its oldest
    // file.
    for (size_t j = renamed; j-- > 0;) {
      const std::string& target = files[j].target;
      bool back = keeps[j].empty() ? unlink(target.c_str()) == 0 || errno == ENOENT
                                   : rename(keeps[j].c_str(), target.c_str()) == 0;
      if (!back) {
        if (!keeps[j].empty()) unlink(keeps[j].c_str());
        failure.not_restored.push_back(target);
      }
    }
    for (size_t j = renamed; j < files.size(); j++) {
      if (!keeps[j].empty()) unlink(keeps[j].c_str());
    }
  } else {
    for (const std::string& keep : keeps) {
      if (!keep.empty()) unlink(keep.c_str());
    }
  }
  for (const std::string& dir : dirs) SYNC_DIR(dir, false);
  return renamed == files.size();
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

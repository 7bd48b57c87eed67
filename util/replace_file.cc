// Whole-file replacement through a temporary file and rename.
#include "util/replace_file.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool BEGIN_REPLACE(const std::string& target, Trf_replace& rep) {
  rep.target = target;
  rep.temp = target + ".tmpXXXXXX";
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
  bool ok = fflush(rep.fp) == 0 && fsync(fileno(rep.fp)) == 0;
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

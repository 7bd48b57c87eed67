// Files written whole are written to a temporary file beside the target,
// flushed and renamed over it, so that after a crash either the old or the
// new file is there, whole.
#ifndef LOMEK_UTIL_REPLACE_FILE_H
#define LOMEK_UTIL_REPLACE_FILE_H

#include <cstdio>
#include <string>

struct Trf_replace {
  std::string target;
  std::string temp;
  FILE* fp = nullptr;
};

// Opens a temporary file in the target's directory for binary writing.
// Returns false (and leaves fp null) when it cannot be created.
bool BEGIN_REPLACE(const std::string& target, Trf_replace& rep);

// Flushes, syncs and closes the temporary file and renames it over the
// target. Returns false (the target untouched, the temporary removed) on
// any failure.
bool COMMIT_REPLACE(Trf_replace& rep);

// Closes and removes the temporary file; the target stays as it was.
void ABORT_REPLACE(Trf_replace& rep);

#endif  // LOMEK_UTIL_REPLACE_FILE_H

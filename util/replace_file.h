// Files written whole are written to a temporary file beside the target,
// flushed and renamed over it, so that after a crash either the old or the
// new file is there, whole.
#ifndef LOMEK_UTIL_REPLACE_FILE_H
#define LOMEK_UTIL_REPLACE_FILE_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The temporary file of a target is named target + kReplaceTempMark and
// kReplaceTempRandom letters or digits (mkstemp's pattern, "idx1_de.txt"
// gives e.g. "idx1_de.txt.tmpa8Xk2Q").
constexpr const char* kReplaceTempMark = ".tmp";
constexpr size_t kReplaceTempRandom = 6;

struct Trf_replace {
  std::string target;
  std::string temp;
  FILE* fp = nullptr;
};

// Opens a temporary file in the target's directory for binary writing.
// Returns false (and leaves fp null) when it cannot be created.
bool BEGIN_REPLACE(const std::string& target, Trf_replace& rep);

// Flushes, syncs and closes the temporary file and renames it over the
// target. A target that exists keeps its permission bits (a read-only file
// stays read-only); a new one gets the mode an ordinary fopen would give.
// Returns false (the target untouched, the temporary removed) on any
// failure, a write to fp that failed earlier included.
bool COMMIT_REPLACE(Trf_replace& rep);

// Closes and removes the temporary file; the target stays as it was.
void ABORT_REPLACE(Trf_replace& rep);

// True when the file name `name` (no directory part) has the form that
// BEGIN_REPLACE gives its temporary files: a non-empty target name, then
// kReplaceTempMark and kReplaceTempRandom ASCII letters or digits, nothing
// after them.
bool IS_REPLACE_TEMP_NAME(const std::string& name);

// Removes from the directory `dir` every regular file whose name
// IS_REPLACE_TEMP_NAME: what is left of a write cut short by a kill. Only
// safe while no other writer uses the directory (the start-up holds the
// locks then). Returns the paths removed (dir + "/" + name), in the order
// the directory lists them; nothing when the directory cannot be opened.
std::vector<std::string> REMOVE_REPLACE_LEFTOVERS(const std::string& dir);

#endif  // LOMEK_UTIL_REPLACE_FILE_H

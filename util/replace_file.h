// Files written whole are written to a temporary file beside the target,
// flushed and renamed over it, so that after a crash either the old or the
// new file is there, whole.
#ifndef LOMEK_UTIL_REPLACE_FILE_H
#define LOMEK_UTIL_REPLACE_FILE_H

#include <cstddef>
#include <cstdio>
#include <functional>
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

// Flushes, syncs and closes the temporary file, renames it over the
// target and syncs the target's directory. A target that exists keeps its permission bits (a read-only file
// stays read-only); a new one gets the mode an ordinary fopen would give.
// Returns false (the target untouched, the temporary removed) on any
// failure, a write to fp that failed earlier included.
bool COMMIT_REPLACE(Trf_replace& rep);

// Closes and removes the temporary file; the target stays as it was.
void ABORT_REPLACE(Trf_replace& rep);

// Syncs the directory of `path`, so that a file just created or renamed
// there keeps its name through a power cut. False when it cannot be synced.
bool SYNC_DIRECTORY_OF(const std::string& path);

// The files that one start-up replaces, replaced together: each is written
// whole to its temporary file and added here; COMMIT_BATCH then syncs them
// all at once, renames each over its target in the order added and syncs
// their directories. After a crash each target is still old or new, whole;
// a temporary that was never renamed is a leftover that the next start
// removes (REMOVE_REPLACE_LEFTOVERS).
struct Trf_replace_batch {
  struct Pending {
    std::string target;
    std::string temp;
    int tag = 0;  // the caller's mark, given back with a target not replaced
  };
  std::vector<Pending> files;
};

// Flushes and closes the temporary file of `rep` (when still open), gives
// it the permission bits of an existing target and adds it to `batch` with
// `tag`. Returns false (the temporary removed, the target untouched) when
// the file could not be written whole.
bool ADD_TO_BATCH(Trf_replace_batch& batch, Trf_replace& rep, int tag = 0);

// Syncs every temporary file of `batch` (one syncfs for each file system
// they are on), renames each over its target in the order added, then syncs
// each directory that changed. Empties the batch. Returns the files that
// could not be replaced (their temporaries removed, their targets as they
// were).
std::vector<Trf_replace_batch::Pending> COMMIT_BATCH(Trf_replace_batch& batch);

// Removes every temporary file of `batch` and empties it; every target
// stays as it was.
void ABORT_BATCH(Trf_replace_batch& batch);

// Why COMMIT_BATCH_WHOLE replaced nothing.
struct Trf_batch_failure {
  std::string target;  // the file whose turn failed; empty when the sync failed
  int err = 0;         // errno of the failing call
  // Targets that could not be put back: each holds its new file, whole.
  std::vector<std::string> not_restored;
};

// Replaces the targets of `batch` together or not at all, for files that
// belong together (a store maintenance command): after a sync of every
// temporary file, each target's present file is kept under a second name,
// then the temporaries are renamed over their targets in the order added.
// Should the sync or any rename fail, the targets already replaced get
// their old files back (a target that did not exist is removed again) and
// every temporary is removed. Empties the batch. Returns true when every
// target was replaced; false, with `failure` filled, when none was (but
// for the not_restored ones).
bool COMMIT_BATCH_WHOLE(Trf_replace_batch& batch, Trf_batch_failure& failure);

// While `batch` is held here, a process that ends through exit (a stop on
// bad data) first commits it, so that the files finished before the stop
// are replaced as if each had been replaced at once. Null releases it.
void HOLD_BATCH_AT_EXIT(Trf_replace_batch* batch);

// True when the file name `name` (no directory part) has the form that
// BEGIN_REPLACE gives its temporary files: a non-empty target name, then
// kReplaceTempMark and kReplaceTempRandom ASCII letters or digits, nothing
// after them.
bool IS_REPLACE_TEMP_NAME(const std::string& name);

// The name of the target whose temporary file is named `name` (a name that
// IS_REPLACE_TEMP_NAME): `name` without its kReplaceTempMark and random
// characters ("lomek_dico.tmpa8Xk2Q" gives "lomek_dico").
std::string REPLACE_TARGET_NAME(const std::string& name);

// Chooses, by the target's file name (REPLACE_TARGET_NAME), which
// temporaries of a directory are the program's own.
using Trf_own_target = std::function<bool(const std::string& target_name)>;

// Removes from the directory `dir` every regular file whose name
// IS_REPLACE_TEMP_NAME and, when `is_own` is given, whose target name it
// accepts: what is left of a write cut short by a kill. A directory that
// also holds the user's files (the working directory) names the targets
// the program writes there, so that no file of the user's is touched. Only
// safe while no other writer uses the directory (the start-up holds the
// locks then). Returns the paths removed (dir + "/" + name), in the order
// the directory lists them; nothing when the directory cannot be opened.
std::vector<std::string> REMOVE_REPLACE_LEFTOVERS(const std::string& dir,
                                                  const Trf_own_target& is_own = {});

#endif  // LOMEK_UTIL_REPLACE_FILE_H

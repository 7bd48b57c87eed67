// Helpers shared by the fuzz targets: a scratch working directory per
// process, whole-file writes and reads, and a child process for readers
// that end the process on bad data (a stop is an answer there, not a
// finding).
#ifndef LOMEK_FUZZ_FUZZ_SUPPORT_H
#define LOMEK_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The exit status the sanitizers are told to use in a child, set apart from
// every status the system's own stops use (at most 90).
constexpr int kSanitizerExitStatus = 86;

// Makes a fresh directory under the system's temporary directory the
// current directory, once per process; later calls do nothing.
void ENTER_SCRATCH_DIR();

void WRITE_FILE(const std::string& path, const std::string& bytes);
std::string READ_FILE(const std::string& path);

// Runs `body` in a child process and waits for it. The child's own exit
// (a stop of the system on bad data, any status) is accepted; a child that
// the sanitizers stopped or that died by a signal aborts this process, so
// that the fuzzer records the input. Standard output and error of the
// child are dropped: the stops' messages would flood the run.
void RUN_IN_CHILD(const std::function<void()>& body);

// Aborts with `what` on standard error when `ok` is false: a broken
// invariant is a finding.
void EXPECT_INVARIANT(bool ok, const char* what);

#endif  // LOMEK_FUZZ_FUZZ_SUPPORT_H

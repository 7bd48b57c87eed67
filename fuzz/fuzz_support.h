// Helpers shared by the fuzz targets: a scratch working directory per
// process, whole-file writes and reads, and the check of an invariant.
#ifndef LOMEK_FUZZ_FUZZ_SUPPORT_H
#define LOMEK_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

// Makes a fresh directory under the system's temporary directory the
// current directory, once per process; later calls do nothing.
void ENTER_SCRATCH_DIR();

void WRITE_FILE(const std::string& path, const std::string& bytes);
std::string READ_FILE(const std::string& path);

// Aborts with `what` on standard error when `ok` is false: a broken
// invariant is a finding.
void EXPECT_INVARIANT(bool ok, const char* what);

#endif  // LOMEK_FUZZ_FUZZ_SUPPORT_H

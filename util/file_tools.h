// File tools of the store maintenance: the CP1252, CR LF lesson copy, byte
// copies, "cpy_" backups and which of two files is newer.
#ifndef LOMEK_UTIL_FILE_TOOLS_H
#define LOMEK_UTIL_FILE_TOOLS_H

#include <optional>
#include <string>

// Writes a CP1252, CR LF copy of `source` to `destination`. Returns the
// count of changes made (0 or more), -1 if the source cannot be opened,
// -2 if the destination cannot be created.
int win_file(const std::string& source, const std::string& destination);

// Byte copy. Returns 0 when made, 1 if the source cannot be opened, 2 if
// the destination cannot be created. Write errors are not reported.
int copier_fichier(const std::string& source, const std::string& destination);

// Copies `file_path` to "cpy_" + its file name in its own directory
// (IDX1/idx1_verbs gives ./IDX1/cpy_idx1_verbs). Returns the copy's path,
// or nullopt when the copy could not be made.
std::optional<std::string> back_up_file(const std::string& file_path);

// +1.0 if `derived` was modified later than `origin`, 0.0 in the same
// second, -1.0 if earlier or if `derived` does not exist. Ends the process
// with status 1 when `origin` does not exist.
double DIFF_TIME_FILE(const std::string& name_file_origin, const std::string& name_file_derived);

// Stores in `deltat` the sign (-1.0, 0.0, +1.0) of ss_timer minus ss_timer1,
// two times in the 24-character asctime form. Ends the process with status
// 5 when a month cannot be read.
void WINDOWS_DIFFTIME(double& deltat, const std::string& ss_timer, const std::string& ss_timer1);

#endif  // LOMEK_UTIL_FILE_TOOLS_H

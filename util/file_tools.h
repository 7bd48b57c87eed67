// File tools of the store maintenance: the CP1252, CR LF lesson copy, byte
// copies, "cpy_" backups and which of two files is newer.
#ifndef LOMEK_UTIL_FILE_TOOLS_H
#define LOMEK_UTIL_FILE_TOOLS_H

#include <optional>
#include <string>

// win_file and copier_fichier read their source in blocks of this size.
constexpr int kFileBlockSize = 512;

// Written by win_file in place of a piece whose multi-byte sequence was cut
// by a block boundary and whose conversion then failed (15 characters).
constexpr const char* kCutPieceErrorText = "error ???? !!! ";

// A backup is made beside the file under this prefix and the file's name.
constexpr const char* kBackupPrefix = "cpy_";

// Writes a CP1252, CR LF copy of `source` to `destination`.
//   - The source is read in blocks of kFileBlockSize bytes; within a block a
//     piece is a run of bytes other than CR and LF (a line crossing a block
//     boundary is one piece per block). A piece that the reader's encoding
//     judgement (Trf_encoding_marks, util/line_reader.h) marks UTF-8 and not
//     single-byte is converted from UTF-8 to CP1252; if that fails it is
//     written as read. Every other piece is written as read.
//   - A multi-byte sequence cut by a block boundary is completed from the
//     start of the next block before its piece is judged; if that piece is
//     converted and the conversion fails, kCutPieceErrorText is written in
//     its place.
//   - Line ends: LF becomes CR LF, a lone CR becomes CR LF, CR CR LF stays,
//     CR LF becomes CR CR LF (one line end to the reader each); a CR that
//     follows a CR in the same block is dropped; a CR at the end of the file
//     stays a lone CR.
// Returns the count of changes (each LF written as CR LF, each LF added
// after a CR, each piece handed to the conversion), -1 if the source cannot
// be opened (the destination is then not touched), -2 if the destination
// cannot be created, kCopyIncomplete when reading the source or writing the
// destination failed on the way (a partial copy stays; callers that keep
// the copy must not take it for the lesson).
constexpr int kCopyIncomplete = -3;
int win_file(const std::string& source, const std::string& destination);

// Byte copy in blocks of kFileBlockSize. Returns 0 when made, 1 if the
// source cannot be opened, 2 if the destination cannot be created, 3 when
// reading or writing failed on the way (a partial copy stays).
int copier_fichier(const std::string& source, const std::string& destination);

// Copies `file_path` to kBackupPrefix + its file name in its own directory
// as PATH_FROM_STRING gives it (IDX1/idx1_verbs gives ./IDX1/cpy_idx1_verbs,
// verbs.txt gives ./cpy_verbs.txt), replacing an earlier copy through a
// temporary file and a rename, so that a copy that fails leaves the earlier
// one whole. Returns the copy's path, or nullopt when the copy could not be
// made whole (or the path is empty).
std::optional<std::string> back_up_file(const std::string& file_path);

// The path back_up_file gives the copy of `file_path`; nullopt for an empty
// path.
std::optional<std::string> BACKUP_PATH(const std::string& file_path);

// Compares the modification times (whole seconds) of two files: +1.0 if
// `derived` was modified later than `origin`, 0.0 in the same second, -1.0
// if earlier or if `derived` does not exist. The two times are compared as
// asctime texts in universal time with WINDOWS_DIFFTIME. Prints
// "Error file <origin>  does not exist stop " and ends the process with
// status 1 when `origin` does not exist.
double DIFF_TIME_FILE(const std::string& name_file_origin, const std::string& name_file_derived);

// Stores in `deltat` the sign (-1.0, 0.0, +1.0) of ss_timer minus ss_timer1,
// two times in the 24-character asctime form ("Wed Jun 30 21:49:08 1993\n"),
// compared field by field - year, month, day, hour, minute, second - and
// stopping at the first field that differs. A month is looked up only when
// the years are equal; when its letters are not a month, prints
// "error sm_timer in WINDOWS_DIFFTIME stop " (first time) or
// "error sm_timer1 in WINDOWS_DIFFTIME stop " (second time) and ends the
// process with status 5. A number missing from a short text reads as 0.
void WINDOWS_DIFFTIME(double& deltat, const std::string& ss_timer, const std::string& ss_timer1);

#endif  // LOMEK_UTIL_FILE_TOOLS_H

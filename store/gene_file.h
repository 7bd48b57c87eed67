// The generated lesson file, shared by the code that writes it (the lesson
// load and the special-lesson generators) and the code that reads it (the
// card display, the recording): its names, its layout, the one writer of
// an entry's lines and the one reader of line B, and its checked close.
//
// "./idx1_gene" for a plain lesson, "./idx2_gene" for a special one; LF
// line ends; two lines per entry, line A at posit[i] and line B right
// after it. Readers reach an entry only through posit, never by walking
// the file from its start ("./idx2_gene" may hold other lines between the
// pairs).
//
//   line | content
//   -----+---------------------------------------------------------------
//   A    | the entry line as read from the statistics file that owns it
//        | ("#" name "*" alias " " offset-in-the-lesson-copy " *" tail)
//   B    | " " stats-file-path " * " offset-of-its-QR-line " "
//
//   #der Hund *de1 120 * Q1 animal \n         line A at posit[i]
//    ./IDX1/idx1_german.txt * 57 \n           line B
//
// Line A leads the card display to the lesson copy (alias de1) and the
// entry's offset in it (120); line B leads the recording to the entry's QR
// statistics line (offset 57 of ./IDX1/idx1_german.txt) and the RQ line
// that follows it. For an entry pulled in by a reference line both lines
// name the other lesson's files.
#ifndef LOMEK_STORE_GENE_FILE_H
#define LOMEK_STORE_GENE_FILE_H

#include "app/lomek_0.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

constexpr const char* kGeneFile = "./idx1_gene";         // plain lesson
constexpr const char* kGeneSpecialFile = "./idx2_gene";  // special lesson (number 0)

// The alias of line A and the statistics path of line B are read up to
// this many characters.
constexpr size_t kGeneWordRead = 100;

// Opens the generated file `path` for writing, empty, as fopen "wb" does.
// A regular file of this user with one link and its owner's write bit is
// removed first and created anew with its permission bits: a file cut to
// nothing and written again is pushed to the disk when it is closed (the
// file system's guard for rewritten files), which costs more than the
// whole load, and this file needs no such care. Any other file is opened
// "wb" as it stands. Null, with errno, when it cannot be opened.
FILE* OPEN_GENE_FOR_WRITING(const char* path);

// The generated file of lesson number `ilesson`: kGeneSpecialFile for 0,
// kGeneFile for any other.
const char* GENE_FILE_OF(int ilesson);

// Writes line A (`entry_line`, then LF) and line B (" stats_path * qr_offset ",
// LF) of one entry at the current position of `fp_gene`. Returns the number
// of bytes written, the length of both lines, so that a writer may count
// the file's length rather than ask the stream for it.
int64_t WRITE_GENE_ENTRY(FILE* fp_gene, const std::string& entry_line, const std::string& stats_path,
                         int64_t qr_offset);

// The same two lines appended to `out`, for a writer that gathers the file
// and writes it at once; returns what WRITE_GENE_ENTRY returns.
int64_t PUT_GENE_ENTRY(std::string& out, std::string_view entry_line, const std::string& stats_path,
                       int64_t qr_offset);

// WRITE_GENE_ENTRY at the current position of fp_gene, which must stand at
// its end (a stream that was read since it was written is first moved
// there by the caller). Returns the offset of line A.
int64_t APPEND_GENE_ENTRY(FILE* fp_gene, const std::string& entry_line, const std::string& stats_path,
                          int64_t qr_offset);

// What the reading of a line B found.
enum class Gene_locator_read {
  found,      // path and QR offset are set
  missing,    // the file ends where line B is expected
  no_offset,  // line B holds no "*" followed by a number
};

// Line B of an entry.
struct Trf_gene_locator {
  std::string line;       // line B as read, without its line end
  std::string path;       // the statistics file: the first word, cut at kGeneWordRead characters
  int64_t qr_offset = 0;  // offset of the entry's QR statistics line in it
};

// Line B already read into locator.line, `got` being what the line reader
// returned for it (kGetlineEof: line B is missing): fills the path and the
// offset of `locator`. Logs nothing: the caller decides what a missing or
// faulty line B means.
Gene_locator_read GENE_LOCATOR_OF_LINE(int64_t got, Trf_gene_locator& locator);
// The same for a line B that the caller holds as a view: `path` and
// `qr_offset` as GENE_LOCATOR_OF_LINE sets them in a locator.
Gene_locator_read GENE_LOCATOR_OF_VIEW(std::string_view line, std::string& path, int64_t& qr_offset);

// Writes to a generated lesson file are checked: a file cut short (a full
// disk) is never drilled, since the card display and the recording would
// look past its end for entries it does not hold.
//
// True when everything written to `fp_gene` so far has reached the file:
// the stream flushes and holds no write error. Otherwise false, with the
// cause (an errno value) in `error`.
bool GENE_WRITTEN_SO_FAR(FILE* fp_gene, int& error);

// Tells the user that the generated file `path` could not be written whole
// (`error` an errno value): the log line, the standard-output line and the
// message box "Cannot write <path> (<cause>): the lesson cannot be drilled."
void REPORT_GENE_NOT_WRITTEN(const char* path, int error, Trf_book* book);

// Closes the generated file `path`, open for writing, and clears the
// book's fp_gene. True when every write and the close succeeded; false
// after REPORT_GENE_NOT_WRITTEN otherwise.
bool CLOSE_GENE_FILE(FILE* fp_gene, const char* path, Trf_book* book);

// The cause of a failed write or open of a generated file: errno, or an
// input/output error when errno holds none.
int GENE_ERROR_CAUSE();

#endif  // LOMEK_STORE_GENE_FILE_H

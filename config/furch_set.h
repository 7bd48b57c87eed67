// The configuration file "lomek.conf", read once at start: window size,
// fonts, error coefficients, statistics directory and the lesson list.
//
// Syntax, one setting per keyword line (blanks before the keyword skipped,
// "#" first makes a comment, every other line must hold a keyword):
//
//   Horiz_pix_total :> 1024 <:          value on the keyword line
//   Coef_Err :>                         value on the following lines,
//     9 3 2                             until "<:" (or a second ":>")
//     6 10 <:
//   Font_lesson :> DejaVu Sans 12 <:    font text " DejaVu Sans 12"
//   Path_idx1 :> ./IDX1 <:              the end marker set apart by a blank
//
// The lesson-list keywords Pages and Which_lesson are read by
// config/lesson_list.h.
#ifndef LOMEK_CONFIG_FURCH_SET_H
#define LOMEK_CONFIG_FURCH_SET_H

#include "app/lomek_0.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The configuration file, in the working directory.
constexpr const char* kConfFile = "./lomek.conf";

// A font text, and the collected text of a numeric or colour value (each
// word preceded by one blank), must stay below this many characters; a
// longer one ends the process.
constexpr int kMaxValueText = 100;

// The copy directory is the statistics directory without its last four
// characters, followed by "CPY"; a shorter Path_idx1 leaves nothing to cut.
constexpr int kMinPathIdx1Length = 4;

// Number of keywords of the configuration file and their order: when a line
// holds several keywords, the first in this order wins.
constexpr int kNbKeywords = 17;
extern const char* const kConfKeywords[kNbKeywords];

// Reads "./lomek.conf" into the caller's records: sets every default first,
// then the settings of the file; fills the catalogue's lesson list and
// spath_idx1, the book's t_err coefficients (t_err must be allocated) and
// nbt_lesson, Caract_win's book_pix_size and Color_dico, and the two fonts.
// Ends the process, after one line on standard output, on a malformed file:
// status 1 for a NUL byte anywhere in the file (a damaged file; the line of
// the first one is named), an unknown line, a missing ":>", a wrong count
// of numbers, a Path_idx1 below four characters, a value too long, or two
// lessons of one file name in different files; status 2 for a value whose
// end marker is missing; statuses of the lesson list as
// config/lesson_list.h says.
void FURCH_SET(Prenestro* Caract_win, Trf_book* book, Trf_string* G_dozevo,
               std::string& ss_font_lesson, std::string& ss_font_vocab);

// Readers of one value. `fp` is the open configuration file, `s` the keyword
// line, reused for the continuation lines the value needs. Each ends the
// process when `s` has no ":>" ("error in line s=... ", status 1), when the
// file ends where the value should begin on the next line (status 1) or
// before its end marker (status 2), or when the value is too long.

// Exactly `nb_tobe` integers into param[0 .. nb_tobe-1]; another count ends
// the process (status 1).
void EXTRACT_LEVEL(FILE* fp, std::string& s, int nb_tobe, std::vector<int>& param);
// Exactly `nb_tobe` floats into param[0 .. nb_tobe-1]; as above.
void FLOAT_EXTRACT_LEVEL(FILE* fp, std::string& s, int nb_tobe, std::vector<float>& param);
// Exactly three integers ("0x" hexadecimal, leading "0" octal, else decimal),
// each kept to its low 16 bits, into white's red, green and blue.
void EXTRACT_COLOR(FILE* fp, std::string& s, Trf_color& white);
// The font words, each preceded by one blank, into `ss_fonts`; their number
// into `n_fonts`.
void EXTRACT_FONT_DICO(FILE* fp, std::string& s, int& n_fonts, std::string& ss_fonts);
// The first word of the value, "\" turned into "/", into `s_path`; its
// length into `nspath`.
void EXTRACT_PATH_IDX1(FILE* fp, std::string& s, int& nspath, std::string& s_path);

// Word collectors: each scans `s` from position `i`, appends the words it
// finds and counts them, and sets `code_fin` to 1 when the end of the value
// is reached on this line.

// A word of a numeric, colour or font value is a run of any characters but
// the blank, ended by a blank, the end of the line or an end marker ("5<:"
// is the word 5 and the end): the value is read as it stands, and an end
// marker ends it wherever it stands on the line. The numbers take what the
// standard conversions make of the words ("1024px" and "50%" give 1024 and
// 50).

// Words of numeric and colour values, appended to `ss_pages` each after one
// blank, counted in `n_pages`.
void EXTRACT_INPUT(int& n_pages, size_t i, const std::string& s, std::string& ss_pages,
                   int& code_fin);
// Font words, appended to `ss_fonts` each after one blank, counted in
// `n_fonts`: the font text " Sans 13%" goes to the font parser as written.
void EXTRACT_FONT_NAME(int& n_fonts, size_t i, const std::string& s, std::string& ss_fonts,
                       int& code_fin);
// Path words (any characters but the blank); only the first word found in
// the whole value (n_words still 0) goes into `s_path`, "\" turned into "/".
void ADD_TO_PATH_NAME(int& n_words, size_t i, const std::string& s, std::string& s_path,
                      int& code_fin);

#endif  // LOMEK_CONFIG_FURCH_SET_H

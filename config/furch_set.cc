// Reading "lomek.conf": defaults, the keyword lines and the value readers.
#include "config/furch_set.h"

#include "config/conf_line.h"
#include "config/lesson_list.h"
#include "util/stop.h"

#include <climits>
#include <cstdlib>
#include <memory>

const char* const kConfKeywords[kNbKeywords] = {
    "Pages",           "Coef_Err",        "Level_dico",      "Width_pix_dico",
    "Width_pix_vocab", "Width_char_dico", "Color_0_dico",    "Color_1_dico",
    "Color_2_dico",    "Color_3_dico",    "Color_4_dico",    "Horiz_pix_total",
    "Verti_pix_total", "Font_lesson",     "Font_vocab",      "Which_lesson",
    "Path_idx1"};

namespace {

// Positions in kConfKeywords.
enum ConfKeyword {
  kKeyPages = 0,
  kKeyCoefErr = 1,
  kKeyLevelDico = 2,
  kKeyWidthPixDico = 3,
  kKeyWidthPixVocab = 4,
  kKeyWidthCharDico = 5,
  kKeyColor0 = 6,
  kKeyColor4 = 10,
  kKeyHorizPixTotal = 11,
  kKeyVertiPixTotal = 12,
  kKeyFontLesson = 13,
  kKeyFontVocab = 14,
  kKeyWhichLesson = 15,
  kKeyPathIdx1 = 16,
};

constexpr int kNbColors = 5;
constexpr int kNbCoefs = 5;
constexpr int kNbColorComponents = 3;
// A colour component is a 16-bit channel.
constexpr unsigned long kColorComponentMask = 0xFFFF;

constexpr const char* kDefaultFont = "helvetica 18";
constexpr const char* kDefaultPathIdx1 = "./IDX1";

struct DefaultColor {
  uint16_t red, green, blue;
};
constexpr DefaultColor kDefaultColors[kNbColors] = {
    {0xFFFF, 0xFFFF, 0xFFFF}, {0xDDDD, 0xDDDD, 0xFFFF}, {0xDDDD, 0xFFFF, 0xDDDD},
    {0xFFFF, 0xDDDD, 0xDDDD}, {0xEEEE, 0xEEEE, 0xDDDD}};

// The stop texts of each reader of a value. The path reader stops with the
// texts of the font reader, and the integer and float readers share theirs.
constexpr Trf_value_stops kNumberStops = {"error in line s=",
                                          "error 1 while reading in EXTRACT_ORDER stop ",
                                          "error 2 while reading in EXTRACT_ORDER stop "};
constexpr Trf_value_stops kColorStops = {"error in line s=",
                                         "error 1 while reading in EXTRACT_COLOR stop ",
                                         "error 2 while reading in EXTRACT_COLOR stop "};
constexpr Trf_value_stops kFontAndPathStops = {"error in line s=",
                                               "error 1 while reading in EXTRACT_FONT_DICO stop ",
                                               "error 2 while reading in EXTRACT_FONT_DICO stop "};

// Appends " word" to a collected value, which must stay below kMaxValueText.
void APPEND_VALUE_WORD(const std::string& word, const std::string& s, std::string& collected) {
  if (collected.size() + 1 + word.size() >= static_cast<size_t>(kMaxValueText)) {
    STOP_PROCESS(kExitData, FMT("error value of %d characters or more in line s=%s stop \n",
                                kMaxValueText, s.c_str()));
  }
  collected += kBlanc;
  collected += word;
}

// Scans the words of a value, each appended after one blank, until the
// end of the line or an end marker, which ends the value. A word runs to the
// next blank or end marker whatever characters it holds: the value is taken
// as it stands ("Sans 13%", "Sans, Bold 10.5"), and a character the setting
// has no use for cannot hide the end marker after it, which would make the
// value run on over the lines that follow.
void COLLECT_WORDS(int& n_words, size_t i, const std::string& s, std::string& collected,
                   int& code_fin) {
  for (;;) {
    i = SKIP_BLANCS(s, i);
    if (i >= s.size()) return;
    if (IS_END_MARKER(s, i)) {
      code_fin = 1;
      return;
    }
    size_t j = i;
    while (j < s.size() && s[j] != kBlanc && !IS_END_MARKER(s, j)) ++j;
    APPEND_VALUE_WORD(s.substr(i, j - i), s, collected);
    ++n_words;
    i = j;
  }
}

std::vector<std::string> SPLIT_BLANCS(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  for (;;) {
    i = SKIP_BLANCS(text, i);
    if (i >= text.size()) return words;
    size_t j = text.find(kBlanc, i);
    if (j == std::string::npos) j = text.size();
    words.push_back(text.substr(i, j - i));
    i = j;
  }
}

// The standard decimal conversion: a leading sign, digits up to the first
// other character, 0 without digits; kept within the range of an int.
int WORD_TO_INT(const std::string& word) {
  long v = strtol(word.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

uint16_t WORD_TO_COLOR_COMPONENT(const std::string& word) {
  long v = strtol(word.c_str(), nullptr, 0);
  return static_cast<uint16_t>(static_cast<unsigned long>(v) & kColorComponentMask);
}

// The words of a numeric or colour value, in order.
std::vector<std::string> VALUE_WORDS(FILE* fp, std::string& s, const Trf_value_stops& stops) {
  std::string collected;
  int n_pages = 0;
  READ_CONF_VALUE(fp, s, stops, [&](size_t i, const std::string& line, int& code_fin) {
    EXTRACT_INPUT(n_pages, i, line, collected, code_fin);
  });
  return SPLIT_BLANCS(collected);
}

int FIND_KEYWORD(const std::string& s, size_t first) {
  for (int k = 0; k < kNbKeywords; ++k) {
    if (s.find(kConfKeywords[k], first) != std::string::npos) return k;
  }
  return -1;
}

void SET_DEFAULTS(Prenestro* Caract_win, Trf_book* book, Trf_string* G_dozevo,
                  std::string& ss_font_lesson, std::string& ss_font_vocab) {
  Caract_win->npix_tot_dico = 600;
  Caract_win->book_pix_size[0] = 1100;
  Caract_win->book_pix_size[1] = 800;
  Caract_win->book_pix_size[2] = 600;
  for (int c = 0; c < kNbColors; ++c) {
    Caract_win->Color_dico[c].red = kDefaultColors[c].red;
    Caract_win->Color_dico[c].green = kDefaultColors[c].green;
    Caract_win->Color_dico[c].blue = kDefaultColors[c].blue;
  }
  ss_font_lesson = kDefaultFont;
  ss_font_vocab = kDefaultFont;
  Trf_err* t_err = book->t_err;
  t_err->cof1_err = 9.0f;
  t_err->cof2_err = 3.0f;
  t_err->cof3_err = 2.0f;
  t_err->cof4_err = 6.0f;
  t_err->cof5_err = 10.0f;
  G_dozevo->spath_idx1 = kDefaultPathIdx1;
  G_dozevo->st_lesson.clear();
  G_dozevo->nb_lesson = 0;
  G_dozevo->missing_lessons.clear();
}

// Each coefficient is taken only inside its range; one out of range is
// dropped without a message and the earlier value stays.
void SET_COEFS(const std::vector<float>& cof, Trf_err* t_err) {
  if (cof[0] > 0.0f && cof[0] <= 10.0f) t_err->cof1_err = cof[0];
  if (cof[1] > 0.0f && cof[1] <= 10.0f) t_err->cof2_err = cof[1];
  // Compared as a double, so that a written 0.1 (as a float slightly above
  // the double 0.1) is accepted.
  if (static_cast<double>(cof[2]) >= 0.1 && cof[2] <= 10.0f) t_err->cof3_err = cof[2];
  if (cof[3] >= 1.0f && cof[3] <= 10.0f) t_err->cof4_err = cof[3];
  if (cof[4] >= 1.0f && cof[4] <= 10.0f) t_err->cof5_err = cof[4];
}

// A configuration file is text: a NUL byte is a damaged file (a copy or a
// disk cut short often leaves a run of them), whose lines would be read as
// nonsense. Ends the process naming the line of the first one; leaves the
// file read from its start again otherwise.
void CHECK_CONF_TEXT(FILE* fp) {
  int line = 1;
  int previous = EOF;
  for (int c; (c = getc(fp)) != EOF; previous = c) {
    if (c == '\0') {
      STOP_PROCESS(kExitData, FMT("error lomek.conf holds a NUL byte in line %d: it is not a text "
                                  "file (damaged?) stop \n",
                                  line));
    }
    // LF, CR LF and a lone CR each end a line.
    if (c == '\n' ? previous != '\r' : c == '\r') ++line;
  }
  rewind(fp);
}

int READ_ONE_INT(FILE* fp, std::string& s) {
  std::vector<int> value;
  EXTRACT_LEVEL(fp, s, 1, value);
  return value[0];
}

}  // namespace

void EXTRACT_INPUT(int& n_pages, size_t i, const std::string& s, std::string& ss_pages,
                   int& code_fin) {
  COLLECT_WORDS(n_pages, i, s, ss_pages, code_fin);
}

void EXTRACT_FONT_NAME(int& n_fonts, size_t i, const std::string& s, std::string& ss_fonts,
                       int& code_fin) {
  COLLECT_WORDS(n_fonts, i, s, ss_fonts, code_fin);
}

void ADD_TO_PATH_NAME(int& n_words, size_t i, const std::string& s, std::string& s_path,
                      int& code_fin) {
  for (;;) {
    i = SKIP_BLANCS(s, i);
    if (i >= s.size()) return;
    if (IS_END_MARKER(s, i)) {
      code_fin = 1;
      return;
    }
    size_t j = s.find(kBlanc, i);
    if (j == std::string::npos) j = s.size();
    if (n_words == 0) {
      s_path = s.substr(i, j - i);
      for (char& c : s_path) {
        if (c == '\\') c = '/';
      }
    }
    ++n_words;
    i = j;
  }
}

void EXTRACT_LEVEL(FILE* fp, std::string& s, int nb_tobe, std::vector<int>& param) {
  std::vector<std::string> words = VALUE_WORDS(fp, s, kNumberStops);
  const int n_pages = static_cast<int>(words.size());
  if (n_pages != nb_tobe) {
    STOP_PROCESS(kExitData,
                 FMT("error in EXTRACT_LEVEL n_pages=%d nb_tobe=%d stop \n", n_pages, nb_tobe));
  }
  param.assign(words.size(), 0);
  for (size_t k = 0; k < words.size(); ++k) param[k] = WORD_TO_INT(words[k]);
}

void FLOAT_EXTRACT_LEVEL(FILE* fp, std::string& s, int nb_tobe, std::vector<float>& param) {
  std::vector<std::string> words = VALUE_WORDS(fp, s, kNumberStops);
  const int n_pages = static_cast<int>(words.size());
  if (n_pages != nb_tobe) {
    STOP_PROCESS(kExitData,
                 FMT("error in FLOAT_EXTRACT_LEVEL n_pages=%d nb_tobe=%d stop \n", n_pages,
                     nb_tobe));
  }
  param.assign(words.size(), 0.0f);
  for (size_t k = 0; k < words.size(); ++k) {
    param[k] = static_cast<float>(strtod(words[k].c_str(), nullptr));
  }
}

void EXTRACT_COLOR(FILE* fp, std::string& s, Trf_color& white) {
  std::vector<std::string> words = VALUE_WORDS(fp, s, kColorStops);
  const int n_pages = static_cast<int>(words.size());
  if (n_pages != kNbColorComponents) {
    STOP_PROCESS(kExitData, FMT("error in EXTRACT_COLOR n_pages=%d nb_tobe= 3 stop \n", n_pages));
  }
  white.red = WORD_TO_COLOR_COMPONENT(words[0]);
  white.green = WORD_TO_COLOR_COMPONENT(words[1]);
  white.blue = WORD_TO_COLOR_COMPONENT(words[2]);
}

void EXTRACT_FONT_DICO(FILE* fp, std::string& s, int& n_fonts, std::string& ss_fonts) {
  ss_fonts.clear();
  n_fonts = 0;
  READ_CONF_VALUE(fp, s, kFontAndPathStops, [&](size_t i, const std::string& line, int& code_fin) {
    EXTRACT_FONT_NAME(n_fonts, i, line, ss_fonts, code_fin);
  });
}

void EXTRACT_PATH_IDX1(FILE* fp, std::string& s, int& nspath, std::string& s_path) {
  s_path.clear();
  int n_words = 0;
  READ_CONF_VALUE(fp, s, kFontAndPathStops, [&](size_t i, const std::string& line, int& code_fin) {
    ADD_TO_PATH_NAME(n_words, i, line, s_path, code_fin);
  });
  nspath = static_cast<int>(s_path.size());
}

void FURCH_SET(Prenestro* Caract_win, Trf_book* book, Trf_string* G_dozevo,
               std::string& ss_font_lesson, std::string& ss_font_vocab) {
  SET_DEFAULTS(Caract_win, book, G_dozevo, ss_font_lesson, ss_font_vocab);

  // Held so that the file is closed on every way out of the reading.
  std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(kConfFile, "r"), &fclose);
  if (file == nullptr) STOP_PROCESS(kExitData, "file ./lomek.conf unreachable stop \n");
  FILE* fp = file.get();
  CHECK_CONF_TEXT(fp);

  std::string s;
  while (READ_CONF_LINE(fp, kKeywordPieceBytes, s)) {
    size_t first = SKIP_BLANCS(s, 0);
    if (first < s.size() && s[first] == '#') continue;
    int order = FIND_KEYWORD(s, first);
    switch (order) {
      case -1:
        // A line the program does not understand is a failure: the status
        // says so to whatever started the program.
        STOP_PROCESS(kExitConfigUnknown, FMT("s=%s order unknown =%d \n", s.c_str(), order));
      case kKeyPages:
        EXTRACT_PAGES(fp, s, G_dozevo);
        break;
      case kKeyCoefErr: {
        std::vector<float> cof;
        FLOAT_EXTRACT_LEVEL(fp, s, kNbCoefs, cof);
        SET_COEFS(cof, book->t_err);
        break;
      }
      case kKeyLevelDico:
      case kKeyWidthPixDico:
      case kKeyWidthCharDico:
        break;  // settings without effect: the line is passed over, no value is read
      case kKeyWidthPixVocab:
        Caract_win->book_pix_size[2] = READ_ONE_INT(fp, s);
        break;
      case kKeyHorizPixTotal:
        Caract_win->book_pix_size[0] = READ_ONE_INT(fp, s);
        break;
      case kKeyVertiPixTotal:
        Caract_win->book_pix_size[1] = READ_ONE_INT(fp, s);
        break;
      case kKeyFontLesson: {
        int n_fonts = 0;
        EXTRACT_FONT_DICO(fp, s, n_fonts, ss_font_lesson);
        break;
      }
      case kKeyFontVocab: {
        int n_fonts = 0;
        EXTRACT_FONT_DICO(fp, s, n_fonts, ss_font_vocab);
        break;
      }
      case kKeyWhichLesson:
        EXTRACT_WHICH_LESSONS(fp, s, G_dozevo);
        G_dozevo->st_lesson += kBlanc;
        G_dozevo->st_lesson.shrink_to_fit();
        G_dozevo->lenmx_string = static_cast<int>(G_dozevo->st_lesson.size());
        break;
      case kKeyPathIdx1: {
        int nspath = 0;
        EXTRACT_PATH_IDX1(fp, s, nspath, G_dozevo->spath_idx1);
        if (nspath < kMinPathIdx1Length) {
          STOP_PROCESS(kExitData,
                       FMT("error Path_idx1=%s has fewer than %d characters: the copy directory "
                           "is made by cutting %d characters from it stop \n",
                           G_dozevo->spath_idx1.c_str(), kMinPathIdx1Length, kMinPathIdx1Length));
        }
        break;
      }
      default:  // the five colours
        EXTRACT_COLOR(fp, s, Caract_win->Color_dico[order - kKeyColor0]);
        break;
    }
  }
  file.reset();

  CHECK_LESSON_FILE_NAMES(G_dozevo);
  book->nbt_lesson = COUNT_LESSONS(G_dozevo);
}

// Decoding of the accent notation for display, and folding of accents for
// comparison. Texts are CP1252, one byte a character.
#include "util/accents.h"

namespace {

// A TAB is shown as this many blanks.
constexpr size_t kTabWidth = 8;

constexpr char kBackslash = '\\';
constexpr char kNoBreakSpace = '\xA0';

// One row of the notation table: sign, letter, CP1252 code.
struct Trf_notation {
  char sign;
  char letter;
  char code;
};

constexpr Trf_notation kNotations[] = {
    {'`', 'a', '\xE0'}, {'\'', 'a', '\xE1'}, {'^', 'a', '\xE2'}, {'~', 'a', '\xE3'},
    {':', 'a', '\xE4'}, {',', 'c', '\xE7'},  {'`', 'e', '\xE8'}, {'\'', 'e', '\xE9'},
    {'^', 'e', '\xEA'}, {':', 'e', '\xEB'},  {'^', 'i', '\xEE'}, {':', 'i', '\xEF'},
    {'~', 'n', '\xF1'}, {'^', 'o', '\xF4'},  {':', 'o', '\xF6'}, {'`', 'u', '\xF9'},
    {'^', 'u', '\xFB'}, {':', 'u', '\xFC'},  {'`', 'A', '\xC0'}, {'^', 'A', '\xC2'},
    {'`', 'E', '\xC8'}, {'\'', 'E', '\xC9'}, {'^', 'E', '\xCA'}, {':', 'E', '\xCB'},
    {',', 'C', '\xC7'}, {'^', 'I', '\xCE'},  {':', 'I', '\xCF'}, {'~', 'N', '\xD1'},
    {'^', 'O', '\xD4'}, {':', 'O', '\xD6'},  {'`', 'U', '\xD9'}, {'^', 'U', '\xDB'},
    {':', 'U', '\xDC'}, {'a', 'e', '\xE6'},  {'A', 'E', '\xC6'},
};

bool IS_SIGN(char c) {
  return c == '`' || c == '\'' || c == '^' || c == ':' || c == '~' || c == ',';
}

// "oe" and "OE" (and, when folding, "ae" and "AE") after a backslash.
bool IS_LIGATURE(char c1, char c2, bool with_ae) {
  if ((c1 == 'o' && c2 == 'e') || (c1 == 'O' && c2 == 'E')) return true;
  return with_ae && ((c1 == 'a' && c2 == 'e') || (c1 == 'A' && c2 == 'E'));
}

// True when the backslash at `i` has at least two characters after it.
bool HAS_NOTATION(size_t i, const std::string& s1) { return i + 2 < s1.size(); }

void EXPAND_TABS(std::string& s1) {
  if (s1.find('\t') == std::string::npos) return;
  std::string expanded;
  expanded.reserve(s1.size() + kTabWidth);
  for (char c : s1) {
    if (c == '\t') {
      expanded.append(kTabWidth, ' ');
    } else {
      expanded.push_back(c);
    }
  }
  s1.swap(expanded);
}

char REPLACE_TYPOGRAPHIC(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x91:
    case 0x92:
      return '\'';
    case 0x93:
    case 0x94:
      return '"';
    case 0x96:
      return '-';
    default:
      return c;
  }
}

bool OPENS_FRENCH(char c) { return c == '<' || c == '\xAB' || c == '"'; }

bool CLOSES_FRENCH(char c) {
  return c == '>' || c == '\xBB' || c == '"' || c == '?' || c == '!' || c == ';' || c == ':';
}

// The decoding walk shared by DECODE_ACCENTS and DECODE1_ACCENTS; the text
// shrinks in place (the write position never passes the read position).
void DECODE_WALK(std::string& s1, bool french) {
  if (s1.empty()) return;
  EXPAND_TABS(s1);
  size_t i = 0;
  size_t j = 0;
  while (i < s1.size()) {
    if (s1[i] == kBackslash) {
      if (HAS_NOTATION(i, s1)) {
        TRO_ACCENT(i, j, s1);
      } else {
        i++;
      }
      continue;
    }
    char c = REPLACE_TYPOGRAPHIC(s1[i]);
    if (french) {
      if (OPENS_FRENCH(c) && i + 1 < s1.size() && s1[i + 1] == ' ') {
        // Not read yet: it is copied as a no-break space at the next step.
        s1[i + 1] = kNoBreakSpace;
      } else if (CLOSES_FRENCH(c) && i > 0 && s1[i - 1] == ' ' && j > 0 && s1[j - 1] == ' ') {
        s1[j - 1] = kNoBreakSpace;
      }
    }
    s1[j++] = c;
    i++;
  }
  s1.resize(j);
}

}  // namespace

void DECODE_ACCENTS(std::string& s1) { DECODE_WALK(s1, false); }

void DECODE1_ACCENTS(std::string& s1) { DECODE_WALK(s1, true); }

void TRO_ACCENT(size_t& i, size_t& j, std::string& s1) {
  if (!HAS_NOTATION(i, s1)) {
    i++;
    return;
  }
  char c1 = s1[i + 1];
  char c2 = s1[i + 2];
  if (IS_LIGATURE(c1, c2, false)) {
    s1[j++] = c1;
    s1[j++] = c2;
    i += 3;
    return;
  }
  for (const Trf_notation& row : kNotations) {
    if (row.sign == c1 && row.letter == c2) {
      s1[j++] = row.code;
      i += 3;
      return;
    }
  }
  s1[j++] = kBackslash;
  i += 2;
}

void RM_ACCENTS(std::string& s1) {
  if (s1.empty()) return;
  int nb = 0;
  size_t i = 0;
  size_t j = 0;
  while (i < s1.size()) {
    if (s1[i] == kBackslash) {
      if (HAS_NOTATION(i, s1)) {
        WORK_RM_ACCENT(i, j, s1);
      } else {
        i++;
      }
      continue;
    }
    WORK_ACCENT(i, nb, s1);
    s1[j++] = s1[i++];
  }
  s1.resize(j);
  if (nb == 0) return;
  std::string grown;
  grown.reserve(s1.size() + static_cast<size_t>(nb));
  for (char c : s1) {
    if (c == '\xE6') {
      grown += "ae";
    } else if (c == '\xC6') {
      grown += "AE";
    } else {
      grown.push_back(c);
    }
  }
  s1.swap(grown);
}

void WORK_RM_ACCENT(size_t& i, size_t& j, std::string& s1) {
  if (!HAS_NOTATION(i, s1)) {
    i++;
    return;
  }
  char c1 = s1[i + 1];
  char c2 = s1[i + 2];
  if (IS_SIGN(c1)) {
    s1[j++] = c2;
    i += 3;
  } else if (IS_LIGATURE(c1, c2, true)) {
    s1[j++] = c1;
    s1[j++] = c2;
    i += 3;
  } else {
    s1[j++] = kBackslash;
    i += 2;
  }
}

void WORK_ACCENT(size_t i, int& nb, std::string& s1) {
  if (i >= s1.size()) return;
  unsigned char c = static_cast<unsigned char>(s1[i]);
  if (c <= 0xC5) return;
  char folded = s1[i];
  if (c >= 0xE0 && c <= 0xE5) {
    folded = 'a';
  } else if (c == 0xE7) {
    folded = 'c';
  } else if (c >= 0xE8 && c <= 0xEB) {
    folded = 'e';
  } else if (c == 0xEE || c == 0xEF) {
    folded = 'i';
  } else if (c == 0xF1) {
    folded = 'n';
  } else if (c == 0xF4 || c == 0xF6) {
    folded = 'o';
  } else if (c == 0xF9 || c == 0xFB || c == 0xFC) {
    folded = 'u';
  } else if (c == 0xC7) {
    folded = 'C';
  } else if (c >= 0xC8 && c <= 0xCB) {
    folded = 'E';
  } else if (c == 0xCE || c == 0xCF) {
    folded = 'I';
  } else if (c == 0xD1) {
    folded = 'N';
  } else if (c == 0xD4 || c == 0xD6) {
    folded = 'O';
  } else if (c == 0xD9 || c == 0xDB || c == 0xDC) {
    folded = 'U';
  } else if (c == 0xE6 || c == 0xC6) {
    nb++;  // written as two letters once the walk is over
  }
  s1[i] = folded;
}

// HTML fields made plain text: tags, line breaks and entities.
#include "import/html_text.h"

#include <cctype>
#include <cstdint>
#include <optional>

namespace {

// An entity is "&", a name or number, ";": no longer than this, so that a
// lone "&" costs a short look ahead only.
constexpr size_t kMaxEntityLength = 12;

constexpr uint32_t kNoBreakSpace = 0xA0;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;
constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kLastSurrogate = 0xDFFF;

struct Named_entity {
  const char* name;
  const char* text;
};
// A soft hyphen only says where a word may be broken: it is left out.
constexpr Named_entity kNamedEntities[] = {
    {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}, {"shy", ""},
};

// The entities of HTML for the characters of Latin-1 from U+00A1 on, in
// the order of their code points, and a few more that word lists use.
constexpr uint32_t kFirstLatin1Entity = 0xA1;
constexpr const char* kLatin1Entities[] = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
    "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
    "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
    "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
    "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
    "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
    "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
struct Coded_entity {
  const char* name;
  uint32_t code_point;
};
constexpr Coded_entity kOtherEntities[] = {
    {"OElig", 0x152}, {"oelig", 0x153},  {"euro", 0x20AC},  {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014},
    {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E},
};

// Tags that start or end a block: its text stands on lines of its own.
constexpr const char* kBlockTags[] = {"div", "p", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6"};
constexpr const char* kLineBreakTag = "br";

// The letters and digits of a tag name are ASCII ones, whatever the
// user's locale: the bytes of UTF-8 text never count as letters, so that
// the lesson comes out the same in every locale.
bool IS_ASCII_LETTER(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IS_ASCII_ALNUM(unsigned char c) { return IS_ASCII_LETTER(c) || (c >= '0' && c <= '9'); }

void APPEND_UTF8(uint32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The character of the numeric entity body `digits` ("233" or "xE9"), or
// nullopt when it names none.
std::optional<uint32_t> CODE_POINT(const std::string& digits) {
  const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
  const size_t from = hex ? 1 : 0;
  if (digits.size() == from) return std::nullopt;
  uint32_t value = 0;
  for (size_t k = from; k < digits.size(); k++) {
    const unsigned char c = static_cast<unsigned char>(digits[k]);
    const int digit = std::isdigit(c) ? c - '0' : hex && std::isxdigit(c) ? std::tolower(c) - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    if (value > kMaxCodePoint) return std::nullopt;
  }
  if (value == 0 || (value >= kFirstSurrogate && value <= kLastSurrogate)) return std::nullopt;
  return value;
}

// Decodes the entity at text[i] (an "&") onto `out` and returns the position
// after it; returns i, `out` untouched, when no entity starts there.
size_t DECODE_ENTITY_AT(const std::string& text, size_t i, std::string& out) {
  const size_t semi = text.find(';', i + 1);
  if (semi == std::string::npos || semi - i > kMaxEntityLength) return i;
  const std::string body = text.substr(i + 1, semi - i - 1);
  if (!body.empty() && body[0] == '#') {
    std::optional<uint32_t> c = CODE_POINT(body.substr(1));
    if (!c) return i;
    // A no-break space is a blank to the lesson: names and lines are
    // trimmed of blanks, and a typed answer has none.
    if (*c == kNoBreakSpace) {
      out += ' ';
    } else {
      APPEND_UTF8(*c, out);
    }
    return semi + 1;
  }
  for (const Named_entity& e : kNamedEntities) {
    if (body == e.name) {
      out += e.text;
      return semi + 1;
    }
  }
  uint32_t k = kFirstLatin1Entity;
  for (const char* name : kLatin1Entities) {
    if (body == name) {
      APPEND_UTF8(k, out);
      return semi + 1;
    }
    k++;
  }
  for (const Coded_entity& e : kOtherEntities) {
    if (body == e.name) {
      APPEND_UTF8(e.code_point, out);
      return semi + 1;
    }
  }
  return i;
}

bool STARTS_TAG(const std::string& html, size_t i) {
  if (i + 1 >= html.size()) return false;
  const unsigned char c = static_cast<unsigned char>(html[i + 1]);
  return IS_ASCII_LETTER(c) || c == '/' || c == '!' || c == '?';
}

// The position of the ">" that closes the tag opened at html[i], passing
// over quoted attribute values; npos when it never comes.
size_t TAG_END(const std::string& html, size_t i) {
  for (size_t k = i + 1; k < html.size(); k++) {
    if (html[k] == '>') return k;
    if (html[k] != '=') continue;
    size_t v = k + 1;
    while (v < html.size() && html[v] == ' ') v++;
    if (v < html.size() && (html[v] == '"' || html[v] == '\'')) {
      const size_t close = html.find(html[v], v + 1);
      if (close == std::string::npos) return std::string::npos;
      k = close;
    }
  }
  return std::string::npos;
}

// The lower-case name of the tag html[from, to): "<br/>" gives "br",
// "</DIV>" gives "div".
std::string TAG_NAME(const std::string& html, size_t from, size_t to) {
  size_t k = from + 1;
  if (k < to && html[k] == '/') k++;
  std::string name;
  for (; k < to && IS_ASCII_ALNUM(static_cast<unsigned char>(html[k])); k++) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[k])));
  }
  return name;
}

bool BREAKS_LINE(const std::string& tag) {
  if (tag == kLineBreakTag) return true;
  for (const char* block : kBlockTags) {
    if (tag == block) return true;
  }
  return false;
}

}  // namespace

std::string DECODE_ENTITIES(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      const size_t next = DECODE_ENTITY_AT(text, i, out);
      if (next != i) {
        i = next;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::string HTML_TO_TEXT(const std::string& html) {
  std::string out;
  out.reserve(html.size());
  for (size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<' && html.compare(i, 4, "<!--") == 0) {
      const size_t end = html.find("-->", i + 4);
      if (end != std::string::npos) {
        i = end + 3;
        continue;
      }
    } else if (c == '<' && STARTS_TAG(html, i)) {
      const size_t end = TAG_END(html, i);
      if (end != std::string::npos) {
        if (BREAKS_LINE(TAG_NAME(html, i, end))) out += '\n';
        i = end + 1;
        continue;
      }
    } else if (c == '&') {
      const size_t next = DECODE_ENTITY_AT(html, i, out);
      if (next != i) {
        i = next;
        continue;
      }
    }
    out += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    i++;
  }
  return out;
}

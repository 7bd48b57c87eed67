// Line reads of the configuration file with their byte limits, and the
// reading of one value.
#include "config/conf_line.h"

#include "util/stop.h"

bool READ_CONF_LINE(FILE* fp, int max_bytes, std::string& s) {
  s.clear();
  const size_t limit = max_bytes > 1 ? static_cast<size_t>(max_bytes) : 1;
  std::string raw;
  bool got_any = false;
  while (raw.size() < limit) {
    int c = getc(fp);
    if (c == EOF) break;
    got_any = true;
    raw.push_back(static_cast<char>(c));
    if (c == '\n') break;
    if (c == '\r') {
      // A lone CR ends the line as well: without this a file with CR line
      // ends would be read as long pieces cut at their first CR, and every
      // line after the first of each piece would be lost.
      if (raw.size() < limit) {
        int d = getc(fp);
        if (d == '\n') {
          raw.push_back('\n');
        } else if (d != EOF) {
          ungetc(d, fp);
        }
      }
      break;
    }
  }
  if (!got_any) return false;
  size_t end = raw.find_first_of("\r\n");
  s = raw.substr(0, end);
  return true;
}

size_t FIND_VALUE_START(const std::string& s) {
  size_t at = s.find(":>");
  return at == std::string::npos ? at : at + 2;
}

bool IS_END_MARKER(const std::string& s, size_t i) {
  if (i + 1 >= s.size()) return false;
  return (s[i] == '<' && s[i + 1] == ':') || (s[i] == ':' && s[i + 1] == '>');
}

void READ_CONF_VALUE(FILE* fp, std::string& s, const Trf_value_stops& stops,
                     const Trf_value_scanner& scan) {
  size_t start = FIND_VALUE_START(s);
  if (start == std::string::npos) {
    STOP_PROCESS(kExitData, FMT("%s%s \n", stops.no_value_start, s.c_str()));
  }
  int code_fin = 0;
  start = SKIP_BLANCS(s, start);
  if (start < s.size()) {
    scan(start, s, code_fin);
    if (stops.words_on_keyword_line != nullptr) {
      STOP_PROCESS(kExitData2, FMT("%s%d \n", stops.words_on_keyword_line, code_fin));
    }
  } else {
    if (!READ_CONF_LINE(fp, kValuePieceBytes, s)) {
      STOP_PROCESS(kExitData, FMT("%s\n", stops.end_before_value));
    }
    scan(0, s, code_fin);
  }
  while (code_fin == 0) {
    if (!READ_CONF_LINE(fp, kValuePieceBytes, s)) {
      STOP_PROCESS(kExitData2, FMT("%s\n", stops.end_inside_value));
    }
    scan(0, s, code_fin);
  }
}

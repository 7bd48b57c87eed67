// Line reads of the configuration file with their byte limits.
#include "config/conf_line.h"

bool READ_CONF_LINE(FILE* fp, int buffer_bytes, std::string& s) {
  s.clear();
  const size_t limit = buffer_bytes > 1 ? static_cast<size_t>(buffer_bytes - 1) : 1;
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

// Reading and writing the preferences file.
#include "drill/typed_prefs.h"

#include <fstream>

#include "util/replace_file.h"

namespace {

// Keeps the typed-answers choice as one line of text, matched whole on reading, so the reader and
// the writer share these constants.
constexpr const char* kTypedOnLine = "type on";
constexpr const char* kTypedOffLine = "type off";

}  // namespace

bool READ_TYPED_PREF(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bool on = false;
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode keeps the CR of a CR LF line end, which would defeat the match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == kTypedOnLine) on = true;
    // The last known line wins.
    if (line == kTypedOffLine) on = false;
  }
  return on;
}

bool WRITE_TYPED_PREF(const std::string& path, bool on) {
  Trf_replace rep;
  if (!BEGIN_REPLACE(path, rep)) return false;
  std::fputs(on ? kTypedOnLine : kTypedOffLine, rep.fp);
  std::fputc('\n', rep.fp);
  return COMMIT_REPLACE(rep);
}

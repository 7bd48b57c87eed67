// Reading TSV and CSV word lists and writing the lesson made of them.
#include "import/word_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace {

constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";

bool IS_BLANK(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Runs of blanks, TABs and line breaks made one blank; ends trimmed.
std::string ONE_LINE(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (IS_BLANK(c)) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::vector<std::string> SPLIT_BLANKS(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// True when the line is blank or its first non-blank character is "#".
bool PASSED_OVER(const std::string& bytes, size_t from, size_t to) {
  for (size_t i = from; i < to; i++) {
    if (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r') continue;
    return bytes[i] == '#';
  }
  return true;
}

size_t LINE_END(const std::string& bytes, size_t from) {
  size_t at = bytes.find('\n', from);
  return at == std::string::npos ? bytes.size() : at;
}

struct Raw_row {
  int line;
  std::vector<std::string> fields;
  std::string fault;  // empty when the row could be split
};

std::vector<Raw_row> SPLIT_TSV(const std::string& bytes, size_t start) {
  std::vector<Raw_row> rows;
  int line = 1;
  for (size_t from = start; from < bytes.size(); line++) {
    size_t end = LINE_END(bytes, from);
    if (!PASSED_OVER(bytes, from, end)) {
      Raw_row row{line, {}, {}};
      std::string text = bytes.substr(from, end - from);
      size_t f = 0;
      for (size_t tab = text.find('\t'); tab != std::string::npos; tab = text.find('\t', f)) {
        row.fields.push_back(text.substr(f, tab - f));
        f = tab + 1;
      }
      row.fields.push_back(text.substr(f));
      rows.push_back(row);
    }
    from = end + 1;
  }
  return rows;
}

// The end of the CSV field that runs from `from`: its "," or line break,
// or the end of the bytes.
size_t FIELD_END(const std::string& bytes, size_t from) {
  size_t at = bytes.find_first_of(",\n", from);
  return at == std::string::npos ? bytes.size() : at;
}

// Reads the quoted field whose opening quote is bytes[i]: its text, each
// doubled quote made one, into `field`; `i` ends past the closing quote,
// and `line` counts the line breaks inside. False when the bytes end
// before the closing quote.
bool READ_QUOTED_FIELD(const std::string& bytes, size_t& i, int& line, std::string& field) {
  for (i++; i < bytes.size(); i++) {
    if (bytes[i] == '"') {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '"') {
        i++;
        return true;
      }
      i++;  // a doubled quote stands for one
    } else if (bytes[i] == '\n') {
      line++;
    }
    field += bytes[i];
  }
  return false;
}

// Reads the CSV field at bytes[i] into `field`, `i` ending at the "," or
// line break that ends it. Blanks before it are passed over; a quoted field
// gives its text and may be followed by blanks only; a field that is not
// quoted gives its bytes as they stand and may hold no quote. The first
// such fault of the row goes to `fault`. False when a quote is not closed.
bool READ_CSV_FIELD(const std::string& bytes, size_t& i, int& line, std::string& field, std::string& fault) {
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t')) i++;
  const bool quoted = i < bytes.size() && bytes[i] == '"';
  if (quoted) {
    if (!READ_QUOTED_FIELD(bytes, i, line, field)) return false;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r')) i++;
  }
  const size_t end = FIELD_END(bytes, i);
  if (!quoted) field = bytes.substr(i, end - i);
  if (fault.empty() && quoted && end != i) fault = "text after the closing quote of a field";
  if (fault.empty() && !quoted && field.find('"') != std::string::npos) {
    fault = "a quote inside a field that is not quoted";
  }
  i = end;
  return true;
}

// RFC 4180 records: fields separated by ",", a quoted field may hold
// commas, line breaks and doubled quotes.
std::vector<Raw_row> SPLIT_CSV(const std::string& bytes, size_t start) {
  std::vector<Raw_row> rows;
  int line = 1;
  size_t i = start;
  while (i < bytes.size()) {
    size_t end = LINE_END(bytes, i);
    if (PASSED_OVER(bytes, i, end)) {
      i = end + 1;
      line++;
      continue;
    }
    Raw_row row{line, {}, {}};
    for (bool more = true; more;) {
      std::string field;
      if (!READ_CSV_FIELD(bytes, i, line, field, row.fault)) {
        row.fault = "a quoted field is not closed";
        rows.push_back(row);
        return rows;
      }
      row.fields.push_back(field);
      more = i < bytes.size() && bytes[i] == ',';
      if (i < bytes.size()) i++;  // past the "," or the line break
    }
    line++;
    rows.push_back(row);
  }
  return rows;
}

std::string FIELD_MARKER(const std::string& field) {
  for (const char* marker : kLessonMarkers) {
    if (field.find(marker) != std::string::npos) return marker;
  }
  return std::string();
}

// `text` cut to at most `max_chars` characters, never inside a UTF-8
// sequence.
std::string CUT_CHARS(const std::string& text, size_t max_chars) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); i++) {
    bool starts_char = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts_char) {
      if (chars == max_chars) return text.substr(0, i);
      chars++;
    }
  }
  return text;
}

std::string ENTRY_NAME(const std::string& question) {
  std::string name;
  for (char c : question) {
    if (c != '*') name += c;
  }
  name = ONE_LINE(name);
  // A head's name may not begin with "#" (that makes a reference line) or
  // "!" (a comment when read back).
  while (!name.empty() && (name[0] == '#' || name[0] == '!' || name[0] == ' ')) name.erase(0, 1);
  name = CUT_CHARS(name, kMaxEntryName);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string BASE_NAME(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string STEM(const std::string& path) {
  std::string base = BASE_NAME(path);
  size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
  return base;
}

bool READ_WHOLE(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *bytes = all.str();
  return !in.bad();
}

}  // namespace

List_format LIST_FORMAT_OF(const std::string& list_path) {
  std::string base = BASE_NAME(list_path);
  if (base.size() < 4) return List_format::tsv;
  std::string ext = base.substr(base.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".csv" ? List_format::csv : List_format::tsv;
}

Word_list PARSE_WORD_LIST(const std::string& bytes, List_format format) {
  size_t start = bytes.compare(0, 3, kUtf8Bom) == 0 ? 3 : 0;
  std::vector<Raw_row> raw = format == List_format::csv ? SPLIT_CSV(bytes, start) : SPLIT_TSV(bytes, start);
  Word_list list;
  for (const Raw_row& r : raw) {
    auto fault = [&](const std::string& what) { list.faults.push_back("line " + std::to_string(r.line) + ": " + what); };
    if (!r.fault.empty()) {
      fault(r.fault);
      continue;
    }
    Word_row row;
    row.line = r.line;
    row.question = ONE_LINE(r.fields[0]);
    row.response = r.fields.size() > 1 ? ONE_LINE(r.fields[1]) : std::string();
    if (r.fields.size() > 2) row.tags = SPLIT_BLANKS(r.fields[2]);
    if (r.fields.size() > 3) {
      fault("more than three columns");
    } else if (row.question.empty()) {
      fault("no question");
    } else if (row.response.empty()) {
      fault("no response");
    } else if (ENTRY_NAME(row.question).empty()) {
      fault("the question gives the entry no name");
    } else {
      std::string marker;
      for (const std::string* field : {&row.question, &row.response}) {
        if (marker.empty()) marker = FIELD_MARKER(*field);
      }
      for (const std::string& tag : row.tags) {
        if (marker.empty()) marker = FIELD_MARKER(tag);
        if (marker.empty() && tag.find('*') != std::string::npos) marker = "*";
      }
      if (!marker.empty()) {
        fault("\"" + marker + "\" marks a line of a lesson and cannot stand in an entry");
      } else {
        list.rows.push_back(row);
      }
    }
  }
  return list;
}

std::string LESSON_ALIAS_OF(const std::string& list_path) {
  std::string alias;
  for (char c : STEM(list_path)) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u & 0xC0) == 0x80) continue;  // the rest of a UTF-8 character
    alias += (std::isalnum(u) && u < 0x80) || c == '-' || c == '_' ? c : '_';
  }
  return alias.empty() ? "list" : alias;
}

std::string DEFAULT_LESSON_PATH(const std::string& list_path) {
  std::string name = STEM(list_path);
  for (char& c : name) {
    if (c == ' ' || c == '\t') c = '_';
  }
  return name + ".txt";
}

std::string LESSON_TEXT(const std::string& alias, const std::string& list_name, const std::vector<Word_row>& rows) {
  std::string text = "!# " + alias + "\n";
  text += "####### " + list_name + "\n";
  text += "Imported from " + list_name + ": " + std::to_string(rows.size()) +
          (rows.size() == 1 ? " entry.\n" : " entries.\n");
  text += "#######\n";
  std::set<std::string> names;
  for (const Word_row& row : rows) {
    std::string base = ENTRY_NAME(row.question);
    std::string name = base;
    for (int n = 2; names.count(name) != 0; n++) name = base + " (" + std::to_string(n) + ")";
    names.insert(name);
    text += "\n# " + name + " *";
    for (const std::string& tag : row.tags) text += " " + tag;
    text += "\nQ> " + row.question + "\nR> " + row.response + "\n";
  }
  return text;
}

int IMPORT_WORD_LIST(const std::string& list_path, const std::string& lesson_path, FILE* out, FILE* err) {
  if (lesson_path.find_first_of(" \t") != std::string::npos) {
    fprintf(err, "lomek-import: %s: the lesson list of lomek.conf cannot name a path with a blank\n",
            lesson_path.c_str());
    return 1;
  }
  if (access(lesson_path.c_str(), F_OK) == 0) {
    fprintf(err, "lomek-import: %s exists already; it is not overwritten\n", lesson_path.c_str());
    return 1;
  }
  std::string bytes;
  if (!READ_WHOLE(list_path, &bytes)) {
    fprintf(err, "lomek-import: %s cannot be read (%s)\n", list_path.c_str(), strerror(errno));
    return 1;
  }
  Word_list list = PARSE_WORD_LIST(bytes, LIST_FORMAT_OF(list_path));
  for (const std::string& fault : list.faults) fprintf(err, "lomek-import: %s: %s\n", list_path.c_str(), fault.c_str());
  if (!list.faults.empty()) {
    fprintf(err, "lomek-import: %zu bad rows; nothing was written\n", list.faults.size());
    return 1;
  }
  if (list.rows.empty()) {
    fprintf(err, "lomek-import: %s holds no entry; nothing was written\n", list_path.c_str());
    return 1;
  }
  std::string text = LESSON_TEXT(LESSON_ALIAS_OF(list_path), BASE_NAME(list_path), list.rows);

  // Written whole beside the lesson, then linked to its name: the link
  // fails rather than replace a file made meanwhile, and no half-written
  // lesson is ever seen under the name.
  std::string temp = lesson_path + ".XXXXXX";
  std::vector<char> temp_name(temp.begin(), temp.end());
  temp_name.push_back('\0');
  int fd = mkstemp(temp_name.data());
  if (fd < 0) {
    fprintf(err, "lomek-import: %s cannot be written (%s)\n", lesson_path.c_str(), strerror(errno));
    return 1;
  }
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  written = fsync(fd) == 0 && written;
  written = close(fd) == 0 && written;
  int link_errno = 0;
  if (written && link(temp_name.data(), lesson_path.c_str()) != 0) link_errno = errno;
  unlink(temp_name.data());
  if (!written || link_errno != 0) {
    if (link_errno == EEXIST) {
      fprintf(err, "lomek-import: %s exists already; it is not overwritten\n", lesson_path.c_str());
    } else {
      fprintf(err, "lomek-import: %s cannot be written (%s)\n", lesson_path.c_str(),
              strerror(link_errno != 0 ? link_errno : EIO));
    }
    return 1;
  }
  // mkstemp gives 0600; a lesson is an ordinary file of the user.
  mode_t mask = umask(0);
  umask(mask);
  chmod(lesson_path.c_str(), 0666 & ~mask);
  fprintf(out, "lomek-import: %zu %s written to %s\n", list.rows.size(), list.rows.size() == 1 ? "entry" : "entries",
          lesson_path.c_str());
  fprintf(out, "Add this line to the Which_lesson list of lomek.conf:\n");
  fprintf(out, "   %s\n", lesson_path.c_str());
  return 0;
}

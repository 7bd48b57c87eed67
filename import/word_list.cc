// Reading word lists row by row: lines, header lines, fields, columns.
#include "import/word_list.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "import/html_text.h"
#include "import/import_texts.h"
#include "util/stop.h"

namespace {

// Turns a stream of bytes into checked word rows, one row a call, so that a long list is never
// held whole. START_WORD_LIST must prepare the reader before NEXT_WORD_ROW is called. The reader
// then carries the state between calls: the unread part of its block, the line count, the header
// settings and the columns. Header lines gather settings until the first row comes; that row fixes
// the separator and the columns for the rest. Each later row goes from line to fields to sides to
// a check, and gives an entry or a fault. The last functions make an alias and a lesson name from
// the list's path.
constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";
constexpr const char* kSoundOpen = "[sound:";
constexpr char kSoundClose = ']';
// A sound line names its file from the first character that is not a
// blank, "<", "(" or ")": a name beginning with one of them is given a
// "./" that keeps it whole.
constexpr const char* kSoundNameStops = "<()";
constexpr const char* kSoundNameGuard = "./";

// The separators a ".csv" list may have, in the order they are tried on
// its first row, and the field counts that make one the list's.
constexpr char kCsvSeparators[] = {',', ';', '\t'};
// A row is a question and a response, with tags as a possible third field. MAKE_ROW uses the upper
// count too, to tell whether a third field is tags.
constexpr size_t kFewestFields = 2;
constexpr size_t kMostFields = 3;

struct Named_separator {
  const char* name;
  char separator;
};
// The names stand in small letters because SEPARATOR_NAMED lowers the text before it compares.
constexpr Named_separator kNamedSeparators[] = {
    {"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"space", ' '}, {"pipe", '|'},
};

// Header line keys.
constexpr const char* kKeySeparator = "separator";
constexpr const char* kKeyHtml = "html";
constexpr const char* kKeyColumns = "columns";
// This key must end with kColumnKeySuffix: READ_HEADER_LINE looks for the suffix first and
// compares the whole key only after that.
constexpr const char* kKeyTagsColumn = "tags column";
constexpr const char* kColumnKeySuffix = " column";

// Column names of a header row or of "#columns:".
enum class Column_kind { none, question, response, tags };
struct Column_name {
  const char* name;
  Column_kind kind;
};
// Small letters only, as KIND_OF lowers a name before the search. Several names may give the same
// kind; RESOLVE_COLUMNS then takes the first column of that kind.
constexpr Column_name kColumnNames[] = {
    {"question", Column_kind::question}, {"front", Column_kind::question},   {"q", Column_kind::question},
    {"word", Column_kind::question},     {"response", Column_kind::response}, {"back", Column_kind::response},
    {"r", Column_kind::response},        {"translation", Column_kind::response}, {"tags", Column_kind::tags},
};

// `text` with its ASCII capitals made small, whatever the user's locale.
std::string LOWER(std::string text) {
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

std::string TRIM(const std::string& text) {
  size_t from = 0;
  size_t to = text.size();
  while (from < to && IS_BLANK(text[from])) from++;
  while (to > from && IS_BLANK(text[to - 1])) to--;
  return text.substr(from, to - from);
}

std::vector<std::string> SPLIT_BLANKS(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (!IS_BLANK(c)) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string LINE_FAULT(int line, const std::string& what) {
  return FMT(TERMINAL_TEXT(_(kFaultLine)), line, what.c_str());
}

// True when the line is blank or its first non-blank character is "#".
bool PASSED_OVER(const std::string& line) {
  // A blank line runs through the loop and is passed over. In a quoted list a row whose text
  // begins with "#" can still be given as "\"#1\";one", since its first character is then the
  // quote.
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') continue;
    return c == '#';
  }
  return true;
}

// `too_long` leaves the rest of the line unread, so the caller must not go on reading rows after
// it.
enum class Line_read { line, end, too_long };

// The next line of the list, without its LF or CR LF.
Line_read READ_LIST_LINE(Trf_list_reader& r, std::string& line) {
  line.clear();
  // Tells an empty line from the end of the list: both leave `line` empty, but an empty line has
  // at least its LF. It also lets a last line without LF count as a line.
  bool got = false;
  for (;;) {
    if (r.at == r.filled) {
      if (r.at_end) break;
      r.filled = fread(r.block.data(), 1, r.block.size(), r.fp);
      r.at = 0;
      if (r.filled == 0) {
        r.at_end = true;
        break;
      }
    }
    got = true;
    // A line may run over several blocks, so each turn appends what this block has of it, up to
    // the LF or the block's end.
    const char* from = r.block.data() + r.at;
    const void* lf = memchr(from, '\n', r.filled - r.at);
    const size_t n = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - from) : r.filled - r.at;
    // Tested before the append, so `line` never grows past kMaxRowBytes. This return also comes
    // before the line is counted, which is why NEXT_WORD_ROW reports r.line + 1.
    if (line.size() + n > kMaxRowBytes) return Line_read::too_long;
    line.append(from, n);
    r.at += n;
    if (lf != nullptr) {
      r.at++;
      break;
    }
  }
  if (!got) return Line_read::end;
  r.line++;
  // Done after the loop, because CR and LF may fall into two different blocks.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Line_read::line;
}

// The fields of one record of a quoted list, fed a line at a time.
struct Trf_record {
  // The state outlives a call of FEED_RECORD, so a quoted field can go on in the next line.
  // `quote_in_quoted` means that a quote was just read and the next character decides whether it
  // closed the field or was the first of a doubled one.
  enum class State { field_start, plain, quoted, quote_in_quoted, after_quotes };
  std::vector<std::string> fields;
  std::string field;
  State state = State::field_start;
  const char* fault = nullptr;  // the first fault of a strict list
};

// The separator is excepted so that a TAB is not taken for a blank in a list separated by TABs.
bool SKIPPED_BLANK(char c, char separator) { return (c == ' ' || c == '\t' || c == '\r') && c != separator; }

// Adds one line's characters to the record. The last field stays in rec.field, as no separator
// ends it: the caller pushes it once the record is complete. For "a;\"b;c\"" with ";" the fields
// hold "a" and rec.field holds "b;c".
void FEED_RECORD(Trf_record& rec, const std::string& text, char separator, bool strict) {
  using State = Trf_record::State;
  auto end_field = [&]() {
    rec.fields.push_back(rec.field);
    rec.field.clear();
    rec.state = State::field_start;
  };
  // Handles text after a closing quote. A strict list records the fault, but the scan goes on
  // either way, so that the end of the record is still found. Otherwise the text joins the field:
  // "\"a\"b" gives "ab".
  auto stray = [&](const char* fault, char c) {
    if (strict) {
      if (rec.fault == nullptr) rec.fault = fault;
    }
    rec.field += c;
    rec.state = State::plain;
  };
  for (char c : text) {
    switch (rec.state) {
      case State::field_start:
        if (c == separator) {
          end_field();
        } else if (c == '"') {
          // A quote opens a quoted field only here, before any text of the field; blanks in front
          // of it have been dropped.
          rec.state = State::quoted;
        } else if (!SKIPPED_BLANK(c, separator)) {
          rec.field += c;
          rec.state = State::plain;
        }
        break;
      case State::plain:
        if (c == separator) {
          end_field();
        } else {
          // Only the first fault of a record is kept. The quote stays in the text, so a list that
          // is not strict reads 5" as it stands.
          if (c == '"' && strict && rec.fault == nullptr) rec.fault = TERMINAL_TEXT(_(kFaultQuoteInField));
          rec.field += c;
        }
        break;
      case State::quoted:
        if (c == '"') {
          rec.state = State::quote_in_quoted;
        } else {
          rec.field += c;
        }
        break;
      case State::quote_in_quoted:
        if (c == '"') {  // a doubled quote stands for one
          // So "\"say \"\"hi\"\"\"" gives: say "hi".
          rec.field += c;
          rec.state = State::quoted;
        } else if (c == separator) {
          end_field();
        } else if (SKIPPED_BLANK(c, separator)) {
          rec.state = State::after_quotes;
        } else {
          stray(TERMINAL_TEXT(_(kFaultTextAfterQuote)), c);
        }
        break;
      case State::after_quotes:
        if (c == separator) {
          end_field();
        } else if (!SKIPPED_BLANK(c, separator)) {
          stray(TERMINAL_TEXT(_(kFaultTextAfterQuote)), c);
        }
        break;
    }
  }
}

// A line that ends right after a quote leaves `quote_in_quoted`, which counts as closed: no second
// quote can follow over a line end.
bool RECORD_OPEN(const Trf_record& rec) { return rec.state == Trf_record::State::quoted; }

// Gives one field more than there are separators, empty ones included: "a,,b" gives "a", "" and
// "b", and an empty line gives one empty field. Quotes have no meaning here.
std::vector<std::string> SPLIT_ON(const std::string& line, char separator) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (size_t at = line.find(separator); at != std::string::npos; at = line.find(separator, from)) {
    fields.push_back(line.substr(from, at - from));
    from = at + 1;
  }
  fields.push_back(line.substr(from));
  return fields;
}

// The separator of a ".csv" list, from its first line: of those that split
// it into two or three fields, the one least often next to a blank (a comma
// of the text is: "uno, primo;one"), the first of kCsvSeparators when that
// does not decide.
char DETECT_SEPARATOR(const std::string& first_line) {
  char best = kCsvSeparators[0];
  // The greatest size_t value, so the first separator with a fitting field count is taken whatever
  // its blanks.
  size_t best_blanks = std::string::npos;
  for (char separator : kCsvSeparators) {
    Trf_record rec;
    FEED_RECORD(rec, first_line, separator, false);
    // One is added for the last field, which FEED_RECORD leaves in rec.field.
    const size_t fields = rec.fields.size() + 1;
    if (fields < kFewestFields || fields > kMostFields) continue;
    size_t blanks = 0;
    auto blank = [&](size_t at) { return at < first_line.size() && SKIPPED_BLANK(first_line[at], separator); };
    for (size_t at = first_line.find(separator); at != std::string::npos; at = first_line.find(separator, at + 1)) {
      if (blank(at + 1) || (at > 0 && blank(at - 1))) blanks++;
    }
    // Strictly less, so a tie keeps the earlier separator. In "uno, primo;one" both "," and ";"
    // give two fields; the comma has 1 blank beside it and the semicolon 0, so ";" wins. TAB gives
    // one field and is left out.
    if (blanks < best_blanks) {
      best = separator;
      best_blanks = blanks;
    }
  }
  return best;
}

// Reads a header line "#key:value" of the top of the list. Lines that are
// no header line are comments. False, with `fault`, for a value that
// cannot be used.
bool READ_HEADER_LINE(Trf_list_reader& r, const std::string& line, std::string& fault) {
  const std::string text = TRIM(line);
  const size_t colon = text.find(':');
  if (text.empty() || text[0] != '#' || colon == std::string::npos) return true;
  // "#Tags  Column:3" gives the key "tags column": capitals and runs of blanks do not matter.
  const std::string key = LOWER(ONE_LINE(text.substr(1, colon - 1)));
  const std::string value = TRIM(text.substr(colon + 1));
  const size_t suffix = strlen(kColumnKeySuffix);
  if (key == kKeySeparator) {
    // The value is trimmed by now, so a TAB or a space has to be given by its name.
    std::optional<char> separator = SEPARATOR_NAMED(value);
    if (!separator) {
      fault = LINE_FAULT(r.line, FMT(TERMINAL_TEXT(_(kFaultSeparatorHeader)), value.c_str()));
      return false;
    }
    r.header_separator = separator;
  } else if (key == kKeyHtml) {
    const std::string v = LOWER(value);
    if (v != "true" && v != "false") {
      fault = LINE_FAULT(r.line, FMT(TERMINAL_TEXT(_(kFaultHtmlHeader)), value.c_str()));
      return false;
    }
    r.html = v == "true";
  } else if (key == kKeyColumns) {
    // Kept as text, because the separator that splits it is not settled until the first row: a
    // "#separator:" line may still follow.
    r.column_names = value;
  } else if (key.size() > suffix && key.compare(key.size() - suffix, suffix, kColumnKeySuffix) == 0) {
    char* end = nullptr;
    const long n = strtol(value.c_str(), &end, 10);
    // The test of *end refuses "2a". Digits too large for a long come back as LONG_MAX and fail
    // the upper bound.
    if (value.empty() || *end != '\0' || n < 1 || n > static_cast<long>(kMaxRowBytes)) {
      fault = LINE_FAULT(r.line, FMT(TERMINAL_TEXT(_(kFaultColumnHeader)), key.c_str(), value.c_str()));
      return false;
    }
    if (key == kKeyTagsColumn) {
      // The list counts columns from 1, the reader from 0: "#tags column:3" stores 2.
      r.tags_column = static_cast<int>(n - 1);
    } else {
      // Columns such as "deck column" hold neither side; they are remembered so that
      // RESOLVE_COLUMNS does not pick them as question or response.
      r.other_columns.push_back(static_cast<int>(n - 1));
    }
  } else {
    return true;  // "# note: ..." is a comment
  }
  // Reached only by a header line whose key is known and whose value was accepted. RESOLVE_DIALECT
  // then reads quotes even in a list that is not ".csv", without strict faults.
  r.exporter = true;
  return true;
}

// Runs once, on the first row, after the header lines above it are known. The separator comes from
// the user's option, else from the header, else from the first row of a ".csv" list, else it is a
// TAB.
void RESOLVE_DIALECT(Trf_list_reader& r, const std::string& first_line) {
  r.quoted = r.format == List_format::csv || r.exporter;
  r.strict = r.format == List_format::csv && !r.exporter;
  if (r.options.separator) {
    r.separator = *r.options.separator;
  } else if (r.header_separator) {
    r.separator = *r.header_separator;
  } else if (r.format == List_format::csv) {
    r.separator = DETECT_SEPARATOR(first_line);
  } else {
    r.separator = '\t';
  }
}

Column_kind KIND_OF(const std::string& name) {
  const std::string n = LOWER(name);
  for (const Column_name& c : kColumnNames) {
    if (n == c.name) return c.kind;
  }
  return Column_kind::none;
}

// The text of a field as one line: for a header row's names.
std::string FIELD_LINE(const Trf_list_reader& r, const std::string& field) {
  // HTML is converted first, so that line breaks coming out of it are made blanks too.
  return ONE_LINE(r.html ? HTML_TO_TEXT(field) : field);
}

// Both of the first two fields must be known names, one for each side. A row "word;house" is
// therefore an entry: "word" is a column name, but "house" is not.
bool LOOKS_LIKE_HEADER(const Trf_list_reader& r, const std::vector<std::string>& fields) {
  if (fields.size() < 2) return false;
  const Column_kind first = KIND_OF(FIELD_LINE(r, fields[0]));
  const Column_kind second = KIND_OF(FIELD_LINE(r, fields[1]));
  return (first == Column_kind::question && second == Column_kind::response) ||
         (first == Column_kind::response && second == Column_kind::question);
}

bool CLAIMED(const Trf_list_reader& r, int column, int tags) {
  if (column == tags) return true;
  for (int c : r.other_columns) {
    if (c == column) return true;
  }
  return false;
}

// Decides the columns from the header lines and the first row's `fields`.
// True when that row is a header row.
bool RESOLVE_COLUMNS(Trf_list_reader& r, const std::vector<std::string>& fields) {
  const bool header = r.options.header == Header_choice::yes ||
                      (r.options.header == Header_choice::guess && LOOKS_LIKE_HEADER(r, fields));
  std::vector<std::string> names;
  if (header) {
    // The names of a header row take the place of those from "#columns:".
    for (const std::string& f : fields) names.push_back(FIELD_LINE(r, f));
  } else if (!r.column_names.empty()) {
    for (const std::string& n : SPLIT_ON(r.column_names, r.separator)) names.push_back(ONE_LINE(n));
  }
  int question = -1;
  int response = -1;
  int tags = -1;
  for (size_t i = 0; i < names.size(); i++) {
    const Column_kind kind = KIND_OF(names[i]);
    const int column = static_cast<int>(i);
    if (kind == Column_kind::question && question < 0) question = column;
    if (kind == Column_kind::response && response < 0) response = column;
    if (kind == Column_kind::tags && tags < 0) tags = column;
  }
  // An explicit "#tags column:" goes before a column named "tags".
  if (r.tags_column >= 0) tags = r.tags_column;
  // Names count only when both sides are found; with one missing, both are given by position. The
  // sides are then the first two columns not claimed: with "#tags column:1" the tags are column 0,
  // the question 1 and the response 2.
  if (question < 0 || response < 0) {
    question = -1;
    response = -1;
    // Needs no upper bound, as the claimed columns are finite in number. The columns found may lie
    // past the end of a short row; MAKE_ROW reads such a field as empty.
    for (int column = 0; response < 0; column++) {
      if (CLAIMED(r, column, tags)) continue;
      (question < 0 ? question : response) = column;
    }
  }
  r.question_column = question;
  r.response_column = response;
  r.named_tags_column = tags;
  // Once anything is declared, MAKE_ROW no longer takes a third field for tags by itself.
  r.columns_declared = !names.empty() || r.tags_column >= 0 || !r.other_columns.empty();
  return header;
}

// Takes every "[sound:name]" out of `text` (leaving a blank), adding the
// names to `sounds` (each once).
void TAKE_SOUNDS(std::string& text, std::vector<std::string>& sounds) {
  const size_t open = strlen(kSoundOpen);
  for (size_t at = text.find(kSoundOpen); at != std::string::npos; at = text.find(kSoundOpen, at)) {
    const size_t close = text.find(kSoundClose, at + open);
    // An opening without its "]" stays in the text as it is.
    if (close == std::string::npos) break;
    std::string name = TRIM(text.substr(at + open, close - at - open));
    text.replace(at, close + 1 - at, " ");
    // Must come before the strchr below: for an empty name it would find the zero that ends
    // kSoundNameStops, and "[sound:]" would become a sound "./".
    if (name.empty()) continue;
    if (strchr(kSoundNameStops, name[0]) != nullptr) name = kSoundNameGuard + name;
    bool known = false;
    for (const std::string& s : sounds) known = known || s == name;
    if (!known) sounds.push_back(name);
  }
}

// A side of an entry: its lines, trimmed, empty ones left out, joined by
// "\n". A line after the first that a lesson would read as a head,
// reference or comment ("#", "!") joins the line before it; one that it
// could take for a sound line ("?", "<") gets a blank in front, which the
// card does not show.
std::string SIDE_TEXT(const Trf_list_reader& r, const std::string& field, std::vector<std::string>& sounds) {
  std::string text = r.html ? HTML_TO_TEXT(field) : field;
  // Without HTML a line break inside a quoted field is only a blank, so the side becomes a single
  // line.
  if (!r.html) {
    for (char& c : text) {
      if (c == '\n') c = ' ';
    }
  }
  // Done before the split, so a line that held nothing but a sound is blank by then and is left
  // out.
  TAKE_SOUNDS(text, sounds);
  std::string side;
  for (const std::string& raw : SPLIT_ON(text, '\n')) {
    std::string line = ONE_LINE(raw);
    if (line.empty()) continue;
    if (side.empty()) {
      // The first line needs no care for its first character, because ENTRY_TEXT puts it behind
      // "Q> " or "R> ".
      side = line;
    } else if (line[0] == '#' || line[0] == '!') {
      side += " " + line;
    } else {
      side += (line[0] == '?' || line[0] == '<') ? "\n " + line : "\n" + line;
    }
  }
  return side;
}

// What is wrong with the entry `row`, or "" when nothing is.
std::string ROW_FAULT(const Word_row& row) {
  // The tests run in order and the first that fails gives the fault. A question may be empty when
  // the row has a sound, whose file name then names the entry.
  if (row.question.empty() && row.sounds.empty()) return TERMINAL_TEXT(_(kFaultNoQuestion));
  if (row.response.empty()) return TERMINAL_TEXT(_(kFaultNoResponse));
  // A question can hold text and still leave no name: "*" or "#!" is stripped to nothing by
  // ENTRY_NAME.
  if (ENTRY_NAME(row).empty()) return TERMINAL_TEXT(_(kFaultNoName));
  std::string marker;
  for (const std::string* text : {&row.question, &row.response}) {
    if (marker.empty()) marker = FIELD_MARKER(*text);
  }
  for (const std::string& tag : row.tags) {
    if (marker.empty()) marker = FIELD_MARKER(tag);
    // In the entry's head a "*" stands between the name and the tags, so a tag may not hold
    // another. In a question it is allowed, as ENTRY_NAME drops it from the name.
    if (marker.empty() && tag.find('*') != std::string::npos) marker = "*";
  }
  for (const std::string& sound : row.sounds) {
    if (marker.empty()) marker = FIELD_MARKER(sound);
  }
  if (!marker.empty()) return FMT(TERMINAL_TEXT(_(kFaultMarker)), marker.c_str());
  for (const std::string& sound : row.sounds) {
    // TAKE_SOUNDS trims only the ends of a name, so blanks inside it reach this test.
    if (sound.find_first_of(" \t\r\n") != std::string::npos)
      return FMT(TERMINAL_TEXT(_(kFaultSoundName)), sound.c_str());
  }
  return std::string();
}

Row_result MAKE_ROW(const Trf_list_reader& r, const std::vector<std::string>& fields, int line, Word_row& row,
                    std::string& fault) {
  // The caller may pass the same row again, and SIDE_TEXT adds to the sounds already there, so the
  // old row is cleared first.
  row = Word_row();
  row.line = line;
  const int count = static_cast<int>(fields.size());
  // A row shorter than the column asked for gives an empty field, so a missing response becomes a
  // fault and not a read past the end.
  auto field = [&](int column) { return column >= 0 && column < count ? fields[column] : std::string(); };
  int tags = r.named_tags_column;
  // Decided for each row: with nothing declared, a row of three fields has its tags in column 2. A
  // row of four has no tags, and its columns 2 and 3 count as extra ones.
  if (tags < 0 && !r.columns_declared && count == static_cast<int>(kMostFields)) tags = kMostFields - 1;
  // The question goes first, so its sounds lead the shared list. ENTRY_NAME takes the front one
  // when the question has no text.
  row.question = SIDE_TEXT(r, field(r.question_column), row.sounds);
  row.response = SIDE_TEXT(r, field(r.response_column), row.sounds);
  std::string tag_text = field(tags);
  row.tags = SPLIT_BLANKS(r.html ? HTML_TO_TEXT(tag_text) : tag_text);
  for (int column = 0; column < count; column++) {
    if (column == r.question_column || column == r.response_column || column == tags) continue;
    if (!ONE_LINE(fields[column]).empty()) row.extra_columns = true;
  }
  const std::string what = ROW_FAULT(row);
  if (what.empty()) return Row_result::entry;
  fault = LINE_FAULT(line, what);
  return Row_result::fault;
}

// For faults after which the start of the next row is not known. The fault is returned once; the
// next call of NEXT_WORD_ROW sees `stopped` and gives the end.
Row_result STOP_AT(Trf_list_reader& r, int line, const std::string& what, std::string& fault) {
  r.stopped = true;
  fault = LINE_FAULT(line, what);
  return Row_result::fault;
}

}  // namespace

List_format LIST_FORMAT_OF(const std::string& list_path) {
  const size_t slash = list_path.find_last_of('/');
  const std::string base = slash == std::string::npos ? list_path : list_path.substr(slash + 1);
  // Too short to end in ".csv"; without this test the subtraction below would wrap.
  if (base.size() < 4) return List_format::tsv;
  return LOWER(base.substr(base.size() - 4)) == ".csv" ? List_format::csv : List_format::tsv;
}

std::optional<char> SEPARATOR_NAMED(const std::string& text) {
  const std::string name = LOWER(text);
  for (const Named_separator& s : kNamedSeparators) {
    if (name == s.name) return s.separator;
  }
  // Any other single byte stands for itself. LF and the quote are refused because they already end
  // lines and enclose fields.
  if (text.size() == 1 && text[0] != '\n' && text[0] != '"') return text[0];
  return std::nullopt;
}

// The reader keeps `fp` but does not close it: the caller must leave it open while rows are read
// and close it afterwards.
void START_WORD_LIST(Trf_list_reader& reader, FILE* fp, List_format format, const List_options& options) {
  reader = Trf_list_reader();
  reader.fp = fp;
  reader.format = format;
  reader.options = options;
  reader.block.resize(kListReadBlock);
}

// Gives the next entry or fault. After a fault in one row or header line the caller may call again
// and gets the following row; after a fault from STOP_AT the next call gives the end.
Row_result NEXT_WORD_ROW(Trf_list_reader& r, Word_row& row, std::string& fault) {
  std::string line;
  for (;;) {
    if (r.stopped) return Row_result::end;
    const Line_read got = READ_LIST_LINE(r, line);
    if (got == Line_read::end) return Row_result::end;
    if (got == Line_read::too_long)
      return STOP_AT(r, r.line + 1, FMT(TERMINAL_TEXT(_(kFaultRowTooLong)), kMaxRowBytes), fault);
    // The mark would otherwise become part of the first field, or hide the "#" of a header line.
    if (r.line == 1 && line.compare(0, 3, kUtf8Bom) == 0) line.erase(0, 3);
    if (PASSED_OVER(line)) {
      // After the first row, a line beginning with "#" is a comment even if it looks like a header
      // line.
      if (!r.started && !READ_HEADER_LINE(r, line, fault)) return Row_result::fault;
      continue;
    }
    // Faults and the row itself carry the line where the record begins, as r.line moves on through
    // a quoted field of several lines.
    const int first_line = r.line;
    if (!r.started) RESOLVE_DIALECT(r, line);
    std::vector<std::string> fields;
    const char* record_fault = nullptr;
    if (!r.quoted) {
      fields = SPLIT_ON(line, r.separator);
    } else {
      Trf_record rec;
      FEED_RECORD(rec, line, r.separator, r.strict);
      size_t bytes = line.size();
      // Lines read here skip the PASSED_OVER test, so a blank line or one beginning with "#"
      // inside quotes stays part of the field.
      while (RECORD_OPEN(rec)) {
        const Line_read more = READ_LIST_LINE(r, line);
        // The limit holds for the whole record, with one byte added for each line end, so a quote
        // that is never closed cannot gather the rest of a large list in memory.
        bytes += line.size() + 1;
        if (more == Line_read::end) return STOP_AT(r, first_line, TERMINAL_TEXT(_(kFaultQuoteNotClosed)), fault);
        if (more == Line_read::too_long || bytes > kMaxRowBytes) {
          return STOP_AT(r, first_line, FMT(TERMINAL_TEXT(_(kFaultRowTooLong)), kMaxRowBytes), fault);
        }
        // The reader took the line end off; inside quotes it belongs to the field.
        rec.field += '\n';
        FEED_RECORD(rec, line, r.separator, r.strict);
      }
      rec.fields.push_back(rec.field);
      fields.swap(rec.fields);
      record_fault = rec.fault;
    }
    if (!r.started) {
      r.started = true;
      const bool header = RESOLVE_COLUMNS(r, fields);
      // A header row with a quoting fault still decides the columns, but is reported below and not
      // passed over silently.
      if (header && record_fault == nullptr) continue;
    }
    if (record_fault != nullptr) {
      fault = LINE_FAULT(first_line, record_fault);
      return Row_result::fault;
    }
    return MAKE_ROW(r, fields, first_line, row, fault);
  }
}

Word_list PARSE_WORD_LIST(const std::string& bytes, List_format format, const List_options& options) {
  Word_list list;
  // fmemopen may refuse a length of zero, and an empty list has no rows anyway.
  if (bytes.empty()) return list;
  FILE* fp = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
  if (fp == nullptr) return list;
  Trf_list_reader reader;
  START_WORD_LIST(reader, fp, format, options);
  Word_row row;
  std::string fault;
  // Faults do not end the loop, so `faults` gathers those of the whole list beside the good rows.
  for (Row_result got; (got = NEXT_WORD_ROW(reader, row, fault)) != Row_result::end;) {
    if (got == Row_result::entry) {
      list.rows.push_back(row);
    } else {
      list.faults.push_back(fault);
    }
  }
  fclose(fp);
  return list;
}

namespace {

std::string BASE_NAME(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string STEM(const std::string& path) {
  std::string base = BASE_NAME(path);
  size_t dot = base.find_last_of('.');
  // A dot in first place is part of the name: ".csv" stays whole, while "words.it.csv" gives
  // "words.it".
  if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
  return base;
}

bool IS_ALIAS_CHAR(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // The cast keeps a byte above 127 from reaching isalnum as a negative number; the test against
  // 0x80 keeps letters of the user's locale out.
  return (u < 0x80 && std::isalnum(u)) || c == '-' || c == '_';
}

// `text` with every character that `keep` refuses made "_", a UTF-8
// character one "_".
template <typename Keep>
std::string SAFE_CHARS(const std::string& text, Keep keep) {
  std::string out;
  for (char c : text) {
    // The first byte of the character has already given its "_", so "tête" becomes "t_te". The
    // result is plain ASCII, and its callers can cut it at any byte.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // the rest of a UTF-8 character
    out += keep(c) ? c : '_';
  }
  return out;
}

}  // namespace

std::string LESSON_ALIAS_OF(const std::string& list_path) {
  std::string alias = SAFE_CHARS(STEM(list_path), IS_ALIAS_CHAR).substr(0, kMaxAlias);
  if (alias.empty()) return "list";
  bool digits = true;
  // `alias` is not empty here; an empty one would pass as all digits. "2024.csv" gives
  // "list_2024", cut again because the prefix makes it longer.
  for (char c : alias) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  return digits ? ("list_" + alias).substr(0, kMaxAlias) : alias;
}

std::string DEFAULT_LESSON_NAME(const std::string& list_path) {
  constexpr const char* kExtension = ".txt";
  std::string stem = SAFE_CHARS(STEM(list_path), [](char c) { return IS_ALIAS_CHAR(c) || c == '.'; });
  // Leaves room for the extension, so the full name stays within kMaxLessonName.
  stem = stem.substr(0, kMaxLessonName - strlen(kExtension));
  // IS_LESSON_NAME refuses a first "." or "-". ".words.csv" therefore gives "_words.txt".
  if (!stem.empty() && (stem[0] == '.' || stem[0] == '-')) stem[0] = '_';
  return (stem.empty() ? "list" : stem) + kExtension;
}

// "/" is not among the characters allowed, so an accepted name is a plain file name without a
// folder. The extension is not tested.
bool IS_LESSON_NAME(const std::string& name) {
  if (name.empty() || name.size() > kMaxLessonName || name[0] == '.' || name[0] == '-') return false;
  for (char c : name) {
    if (!IS_ALIAS_CHAR(c) && c != '.') return false;
  }
  return true;
}

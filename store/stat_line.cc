// Writing and parsing the lines of a statistics file.
#include "store/stat_line.h"

#include "util/strings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// The largest value that PUT_12CHAR writes itself: twelve digits.
constexpr int64_t kLargestShortField = 999'999'999'999;

// Trace level of a field that holds other text than one number.
constexpr int kStatLevelStrayText = 3;
// Trace level of a number too large for a field (kMaxStatFieldValue).
constexpr int kStatLevelTooLarge = 13;

// One field of a statistics line as read: a number, or none; and whether
// the field held nothing else (blanks around one decimal number, or blanks).
struct Trf_field_read {
  bool found = false;
  int64_t value = 0;
  bool sound = true;
};

bool STARTS_NUMBER(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-'; }

void TRACE_LEVEL(const char* parser, int level) {
  printf("%s level %d \n", parser, level);
}

// Blanks only, or blanks around an optional sign and digits.
bool IS_SOUND_FIELD_TEXT(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return true;
  size_t e = text.find_last_not_of(' ') + 1;
  if (text[b] == '+' || text[b] == '-') b++;
  if (b == e) return false;
  for (size_t j = b; j < e; j++) {
    if (text[j] < '0' || text[j] > '9') return false;
  }
  return true;
}

// Characters that can neither begin a number nor be a blank are passed
// over after a field's ";", where the next field's reading begins.
size_t SKIP_STRAY(std::string_view text, size_t j) {
  while (j < text.size() && text[j] != ' ' && !STARTS_NUMBER(text[j])) j++;
  return j;
}

// At most one number at the start of `text`, as EXTR_N_LINT reads it:
// blanks skipped, then, when the next character can begin a number, the
// run up to the next blank.
Trf_field_read READ_NUMBER(std::string_view text) {
  std::vector<int64_t> got(2, 0);
  EXTR_N_LINT(1, text, got);
  Trf_field_read field;
  field.found = got[0] >= 1;
  if (field.found) field.value = got[1];
  return field;
}

// True when every field of a line of `fields` fields is followed by its
// ";" in place: at position 13k - 1 for field k.
bool SEMICOLONS_IN_PLACE(const std::string& ssd, int fields) {
  for (int k = 1; k <= fields; k++) {
    const size_t at = static_cast<size_t>((kStatFieldWidth + 1) * k - 1);
    if (at >= ssd.size() || ssd[at] != ';') return false;
  }
  return true;
}

// Reads the fields of a statistics line one after another. A field's
// reading begins at the start of the line (field 1) or after the ";" of the
// field before it and any stray characters that follow that ";", and it
// never reaches past the field's own ";": a number that touches its ";"
// (twelve digits do) ends there.
//   - When every ";" stands in its place, each field is its own twelve
//     characters, so that stray text in one field (a second ";", a letter,
//     a second number) never moves the others; a field that holds anything
//     but blanks around one number is marked unsound.
//   - Otherwise the places are unknown and the line is faulty already (its
//     length or a ";" test failed): each field runs from where its reading
//     begins to the next ";".
// In both cases the field's number is the first one in it (READ_NUMBER).
struct Trf_field_reader {
  const std::string& ssd;
  bool in_place;
  size_t i = 0;  // where the next field's reading begins, for fields not in place

  Trf_field_read next(int k) {
    const std::string_view line(ssd);
    if (in_place) {
      const std::string_view field =
          line.substr(static_cast<size_t>((kStatFieldWidth + 1) * (k - 1)), kStatFieldWidth);
      Trf_field_read read = READ_NUMBER(field.substr(k == 1 ? 0 : SKIP_STRAY(field, 0)));
      read.sound = IS_SOUND_FIELD_TEXT(field);
      return read;
    }
    const size_t start = std::min(i, line.size());
    const size_t semi = line.find(';', start);
    const size_t end = semi == std::string_view::npos ? line.size() : semi;
    i = semi == std::string_view::npos ? line.size() : SKIP_STRAY(line, semi + 1);
    return READ_NUMBER(line.substr(start, end - start));
  }
};

// The common case of a field, read in place: twelve characters of blanks
// around at most one run of digits. Gives the same reading as
// Trf_field_reader for such a field; false for anything else (a sign, a
// point, stray text), which Trf_field_reader then reads.
bool READ_PLAIN_FIELD(const char* field, Trf_field_read& read) {
  int b = 0;
  while (b < kStatFieldWidth && field[b] == ' ') b++;
  int e = b;
  while (e < kStatFieldWidth && field[e] >= '0' && field[e] <= '9') e++;
  for (int j = e; j < kStatFieldWidth; j++) {
    if (field[j] != ' ') return false;
  }
  read = Trf_field_read{};
  if (e == b) return true;
  // At most twelve digits: the value always fits.
  int64_t value = 0;
  for (int j = b; j < e; j++) value = 10 * value + (field[j] - '0');
  read.found = true;
  read.value = value;
  return true;
}

// The four fields of a sound-looking four-number line: 52 characters with
// the ";" in place and every field plain. False when the line needs the
// general reading.
bool READ_PLAIN_4LINE(std::string_view line, Trf_field_read fields[4]) {
  if (line.size() != static_cast<size_t>(kStatLineLength)) return false;
  for (int k = 0; k < 4; k++) {
    const size_t start = static_cast<size_t>((kStatFieldWidth + 1) * k);
    if (line[start + kStatFieldWidth] != ';') return false;
    if (!READ_PLAIN_FIELD(line.data() + start, fields[k])) return false;
  }
  return true;
}

// The value of a field after the rules for "no number" and "negative
// number": both give `absent`; a negative one is an error, traced with
// `negative_level` unless that is 0. A number too large for the field gives
// `absent` too, as an error (level 13): taken as it is, a count near the
// 64-bit end would overflow once an answer is added. A field holding other
// text than one number is an error too (level 3), so that no caller takes
// its value for sound data.
int64_t FIELD_VALUE(const char* parser, const Trf_field_read& field, int64_t absent,
                    int negative_level, int& err) {
  if (!field.sound) {
    TRACE_LEVEL(parser, kStatLevelStrayText);
    err = 1;
  }
  if (!field.found) return absent;
  if (field.value < 0) {
    if (negative_level != 0) TRACE_LEVEL(parser, negative_level);
    err = 1;
    return absent;
  }
  if (field.value > kMaxStatFieldValue) {
    TRACE_LEVEL(parser, kStatLevelTooLarge);
    err = 1;
    return absent;
  }
  return field.value;
}

// What a day after today `date0` becomes: today, or day 0 for a clock set
// before the store's first day, so that the value still fits its field.
int64_t DAY_FOR_A_FUTURE_DAY(int64_t date0) { return std::max<int64_t>(date0, 0); }

// The length test and the ";" tests shared by both parsers.
void CHECK_LENGTH(const char* parser, const std::string& ssd, int length, int& err) {
  if (static_cast<int>(ssd.size()) == length) return;
  printf("%s level 1 length=%d expected=%d ssd=%s@@@ \n", parser, static_cast<int>(ssd.size()),
         length, ssd.c_str());
  err = 1;
}

void CHECK_SEMICOLON(const char* parser, const std::string& ssd, int k, int& err) {
  if (err != 0) return;
  size_t at = static_cast<size_t>(13 * k - 1);
  if (at < ssd.size() && ssd[at] == ';') return;
  TRACE_LEVEL(parser, 2);
  err = 1;
}

}  // namespace

std::string LNB_12CHAR(int64_t nb) {
  std::string text = std::to_string(nb);  // the decimal text, as "%ld" writes it
  if (text.size() > static_cast<size_t>(kStatFieldWidth)) {
    printf("LNB_12CHAR warning: %s is longer than %d characters, cut \n", text.c_str(),
           kStatFieldWidth);
    text.resize(kStatFieldWidth);
  }
  size_t dd = (kStatFieldWidth - text.size()) / 2;
  std::string field(dd, ' ');
  field += text;
  field.resize(kStatFieldWidth, ' ');
  return field;
}

void PUT_12CHAR(int64_t nb, char* out) {
  if (nb < 0 || nb > kLargestShortField) {
    // Signs and long numbers, with the cut and its warning.
    memcpy(out, LNB_12CHAR(nb).data(), kStatFieldWidth);
    return;
  }
  // The count of digits first, then the digits, last first, straight into
  // their centred place in a field of blanks.
  int length = 1;
  for (int64_t bound = 10; length < kStatFieldWidth && nb >= bound; bound *= 10) length++;
  memset(out, ' ', kStatFieldWidth);
  char* p = out + (kStatFieldWidth - length) / 2 + length;
  do {
    *--p = static_cast<char>('0' + nb % 10);
    nb /= 10;
  } while (nb > 0);
}

namespace {

// The rules of CHECK_EXTRACT_4LINT on the four fields that `field(k)`
// reads (k from 1 to 4, in that order). `err` is the line's one error flag,
// which `field` may read and set too; it is returned.
template <typename Field>
int VALUES_OF_4LINT(int64_t date0, Field field, int& err, std::vector<int64_t>& i_extracted) {
  const char* parser = "CHECK_EXTRACT_4LINT";
  if (i_extracted.size() < 5) i_extracted.resize(5, 0);

  // 1: right answers.
  int64_t nb = FIELD_VALUE(parser, field(1), 0, 0, err);

  // 2: wrong answers. Not compared with field 1: they count different answers.
  int64_t nok = FIELD_VALUE(parser, field(2), 0, 4, err);

  // 3: day of the last right answer. A day after today (a clock that was
  // ahead when it was written) becomes today; the count it goes with stays.
  int64_t date_ok = FIELD_VALUE(parser, field(3), 0, 6, err);
  if (date_ok > date0) {
    TRACE_LEVEL(parser, 7);
    err = 1;
    date_ok = DAY_FOR_A_FUTURE_DAY(date0);
  }
  if (nb == 0) date_ok = 0;

  // 4: day of the last wrong answer, likewise.
  int64_t date_nok = FIELD_VALUE(parser, field(4), 0, 7, err);
  if (date_nok > date0) {
    TRACE_LEVEL(parser, 7);
    err = 1;
    date_nok = DAY_FOR_A_FUTURE_DAY(date0);
  }
  if (nok == 0) date_nok = 0;

  i_extracted[1] = nb;
  i_extracted[2] = nok;
  i_extracted[3] = date_ok;
  i_extracted[4] = date_nok;
  return err;
}

// CHECK_EXTRACT_4LINT of a line of plain fields, read in place: true with
// its `result`; false for any other line.
bool VALUES_OF_PLAIN_4LINE(int64_t date0, std::string_view line, std::vector<int64_t>& i_extracted, int& result) {
  Trf_field_read plain[4];
  if (!READ_PLAIN_4LINE(line, plain)) return false;
  int err = 0;
  result = VALUES_OF_4LINT(date0, [&](int k) { return plain[k - 1]; }, err, i_extracted);
  return true;
}

}  // namespace

int CHECK_EXTRACT_4LINT(int64_t date0, const std::string& ssd, std::vector<int64_t>& i_extracted) {
  // Nearly every line is 52 characters of plain fields: they are read in
  // place. Any other line is read field by field after its ";" test, with
  // its traces in the order of the fields.
  int result = 0;
  if (VALUES_OF_PLAIN_4LINE(date0, ssd, i_extracted, result)) return result;
  int err = 0;
  const char* parser = "CHECK_EXTRACT_4LINT";
  CHECK_LENGTH(parser, ssd, kStatLineLength, err);
  Trf_field_reader reader{ssd, SEMICOLONS_IN_PLACE(ssd, 4)};
  auto field = [&](int k) {
    CHECK_SEMICOLON(parser, ssd, k, err);
    return reader.next(k);
  };
  return VALUES_OF_4LINT(date0, field, err, i_extracted);
}

bool HELD_STAT_LINE(const Trf_held_file& held, int64_t nc, int64_t date0, std::string_view& line, int64_t& next,
                    std::vector<int64_t>& i_extracted, int& result) {
  const std::string& b = held.bytes;
  const size_t length = static_cast<size_t>(kStatLineLength);
  if (!held.held || nc < 0 || static_cast<uint64_t>(nc) + length >= b.size()) return false;
  const size_t start = static_cast<size_t>(nc);
  size_t lf = start + length;
  if (b[lf] == '\r') lf++;
  if (lf >= b.size() || b[lf] != '\n') return false;
  // Plain fields hold only blanks, digits and ";": every byte is one that
  // the reader takes as it is, and the line ends right after them.
  const std::string_view candidate(b.data() + start, length);
  if (!VALUES_OF_PLAIN_4LINE(date0, candidate, i_extracted, result)) return false;
  line = candidate;
  next = static_cast<int64_t>(lf + 1);
  return true;
}

int CHECK_EXTRACT_4LINT_VIEW(int64_t date0, std::string_view ssd, std::vector<int64_t>& i_extracted) {
  int result = 0;
  if (VALUES_OF_PLAIN_4LINE(date0, ssd, i_extracted, result)) return result;
  return CHECK_EXTRACT_4LINT(date0, std::string(ssd), i_extracted);
}

int CHECK_EXTRACT_6LINT(int64_t date0, const std::string& ssd, std::vector<int64_t>& i_extracted) {
  const char* parser = "CHECK_EXTRACT_6LINT";
  if (i_extracted.size() < 7) i_extracted.resize(7, 0);
  int err = 0;
  CHECK_LENGTH(parser, ssd, kStat6LineLength, err);
  Trf_field_reader reader{ssd, SEMICOLONS_IN_PLACE(ssd, 6)};
  int64_t f[7] = {};

  // Each direction: total, wrong (never above the total), day of the last
  // answer (today when unknown or after today; the counts stay).
  struct Trf_direction_levels {
    int total_negative, wrong_negative, wrong_above_total, date_negative, date_future;
  };
  const Trf_direction_levels levels[2] = {{0, 4, 5, 6, 7}, {8, 9, 10, 11, 12}};
  for (int d = 0; d < 2; d++) {
    const Trf_direction_levels& lv = levels[d];
    int total = 3 * d + 1, wrong = total + 1, date = total + 2;

    CHECK_SEMICOLON(parser, ssd, total, err);
    f[total] = FIELD_VALUE(parser, reader.next(total), 0, lv.total_negative, err);

    CHECK_SEMICOLON(parser, ssd, wrong, err);
    f[wrong] = FIELD_VALUE(parser, reader.next(wrong), 0, lv.wrong_negative, err);
    if (f[wrong] > f[total]) {
      TRACE_LEVEL(parser, lv.wrong_above_total);
      err = 1;
      f[total] = 0;
      f[wrong] = 0;
    }
    if (f[total] == 0) f[wrong] = 0;

    CHECK_SEMICOLON(parser, ssd, date, err);
    f[date] = FIELD_VALUE(parser, reader.next(date), date0, lv.date_negative, err);
    if (f[date] > date0) {
      TRACE_LEVEL(parser, lv.date_future);
      err = 1;
      f[date] = date0;
    }
    if (f[total] == 0) f[date] = date0;
  }

  for (int k = 1; k <= 6; k++) i_extracted[k] = f[k];
  return err;
}

std::string STAT_ENTRY_START(std::string_view text) {
  std::string start = "#";
  if (!text.empty() && text[0] == '#') start += ' ';
  start += text;
  return start;
}

std::string STAT_LINE_FROM_VALUES(int64_t nb, int64_t nok, int64_t date_ok, int64_t date_nok) {
  // Built in one buffer: a recording writes two of these per entry.
  char line[kStatLineLength];
  PUT_STAT_LINE(nb, nok, date_ok, date_nok, line);
  return std::string(line, sizeof line);
}

void PUT_STAT_LINE(int64_t nb, int64_t nok, int64_t date_ok, int64_t date_nok, char* out) {
  for (int64_t value : {nb, nok, date_ok, date_nok}) {
    PUT_12CHAR(value, out);
    out[kStatFieldWidth] = ';';
    out += kStatFieldWidth + 1;
  }
}

bool IS_STAT_ENTRY_LINE(std::string_view s) {
  return !s.empty() && s[0] == '#' && (s.size() < 2 || s[1] != '#');
}

bool IS_STAT_REFERENCE_LINE(std::string_view s) { return s.size() >= 2 && s[0] == '#' && s[1] == '#'; }

bool IS_STAT_HEAD_WITHOUT_STATS(std::string_view s, std::string_view next) {
  if (!IS_STAT_ENTRY_LINE(s)) return false;
  const size_t after = s.find_first_not_of(' ', 1);
  return after != 1 && after != std::string_view::npos && s[after] == '#' && !next.empty() && next[0] == '#';
}

// The lesson copy in CP1252 with CR LF line ends, byte copies, backups and
// the comparison of two files' modification times.
#include "util/file_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "util/line_reader.h"
#include "util/replace_file.h"
#include "util/stop.h"
#include "util/strings.h"

namespace {

constexpr unsigned char kLf = '\n';
constexpr unsigned char kCr = '\r';

bool IS_LINE_END(unsigned char c) { return c == kLf || c == kCr; }

// Bytes of the copy gathered before they are handed to the stream.
constexpr size_t kCopyOutChunk = 65536;

// The copy's bytes, gathered and written in large blocks.
struct Trf_copy_out {
  FILE* fp;
  std::string bytes;
};

void FLUSH_OUT(Trf_copy_out& out) {
  if (!out.bytes.empty()) fwrite(out.bytes.data(), 1, out.bytes.size(), out.fp);
  out.bytes.clear();
}

void WRITE_TEXT(Trf_copy_out& out, std::string_view text) {
  out.bytes.append(text.data(), text.size());
  if (out.bytes.size() >= kCopyOutChunk) FLUSH_OUT(out);
}

void WRITE_BYTE(Trf_copy_out& out, unsigned char c) {
  out.bytes.push_back(static_cast<char>(c));
  if (out.bytes.size() >= kCopyOutChunk) FLUSH_OUT(out);
}

// Writes one piece as the encoding marks say; counts a conversion.
void WRITE_PIECE(Trf_copy_out& out, const std::string& piece, const Trf_encoding_marks& marks, bool cut,
                 int& changes) {
  if (!MARKED_FOR_CONVERSION(marks)) {
    WRITE_TEXT(out, piece);
    return;
  }
  changes++;
  std::optional<std::string> converted = CP1252_FROM_UTF8_STRICT(piece);
  if (converted) {
    WRITE_TEXT(out, *converted);
  } else if (cut) {
    WRITE_TEXT(out, kCutPieceErrorText);
  } else {
    WRITE_TEXT(out, piece);
  }
}

// Fields of an asctime text ("Wed Jun 30 21:49:08 1993\n") by the position
// from which each is read.
constexpr size_t kYearAt = 19;
constexpr size_t kMonthAt = 4;
constexpr size_t kMonthLetters = 3;
constexpr size_t kDayAt = 7;
constexpr size_t kHourAt = 11;
constexpr size_t kMinuteAt = 14;
constexpr size_t kSecondAt = 17;
// Months are ordered by the place of their letters and a comma here.
constexpr const char* kMonthTable = "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec,";

// The decimal integer at `at` after optional blanks; 0 when there is none
// (also when the text is shorter than `at`).
long NUMBER_AT(const std::string& text, size_t at) {
  if (at >= text.size()) return 0;
  return strtol(text.c_str() + at, nullptr, 10);
}

// Place of the month in kMonthTable; stops the process with `error_text`
// when the letters are not a month.
size_t MONTH_PLACE(const std::string& text, const char* error_text) {
  if (text.size() >= kMonthAt + kMonthLetters) {
    std::string key = text.substr(kMonthAt, kMonthLetters) + ",";
    size_t found = std::string(kMonthTable).find(key);
    if (found != std::string::npos) return found;
  }
  STOP_PROCESS(kExitAlias, FMT("%s\n", error_text));
}

double SIGN_OF_DIFFERENCE(long a, long b) { return a > b ? 1.0 : -1.0; }

// asctime_r writes its 24 characters, the line feed and the NUL here.
constexpr size_t kAsctimeTextRoom = 26;

// The time `t` as asctime writes it, in universal time: local time repeats
// an hour when daylight saving time ends, and two times in that hour could
// read in the wrong order. nullopt for a time asctime cannot write (a year
// after 9999).
std::optional<std::string> MTIME_TEXT(time_t t) {
  struct tm calendar;
  char text[kAsctimeTextRoom];
  if (gmtime_r(&t, &calendar) == nullptr || asctime_r(&calendar, text) == nullptr) return std::nullopt;
  return std::string(text);
}

// The conversion of win_file from the open source `in` to `out_fp`, both
// left open: the count of changes, or kCopyIncomplete when reading or
// writing failed on the way.
int WIN_STREAM(FILE* in, FILE* out_fp) {
  Trf_copy_out out{out_fp, {}};
  out.bytes.reserve(kCopyOutChunk + kFileBlockSize);

  int changes = 0;
  // A piece ended by CR was followed by CR alone; the LF that makes it CR LF
  // is written when the next piece begins, unless an LF comes first.
  bool lf_owed = false;
  unsigned char block[kFileBlockSize];
  size_t n = fread(block, 1, sizeof block, in);
  size_t i = 0;
  while (n > 0) {
    while (i < n) {
      unsigned char c = block[i];
      if (c == kLf) {
        lf_owed = false;
        WRITE_BYTE(out, kCr);
        WRITE_BYTE(out, kLf);
        changes++;
        i++;
        continue;
      }
      if (lf_owed) {
        WRITE_BYTE(out, kLf);
        changes++;
        lf_owed = false;
      }
      if (c == kCr) {
        WRITE_BYTE(out, kCr);
        i++;
        if (i < n && block[i] == kCr) i++;
        lf_owed = true;
        continue;
      }

      // A piece: the run up to the next CR or LF or the end of the block.
      // Bytes below 0x80 (NUL among them) mark nothing while no sequence
      // is open, so a piece without a high byte is written as it is.
      size_t j = i;
      bool high = false;
      while (j < n && !IS_LINE_END(block[j])) {
        high |= block[j] >= 0x80;
        j++;
      }
      if (!high) {
        WRITE_TEXT(out, std::string_view(reinterpret_cast<const char*>(block + i), j - i));
        i = j;
        continue;
      }
      Trf_encoding_marks marks;
      for (size_t k = i; k < j; k++) {
        if (block[k] == '\0') {
          MARK_ENCODING_BREAK(marks);
        } else {
          MARK_ENCODING_BYTE(marks, block[k]);
        }
      }
      std::string piece(reinterpret_cast<const char*>(block + i), j - i);
      bool cut = (j == n && marks.pending > 0);
      if (!cut) {
        MARK_ENCODING_BREAK(marks);
        WRITE_PIECE(out, piece, marks, false, changes);
        i = j;
        continue;
      }

      // The block ended inside a multi-byte sequence: take the bytes it
      // still needs from the start of the next block.
      n = fread(block, 1, sizeof block, in);
      i = 0;
      while (i < n && marks.pending > 0) {
        unsigned char d = block[i];
        if (IS_LINE_END(d) || d == '\0') break;
        piece.push_back(static_cast<char>(d));
        MARK_ENCODING_BYTE(marks, d);
        i++;
      }
      MARK_ENCODING_BREAK(marks);
      WRITE_PIECE(out, piece, marks, true, changes);
    }
    n = fread(block, 1, sizeof block, in);
    i = 0;
  }

  // A copy cut short by a full disk must not pass for the lesson: the
  // statistics file rebuilt from it would lose the entries it lacks.
  FLUSH_OUT(out);
  return ferror(in) != 0 || ferror(out_fp) != 0 ? kCopyIncomplete : changes;
}

// Opens `path` for writing from its start, creating it when missing, without
// truncating it: a file truncated to nothing is pushed out to disk by the
// file system when it is closed, a write per copy that the destinations here
// (a temporary file that is synced anyway, the rebuild's scratch copy) do
// not need. CLOSE_OVERWRITTEN cuts the file to what was written.
FILE* OPEN_FOR_OVERWRITE(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  FILE* fp = fdopen(fd, "wb");
  if (fp == nullptr) close(fd);
  return fp;
}

// Cuts a file opened by OPEN_FOR_OVERWRITE after the bytes written and
// closes it. False when a write, the cut or the close failed.
bool CLOSE_OVERWRITTEN(FILE* fp) {
  bool failed = fflush(fp) != 0;
  off_t written = ftello(fp);
  failed = failed || written < 0 || ftruncate(fileno(fp), written) != 0;
  return (fclose(fp) == 0) && !failed;
}

}  // namespace

int win_file(const std::string& source, const std::string& destination) {
  FILE* in = fopen(source.c_str(), "rb");
  if (in == nullptr) return -1;
  FILE* out_fp = OPEN_FOR_OVERWRITE(destination);
  if (out_fp == nullptr) {
    fclose(in);
    return -2;
  }
  const int changes = WIN_STREAM(in, out_fp);
  fclose(in);
  const bool failed = !CLOSE_OVERWRITTEN(out_fp) || changes == kCopyIncomplete;
  return failed ? kCopyIncomplete : changes;
}

int copier_fichier(const std::string& source, const std::string& destination) {
  FILE* in = fopen(source.c_str(), "rb");
  if (in == nullptr) return 1;
  FILE* out = OPEN_FOR_OVERWRITE(destination);
  if (out == nullptr) {
    fclose(in);
    return 2;
  }
  char block[kFileBlockSize];
  size_t n;
  bool failed = false;
  while (!failed && (n = fread(block, 1, sizeof block, in)) > 0) failed = fwrite(block, 1, n, out) != n;
  // A copy cut short by a read or write error must not pass for the file:
  // the history carried from it, or a backup of it, would lack its end.
  failed = failed || ferror(in) != 0;
  fclose(in);
  failed = !CLOSE_OVERWRITTEN(out) || failed;
  return failed ? 3 : 0;
}

std::optional<std::string> BACKUP_PATH(const std::string& file_path) {
  std::optional<std::string> dir = PATH_FROM_STRING(file_path);
  std::optional<std::string> name = FILE_NAME_FROM_STRING(file_path);
  if (!dir || !name) return std::nullopt;
  return *dir + kBackupPrefix + *name;
}

std::optional<std::string> back_up_file(const std::string& file_path) {
  std::optional<std::string> backup = BACKUP_PATH(file_path);
  if (!backup) return std::nullopt;
  // Written beside the backup and renamed over it: a copy that fails on the
  // way (a full disk) leaves the earlier backup whole instead of a piece.
  // copier_fichier writes the temporary file by its path; rep keeps it open
  // to sync and rename it once it is whole.
  Trf_replace rep;
  if (!BEGIN_REPLACE(*backup, rep)) return std::nullopt;
  if (copier_fichier(file_path, rep.temp) != 0) {
    ABORT_REPLACE(rep);
    return std::nullopt;
  }
  if (!COMMIT_REPLACE(rep)) return std::nullopt;
  return backup;
}

double DIFF_TIME_FILE(const std::string& name_file_origin, const std::string& name_file_derived) {
  struct stat origin;
  if (stat(name_file_origin.c_str(), &origin) != 0) {
    STOP_PROCESS(kExitData, FMT("Error file %s  does not exist stop \n", name_file_origin.c_str()));
  }
  struct stat derived;
  if (stat(name_file_derived.c_str(), &derived) != 0) return -1.0;
  const std::optional<std::string> derived_text = MTIME_TEXT(derived.st_mtime);
  const std::optional<std::string> origin_text = MTIME_TEXT(origin.st_mtime);
  if (!derived_text || !origin_text) {
    // A time that no calendar text can hold is compared in seconds.
    if (derived.st_mtime > origin.st_mtime) return 1.0;
    if (derived.st_mtime < origin.st_mtime) return -1.0;
    return 0.0;
  }
  double deltat = 0.0;
  WINDOWS_DIFFTIME(deltat, *derived_text, *origin_text);
  return deltat;
}

void WINDOWS_DIFFTIME(double& deltat, const std::string& ss_timer, const std::string& ss_timer1) {
  long a = NUMBER_AT(ss_timer, kYearAt);
  long b = NUMBER_AT(ss_timer1, kYearAt);
  if (a != b) {
    deltat = SIGN_OF_DIFFERENCE(a, b);
    return;
  }
  size_t ma = MONTH_PLACE(ss_timer, "error sm_timer in WINDOWS_DIFFTIME stop ");
  size_t mb = MONTH_PLACE(ss_timer1, "error sm_timer1 in WINDOWS_DIFFTIME stop ");
  if (ma != mb) {
    deltat = ma > mb ? 1.0 : -1.0;
    return;
  }
  for (size_t at : {kDayAt, kHourAt, kMinuteAt, kSecondAt}) {
    a = NUMBER_AT(ss_timer, at);
    b = NUMBER_AT(ss_timer1, at);
    if (a != b) {
      deltat = SIGN_OF_DIFFERENCE(a, b);
      return;
    }
  }
  deltat = 0.0;
}

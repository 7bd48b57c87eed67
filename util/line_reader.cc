// The line reader: one line at a byte offset, every line-end form, TAB
// expansion and the UTF-8 to CP1252 conversion of lines written in UTF-8.
#include "util/line_reader.h"

#include <glib.h>
#include <stdio_ext.h>
#include <sys/types.h>

namespace {

constexpr int kLf = '\n';
constexpr int kCr = '\r';

// Reads one byte with the stream already locked by the caller.
inline int NEXT_BYTE(FILE* fp) { return getc_unlocked(fp); }

// After a CR at offset `pos` - 1: skips further CRs and the LF that may
// follow them and returns the offset of the next line. A byte that is
// neither CR nor LF is pushed back so that the stream stands at that offset.
int64_t SKIP_CR_LINE_END(FILE* fp, int64_t pos) {
  int c = NEXT_BYTE(fp);
  while (c == kCr) {
    pos++;
    c = NEXT_BYTE(fp);
  }
  if (c == kLf) return pos + 1;
  if (c != EOF) ungetc(c, fp);
  return pos;
}

int lines_guard = kMaxLinesGuard;

}  // namespace

int LINES_GUARD() { return lines_guard; }

void SET_LINES_GUARD_FOR_TESTS(int lines) { lines_guard = lines > 0 ? lines : kMaxLinesGuard; }

std::string LINES_GUARD_TEXT(const std::string& path) {
  return "Reading of " + path + " stopped after " + std::to_string(lines_guard) +
         " lines: the lines after them are not read.\n";
}

std::optional<std::string> CP1252_FROM_UTF8_STRICT(const std::string& utf8) {
  // One converter for the whole run: opening one for every UTF-8 line
  // would cost more than reading the line.
  static GIConv converter = g_iconv_open("CP1252", "UTF-8");
  gsize written = 0;
  GError* error = nullptr;
  gchar* converted = nullptr;
  if (converter != reinterpret_cast<GIConv>(-1)) {
    g_iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    converted = g_convert_with_iconv(utf8.data(), static_cast<gssize>(utf8.size()), converter, nullptr,
                                     &written, &error);
  } else {
    converted = g_convert(utf8.data(), static_cast<gssize>(utf8.size()), "CP1252", "UTF-8", nullptr,
                          &written, &error);
  }
  if (converted == nullptr) {
    if (error != nullptr) g_error_free(error);
    return std::nullopt;
  }
  std::string out(converted, written);
  g_free(converted);
  return out;
}

int64_t aln_getline(int64_t& nc, std::string& ss, int64_t& nbytes, FILE* fp) {
  ss.clear();
  if (nc < 0) return kGetlineBadSeek;
  // A loop reading line after line finds the stream already at nc, where
  // glibc's fseeko would still cost a system call per line. The seek is
  // skipped only while the stream is reading (after a write it is required)
  // and has not seen end of file, and never at offset 0, where every
  // reading loop starts: that first real seek lets the stream know its
  // offset, so that the later ftello calls need no system call either.
  bool already_there = nc > 0 && __freading(fp) != 0 && !feof(fp) &&
                       ftello(fp) == static_cast<off_t>(nc);
  if (!already_there && fseeko(fp, static_cast<off_t>(nc), SEEK_SET) != 0) return kGetlineBadSeek;

  flockfile(fp);
  int64_t pos = nc;  // offset of the byte about to be read
  int c = NEXT_BYTE(fp);
  if (c == EOF) {
    funlockfile(fp);
    return kGetlineEof;
  }
  pos++;
  if (c == kLf) {
    funlockfile(fp);
    nc = pos;
    return 0;
  }
  if (c == kCr) {
    nc = SKIP_CR_LINE_END(fp, pos);
    funlockfile(fp);
    return 0;
  }

  Trf_line_marks marks;
  int64_t stored = 0;
  for (;;) {
    int room = (c == '\t') ? kTabWidth : 1;
    if (stored + room >= nbytes) {
      while (stored + room >= nbytes) nbytes += kLineCapacityStep;
      ss.reserve(static_cast<size_t>(nbytes + kLineBufferSlack));
    }
    if (c == '\0') {
      MARK_ENCODING_BREAK(marks);
    } else {
      MARK_ENCODING_BYTE(marks, static_cast<unsigned char>(c));
      if (c == '\t') {
        ss.append(kTabWidth, ' ');
      } else {
        ss.push_back(static_cast<char>(c));
      }
      stored += room;
    }

    c = NEXT_BYTE(fp);
    if (c == EOF) {
      nc = pos + 1;  // one past the end: the next call finds end of file
      break;
    }
    pos++;
    if (c == kLf) {
      nc = pos;
      break;
    }
    if (c == kCr) {
      nc = SKIP_CR_LINE_END(fp, pos);
      break;
    }
  }
  funlockfile(fp);
  MARK_ENCODING_BREAK(marks);

  if (MARKED_FOR_CONVERSION(marks)) {
    std::optional<std::string> converted = CP1252_FROM_UTF8_STRICT(ss);
    if (converted) ss.assign(*converted);
  }
  return static_cast<int64_t>(ss.size());
}

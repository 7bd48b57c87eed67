// Writing an entry's line pair to the generated lesson file, reading its
// line B back, and the checked close of the file.
#include "store/gene_file.h"

#include "app/dialogs.h"
#include "util/line_reader.h"
#include "util/stop.h"
#include "util/strings.h"
#include "util/i18n.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Digits of an offset read without EXTR_N_LINT: any such number fits.
constexpr size_t kPlainOffsetDigits = 18;

// The permission bits that a generated file created anew takes over.
constexpr mode_t kGeneModeBits = 07777;

}  // namespace

FILE* OPEN_GENE_FOR_WRITING(const char* path) {
  struct stat st;
  const bool fresh = lstat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                     st.st_uid == geteuid() && (st.st_mode & S_IWUSR) != 0 && unlink(path) == 0;
  errno = 0;
  FILE* fp = fopen(path, "wb");
  if (fresh && fp != nullptr) fchmod(fileno(fp), st.st_mode & kGeneModeBits);
  return fp;
}

const char* GENE_FILE_OF(int ilesson) { return ilesson == 0 ? kGeneSpecialFile : kGeneFile; }

int64_t PUT_GENE_ENTRY(std::string& out, std::string_view entry_line, const std::string& stats_path,
                       int64_t qr_offset) {
  out.append(entry_line.substr(0, entry_line.find('\0')));  // as fputs writes it: up to a NUL
  out += '\n';
  // Line B, " %s * %ld \n", put together by hand: it is written for every
  // entry of every load.
  const size_t line_b = out.size();
  out += ' ';
  out.append(stats_path.c_str());  // as "%s" prints it: up to a NUL
  out += " * ";
  char number[24];
  const std::to_chars_result end = std::to_chars(number, number + sizeof number, qr_offset);
  out.append(number, end.ptr);
  out += " \n";
  return static_cast<int64_t>(entry_line.size()) + 1 + static_cast<int64_t>(out.size() - line_b);
}

int64_t WRITE_GENE_ENTRY(FILE* fp_gene, const std::string& entry_line, const std::string& stats_path,
                         int64_t qr_offset) {
  std::string pair;
  pair.reserve(entry_line.size() + stats_path.size() + 32);
  const int64_t length = PUT_GENE_ENTRY(pair, entry_line, stats_path, qr_offset);
  fwrite(pair.data(), 1, pair.size(), fp_gene);
  return length;
}

int64_t APPEND_GENE_ENTRY(FILE* fp_gene, const std::string& entry_line, const std::string& stats_path,
                          int64_t qr_offset) {
  const int64_t pos = static_cast<int64_t>(ftell(fp_gene));
  WRITE_GENE_ENTRY(fp_gene, entry_line, stats_path, qr_offset);
  return pos;
}

Gene_locator_read GENE_LOCATOR_OF_LINE(int64_t got, Trf_gene_locator& locator) {
  locator.path.clear();
  locator.qr_offset = 0;
  if (got == kGetlineEof) return Gene_locator_read::missing;
  return GENE_LOCATOR_OF_VIEW(locator.line, locator.path, locator.qr_offset);
}

Gene_locator_read GENE_LOCATOR_OF_VIEW(std::string_view line, std::string& path, int64_t& qr_offset) {
  path.clear();
  qr_offset = 0;
  const size_t first = line.find_first_not_of(' ');
  if (first != std::string_view::npos) {
    const size_t end = line.find(' ', first);
    path.assign(line.substr(first, std::min(end == std::string_view::npos ? line.size() : end, first + kGeneWordRead) - first));
  }
  const size_t star = line.find('*');
  if (star == std::string_view::npos) return Gene_locator_read::no_offset;
  // The offset as written: blanks, then digits up to a blank or the end,
  // few enough to fit. Anything else is read by EXTR_N_LINT.
  const std::string_view after = line.substr(star + 1);
  const size_t digits = after.find_first_not_of(' ');
  if (digits != std::string_view::npos) {
    size_t end = digits;
    int64_t value = 0;
    while (end < after.size() && end - digits < kPlainOffsetDigits &&
           static_cast<unsigned char>(after[end] - '0') <= 9) {
      value = 10 * value + (after[end++] - '0');
    }
    if (end > digits && (end == after.size() || after[end] == ' ')) {
      qr_offset = value;
      return Gene_locator_read::found;
    }
  }
  std::vector<int64_t> values;
  EXTR_N_LINT(1, after, values);
  if (values[0] < 1) return Gene_locator_read::no_offset;
  qr_offset = values[1];
  return Gene_locator_read::found;
}

int GENE_ERROR_CAUSE() { return errno != 0 ? errno : EIO; }

bool GENE_WRITTEN_SO_FAR(FILE* fp_gene, int& error) {
  errno = 0;
  if (std::fflush(fp_gene) != 0 || std::ferror(fp_gene) != 0) {
    error = GENE_ERROR_CAUSE();
    return false;
  }
  return true;
}

void REPORT_GENE_NOT_WRITTEN(const char* path, int error, Trf_book* book) {
  const char* format = N_("Cannot write %s (%s): the lesson cannot be drilled.");
  const std::string text = FMT(format, path, std::strerror(error));
  LOG_LINE(book->fp_log, text + " \n");
  fputs((text + "\n").c_str(), stdout);
  MESSAGE_BOX(book, Dialog_kind::message_error, FMT(CP_(format).c_str(), path, std::strerror(error)));
}

bool CLOSE_GENE_FILE(FILE* fp_gene, const char* path, Trf_book* book) {
  int error = 0;
  bool whole = GENE_WRITTEN_SO_FAR(fp_gene, error);
  errno = 0;
  if (std::fclose(fp_gene) != 0 && whole) {
    whole = false;
    error = GENE_ERROR_CAUSE();
  }
  book->fp_gene = nullptr;
  if (!whole) REPORT_GENE_NOT_WRITTEN(path, error, book);
  return whole;
}

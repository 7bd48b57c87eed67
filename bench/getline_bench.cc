// Times the line reader over a large lesson-like file against a plain fgets
// loop over the same file, in the same run, and prints the ratio.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "util/line_reader.h"

namespace {

constexpr size_t kFileBytes = 50u * 1000u * 1000u;  // the size the figures are quoted for
constexpr int kFgetsBuffer = 4096;                   // longer than any line written

// Lines like those of lessons and statistics files: ASCII, CP1252 and UTF-8
// text, a tab, empty lines, ended by LF or CR LF.
const std::vector<std::string> kLines = {
    "Q> the summer | l'\xE9t\xE9 dernier\r\n",
    "R> l'\xC3\xA9t\xC3\xA9 dernier, \xC3\xA7" "a co\xC3\xBBte 5 \xE2\x82\xAC\n",
    "#tag verbes irr\xE9guliers\r\n",
    "  12   3  8123  8120\r\n",
    "Q> to go\tgo, went, gone\n",
    "\r\n",
    "R> aller ; je vais, nous allons, ils vont\n",
    "Lesson text: Der B\xC3\xA4r schl\xC3\xA4" "ft im Winter. \xC3\x9C" "berall liegt Schnee.\r\n",
    "R> na\xEFve, cr\xE8me br\xFBl\xE9" "e\r\n",
    "\n",
};

double SECONDS_SINCE(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  std::string path = (std::filesystem::temp_directory_path() / "lomek_getline_bench_XXXXXX").string();
  int fd = mkstemp(path.data());
  if (fd < 0) {
    perror("mkstemp");
    return 1;
  }
  FILE* out = fdopen(fd, "wb");
  size_t written = 0;
  size_t lines_written = 0;
  for (size_t k = 0; written < kFileBytes; k++) {
    const std::string& line = kLines[k % kLines.size()];
    fwrite(line.data(), 1, line.size(), out);
    written += line.size();
    lines_written++;
  }
  fclose(out);

  // Warm the page cache so that both loops read from memory.
  {
    FILE* fp = fopen(path.c_str(), "rb");
    char buf[1 << 16];
    while (fread(buf, 1, sizeof buf, fp) > 0) {
    }
    fclose(fp);
  }

  FILE* fp = fopen(path.c_str(), "rb");
  auto start = std::chrono::steady_clock::now();
  char buf[kFgetsBuffer];
  size_t fgets_lines = 0;
  size_t fgets_bytes = 0;
  while (fgets(buf, sizeof buf, fp) != nullptr) {
    fgets_lines++;
    fgets_bytes += strlen(buf);
  }
  double fgets_seconds = SECONDS_SINCE(start);
  fclose(fp);

  fp = fopen(path.c_str(), "rb");
  start = std::chrono::steady_clock::now();
  int64_t nc = 0;
  int64_t nbytes = kLineInitialCapacity;
  std::string ss;
  size_t reader_lines = 0;
  size_t reader_bytes = 0;
  int64_t r;
  while ((r = aln_getline(nc, ss, nbytes, fp)) != kGetlineEof && r != kGetlineBadSeek) {
    reader_lines++;
    reader_bytes += static_cast<size_t>(r);
  }
  double reader_seconds = SECONDS_SINCE(start);
  fclose(fp);
  remove(path.c_str());

  printf("file: %.1f MB, %zu lines (fgets saw %zu, aln_getline %zu)\n", written / 1e6, lines_written,
         fgets_lines, reader_lines);
  printf("fgets loop:       %8.3f s  %8.1f MB/s  (%zu bytes with line ends)\n", fgets_seconds,
         written / 1e6 / fgets_seconds, fgets_bytes);
  printf("aln_getline loop: %8.3f s  %8.1f MB/s  (%zu bytes of CP1252 text)\n", reader_seconds,
         written / 1e6 / reader_seconds, reader_bytes);
  printf("ratio aln_getline / fgets: %.2f\n", reader_seconds / fgets_seconds);
  return 0;
}

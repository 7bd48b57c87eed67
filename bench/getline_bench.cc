// Times the line reader over a large lesson-like file against a plain fgets
// loop over the same file, in the same run, and prints the ratio of their
// medians.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "util/line_reader.h"

namespace {

constexpr size_t kFileBytes = 50u * 1000u * 1000u;  // the size the figures are quoted for
constexpr int kFgetsBuffer = 4096;                   // longer than any line written
constexpr int kRounds = 3;                           // each loop runs this often; medians count
constexpr double kGoal = 2.5;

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

struct Loop {
  double seconds;
  size_t lines;
  size_t bytes;
};

Loop FGETS_LOOP(const std::string& path) {
  FILE* fp = fopen(path.c_str(), "rb");
  auto start = Clock::now();
  char buf[kFgetsBuffer];
  Loop loop{0, 0, 0};
  while (fgets(buf, sizeof buf, fp) != nullptr) {
    loop.lines++;
    loop.bytes += strlen(buf);
  }
  loop.seconds = Seconds(start, Clock::now());
  fclose(fp);
  return loop;
}

Loop READER_LOOP(const std::string& path) {
  FILE* fp = fopen(path.c_str(), "rb");
  auto start = Clock::now();
  int64_t nc = 0;
  int64_t nbytes = kLineInitialCapacity;
  std::string ss;
  Loop loop{0, 0, 0};
  int64_t r;
  while ((r = aln_getline(nc, ss, nbytes, fp)) != kGetlineEof && r != kGetlineBadSeek) {
    loop.lines++;
    loop.bytes += static_cast<size_t>(r);
  }
  loop.seconds = Seconds(start, Clock::now());
  fclose(fp);
  return loop;
}

double MEDIAN(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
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

  std::vector<double> fgets_seconds;
  std::vector<double> reader_seconds;
  Loop fgets_loop{};
  Loop reader_loop{};
  for (int round = 0; round < kRounds; round++) {
    fgets_loop = FGETS_LOOP(path);
    reader_loop = READER_LOOP(path);
    fgets_seconds.push_back(fgets_loop.seconds);
    reader_seconds.push_back(reader_loop.seconds);
  }
  remove(path.c_str());

  double fgets_median = MEDIAN(fgets_seconds);
  double reader_median = MEDIAN(reader_seconds);
  printf("file: %.1f MB, %zu lines (fgets saw %zu, aln_getline %zu)\n", written / 1e6, lines_written,
         fgets_loop.lines, reader_loop.lines);
  printf("fgets loop:       %8.3f s  %8.1f MB/s  (%zu bytes with line ends)\n", fgets_median,
         written / 1e6 / fgets_median, fgets_loop.bytes);
  printf("aln_getline loop: %8.3f s  %8.1f MB/s  (%zu bytes of CP1252 text)\n", reader_median,
         written / 1e6 / reader_median, reader_loop.bytes);
  printf("getline: ratio %.2f (goal %.1f)\n", reader_median / fgets_median, kGoal);
  return 0;
}

// The dictionary export: the entry lines of every lesson gathered in a work
// file, merge-sorted by their offsets and written out in alphabetical order.
#include "store/dico.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "app/dialogs.h"
#include "store/catalogue.h"
#include "store/held_file.h"
#include "store/index_build.h"
#include "store/lesson_lines.h"
#include "store/posit_slots.h"
#include "store/stat_line.h"
#include "util/accents.h"
#include "util/line_reader.h"
#include "util/replace_file.h"
#include "util/stop.h"

namespace {

// Lower case of a CP1252 letter: A-Z, the accented capitals 0xC0-0xDE (but
// 0xD7, the multiplication sign) and the four capitals of 0x80-0x9F; every
// other byte as it is.
char LOWER_CP1252(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + ('a' - 'A'));
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 0x20);
  switch (u) {
    case 0x8A: return '\x9A';  // S caron
    case 0x8C: return '\x9C';  // OE ligature
    case 0x8E: return '\x9E';  // Z caron
    case 0x9F: return '\xFF';  // Y diaeresis
    default: return c;
  }
}

// The sort key of `line` into `key`, whose buffer is reused from one
// comparison to the next.
void ABC_KEY_INTO(std::string_view line, std::string& key) {
  key.clear();
  if (line.size() > 1) {
    std::string_view text = line.substr(1);
    key.assign(text.substr(0, text.find('*')));
  }
  bool plain = true;  // only ASCII bytes and no accent notation
  for (char& c : key) {
    c = LOWER_CP1252(c);
    plain = plain && static_cast<unsigned char>(c) < 0x80 && c != '\\';
  }
  // RM_ACCENTS changes only bytes above 0x7F and the notation.
  if (!plain) RM_ACCENTS(key);
}

// A key formed ahead holds its length in 30 bits.
constexpr size_t kAbcKeyLengthLimit = size_t{1} << 30;

bool IS_BLANK_KEY(std::string_view key) { return key.find_first_not_of(' ') == std::string_view::npos; }

void WARN_NOT_WRITTEN(Trf_book* book, const char* path) {
  LOG_LINE(book->fp_log, FMT("LOMEK_DICO %s cannot be written \n", path));
  MESSAGE_BOX(book, Dialog_kind::message_warning,
              FMT("Dictionary export. \nThe file %s cannot be written.\nLook at file lomek_log for details.\n",
                  path));
}

// The lesson in memory has been given up: t_posit goes back to the state
// before any lesson is loaded, with arrays that agree with nb_posit.
void GIVE_UP_LESSON(Trf_posit* t_posit) {
  INIT_CUM_ERR(t_posit);
  INIT_ORDERING_POSIT(t_posit);
}

// Appends the entry lines of the statistics file `s_idx1` to the work file,
// noting each line's offset in t_posit->posit from position count + 1.
// False when the file cannot be opened. Ends the process with status 1 when
// the file has no separator line.
bool COLLECT_ENTRIES(FILE* fp_log, const std::string& s_idx1, FILE* fp_words, int64_t& written,
                     int64_t& count, Trf_posit* t_posit, Trf_book* book) {
  FILE* fp = fopen(s_idx1.c_str(), "rb");
  if (fp == nullptr) return false;
  // Read from its start to its end: held whole, its lines taken from
  // memory.
  Trf_held_file held;
  if (!HOLD_FILE(fp, held)) {
    fclose(fp);
    return false;
  }
  int64_t nc = 0;
  int64_t nbytes = kLineInitialCapacity;
  std::string s;
  bool separator = false;
  for (int lines = 0; lines < LINES_GUARD() && HELD_GETLINE(held, nc, s, nbytes, fp) >= 0; lines++) {
    if (IS_TEXT_BLOCK_LINE(s)) {
      separator = true;
      break;
    }
  }
  if (!separator) {
    fclose(fp);
    fclose(fp_words);
    LOG_LINE(fp_log, "Error no detection of ####### stop \n");
    STOP_PROCESS_LOG(kExitData, FMT("n file : %s \n", s_idx1.c_str()), fp_log);
  }
  for (int lines = 0;; lines++) {
    if (HELD_GETLINE(held, nc, s, nbytes, fp) < 0 || IS_END_LINE(s)) break;
    if (lines == LINES_GUARD()) {
      REPORT_LINES_GUARD(fp_log, book, s_idx1);
      break;
    }
    if (!IS_STAT_ENTRY_LINE(s)) continue;
    count++;
    if (count > t_posit->nbmx_posit) {
      t_posit->nbmx_posit += kArrayGrowth;
      t_posit->posit.resize(static_cast<size_t>(t_posit->nbmx_posit) + kArraySpare, 0);
    }
    t_posit->posit[count] = written;
    fwrite(s.data(), 1, s.size(), fp_words);
    fputc('\n', fp_words);
    written += static_cast<int64_t>(s.size()) + 1;
  }
  fclose(fp);
  return true;
}

}  // namespace

std::string ABC_KEY(std::string_view line) {
  std::string key;
  ABC_KEY_INTO(line, key);
  return key;
}

int COMPARE_ABC_KEYS(std::string_view key1, std::string_view key2) {
  const bool blank1 = IS_BLANK_KEY(key1);
  const bool blank2 = IS_BLANK_KEY(key2);
  if (blank1 || blank2) return blank1 && blank2 ? 0 : (blank1 ? -1 : 1);
  // char_traits<char> compares as unsigned bytes, a prefix first.
  return key1.compare(key2);
}

Trf_words_file OPEN_WORDS_FILE(FILE* fp_words) {
  Trf_words_file words;
  words.fp_words = fp_words;
  fflush(fp_words);
  struct stat st;
  if (fstat(fileno(fp_words), &st) == 0 && st.st_size > 0) {
    void* map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fileno(fp_words), 0);
    if (map != MAP_FAILED) {
      words.map = static_cast<const char*>(map);
      words.size = static_cast<size_t>(st.st_size);
    }
  }
  return words;
}

void CLOSE_WORDS_FILE(Trf_words_file& words) {
  if (words.map != nullptr) munmap(const_cast<char*>(words.map), words.size);
  words.map = nullptr;
  words.size = 0;
}

bool WORDS_LINE_AT(Trf_words_file& words, int64_t offset, std::string_view& line) {
  line = {};
  if (offset < 0) return false;
  if (words.map != nullptr) {
    if (static_cast<uint64_t>(offset) >= words.size) return false;
    const char* start = words.map + offset;
    const size_t left = words.size - static_cast<size_t>(offset);
    const void* lf = memchr(start, '\n', left);
    line = std::string_view(start, lf != nullptr ? static_cast<const char*>(lf) - start : left);
  } else {
    if (fseeko(words.fp_words, offset, SEEK_SET) != 0) return false;
    words.line.clear();
    int c;
    while ((c = getc(words.fp_words)) != EOF && c != '\n') words.line.push_back(static_cast<char>(c));
    if (words.line.empty() && c == EOF) return false;
    line = words.line;
  }
  return !line.empty() && line[0] == '#' && line.find(kEndMarker) == std::string_view::npos;
}

void MERGESORT_ABC_FILE(int64_t left0, int64_t right0, std::vector<int64_t>& add, FILE* fp_words) {
  if (right0 <= left0) return;
  std::vector<int64_t> temp(static_cast<size_t>(right0) + kArraySpare, 0);
  Trf_words_file words = OPEN_WORDS_FILE(fp_words);
  printf("MERGESORT_ABC_FILE %lld entries, work file %s\n", static_cast<long long>(right0 - left0 + 1),
         words.map != nullptr ? "mapped" : "read through its stream");
  // Every line's key, formed once: a merge sort changes the head of a run
  // about n log2 n times. Keys that would not fit the table's 32-bit
  // places are not formed ahead; the merges then form them as they go.
  words.key_of.assign(static_cast<size_t>(right0) + kArraySpare, 0);
  words.key_of_temp.assign(words.key_of.size(), 0);
  words.key_table.reserve(static_cast<size_t>(right0 - left0 + 1));
  bool fits = static_cast<uint64_t>(right0 - left0 + 1) < UINT32_MAX;
  std::string key;
  for (int64_t p = left0; p <= right0 && fits; p++) {
    Trf_abc_key entry{};
    std::string_view line;
    entry.readable = WORDS_LINE_AT(words, add[p], line) ? 1 : 0;
    if (entry.readable) {
      ABC_KEY_INTO(line, key);
      fits = words.keys.size() + key.size() < UINT32_MAX && key.size() < kAbcKeyLengthLimit;
      entry.start = static_cast<uint32_t>(words.keys.size());
      entry.length = static_cast<uint32_t>(key.size()) & (kAbcKeyLengthLimit - 1);
      entry.blank = IS_BLANK_KEY(key) ? 1 : 0;
      words.keys += key;
    }
    words.key_of[p] = static_cast<uint32_t>(words.key_table.size());
    words.key_table.push_back(entry);
  }
  words.cached = fits;
  if (!fits) {
    words.keys = std::string();
    words.key_table = std::vector<Trf_abc_key>();
    words.key_of = std::vector<uint32_t>();
    words.key_of_temp = std::vector<uint32_t>();
  }
  MSORT_ABC_FILE(add, temp, words, left0, right0);
  CLOSE_WORDS_FILE(words);
}

void MSORT_ABC_FILE(std::vector<int64_t>& add, std::vector<int64_t>& temp, Trf_words_file& fp_words,
                    int64_t left, int64_t right) {
  if (right <= left) return;
  const int64_t mid = (left + right) / 2;
  MSORT_ABC_FILE(add, temp, fp_words, left, mid);
  MSORT_ABC_FILE(add, temp, fp_words, mid + 1, right);
  MERGE_ABC_FILE(add, temp, fp_words, left, mid + 1, right);
}

namespace {

[[noreturn]] void STOP_NO_ENTRY_LINE(int run, int64_t offset) {
  const int status = run == 0 ? kExitDico13 : kExitDico14;
  STOP_PROCESS(status, FMT("MERGE_ABC_FILE no entry line at offset %lld of %s stop %d\n",
                           static_cast<long long>(offset), kDicoWorkFile, status));
}

// The merge over the keys formed beforehand: key_of moves with add.
void MERGE_CACHED_KEYS(std::vector<int64_t>& add, std::vector<int64_t>& temp, Trf_words_file& words,
                       int64_t left, int64_t mid, int64_t right) {
  std::vector<uint32_t>& key_of = words.key_of;
  std::vector<uint32_t>& key_temp = words.key_of_temp;
  const char* keys = words.keys.data();
  auto head = [&](int run, int64_t pos) -> const Trf_abc_key& {
    const Trf_abc_key& entry = words.key_table[static_cast<size_t>(key_of[pos])];
    if (!entry.readable) STOP_NO_ENTRY_LINE(run, add[pos]);
    return entry;
  };
  int64_t i = left;
  int64_t j = mid;
  int64_t k = left;
  const Trf_abc_key* first = nullptr;
  const Trf_abc_key* second = nullptr;
  if (i < mid && j <= right) {
    first = &head(0, i);
    second = &head(1, j);
  }
  while (i < mid && j <= right) {
    bool second_first;
    if (first->blank || second->blank) {
      second_first = second->blank && !first->blank;
    } else {
      second_first = std::string_view(keys + second->start, second->length)
                         .compare(std::string_view(keys + first->start, first->length)) < 0;
    }
    if (second_first) {
      key_temp[k] = key_of[j];
      temp[k++] = add[j++];
      if (j <= right) second = &head(1, j);
    } else {
      key_temp[k] = key_of[i];
      temp[k++] = add[i++];
      if (i < mid) first = &head(0, i);
    }
  }
  for (; i < mid; i++, k++) {
    key_temp[k] = key_of[i];
    temp[k] = add[i];
  }
  for (; j <= right; j++, k++) {
    key_temp[k] = key_of[j];
    temp[k] = add[j];
  }
  for (int64_t p = left; p <= right; p++) {
    add[p] = temp[p];
    key_of[p] = key_temp[p];
  }
}

}  // namespace

void MERGE_ABC_FILE(std::vector<int64_t>& add, std::vector<int64_t>& temp, Trf_words_file& fp_words,
                    int64_t left, int64_t mid, int64_t right) {
  if (fp_words.cached) {
    MERGE_CACHED_KEYS(add, temp, fp_words, left, mid, right);
    return;
  }
  // The key of the head of each run is formed once, when the head changes.
  auto load = [&](int run, int64_t pos) {
    std::string_view line;
    if (!WORDS_LINE_AT(fp_words, add[pos], line)) STOP_NO_ENTRY_LINE(run, add[pos]);
    ABC_KEY_INTO(line, fp_words.key[run]);
  };
  int64_t i = left;
  int64_t j = mid;
  int64_t k = left;
  if (i < mid && j <= right) {
    load(0, i);
    load(1, j);
  }
  while (i < mid && j <= right) {
    if (COMPARE_ABC_KEYS(fp_words.key[1], fp_words.key[0]) < 0) {
      temp[k++] = add[j++];
      if (j <= right) load(1, j);
    } else {
      temp[k++] = add[i++];
      if (i < mid) load(0, i);
    }
  }
  while (i < mid) temp[k++] = add[i++];
  while (j <= right) temp[k++] = add[j++];
  for (int64_t p = left; p <= right; p++) add[p] = temp[p];
}

bool LOMEK_DICO(Trf_book* book) {
  if (book->nbt_lesson < 1) return true;
  FILE* fp_log = book->fp_log;
  const Trf_string* G_dico = book->G_dozevo;
  Trf_posit own_posit;
  Trf_posit* t_posit = book->t_posit != nullptr ? book->t_posit : &own_posit;

  FILE* fp_words = fopen(kDicoWorkFile, "wb+");
  if (fp_words == nullptr) {
    WARN_NOT_WRITTEN(book, kDicoWorkFile);
    return false;
  }
  t_posit->nb_posit = 0;
  t_posit->nbmx_posit = kDicoInitialEntries;
  t_posit->posit.assign(static_cast<size_t>(kDicoInitialEntries) + kArraySpare, 0);

  int64_t written = 0;
  int64_t count = 0;
  for (int n = 1; n <= book->nbt_lesson; n++) {
    std::string alias = S_ALIAS_FROM_NUM(n, G_dico).value_or("");
    if (NUM_FROM_ALIAS(alias, G_dico) != n) {
      printf("LOMEK_DICO lesson %d: alias \"%s\" belongs to an earlier lesson, not exported\n", n,
             alias.c_str());
      continue;
    }
    std::optional<std::string> idx1 = S_IDX1_FROM_NUM(n, G_dico);
    if (!idx1) continue;
    if (!COLLECT_ENTRIES(fp_log, *idx1, fp_words, written, count, t_posit, book)) {
      LOG_LINE(fp_log, FMT("LOMEK_DICO statistics file %s of lesson %d not found : passed over \n",
                           idx1->c_str(), n));
    }
  }
  if (fflush(fp_words) != 0 || ferror(fp_words)) {
    fclose(fp_words);
    GIVE_UP_LESSON(t_posit);
    WARN_NOT_WRITTEN(book, kDicoWorkFile);
    return false;
  }
  LOG_LINE(fp_log, "file : ./lomek_dico1  done\n");

  MERGESORT_ABC_FILE(1, count, t_posit->posit, fp_words);

  Trf_replace rep;
  if (!BEGIN_REPLACE(kDicoFile, rep)) {
    fclose(fp_words);
    GIVE_UP_LESSON(t_posit);
    WARN_NOT_WRITTEN(book, kDicoFile);
    return false;
  }
  Trf_words_file words = OPEN_WORDS_FILE(fp_words);
  for (int64_t i = 1; i <= count; i++) {
    std::string_view line;
    if (!WORDS_LINE_AT(words, t_posit->posit[i], line)) {
      ABORT_REPLACE(rep);
      CLOSE_WORDS_FILE(words);
      fclose(fp_words);
      STOP_PROCESS_LOG(kExitDico14, "LOMEK_DICO error 14 \n", fp_log);
    }
    fputc('#', rep.fp);
    fwrite(line.data(), 1, line.size(), rep.fp);
    fputc('\n', rep.fp);
  }
  fputs("END_OF_FILE\n", rep.fp);
  CLOSE_WORDS_FILE(words);
  fclose(fp_words);
  GIVE_UP_LESSON(t_posit);

  const bool written_ok = ferror(rep.fp) == 0;
  if (!written_ok) ABORT_REPLACE(rep);
  if (!written_ok || !COMMIT_REPLACE(rep)) {
    WARN_NOT_WRITTEN(book, kDicoFile);
    return false;
  }
  LOG_LINE(fp_log, "file : ./lomek_dico  done\n");
  printf("LOMEK_DICO %lld entries written to %s\n", static_cast<long long>(count), kDicoFile);
  return true;
}

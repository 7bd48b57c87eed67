// The dictionary export: the entry lines of every lesson gathered in a work
// file, their offsets sorted by the lines' keys and written out in
// alphabetical order.
#include "store/dico.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/dialogs.h"
#include "store/catalogue.h"
#include "store/held_file.h"
#include "store/index_build.h"
#include "store/lesson_lines.h"
#include "store/posit_slots.h"
#include "store/stat_walk.h"
#include "util/accents.h"
#include "util/line_reader.h"
#include "util/replace_file.h"
#include "util/stop.h"
#include "util/i18n.h"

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

bool IS_BLANK_KEY(std::string_view key) { return key.find_first_not_of(' ') == std::string_view::npos; }

void WARN_NOT_WRITTEN(Trf_book* book, const char* path) {
  LOG_LINE(book->fp_log, FMT("LOMEK_DICO %s cannot be written \n", path));
  MESSAGE_BOX(book, Dialog_kind::message_warning,
              FMT(CP_("Dictionary export. \nThe file %s cannot be written.\nLook at file lomek_log for details.\n")
                      .c_str(),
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
  // Read from its start to its end: held whole, its plain lines taken from
  // memory. Only its entry lines are looked at: their statistics lines are
  // not read.
  Trf_stat_walk walk;
  if (!OPEN_STAT_WALK(s_idx1, true, walk)) return false;
  if (!SKIP_STAT_HEADER(walk)) {
    CLOSE_STAT_WALK(walk);
    fclose(fp_words);
    LOG_LINE(fp_log, "Error no detection of ####### stop \n");
    STOP_PROCESS_LOG(kExitData, FMT("n file : %s \n", s_idx1.c_str()), fp_log);
  }
  while (NEXT_STAT_ENTRY(walk)) {
    count++;
    if (count > t_posit->nbmx_posit) {
      t_posit->nbmx_posit += kArrayGrowth;
      t_posit->posit.resize(static_cast<size_t>(t_posit->nbmx_posit) + kArraySpare, 0);
    }
    t_posit->posit[count] = written;
    fwrite(walk.item.data(), 1, walk.item.size(), fp_words);
    fputc('\n', fp_words);
    written += static_cast<int64_t>(walk.item.size()) + 1;
  }
  if (walk.cut) REPORT_LINES_GUARD(fp_log, book, s_idx1);
  CLOSE_STAT_WALK(walk);
  return true;
}

}  // namespace

std::string ABC_KEY(std::string_view line) {
  std::string key;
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
  return key;
}

int COMPARE_ABC_KEYS(std::string_view key1, std::string_view key2) {
  const bool blank1 = IS_BLANK_KEY(key1);
  const bool blank2 = IS_BLANK_KEY(key2);
  if (blank1 || blank2) return blank1 && blank2 ? 0 : (blank1 ? -1 : 1);
  // char_traits<char> compares as unsigned bytes, a prefix first.
  return key1.compare(key2);
}

bool WORDS_LINE_AT(std::string_view words, int64_t offset, std::string_view& line) {
  line = {};
  if (offset < 0 || static_cast<uint64_t>(offset) >= words.size()) return false;
  line = words.substr(static_cast<size_t>(offset));
  line = line.substr(0, line.find('\n'));
  return !line.empty() && line[0] == '#' && line.find(kEndMarker) == std::string_view::npos;
}

namespace {

// The bytes of the open work file, read whole from its start; empty when
// it cannot be read, so that no line is found in it.
std::string WORK_FILE_BYTES(FILE* fp_words) {
  Trf_held_file held;
  if (!HOLD_FILE(fp_words, held)) return std::string();
  return std::move(held.bytes);
}

// Halves left..right (mid = (left + right) / 2) down to position p: 13 when
// p ends in a first half, 14 in a second half.
int NO_ENTRY_LINE_STATUS(int64_t left, int64_t right, int64_t p) {
  int status = kExitDico13;
  while (left < right) {
    const int64_t mid = (left + right) / 2;
    if (p <= mid) {
      right = mid;
      status = kExitDico13;
    } else {
      left = mid + 1;
      status = kExitDico14;
    }
  }
  return status;
}

}  // namespace

void MERGESORT_ABC_FILE(int64_t left0, int64_t right0, std::vector<int64_t>& add, FILE* fp_words) {
  if (right0 <= left0) return;
  printf("MERGESORT_ABC_FILE %lld entries\n", static_cast<long long>(right0 - left0 + 1));
  // Every line's key, formed once; the work file's bytes are let go before
  // the sort.
  struct Keyed_offset {
    std::string key;
    int64_t offset;
  };
  std::vector<Keyed_offset> keyed;
  keyed.reserve(static_cast<size_t>(right0 - left0 + 1));
  {
    const std::string words = WORK_FILE_BYTES(fp_words);
    for (int64_t p = left0; p <= right0; p++) {
      std::string_view line;
      if (!WORDS_LINE_AT(words, add[p], line)) {
        const int status = NO_ENTRY_LINE_STATUS(left0, right0, p);
        STOP_PROCESS(status, FMT("MERGESORT_ABC_FILE no entry line at offset %lld of %s stop %d\n",
                                 static_cast<long long>(add[p]), kDicoWorkFile, status));
      }
      keyed.push_back(Keyed_offset{ABC_KEY(line), add[p]});
    }
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed_offset& a, const Keyed_offset& b) {
    return COMPARE_ABC_KEYS(a.key, b.key) < 0;
  });
  for (size_t k = 0; k < keyed.size(); k++) add[static_cast<size_t>(left0) + k] = keyed[k].offset;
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
  const std::string words = WORK_FILE_BYTES(fp_words);
  for (int64_t i = 1; i <= count; i++) {
    std::string_view line;
    if (!WORDS_LINE_AT(words, t_posit->posit[i], line)) {
      ABORT_REPLACE(rep);
      fclose(fp_words);
      STOP_PROCESS_LOG(kExitDico14, "LOMEK_DICO error 14 \n", fp_log);
    }
    fputc('#', rep.fp);
    fwrite(line.data(), 1, line.size(), rep.fp);
    fputc('\n', rep.fp);
  }
  fputs("END_OF_FILE\n", rep.fp);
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

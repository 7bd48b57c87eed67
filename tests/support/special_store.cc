// Multi-lesson stores for the special-lesson tests.
#include "support/special_store.h"

#include "store/gene_file.h"
#include "store/stat_line.h"
#include "support/stat_file_lines.h"
#include "support/test_support.h"
#include "util/line_reader.h"

#include <sys/stat.h>

namespace {

// Strips trailing blanks alone: "der Hund " becomes "der Hund", and a key of blanks becomes empty.
std::string trimmed_key(const std::string& key) {
  size_t last = key.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : key.substr(0, last + 1);
}

// The lesson copy: alias line, then per entry its head, question and
// response lines, CR LF. `heads` receives each head's offset.
std::string copy_text(const Special_lesson& lesson, std::vector<int64_t>& heads) {
  std::string text = "!# " + lesson.alias + "\r\n";
  for (const Special_entry& e : lesson.entries) {
    // The size before the head is appended is its byte offset. With alias "de1" the first line "!#
    // de1\r\n" takes 8 bytes, so the first head is at 8.
    heads.push_back(static_cast<int64_t>(text.size()));
    text += "# " + e.key + "*" + e.tail + "\r\n";
    text += "Q> " + trimmed_key(e.key) + "\r\n";
    text += "R> answer of " + trimmed_key(e.key) + "\r\n";
  }
  return text;
}

}  // namespace

std::string Stats(long nb, long nok, long date_ok, long date_nok) {
  return STAT_LINE_FROM_VALUES(nb, nok, date_ok, date_nok);
}

std::string NoStats() { return kEmptyStatLine; }

Special_entry Fresh(const std::string& key, const std::string& tail) { return {key, tail, NoStats(), NoStats()}; }

std::string SpecialStatsText(const Special_lesson& lesson, std::map<std::string, int64_t>* qr_offset) {
  std::vector<int64_t> heads;
  const std::string copy = copy_text(lesson, heads);
  const std::string path = "./IDX1/idx1_" + lesson.name;
  std::string text = StatHeaderLine(path, lesson.alias);
  if (!lesson.no_separator) text += StatSeparatorLine();
  for (size_t k = 0; k < lesson.entries.size(); ++k) {
    const Special_entry& e = lesson.entries[k];
    text += StatEntryLine(e.key + "*" + e.tail, lesson.alias, heads[k]);
    // Taken after the entry line and before the QR line, so it is the offset of the QR line's
    // first byte. Entries with the same alias and key share one slot, and the later one overwrites
    // it.
    if (qr_offset != nullptr) (*qr_offset)[lesson.alias + "/" + trimmed_key(e.key)] = static_cast<int64_t>(text.size());
    text += e.qr + "\r\n" + e.rq + "\r\n";
  }
  // The normal end line carries the size of the whole copy, as if the builder had read to its end.
  text += lesson.raw_end.empty() ? StatEndLine(static_cast<int64_t>(copy.size())) : lesson.raw_end;
  return text;
}

// Builds the copy text once per lesson for both the CPY and les files, while SpecialStatsText
// derives the same text again for its head offsets. The paths, catalogue strings and qr_offset
// filled here are what GenePair later relies on, so it must run first.
void MakeSpecialStore(Special_store& s, const std::vector<Special_lesson>& lessons) {
  mkdir("IDX1", 0777);
  mkdir("CPY", 0777);
  mkdir("les", 0777);
  s.catalogue.st_lesson.clear();
  s.catalogue.st_alias = " ";
  for (size_t n = 0; n < lessons.size(); ++n) {
    const Special_lesson& lesson = lessons[n];
    std::vector<int64_t> heads;
    const std::string copy = copy_text(lesson, heads);
    WriteFileBytes("CPY/" + lesson.name, copy);
    WriteFileBytes("les/" + lesson.name, copy);
    const std::string path = "./IDX1/idx1_" + lesson.name;
    WriteFileBytes(path, SpecialStatsText(lesson, &s.qr_offset));
    s.stats_paths.push_back(path);
    // Two lessons a.txt and b.txt give "les/a.txt &/b.txt".
    s.catalogue.st_lesson += (n == 0 ? "les/" : " &/") + lesson.name;
    s.catalogue.st_alias += lesson.alias + " ";
  }
  s.catalogue.nb_lesson = static_cast<int>(lessons.size());
  s.catalogue.spath_idx1 = "./IDX1";
  s.log = fopen("test_log", "w");
  WIRE_RECORDS(&s.start);
  s.book.fp_log = s.log;
  s.book.nbt_lesson = static_cast<int>(lessons.size());
  s.book.ilesson = 1;
  s.book.sens_qr = kSensQR;
}

std::string GeneKeyAt(int64_t offset) {
  FILE* fp = fopen(kGeneSpecialFile, "rb");
  // Failures come back as text in brackets, so a failed key comparison shows its cause.
  if (fp == nullptr) return "(no ./idx2_gene)";
  int64_t nc = offset;
  std::string line;
  aln_getline(nc, line, fp);
  fclose(fp);
  size_t star = line.find('*');
  if (line.empty() || line[0] != '#' || star == std::string::npos) return "(not an entry line: " + line + ")";
  size_t alias_end = line.find(' ', star + 1);
  // "#der Hund *de1 120 * Q1" gives "de1/der Hund": the alias runs from the star to the next
  // blank, the key from after "#" to the star.
  return line.substr(star + 1, alias_end - star - 1) + "/" + trimmed_key(line.substr(1, star - 1));
}

std::vector<std::string> RankedKeys(Special_store& s, int sens_qr) {
  std::vector<std::string> keys;
  const std::vector<int>& ord = sens_qr == kSensQR ? s.posit.QRord_posit : s.posit.RQord_posit;
  // Ranks start at 1. ord turns a rank into an entry index, and posit turns that index into an
  // offset in the gene file.
  for (int r = 1; r <= s.posit.nb_posit; ++r) keys.push_back(GeneKeyAt(s.posit.posit[ord[r]]));
  return keys;
}

std::string GenePair(const Special_store& s, const std::string& id) {
  auto found = s.qr_offset.find(id);
  if (found == s.qr_offset.end()) return "(unknown entry " + id + ")";
  const std::string alias = id.substr(0, id.find('/'));
  // The statistics file of that alias.
  std::string path;
  std::string stats;
  for (const std::string& p : s.stats_paths) {
    stats = ReadFileBytes(p);
    // The header line is path, blank, alias, blank, CR LF, so the alias starts at p.size() + 1.
    // Comparing the blank and CR after it keeps "de" from matching "de1".
    if (stats.compare(p.size() + 1, alias.size() + 2, alias + " \r") == 0) {
      path = p;
      break;
    }
  }
  const size_t qr = static_cast<size_t>(found->second);
  // The entry line stands just before the QR line. qr - 2 is its CR, so searching back from there
  // finds the newline of the line before, and the text between them is line A without CR LF.
  const size_t begin = stats.rfind('\n', qr - 2) + 1;
  const std::string line_a = stats.substr(begin, qr - 2 - begin);
  return line_a + "\n " + path + " * " + std::to_string(found->second) + " \n";
}

std::string CloseSpecialLog(Special_store& s) {
  // Closing flushes the log before it is read, and the null check lets the function be called
  // twice.
  if (s.log != nullptr) fclose(s.log);
  s.log = nullptr;
  s.book.fp_log = nullptr;
  return ReadFileBytes("test_log");
}

std::string JoinKeys(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "" : " ") + k;
  return out;
}

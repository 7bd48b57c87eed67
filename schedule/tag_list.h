// The tag list of "!ltag": every tag in use in the catalogue with the
// number of entries that carry it and how many of them were answered in
// each direction, shown in the card pane and written to "./lomek_ltag".
//
// The tag table is a Trf_classmt used as follows:
//   nb            number of distinct tags
//   nb_tot        capacity of the four arrays (each nb_tot + 5 elements)
//   value[k]      occurrences of tag k (a tag twice on one entry counts twice)
//   nk_QR[k]      occurrences on entries answered at least once in QR
//   nk_RQ[k]      the same for RQ
//   ss_words      the tags in order of first appearance: the first in its
//                 internal form, each further one as " " tag " *", so that
//                 tag k lies between the k-th and the (k+1)-th "*":
//                 "* noun * verb *   *" holds noun, verb and the blank tag
//   order[i]      after the sort, the position in ss_words of the "*" that
//                 opens the tag ranked i
//
// "./lomek_ltag", LF line ends, one line per tag in list order: "!  ", the
// list line as the card pane shows it (" " internal-form " nb=%ld  QR=%ld
// RQ=%ld" with its trailing blank removed and the accent notation
// decoded), " ", LF:
//
//   !   *   * nb=4  QR=1  RQ=0 \n          the entries without a tag
//   !   * noun * nb=12  QR=5  RQ=2 \n
//
// Order: the blank tag first, then the tags by the bytes of their text
// with accents folded (the tag and the blank after it, at most
// kTagSortKeyChars characters); equal texts in order of first appearance.
#ifndef LOMEK_SCHEDULE_TAG_LIST_H
#define LOMEK_SCHEDULE_TAG_LIST_H

#include "app/lomek_0.h"

#include <functional>
#include <string>
#include <vector>

constexpr const char* kTagListFile = "./lomek_ltag";
// Starting sizes of the tag table and their growth.
constexpr int kTagTableInitialEntries = 20;
constexpr int kTagTableGrowth = 10;
constexpr int kTagTableInitialWords = 30;
constexpr int kTagTableWordsSpare = 20;
// Tags are ordered by at most this many characters of their text.
constexpr size_t kTagSortKeyChars = 101;

// An empty tag table for `fp_log`: nb 0, the initial capacities, empty
// ss_words.
void INIT_TAG_TABLE(Trf_classmt* trf_classmt, FILE* fp_log);

// Adds the tags of the statistics file open in trf_classmt->fp_class to
// the table. An entry line with fewer than two "*" (a head written without
// its "*") carries no tag section: it is passed over with log lines.
// Ends the process with status 1, after its log lines, when the file ends
// before its "#######" line or where an entry's QR or RQ line is expected.
// Returns cut when reading stopped at the lines guard (the entries after
// it are not listed), unreadable (nothing added) when the file cannot be
// read, whole otherwise.
enum class Tags_read { whole, cut, unreadable };
Tags_read TAGS_EXTRACT(Trf_classmt* trf_classmt);

// Stable merge sort of the ranks left0..right0 of `num` (positions in
// `ss_tot` of the "*" that opens each tag) into list order.
void MERGESORT_STG_CLASS(int left0, int right0, std::vector<int>& num, const std::string& ss_tot);
void MSORT_STG_CLASS(std::vector<int>& num, std::vector<int>& temp, const std::string& ss_tot, int left,
                     int right);
// On equal texts the element of the left run comes first.
void MERGE_STG_CLASS(std::vector<int>& num, std::vector<int>& temp, const std::string& ss_tot, int left,
                     int mid, int right);

// The tag table of every lesson of the catalogue (a lesson whose alias
// names another number is skipped; a statistics file that cannot be opened
// is passed over with a log line), with order[1..nb] in list order.
void COLLECT_TAGS(Trf_book* book, Trf_classmt* table);

// The list lines of a sorted table, in list order, as formed before they
// are shown: " %s nb=%ld  QR=%ld  RQ=%ld " with the tag's internal form.
std::vector<std::string> TAG_LIST_LINES(const Trf_classmt* table);

// A list line as the card pane shows it and the file receives it, in
// place: trailing blanks removed and the accent notation decoded from the
// first non-blank character on (the leading blank stays).
void TAG_LINE_AS_SHOWN(std::string& line);

// The list without the window: collects the tags, hands a copy of every
// list line to `show` (when given) and writes the line, TAG_LINE_AS_SHOWN,
// to "./lomek_ltag", which is replaced whole. Returns the number of tags;
// when the file cannot be written it is left as it was, with a log line.
int TAG_LIST(Trf_book* book, const std::function<void(std::string&)>& show);

#endif  // LOMEK_SCHEDULE_TAG_LIST_H

// Tags: the words an author puts on an entry head after its "*" to group
// entries across lessons. The test for an entry without a tag, the reading
// of one tag after another and the test of the tag lessons.
//
// In a statistics file the entry line is "#" key "*" alias " " offset " *"
// tail; the tag section is everything from its second "*" on:
//
//   #der Hund *de1 120 * Q1 animal noun
//                      ^ tag section: "* Q1 animal noun "
//
// Words of the section are separated by blanks. A Q or R number word ("Q1",
// "R12": the letter and digits only) belongs to the card display and is no
// tag. Every other word is a tag, cut at kMaxTagChars characters, with each
// "*" in it turned into a blank. Letters are not case-folded.
//
// Internal form of a tag: "* " tag " *" ("* animal *"). The blank tag
// "*   *" stands for "nothing but number words left": the entries without a
// tag.
#ifndef LOMEK_SCHEDULE_TAGS_H
#define LOMEK_SCHEDULE_TAGS_H

#include <string>
#include <string_view>

// A tag is at most this many characters; a longer word gives a tag of its
// first kMaxTagChars characters and its rest is read as the next tag. The
// internal form then fits the 100 characters that a tag was given.
constexpr int kMaxTagChars = 96;
// When tags are read one after another, at most this many Q or R number
// words are passed over before each tag.
constexpr int kMaxNumberWordsBeforeTag = 2;
constexpr const char* kBlankTag = "*   *";

// 1 when the tag section `ssd` (beginning with its "*") holds no tag, 0 when
// it holds one. The test looks at the first "Q" after the section's first
// character and the first "R" after that, so that a section holding only
// number words has no tag - and so does a section whose words are followed
// by a Q number word ("* noun Q2 " gives 1): entries written that way have
// always been drilled as untagged by "!ntag".
int NOTAG(std::string_view ssd);

// Reads the next tag of `ssd` from position `i`, looking no further than
// `lssd` characters (at most ssd's length). Passes over blanks and up to
// kMaxNumberWordsBeforeTag number words, writes the tag's internal form into
// `tag` (the blank tag when the line ends first), and leaves `i` after the
// blanks that follow the tag. Returns 1 when more text follows, 0 when this
// was the last tag of the line.
int TAGGED_WORD_LINE(int& i, int lssd, std::string_view ssd, std::string& tag);

// True when `word` is a Q or R number word: "Q" or "R", then one digit or
// more, nothing else.
bool IS_NUMBER_WORD(std::string_view word);

// The tag test of the tag lessons, on an entry line of a statistics file.
// A line without a tail (ENTRY_LINE_TAIL, store/entry_line.h: no second
// "*", or no entry line at all) fails; the tag section is the tail with the
// "*" that opens it. Otherwise the accents of the tag section are folded in
// the line itself (RM_ACCENTS); an empty `ss_tag` passes when the section
// holds no tag (NOTAG); any other `ss_tag` has one blank appended to the
// line and passes when it occurs in the section as a plain, case-sensitive
// text. The line keeps these changes: it is the line that goes into the
// generated lesson file.
// The command entry gives `ss_tag` lower-cased, accents folded and framed
// by blanks (TAG_TEXT_OF_COMMAND), so a tag written with a capital letter
// is never selected.
bool TAG_TEST(std::string& line, const std::string& ss_tag);

#endif  // LOMEK_SCHEDULE_TAGS_H

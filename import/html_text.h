// Fields of a word list that hold HTML, as other flashcard programs export
// them, turned into plain text: the tags dropped, the entities decoded and
// the line breaks kept as lines.
//
//   "la <b>casa</b><br>the house &amp; home"  ->  "la casa\nthe house & home"
//   "<div>uno</div><div>dos</div>"             ->  "\nuno\ndos\n"
#ifndef LOMEK_IMPORT_HTML_TEXT_H
#define LOMEK_IMPORT_HTML_TEXT_H

#include <string>

// The text of the HTML `html`, in UTF-8:
// - a tag ("<" followed by a letter, "/", "!" or "?", up to its ">", quoted
//   attribute values passed over) is dropped; "<br>" and the start and end
//   of a block (div, p, li, tr, h1 to h6) become a line break "\n", so that
//   the words on either side stay apart; a comment "<!-- -->" is dropped
//   whole; a "<" that starts no tag, or whose ">" never comes, stays;
// - the entities &amp; &lt; &gt; &quot; &apos; &#NNN; and &#xHH;, those of
//   the Latin-1 letters and signs (&eacute; &Uuml; &szlig; ...) and &OElig;
//   &oelig; &euro; &hellip; &ndash; &mdash; and the typographic quotes
//   become their character (in UTF-8), &nbsp; (and &#160;) a blank, &shy;
//   nothing; any other "&" stays as written;
// - a line break, TAB or CR of the source is a blank, as HTML takes it.
std::string HTML_TO_TEXT(const std::string& html);

// `text` with its entities decoded as HTML_TO_TEXT does, its tags kept.
std::string DECODE_ENTITIES(const std::string& text);

#endif  // LOMEK_IMPORT_HTML_TEXT_H

// Word lists read row by row: TSV and CSV lists, their separators, header
// rows and the header lines and HTML fields of lists that other flashcard
// programs export, and the lesson text made of the rows.
#include "import/word_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import/html_text.h"
#include "import/lesson_text.h"
#include "support/test_support.h"

namespace {

// One line a row: "line|question|response|tags;|sounds;" with a side's line
// breaks shown as "/", and "|+" for a row with more columns; then a line a
// fault.
std::string Rows(const Word_list& list) {
  std::string text;
  // The rows come first and the faults after them, so the text does not show how the two
  // interleaved. Input with a good row, two bad ones and another good one gives two row lines,
  // then two fault lines.
  for (const Word_row& r : list.rows) {
    // The sides are copied because the list is const and the loop below overwrites their line
    // breaks.
    std::string question = r.question;
    std::string response = r.response;
    // The loop runs over pointers so that the assignment reaches the two copies. A braced list of
    // the strings themselves would hold const copies of its own.
    for (std::string* side : {&question, &response}) {
      for (char& c : *side) {
        if (c == '\n') c = '/';
      }
    }
    // The number is the line of the list where the row begins, not its index: after one comment
    // line the first row prints as 2. A quoted field with line breaks counts by its first line.
    text += std::to_string(r.line) + "|" + question + "|" + response + "|";
    for (const std::string& t : r.tags) text += t + ";";
    // The bar is added just for rows with sounds, so a row without tags shows an empty tag part
    // before them, as in "uno|one||1.mp3;". Expected texts must keep that double bar.
    if (!r.sounds.empty()) text += "|";
    for (const std::string& s : r.sounds) text += s + ";";
    if (r.extra_columns) text += "|+";
    text += "\n";
  }
  // The fault text already carries its own "line N: ", so nothing but the word "fault" is put
  // before it.
  for (const std::string& f : list.faults) text += "fault " + f + "\n";
  return text;
}

// A row that is refused yields a fault and no row, and the rows after it are still read. Blank
// lines and comments yield nothing but count as lines.
TEST(WordList, RowsOfTsvAndCsvLists) {
  struct Case {
    const char* name;
    // The format decides more than the separator: the same quotes are field syntax in a csv list
    // and plain text in a tsv list that has no header lines.
    List_format format;
    std::string bytes;
    std::string rows;
  };
  const std::vector<Case> cases = {
      {"tsv with tags, a comment, a blank line and CR LF", List_format::tsv,
       "# my words\r\nla t\xC3\xAAte\tthe head\tbody noun\r\n\r\n  le c\xC5\x93ur \t the heart \r\n",
       "2|la t\xC3\xAAte|the head|body;noun;\n4|le c\xC5\x93ur|the heart|\n"},
      {"a UTF-8 mark before the first row", List_format::tsv, "\xEF\xBB\xBF" "eins\tone\n", "1|eins|one|\n"},
      {"csv with quotes, commas and doubled quotes", List_format::csv,
       "\"\xC3\xA7\x61 va\",\"it's \"\"fine\"\", thanks\",greeting\n"
       "plain , text ,\n",
       "1|\xC3\xA7\x61 va|it's \"fine\", thanks|greeting;\n2|plain|text|\n"},
      {"csv: a quoted line break becomes a blank and later lines keep their numbers", List_format::csv,
       "\"two\nlines\",deux\n# note\nun,one\n", "1|two lines|deux|\n4|un|one|\n"},
      {"rows without a response, question or name are faults", List_format::tsv,
       "ok\tfine\nalone\n\tno question\nhalf\t \n***\tstars\n",
       "1|ok|fine|\nfault line 2: no response\nfault line 3: no question\nfault line 4: no response\n"
       "fault line 5: the question gives the entry no name\n"},
      {"csv faults: text after a quote, an unclosed quote", List_format::csv,
       "\"x\"y,z\nq,\"never closed\n",
       "fault line 1: text after the closing quote of a field\nfault line 2: a quoted field is not closed\n"},
      {"a field holding a lesson marker", List_format::tsv, "see Q> here\tx\nend\tEND_OF_FILE\nt\tr\tbad*tag\n",
       "fault line 1: \"Q>\" marks a line of a lesson and cannot stand in an entry\n"
       "fault line 2: \"END_OF_FILE\" marks a line of a lesson and cannot stand in an entry\n"
       "fault line 3: \"*\" marks a line of a lesson and cannot stand in an entry\n"},
      {"commas are text in a tsv list", List_format::tsv, "a, b\tc, d\n", "1|a, b|c, d|\n"},
      {"quotes are text in a tsv list", List_format::tsv, "say \"hi\"\t\"hallo\"\n", "1|say \"hi\"|\"hallo\"|\n"},
      {"rows of four or more columns are taken with their first two, and marked", List_format::csv,
       "a,b,c,d\ne,f,,\ng,h,tag\n", "1|a|b||+\n2|e|f|\n3|g|h|tag;\n"},
      {"a lone CR inside a line is a blank of its field", List_format::tsv, "x\r y\tz\n", "1|x y|z|\n"},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the case name
    // with the printable input tells which one failed.
    EXPECT_EQ(c.rows, Rows(PARSE_WORD_LIST(c.bytes, c.format))) << c.name << "\n" << Printable(c.bytes);
  }
}

// The edges of a CSV field: blanks around a quoted field, a doubled quote
// at its end, a last row without its line break, a quote in a field that
// is not quoted, empty fields, and the row numbers after a quoted break.
TEST(WordList, CsvFieldEdges) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string rows;
  };
  const std::vector<Case> cases = {
      {"blanks and CR around a quoted field", "  \"a b\" \t, x\r\n\t\"c\" \r, d \r\n", "1|a b|x|\n2|c|d|\n"},
      {"a doubled quote at the end of a quoted field", "say,\"\"\"hi\"\"\"\n", "1|say|\"hi\"|\n"},
      {"the last row without a line break", "un,one", "1|un|one|\n"},
      {"a quote inside a field that is not quoted", "it\"s,x\n", "fault line 1: a quote inside a field that is not quoted\n"},
      {"empty fields", ",x\ny,\nz,w,\n", "3|z|w|\nfault line 1: no question\nfault line 2: no response\n"},
      {"rows after a quoted field of two line breaks", "\"a\n\nb\",c\nd,e\n", "1|a b|c|\n4|d|e|\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.rows, Rows(PARSE_WORD_LIST(c.bytes, List_format::csv))) << c.name << "\n" << Printable(c.bytes);
  }
}

// The separator of a ".csv" list is the one of comma, semicolon and TAB
// that splits its first row into two or three fields; --separator forces
// one for any list.
TEST(WordList, TheSeparatorOfAListIsFoundFromItsFirstRow) {
  struct Case {
    const char* name;
    List_format format;
    // An empty value leaves the choice to the format and the first row; a character overrides
    // both.
    std::optional<char> forced;
    std::string bytes;
    std::string rows;
  };
  // Splitting into two or three fields is not enough to win. In "a, b" TAB "c, d" the comma would
  // give three fields, but its commas are followed by blanks and so count as text, and TAB is
  // taken. In "a,b;c" both marks fit equally well and the comma comes first. When nothing splits
  // the first row, as with "alone", the comma is used: that row becomes a fault and "uno,one" is
  // still read.
  const std::vector<Case> cases = {
      {"commas", List_format::csv, {}, "uno,one\ndue,two,n\n", "1|uno|one|\n2|due|two|n;\n"},
      {"semicolons, commas in the text", List_format::csv, {}, "uno, primo;one, first\ndue;two;num\n",
       "1|uno, primo|one, first|\n2|due|two|num;\n"},
      {"semicolons, quoted fields", List_format::csv, {}, "\"a;b\";\"c\"\"d\"\n", "1|a;b|c\"d|\n"},
      {"TABs in a .csv list", List_format::csv, {}, "uno\tone\ndue\ttwo\n", "1|uno|one|\n2|due|two|\n"},
      {"comma first when several would do", List_format::csv, {}, "a,b;c\n", "1|a|b;c|\n"},
      {"commas of the text are followed by a blank", List_format::csv, {}, "le chat; la chatte,the cat\n",
       "1|le chat; la chatte|the cat|\n"},
      {"TABs before commas of the text", List_format::csv, {}, "a, b\tc, d\n", "1|a, b|c, d|\n"},
      {"the first row decides for the others", List_format::csv, {}, "a;b\nc,d;e\n", "1|a|b|\n2|c,d|e|\n"},
      {"comments and blank lines before the first row", List_format::csv, {}, "# words\n\nuno;one\n",
       "3|uno|one|\n"},
      {"no separator splits the first row: commas", List_format::csv, {}, "alone\nuno,one\n",
       "2|uno|one|\nfault line 1: no response\n"},
      {"a tsv list keeps TAB", List_format::tsv, {}, "a;b\tc\n", "1|a;b|c|\n"},
      {"--separator on a tsv list", List_format::tsv, ';', "a;b;x y\n", "1|a|b|x;y;\n"},
      {"--separator on a csv list", List_format::csv, '|', "a,b|c\n", "1|a,b|c|\n"},
  };
  for (const Case& c : cases) {
    List_options options;
    // Set for each case, also when empty, so that the cases without a forced separator go through
    // the same call.
    options.separator = c.forced;
    EXPECT_EQ(c.rows, Rows(PARSE_WORD_LIST(c.bytes, c.format, options))) << c.name << "\n" << Printable(c.bytes);
  }
}

// A first row of column names is no entry, and its names give the columns;
// --header and --no-header decide instead of the guess.
TEST(WordList, AHeaderRowNamesTheColumns) {
  struct Case {
    const char* name;
    // The guess needs one name for the question and one for the response; "yes" takes the first
    // row as names whatever it says, and "no" makes it an entry.
    Header_choice header;
    std::string bytes;
    std::string rows;
  };
  const std::vector<Case> cases = {
      {"question/response", Header_choice::guess, "question\tresponse\nuno\tone\n", "2|uno|one|\n"},
      {"front/back with tags, any case", Header_choice::guess, "Front\tBACK\tTags\nuno\tone\tn\n",
       "2|uno|one|n;\n"},
      {"Q/R", Header_choice::guess, "q\tR\nuno\tone\n", "2|uno|one|\n"},
      {"word/translation", Header_choice::guess, "Word\tTranslation\nuno\tone\n", "2|uno|one|\n"},
      {"response/question swaps the columns", Header_choice::guess, "response\tquestion\none\tuno\n",
       "2|uno|one|\n"},
      {"tags first after the two names", Header_choice::guess, "back\tfront\ttags\none\tuno\tx y\n",
       "2|uno|one|x;y;\n"},
      {"a named third column that is not tags", Header_choice::guess, "front\tback\tnotes\nuno\tone\tsee\n",
       "2|uno|one||+\n"},
      {"mixed pairs: front/response", Header_choice::guess, "front\tresponse\nuno\tone\n", "2|uno|one|\n"},
      {"two question names are no header", Header_choice::guess, "word\tfront\nuno\tone\n",
       "1|word|front|\n2|uno|one|\n"},
      {"other names are an entry", Header_choice::guess, "italiano\tenglish\nuno\tone\n",
       "1|italiano|english|\n2|uno|one|\n"},
      {"--header: other names are passed over", Header_choice::yes, "italiano\tenglish\nuno\tone\n", "2|uno|one|\n"},
      {"--header: their tags column by its name", Header_choice::yes, "it\ttags\ten\nuno\tn\tone\n",
       "2|uno|one|n;\n"},
      {"--no-header: names are an entry", Header_choice::no, "question\tresponse\nuno\tone\n",
       "1|question|response|\n2|uno|one|\n"},
      {"a header row after comments", Header_choice::guess, "# list\n\nfront\tback\nuno\tone\n", "4|uno|one|\n"},
      {"only the first row can be one", Header_choice::guess, "uno\tone\nfront\tback\n",
       "1|uno|one|\n2|front|back|\n"},
  };
  for (const Case& c : cases) {
    List_options options;
    options.header = c.header;
    EXPECT_EQ(c.rows, Rows(PARSE_WORD_LIST(c.bytes, List_format::tsv, options))) << c.name << "\n"
                                                                                  << Printable(c.bytes);
  }
  // In a .csv list the header row also finds the separator.
  EXPECT_EQ("2|uno|one|\n", Rows(PARSE_WORD_LIST("Back;Front\none;uno\n", List_format::csv)));
}

// Lists exported by other flashcard programs: their header lines, HTML
// fields and sound references.
TEST(WordList, ExportedListsWithHeaderLinesHtmlAndSound) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string rows;
  };
  // Header lines count as lines, so three of them put the first row at 4. Columns claimed by guid,
  // deck and tags are taken out first: with 1, 2 and 5 claimed, columns 3 and 4 are question and
  // response. A header line with a bad value is a fault, but the reading goes on as if it were
  // absent, so "#separator:tabs" still leaves TAB in force. A sound found in both fields is listed
  // once, at its first place, and a question that is nothing but a sound is accepted although its
  // text is empty.
  const std::vector<Case> cases = {
      {"#separator:tab, #html:true, #tags column:3",
       "#separator:tab\n#html:true\n#tags column:3\n"
       "la <b>casa</b>\tthe house<br>the home\tnoun lesson::1\n"
       "il cane [sound:cane.mp3]\tthe dog &amp; the hound\t\n",
       "4|la casa|the house/the home|noun;lesson::1;\n5|il cane|the dog & the hound||cane.mp3;\n"},
      {"the separator named or written: semicolon, pipe, comma, space",
       "#separator:Semicolon\na;b\n", "2|a|b|\n"},
      {"pipe", "#separator:pipe\na|b|c d\n", "2|a|b|c;d;\n"},
      {"a literal character", "#separator:,\na,b\n", "2|a|b|\n"},
      {"space", "#separator:space\nuno one\n", "2|uno|one|\n"},
      {"an exported list is quoted: a field may hold the separator and line breaks",
       "#separator:tab\n\"a\tb\"\t\"two\nlines\"\n", "2|a b|two lines|\n"},
      {"HTML with quotes in a field that is not quoted",
       "#separator:tab\n#html:true\n<span class=\"x\">uno</span>\t<i>one</i>\n", "3|uno|one|\n"},
      {"HTML fields quoted, with doubled quotes",
       "#separator:comma\n#html:true\n\"<a href=\"\"u\"\">uno</a>\",\"one, first\"\n", "3|uno|one, first|\n"},
      {"#html:false keeps tags as text", "#separator:tab\n#html:false\na<br>b\tc &amp; d\n",
       "3|a<br>b|c &amp; d|\n"},
      {"a sound reference without HTML, in either field, each once",
       "#separator:tab\nuno [sound:1.mp3]\tone [sound:1.mp3] [sound:one.ogg]\n", "2|uno|one||1.mp3;one.ogg;\n"},
      {"a question that is only a sound", "#separator:tab\n[sound:casa.mp3]\tthe house\n",
       "2||the house||casa.mp3;\n"},
      {"a sound name beginning with ( is kept whole", "#separator:tab\nx [sound:(1).mp3]\ty\n",
       "2|x|y||./(1).mp3;\n"},
      {"a sound name with a blank cannot be named", "#separator:tab\nx [sound:my file.mp3]\ty\n",
       "fault line 2: the sound file name \"my file.mp3\" holds a blank, which a lesson cannot name\n"},
      {"#columns names the columns", "#separator:semicolon\n#columns:Notes;Back;Front;Tags\nn;one;uno;t\n",
       "3|uno|one|t;|+\n"},
      {"#columns without known names: the first two, tags by name",
       "#separator:semicolon\n#columns:Italiano;English;Tags\nuno;one;t\n", "3|uno|one|t;\n"},
      {"other #... column: headers claim their columns",
       "#separator:tab\n#guid column:1\n#deck column:2\n#tags column:5\ng\td\tuno\tone\tt\n",
       "5|uno|one|t;|+\n"},
      {"a header row after the header lines", "#separator:tab\nback\tfront\none\tuno\n", "3|uno|one|\n"},
      {"header lines count only before the first row",
       "uno\tone\n#separator:comma\ndue,two\n", "1|uno|one|\nfault line 3: no response\n"},
      {"other # lines are comments", "# note: my words\n#deck:Italian\nuno\tone\n", "3|uno|one|\n"},
      {"a separator that cannot be used", "#separator:tabs\nuno\tone\n",
       "2|uno|one|\nfault line 1: #separator: tabs is no separator (one character, or tab, comma, semicolon, "
       "space or pipe)\n"},
      {"#html neither true nor false", "#html:yes\nuno\tone\n",
       "2|uno|one|\nfault line 1: #html: yes is neither true nor false\n"},
      {"a column that is no number", "#tags column:third\nuno\tone\n",
       "2|uno|one|\nfault line 1: #tags column: third is no column number (1 for the first)\n"},
  };
  for (const Case& c : cases) {
    // The format is tsv throughout, so a separator other than TAB can come from nothing but the
    // header line of the case.
    EXPECT_EQ(c.rows, Rows(PARSE_WORD_LIST(c.bytes, List_format::tsv))) << c.name << "\n" << Printable(c.bytes);
  }
}

// A side of several lines keeps its lines; a line that the lesson would
// read as something else is made safe.
TEST(WordList, TheLinesOfASideAreSafeContinuationLines) {
  // The response covers each treatment: lines starting with "#" or "!" are joined to the line
  // before by a blank, while those starting with "?" or "<(" stay lines and get a blank in front.
  // The "<" is written as an entity, which shows that the check sees the decoded text. In the
  // question the empty line between the two breaks disappears.
  const std::string bytes =
      "#html:true\n"
      "uno<br><br> due \tone<br>#1<br>!two<br>?three<br>&lt;(4)<br>five\n";
  EXPECT_EQ("2|uno/due|one #1 !two/ ?three/ <(4)/five|\n", Rows(PARSE_WORD_LIST(bytes, List_format::tsv)));
}

TEST(WordList, HtmlFieldsBecomeText) {
  struct Case {
    std::string html;
    std::string text;
  };
  // Line breaks come from tags, while a raw line break, TAB or CR in the field is a blank. Block
  // tags break on both sides, so two neighbouring divs leave an empty line here. Entities that do
  // not name a usable character (zero, a surrogate such as D800, a number too large, a missing
  // semicolon) stay as written. Decoded text is not searched for tags again, so an escaped "<b>"
  // survives as text.
  const std::vector<Case> cases = {
      {"la <b>casa</b>", "la casa"},
      {"a<br>b<br/>c<BR />d", "a\nb\nc\nd"},
      {"<div>uno</div><div>dos</div>", "\nuno\n\ndos\n"},
      {"<p>x</p>y<li>z", "\nx\ny\nz"},
      {"&amp; &lt; &gt; &quot; &#39; &apos;", "& < > \" ' '"},
      {"a&nbsp;b&#160;c", "a b c"},
      {"&#233;t&#xE9; &#x20AC; &#128512;", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"&eacute;t&eacute; &Uuml;ber &iexcl;s&iacute;! &yuml; &euro;5 &hellip; &oelig;uf sh&shy;y",
       "\xC3\xA9t\xC3\xA9 \xC3\x9C" "ber \xC2\xA1s\xC3\xAD! \xC3\xBF \xE2\x82\xAC" "5 \xE2\x80\xA6 \xC5\x93uf shy"},
      {"&unknown; &Eacute &#; &#x; &#0; &#xD800; &#99999999; & alone; &amp",
       "&unknown; &Eacute &#; &#x; &#0; &#xD800; &#99999999; & alone; &amp"},
      {"a < b > c", "a < b > c"},
      {"<a title=\"x>y\" href='z>'>link</a>", "link"},
      {"x <!-- a <b>note</b> --> y", "x  y"},
      {"<unclosed", "<unclosed"},
      {"line\nbreak\tand\rtab", "line break and tab"},
      {"&lt;b&gt;kept&lt;/b&gt;", "<b>kept</b>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, HTML_TO_TEXT(c.html)) << Printable(c.html);
}

TEST(WordList, AliasAndLessonNameFromTheListsName) {
  struct Case {
    const char* path;
    List_format format;
    const char* alias;
    const char* lesson;
  };
  // The alias and the lesson name follow different rules. "2024" needs the prefix "list_" as an
  // alias but may stand as a file name; "-x" is a fine alias, but the file becomes "_x.txt"; the
  // dot of "v1.2" becomes "_" in the alias alone. A character outside ASCII gives one "_" even
  // when it takes two bytes. The long name is cut to 40 characters for the alias and to 60 for the
  // lesson, ".txt" included.
  const std::vector<Case> cases = {
      {"words.csv", List_format::csv, "words", "words.txt"},
      {"dir/French-1.CSV", List_format::csv, "French-1", "French-1.txt"},
      {"lists/my words.tsv", List_format::tsv, "my_words", "my_words.txt"},
      {"caf\xC3\xA9_list.txt", List_format::tsv, "caf__list", "caf__list.txt"},
      {"plain", List_format::tsv, "plain", "plain.txt"},
      {"\xC3\xA9.tsv", List_format::tsv, "_", "_.txt"},
      {"2024.csv", List_format::csv, "list_2024", "2024.txt"},
      {"v1.2.tsv", List_format::tsv, "v1_2", "v1.2.txt"},
      {"-x.tsv", List_format::tsv, "-x", "_x.txt"},
      {"vocabulario de las vacaciones de verano en la costa del sol.tsv", List_format::tsv,
       "vocabulario_de_las_vacaciones_de_verano_", "vocabulario_de_las_vacaciones_de_verano_en_la_costa_del_.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.format, LIST_FORMAT_OF(c.path)) << c.path;
    EXPECT_EQ(c.alias, LESSON_ALIAS_OF(c.path)) << c.path;
    EXPECT_EQ(c.lesson, DEFAULT_LESSON_NAME(c.path)) << c.path;
    // The default name must pass the same check as a lesson name, or an import that names no
    // lesson would fail on its own default.
    EXPECT_TRUE(IS_LESSON_NAME(c.lesson)) << c.lesson;
  }
  // Each name breaks a different rule: empty, a leading dot, a leading dash, a blank, a directory,
  // a byte outside ASCII, and a ">".
  for (const char* bad : {"", ".hidden", "-option", "my lesson.txt", "d/x.txt", "caf\xC3\xA9.txt", "l1->3.txt"}) {
    EXPECT_FALSE(IS_LESSON_NAME(bad)) << bad;
  }
  EXPECT_FALSE(IS_LESSON_NAME(std::string(kMaxLessonName + 1, 'x')));
}

TEST(WordList, TheLessonTextHasAliasTextHeadsSoundsAndBothSides) {
  // The fields are the line, question, response, tags, sounds and the mark for more columns. Rows
  // 1 and 3 share a question, and row 7 has none, so its name must come from elsewhere.
  std::vector<Word_row> rows = {
      {1, "la t\xC3\xAAte", "the head", {"body", "noun"}, {}, false},
      {2, "a * b   c", "x", {}, {}, false},
      {3, "la t\xC3\xAAte", "the mind", {}, {}, false},
      {4, "# !hash", "y", {}, {}, false},
      {5, std::string(70, 'w'), "long", {}, {}, false},
      {6, "la casa", "the house\nthe home", {}, {"casa.mp3"}, false},
      {7, "", "the dog", {}, {"cane.mp3", "dog.mp3"}, false},
  };
  // Cleaning touches the name in the head, not the question: "a * b   c" is named "a b c" while
  // its Q> line keeps the star and the blanks. The second "la tête" becomes "(2)", 70 letters are
  // cut to kMaxEntryName in the head alone, and the entry without a question is named after its
  // first sound and keeps a bare Q> line. The sounds stand between the head and Q>, and the second
  // line of a response follows R> without a marker.
  const std::string expected =
      "!# fr\n"
      "####### fr.csv\n"
      "Imported from fr.csv: 7 entries.\n"
      "#######\n"
      "\n# la t\xC3\xAAte * body noun\nQ> la t\xC3\xAAte\nR> the head\n"
      "\n# a b c *\nQ> a * b   c\nR> x\n"
      "\n# la t\xC3\xAAte (2) *\nQ> la t\xC3\xAAte\nR> the mind\n"
      "\n# hash *\nQ> # !hash\nR> y\n"
      "\n# " + std::string(kMaxEntryName, 'w') + " *\nQ> " + std::string(70, 'w') + "\nR> long\n"
      "\n# la casa *\n<() casa.mp3\nQ> la casa\nR> the house\nthe home\n"
      "\n# cane.mp3 *\n<() cane.mp3\n<() dog.mp3\nQ>\nR> the dog\n";
  EXPECT_TRUE(SameBytes(expected, LESSON_TEXT("fr", "fr.csv", rows)));
}

// Names that several entries share get numbers; a name that an entry has
// by itself is never given to another, nor changed.
TEST(WordList, EntryNamesAreMadeUnique) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> unique;
  };
  // In the third case the second "a" would become "a (2)", but the third entry has that name by
  // itself, so the number moves on to 3. In the last case the repeated "a (2)" is treated like any
  // other shared name and becomes "a (2) (2)", and the second "a" again skips to 3.
  const std::vector<Case> cases = {
      {{"a", "b", "c"}, {"a", "b", "c"}},
      {{"a", "a", "a"}, {"a", "a (2)", "a (3)"}},
      {{"a", "a", "a (2)"}, {"a", "a (3)", "a (2)"}},
      {{"a (2)", "a", "a"}, {"a (2)", "a", "a (3)"}},
      {{"a", "b", "a", "b", "a (3)", "a"}, {"a", "b", "a (2)", "b (2)", "a (3)", "a (4)"}},
      {{"a (2)", "a (2)", "a", "a"}, {"a (2)", "a (2) (2)", "a", "a (3)"}},
  };
  for (const Case& c : cases) {
    Trf_entry_names names;
    // All names are added before the first unique one is asked for, since a name late in the list
    // can rule out a number for an earlier entry.
    for (const std::string& n : c.names) ADD_ENTRY_NAME(names, n);
    SEAL_NAMES(names);
    std::vector<std::string> got;
    // The names are asked for in the order they were added: the first to ask for a shared name
    // gets it unnumbered, and each further call with the same name gives the next free number.
    for (const std::string& n : c.names) got.push_back(UNIQUE_ENTRY_NAME(names, n));
    EXPECT_EQ(c.unique, got) << testing::PrintToString(c.names);
  }
}

// A row longer than kMaxRowBytes (a quote never closed, here) ends the
// reading with one fault instead of the rest of the list in memory.
TEST(WordList, AQuoteNeverClosedStopsTheReadingAtTheRowLimit) {
  std::string bytes = "uno,one\n\"open,x\n";
  // The open row starts after the 8 bytes of "uno,one" and its line break, so the margin of 100
  // makes that row itself longer than the limit, not just the list.
  for (size_t n = 0; bytes.size() <= kMaxRowBytes + 100; n++) bytes += "due,two\n";
  EXPECT_EQ("1|uno|one|\nfault line 2: the row is longer than " + std::to_string(kMaxRowBytes) +
                " bytes (a quote not closed?); the list is read no further\n",
            Rows(PARSE_WORD_LIST(bytes, List_format::csv)));
}

}  // namespace

// The tiny two-lesson store of the drill-core tests.
#include "support/drill_store.h"

#include "support/test_support.h"
#include "store/stat_line.h"

#include <sys/stat.h>

// Puts two small lessons on disk and sets a book over them, so that drill code can run against
// known statistics. MakeDrillStore writes the constant texts and the lesson files under relative
// paths, so the working directory must be chosen before it runs. It then fills the catalogue,
// opens the log and hands the same FILE* to the book. CloseLog comes last and closes the stream
// before reading, so buffered log text is in the result.
std::string StatLine(long f1, long f2, long f3, long f4) { return STAT_LINE_FROM_VALUES(f1, f2, f3, f4); }

// Field layouts written out by hand: "     3      ;" is 3 centred in twelve.
const char* const kGermanStats =
    "./IDX1/idx1_german.txt de1 \r\n"
    "#####################################################\r\n"
    "#der Hund *de1 38 * Q1 animal \r\n"
    "     3      ;     1      ;    9000    ;    8990    ;\r\n"
    "            ;            ;            ;            ;\r\n"
    "##el gato *es1 \r\n"
    "#die Katze *de1 80 * animal \r\n"
    "            ;            ;            ;            ;\r\n"
    "     0      ;     2      ;     0      ;    9100    ;\r\n"
    "#das Haus *de1 120 * \r\n"
    "            ;            ;            ;            ;\r\n"
    "           ;            ;            ;           ;\r\n"
    "# END_OF_FILE * 160  \r\n";

// The German text's "##el gato *es1" line names the el gato entry here, so key and alias must stay
// equal in both.
const char* const kSpanishStats =
    "./IDX1/idx1_spanish.txt es1 \r\n"
    "#####################################################\r\n"
    "#el perro *es1 20 * \r\n"
    "            ;            ;            ;            ;\r\n"
    "            ;            ;            ;            ;\r\n"
    "#el gato *es1 60 * \r\n"
    "     1      ;     0      ;    9200    ;     0      ;\r\n"
    "            ;            ;            ;            ;\r\n"
    "# END_OF_FILE * 100  \r\n";

void MakeDrillStore(Drill_store& s) {
  mkdir("IDX1", 0777);
  mkdir("CPY", 0777);
  mkdir("les", 0777);
  WriteFileBytes("IDX1/idx1_german.txt", kGermanStats);
  WriteFileBytes("IDX1/idx1_spanish.txt", kSpanishStats);
  WriteFileBytes("les/german.txt", "!# de1\n# der Hund * Q1 animal\nQ> der Hund\nR> the dog\n");
  WriteFileBytes("les/spanish.txt", "!# es1\n# el perro *\nQ> el perro\nR> the dog\n");
  WriteFileBytes("CPY/german.txt", "!# de1\r\n# der Hund * Q1 animal\r\nQ> der Hund\r\nR> the dog\r\n");
  WriteFileBytes("CPY/spanish.txt", "!# es1\r\n# el perro *\r\nQ> el perro\r\nR> the dog\r\n");

  s.catalogue.st_lesson = "les/german.txt &/spanish.txt";
  s.catalogue.nb_lesson = 2;
  // Blanks on both sides of an alias let it be searched as " de1 ", which a longer alias cannot
  // match.
  s.catalogue.st_alias = " de1 es1 ";
  s.catalogue.spath_idx1 = "./IDX1";
  s.log = fopen("test_log", "w");
  WIRE_RECORDS(&s.start);
  s.book.fp_log = s.log;
  s.book.nbt_lesson = 2;
  s.book.ilesson = 1;
}

std::string CloseLog(Drill_store& s) {
  // After a first call the pointer is null, so TearDown can call this again once a test has closed
  // the log itself.
  if (s.log != nullptr) fclose(s.log);
  s.log = nullptr;
  s.book.fp_log = nullptr;
  return ReadFileBytes("test_log");
}

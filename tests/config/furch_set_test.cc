// The settings of lomek.conf: defaults, every keyword, continuation lines,
// the read limits and every stop of the process.
#include "config/furch_set.h"

#include "conf_fixture.h"
#include "util/stop.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Fields = std::map<std::string, std::string>;

std::string Color(const Trf_color& c) { return FMT("%x %x %x", c.red, c.green, c.blue); }

// Every field FURCH_SET writes, as text, so that a case can say which field
// it changes and the comparison shows that nothing else moved.
Fields Summary(const LoadedConf& c) {
  Fields f;
  f["npix_tot_dico"] = std::to_string(c.win.npix_tot_dico);
  f["width"] = std::to_string(c.win.book_pix_size[0]);
  f["height"] = std::to_string(c.win.book_pix_size[1]);
  f["divider"] = std::to_string(c.win.book_pix_size[2]);
  for (int k = 0; k < 5; ++k) f["color" + std::to_string(k)] = Color(c.win.Color_dico[k]);
  f["font_lesson"] = "|" + c.font_lesson + "|";
  f["font_vocab"] = "|" + c.font_vocab + "|";
  f["cof"] = FMT("%g %g %g %g %g", c.err.cof1_err, c.err.cof2_err, c.err.cof3_err, c.err.cof4_err,
                 c.err.cof5_err);
  f["spath_idx1"] = c.cat.spath_idx1;
  f["st_lesson"] = "|" + c.cat.st_lesson + "|";
  f["nb_lesson"] = std::to_string(c.cat.nb_lesson);
  f["nbt_lesson"] = std::to_string(c.book.nbt_lesson);
  return f;
}

Fields Defaults() {
  return Fields{{"npix_tot_dico", "600"},
                {"width", "1100"},
                {"height", "800"},
                {"divider", "600"},
                {"color0", "ffff ffff ffff"},
                {"color1", "dddd dddd ffff"},
                {"color2", "dddd ffff dddd"},
                {"color3", "ffff dddd dddd"},
                {"color4", "eeee eeee dddd"},
                {"font_lesson", "|helvetica 18|"},
                {"font_vocab", "|helvetica 18|"},
                {"cof", "9 3 2 6 10"},
                {"spath_idx1", "./IDX1"},
                {"st_lesson", "||"},
                {"nb_lesson", "0"},
                {"nbt_lesson", "0"}};
}

struct SettingCase {
  std::string conf;
  Fields changed;  // the fields that differ from the defaults
};

void ExpectSettings(const std::vector<SettingCase>& cases) {
  for (const SettingCase& tc : cases) {
    SCOPED_TRACE("lomek.conf: " + Printable(tc.conf));
    TempDir dir(true);
    Fields expected = Defaults();
    for (const auto& [name, value] : tc.changed) expected[name] = value;
    EXPECT_EQ(expected, Summary(*LoadConf(tc.conf)));
  }
}

struct StopCase {
  std::string conf;
  int status;
  std::string message_regex;
};

void ExpectStops(const std::vector<StopCase>& cases) {
  for (const StopCase& tc : cases) {
    SCOPED_TRACE("lomek.conf: " + Printable(tc.conf));
    TempDir dir(true);
    EXPECT_EXIT(LoadConfToStderr(tc.conf), ::testing::ExitedWithCode(tc.status),
                tc.message_regex);
  }
}

TEST(FurchSet, CommentsOnlyLeaveEveryDefault) {
  ExpectSettings({
      {"# lomek configuration\n   # Horiz_pix_total :> 1024 <:\n#Pages :> a.txt <:\n", {}},
      {"", {}},
  });
}

TEST(FurchSet, EveryKeywordSetsItsField) {
  ExpectSettings({
      {"Horiz_pix_total :> 1024 <:\n", {{"width", "1024"}}},
      {"Verti_pix_total :> 700 <:\n", {{"height", "700"}}},
      {"Width_pix_vocab :> 450 <:\n", {{"divider", "450"}}},
      {"Color_0_dico :> 1 2 3 <:\n", {{"color0", "1 2 3"}}},
      {"Color_1_dico :> 0xdddd 0xdddd 0xffff <:\n", {{"color1", "dddd dddd ffff"}}},
      {"Color_2_dico :> 0xffff 0 0177 <:\n", {{"color2", "ffff 0 7f"}}},
      {"Color_3_dico :> 0x1ffff -1 12 <:\n", {{"color3", "ffff ffff c"}}},
      {"Color_4_dico :> 16 010 0x10 <:\n", {{"color4", "10 8 10"}}},
      {"Font_lesson :> DejaVu Sans 12 <:\n", {{"font_lesson", "| DejaVu Sans 12|"}}},
      {"Font_vocab :> -misc-fixed-*-14 <:\n", {{"font_vocab", "| -misc-fixed-*-14|"}}},
      {"Font_vocab :> <:\n", {{"font_vocab", "||"}}},
      {"Path_idx1 :> D:\\stats\\idx <:\n", {{"spath_idx1", "D:/stats/idx"}}},
      {"Path_idx1 :> ./IDX2 ./IDX3 <:\n", {{"spath_idx1", "./IDX2"}}},
      {"Coef_Err :> 1 2 3 4 5 <:\n", {{"cof", "1 2 3 4 5"}}},
      // Settings of a former dictionary window: passed over, value unread.
      {"Width_pix_dico :> 500 <:\nLevel_dico :> 3 <:\nWidth_char_dico :> 80 <:\n", {}},
      {"Level_dico\n", {}},
  });
}

TEST(FurchSet, CoefficientsOutsideTheirRangeAreDropped) {
  ExpectSettings({
      {"Coef_Err :> 20 0 0.05 0.5 7 <:\n", {{"cof", "9 3 2 6 7"}}},
      {"Coef_Err :> 9 3 0.1 1 1 <:\n", {{"cof", "9 3 0.1 1 1"}}},
      {"Coef_Err :> 10 10 10 10 10 <:\n", {{"cof", "10 10 10 10 10"}}},
      {"Coef_Err :> 10.5 10.5 10.5 10.5 10.5 <:\n", {}},
      {"Coef_Err :> 0.5 0.25 0.09 0.99 1 <:\n", {{"cof", "0.5 0.25 2 6 1"}}},
      {"Coef_Err :> -1 -1 -1 -1 -1 <:\n", {}},
  });
}

TEST(FurchSet, NumbersFollowTheStandardConversions) {
  ExpectSettings({
      {"Horiz_pix_total :> 1024px <:\n", {{"width", "1024"}}},
      {"Horiz_pix_total :> -5 <:\n", {{"width", "-5"}}},
      {"Horiz_pix_total :> abc <:\n", {{"width", "0"}}},
      {"Horiz_pix_total :> 0x20 <:\n", {{"width", "0"}}},  // decimal: stops at the x
      {"Coef_Err :> 1.5 2e0 .5 4 5 <:\n", {{"cof", "1.5 2 0.5 4 5"}}},
  });
}

TEST(FurchSet, KeywordLinesAndEndMarkers) {
  ExpectSettings({
      {"    Horiz_pix_total :> 1024 <:\n", {{"width", "1024"}}},
      // Several keywords in one line: the first of the table wins.
      {"Font_vocab Horiz_pix_total :> 900 <:\n", {{"width", "900"}}},
      // A keyword given twice: the later value stays.
      {"Verti_pix_total :> 500 <:\nVerti_pix_total :> 640 <:\n", {{"height", "640"}}},
      {"Horiz_pix_total :> 1024<:\n", {{"width", "1024"}}},
      {"Horiz_pix_total :> 1024 :> 5 <:\n", {{"width", "1024"}}},
      {"Horiz_pix_total :> 1024 <: Verti_pix_total :> 5 <:\n", {{"width", "1024"}}},
      {"Horiz_pix_total :> 1 <:\r\nVerti_pix_total :> 2 <:\r\n",
       {{"width", "1"}, {"height", "2"}}},
      // CR line ends: every line is read, none lost after the first CR.
      {"Horiz_pix_total :> 1 <:\rVerti_pix_total :> 2 <:\rWidth_pix_vocab :> 3 <:",
       {{"width", "1"}, {"height", "2"}, {"divider", "3"}}},
  });
}

TEST(FurchSet, ValuesContinueOverLines) {
  ExpectSettings({
      {"Horiz_pix_total :>\n1024 <:\n", {{"width", "1024"}}},
      {"Horiz_pix_total :>   \n   1024\n\n<:\n", {{"width", "1024"}}},
      {"Coef_Err :> 1\n 2 3\n\n4 5\n<:\n", {{"cof", "1 2 3 4 5"}}},
      {"Color_3_dico :> 1\n2\n3 <:\n", {{"color3", "1 2 3"}}},
      {"Font_lesson :>\nDejaVu\nSans 12 <:\n", {{"font_lesson", "| DejaVu Sans 12|"}}},
      {"Path_idx1 :>\n  ./stats/IDX1\n<:\n", {{"spath_idx1", "./stats/IDX1"}}},
  });
}

// A value is read as it stands: whatever characters its words hold, the
// end marker on its line ends it, and the settings after it are read.
TEST(FurchSet, AValueIsReadAsItStands) {
  ExpectSettings({
      {"Font_lesson :> Sans 13% <:\nHoriz_pix_total :> 900 <:\n",
       {{"font_lesson", "| Sans 13%|"}, {"width", "900"}}},
      {"Font_lesson :> Sans 10.5 <:\nVerti_pix_total :> 700 <:\n",
       {{"font_lesson", "| Sans 10.5|"}, {"height", "700"}}},
      {"Font_vocab :> DejaVu Sans, Bold 12<:\n", {{"font_vocab", "| DejaVu Sans, Bold 12|"}}},
      {"Font_vocab :>\nSans\t12 (big)\n<:\n", {{"font_vocab", "| Sans\t12 (big)|"}}},
      {"Horiz_pix_total :> 50% <:\nVerti_pix_total :> 700 <:\n",
       {{"width", "50"}, {"height", "700"}}},
      {"Coef_Err :> 1, 2, 3, 4, 5 <:\n", {{"cof", "1 2 3 4 5"}}},
      {"Color_1_dico :> 0xdddd; 0xdddd; 0xffff; <:\n", {{"color1", "dddd dddd ffff"}}},
  });
  // "#" is no comment inside a value: its words count.
  ExpectStops({
      {"Horiz_pix_total :> 1024 # 5 6\n<:\n", 1, "error in EXTRACT_LEVEL n_pages=4 nb_tobe=1 stop"},
      {"Horiz_pix_total :>\n#5\n1024 <:\n", 1, "error in EXTRACT_LEVEL n_pages=2 nb_tobe=1 stop"},
  });
}

// A NUL byte makes the file no text file (a damaged copy): the start stops
// naming its line instead of reading the bytes around it as settings.
TEST(FurchSet, ANulByteStopsNamingItsLine) {
  using namespace std::string_literals;
  ExpectStops({
      {"Horiz_pix_total :> 900 <:\n\0\0\0\0\n"s, 1,
       "error lomek.conf holds a NUL byte in line 2: it is not a text file"},
      {"Horiz_pix_total :> 9\0\n00 <:\n"s, 1, "NUL byte in line 1:"},
      {"# a\r\n# b\r# c\n\n\0"s, 1, "NUL byte in line 5:"},
      {"# lessons\nPages :> a.txt <:\n# \0"s, 1, "NUL byte in line 3:"},
  });
}

TEST(FurchSet, KeywordLineReadsAtMost149Bytes) {
  const std::string entry = "Horiz_pix_total :> 1024 <:";
  // 148 characters and LF, or 147 and CR LF: one read.
  ExpectSettings({
      {std::string(148 - entry.size(), ' ') + entry + "\n", {{"width", "1024"}}},
      {std::string(147 - entry.size(), ' ') + entry + "\r\n", {{"width", "1024"}}},
  });
  // One byte more: the line end is read as an empty line of its own.
  ExpectStops({
      {std::string(149 - entry.size(), ' ') + entry + "\n", 1, "s= order unknown =-1"},
      {std::string(148 - entry.size(), ' ') + entry + "\r\n", 1, "s= order unknown =-1"},
      {"#" + std::string(148, '-') + "Verti\n", 1, "s=Verti order unknown =-1"},
  });
}

TEST(FurchSet, ContinuationLineReadsAtMost99Bytes) {
  // 95 blanks and "1024" fill one read; with 96 the read cuts 1024 in two.
  ExpectSettings({
      {"Horiz_pix_total :>\n" + std::string(95, ' ') + "1024 <:\n", {{"width", "1024"}}},
  });
  ExpectStops({
      {"Horiz_pix_total :>\n" + std::string(96, ' ') + "1024 <:\n", 1,
       "error in EXTRACT_LEVEL n_pages=2 nb_tobe=1 stop"},
  });
}

TEST(FurchSet, MalformedSettingsStopTheProcess) {
  ExpectStops({
      // Unknown lines, blank lines included, are failures: status 1.
      {"Horiz_pix_total :> 1024 <:\nbogus line\n", 1, "s=bogus line order unknown =-1"},
      {"\n", 1, "s= order unknown =-1"},
      {"Horiz_pix_total :> 1024 <:\n   \n", 1, "s=    order unknown =-1"},
      {"horiz_pix_total :> 1024 <:\n", 1, "order unknown =-1"},
      {"Horiz_pix_total 1024 <:\n", 1, "error in line s=Horiz_pix_total 1024 <:"},
      {"MyPagesX\n", 1, "error in line s=MyPagesX"},
      {"Horiz_pix_total :>\n", 1, "error 1 while reading in EXTRACT_ORDER stop"},
      {"Horiz_pix_total :> 1024\n", 2, "error 2 while reading in EXTRACT_ORDER stop"},
      {"Coef_Err :>   \n", 1, "error 1 while reading in EXTRACT_ORDER stop"},
      {"Coef_Err :> 1 2\n3\n", 2, "error 2 while reading in EXTRACT_ORDER stop"},
      {"Horiz_pix_total :> 1024 1100 <:\n", 1, "error in EXTRACT_LEVEL n_pages=2 nb_tobe=1 stop"},
      {"Horiz_pix_total :> <:\n", 1, "error in EXTRACT_LEVEL n_pages=0 nb_tobe=1 stop"},
      // Without its end marker the value takes in the next keyword line.
      {"Horiz_pix_total :> 1024\nVerti_pix_total :> 700 <:\n", 1,
       "error in EXTRACT_LEVEL n_pages=2 nb_tobe=1 stop"},
      {"Coef_Err :> 1 2 3 <:\n", 1, "error in FLOAT_EXTRACT_LEVEL n_pages=3 nb_tobe=5 stop"},
      {"Color_1_dico :>\n", 1, "error 1 while reading in EXTRACT_COLOR stop"},
      {"Color_1_dico :> 1\n", 2, "error 2 while reading in EXTRACT_COLOR stop"},
      {"Color_4_dico :> 1 2 <:\n", 1, "error in EXTRACT_COLOR n_pages=2 nb_tobe= 3 stop"},
      {"Font_lesson :>\n", 1, "error 1 while reading in EXTRACT_FONT_DICO stop"},
      {"Font_vocab :> Sans\n", 2, "error 2 while reading in EXTRACT_FONT_DICO stop"},
      {"Path_idx1 :>\n", 1, "error 1 while reading in EXTRACT_FONT_DICO stop"},
      {"Path_idx1 :> ./IDX2\n", 2, "error 2 while reading in EXTRACT_FONT_DICO stop"},
      // The path's end marker must be set apart by a blank.
      {"Path_idx1 :> ./IDX2<:\n", 2, "error 2 while reading in EXTRACT_FONT_DICO stop"},
  });
}

TEST(FurchSet, ValuesMustStayBelow100Characters) {
  // Collected as " 1 2 ...": 49 one-digit words make 98 characters, 50 make 100.
  std::string words49;
  for (int k = 0; k < 49; ++k) words49 += " 1";
  ExpectStops({
      {"Horiz_pix_total :>" + words49 + " <:\n", 1,
       "error in EXTRACT_LEVEL n_pages=49 nb_tobe=1 stop"},
      {"Horiz_pix_total :>" + words49 + " 1 <:\n", 1, "error value of 100 characters or more"},
      {"Font_lesson :> " + std::string(99, 'a') + " <:\n", 1,
       "error value of 100 characters or more"},
  });
  ExpectSettings({
      {"Font_lesson :> " + std::string(98, 'a') + " <:\n",
       {{"font_lesson", "| " + std::string(98, 'a') + "|"}}},
  });
}

TEST(FurchSet, PathIdx1NeedsFourCharactersForTheCopyDirectory) {
  ExpectSettings({
      {"Path_idx1 :> IDX1 <:\n", {{"spath_idx1", "IDX1"}}},
      {"Path_idx1 :> ./stats <:\n", {{"spath_idx1", "./stats"}}},
  });
  ExpectStops({
      {"Path_idx1 :> ./I <:\n", 1, "error Path_idx1=\\./I has fewer than 4 characters"},
      {"Path_idx1 :> <:\n", 1, "error Path_idx1= has fewer than 4 characters"},
  });
}

TEST(FurchSet, MissingConfigurationFileStops) {
  TempDir dir(true);
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        LoadedConf c;
        WIRE_RECORDS(&c.start);
        FURCH_SET(&c.win, &c.book, &c.cat, c.font_lesson, c.font_vocab);
      },
      ::testing::ExitedWithCode(1), "file \\./lomek\\.conf unreachable stop");
}

}  // namespace

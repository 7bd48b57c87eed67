// A one-lesson working directory for the text pane tests: the catalogue
// names lessons/de.txt, whose copy ./CPY/de.txt the tests write, and the
// book has an open log.
#ifndef LOMEK_TESTS_TEXTPANE_PANE_FIXTURE_H
#define LOMEK_TESTS_TEXTPANE_PANE_FIXTURE_H

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/lomek_0.h"
#include "support/test_support.h"

class PaneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mkdir("CPY", 0755);
    mkdir("lessons", 0755);
    catalogue.st_lesson = "lessons/de.txt";
    catalogue.nb_lesson = 1;
    book.G_dozevo = &catalogue;
    book.nbt_lesson = 1;
    book.ilesson = 1;
    book.fp_log = std::fopen("lomek_log", "w");
  }

  void TearDown() override {
    if (book.fp != nullptr) std::fclose(book.fp);
    if (book.fp_log != nullptr) std::fclose(book.fp_log);
  }

  // Writes the lesson copy, each line ended by CR LF as the copies are.
  static void WriteCopy(const std::vector<std::string>& lines, const std::string& path = "CPY/de.txt") {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    WriteFileBytes(path, bytes);
  }

  // The copy made of an alias line and a text block holding `block`
  // between two lines of seven "#", followed by one entry; without
  // `closed`, the block runs to the end of the file.
  static void WriteBlock(const std::vector<std::string>& block, bool closed = true) {
    std::vector<std::string> lines = {"!# de1", "####### Text"};
    lines.insert(lines.end(), block.begin(), block.end());
    if (closed) {
      lines.push_back("#######");
      lines.push_back("# der Hund * Q1");
      lines.push_back("Q> der Hund");
      lines.push_back("R> the dog");
    }
    WriteCopy(lines);
  }

  std::string Log() {
    std::fflush(book.fp_log);
    return ReadFileBytes("lomek_log");
  }

  // The header lines of lesson 1 when the pane opened the copy itself.
  static std::string Header() { return "DOZEVO : lessons/de.txt\n \nRERUVAVE : ./CPY/de.txt\n \n"; }

  TempDir dir{true};
  Trf_string catalogue;
  Trf_book book;
};

#endif  // LOMEK_TESTS_TEXTPANE_PANE_FIXTURE_H

// Shared by the configuration tests: writes a lomek.conf into the current
// directory and reads it with FURCH_SET into fresh records.
#ifndef LOMEK_TESTS_CONFIG_CONF_FIXTURE_H
#define LOMEK_TESTS_CONFIG_CONF_FIXTURE_H

#include "app/lomek_0.h"
#include "app/startup.h"
#include "config/furch_set.h"
#include "support/test_support.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

// The records the start-up code hands to FURCH_SET, in a Trf_start as
// the start-up holds them; the references are the tests' names for them.
struct LoadedConf {
  LoadedConf() = default;
  LoadedConf(const LoadedConf&) = delete;
  LoadedConf& operator=(const LoadedConf&) = delete;

  Trf_start start;
  Prenestro& win = start.Caract_win;
  Trf_err& err = start.t_err;
  Trf_book& book = start.book;
  Trf_string& cat = start.G_dozevo;
  std::string& font_lesson = start.ss_font_lesson;
  std::string& font_vocab = start.ss_font_vocab;
};

// Reads `conf` as "./lomek.conf". The records are filled with junk first:
// the start-up code does not clear them, so FURCH_SET must set every
// default itself.
inline std::unique_ptr<LoadedConf> LoadConf(const std::string& conf) {
  WriteFileBytes("lomek.conf", conf);
  auto c = std::make_unique<LoadedConf>();
  c->win.npix_tot_dico = -7;
  for (int& v : c->win.book_pix_size) v = -7;
  for (Trf_color& color : c->win.Color_dico) color.red = color.green = color.blue = 0x1234;
  c->err = Trf_err{0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  c->cat.spath_idx1 = "junk";
  c->cat.st_lesson = "junk";
  c->cat.nb_lesson = 99;
  c->cat.missing_lessons = {"junk"};
  c->book.nbt_lesson = 99;
  c->font_lesson = "junk";
  c->font_vocab = "junk";
  WIRE_RECORDS(&c->start);
  FURCH_SET(&c->win, &c->book, &c->cat, c->font_lesson, c->font_vocab);
  return c;
}

// For death tests: the stop messages go to standard output, which
// EXPECT_EXIT does not see; this sends it to standard error first.
inline void LoadConfToStderr(const std::string& conf) {
  fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  LoadConf(conf);
}

// Creates a file (and its directories) holding a one-line lesson.
inline void MakeLessonFile(const std::string& path) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  WriteFileBytes(path, "!# les\r\n");
}

#endif  // LOMEK_TESTS_CONFIG_CONF_FIXTURE_H

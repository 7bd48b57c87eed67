// The error score of a slot, FCT_ERROR: a table of cases and its range
// with the default coefficients.
#include "store/posit_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

namespace {

// Checks the score that FCT_ERROR gives from the right and wrong counts and the days of the last
// answers. A table fixes exact values, with the default coefficients or with one of them changed,
// and a random run then checks that the default scores stay in their range. Both use this fixed
// day as today, so no result depends on the clock, and the answer days are mostly written as
// offsets from it.
constexpr int64_t D = 8000;  // today's day number in the score cases

// ---------------------------------------------------------------- FCT_ERROR

struct ScoreCase {
  const char* what;
  // Held by value, so that a row carries its own changed copy and FCT_ERROR can be given its
  // address.
  Trf_err coef;
  int64_t nb, nok, date, date_ok, date_nok;
  int64_t expected;
};

std::string Describe(const ScoreCase& c) {
  std::ostringstream out;
  out << c.what << ": coef " << c.coef.cof1_err << " " << c.coef.cof2_err << " "
      << c.coef.cof3_err << " " << c.coef.cof4_err << " " << c.coef.cof5_err << ", nb=" << c.nb
      << " nok=" << c.nok << " date=" << c.date << " date_ok=" << c.date_ok
      << " date_nok=" << c.date_nok;
  return out.str();
}

TEST(FctError, ScoreTable) {
  const Trf_err def;
  Trf_err slow_age = def;
  slow_age.cof3_err = 0.3f;
  Trf_err light_wrong = def;
  light_wrong.cof1_err = 0.7f;
  Trf_err low_cap = def;
  low_cap.cof4_err = 1.0f;
  Trf_err odd_cap = def;
  odd_cap.cof4_err = 1.3f;  // 4 x 1.3 = 5.2, cut to 5

  // With the defaults the expected values fit 9 per wrong answer less 3 per right one, not below
  // 0, plus half the days since the last answer, cut to a whole number and at least 1. That sum is
  // capped at 24 before the bonus. For two right and one wrong, last right 10 days ago: 9 - 6 = 3,
  // age 5, bonus 1 for d=10, so 9.
  const ScoreCase cases[] = {
      {"never answered", def, 0, 0, D, 0, 0, -1},
      {"never answered, dates ignored", def, 0, 0, D, D - 3, D - 9, -1},
      {"one right today", def, 1, 0, D, D, 0, 1},
      {"one wrong today", def, 0, 1, D, 0, D, 28},
      {"right 10 days ago, wrong 20", def, 2, 1, D, D - 10, D - 20, 9},
      {"right 30 days ago, wrong 40", def, 3, 1, D, D - 30, D - 40, 16},
      {"capped before the bonus", def, 1, 3, D, D - 1, D, 42},
      {"age term capped", def, 1, 0, D, D - 100, 0, 24},
      {"negative counts count as 0", def, -2, -7, D, D, D, -1},
      {"negative right count: last right day ignored", def, -1, 1, D, D - 5, D, 28},
      {"no right answer: its day ignored", def, 0, 1, D, D, D - 20, 37},
      {"no wrong answer: its day ignored", def, 1, 0, D, D - 10, D, 5},
      {"last answer in the future: age 1", def, 1, 0, D, D + 50, 0, 1},
      {"right 3 days ago: age 1", def, 1, 0, D, D - 3, 0, 1},
      {"right 4 days ago: age 2", def, 1, 0, D, D - 4, 0, 2},
      // nb 1, nok 1, right today: count 6 + age 1 = 7, then the bonus of
      // d = date_ok - date_nok.
      {"bonus d=0", def, 1, 1, D, D, D, 7 + 18},
      {"bonus d<0", def, 1, 1, D, D - 2, D, 1 + 6 + 18},
      {"bonus d=1", def, 1, 1, D, D, D - 1, 7 + 8},
      {"bonus d=3", def, 1, 1, D, D, D - 3, 7 + 8},
      {"bonus d=4", def, 1, 1, D, D, D - 4, 7 + 3},
      {"bonus d=6", def, 1, 1, D, D, D - 6, 7 + 3},
      {"bonus d=7", def, 1, 1, D, D, D - 7, 7 + 1},
      {"bonus d=12", def, 1, 1, D, D, D - 12, 7 + 1},
      {"bonus d=13", def, 1, 1, D, D, D - 13, 7},
      // 3 / 0.3f is 10 in float arithmetic (9.99999960... in double).
      {"age divided as floats", slow_age, 1, 0, D, D - 3, 0, 10},
      // 10 x 0.7f is 7 in float arithmetic (6.99999988... in double).
      {"count term as floats", light_wrong, 0, 10, D, 0, D, 7 + 1 + 18},
      {"cap of 4 x cof4", low_cap, 0, 3, D, 0, D, 4 + 18},
      {"cap cut towards zero", odd_cap, 0, 3, D, 0, D, 5 + 18},
      {"count term below 0 becomes 0", def, 9, 1, D, D - 20, D - 40, 10},
  };
  for (const ScoreCase& c : cases) {
    EXPECT_EQ(c.expected, FCT_ERROR(&c.coef, c.nb, c.nok, c.date, c.date_ok, c.date_nok))
        << Describe(c);
  }
}

TEST(FctError, DefaultsStayBetween1And42) {
  const Trf_err def;
  std::mt19937 rng(7);
  // Starting at -2 lets both counts fall to 0 or below now and then, so the -1 branch is reached
  // too.
  std::uniform_int_distribution<int64_t> count(-2, 30);
  std::uniform_int_distribution<int64_t> back(0, 400);
  for (int k = 0; k < 2000; ++k) {
    const int64_t nb = count(rng), nok = count(rng);
    const int64_t ok = D - back(rng), nok_day = D - back(rng);
    const int64_t err = FCT_ERROR(&def, nb, nok, D, ok, nok_day);
    if (nb <= 0 && nok <= 0) {
      EXPECT_EQ(-1, err);
    } else {
      // The age term is at least 1 and nothing is subtracted from it, hence the lower bound; the
      // upper one is the cap of 24 plus the largest bonus, 18.
      EXPECT_GE(err, 1) << "nb=" << nb << " nok=" << nok << " ok=" << ok << " nok_day=" << nok_day;
      EXPECT_LE(err, 42) << "nb=" << nb << " nok=" << nok << " ok=" << ok << " nok_day=" << nok_day;
    }
  }
}

}  // namespace

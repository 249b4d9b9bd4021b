/*
 * Checks how floats become text, how halves are rounded and how the random generator behaves.
 * Formatting is tried with a point first and then with the separator a locale name selects. The
 * cases are tables of input and exact text, and each failure prints the input it came from.
 */
#include <gtest/gtest.h>

#include "engine/core/NumberText.h"
#include "engine/core/Random.h"

using namespace sw;

TEST(NumberText, GeneralSinglePrecisionFormat) {
  struct Case {
    float v;
    const char* text;
  } cases[] = {
      {25.0f, "25"},
      {12.5f, "12.5"},
      {1.0f / 3.0f, "0.3333333"},
      {-40.0f, "-40"},
      {0.0f, "0"},
      {100.0f, "100"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {2.5f, "2.5"},
      {49.5f, "49.5"},
      {0.1f, "0.1"},
      {20.0f, "20"},
      {-0.25f, "-0.25"},
      {1e7f, "1E+07"},
      {9999999.0f, "9999999"},
      {-1234567.0f, "-1234567"},
  };
  for (auto& c : cases) EXPECT_EQ(numberText(c.v), c.text) << c.v;
}

// The country can overrule the language: de gives a comma but de_CH a point, en_US a point but
// en_ZA a comma. Letter case, the kind of dash and any suffix after a dot or @ make no difference,
// and names without a known language fall back to the point.
TEST(NumberText, TheLocaleGivesTheDecimalSeparator) {
  struct Case {
    const char* locale;
    float v;
    const char* text;
  } cases[] = {
      {"de_DE.UTF-8", 12.5f, "12,5"},
      {"de_DE.UTF-8", 25.0f, "25"},  // whole numbers have no separator to change
      {"fr-FR", -0.25f, "-0,25"},
      {"es_ES@euro", 1.0f / 3.0f, "0,3333333"},
      {"pt-BR", 12345678.0f, "1,234568E+07"},
      {"ru", -40.0f, "-40"},
      {"sr-Latn-RS", 2.5f, "2,5"},  // the script between language and country is skipped
      {"NB_no", 2.5f, "2,5"},
      {"en_ZA.UTF-8", 2.5f, "2,5"},
      {"de_CH.UTF-8", 12.5f, "12.5"},  // German, but the Swiss write a point
      {"es-419", 0.5f, "0.5"},
      {"en_US.UTF-8", 12.5f, "12.5"},
      {"zh-Hant-TW", 12.5f, "12.5"},
      {"C.UTF-8", 12.5f, "12.5"},
      {"POSIX", 12.5f, "12.5"},
      {"", 12.5f, "12.5"},
      {"-", 12.5f, "12.5"},
  };
  for (auto& c : cases) EXPECT_EQ(NumberText::forLocale(c.locale).format(c.v), c.text) << c.locale;
  EXPECT_EQ(NumberText().format(0.1f), "0.1");
  EXPECT_EQ(NumberText(',').format(-1e-5f), "-1E-05");
}

// Only exact halves go to the even neighbour, as 2.5 to 2 and 3.5 to 4; 9.7 is no tie and simply
// goes to 10.
TEST(NumberText, RoundHalfEven) {
  EXPECT_EQ(roundHalfEven(2.5f), 2);
  EXPECT_EQ(roundHalfEven(3.5f), 4);
  EXPECT_EQ(roundHalfEven(49.5f), 50);
  EXPECT_EQ(roundHalfEven(48.5f), 48);
  EXPECT_EQ(roundHalfEven(83.5f), 84);
  EXPECT_EQ(roundHalfEven(82.5f), 82);
  EXPECT_EQ(roundHalfEven(-2.5f), -2);
  EXPECT_EQ(roundHalfEven(9.7f), 10);
}

// Generators a and b share a seed and must give equal values for as long as they make the same
// calls in the same order. Whole-number ranges leave out the upper bound.
TEST(Random, RangesAndRepeatability) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    int x = a.range(0, 3);
    EXPECT_EQ(x, b.range(0, 3));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 3);
    float f = a.range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    differs |= c.range(0, 1000) != a.range(0, 1000);
    // Generator a drew one extra value in the comparison with c, so b draws and drops one too.
    // Without this the two would be out of step from the next round on.
    b.range(0, 1000);
  }
  EXPECT_TRUE(differs);
  // An empty range gives its lower bound.
  EXPECT_EQ(a.range(5, 5), 5);
  // Every value of a small range comes up.
  int seen[3] = {};
  for (int i = 0; i < 300; ++i) seen[a.range(0, 3)]++;
  // About 100 of the 300 draws are expected for each value, so 50 leaves ample room for chance.
  for (int s : seen) EXPECT_GT(s, 50);
}

/*
 * Tests the number routines of classic_rules, each against a table of inputs with the input
 * printed on a mismatch. ReadNumber is a strict whole-text parse that returns an optional. Val is
 * a lenient read of the leading number. RoundHalfEven and FloorWhole round, the C and checked
 * conversions and the 16- and 32-bit arithmetic throw Failure outside their range, and
 * FormatDigits and SignedNumberText produce text. The tests share no state and may run in any
 * order.
 */
#include "classic_rules/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "classic_rules/failure.h"

namespace kel::classic_rules {
namespace {

// Overflowing exponents meet this value: ReadNumber returns it with its sign, while Val throws
// instead.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ReadNumber, AcceptsOnlyWholeDecimalTexts) {
  struct Case {
    std::string text;
    std::optional<double> number;
  };
  // Blanks may surround the number but not split it. Overflow gives ±infinity rather than nullopt,
  // and underflow gives 0. The last case is built with an explicit length of 2 so the embedded NUL
  // is kept, and it must make the whole text fail.
  const Case cases[] = {
      {"75", 75},
      {" 75", 75},
      {"75  ", 75},
      {"\t-3\t", -3},
      {"+80", 80},
      {"80.9", 80.9},
      {"-1.5", -1.5},
      {".5", 0.5},
      {"5.", 5},
      {"7.5e1", 75},
      {"7.5E+1", 75},
      {"750e-1", 75},
      {"0001", 1},
      {"-0", 0},
      {"1e999", kInf},
      {"-1e999", -kInf},
      {"1e-999", 0},
      {"16711680", 16711680},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"- 5", std::nullopt},
      {".", std::nullopt},
      {"+", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {"&H10", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1,000", std::nullopt},
      {"--1", std::nullopt},
      {"1.2.3", std::nullopt},
      {std::string("1\0", 2), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadNumber(c.text), c.number) << '"' << c.text << '"';
  }
}

TEST(Val, ReadsTheFrontAndSkipsBlanks) {
  struct Case {
    std::string text;
    double value;
  };
  // Val drops blanks even inside the number ("12 34" gives 1234, "2 e 2" gives 200). It stops at
  // the first character that cannot continue the number ("3.5.1" gives 3.5), ignores a dangling
  // exponent ("1e+" gives 1) and gives 0 when nothing leads.
  const Case cases[] = {
      {"1234", 1234}, {" 1234", 1234}, {"12 34", 1234}, {"1234x", 1234}, {"\t\n12", 12},
      {"- 5", -5},    {"+5", 5},       {"3.5.1", 3.5},  {"1e3", 1000},   {"1e", 1},
      {"1e+", 1},     {"2 e 2", 200},  {".5", 0.5},     {"", 0},         {"abc", 0},
      {"x12", 0},     {"-", 0},        {"&H10", 0},     {"1e-999", 0},   {":1234", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_THROW(Val("1e999"), classic_rules::Failure);
}

TEST(Rounding, HalvesGoToTheEvenNeighbourAndFloorGoesDown) {
  struct Case {
    double value;
    double halfEven;
    double floor;
  };
  // A worked pair: -0.5 rounds half-even to 0 but floors to -1. The last case lies just below
  // 2^52, where doubles are 0.5 apart, so the half is exact and must go to the even
  // 4503599627370496.
  const Case cases[] = {
      {2.5, 2, 2},
      {3.5, 4, 3},
      {-2.5, -2, -3},
      {-3.5, -4, -4},
      {0.5, 0, 0},
      {-0.5, 0, -1},
      {1.5, 2, 1},
      {2.4999, 2, 2},
      {2.5001, 3, 2},
      {80.9, 81, 80},
      {-1.5, -2, -2},
      {-0.3, 0, -1},
      {7, 7, 7},
      {1e300, 1e300, 1e300},
      {4503599627370495.5, 4503599627370496, 4503599627370495},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.halfEven) << c.value;
    EXPECT_EQ(FloorWhole(c.value), c.floor) << c.value;
  }
}

TEST(CheckedNumbers, OutOfRangeIsAFailure) {
  // CInt rounds half-even before its range check. So -32768.5 becomes -32768 and passes, while
  // 32767.5 becomes 32768 and throws.
  EXPECT_EQ(CInt(32767.4), 32767);
  EXPECT_EQ(CInt(-32768.5), -32768);
  EXPECT_EQ(CInt(2.5), 2);
  EXPECT_THROW(CInt(32767.5), classic_rules::Failure);
  EXPECT_THROW(CInt(-32769), classic_rules::Failure);
  EXPECT_THROW(CInt(std::nan("")), classic_rules::Failure);
  EXPECT_EQ(CLng(2147483647.4), 2147483647);
  // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  EXPECT_EQ(CLng(-2147483648.0), -2147483647 - 1);
  EXPECT_THROW(CLng(2147483647.5), classic_rules::Failure);
  EXPECT_THROW(CLng(kInf), classic_rules::Failure);

  // Unlike CInt, Int16Of does not round: a fractional value such as 1.5 fails even inside the
  // range.
  EXPECT_EQ(Int16Of(-32768), -32768);
  EXPECT_THROW(Int16Of(1.5), classic_rules::Failure);
  EXPECT_THROW(Int16Of(40000), classic_rules::Failure);
  EXPECT_EQ(Int32Of(16711680), 16711680);
  EXPECT_THROW(Int32Of(2147483648.0), classic_rules::Failure);
  EXPECT_TRUE(FitsInt16(32767));
  EXPECT_FALSE(FitsInt16(32768));
  EXPECT_FALSE(FitsInt32(std::nan("")));

  EXPECT_EQ(Add16(32760, 7), 32767);
  EXPECT_THROW(Add16(32760, 8), classic_rules::Failure);
  EXPECT_EQ(Sub16(-32760, 8), -32768);
  EXPECT_THROW(Sub16(-32760, 9), classic_rules::Failure);
  // 181² is 32761 and fits; 182² is 33124 and overflows. Likewise 46340² fits 32 bits, while
  // 46341² is 2147488281, past 2147483647.
  EXPECT_EQ(Mul16(181, 181), 32761);
  EXPECT_THROW(Mul16(182, 182), classic_rules::Failure);
  EXPECT_THROW(Add32(2147483647, 1), classic_rules::Failure);
  EXPECT_THROW(Sub32(-2147483647 - 1, 1), classic_rules::Failure);
  EXPECT_EQ(Mul32(46340, 46340), 2147395600);
  EXPECT_THROW(Mul32(46341, 46341), classic_rules::Failure);
}

TEST(NumberTexts, DigitPatternAndSignedForm) {
  struct Case {
    double value;
    std::string pattern;
    std::string text;
  };
  // FormatDigits rounds halves away from zero (2.5 gives "3", -2.5 gives "-3"), unlike
  // RoundHalfEven. A result of zero prints as empty text, and more digits than the pattern holds
  // are still shown.
  const Case cases[] = {
      {75, "##", "75"},   {5, "##", "5"},      {0, "##", ""},          {0.4, "##", ""},
      {-0.4, "##", ""},   {-5, "##", "-5"},    {12345, "##", "12345"}, {2.5, "##", "3"},
      {-2.5, "##", "-3"}, {74.6, "###", "75"}, {1, "#", "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDigits(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
  }
  EXPECT_THROW(FormatDigits(1, "0#"), classic_rules::Failure);
  EXPECT_THROW(FormatDigits(kInf, "##"), classic_rules::Failure);

  // A non-negative value gets a leading space where a minus sign would stand.
  EXPECT_EQ(SignedNumberText(75), " 75");
  EXPECT_EQ(SignedNumberText(0), " 0");
  EXPECT_EQ(SignedNumberText(-1), "-1");
  EXPECT_EQ(SignedNumberText(16711680), " 16711680");
  EXPECT_EQ(SignedNumberText(-2147483648LL), "-2147483648");
}

}  // namespace
}  // namespace kel::classic_rules

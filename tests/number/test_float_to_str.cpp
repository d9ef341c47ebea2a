#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "Samples.h"
#include "number/NumText.h"

namespace veltora {
namespace {

struct ShownCase {
  long double value;
  const char* text;
};

// Each value also runs negated, expecting a leading '-'.
const ShownCase kShown[] = {
    {3, "3"},
    {12.5, "12.5"},
    {1, "1"},
    {10, "10"},
    {100, "100"},
    {0.5625, "0.5625"},
    {3.36, "3.36"},  // the double
    {2.145, "2.145"},
    {10.725, "10.725"},
    {1.003, "1.003"},
    {0.1, "0.1"},  // the double, 0.1000000000000000055...
    {0.1L, "0.1"},
    {0.1L + 0.2L, "0.3"},
    {0.1 + 0.2, "0.3"},  // doubles: 0.30000000000000004
    {1.0L / 3, "0.333333333333333"},
    {2.0L / 3, "0.666666666666667"},
    {1.0 / 3, "0.333333333333333"},
    {1.23456789012345678L, "1.23456789012346"},
    // Two roundings: 18 digits give ...45500, so the 15th digit goes up even
    // though the exact value lies below the half.
    {1.234567890123454996L, "1.23456789012346"},
    {1.234567890123454994L, "1.23456789012345"},
    {1.234567890123455L, "1.23456789012346"},
    {9.99999999999999L, "9.99999999999999"},
    {9.999999999999995L, "10"},
    {9.99999999999999499L, "9.99999999999999"},
    {9.999999999999994999L, "10"},  // 18 digits: 9.99999999999999500
    // Lower end of plain notation.
    {0.0001L, "0.0001"},
    {0.00012L, "0.00012"},
    {0.000123456789012345L, "0.000123456789012345"},
    {0.00009999999999999995L, "0.0001"},
    {0.000099999999999999L, "9.9999999999999E-5"},
    {0.00001L, "1E-5"},
    {0.000015L, "1.5E-5"},
    {1e-10L, "1E-10"},
    {1.25e-300L, "1.25E-300"},
    // Upper end of plain notation.
    {999999999999999.0L, "999999999999999"},
    {999999999999999.4L, "999999999999999"},
    {999999999999999.5L, "1E15"},
    {999999999999999.9L, "1E15"},
    {1e15L, "1E15"},
    {1234567890123456.0L, "1.23456789012346E15"},
    {123456789012345.0L, "123456789012345"},
    {100000000000000.0L, "100000000000000"},
    {12345678901234.5L, "12345678901234.5"},
    {1e20L, "1E20"},
    {123456789012345678901.0L, "1.23456789012346E20"},
    {1e23, "1E23"},  // the double, 9.999999999999999e22
    {1e100L, "1E100"},
    {1e100, "1E100"},
    {1e4000L, "1E4000"},
    // Ends of the ranges.
    {DBL_MAX, "1.79769313486232E308"},
    {DBL_MIN, "2.2250738585072E-308"},
    {5e-324, "4.94065645841247E-324"},  // smallest denormal double
    {LDBL_MAX, "1.18973149535723E4932"},
    {LDBL_MIN, "3.36210314311209E-4932"},
    {LDBL_TRUE_MIN, "3.64519953188247E-4951"},
    {LDBL_EPSILON, "1.0842021724855E-19"},
};

TEST(FloatToStr, ShowsValues) {
  for (const auto& c : kShown) {
    EXPECT_EQ(FloatToStr(c.value), c.text) << static_cast<double>(c.value);
    EXPECT_EQ(FloatToStr(-c.value), std::string("-") + c.text) << static_cast<double>(c.value);
    char buffer[kFloatToStrMaxLength];
    EXPECT_EQ(std::string(buffer, FloatToStr(c.value, buffer)), c.text);
  }
}

TEST(FloatToStr, ShowsZeroInfinitiesAndNan) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const struct {
    long double value;
    const char* text;
  } cases[] = {
      {0.0L, "0"},
      {-0.0L, "0"},
      {inf, "INF"},
      {-inf, "-INF"},
      {nan, "NAN"},
      {-nan, "NAN"},
      {std::numeric_limits<long double>::signaling_NaN(), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text);
}

TEST(FloatToStr, ShowsRejectedEncodingsAsNanAndPseudoDenormalsByValue) {
  using testing::FromBits;
  const struct {
    std::uint64_t mantissa;
    std::uint16_t signExponent;
    const char* text;
  } cases[] = {
      {0x4000000000000000ULL, 0x3FFF, "NAN"},  // unnormal: integer bit clear
      {0, 0x3FFF, "NAN"},                      // pseudo-zero with an exponent
      {0, 0x7FFF, "NAN"},                      // pseudo-infinity
      {0x4000000000000000ULL, 0x7FFF, "NAN"},  // pseudo-NaN
      {0x8000000000000000ULL, 0x0000, "3.36210314311209E-4932"},  // pseudo-denormal = LDBL_MIN
      {0x8000000000000000ULL, 0x8000, "-3.36210314311209E-4932"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStr(FromBits(c.mantissa, c.signExponent)), c.text) << c.text;
  }
}

}  // namespace
}  // namespace veltora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/integer_wrap.h"

#include <gtest/gtest.h>

#include <climits>

namespace krono {
namespace {

// Two tables drive these checks: one puts each 64-bit input through both 16-bit readings, the
// other puts each value and divisor through quotient and remainder, so that a change to one of a
// pair shows against the other.
struct SixteenBitCase {
  std::int64_t value;
  std::uint16_t asUnsigned;
  std::int16_t asSigned;
};
constexpr SixteenBitCase kSixteenBitCases[] = {
    {0, 0, 0},         {65537, 1, 1}, {40000, 40000, -25536},
    {-1, 65535, -1},   {INT32_MIN, 0, 0}, {INT32_MAX, 65535, -1}};

TEST(LowSixteenBits, KeepsTheLowBitsInBothFieldKinds) {
  for (const SixteenBitCase& c : kSixteenBitCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(LowSixteenBits(c.value), c.asUnsigned);
    EXPECT_EQ(AsSigned16(c.value), c.asSigned);
  }
}

struct FlooredCase {
  std::int32_t value;
  std::int32_t divisor;
  std::int32_t quotient;
  std::int32_t remainder;
};
// In each row quotient * divisor + remainder gives the value back: -2 * 100 + 99 = -101, where
// plain C++ division gives -1 and -1.
constexpr FlooredCase kFlooredCases[] = {
    {-1, 100, -1, 99}, {-100, 100, -1, 0}, {-101, 100, -2, 99}, {0, 7, 0, 0},
    {13, 7, 1, 6},     {-7, 7, -1, 0},     {-8, 7, -2, 6}};

TEST(FlooredQuotient, RoundsTowardMinusInfinityWithANonNegativeRemainder) {
  for (const FlooredCase& c : kFlooredCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FlooredQuotient(c.value, c.divisor), c.quotient);
    EXPECT_EQ(FlooredRemainder(c.value, c.divisor), c.remainder);
  }
}

}  // namespace
}  // namespace krono

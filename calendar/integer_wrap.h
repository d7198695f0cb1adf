// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace krono {

// The low 16 bits, as a 16-bit field keeps them: 65537 gives 1, -1 gives 65535.
constexpr std::uint16_t LowSixteenBits(std::int64_t value) {
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value));
}

// The same 16 bits read as a signed field: 40000 gives -25536.
constexpr std::int16_t AsSigned16(std::int64_t value) {
  return static_cast<std::int16_t>(LowSixteenBits(value));
}

// A remainder that never goes negative: -1 gives 6 for 7. The divisor must be positive.
constexpr std::int32_t FlooredRemainder(std::int32_t value, std::int32_t divisor) {
  const std::int32_t remainder = value % divisor;          // (-divisor, divisor)
  return remainder < 0 ? remainder + divisor : remainder;  // [0, divisor)
}

// A quotient rounded toward minus infinity: -1 gives -1 for 100. The divisor must be positive.
// The difference is taken in 64 bits: near INT32_MIN it would not fit 32.
constexpr std::int32_t FlooredQuotient(std::int32_t value, std::int32_t divisor) {
  return static_cast<std::int32_t>((std::int64_t{value} - FlooredRemainder(value, divisor)) / divisor);
}

static_assert(AsSigned16(40000) == -25536 && LowSixteenBits(65537) == 1);
static_assert(FlooredRemainder(-1, 7) == 6 && FlooredQuotient(-1, 100) == -1);
static_assert(FlooredQuotient(-100, 100) == -1 && FlooredQuotient(99, 100) == 0);
static_assert(FlooredQuotient(-2147483647 - 1, 146097) == -14700);

}  // namespace krono

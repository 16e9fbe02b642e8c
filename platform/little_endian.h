// Loads and stores of the integers in the files the programs write: the low
// `width` bytes (2 or 4), lowest first, two's complement, whatever the host's
// byte order. The width is a parameter so that one reader serves the 16-bit
// and the 32-bit layout alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

inline void put_little_endian(unsigned char* at, std::size_t width, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < width; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// The integer of `width` bytes at `at`, without its sign.
inline std::uint32_t get_little_endian(const unsigned char* at, std::size_t width) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < width; ++i) bits |= std::uint32_t{at[i]} << (8 * i);
  return bits;
}

// The integer of `width` bytes at `at`, its top bit the sign.
inline std::int32_t get_little_endian_signed(const unsigned char* at, std::size_t width) {
  const std::uint32_t bits = get_little_endian(at, width);
  if (width == 2) return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
  return static_cast<std::int32_t>(bits);
}

}  // namespace platform

// Little-endian loads and stores of a record's integer fields, whatever the
// host's byte order. The width is a parameter, not the build's, so one reader
// serves both layouts; integers are two's complement.
#pragma once

#include <cstddef>
#include <cstdint>

namespace converter {

// Stores the low `width` bytes (2 or 4) of `value` at `at`.
inline void put_integer(unsigned char* at, std::size_t width, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < width; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// The signed integer of `width` bytes (2 or 4) at `at`.
inline std::int32_t get_integer(const unsigned char* at, std::size_t width) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < width; ++i) bits |= std::uint32_t{at[i]} << (8 * i);
  if (width == 2) return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
  return static_cast<std::int32_t>(bits);
}

inline std::uint32_t get_uint32(const unsigned char* at) {
  return static_cast<std::uint32_t>(get_integer(at, 4));
}

}  // namespace converter

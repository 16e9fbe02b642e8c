// Little-endian stores into a record's byte buffer, whatever the host's
// byte order; integers of the build's width are written two's complement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "build_settings.h"

namespace converter {

inline void put_uint32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
}

inline void put_integer(std::vector<unsigned char>& bytes, std::size_t offset,
                        build_settings::Integer value) {
  const auto bits = static_cast<build_settings::UnsignedInteger>(value);
  for (std::size_t i = 0; i < sizeof(bits); ++i) {
    bytes.at(offset + i) = static_cast<unsigned char>(bits >> (8 * i));
  }
}

}  // namespace converter

// Stores into the compiled language file's byte images: little-endian,
// two's complement, whatever the host's byte order.
#pragma once

#include <cstdint>

namespace compiler {

inline void put_16(unsigned char* at, std::uint16_t value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>(value >> 8);
}

inline void put_32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

}  // namespace compiler

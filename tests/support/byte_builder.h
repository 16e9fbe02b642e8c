// Expected file contents, built little-endian, field by field, as the
// formats lay them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

class Bytes {
 public:
  Bytes& u8(unsigned value) {
    bytes_ += static_cast<char>(value & 0xFF);
    return *this;
  }
  Bytes& u16(unsigned value) { return u8(value).u8(value >> 8); }
  Bytes& u32(std::uint32_t value) { return u16(value & 0xFFFF).u16(value >> 16); }
  Bytes& text(const std::string& value) {
    bytes_ += value;
    return *this;
  }
  Bytes& zeros(std::size_t count) {
    bytes_.append(count, '\0');
    return *this;
  }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

// Writes the low `width` bytes of `value` over `bytes` from `at`: an
// expected record patched field by field.
inline void put_at(std::vector<unsigned char>& bytes, std::size_t at, long long value,
                   std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    bytes[at + i] = static_cast<unsigned char>(static_cast<unsigned long long>(value) >> (8 * i));
  }
}

// The unsigned integer of `width` bytes of `bytes` from `at`.
inline std::uint32_t get_at(const std::vector<unsigned char>& bytes, std::size_t at,
                            std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
  return value;
}

}  // namespace test_support

// Expected file contents, built little-endian, field by field, as the
// formats lay them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

}  // namespace test_support

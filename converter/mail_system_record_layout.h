// The byte map of Mail.Sys in both layouts, as data: the converter writes its
// build's layout with it and cvtool reads either. Every byte not named here
// is reserved and zero: the gap behind primary_node, and each path array
// behind its text's zero byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace converter {

struct MailSystemLayout {
  const char* name;           // "32-bit" or "16-bit"
  std::size_t integer_width;  // bytes of each integer field
  std::size_t size;           // bytes of the whole record
  std::size_t primary_node;
  std::size_t mail_path;
  std::size_t file_path;
  std::size_t primary_net;
  std::size_t second_node;
  std::size_t second_net;
};

inline constexpr MailSystemLayout kMailSystem32 = {"32-bit", 4, 184, 0, 12, 92, 172, 176, 180};
inline constexpr MailSystemLayout kMailSystem16 = {"16-bit", 2, 174, 0, 8, 88, 168, 170, 172};

// Each directory is an array of 80 bytes: at most 79 characters and a zero.
inline constexpr std::size_t kPathArraySize = 80;
inline constexpr std::size_t kMailSystemPathLimit = kPathArraySize - 1;

using PathArray = std::array<char, kPathArraySize>;

// `text` as a path array: cut to the limit, then zero bytes to the end.
PathArray path_array(const std::string& text);

struct MailSystemFields {
  std::int32_t primary_node = 0;
  std::int32_t primary_net = 0;
  std::int32_t second_node = 0;
  std::int32_t second_net = 0;
  PathArray mail_path{};
  PathArray file_path{};
};

// The record in `layout`. An integer keeps the low bytes of the layout's width.
std::vector<unsigned char> encode_mail_system_fields(const MailSystemLayout& layout,
                                                     const MailSystemFields& fields);

// The fields of a record of `layout.size` bytes at `bytes`.
MailSystemFields decode_mail_system_fields(const MailSystemLayout& layout,
                                           const unsigned char* bytes);

}  // namespace converter

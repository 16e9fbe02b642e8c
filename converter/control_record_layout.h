// The byte map of Corvane.Prm in both layouts, as data: the converter writes
// its build's layout with it and cvtool reads either. The layouts differ only
// in the width of the integer fields; every byte not named here is reserved
// and zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace converter {

struct ControlRecordLayout {
  const char* name;           // "32-bit" or "16-bit"
  std::size_t integer_width;  // bytes of each integer field
  std::size_t size;           // bytes of the whole record
  // Offsets of the fields. The version byte is at 0, the address table at 2.
  std::size_t netmail_path;
  std::size_t netfile_path;
  std::size_t hold_path;
  std::size_t system_name;
  std::size_t sysop_name;
};

inline constexpr ControlRecordLayout kControlRecord32 = {"32-bit", 4,   1171, 922,
                                                         926,      930, 950,  954};
inline constexpr ControlRecordLayout kControlRecord16 = {"16-bit", 2, 765, 516, 520, 524, 544, 548};

inline constexpr std::size_t kVersionOffset = 0;
inline constexpr std::size_t kAddressTableOffset = 2;
inline constexpr int kAddressTableSize = 15;
inline constexpr std::size_t kTextReferenceWidth = 4;  // in both layouts
inline constexpr unsigned char kControlRecordVersion = 16;

// Entry k of the address table: zone, net, node and point, each one integer.
inline constexpr std::size_t address_entry_offset(const ControlRecordLayout& layout, int k) {
  return kAddressTableOffset + 4 * layout.integer_width * static_cast<std::size_t>(k);
}

// A run of reserved bytes.
struct ByteSpan {
  std::size_t offset;
  std::size_t size;
};

// The reserved bytes of the record, in file order: one behind the version,
// the rest of the address block, the 16 bytes behind the Hold reference and
// the tail behind the Sysop reference.
std::array<ByteSpan, 4> control_record_reserved(const ControlRecordLayout& layout);

struct StoredAddress {
  std::int32_t zone = 0;
  std::int32_t net = 0;
  std::int32_t node = 0;
  std::int32_t point = 0;
};

// The record's fields as the file holds them. A text reference is 0 for an
// absent text and any other value for a present one.
struct ControlRecordFields {
  std::uint8_t version = kControlRecordVersion;
  std::array<StoredAddress, kAddressTableSize> address_table{};
  std::uint32_t netmail_path = 0;
  std::uint32_t netfile_path = 0;
  std::uint32_t hold_path = 0;
  std::uint32_t system_name = 0;
  std::uint32_t sysop_name = 0;
};

// The record in `layout`, every reserved byte zero. An integer keeps the low
// bytes of the layout's width.
std::vector<unsigned char> encode_control_fields(const ControlRecordLayout& layout,
                                                 const ControlRecordFields& fields);

// The fields of a record of `layout.size` bytes at `bytes`.
ControlRecordFields decode_control_fields(const ControlRecordLayout& layout,
                                          const unsigned char* bytes);

}  // namespace converter

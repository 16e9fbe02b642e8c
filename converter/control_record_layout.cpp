/*
 * Converts the control record between field values and bytes, with 2-byte or 4-byte integers. The
 * offsets come from the layout passed in, so one code path serves both widths, and a record must
 * be decoded with the layout it was encoded in. The static asserts tie the offsets to the record
 * size at compile time, and the reserved spans are derived from the same offsets.
 */
#include "converter/control_record_layout.h"

#include "platform/little_endian.h"

namespace converter {

namespace {

// Both layouts put the references in the same order behind the address
// block, with the same gaps; the byte map must add up to the record size.
static_assert(address_entry_offset(kControlRecord32, kAddressTableSize) <=
              kControlRecord32.netmail_path);
// With 2-byte integers an entry takes 8 bytes, so the 15 entries end at 2 + 8 * 15 = 122, below
// the first reference at 516.
static_assert(address_entry_offset(kControlRecord16, kAddressTableSize) <=
              kControlRecord16.netmail_path);
// 213 is the length of the reserved tail: 954 + 4 + 213 = 1171 here, and 548 + 4 + 213 = 765 for
// the narrow record.
static_assert(kControlRecord32.sysop_name + kTextReferenceWidth + 213 == kControlRecord32.size);
static_assert(kControlRecord16.sysop_name + kTextReferenceWidth + 213 == kControlRecord16.size);

}  // namespace

// With 4-byte integers the spans are offset 1 size 1, 242 size 680, 934 size 16 and 958 size 213.
// The sizes are differences of unsigned offsets, so a field moved out of ascending order would
// make one wrap.
std::array<ByteSpan, 4> control_record_reserved(const ControlRecordLayout& layout) {
  const std::size_t table_end = address_entry_offset(layout, kAddressTableSize);
  const std::size_t hold_end = layout.hold_path + kTextReferenceWidth;
  const std::size_t sysop_end = layout.sysop_name + kTextReferenceWidth;
  return {{{kVersionOffset + 1, 1},
           {table_end, layout.netmail_path - table_end},
           {hold_end, layout.system_name - hold_end},
           {sysop_end, layout.size - sysop_end}}};
}

std::vector<unsigned char> encode_control_fields(const ControlRecordLayout& layout,
                                                 const ControlRecordFields& fields) {
  // Starting from zeros is what keeps the reserved bytes zero, since the writes below touch only
  // the named fields.
  std::vector<unsigned char> bytes(layout.size, 0);
  unsigned char* const record = bytes.data();
  const std::size_t width = layout.integer_width;
  record[kVersionOffset] = fields.version;
  for (int k = 0; k < kAddressTableSize; ++k) {
    const StoredAddress& entry = fields.address_table[k];
    unsigned char* at = record + address_entry_offset(layout, k);
    platform::put_little_endian(at, width, entry.zone);
    platform::put_little_endian(at + width, width, entry.net);
    platform::put_little_endian(at + 2 * width, width, entry.node);
    platform::put_little_endian(at + 3 * width, width, entry.point);
  }
  platform::put_little_endian(record + layout.netmail_path, kTextReferenceWidth,
                              fields.netmail_path);
  platform::put_little_endian(record + layout.netfile_path, kTextReferenceWidth,
                              fields.netfile_path);
  platform::put_little_endian(record + layout.hold_path, kTextReferenceWidth, fields.hold_path);
  platform::put_little_endian(record + layout.system_name, kTextReferenceWidth, fields.system_name);
  platform::put_little_endian(record + layout.sysop_name, kTextReferenceWidth, fields.sysop_name);
  return bytes;
}

ControlRecordFields decode_control_fields(const ControlRecordLayout& layout,
                                          const unsigned char* bytes) {
  ControlRecordFields fields;
  const std::size_t width = layout.integer_width;
  // The version is handed back as stored, without a comparison with kControlRecordVersion, so
  // judging it is left to the caller.
  fields.version = bytes[kVersionOffset];
  for (int k = 0; k < kAddressTableSize; ++k) {
    const unsigned char* at = bytes + address_entry_offset(layout, k);
    // Address parts are read as signed numbers of the layout's width, so FF FF in the narrow
    // layout gives -1 and not 65535; the references below are read unsigned.
    fields.address_table[k] = {platform::get_little_endian_signed(at, width),
                               platform::get_little_endian_signed(at + width, width),
                               platform::get_little_endian_signed(at + 2 * width, width),
                               platform::get_little_endian_signed(at + 3 * width, width)};
  }
  fields.netmail_path =
      platform::get_little_endian(bytes + layout.netmail_path, kTextReferenceWidth);
  fields.netfile_path =
      platform::get_little_endian(bytes + layout.netfile_path, kTextReferenceWidth);
  fields.hold_path = platform::get_little_endian(bytes + layout.hold_path, kTextReferenceWidth);
  fields.system_name = platform::get_little_endian(bytes + layout.system_name, kTextReferenceWidth);
  fields.sysop_name = platform::get_little_endian(bytes + layout.sysop_name, kTextReferenceWidth);
  return fields;
}

}  // namespace converter

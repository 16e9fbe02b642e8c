#include "control_record_layout.h"

#include "record_bytes.h"

namespace converter {

namespace {

// Both layouts put the references in the same order behind the address
// block, with the same gaps; the byte map must add up to the record size.
static_assert(address_entry_offset(kControlRecord32, kAddressTableSize) <=
              kControlRecord32.netmail_path);
static_assert(address_entry_offset(kControlRecord16, kAddressTableSize) <=
              kControlRecord16.netmail_path);
static_assert(kControlRecord32.sysop_name + kTextReferenceWidth + 213 == kControlRecord32.size);
static_assert(kControlRecord16.sysop_name + kTextReferenceWidth + 213 == kControlRecord16.size);

}  // namespace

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
  std::vector<unsigned char> bytes(layout.size, 0);
  unsigned char* const record = bytes.data();
  const std::size_t width = layout.integer_width;
  record[kVersionOffset] = fields.version;
  for (int k = 0; k < kAddressTableSize; ++k) {
    const StoredAddress& entry = fields.address_table[k];
    unsigned char* at = record + address_entry_offset(layout, k);
    put_integer(at, width, entry.zone);
    put_integer(at + width, width, entry.net);
    put_integer(at + 2 * width, width, entry.node);
    put_integer(at + 3 * width, width, entry.point);
  }
  put_integer(record + layout.netmail_path, kTextReferenceWidth, fields.netmail_path);
  put_integer(record + layout.netfile_path, kTextReferenceWidth, fields.netfile_path);
  put_integer(record + layout.hold_path, kTextReferenceWidth, fields.hold_path);
  put_integer(record + layout.system_name, kTextReferenceWidth, fields.system_name);
  put_integer(record + layout.sysop_name, kTextReferenceWidth, fields.sysop_name);
  return bytes;
}

ControlRecordFields decode_control_fields(const ControlRecordLayout& layout,
                                          const unsigned char* bytes) {
  ControlRecordFields fields;
  const std::size_t width = layout.integer_width;
  fields.version = bytes[kVersionOffset];
  for (int k = 0; k < kAddressTableSize; ++k) {
    const unsigned char* at = bytes + address_entry_offset(layout, k);
    fields.address_table[k] = {get_integer(at, width), get_integer(at + width, width),
                               get_integer(at + 2 * width, width),
                               get_integer(at + 3 * width, width)};
  }
  fields.netmail_path = get_uint32(bytes + layout.netmail_path);
  fields.netfile_path = get_uint32(bytes + layout.netfile_path);
  fields.hold_path = get_uint32(bytes + layout.hold_path);
  fields.system_name = get_uint32(bytes + layout.system_name);
  fields.sysop_name = get_uint32(bytes + layout.sysop_name);
  return fields;
}

}  // namespace converter

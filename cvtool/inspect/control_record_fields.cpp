// The fields of Corvane.Prm, read through the converter's own byte map.
#include <cstdint>

#include "cvtool/inspect/address_list.h"
#include "cvtool/inspect/field_list.h"

namespace cvtool {

namespace {

// Builds the field of a stored text reference. The number is kept for display, but the comparison
// sees presence alone: references 100 and 200 compare equal, while 0 and 100 differ.
Field reference_field(std::size_t offset, const char* name, std::uint32_t reference,
                      const char* meaning) {
  Field field;
  field.offset = offset;
  field.name = name;
  field.meaning = meaning;
  field.value.kind = FieldValue::Kind::kReference;
  field.value.number = reference;
  // Only zero against non-zero means anything outside the run that wrote it:
  // two present references are the same text, whatever their numbers.
  field.comparison_key = reference != 0 ? "present" : "absent";
  return field;
}

}  // namespace

// Hands the fields to the visitor one by one, with the reserved spans between the named fields.
// The bytes must hold a whole record of this layout, since the decoder gets a pointer without a
// length.
void control_record_fields(const converter::ControlRecordLayout& layout, std::string_view bytes,
                           FieldVisitor& visitor) {
  const auto fields = converter::decode_control_fields(
      layout, reinterpret_cast<const unsigned char*>(bytes.data()));
  const auto reserved = converter::control_record_reserved(layout);

  visitor.visit(number_field(converter::kVersionOffset, "version", fields.version,
                             fields.version == converter::kControlRecordVersion
                                 ? "control record version"
                                 : "control record version, not 16",
                             bytes.substr(converter::kVersionOffset, 1)));
  visitor.visit(reserved_field(reserved[0].offset, bytes.substr(reserved[0].offset, 1)));
  // An entry is four integers, zone, net, node and point: 8 bytes at a width of 2, 16 at a width
  // of 4.
  const std::size_t entry_size = 4 * layout.integer_width;
  for (int k = 0; k < converter::kAddressTableSize; ++k) {
    const converter::StoredAddress& a = fields.address_table[k];
    Field field;
    field.offset = converter::address_entry_offset(layout, k);
    field.name = "address_table";
    field.index = k;
    // Marks the field as an entry of the address table, so that a comparison can leave it out
    // where the address list already tells of the change.
    field.address_entry = k;
    field.value.kind = FieldValue::Kind::kAddress;
    field.value.parts[0] = a.zone;
    field.value.parts[1] = a.net;
    field.value.parts[2] = a.node;
    field.value.parts[3] = a.point;
    // Entry 0 is named the primary address even when it is empty; only the later ones can be
    // called unused.
    if (k == 0) {
      field.meaning = "primary address";
    } else if (holds_no_address(field.value)) {
      field.meaning = "unused";
    }
    // The key is the entry's stored bytes, not the decoded parts, so it takes the width of the
    // layout.
    field.comparison_key = bytes.substr(field.offset, entry_size);
    visitor.visit(field);
  }
  visitor.visit(
      reserved_field(reserved[1].offset, bytes.substr(reserved[1].offset, reserved[1].size)));
  visitor.visit(reference_field(layout.netmail_path, "netmail_path", fields.netmail_path,
                                "NetMail directory"));
  visitor.visit(reference_field(layout.netfile_path, "netfile_path", fields.netfile_path,
                                "NetFile directory"));
  visitor.visit(reference_field(layout.hold_path, "hold_path", fields.hold_path, "Hold directory"));
  visitor.visit(
      reserved_field(reserved[2].offset, bytes.substr(reserved[2].offset, reserved[2].size)));
  visitor.visit(
      reference_field(layout.system_name, "system_name", fields.system_name, "System name"));
  visitor.visit(
      reference_field(layout.sysop_name, "sysop_name", fields.sysop_name, "Sysop's name"));
  visitor.visit(
      reserved_field(reserved[3].offset, bytes.substr(reserved[3].offset, reserved[3].size)));
}

}  // namespace cvtool

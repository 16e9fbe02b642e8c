// The fields of Corvane.Prm, read through the converter's own byte map.
#include <cstdint>

#include "display_text.h"
#include "field_list.h"

namespace cvtool {

namespace {

// All four numbers are written even when they are zero, as in "1:105/42.0", so an address has one
// spelling only.
std::string address_text(const converter::StoredAddress& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) + "." +
         std::to_string(a.point);
}

std::string address_json(const converter::StoredAddress& a) {
  return "{\"zone\":" + std::to_string(a.zone) + ",\"net\":" + std::to_string(a.net) +
         ",\"node\":" + std::to_string(a.node) + ",\"point\":" + std::to_string(a.point) + "}";
}

// The value and the raw text tell only whether the reference is zero, while the JSON also keeps
// its number, for a reader who wants it. `meaning` becomes the note.
Field reference_field(std::size_t offset, const char* name, std::uint32_t reference,
                      const char* meaning) {
  Field field;
  field.offset = offset;
  field.name = name;
  // Only zero against non-zero means anything outside the run that wrote it.
  field.value = reference != 0 ? "present" : "absent";
  field.json = std::string("{\"present\":") + (reference != 0 ? "true" : "false") +
               ",\"reference\":" + std::to_string(reference) + "}";
  field.note = meaning;
  // Two present references are the same text: only the run that wrote them
  // could tell their numbers apart.
  field.raw = reference != 0 ? "present" : "absent";
  return field;
}

}  // namespace

// `bytes` must hold a whole record of `layout`: the decoder gets a bare pointer and cannot check
// the length, and substr throws when an offset lies past the end. The reserved stretches are
// offered between the named fields, so `reserved` needs at least four entries.
void control_record_fields(const converter::ControlRecordLayout& layout, std::string_view bytes,
                           FieldSink& sink) {
  const auto fields = converter::decode_control_fields(
      layout, reinterpret_cast<const unsigned char*>(bytes.data()));
  const auto reserved = converter::control_record_reserved(layout);

  // Another version changes only the note, and the rest is still decoded by the given layout.
  offer(sink, number_field(converter::kVersionOffset, "version", fields.version,
                           fields.version == converter::kControlRecordVersion
                               ? "control record version"
                               : "control record version, not 16",
                           bytes.substr(converter::kVersionOffset, 1)));
  offer(sink, reserved_field(reserved[0].offset, bytes.substr(reserved[0].offset, 1)));
  // An entry is zone, net, node and point, so it takes 8 bytes with integers of 2 bytes and 16
  // with integers of 4.
  const std::size_t entry_size = 4 * layout.integer_width;
  for (int k = 0; k < converter::kAddressTableSize; ++k) {
    const converter::StoredAddress& a = fields.address_table[k];
    Field field;
    field.offset = converter::address_entry_offset(layout, k);
    field.name = "address_table[" + std::to_string(k) + "]";
    field.value = address_text(a);
    field.json = address_json(a);
    // Entry 0 is called primary even when it is all zeros. A later entry is unused only if all
    // four numbers are zero, so 0:105/43.0 gets no note.
    if (k == 0) {
      field.note = "primary address";
    } else if (a.zone == 0 && a.net == 0 && a.node == 0 && a.point == 0) {
      field.note = "unused";
    }
    // The stored bytes themselves are kept here, unlike for the references below, whose raw text
    // is only "present" or "absent".
    field.raw = std::string(bytes.substr(field.offset, entry_size));
    offer(sink, field);
  }
  offer(sink,
        reserved_field(reserved[1].offset, bytes.substr(reserved[1].offset, reserved[1].size)));
  offer(sink, reference_field(layout.netmail_path, "netmail_path", fields.netmail_path,
                              "NetMail directory"));
  offer(sink, reference_field(layout.netfile_path, "netfile_path", fields.netfile_path,
                              "NetFile directory"));
  offer(sink, reference_field(layout.hold_path, "hold_path", fields.hold_path, "Hold directory"));
  offer(sink,
        reserved_field(reserved[2].offset, bytes.substr(reserved[2].offset, reserved[2].size)));
  offer(sink,
        reference_field(layout.system_name, "system_name", fields.system_name, "System name"));
  offer(sink, reference_field(layout.sysop_name, "sysop_name", fields.sysop_name, "Sysop's name"));
  offer(sink,
        reserved_field(reserved[3].offset, bytes.substr(reserved[3].offset, reserved[3].size)));
}

}  // namespace cvtool

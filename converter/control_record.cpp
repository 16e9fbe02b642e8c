#include "control_record.h"

namespace converter {

namespace {

// A text reference only has to tell present from absent, and the same
// configuration must always give the same file, so a present text is
// written as its field's order number in the record (1 to 5), never as a
// memory address.
enum TextReference : std::uint32_t {
  kNoText = 0,
  kNetmailPathReference = 1,
  kNetfilePathReference = 2,
  kHoldPathReference = 3,
  kSystemNameReference = 4,
  kSysopNameReference = 5,
};

std::uint32_t reference(const std::optional<std::string>& text, TextReference present) {
  return text ? present : kNoText;
}

}  // namespace

void init_control_record(ControlRecord& record) {
  record = ControlRecord{};
  record.address_table[0] = Address{1, -1, -1, 0};
}

bool finish_control_record(ControlRecord& record, Integer private_net) {
  Address& primary = record.address_table[0];
  if (primary.point != 0) {
    primary.node = primary.point;
    primary.net = private_net;
    primary.point = 0;
  }
  return primary.zone != 0 && primary.net != 0 && record.system_name && record.sysop_name &&
         record.hold_path && record.netfile_path && record.netmail_path;
}

std::vector<unsigned char> encode_control_record(const ControlRecord& record) {
  ControlRecordFields fields;
  fields.version = kControlRecordVersion;
  for (int k = 0; k < kAddressTableSize; ++k) {
    const Address& entry = record.address_table[k];
    fields.address_table[k] = {entry.zone, entry.net, entry.node, entry.point};
  }
  fields.netmail_path = reference(record.netmail_path, kNetmailPathReference);
  fields.netfile_path = reference(record.netfile_path, kNetfilePathReference);
  fields.hold_path = reference(record.hold_path, kHoldPathReference);
  fields.system_name = reference(record.system_name, kSystemNameReference);
  fields.sysop_name = reference(record.sysop_name, kSysopNameReference);
  return encode_control_fields(kControlRecordLayout, fields);
}

}  // namespace converter

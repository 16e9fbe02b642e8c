#include "converter/control_record.h"

#include "converter/config_grammar.h"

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
  // The rule is the grammar's, so that cvtool check predicts the same verdict.
  Address& primary = record.address_table[0];
  const PrimaryAddress moved = move_point_onto_private_net(
      {primary.zone, primary.net, primary.node, primary.point}, private_net);
  primary = Address{static_cast<Integer>(moved.zone), static_cast<Integer>(moved.net),
                    static_cast<Integer>(moved.node), static_cast<Integer>(moved.point)};
  return is_session_complete(moved, {.system_name = record.system_name.has_value(),
                                     .sysop_name = record.sysop_name.has_value(),
                                     .hold_path = record.hold_path.has_value(),
                                     .netfile_path = record.netfile_path.has_value(),
                                     .netmail_path = record.netmail_path.has_value()});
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

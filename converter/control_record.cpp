#include "converter/control_record.h"

#include "converter/config_grammar.h"
#include "converter/record_fields.h"

namespace converter {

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
  std::array<StoredAddress, kAddressTableSize> table;
  for (int k = 0; k < kAddressTableSize; ++k) {
    const Address& entry = record.address_table[k];
    table[k] = {entry.zone, entry.net, entry.node, entry.point};
  }
  const RecordTexts texts{.netmail_path = record.netmail_path.has_value(),
                          .netfile_path = record.netfile_path.has_value(),
                          .hold_path = record.hold_path.has_value(),
                          .system_name = record.system_name.has_value(),
                          .sysop_name = record.sysop_name.has_value()};
  return encode_control_fields(kControlRecordLayout, control_record_fields(table, texts));
}

}  // namespace converter

/*
 * Turns a run's values into the fields of the two records, before a width or byte order plays a
 * part. control_record_fields has to run first, because mail_system_fields takes its addresses
 * from that result and not from the configuration. mail_system_path_problem looks at the uncut
 * texts, since a path array holds a cut one.
 */
#include "converter/record_fields.h"

#include <cstdint>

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

// With a NetMail path and a system name alone, the five references become 1, 0, 0, 4, 0.
std::uint32_t reference(bool present, TextReference reference) {
  return present ? reference : kNoText;
}

}  // namespace

ControlRecordFields control_record_fields(
    const std::array<StoredAddress, kAddressTableSize>& address_table, const RecordTexts& texts) {
  ControlRecordFields fields;
  fields.version = kControlRecordVersion;
  fields.address_table = address_table;
  fields.netmail_path = reference(texts.netmail_path, kNetmailPathReference);
  fields.netfile_path = reference(texts.netfile_path, kNetfilePathReference);
  fields.hold_path = reference(texts.hold_path, kHoldPathReference);
  fields.system_name = reference(texts.system_name, kSystemNameReference);
  fields.sysop_name = reference(texts.sysop_name, kSysopNameReference);
  return fields;
}

MailSystemFields mail_system_fields(const ControlRecordFields& control,
                                    const std::string& netmail_path,
                                    const std::string& netfile_path) {
  MailSystemFields fields;
  // Zone and point are left behind here; entries 0 and 1 are copied whether or not the
  // configuration set them.
  fields.primary_node = control.address_table[0].node;
  fields.primary_net = control.address_table[0].net;
  fields.second_node = control.address_table[1].node;
  fields.second_net = control.address_table[1].net;
  fields.mail_path = path_array(netmail_path);
  fields.file_path = path_array(netfile_path);
  return fields;
}

std::optional<std::string> mail_system_path_problem(
    const std::optional<std::string>& netmail_path,
    const std::optional<std::string>& netfile_path) {
  const struct {
    const char* keyword;
    const std::optional<std::string>& text;
  } paths[] = {{"NetMail", netmail_path}, {"NetFile", netfile_path}};
  for (const auto& path : paths) {
    // A text of exactly the limit passes, and an absent one is skipped. The message spells out 79,
    // so it must change together with kMailSystemPathLimit.
    if (path.text && path.text->size() > kMailSystemPathLimit) {
      return std::string(path.keyword) + " directory '" + *path.text +
             "' is longer than 79 characters and cannot be stored in MAIL.SYS";
    }
  }
  return std::nullopt;
}

}  // namespace converter

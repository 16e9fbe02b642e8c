#include "converter/mail_system_record.h"

#include "converter/record_fields.h"

namespace converter {

std::optional<std::string> mail_system_path_problem(const ControlRecord& record) {
  return mail_system_path_problem(record.netmail_path, record.netfile_path);
}

void fill_mail_system_record(MailSystemRecord& mail, const ControlRecord& record) {
  mail.primary_node = record.address_table[0].node;
  mail.primary_net = record.address_table[0].net;
  mail.second_node = record.address_table[1].node;
  mail.second_net = record.address_table[1].net;
  // An absent directory becomes an empty text, encoded as 80 zero bytes.
  mail.mail_path = record.netmail_path.value_or("");
  mail.file_path = record.netfile_path.value_or("");
}

std::vector<unsigned char> encode_mail_system_record(const MailSystemRecord& mail) {
  MailSystemFields fields;
  fields.primary_node = mail.primary_node;
  fields.primary_net = mail.primary_net;
  fields.second_node = mail.second_node;
  fields.second_net = mail.second_net;
  fields.mail_path = path_array(mail.mail_path);
  fields.file_path = path_array(mail.file_path);
  return encode_mail_system_fields(kMailSystemLayout, fields);
}

}  // namespace converter

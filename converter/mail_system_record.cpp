#include "mail_system_record.h"

#include "fatal_error.h"
#include "file_replacement.h"

namespace converter {

std::optional<std::string> mail_system_path_problem(const ControlRecord& record) {
  const struct {
    const char* keyword;
    const std::optional<std::string>& text;
  } paths[] = {{"NetMail", record.netmail_path}, {"NetFile", record.netfile_path}};
  for (const auto& path : paths) {
    if (path.text && path.text->size() > kMailSystemPathLimit) {
      return std::string(path.keyword) + " directory '" + *path.text +
             "' is longer than 79 characters and cannot be stored in MAIL.SYS";
    }
  }
  return std::nullopt;
}

void fill_mail_system_record(MailSystemRecord& mail, const ControlRecord& record) {
  mail.primary_node = record.address_table[0].node;
  mail.primary_net = record.address_table[0].net;
  mail.second_node = record.address_table[1].node;
  mail.second_net = record.address_table[1].net;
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

void write_mail_system_file(platform::Disk& disk, std::FILE* out, const MailSystemRecord& mail,
                            const std::optional<std::string>& home) {
  const std::vector<unsigned char> bytes = encode_mail_system_record(mail);
  platform::FileReplacement file(disk, home.value_or("") + "Mail.Sys");
  if (!file.open()) fatal_error(out, "Could not open MAIL.SYS");
  if (!file.write(bytes.data(), bytes.size(), 1) || !file.close() || !file.commit()) {
    fatal_error(out, "Unable to write data to MAIL.SYS");
  }
  std::fputs("MAIL.SYS file successfully written\n", out);
}

}  // namespace converter

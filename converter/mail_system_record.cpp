#include "mail_system_record.h"

#include <algorithm>

#include "fatal_error.h"
#include "file_replacement.h"
#include "record_bytes.h"

namespace converter {

namespace {

// The byte map of Mail.Sys. Every byte not named here is reserved and
// written as zero: 8 (32-bit) or 6 (16-bit) bytes behind primary_node, and
// the rest of each path array behind its text's zero byte.
constexpr bool kWide = sizeof(Integer) == 4;
constexpr std::size_t kPathArraySize = 80;
constexpr std::size_t kPrimaryNodeOffset = 0;
constexpr std::size_t kMailPathOffset = kWide ? 12 : 8;
constexpr std::size_t kFilePathOffset = kMailPathOffset + kPathArraySize;
constexpr std::size_t kPrimaryNetOffset = kFilePathOffset + kPathArraySize;
constexpr std::size_t kSecondNodeOffset = kPrimaryNetOffset + sizeof(Integer);
constexpr std::size_t kSecondNetOffset = kSecondNodeOffset + sizeof(Integer);
static_assert(kSecondNetOffset + sizeof(Integer) == kMailSystemRecordSize);

void put_path(std::vector<unsigned char>& bytes, std::size_t offset, const std::string& text) {
  const std::size_t length = std::min(text.size(), kMailSystemPathLimit);
  std::copy_n(text.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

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
  std::vector<unsigned char> bytes(kMailSystemRecordSize, 0);
  put_integer(bytes, kPrimaryNodeOffset, mail.primary_node);
  put_path(bytes, kMailPathOffset, mail.mail_path);
  put_path(bytes, kFilePathOffset, mail.file_path);
  put_integer(bytes, kPrimaryNetOffset, mail.primary_net);
  put_integer(bytes, kSecondNodeOffset, mail.second_node);
  put_integer(bytes, kSecondNetOffset, mail.second_net);
  return bytes;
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

// The mail-system record that Mail.Sys holds for the mail manager: node and
// net of the first two addresses and the NetMail and NetFile directories as
// text. It is filled from the control record only after Corvane.Prm was
// written.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "converter/control_record.h"
#include "converter/mail_system_record_layout.h"
#include "platform/disk.h"

namespace converter {

struct MailSystemRecord {
  Integer primary_node = 0;
  Integer primary_net = 0;
  Integer second_node = 0;
  Integer second_net = 0;
  std::string mail_path;
  std::string file_path;
};

// This build's layout of the record.
inline constexpr const MailSystemLayout& kMailSystemLayout =
    sizeof(Integer) == 4 ? kMailSystem32 : kMailSystem16;
inline constexpr std::size_t kMailSystemRecordSize = kMailSystemLayout.size;

// The first of the NetMail and NetFile texts that is too long for Mail.Sys,
// as a message naming it and the limit; nothing when both fit.
std::optional<std::string> mail_system_path_problem(const ControlRecord& record);

// Primary node and net (after the point conversion), those of entry 1, and
// the NetMail and NetFile texts of a complete record.
void fill_mail_system_record(MailSystemRecord& mail, const ControlRecord& record);

// The record as the bytes of Mail.Sys. Texts longer than the limit are cut
// there (the driver refuses them before anything is written).
std::vector<unsigned char> encode_mail_system_record(const MailSystemRecord& mail);

}  // namespace converter

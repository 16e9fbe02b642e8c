// What a run's values put in the fields of Corvane.Prm and Mail.Sys, apart
// from any build's width: the converter encodes its records through these,
// and cvtool check builds the records the converter would write through the
// same, for either layout.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "converter/control_record_layout.h"
#include "converter/mail_system_record_layout.h"

namespace converter {

// Which of the control record's five texts are present.
struct RecordTexts {
  bool netmail_path = false;
  bool netfile_path = false;
  bool hold_path = false;
  bool system_name = false;
  bool sysop_name = false;
};

// Version 16, the address table as given, and a reference for each present
// text: the same configuration always gives the same file.
ControlRecordFields control_record_fields(
    const std::array<StoredAddress, kAddressTableSize>& address_table, const RecordTexts& texts);

// Node and net of the first two address entries (the primary one after its
// point moved onto the private net) and the NetMail and NetFile texts, empty
// when absent, each cut to what a path array holds.
MailSystemFields mail_system_fields(const ControlRecordFields& control,
                                    const std::string& netmail_path,
                                    const std::string& netfile_path);

// The first of the NetMail and NetFile texts that is too long for Mail.Sys,
// as a message naming it and the limit; nothing when both fit.
std::optional<std::string> mail_system_path_problem(const std::optional<std::string>& netmail_path,
                                                    const std::optional<std::string>& netfile_path);

}  // namespace converter

// Writes Corvane.Prm and Mail.Sys as one unit: both new files are written
// and put on the disk before either takes its name, Corvane.Prm first, so
// the mailer and the mail manager never see files of two different runs.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "converter/control_record.h"
#include "converter/mail_system_record.h"
#include "platform/disk.h"

namespace converter {

// Replaces `home` + "Corvane.Prm" and `home` + "Mail.Sys" with the encoded
// records and reports each on `out`; ends the run through fatal_error,
// with both previous files in place, on any failure. A console that lost
// lines (`out` or `err`) ends the run the same way, before anything is
// replaced.
void write_control_files(platform::Disk& disk, std::FILE* out, std::FILE* err,
                         const ControlRecord& record, const MailSystemRecord& mail,
                         const std::optional<std::string>& home);

}  // namespace converter

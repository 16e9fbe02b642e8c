#include "converter/control_files.h"

#include <vector>

#include "converter/fatal_error.h"
#include "platform/console_output.h"
#include "platform/file_replacement.h"

namespace converter {

namespace {

// The program's message, and on a line of its own the reason the file
// layer found, naming the file as the configuration does.
std::string with_reason(const char* message, const platform::FileReplacement& file,
                        const std::string& name) {
  if (file.failure_reason().empty()) return message;
  return std::string(message) + "\n" + name + ": " + file.failure_reason();
}

bool console_written(std::FILE* out, std::FILE* err) {
  const bool out_written = platform::all_written(out);
  const bool err_written = platform::all_written(err);
  return out_written && err_written;
}

}  // namespace

void write_control_files(platform::Disk& disk, std::FILE* out, std::FILE* err,
                         const ControlRecord& record, const MailSystemRecord& mail,
                         const std::optional<std::string>& home) {
  const std::vector<unsigned char> control_bytes = encode_control_record(record);
  const std::vector<unsigned char> mail_bytes = encode_mail_system_record(mail);
  const std::string control_name = home.value_or("") + "Corvane.Prm";
  const std::string mail_name = home.value_or("") + "Mail.Sys";

  platform::FileReplacement control(disk, control_name);
  platform::FileReplacement mail_system(disk, mail_name);
  // Both folders are locked before either file is written, in the order
  // every run takes them, so two runs with crossed links cannot deadlock.
  platform::FileReplacement::lock_together({&control, &mail_system});
  if (!control.open())
    fatal_error(out, with_reason("Unable to open CORVANE.PRM", control, control_name));
  // A close that fails to flush loses data just as a short write does, and
  // the previous file must stay in place then: both count as a failed write.
  if (!control.write(control_bytes.data(), control_bytes.size(), 1) || !control.close()) {
    fatal_error(out, "Could not write control file data to CORVANE.PRM");
  }
  if (!mail_system.open()) {
    fatal_error(out, with_reason("Could not open MAIL.SYS", mail_system, mail_name));
  }
  if (!mail_system.write(mail_bytes.data(), mail_bytes.size(), 1) || !mail_system.close()) {
    fatal_error(out, "Unable to write data to MAIL.SYS");
  }

  // The exit status must tell whether the files changed, so lines that
  // never reached the console fail the run while it still can.
  if (!console_written(out, err)) throw FatalError{};
  const platform::FileReplacement* failed = nullptr;
  if (!platform::FileReplacement::commit_together({&control, &mail_system}, &failed)) {
    fatal_error(out, failed == &mail_system ? "Unable to write data to MAIL.SYS"
                                            : "Could not write control file data to CORVANE.PRM");
  }
  std::fputs("Version 16 Control file successfully written\n", out);
  std::fputs("Pellmor 1.30 or above is required to use it\n\n", out);
  std::fputs("MAIL.SYS file successfully written\n", out);
}

}  // namespace converter

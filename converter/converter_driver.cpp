#include "converter/converter_driver.h"

#include "build_settings.h"
#include "converter/config_reader.h"
#include "converter/control_files.h"
#include "converter/fatal_error.h"
#include "converter/mail_system_record.h"
#include "platform/console_output.h"

namespace converter {

namespace {

void print_banner(std::FILE* err) {
  std::fputs("Corvane Control File Convertor Version 2.50", err);
  std::fprintf(err,
               "\nBuilds Corvane.Prm and Mail.Sys from the Corvane configuration (%s build)\n\n",
               build_settings::kThisBuild.build_name);
}

unsigned printable(Integer value) {
  return static_cast<build_variants::UnsignedInteger<build_settings::kThisBuild.width_bits>>(value);
}

void print_text(std::FILE* out, const char* label, const std::optional<std::string>& text) {
  if (text) std::fprintf(out, "%s%s\n", label, text->c_str());
}

// One run's state: the record, the reader's values and the home directory.
struct ConverterRun {
  ControlRecord record;
  ConfigValues values;
  std::optional<std::string> home;
  MailSystemRecord mail;
  bool files_written = false;
};

void convert(platform::Disk& disk, char** environment, std::FILE* out, std::FILE* err,
             ConverterRun& run) {
  init_control_record(run.record);
  run.home = settle_home_directory(disk, environment);

  ConfigReader reader{disk, out, run.home, run.record, run.values};
  read_config_file(reader, "Corvane.Evt");
  read_config_file(reader, "Corvane.Cfg");

  // The reader keeps private_net in this build's width.
  const bool complete =
      finish_control_record(run.record, static_cast<Integer>(run.values.private_net));
  print_summary(out, run.record);
  if (!complete) fatal_error(out, kIncompleteRecordMessage);
  // Mail.Sys cannot carry a longer directory; refuse before either file is
  // touched, so the two files never disagree.
  if (auto problem = mail_system_path_problem(run.record)) fatal_error(out, *problem);

  fill_mail_system_record(run.mail, run.record);
  write_control_files(disk, out, err, run.record, run.mail, run.home);
  run.files_written = true;
}

}  // namespace

std::optional<std::string> settle_home_directory(platform::Disk& disk, char** environment) {
  return settle_home_directory(disk, environment,
                               build_settings::kThisBuild.environment_name_ignores_case);
}

void print_summary(std::FILE* out, const ControlRecord& record) {
  print_text(out, "System: ", record.system_name);
  print_text(out, "Sysop:  ", record.sysop_name);
  // The list ends at the first entry of zone 0, as the mailer reads it.
  for (const Address& address : record.address_table) {
    if (address.zone == 0) break;
    std::fprintf(out, "Address %u:%u/%u.%u\n", printable(address.zone), printable(address.net),
                 printable(address.node), printable(address.point));
  }
  print_text(out, "Net Mailpath ", record.netmail_path);
  print_text(out, "Net Filepath ", record.netfile_path);
  std::fputs("\n", out);
}

int run_converter(platform::Disk& disk, char** environment, std::FILE* out, std::FILE* err) {
  print_banner(err);
  std::fflush(err);
  ConverterRun run;
  int status = 0;
  try {
    convert(disk, environment, out, err, run);
  } catch (const FatalError&) {
    status = kFailureExitCode;
  }
  // Lines that never reached their stream (a full disk behind a redirect)
  // make a failed run, as long as the files are unchanged: the failure
  // status always means that nothing was written. Lines lost after the
  // files were put in place cannot undo them.
  const bool out_lost = !platform::all_written(out);
  const bool err_lost = !platform::all_written(err);
  if ((out_lost || err_lost) && !run.files_written) status = kFailureExitCode;
  return status;
}

}  // namespace converter

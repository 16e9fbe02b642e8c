// cvtool check's verdict on a configuration against this build's converter:
// for every input, the converter fails exactly when check says that it
// stops, at an Include it cannot read or at the finished record. Check
// reads the files through the converter's own reading, watched line by
// line, and judges the record by the converter's own test of it. Each input
// becomes Corvane.Cfg in a scratch folder that also holds a few directories
// and a second configuration file to include; Corvane.Evt is absent. Where
// the converter writes its records, check builds the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "build_settings.h"
#include "converter/control_record.h"
#include "converter/converter_driver.h"
#include "converter/mail_system_record.h"
#include "cvtool/check/config_check.h"
#include "cvtool/check/findings.h"
#include "platform/disk.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/silencing_comment_lines.h"

namespace {

using fuzz_support::check;

std::FILE* sink = nullptr;

// Whether a line of `findings` says the converter stops. Those lines alone
// end with a quotation mark before their code: a quoted text of the
// configuration, cut short and with its control characters shown, can say
// anything but not that.
bool says_the_converter_stops(const std::string& findings) {
  std::size_t start = 0;
  for (std::size_t end; (end = findings.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = findings.substr(start, end - start);
    if (line.ends_with("\" [CV105]") && line.find(": error: Include ") != std::string::npos &&
        line.find(": the converter stops here with \"Unable to read ") != std::string::npos) {
      return true;
    }
    if (line.ends_with(" characters and cannot be stored in MAIL.SYS\" [CV190]")) return true;
    if (line ==
        "Corvane.Cfg: error: the record is incomplete: the converter stops with \"Not enough "
        "information to establish Netmail session\" [CV178]") {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_node_folder("corvane-fuzz-config-check-verdict");
  sink = fuzz_support::open_discarding_stream();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::write_all("Corvane.Cfg", data, size);
  fuzz_support::UnsyncedDisk disk;
  char* environment[] = {nullptr};
  const bool converter_fails = converter::run_converter(disk, environment, sink, sink) != 0;

  std::FILE* out = std::fopen("Findings.txt", "w");
  check(out != nullptr, "findings file not opened");
  {
    cvtool::Findings findings(out);
    cvtool::ConfigCheck run(disk, environment, build_settings::kThisBuild, findings);
    // The converter's order: Corvane.Evt (absent here), then Corvane.Cfg.
    run.check_file("Corvane.Evt");
    check(run.check_file("Corvane.Cfg"), "check could not read what the converter read");
    run.check_record("Corvane.Cfg");
    const auto records = run.records_written();
    check(converter_fails != records.has_value(), "check's word on writing differs");
    if (records) {
      const auto control =
          converter::encode_control_fields(converter::kControlRecordLayout, records->control);
      const auto mail =
          converter::encode_mail_system_fields(converter::kMailSystemLayout, records->mail);
      check(fuzz_support::read_all("Corvane.Prm") == std::string(control.begin(), control.end()),
            "check builds another Corvane.Prm");
      check(fuzz_support::read_all("Mail.Sys") == std::string(mail.begin(), mail.end()),
            "check builds another Mail.Sys");
    }
  }
  check(std::fclose(out) == 0, "findings file not written");
  // A silenced verdict is the input's own choice.
  if (fuzz_support::holds_silencing_comment(data, size)) return 0;
  check(converter_fails == says_the_converter_stops(fuzz_support::read_all("Findings.txt")),
        "check's verdict differs from the converter's");
  return 0;
}

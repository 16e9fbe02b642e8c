/*
 * Compares the two record files on disk with the records the converter would write from this run's
 * values, and can print those records instead. Both entry points start from record_files, which
 * encodes the expected bytes in the layout of the build checked and notes the size of the other
 * build's layout. A file is sorted by its size first, and its fields are compared only when that
 * size fits the build. The field comparison and the display come in through RecordInspection.
 * Files are only read here, never written.
 */
#include "cvtool/check/record_standing.h"

#include <algorithm>

#include "converter/control_record_layout.h"
#include "converter/mail_system_record_layout.h"
#include "cvtool/file_loading.h"
#include "platform/terminal_controls.h"

namespace cvtool {

namespace {

// Named in a finding before the rest are counted only.
constexpr std::size_t kDifferencesNamed = 5;

// One of the two files, in the layouts of both builds.
struct RecordFile {
  const char* name;        // "Corvane.Prm"
  std::string expected;    // the record the converter would write, in the build's layout
  std::size_t size;        // of the build's layout
  std::size_t other_size;  // of the other build's layout
};

// The one place that turns a build into the flag by which both layouts are chosen; `!sixteen` then
// stands for the other build.
bool is_sixteen_bit(const build_variants::BuildVariant& build) { return build.width_bits == 16; }

const converter::ControlRecordLayout& control_layout(bool sixteen_bit) {
  return sixteen_bit ? converter::kControlRecord16 : converter::kControlRecord32;
}

const converter::MailSystemLayout& mail_layout(bool sixteen_bit) {
  return sixteen_bit ? converter::kMailSystem16 : converter::kMailSystem32;
}

// Copies by range, so zero bytes inside a record are kept and the size stays that of the layout.
std::string as_text(const std::vector<unsigned char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::vector<RecordFile> record_files(const ConfigCheck::RecordsWritten& records,
                                     const build_variants::BuildVariant& build) {
  const bool sixteen = is_sixteen_bit(build);
  const converter::ControlRecordLayout& control = control_layout(sixteen);
  const converter::MailSystemLayout& mail = mail_layout(sixteen);
  // Only the build's own layout is encoded; of the other one the size is enough, to recognise a
  // file that belongs to it.
  return {{"Corvane.Prm", as_text(converter::encode_control_fields(control, records.control)),
           control.size, control_layout(!sixteen).size},
          {"Mail.Sys", as_text(converter::encode_mail_system_fields(mail, records.mail)), mail.size,
           mail_layout(!sixteen).size}};
}

// `differences` turn the file into what the converter would write now.
std::string out_of_date(const std::vector<std::string>& differences) {
  // The number counts all differences, though at most kDifferencesNamed are spelled out: with
  // seven, the text says "7 differences", names five and ends the list in "; ...".
  std::string why = "out of date: " + std::to_string(differences.size()) +
                    (differences.size() == 1 ? " difference" : " differences") +
                    " from what the converter would write now (";
  for (std::size_t i = 0; i < differences.size() && i < kDifferencesNamed; ++i) {
    if (i > 0) why += "; ";
    why += differences[i];
  }
  if (differences.size() > kDifferencesNamed) why += "; ...";
  return why + "); --print shows that record";
}

std::string other_layout(const build_variants::BuildVariant& build) {
  const bool sixteen = is_sixteen_bit(build);
  // The layout's name is taken from the control record for either file, Mail.Sys included.
  const std::string layout = control_layout(!sixteen).name;
  // The advice is the switch that selects the other build: when the 16-bit build is checked, the
  // file has the 32-bit layout and the user is told to leave out --16.
  return "a record of the " + layout + " layout, not of the " + build.build_name +
         " build checked; check " + (sixteen ? "without --16" : "with --16") + " to compare it";
}

std::string neither_layout(const RecordFile& file, std::size_t size) {
  // The larger size is put first whichever build is checked, so the same file gives the same
  // sentence with and without --16.
  return std::to_string(size) + " bytes, a record of neither layout (" +
         std::to_string(std::max(file.size, file.other_size)) + " or " +
         std::to_string(std::min(file.size, file.other_size)) +
         " bytes): the converter would replace it";
}

}  // namespace

void report_record_standing(platform::Disk& disk, const std::optional<std::string>& home,
                            const ConfigCheck::RecordsWritten& records,
                            const build_variants::BuildVariant& build,
                            const RecordInspection& inspection, Findings& findings,
                            const VerdictOutput& verdict) {
  for (const RecordFile& file : record_files(records, build)) {
    // The folder is put straight before the name with nothing between, so `home` must bring its
    // own separator at the end. Without a home the bare name is used.
    const std::string path = home.value_or("") + file.name;
    // Asked before loading, because a missing file is no finding: the converter would simply
    // create it. Any other failure to read is reported below.
    if (disk.path_kind(path.c_str()) == platform::PathKind::kMissing) {
      verdict.line(path + ": missing; the converter would write it");
      continue;
    }
    const LoadedFile loaded = load_file(disk, path);
    // A file that cannot be read shares the finding code of one with an odd size; the loader's
    // problem text tells them apart.
    if (!loaded.bytes) {
      findings.report(FindingCode::kRecordOfNeitherLayout, path,
                      loaded.problem + ": not compared with what the converter would write");
      continue;
    }
    const std::string& found = *loaded.bytes;
    // Size alone decides the layout, which rests on the two layouts of a record having different
    // sizes. If they were equal, this branch would take up-to-date files as well.
    if (found.size() == file.other_size) {
      findings.report(FindingCode::kRecordOfOtherLayout, path, other_layout(build));
    } else if (found.size() != file.size) {
      findings.report(FindingCode::kRecordOfNeitherLayout, path,
                      neither_layout(file, found.size()));
    } else if (const std::vector<std::string> differing =
                   inspection.differences(found, file.expected);
               !differing.empty()) {
      // Reached only when the sizes agree, as the comparison expects two records of one layout.
      // The file is passed first and the expected record second, so each difference reads as a
      // step from what is there to what would be written.
      findings.report(FindingCode::kRecordOutOfDate, path, out_of_date(differing));
    } else {
      verdict.line(path + ": up to date");
    }
  }
}

void print_records(platform::Disk& disk, const std::optional<std::string>& home,
                   const ConfigCheck::RecordsWritten& records,
                   const build_variants::BuildVariant& build, const RecordInspection& inspection,
                   std::FILE* out) {
  // Shows the expected records, not the files: the path serves only as a heading, and a missing or
  // outdated file changes nothing here.
  for (const RecordFile& file : record_files(records, build)) {
    inspection.show(home.value_or("") + file.name, file.expected, out);
    std::fputc('\n', out);
  }
  // The texts are held by reference, so the table must not outlive `records`.
  const struct {
    const char* keyword;
    const std::string& text;
  } directories[] = {{"Hold", records.hold_path},
                     {"NetFile", records.netfile_path},
                     {"NetMail", records.netmail_path}};
  for (const auto& directory : directories) {
    // The result is empty when the text leads to no folder on this host; the line is then still
    // printed and says so.
    const std::optional<std::string> host = disk.host_name(directory.text.c_str());
    std::string line = std::string(directory.keyword) + " " + directory.text;
    line += host ? " is the host folder " + *host : std::string(" names no folder on this host");
    // The whole line is escaped, since both the configured text and the host's folder name may
    // hold control characters. The closing line feed is added afterwards so that it is not part of
    // what gets escaped.
    const std::string shown = platform::escape_terminal_controls(line) + "\n";
    std::fputs(shown.c_str(), out);
  }
}

}  // namespace cvtool

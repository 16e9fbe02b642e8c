#include "cvtool/check/check_command.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cvtool/check/config_check.h"
#include "cvtool/check/language_check.h"
#include "cvtool/check/record_standing.h"
#include "cvtool/check/source_kind.h"
#include "cvtool/check/translation_check.h"
#include "cvtool/check/verdict_output.h"
#include "cvtool/command_line.h"
#include "cvtool/error_output.h"
#include "cvtool/exit_status.h"
#include "platform/terminal_controls.h"

namespace cvtool {

namespace {

struct CheckOptions {
  bool sixteen_bit = false;
  bool every_passed_line = false;
  SourceKind kind = SourceKind::kUnknown;  // kUnknown: told apart by content
  std::optional<std::string> reference;    // the files are translations of it
  bool statistics = false;
  bool untranslated = false;
  // The least severity that makes the exit status 1.
  Severity fail_on = Severity::kWarning;
  FindingFormat format = FindingFormat::kText;
  bool quiet = false;          // no verdict line that says all is well
  bool print_records = false;  // the records the converter would write
  std::vector<std::string> files;
};

// The format of that name, as --format gives it.
FindingFormat format_named(const std::string& name) {
  if (name == "gcc") return FindingFormat::kGcc;
  if (name == "json") return FindingFormat::kJson;
  if (name == "sarif") return FindingFormat::kSarif;
  return FindingFormat::kText;
}

// The current folder as the system names it; empty when it cannot say.
std::string current_folder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

// The severity of that name, as --fail-on gives it: the option table holds
// the value to the names.
Severity severity_named(const std::string& name) {
  if (name == severity_name(Severity::kError)) return Severity::kError;
  if (name == severity_name(Severity::kNote)) return Severity::kNote;
  return Severity::kWarning;
}

std::optional<CheckOptions> parse_options(int argc, char** argv, std::FILE* err) {
  std::optional<CommandLine> line = parse_command_line(Verb::kCheck, argc, argv, err);
  if (!line) return std::nullopt;
  CheckOptions options;
  options.sixteen_bit = line->has(Option::kSixteenBit);
  options.every_passed_line = line->has(Option::kAll);
  if (line->has(Option::kConfig)) options.kind = SourceKind::kConfiguration;
  if (line->has(Option::kLanguage)) options.kind = SourceKind::kLanguageSource;
  if (line->has(Option::kReference)) options.reference = line->value(Option::kReference);
  options.statistics = line->has(Option::kStatistics);
  options.untranslated = line->has(Option::kUntranslated);
  if (line->has(Option::kFailOn)) options.fail_on = severity_named(line->value(Option::kFailOn));
  if (line->has(Option::kFormat)) options.format = format_named(line->value(Option::kFormat));
  options.quiet = line->has(Option::kQuiet);
  options.print_records = line->has(Option::kPrint);
  options.files = std::move(line->files);

  // With no file, the converter's own configuration files are checked, so
  // a translation or a language source has to be named.
  if (options.files.empty() && (options.reference || options.kind == SourceKind::kLanguageSource)) {
    usage_error(err, Verb::kCheck, "no file named");
    return std::nullopt;
  }
  // Standard output holds the one document alone.
  if (options.statistics && !prints_lines(options.format)) {
    usage_error(err, Verb::kCheck,
                "--statistics does not go with --format=" + line->value(Option::kFormat));
    return std::nullopt;
  }
  // The records are shown beside the findings' lines of the text form only.
  if (options.print_records && options.format != FindingFormat::kText) {
    usage_error(err, Verb::kCheck,
                "--print does not go with --format=" + line->value(Option::kFormat));
    return std::nullopt;
  }
  return options;
}

// Nothing when the file cannot be read.
std::optional<SourceKind> kind_of(platform::Disk& disk, const std::string& file) {
  // The converter's own two files are configurations whatever they hold:
  // an event file may hold no line that the converter reads.
  if (is_configuration_name(file)) return SourceKind::kConfiguration;
  SourceKindTally tally;
  if (!read_chunks(disk, file, converter::kReadLimit,
                   [&](const TextChunk& chunk) { tally.count(chunk); })) {
    return std::nullopt;
  }
  return tally.kind();
}

// The files the converter would read here, in its order: Corvane.Evt when
// present (the converter passes over a missing one), then Corvane.Cfg.
// Nothing when Corvane.Cfg is not there.
std::optional<std::vector<std::string>> files_read_here(platform::Disk& disk,
                                                        const std::optional<std::string>& home) {
  const std::string folder = home.value_or("");
  const std::string configuration = folder + "Corvane.Cfg";
  if (disk.path_kind(configuration.c_str()) == platform::PathKind::kMissing) return std::nullopt;
  std::vector<std::string> files;
  if (disk.path_kind((folder + "Corvane.Evt").c_str()) == platform::PathKind::kFile) {
    files.push_back(folder + "Corvane.Evt");
  }
  files.push_back(configuration);
  return files;
}

// files_read_here, after saying where Corvane.Cfg was looked for when it is
// in neither folder.
std::optional<std::vector<std::string>> node_files(platform::Disk& disk,
                                                   const std::optional<std::string>& home,
                                                   std::FILE* out, std::FILE* err) {
  std::optional<std::vector<std::string>> files = files_read_here(disk, home);
  if (!files) {
    print_error(out, err, "Corvane.Cfg",
                home ? "neither in the current folder nor in " + *home + " (CORVANE)"
                     : "not in the current folder, and CORVANE names no other");
  }
  return files;
}

// Whether two names stand for one existing file.
bool same_file(platform::Disk& disk, const std::string& a, const std::string& b) {
  const std::optional<std::string> a_host = disk.host_name(a.c_str());
  const std::optional<std::string> b_host = disk.host_name(b.c_str());
  if (!a_host || !b_host) return false;
  const platform::FileStatus a_status = disk.host_file_status(a_host->c_str());
  const platform::FileStatus b_status = disk.host_file_status(b_host->c_str());
  return a_status.kind == platform::PathKind::kFile && b_status.kind == a_status.kind &&
         a_status.device == b_status.device && a_status.inode == b_status.inode;
}

// Whether the files named are those the converter would read here, in its
// order, each under any name of the same file: only then are the records
// beside them what this run gives.
bool names_files_read_here(platform::Disk& disk, const std::optional<std::string>& home,
                           const std::vector<std::string>& named) {
  const std::optional<std::vector<std::string>> here = files_read_here(disk, home);
  if (!here || here->size() != named.size()) return false;
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (!same_file(disk, (*here)[i], named[i])) return false;
  }
  return true;
}

// After a check of configurations that found nothing to stop the converter:
// what it would write, and, for the node's own files, how the records
// beside them stand; with --print, the records themselves.
void report_verdict(platform::Disk& disk, const ConfigCheck& configuration,
                    const std::string& last_configuration, bool node_run,
                    const CheckOptions& options, const build_variants::BuildVariant& build,
                    const RecordInspection& inspection, Findings& findings, std::FILE* out) {
  // Only the text form has room for lines besides the findings.
  const VerdictOutput verdict(options.format == FindingFormat::kText ? out : nullptr,
                              options.quiet);
  const std::optional<ConfigCheck::RecordsWritten> records = configuration.records_written();
  if (!records) {
    if (options.print_records && verdict.printed() != nullptr) {
      const std::string line = platform::escape_terminal_controls(last_configuration) +
                               ": the converter would stop and write nothing\n";
      std::fputs(line.c_str(), verdict.printed());
    }
    return;
  }
  const std::string folder = configuration.home().value_or("");
  verdict.line(last_configuration + ": the converter would write " + folder + "Corvane.Prm and " +
               folder + "Mail.Sys");
  if (node_run) {
    report_record_standing(disk, configuration.home(), *records, build, inspection, findings,
                           verdict);
  }
  if (options.print_records && verdict.printed() != nullptr) {
    print_records(disk, configuration.home(), *records, build, inspection, verdict.printed());
  }
}

// The check itself, its findings reported to `findings`; the exit status.
int check(const CheckOptions& options, platform::Disk& disk, char** environment,
          const RecordInspection& inspection, Findings& findings, std::FILE* out, std::FILE* err) {
  const build_variants::BuildVariant& build =
      options.sixteen_bit ? build_variants::kDosBuild : build_variants::kOs2Build;
  if (options.reference) {
    const bool read =
        check_translations(disk, *options.reference, options.files, build, options.statistics,
                           findings, out, err, options.untranslated);
    if (!read) return kUsageOrFileError;
    return findings.count_at_least(options.fail_on) > 0 ? kFoundSomething : kAllWell;
  }
  // The configuration files are one run of the converter: their values
  // carry over from one file to the next, as from Corvane.Evt to Corvane.Cfg.
  ConfigCheck configuration(disk, environment, build, findings, options.every_passed_line);
  std::vector<std::string> files = options.files;
  const bool node_run = files.empty() || names_files_read_here(disk, configuration.home(), files);
  if (files.empty()) {
    std::optional<std::vector<std::string>> node = node_files(disk, configuration.home(), out, err);
    if (!node) return kUsageOrFileError;
    files = std::move(*node);
  }
  std::optional<std::string> last_configuration;
  bool failed = false;
  for (const std::string& file : files) {
    const platform::PathKind path_kind = disk.path_kind(file.c_str());
    if (path_kind != platform::PathKind::kFile) {
      print_error(out, err, file,
                  path_kind == platform::PathKind::kMissing ? "no such file" : "not a file");
      failed = true;
      continue;
    }
    std::optional<SourceKind> kind = options.kind;
    if (kind == SourceKind::kUnknown) kind = kind_of(disk, file);
    bool read = false;
    switch (kind.value_or(SourceKind::kConfiguration)) {
      case SourceKind::kConfiguration: read = kind && configuration.check_file(file); break;
      case SourceKind::kLanguageSource:
        read = check_language_source(disk, file, build, findings);
        break;
      case SourceKind::kUnknown:
        print_error(out, err, file,
                    "cannot tell a configuration from a language source; give --config or "
                    "--language");
        failed = true;
        continue;
    }
    if (!kind || !read) {
      print_error(out, err, file, "cannot be read");
      failed = true;
    } else if (kind == SourceKind::kConfiguration) {
      last_configuration = file;
    }
  }
  // The verdict on the record that the run as a whole gives.
  if (last_configuration) configuration.check_record(*last_configuration);
  if (last_configuration && !failed) {
    report_verdict(disk, configuration, *last_configuration, node_run, options, build, inspection,
                   findings, out);
  }
  if (failed) return kUsageOrFileError;
  return findings.count_at_least(options.fail_on) > 0 ? kFoundSomething : kAllWell;
}

}  // namespace

int run_check(int argc, char** argv, platform::Disk& disk, char** environment,
              const RecordInspection& inspection, std::FILE* out, std::FILE* err) {
  const std::optional<CheckOptions> options = parse_options(argc, argv, err);
  if (!options) return kUsageOrFileError;
  HostPaths host_paths(disk, current_folder());
  Findings findings(out, options->format, &host_paths);
  const int status = check(*options, disk, environment, inspection, findings, out, err);
  // A document is printed whatever came of the check, so that standard
  // output always holds one.
  findings.finish();
  std::fflush(out);
  return status;
}

}  // namespace cvtool

/*
 * Runs the check command: reads its options, settles for each file whether it is a configuration
 * or a language source, and hands it to the matching check. With --reference the files are
 * translations instead and go to check_translations() together. The checks share one Findings
 * object, and the exit code follows from its count and from whether a file could not be read or
 * told apart. Such a file is named on `err`, and the ones behind it are still checked.
 */
#include "check_command.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "config_check.h"
#include "language_check.h"
#include "source_kind.h"
#include "translation_check.h"

namespace cvtool {

namespace {

// The exit codes. A failure outweighs findings, so kFailed may come with findings printed as well.
constexpr int kNothingFound = 0;
constexpr int kFound = 1;
constexpr int kFailed = 2;

constexpr char kUsage[] =
    "Usage: cvtool check [--16] [--all] [--config|--language] FILE...\n"
    "       cvtool check [--16] [--statistics] --reference REFERENCE TRANSLATION...\n";

struct CheckOptions {
  bool sixteen_bit = false;
  bool every_passed_line = false;
  SourceKind kind = SourceKind::kUnknown;  // kUnknown: told apart by content
  std::optional<std::string> reference;    // the files are translations of it
  bool statistics = false;
  std::vector<std::string> files;
};

// Expects argv[0] to be an argument already, not the name of a program. Whenever it returns
// nothing it has printed the usage, so the caller just gives up.
std::optional<CheckOptions> parse_options(int argc, char** argv, std::FILE* err) {
  CheckOptions options;
  bool kind_given = false;
  std::string kind_option;
  bool only_files = false;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    // A lone "-" and an empty argument are file names, and so is everything behind "--", a second
    // "--" included.
    if (only_files || argument.empty() || argument[0] != '-' || argument == "-") {
      options.files.push_back(argument);
    } else if (argument == "--") {
      only_files = true;
    } else if (argument == "--16") {
      options.sixteen_bit = true;
    } else if (argument == "--all") {
      options.every_passed_line = true;
    } else if (argument == "--reference" && !options.reference) {
      if (i + 1 == argc) {
        std::fprintf(err, "cvtool check: '--reference' names no file\n");
        std::fputs(kUsage, err);
        return std::nullopt;
      }
      // Takes the next argument as it stands, a leading dash included, and steps over it.
      options.reference = argv[++i];
    } else if (argument == "--statistics") {
      options.statistics = true;
    } else if ((argument == "--config" || argument == "--language") && !kind_given) {
      kind_given = true;
      kind_option = argument;
      options.kind =
          argument == "--config" ? SourceKind::kConfiguration : SourceKind::kLanguageSource;
    } else {
      const bool repeated = kind_given || argument == "--reference";
      std::fprintf(err, "cvtool check: %s option '%s'\n", repeated ? "unexpected" : "unknown",
                   argument.c_str());
      std::fputs(kUsage, err);
      return std::nullopt;
    }
  }
  // Tested after the loop, since options may come in any order. Just one is named, the last that
  // applies: --all and --config beside --reference give --config.
  std::string misplaced;
  if (options.reference && options.every_passed_line) misplaced = "--all";
  if (options.reference && kind_given) misplaced = kind_option;
  if (!options.reference && options.statistics) misplaced = "--statistics";
  if (!misplaced.empty()) {
    std::fprintf(err, "cvtool check: '%s' %s --reference\n", misplaced.c_str(),
                 options.reference ? "does not go with" : "goes only with");
    std::fputs(kUsage, err);
    return std::nullopt;
  }
  if (options.files.empty()) {
    std::fputs(kUsage, err);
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

}  // namespace

int run_check(int argc, char** argv, platform::Disk& disk, char** environment, std::FILE* out,
              std::FILE* err) {
  const std::optional<CheckOptions> options = parse_options(argc, argv, err);
  if (!options) return kFailed;
  const build_variants::BuildVariant config_build =
      options->sixteen_bit ? build_variants::kDosBuild : build_variants::kOs2Build;
  const build_variants::BuildVariant source_build =
      options->sixteen_bit ? build_variants::kDosBuild : build_variants::kOs2Build;

  Findings findings(out);
  if (options->reference) {
    const bool read = check_translations(disk, *options->reference, options->files,
                                         options->sixteen_bit ? 1 : 0, options->statistics,
                                         findings, out, err);
    std::fflush(out);
    if (!read) return kFailed;
    return findings.count() > 0 ? kFound : kNothingFound;
  }
  // The configuration files are one run of the converter: their values
  // carry over from one file to the next, as from Corvane.Evt to Corvane.Cfg.
  ConfigCheck configuration(disk, environment, config_build, findings, options->every_passed_line);
  std::optional<std::string> last_configuration;
  bool failed = false;
  for (const std::string& file : options->files) {
    // Asked before anything is read, so that a missing file and a folder each get a message of
    // their own.
    const platform::PathKind path_kind = disk.stat(file.c_str());
    if (path_kind != platform::PathKind::kFile) {
      std::fprintf(err, "cvtool check: %s: %s\n", file.c_str(),
                   path_kind == platform::PathKind::kMissing ? "no such file" : "not a file");
      failed = true;
      continue;
    }
    std::optional<SourceKind> kind = options->kind;
    // With --config or --language the kind is settled already, and the content is not asked.
    if (kind == SourceKind::kUnknown) kind = kind_of(disk, file);
    bool read = false;
    // A file that could not be read for its kind takes the configuration branch, where the test of
    // `kind` skips the check. `read` stays false, and the message behind the switch names the
    // file.
    switch (kind.value_or(SourceKind::kConfiguration)) {
      case SourceKind::kConfiguration: read = kind && configuration.check_file(file); break;
      case SourceKind::kLanguageSource:
        read = check_language_source(disk, file, source_build, findings);
        break;
      case SourceKind::kUnknown:
        std::fprintf(err,
                     "cvtool check: %s: cannot tell a configuration from a language source; "
                     "give --config or --language\n",
                     file.c_str());
        failed = true;
        // Belongs to the loop, not the switch: the next file is taken up, and the message for an
        // unreadable one is passed over.
        continue;
    }
    if (!kind || !read) {
      std::fprintf(err, "cvtool check: %s: cannot be read\n", file.c_str());
      failed = true;
    } else if (kind == SourceKind::kConfiguration) {
      // Only a configuration that was read counts. With a.cfg, b.src and c.cfg the record is
      // judged once, under c.cfg, or under a.cfg when c.cfg cannot be read.
      last_configuration = file;
    }
  }
  // The verdict on the record that the run as a whole gives.
  if (last_configuration) configuration.check_record(*last_configuration);
  std::fflush(out);
  if (failed) return kFailed;
  return findings.count() > 0 ? kFound : kNothingFound;
}

}  // namespace cvtool

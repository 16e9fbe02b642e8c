#include "cvtool/command_line.h"

#include <string>

#include "cvtool/error_output.h"
#include "cvtool/exit_status.h"

namespace cvtool {

namespace {

constexpr unsigned bit(Verb verb) { return 1U << static_cast<unsigned>(verb); }

struct OptionRule {
  Option option;
  const char* name;
  bool takes_value;
  unsigned verbs;  // bit(verb) for each verb that takes it
  int group;       // options of one group other than 0 exclude each other, and go once
};

constexpr int kNoGroup = 0;
constexpr int kSourceKindGroup = 1;

constexpr OptionRule kOptions[] = {
    {Option::kJson, "--json", false, bit(Verb::kShow) | bit(Verb::kDiff), kNoGroup},
    {Option::kOutput, "-o", true, bit(Verb::kDecompile), kNoGroup},
    {Option::kSixteenBit, "--16", false, bit(Verb::kCheck), kNoGroup},
    {Option::kAll, "--all", false, bit(Verb::kCheck), kNoGroup},
    {Option::kConfig, "--config", false, bit(Verb::kCheck), kSourceKindGroup},
    {Option::kLanguage, "--language", false, bit(Verb::kCheck), kSourceKindGroup},
    {Option::kReference, "--reference", true, bit(Verb::kCheck), kNoGroup},
    {Option::kStatistics, "--statistics", false, bit(Verb::kCheck), kNoGroup},
};

constexpr const char* kVerbNames[] = {"show", "diff", "decompile", "check"};

const OptionRule* find_option(Verb verb, std::string_view name) {
  for (const OptionRule& rule : kOptions) {
    if ((rule.verbs & bit(verb)) != 0 && name == rule.name) return &rule;
  }
  return nullptr;
}

// The option of `group` already given, if any.
const OptionRule* given_of_group(const CommandLine& line, int group) {
  for (const OptionRule& rule : kOptions) {
    if (rule.group == group && line.has(rule.option)) return &rule;
  }
  return nullptr;
}

}  // namespace

const char kUsage[] =
    "Usage: cvtool show [--json] FILE...\n"
    "       cvtool diff [--json] FILE1 FILE2\n"
    "       cvtool decompile LANGFILE [-o SOURCE]\n"
    "       cvtool check [--16] [--all] [--config | --language] FILE...\n"
    "       cvtool check [--16] [--statistics] --reference REFERENCE TRANSLATION...\n"
    "       cvtool --help | --version\n";

std::string_view option_name(Option option) {
  for (const OptionRule& rule : kOptions) {
    if (rule.option == option) return rule.name;
  }
  return "";
}

int usage_error(std::FILE* err, std::string_view problem) {
  print_error(nullptr, err, problem);
  std::fputs(kUsage, err);
  return kUsageOrFileError;
}

int usage_error(std::FILE* err, Verb verb, std::string_view problem) {
  print_error(nullptr, err, kVerbNames[static_cast<int>(verb)], problem);
  std::fputs(kUsage, err);
  return kUsageOrFileError;
}

std::optional<CommandLine> parse_command_line(Verb verb, int argc, char** argv, std::FILE* err) {
  CommandLine line;
  bool options_done = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (options_done || argument.size() < 2 || argument[0] != '-') {
      line.files.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      options_done = true;
      continue;
    }
    const OptionRule* rule = find_option(verb, argument);
    if (rule == nullptr) {
      usage_error(err, verb, "unknown option " + std::string(argument));
      return std::nullopt;
    }
    std::optional<std::string>& given = line.given[static_cast<int>(rule->option)];
    if (rule->group != kNoGroup) {
      if (const OptionRule* earlier = given_of_group(line, rule->group)) {
        usage_error(err, verb,
                    earlier == rule ? std::string(argument) + " given twice"
                                    : std::string(argument) + " does not go with " + earlier->name);
        return std::nullopt;
      }
    }
    if (!rule->takes_value) {
      given.emplace();
      continue;
    }
    if (given) {
      usage_error(err, verb, std::string(argument) + " given twice");
      return std::nullopt;
    }
    if (i + 1 == argc) {
      usage_error(err, verb, std::string(argument) + " needs a file name");
      return std::nullopt;
    }
    given = argv[++i];
  }
  return line;
}

}  // namespace cvtool

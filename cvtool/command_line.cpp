/*
 * Turns the arguments of one verb into a CommandLine, or into an error message and no result. The
 * loop in parse_command_line looks each option up in the rule table, so what a verb accepts is
 * data there and not code here. Checks that need only the arguments read so far happen inside the
 * loop; the check of partner options waits until its end. The first problem found ends the parse,
 * and messages go out through usage_error, with a suggested spelling where exactly one name is
 * close.
 */
#include "cvtool/command_line.h"

#include <cstddef>
#include <string>
#include <vector>

#include "cvtool/error_output.h"
#include "cvtool/exit_status.h"
#include "cvtool/one_edit.h"
#include "cvtool/option_table.h"
#include "platform/ascii.h"

namespace cvtool {

using namespace option_table;

namespace {

// The match is exact and limited to the verb: an option that only another verb takes comes back as
// null, just like a misspelt one.
const OptionRule* find_option(Verb verb, std::string_view name) {
  for (const OptionRule& rule : kOptions) {
    if (takes(rule, verb) && name == rule.name) return &rule;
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

// The last option given that goes only with its partner while the partner
// is missing, or never while it is there.
const OptionRule* out_of_place(Verb verb, const CommandLine& line) {
  // The walk follows the table, not the command line: with two misplaced options, the one in the
  // later row is reported.
  const OptionRule* found = nullptr;
  for (const OptionRule& rule : kOptions) {
    if (!takes(rule, verb) || !line.has(rule.option)) continue;
    if ((rule.pairing == Pairing::kOnlyWith && !line.has(rule.partner)) ||
        (rule.pairing == Pairing::kNeverWith && line.has(rule.partner))) {
      found = &rule;
    }
  }
  return found;
}

// Whether the two are one word in another letter case ("Check", "-O"),
// which the command line takes as written.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (platform::to_lower(a[i]) != platform::to_lower(b[i])) return false;
  }
  return true;
}

// "; did you mean NAME?" for the one name of `names` that `given` is one
// edit away from, letter case ignored, or that it is in another letter
// case; nothing when none is, or more than one.
template <typename Names>
std::string suggestion(std::string_view given, const Names& names) {
  std::string_view found;
  for (const std::string_view name : names) {
    if (!one_edit_apart(given, name) && !same_ignoring_case(given, name)) continue;
    // A second match makes the hint ambiguous, so none is given. An empty `found` means no match
    // yet, which requires that no name in the list be empty.
    if (!found.empty()) return {};
    found = name;
  }
  return found.empty() ? std::string() : "; did you mean " + std::string(found) + "?";
}

// Offers only names this verb takes, so that following the hint does not lead to another unknown
// option.
std::string option_suggestion(Verb verb, std::string_view given) {
  std::vector<std::string_view> names;
  for (const OptionRule& rule : kOptions) {
    if (takes(rule, verb)) names.emplace_back(rule.name);
  }
  return suggestion(given, names);
}

// "error, warning or note".
std::string choice_list(const ValueChoices& choices) {
  std::string list;
  for (const char* const* word = choices.words; *word != nullptr; ++word) {
    // Reading word[1] stays inside the array because a null ends it. With error, warning, note:
    // before "warning" the next entry is "note", giving a comma; before "note" it is null, giving
    // " or ".
    if (word != choices.words) list += word[1] == nullptr ? " or " : ", ";
    list += *word;
  }
  return list;
}

bool is_choice(const ValueChoices& choices, std::string_view value) {
  for (const char* const* word = choices.words; *word != nullptr; ++word) {
    if (value == *word) return true;
  }
  return false;
}

}  // namespace

int unknown_verb_error(std::FILE* err, std::string_view given) {
  std::vector<std::string_view> names;
  for (const VerbRule& rule : kVerbs) names.emplace_back(rule.name);
  names.push_back(kHelpRequest);
  names.push_back(kVersionRequest);
  return usage_error(err, "unknown verb " + std::string(given) + suggestion(given, names));
}

std::optional<Verb> verb_named(std::string_view name) {
  for (const VerbRule& rule : kVerbs) {
    if (name == rule.name) return rule.verb;
  }
  return std::nullopt;
}

int usage_error(std::FILE* err, std::string_view problem) {
  print_error(nullptr, err, problem);
  std::fputs(usage_text().c_str(), err);
  return kUsageOrFileError;
}

int usage_error(std::FILE* err, Verb verb, std::string_view problem) {
  print_error(nullptr, err, verb_rule(verb).name, problem);
  std::fputs(usage_text().c_str(), err);
  return kUsageOrFileError;
}

std::optional<CommandLine> parse_command_line(Verb verb, int argc, char** argv, std::FILE* err) {
  CommandLine line;
  bool options_done = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // A lone "-" and an empty argument are shorter than two characters and so count as files, as
    // does everything after "--".
    if (options_done || argument.size() < 2 || argument[0] != '-') {
      line.files.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      options_done = true;
      continue;
    }
    // "--fail-on=error": the value stands after the name.
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
    // Without an "=" `equals` is npos and substr keeps the whole argument. Only "--" options are
    // split, so "-o=x" is looked up as it stands.
    const std::string_view name = argument.substr(0, equals);
    const OptionRule* rule = find_option(verb, name);
    if (rule == nullptr) {
      usage_error(err, verb, "unknown option " + std::string(name) + option_suggestion(verb, name));
      return std::nullopt;
    }
    if (equals != argument.npos && rule->value == nullptr) {
      usage_error(err, verb, std::string(name) + " takes no value");
      return std::nullopt;
    }
    // The slot is filled only at the end of the iteration, so the group test below sees earlier
    // arguments and not this one.
    std::optional<std::string>& given = line.given[static_cast<int>(rule->option)];
    if (rule->group != kNoGroup) {
      if (const OptionRule* earlier = given_of_group(line, rule->group)) {
        usage_error(err, verb,
                    earlier == rule ? std::string(argument) + " given twice"
                                    : std::string(argument) + " does not go with " + earlier->name);
        return std::nullopt;
      }
    }
    // An option without a value stores an empty string, which is enough for has(). Outside a group
    // it may be repeated without effect.
    if (rule->value == nullptr) {
      given.emplace();
      continue;
    }
    if (given) {
      usage_error(err, verb, std::string(name) + " given twice");
      return std::nullopt;
    }
    const ValueChoices* choices = value_choices(rule->option);
    // This must come before argv[++i] below, which would otherwise step past the last argument.
    if (equals == argument.npos && i + 1 == argc) {
      usage_error(err, verb,
                  std::string(name) + (choices ? " needs a value: " + choice_list(*choices)
                                               : std::string(" needs a file name")));
      return std::nullopt;
    }
    // The next argument is taken even if it starts with "-", and ++i keeps the loop from reading
    // it again. "--fail-on=" yields an empty value, not a missing one.
    const std::string value(equals != argument.npos ? argument.substr(equals + 1) : argv[++i]);
    if (choices && !is_choice(*choices, value)) {
      usage_error(err, verb,
                  std::string(name) + " takes " + choice_list(*choices) + ", not '" + value + "'");
      return std::nullopt;
    }
    given = value;
  }
  // Tested only now because a partner may stand later on the command line than the option that
  // depends on it.
  if (const OptionRule* rule = out_of_place(verb, line)) {
    usage_error(
        err, verb,
        std::string(rule->name) +
            (rule->pairing == Pairing::kOnlyWith ? " goes only with " : " does not go with ") +
            option_rule(rule->partner).name);
    return std::nullopt;
  }
  return line;
}

}  // namespace cvtool

// The options of every cvtool verb, described once in one table: the routine
// that reads a verb's arguments by it, and the usage and --help texts made
// from it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvtool {

enum class Verb { kShow, kDiff, kDecompile, kCheck, kMerge };

enum class Option {
  kJson,          // show, diff: JSON for scripts
  kOutput,        // decompile, merge -o SOURCE
  kSixteenBit,    // check --16
  kAll,           // check --all
  kConfig,        // check --config
  kLanguage,      // check --language
  kStatistics,    // check --statistics
  kUntranslated,  // check --untranslated
  kReference,     // check, merge --reference REFERENCE
  kFailOn,        // check --fail-on=SEVERITY
  kFormat,        // check --format=FORMAT
  kQuiet,         // check -q
  kPrint,         // check --print
  kCount
};

// The requests that stand in place of a verb.
inline constexpr std::string_view kHelpRequest = "--help";
inline constexpr std::string_view kVersionRequest = "--version";

// A verb's arguments: the options given, each with its value, and the files.
struct CommandLine {
  std::optional<std::string> given[static_cast<int>(Option::kCount)];
  std::vector<std::string> files;

  bool has(Option option) const { return given[static_cast<int>(option)].has_value(); }
  // The value of an option that takes one; only when has(option).
  const std::string& value(Option option) const { return *given[static_cast<int>(option)]; }
  // The value of an option that takes one; nothing when it is not given.
  const std::optional<std::string>& value_if_given(Option option) const {
    return given[static_cast<int>(option)];
  }
};

// Reads `argv` (the arguments after the verb) by the options of `verb`:
// "--" ends the options, "-" is a file, an option that takes a value takes
// the next argument, or what follows its "=" ("--fail-on=error"), is held to
// its choices where it has them, and goes once, as does an option of a group that allows
// one of its members; an option that goes only with another, or never, is
// held to that once all are read. Nothing, after the problem and the usage
// text went to `err`, when an argument is wrong. Whether any file is named
// is the verb's to say.
std::optional<CommandLine> parse_command_line(Verb verb, int argc, char** argv, std::FILE* err);

// The verb of that name.
std::optional<Verb> verb_named(std::string_view name);

// The usage lines of every verb, one line for each form of a verb.
std::string usage_text();
// The usage lines, then what each verb does and the exit statuses.
std::string help_text();

// Prints "cvtool: <problem>" and the usage text; returns kUsageOrFileError.
// A wrong command line is found before any result is printed.
int usage_error(std::FILE* err, std::string_view problem);
// The same for a word that is no verb, with the verb or request it is one
// edit away from, if any: "cvtool: unknown verb shwo; did you mean show?".
int unknown_verb_error(std::FILE* err, std::string_view given);
// The same for a problem with the command line of one verb: "cvtool: show: ...".
int usage_error(std::FILE* err, Verb verb, std::string_view problem);

}  // namespace cvtool

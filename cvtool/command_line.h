// The options of every cvtool verb, described once, and the one routine that
// reads a verb's arguments by them.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvtool {

enum class Verb { kShow, kDiff, kDecompile, kCheck };

enum class Option {
  kJson,        // show, diff: JSON for scripts
  kOutput,      // decompile -o SOURCE
  kSixteenBit,  // check --16
  kAll,         // check --all
  kConfig,      // check --config
  kLanguage,    // check --language
  kReference,   // check --reference REFERENCE
  kStatistics,  // check --statistics
  kCount
};

// A verb's arguments: the options given, each with its value, and the files.
struct CommandLine {
  std::optional<std::string> given[static_cast<int>(Option::kCount)];
  std::vector<std::string> files;

  bool has(Option option) const { return given[static_cast<int>(option)].has_value(); }
  // The value of an option that takes one; only when has(option).
  const std::string& value(Option option) const { return *given[static_cast<int>(option)]; }
};

// Reads `argv` (the arguments after the verb) by the options of `verb`:
// "--" ends the options, "-" is a file, an option that takes a value takes
// the next argument and goes once, as does an option of a group that allows
// one of its members. Nothing, after the problem and the usage text went to
// `err`, when an argument is wrong.
std::optional<CommandLine> parse_command_line(Verb verb, int argc, char** argv, std::FILE* err);

// The name of an option as it is typed: "--json", "-o".
std::string_view option_name(Option option);

// The usage lines of every verb.
extern const char kUsage[];

// Prints "cvtool: <problem>" and the usage text; returns kUsageOrFileError.
int usage_error(std::FILE* err, std::string_view problem);
// The same for a problem with the command line of one verb: "cvtool: show: ...".
int usage_error(std::FILE* err, Verb verb, std::string_view problem);

}  // namespace cvtool

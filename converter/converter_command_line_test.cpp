/*
 * Checks how the arguments select a run and what the two answers print. The classification is
 * tested by itself, then whole answers through a captured stream, and at the end through a stream
 * that cannot be written. The expected program and layout names follow the build settings, so the
 * same tests serve both widths.
 */
#include "converter/converter_command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "build_settings.h"
#include "tests/support/argument_list.h"
#include "tests/support/captured_stream.h"
#include "tests/support/unwritable_stream.h"

namespace converter {
namespace {

using test_support::CapturedStream;

// Spelled out and not taken from CORVANE_PROGRAM_NAME, so a wrong name set by the build makes the
// tests fail.
const std::string kProgram = build_settings::kThisBuild.width_bits == 32 ? "cfgconvp" : "cfgconv";

// The name it was started as does not matter: the build names the program.
class Arguments : public test_support::ArgumentList {
 public:
  Arguments(std::vector<std::string> arguments)
      : ArgumentList("anything-it-was-started-as", std::move(arguments)) {}
};

// Near misses such as another letter case, a value behind "=" or a longer word must still convert,
// while an exact option is found even behind arguments that mean nothing.
TEST(ConverterCommandLine, OnlyTheExactOptionsChangeTheRunAndTheFirstOfThemDecides) {
  const struct {
    std::vector<std::string> arguments;
    Request request;
  } cases[] = {
      {{}, Request::kConvert},
      {{"/y", "NODE"}, Request::kConvert},
      {{"--Help"}, Request::kConvert},
      {{"-h"}, Request::kConvert},
      {{"--help=1"}, Request::kConvert},
      {{"--versions"}, Request::kConvert},
      {{"help"}, Request::kConvert},
      {{""}, Request::kConvert},
      {{"--help"}, Request::kHelp},
      {{"--version"}, Request::kVersion},
      {{"batch", "args", "--version"}, Request::kVersion},
      {{"--help", "--version"}, Request::kHelp},
      {{"-v", "--version", "--help"}, Request::kVersion},
  };
  for (const auto& c : cases) {
    Arguments arguments(c.arguments);
    EXPECT_EQ(command_line_request(arguments.argc(), arguments.argv()), c.request)
        << testing::PrintToString(c.arguments);
  }
}

TEST(ConverterCommandLine, VersionIsOneLineNamingTheBuiltProgramAndItsLayout) {
  Arguments arguments({"--version"});
  CapturedStream out;
  // The result is an optional, so the comparison with 0 also fails when no answer was given.
  EXPECT_EQ(answer_command_line(arguments.argc(), arguments.argv(), out.get()), 0);
  EXPECT_EQ(out.text(),
            kProgram + " 2.50 (" + build_settings::kThisBuild.build_name + " layout)\n");
}

TEST(ConverterCommandLine, HelpIsTheUsageTextOfTheBuiltProgram) {
  Arguments arguments({"--help"});
  CapturedStream out;
  EXPECT_EQ(answer_command_line(arguments.argc(), arguments.argv(), out.get()), 0);
  const std::string text = out.text();
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the text begins with this line.
  EXPECT_EQ(text.rfind("Usage: " + kProgram + " [--help | --version]\n", 0), 0u) << text;
  EXPECT_NE(text.find(std::string(build_settings::kThisBuild.build_name) + " layout"),
            std::string::npos);
  EXPECT_NE(text.find("See " + kProgram + "(1)"), std::string::npos) << text;
}

TEST(ConverterCommandLine, AConversionIsLeftToTheConverter) {
  Arguments arguments({"NODE"});
  CapturedStream out;
  // nullopt is not the same as status 0: it tells the caller to go on with the conversion.
  EXPECT_EQ(answer_command_line(arguments.argc(), arguments.argv(), out.get()), std::nullopt);
  EXPECT_EQ(out.text(), "");
}

TEST(ConverterCommandLine, AnAnswerThatCannotBeWrittenFails) {
  std::FILE* full = test_support::open_unwritable_stream();
  ASSERT_NE(full, nullptr);
  for (const char* option : {"--help", "--version"}) {
    Arguments arguments({option});
    EXPECT_EQ(answer_command_line(arguments.argc(), arguments.argv(), full), 1) << option;
    // The error flag of a C stream stays set until it is cleared, so the failure of --help could
    // otherwise decide the --version case too.
    std::clearerr(full);
  }
  std::fclose(full);
}

}  // namespace
}  // namespace converter

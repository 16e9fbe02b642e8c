/*
 * Checks which command lines are answered without compiling, what is printed for them and which
 * status they give. Arguments supplies argc and argv, CapturedStream collects the output, and the
 * expected texts are put together from kThisBuild, so the same tests serve either build. The last
 * test uses a stream that refuses writes instead.
 */
#include "compiler/compiler_command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "build_settings.h"
#include "tests/support/argument_list.h"
#include "tests/support/captured_stream.h"
#include "tests/support/unwritable_stream.h"

namespace compiler {
namespace {

using test_support::CapturedStream;

// The failure code tells the builds apart: 255 gives langcompp, and the 1 of the other build gives
// langcomp.
const std::string kProgram =
    build_settings::kThisBuild.failure_exit_code == 255 ? "langcompp" : "langcomp";

// The name it was started as does not matter: the build names the program.
class Arguments : public test_support::ArgumentList {
 public:
  Arguments(std::vector<std::string> arguments)
      : ArgumentList("anything-it-was-started-as", std::move(arguments)) {}
};

TEST(CompilerCommandLine, OnlyALoneExactOptionChangesTheRun) {
  const struct {
    std::vector<std::string> arguments;
    Request request;
  } cases[] = {
      {{}, Request::kCompile},
      {{"lang.src", "out.lng"}, Request::kCompile},
      {{"--help", "out.lng"}, Request::kCompile},  // a source and an output name
      {{"--version", "--help"}, Request::kCompile},
      {{"lang.src"}, Request::kCompile},
      {{"--Help"}, Request::kCompile},
      {{"-h"}, Request::kCompile},
      {{"--version=2"}, Request::kCompile},
      {{"--help"}, Request::kHelp},
      {{"--version"}, Request::kVersion},
  };
  for (const auto& c : cases) {
    Arguments arguments(c.arguments);
    EXPECT_EQ(command_line_request(arguments.argc(), arguments.argv()), c.request)
        << testing::PrintToString(c.arguments);
  }
}

TEST(CompilerCommandLine, VersionIsOneLineNamingTheBuiltProgramAndItsLayout) {
  Arguments arguments({"--version"});
  CapturedStream out;
  EXPECT_EQ(answer_command_line(arguments.argc(), arguments.argv(), out.get()), 0);
  // In the 16-bit build this is "langcomp 2.50 (16-bit layout)" and a line feed. Comparing the
  // whole text also rules out a banner or a second line.
  EXPECT_EQ(out.text(),
            kProgram + " 2.50 (" + build_settings::kThisBuild.build_name + " layout)\n");
}

TEST(CompilerCommandLine, HelpIsTheUsageTextOfTheBuiltProgram) {
  Arguments arguments({"--help"});
  CapturedStream out;
  EXPECT_EQ(answer_command_line(arguments.argc(), arguments.argv(), out.get()), 0);
  const std::string text = out.text();
  // rfind from position 0 can match only at the very start, so a result of 0 means the text begins
  // with the usage line.
  EXPECT_EQ(text.rfind("Usage: " + kProgram + " SOURCE OUTPUT\n", 0), 0u) << text;
  EXPECT_NE(text.find(std::string("?") + build_settings::kThisBuild.platform_name),
            std::string::npos);
  EXPECT_NE(
      text.find(std::to_string(build_settings::kThisBuild.failure_exit_code) + " on any failure"),
      std::string::npos)
      << text;
}

TEST(CompilerCommandLine, ACompilationIsLeftToTheCompiler) {
  Arguments arguments({"lang.src", "out.lng"});
  CapturedStream out;
  // nullopt, unlike 0, leaves the run to the compiler, and nothing may have been printed by then.
  EXPECT_EQ(answer_command_line(arguments.argc(), arguments.argv(), out.get()), std::nullopt);
  EXPECT_EQ(out.text(), "");
}

TEST(CompilerCommandLine, AnAnswerThatCannotBeWrittenFails) {
  std::FILE* full = test_support::open_unwritable_stream();
  ASSERT_NE(full, nullptr);
  for (const char* option : {"--help", "--version"}) {
    Arguments arguments({option});
    EXPECT_EQ(answer_command_line(arguments.argc(), arguments.argv(), full),
              build_settings::kThisBuild.failure_exit_code)
        << option;
    // A stream's error flag stays set until it is cleared; without this, --version could fail
    // merely on the error that --help left behind.
    std::clearerr(full);
  }
  std::fclose(full);
}

}  // namespace
}  // namespace compiler

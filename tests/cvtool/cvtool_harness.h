// Runs the real cvtool on files that the real converters and compilers of
// both builds wrote, in fresh temporary folders.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace cvtool_e2e {

// One build of the converter and the layout it writes.
struct ConverterBuild {
  const char* program;
  const char* layout;
  int width;  // bytes of each integer field
};

inline const ConverterBuild kConverters[] = {
    {CFGCONVP_PATH, "32-bit", 4},
    {CFGCONV_PATH, "16-bit", 2},
};

inline void PrintTo(const ConverterBuild& build, std::ostream* os) { *os << build.layout; }

inline std::string layout_name(const testing::TestParamInfo<ConverterBuild>& info) {
  return info.param.width == 4 ? "Wide" : "Narrow";
}

inline const char* const kCompilers[] = {LANGCOMPP_PATH, LANGCOMP_PATH};

// The usage lines cvtool prints after a wrong command line and under --help.
inline const std::string kUsage =
    "Usage: cvtool show [--json] FILE...\n"
    "       cvtool diff [--json] FILE1 FILE2\n"
    "       cvtool decompile LANGFILE [-o SOURCE]\n"
    "       cvtool check [--16] [--all] [--config | --language] [--fail-on=SEVERITY] "
    "[--format=FORMAT] [-q] [--print] [FILE...]\n"
    "       cvtool check [--16] [--statistics] [--untranslated] --reference REFERENCE "
    "[--fail-on=SEVERITY] "
    "[--format=FORMAT] TRANSLATION...\n"
    "       cvtool merge [-o SOURCE] --reference REFERENCE TRANSLATION\n"
    "       cvtool --help | --version\n";

inline test_support::ProgramResult run_in(const std::string& folder, const std::string& program,
                                          const std::vector<std::string>& arguments) {
  test_support::ProgramRun run;
  run.program = program;
  run.arguments = arguments;
  run.working_directory = folder;
  run.environment = {{"PATH", "/usr/bin:/bin"}};
  return test_support::run_program(run);
}

class CvtoolRun {
 protected:
  test_support::ProgramResult cvtool(const std::vector<std::string>& arguments) const {
    return run_in(dir.path(), CVTOOL_PATH, arguments);
  }

  // Writes `config` as <folder>/Corvane.Cfg with the three mail directories
  // and runs `converter` there; the records land in that folder.
  void convert(const char* converter, const std::string& folder, const std::string& config) const {
    dir.make_dir(folder + "/Mail/Netmail");
    dir.make_dir(folder + "/Mail/Files");
    dir.make_dir(folder + "/Mail/Hold");
    dir.write(folder + "/Corvane.Cfg",
              "System Test Node\nSysop Test Operator\nNetMail mail/netmail/\n"
              "NetFile mail/files\nHold mail/hold\n" +
                  config);
    const auto result = run_in(dir / folder, converter, {});
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
  }

  // Compiles `source` into `output` with `compiler`.
  void compile(const char* compiler, const std::string& source, const std::string& output) const {
    dir.write("compile.src", source);
    const auto result = run_in(dir.path(), compiler, {"compile.src", output});
    ASSERT_EQ(result.exit_status, 0) << result.err;
  }

  test_support::TempDir dir;
};

inline std::string example_source() { return test_support::read_file(EXAMPLE_SOURCE); }

}  // namespace cvtool_e2e

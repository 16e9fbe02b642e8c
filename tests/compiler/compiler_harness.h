// Runs langcompp and langcomp in a fresh folder; the tests are parametrised
// over the two builds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/build_name.h"
#include "tests/support/byte_builder.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace compiler_e2e {

using test_support::Bytes;

struct Build {
  const char* name;
  const char* program;
  const char* platform;  // the name in its platform prefix
  int failure_code;
  bool is_32_bit;
};

inline const Build kBuilds[] = {
    {"langcompp", LANGCOMPP_PATH, "OS2", 255, true},
    {"langcomp", LANGCOMP_PATH, "DOS", 1, false},
};

inline void PrintTo(const Build& build, std::ostream* os) { *os << build.name; }

using test_support::build_name;

inline const std::string kBanner = "Corvane Language File Compiler Version 2.50\n";

class CompilerRun : public testing::TestWithParam<Build> {
 protected:
  // Runs the build's program in the folder with the given arguments.
  test_support::ProgramResult run(const std::vector<std::string>& arguments) {
    test_support::ProgramRun program;
    program.program = GetParam().program;
    program.arguments = arguments;
    program.working_directory = dir.path();
    program.environment = {{"PATH", "/usr/bin:/bin"}};
    return test_support::run_program(program);
  }

  // Compiles `source` from lang.src to out.lng.
  test_support::ProgramResult compile(const std::string& source) {
    dir.write("lang.src", source);
    return run({"lang.src", "out.lng"});
  }

  // The banner with the build's notice line and the empty line.
  std::string banner() const {
    return kBanner + "Made by the Corvane developers (" +
           (GetParam().is_32_bit ? "32-bit" : "16-bit") + " build)\n\n";
  }

  test_support::TempDir dir;
};

// The six progress lines of a written file.
inline std::string progress(int messages, int terminal, int unattended, int ansi, long size) {
  return "Pointer Table Elements: " + std::to_string(messages) +
         "\nTerminal Mode Remap Table Size: " + std::to_string(terminal) +
         "\nUnattended Mode Remap Table Size: " + std::to_string(unattended) +
         "\nProduct Code Table Size: 256\nANSI Translate Table Size: " + std::to_string(ansi) +
         "\nSize of complete table: " + std::to_string(size) + "\n";
}

}  // namespace compiler_e2e

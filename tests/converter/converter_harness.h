// Runs cfgconvp and cfgconv in fresh folders and states what they must
// write, byte for byte, from the file formats alone.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/build_name.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace converter_e2e {

// One build of the converter and the sizes its layout gives.
struct Build {
  const char* name;
  const char* program;
  int width;  // bytes of each integer field
  // Exact length of Corvane.Prm. The builds differ by 406 bytes, the same distance as between
  // their text offsets, so only the part before the texts depends on the width.
  std::size_t control_size;
  // Exact length of Mail.Sys, which ends right after the second net: 180 + 4 = 184 or 172 + 2 =
  // 174.
  std::size_t mail_size;
};

// GoogleTest finds this function by its name and namespace and uses it to print the parameter;
// without it a failure would show the bytes of the struct.
inline void PrintTo(const Build& build, std::ostream* os) { *os << build.name; }

// Each suite is instantiated over this array, so every test runs once for each build. The two
// sizes must agree with the offsets in control_file() and mail_system_file().
inline const Build kBuilds[] = {
    {"cfgconvp", CFGCONVP_PATH, 4, 1171, 184},
    {"cfgconv", CFGCONV_PATH, 2, 765, 174},
};

// The fields are wider than either build's integers, so a test can state 70000 or -1 and leave the
// cutting to put().
struct Addr {
  long long zone, net, node, point;
};

inline std::string build_label(const Build& build) {
  return build.width == 4 ? "32-bit" : "16-bit";
}

inline std::string banner(const Build& build) {
  return "Corvane Control File Convertor Version 2.50\n"
         "Builds Corvane.Prm and Mail.Sys from the Corvane configuration (" +
         build_label(build) + " build)\n\n";
}

inline const char kWrittenLines[] =
    "Version 16 Control file successfully written\n"
    "Pellmor 1.30 or above is required to use it\n\n"
    "MAIL.SYS file successfully written\n";

// Writes the low `width` bytes, lowest first. 70000 is 0x11170, so two bytes give 70 11, which
// reads back as 4464; -1 gives ff in every byte. The caller must keep at + width within the
// string, as the index is not checked.
inline void put(std::string& bytes, std::size_t at, long long value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes[at + i] = static_cast<char>(static_cast<unsigned long long>(value) >> (8 * i));
  }
}

// Corvane.Prm for `table` (entries from 0; the rest zero) with all five
// texts present. Present texts carry their field's order number (1 to 5).
inline std::string control_file(const Build& build, const std::vector<Addr>& table) {
  const bool wide = build.width == 4;
  std::string bytes(build.control_size, '\0');
  bytes[0] = 16;
  for (std::size_t k = 0; k < table.size(); ++k) {
    // An entry is four integers in the order zone, net, node, point. The second entry therefore
    // starts at 2 + 8 = 10 in the 16-bit build and at 2 + 16 = 18 in the 32-bit one.
    const std::size_t at = 2 + 4 * build.width * k;
    put(bytes, at, table[k].zone, build.width);
    put(bytes, at + build.width, table[k].net, build.width);
    put(bytes, at + 2 * build.width, table[k].node, build.width);
    put(bytes, at + 3 * build.width, table[k].point, build.width);
  }
  // The text fields take four bytes in both builds, unlike the integers, so the width here is
  // fixed.
  put(bytes, wide ? 922 : 516, 1, 4);  // NetMail
  put(bytes, wide ? 926 : 520, 2, 4);  // NetFile
  put(bytes, wide ? 930 : 524, 3, 4);  // Hold
  put(bytes, wide ? 950 : 544, 4, 4);  // System
  put(bytes, wide ? 954 : 548, 5, 4);  // Sysop
  return bytes;
}

// Node comes before net here, the reverse of Addr. All four are plain integers, so a swapped pair
// compiles and shows only as a failed comparison.
inline std::string mail_system_file(const Build& build, long long primary_node,
                                    long long primary_net, long long second_node,
                                    long long second_net, const std::string& mail_path,
                                    const std::string& file_path) {
  const bool wide = build.width == 4;
  std::string bytes(build.mail_size, '\0');
  put(bytes, 0, primary_node, build.width);
  // As many bytes are replaced as are put in, so the length stays mail_size and the zeros after
  // the path remain. A path must stay below 80 characters to leave its closing zero.
  bytes.replace(wide ? 12 : 8, mail_path.size(), mail_path);
  bytes.replace(wide ? 92 : 88, file_path.size(), file_path);
  put(bytes, wide ? 172 : 168, primary_net, build.width);
  put(bytes, wide ? 176 : 170, second_node, build.width);
  put(bytes, wide ? 180 : 172, second_net, build.width);
  return bytes;
}

class ConverterTest : public ::testing::TestWithParam<Build> {
 protected:
  const Build& build() const { return GetParam(); }
  bool wide() const { return build().width == 4; }

  // -1 as the summary prints it: an unsigned number of the build's width.
  std::string minus_one() const { return wide() ? "4294967295" : "65535"; }

  // An empty `folder` means the test's own directory. The exit status is returned and not checked,
  // so each test has to state the one it expects.
  test_support::ProgramResult run(std::map<std::string, std::string> environment = {},
                                  const std::string& folder = "") {
    test_support::ProgramRun program;
    program.program = build().program;
    program.working_directory = folder.empty() ? dir.path() : folder;
    program.environment = std::move(environment);
    return test_support::run_program(program);
  }

  // The three mail directories, as the configurations below name them.
  void make_mail_directories(const std::string& under = "") const {
    dir.make_dir(under + "Mail/Netmail");
    dir.make_dir(under + "Mail/Files");
    dir.make_dir(under + "Mail/Hold");
  }

  // Gives all five texts but no address. It ends with a newline, so tests can append further lines
  // directly.
  static constexpr const char* kTexts =
      "System Test Node\nSysop Test Operator\n"
      "NetMail mail/netmail/\nNetFile mail/files\nHold mail/hold\n";
  static constexpr const char* kTextLines = "System: Test Node\nSysop:  Test Operator\n";
  // How the paths of kTexts come out: words capitalised, inner slashes kept, and one closing
  // backslash whether or not the input had a slash there. Hold has no line in the summary.
  static constexpr const char* kPathLines =
      "Net Mailpath Mail/Netmail\\\nNet Filepath Mail/Files\\\n\n";

  // Fits only configurations whose last directories are those of kTexts; others call
  // mail_system_file() with their own paths.
  std::string mail_file(long long primary_node, long long primary_net, long long second_node,
                        long long second_net) const {
    return mail_system_file(build(), primary_node, primary_net, second_node, second_net,
                            "Mail/Netmail\\", "Mail/Files\\");
  }

  test_support::TempDir dir;
};

using test_support::build_name;

}  // namespace converter_e2e

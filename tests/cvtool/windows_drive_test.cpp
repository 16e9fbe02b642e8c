// The Windows cvtool given names with a real drive letter and backslashes:
// the source it decompiles replaces an existing one in another letter case,
// with the same bytes (LF lines) that every other host writes.
#include <optional>

#include "tests/cvtool/cvtool_harness.h"
#include "tests/support/mapped_drive.h"
#include "tests/support/windows_programs.h"

namespace cvtool_e2e {
namespace {

class WindowsDriveTest : public CvtoolRun, public testing::Test {};

TEST_F(WindowsDriveTest, DecompilesOverANameInAnyCaseOnADrive) {
  SKIP_UNLESS_WINDOWS_PROGRAMS();
  const test_support::MappedDrive drive(dir.path());
  compile(LANGCOMPP_PATH, example_source(), "english.lng");
  const auto reference = cvtool({"decompile", "english.lng", "-o", "reference.src"});
  ASSERT_EQ(reference.exit_status, 0) << reference.err;
  const std::string source = dir.read("reference.src");
  EXPECT_EQ(source.find('\r'), std::string::npos);

  dir.write("Back/ENGLISH.SRC", "previous");
  const auto result = cvtool(
      {"decompile", drive.name() + "\\English.Lng", "-o", drive.name() + "\\back\\english.src"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(dir.read("Back/ENGLISH.SRC"), source);
  EXPECT_EQ(dir.list("Back"), std::vector<std::string>{"ENGLISH.SRC"});
}

}  // namespace
}  // namespace cvtool_e2e

// cvtool decompile: sources that both compilers turn back into the same
// bytes, and the files it refuses without writing anything.
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"
#include "tests/support/largest_source.h"

namespace cvtool_e2e {
namespace {

class DecompileTest : public CvtoolRun, public testing::Test {
 protected:
  // Decompiles `file`, compiles the source with both compilers and expects
  // `file` back from each.
  void expect_round_trip(const std::string& file) {
    const auto result = cvtool({"decompile", file, "-o", "back.src"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    for (const char* compiler : kCompilers) {
      const auto compiled = run_in(dir.path(), compiler, {"back.src", "back.lng"});
      ASSERT_EQ(compiled.exit_status, 0) << compiled.err;
      EXPECT_EQ(dir.read("back.lng"), dir.read(file)) << compiler;
    }
  }
};

TEST_F(DecompileTest, TheExampleSourceOfEitherBuildComesBack) {
  compile(LANGCOMPP_PATH, example_source(), "os2.lng");
  compile(LANGCOMP_PATH, example_source(), "dos.lng");
  expect_round_trip("os2.lng");
  expect_round_trip("dos.lng");
}

TEST_F(DecompileTest, TheLargestSourceComesBack) {
  compile(LANGCOMPP_PATH, compiler_e2e::largest_source(), "largest.lng");
  expect_round_trip("largest.lng");
}

// Names given again, a code set back to the default, escapes that a digit
// behind them would extend, an empty and a zero-filled ANSI text.
TEST_F(DecompileTest, TrickyTablesComeBack) {
  compile(LANGCOMPP_PATH,
          "L3\nL\\x1b5\\0101\\x07b\nLa \\; b\\\\ \nL\xff\xfe\n"
          "P-1 Default\nP5 Old\nP5 New\nP6 Gone\nP6\nP0 ;kept\n"
          "A0041 \\0\\0\nA0042 \nT0 ffff\nUffff 0\n",
          "tricky.lng");
  expect_round_trip("tricky.lng");
}

TEST_F(DecompileTest, WritesTheSameSourceOnStandardOutput) {
  compile(LANGCOMPP_PATH, "L1\nLHi\\x1b\nP-1 Any\nT1 2\n", "small.lng");
  dir.write("small.src", "previous source");
  const auto to_file = cvtool({"decompile", "-o", "small.src", "small.lng"});
  EXPECT_EQ(to_file.exit_status, 0);
  const auto to_output = cvtool({"decompile", "small.lng"});
  EXPECT_EQ(to_output.exit_status, 0);
  EXPECT_EQ(to_output.out,
            "; Language source written by cvtool decompile.\n"
            "; Messages; the first line declares how many follow.\n"
            "L1\n"
            "LHi\\x1b\n"
            "; Terminal mode remaps.\n"
            "T1 2\n"
            "; Product names; the default first.\n"
            "P-1 Any\n");
  EXPECT_EQ(to_output.err, "");
  EXPECT_EQ(dir.read("small.src"), to_output.out);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"compile.src", "small.lng", "small.src"}));
}

// A file that no source gives, or no language file at all: a line that says
// why, and no source written or replaced.
TEST_F(DecompileTest, RefusesWhatNoSourceGivesAndWritesNothing) {
  compile(LANGCOMPP_PATH, "L1\nLHi\nP-1 Any\nP3 Three\n", "good.lng");
  const std::string good = dir.read("good.lng");
  std::string trailing_blank = good;
  trailing_blank[trailing_blank.size() - 6] = ' ';  // "Thre " : a 'P' line drops it
  dir.write("blank.lng", trailing_blank);
  std::string empty_message = good;
  empty_message[8] = '\0';  // "\0i\0": an empty message
  dir.write("empty.lng", empty_message);
  convert(CFGCONVP_PATH, "node", "");
  dir.make_dir("folder");
  dir.write("kept.src", "previous source");

  const struct {
    std::string file;
    int status;
    std::string message;
  } cases[] = {
      {"blank.lng", 1,
       "no source gives this file: the product name at fixup 4 ends with a blank, which no 'P' "
       "line keeps"},
      {"empty.lng", 1,
       "no source gives this file: message 0 is empty, and a source line with an empty message "
       "is no message"},
      {"node/Mail.Sys", 2, "not a compiled language file: message count 65535 is more than 1000"},
      {"missing.lng", 2, "cannot be opened"},
      {"folder", 2, "is a folder"},
  };
  for (const auto& c : cases) {
    for (const bool to_file : {false, true}) {
      std::vector<std::string> arguments = {"decompile", c.file};
      if (to_file) arguments.insert(arguments.end(), {"-o", "kept.src"});
      const auto result = cvtool(arguments);
      EXPECT_EQ(result.exit_status, c.status) << c.file;
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "cvtool: " + c.file + ": " + c.message + "\n");
      EXPECT_EQ(dir.read("kept.src"), "previous source");
    }
  }
  const auto unwritable = cvtool({"decompile", "good.lng", "-o", "no/such/folder/x.src"});
  EXPECT_EQ(unwritable.exit_status, 2);
  EXPECT_EQ(unwritable.out, "");
  EXPECT_EQ(unwritable.err, "cvtool: no/such/folder/x.src: cannot be created\n");
  // Written over the compiled file, the source would be all that is left.
  const std::string compiled = dir.read("good.lng");
  const auto over_input = cvtool({"decompile", "good.lng", "-o", "good.lng"});
  EXPECT_EQ(over_input.exit_status, 2);
  EXPECT_EQ(over_input.err, "cvtool: good.lng: cannot be created\n");
  EXPECT_EQ(dir.read("good.lng"), compiled);
}

}  // namespace
}  // namespace cvtool_e2e

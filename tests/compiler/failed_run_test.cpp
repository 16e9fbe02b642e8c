// Runs that fail: what is printed, the exit code, and that no output file
// is created or touched.
#include <string>
#include <vector>

#include "tests/compiler/compiler_harness.h"
#include "tests/support/windows_programs.h"

namespace compiler_e2e {
namespace {

using Names = std::vector<std::string>;

// Adds nothing to CompilerRun, but gives these tests a suite of their own, so that each runs once
// for every entry of kBuilds, with that entry as GetParam().
class FailedRunTest : public CompilerRun {};

TEST_P(FailedRunTest, AWrongNumberOfArgumentsGivesTheUsageLine) {
  // None, one and three names: the counts around the two that a run needs. The list of three holds
  // a usable pair, so a surplus name must not simply be dropped.
  const std::vector<std::vector<std::string>> argument_lists = {
      {}, {"lang.src"}, {"lang.src", "out.lng", "extra"}};
  for (const auto& arguments : argument_lists) {
    const auto result = run(arguments);
    EXPECT_EQ(result.exit_status, GetParam().failure_code);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, banner() + "Usage : LANGCOMP language_file_name output_file_name\n");
    EXPECT_EQ(dir.list(), Names{});
  }
}

TEST_P(FailedRunTest, ASourceThatCannotBeOpened) {
  // A folder under the source's name covers a path that exists but holds no source text, beside
  // one that does not exist at all.
  dir.make_dir("folder.src");
  for (const std::string name : {"missing.src", "folder.src"}) {
    const auto result = run({name, "out.lng"});
    EXPECT_EQ(result.exit_status, GetParam().failure_code);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, banner() + "Can not open input file " + name + "\n");
    EXPECT_EQ(dir.list(), Names{"folder.src"});
  }
}

struct Rejection {
  const char* name;
  std::string source;
  // What must follow the banner exactly; it may be more than one line.
  std::string printed;
};

TEST_P(FailedRunTest, ARejectedSourceLeavesThePreviousFileAsItWas) {
  std::string too_large = "L129\n";
  // Each text takes 249 characters and a closing zero, so 129 of them need 129 * 250 = 32250
  // bytes, where 128 would fill the 32000 exactly. The header's count is right, so only the size
  // can fail.
  for (int i = 0; i < 129; ++i) too_large += "L" + std::string(249, 'a') + "\n";
  std::string terminal, unattended;
  // One entry more than the 1024 each table holds. The lines are all alike, so repeated entries
  // must count separately.
  for (int i = 0; i < 1025; ++i) {
    terminal += "T1 2\n";
    unattended += "U1 2\n";
  }
  std::string ansi;
  // The texts alone pass the limit: 21 * 125 = 2625 bytes against 2560, while 20 * 125 = 2500.
  for (int i = 0; i < 21; ++i) ansi += "A0041 " + std::string(125, 'e') + "\n";
  std::string products;
  // Again one line tips it over: 34 * 247 = 8398 bytes of names against 8192, while 33 * 247 =
  // 8151.
  for (int code = 0; code < 34; ++code) {
    products += "P" + std::to_string(code) + " " + std::string(247, 'n') + "\n";
  }
  // A declared 1001 expects two messages, since passing the array size does not stop the count
  // from being checked as well.
  const Rejection rejections[] = {
      {"count mismatch", "L2 0\nLa\nLb\nLc\n",
       "Count of 2 lines does not match 3 lines actually read\n"},
      {"too many declared", "L1001\nLa\n",
       "Messages in file = 1001, Pointer array size = 1000\n"
       "Count of 1001 lines does not match 1 lines actually read\n"},
      {"too large", too_large, "Required memory of 32250 bytes exceeds 32000 bytes available\n"},
      {"terminal table full", terminal, "Terminal remap table exceeds its 1024 entries\n"},
      {"unattended table full", unattended, "Unattended remap table exceeds its 1024 entries\n"},
      {"ANSI table full", ansi,
       "ANSI translate entries exceed the 2560 bytes of the ANSI translate table\n"},
      {"product names full", products,
       "Product names exceed the 8192 bytes of product string memory\n"},
      {"default after a name", "P0 Alpha\nP-1 Generic\n",
       "Default product string must come once, before every product name\n"},
  };
  for (const auto& rejection : rejections) {
    const std::string name = rejection.name;
    // Written afresh for each case, so a file damaged by one rejection cannot blur the result of
    // the next.
    dir.write("out.lng", "previous file");
    const auto result = compile(rejection.source);
    EXPECT_EQ(result.exit_status, GetParam().failure_code) << name;
    EXPECT_EQ(result.out, "") << name;
    EXPECT_EQ(result.err, banner() + rejection.printed) << name;
    EXPECT_EQ(dir.read("out.lng"), "previous file") << name;
    // The list is exact, so a temporary file left behind fails the test too.
    EXPECT_EQ(dir.list(), (Names{"lang.src", "out.lng"})) << name;
  }
}

TEST_P(FailedRunTest, DeclaredCountOf65537WrapsOnlyInThe16BitBuild) {
  const auto result = compile("L65537\nLx\n");
  // In 16 bits 65537 becomes 65537 - 65536 = 1, which matches the single line and compiles. In 32
  // bits it stays whole and fails both the size and the count check.
  if (GetParam().is_32_bit) {
    EXPECT_EQ(result.exit_status, 255);
    EXPECT_EQ(result.err, banner() +
                              "Messages in file = 65537, Pointer array size = 1000\n"
                              "Count of 65537 lines does not match 1 lines actually read\n");
    EXPECT_EQ(dir.list(), Names{"lang.src"});
  } else {
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(dir.exists("out.lng"));
  }
}

TEST_P(FailedRunTest, AnOutputFileThatCannotBeOpened) {
  // An empty source is enough here, because the run must get past its input and fail on the output
  // name.
  dir.write("lang.src", "");
  dir.make_dir("folder.lng");
  for (const std::string name : {"missing/out.lng", "folder.lng"}) {
    const auto result = run({"lang.src", name});
    EXPECT_EQ(result.exit_status, GetParam().failure_code);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, banner() + "Can not open output file " + name + "\n");
    EXPECT_EQ(dir.list(), (Names{"folder.lng", "lang.src"}));
  }
}

// A name that sets the terminal's clipboard (ESC ]52 ... BEL) or starts a
// C1 control sequence (CSI in UTF-8) is shown with those bytes escaped; the
// rest of it reads as written.
TEST_P(FailedRunTest, NamesAreShownWithTheirTerminalControlsEscaped) {
  SKIP_UNLESS_POSIX_PROGRAMS("only POSIX file names hold control characters");
  dir.write("lang.src", "");
  const std::string clipboard = "\x1B]52;c;SGVsbG8=\x07";
  const std::string shown_clipboard = "\\x1B]52;c;SGVsbG8=\\x07";
  // The second source name is split into two literals because a hex escape takes every hex digit
  // after it, and would swallow the 2 of "2J".
  const struct {
    std::string source, output, message;
  } cases[] = {
      {clipboard + ".src", "out.lng", "Can not open input file " + shown_clipboard + ".src\n"},
      {"a\xC2\x9B"
       "2J.src",
       "out.lng", "Can not open input file a\\xC2\\x9B2J.src\n"},
      {"lang.src", "missing/" + clipboard + ".lng",
       "Can not open output file missing/" + shown_clipboard + ".lng\n"},
  };
  for (const auto& c : cases) {
    const auto result = run({c.source, c.output});
    EXPECT_EQ(result.exit_status, GetParam().failure_code);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, banner() + c.message);
    EXPECT_EQ(dir.list(), Names{"lang.src"});
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, FailedRunTest, testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace compiler_e2e

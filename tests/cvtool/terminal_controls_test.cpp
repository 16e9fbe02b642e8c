// Names and texts from outside in cvtool's own lines: a file name that
// sets the terminal's clipboard (ESC ]52 ... BEL) or a message holding a C1
// control in UTF-8 reaches the terminal with those bytes escaped, in every
// verb, whichever build wrote the file.
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"
#include "tests/support/windows_programs.h"

namespace cvtool_e2e {
namespace {

const std::string kClipboard = "\x1B]52;c;SGVsbG8=\x07";
const std::string kShownClipboard = "\\x1B]52;c;SGVsbG8=\\x07";

// Whether `text` holds a byte a terminal would act on.
bool holds_control(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
    if (byte == 0xC2 && at + 1 < text.size() && (text[at + 1] & 0xE0) == 0x80) return true;
  }
  return false;
}

class TerminalControlsTest : public CvtoolRun, public testing::TestWithParam<ConverterBuild> {};

TEST_P(TerminalControlsTest, FileNamesAreShownEscapedByEveryVerb) {
  SKIP_UNLESS_POSIX_PROGRAMS("only POSIX file names hold control characters");
  convert(GetParam().program, "node", "Address 2:250/100\n");
  const std::string record = kClipboard + ".prm";
  dir.write(record, dir.read("node/Corvane.Prm"));
  compile(LANGCOMPP_PATH, "", "empty.lng");
  dir.write(kClipboard + ".cfg", "Sysopp\n");
  dir.write("reference.src", "L1\nLOne\n");
  dir.write(kClipboard + ".src", "L1\nLOne\n");
  const std::string layout = GetParam().layout;
  const struct {
    std::vector<std::string> arguments;
    std::string out;  // the start of it
    std::string err;
  } cases[] = {
      {{"show", record}, kShownClipboard + ".prm: Corvane.Prm, " + layout + " layout, ", ""},
      {{"show", kClipboard + ".lng"},
       "",
       "cvtool: " + kShownClipboard + ".lng: cannot be opened\n"},
      {{"diff", record, "empty.lng"},
       "",
       "cvtool: " + kShownClipboard + ".prm is a Corvane.Prm in the " + layout +
           " layout and empty.lng a compiled language file; only files of one kind and layout "
           "compare\n"},
      {{"check", "--config", kClipboard + ".cfg"}, kShownClipboard + ".cfg:1: ", ""},
      {{"check", kClipboard + ".evt"}, "", "cvtool: " + kShownClipboard + ".evt: no such file\n"},
      {{"check", "--statistics", "--reference", "reference.src", kClipboard + ".src"},
       kShownClipboard +
           ".src: 1 messages, 1 identical to the reference's (likely not yet translated), 0 with "
           "findings\n",
       ""},
      {{"check", "--reference", kClipboard + ".ref", "reference.src"},
       "",
       "cvtool: " + kShownClipboard + ".ref: no such file\n"},
      {{"decompile", "empty.lng", "-o", "missing/" + kClipboard + ".src"},
       "",
       "cvtool: missing/" + kShownClipboard + ".src: cannot be created\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const auto result = cvtool(c.arguments);
    EXPECT_EQ(result.out.substr(0, c.out.size()), c.out);
    EXPECT_FALSE(holds_control(result.out)) << result.out;
    EXPECT_EQ(result.err, c.err);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TerminalControlsTest, testing::ValuesIn(kConverters),
                         layout_name);

class OutsideTextTest : public CvtoolRun, public testing::Test {};

// An argument that is no option is named as typed, but for its controls.
TEST_F(OutsideTextTest, AnUnknownOptionIsShownEscaped) {
  // Windows hands a program its arguments through its code page, which
  // changes the bytes of a UTF-8 control before the program sees them.
  SKIP_UNLESS_POSIX_PROGRAMS("arguments as the bytes typed");
  const auto result = cvtool({"show",
                              "--\x1B[2J\xC2\x9B"
                              "2J",
                              "x"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
            "cvtool: show: unknown option --\\x1B[2J\\xC2\\x9B2J\n");
}

// A message with ESC and a C1 CSI in UTF-8: decompile writes both as
// escapes that both compilers turn back into the same bytes.
TEST_F(OutsideTextTest, DecompiledMessagesShowTheirControlsAsEscapes) {
  for (const char* compiler : kCompilers) {
    SCOPED_TRACE(compiler);
    compile(compiler, "L1\nL\\x1b[31mred\\xc2\\x9bK\n", "controls.lng");
    const auto result = cvtool({"decompile", "controls.lng"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_FALSE(holds_control(result.out)) << result.out;
    EXPECT_NE(result.out.find("\\xc2\\x9bK"), std::string::npos) << result.out;
    dir.write("back.src", result.out);
    for (const char* again : kCompilers) {
      ASSERT_EQ(run_in(dir.path(), again, {"back.src", "back.lng"}).exit_status, 0);
      EXPECT_EQ(dir.read("back.lng"), dir.read("controls.lng")) << again;
    }
  }
}

}  // namespace
}  // namespace cvtool_e2e

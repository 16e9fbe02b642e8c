// cvtool merge: translations brought up to their reference, on standard
// output, through -o and in place; every merged source compiled by both
// compilers and checked against its reference.
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"

namespace cvtool_e2e {
namespace {

// The example translation, its last two messages not yet there.
std::string older_translation() {
  std::string source = test_support::read_file(EXAMPLE_TRANSLATION);
  const auto cut = [&](const std::string& line) {
    const std::size_t at = source.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    source.erase(at, line.size());
  };
  cut("LDatei %s empfangen\\x07\\n\n");
  cut("LTsch\\x81ss\\b\n");
  source.replace(source.find("L9 messages"), 2, "L7");
  return source;
}

// What the merge of older_translation() is: the two messages taken from the
// reference behind the last one translated, the count set.
std::string merged_older_translation() {
  std::string source = test_support::read_file(EXAMPLE_TRANSLATION);
  source.replace(source.find("LDatei %s empfangen\\x07\\n\n"),
                 std::string("LDatei %s empfangen\\x07\\n\nLTsch\\x81ss\\b\n").size(),
                 "; cvtool merge: new, untranslated (reference line 23)\n"
                 "LFile %s received\\x07\\n\n"
                 "; cvtool merge: new, untranslated (reference line 24)\n"
                 "LBye\\b\n");
  return source;
}

class MergeTest : public CvtoolRun, public testing::Test {
 protected:
  void SetUp() override {
    dir.write("english.src", example_source());
    dir.write("old.src", older_translation());
  }

  // Both compilers take `name`, and check --reference of it finds nothing;
  // `identical` of its messages are the reference's own.
  void expect_compiled_and_checked(const std::string& reference, const std::string& name,
                                   int identical) const {
    for (const char* compiler : kCompilers) {
      const auto compiled = run_in(dir.path(), compiler, {name, "merged.lng"});
      EXPECT_EQ(compiled.exit_status, 0) << compiler << "\n" << compiled.err;
    }
    for (const bool sixteen : {false, true}) {
      std::vector<std::string> arguments = {"check", "--statistics", "--reference", reference,
                                            name};
      if (sixteen) arguments.insert(arguments.begin() + 1, "--16");
      const auto checked = cvtool(arguments);
      EXPECT_EQ(checked.exit_status, 0) << checked.out;
      EXPECT_NE(checked.out.find(" " + std::to_string(identical) + " identical"), std::string::npos)
          << checked.out;
      EXPECT_EQ(checked.err, "");
    }
  }
};

TEST_F(MergeTest, OnStandardOutputThroughOutputAndInPlace) {
  const std::string merged = merged_older_translation();
  const auto shown = cvtool({"merge", "--reference", "english.src", "old.src"});
  EXPECT_EQ(shown.exit_status, 0);
  EXPECT_EQ(shown.out, merged);
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(dir.read("old.src"), older_translation());  // only read

  const auto written = cvtool({"merge", "-o", "new.src", "--reference", "english.src", "old.src"});
  EXPECT_EQ(written.exit_status, 0);
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(dir.read("new.src"), merged);

  const auto in_place = cvtool({"merge", "--reference", "english.src", "old.src", "-o", "old.src"});
  EXPECT_EQ(in_place.exit_status, 0);
  EXPECT_EQ(in_place.out, "");
  EXPECT_EQ(in_place.err, "");
  EXPECT_EQ(dir.read("old.src"), merged);
  expect_compiled_and_checked("english.src", "old.src", 3);

  // Once merged, a merge changes nothing.
  const auto again = cvtool({"merge", "--reference", "english.src", "old.src"});
  EXPECT_EQ(again.exit_status, 0);
  EXPECT_EQ(again.out, merged);
  EXPECT_EQ(dir.read("english.src"), example_source());
}

// The older example translation: the reference has since gained a message
// in the middle and lost the one before it. The lost one stays in a comment
// at its place, the gained one is taken behind the message it follows, and
// every message after them stands under the reference's number again.
TEST_F(MergeTest, GainedInTheMiddleOfTheExampleTranslation) {
  const std::string older = test_support::read_file(EXAMPLE_OLDER_TRANSLATION);
  dir.write("alt.src", older);
  std::string merged = older;
  const std::string lost = "LLeitung besetzt (%d Versuche)\\n\n";
  const std::string before_gained = "LNo carrier\\n\n";
  merged.replace(merged.find(lost), lost.size(),
                 "; cvtool merge: dropped, no longer in the reference: " + lost);
  merged.insert(merged.find(before_gained) + before_gained.size(),
                "; cvtool merge: new, untranslated (reference line 22)\n"
                "LMail for %s\\; please wait\\n\n");

  const auto result = cvtool({"merge", "--reference", "english.src", "alt.src", "-o", "alt.src"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir.read("alt.src"), merged);
  expect_compiled_and_checked("english.src", "alt.src", 2);

  // Compiled, its messages stand where the reference's do.
  for (const char* compiler : kCompilers) {
    ASSERT_EQ(run_in(dir.path(), compiler, {"english.src", "english.lng"}).exit_status, 0);
    ASSERT_EQ(run_in(dir.path(), compiler, {"alt.src", "alt.lng"}).exit_status, 0);
    const auto compiled = cvtool({"check", "--reference", "english.lng", "alt.lng"});
    EXPECT_EQ(compiled.exit_status, 0) << compiler << "\n" << compiled.out;
    EXPECT_EQ(compiled.out, "") << compiler;
  }
}

// Platform messages gained and dropped at the end of the messages, in a
// translation with CR LF line ends, which the merged lines keep.
TEST_F(MergeTest, PlatformMessagesGainedAndDropped) {
  const struct {
    const char* name;
    const char* reference;
    const char* translation;
    const char* merged;
  } cases[] = {
      {"gained", "L3\nLOne %s\\n\nLTwo %d\\n\n?OS2LOS/2 three %u\\n\n?DOSLDOS three %u\\n\n",
       "; Deutsch\r\nL2\r\nLEins %s\\n\r\nLZwei %d\\n\r\n;\r\nP0 Corvane\r\n",
       "; Deutsch\r\nL3\r\nLEins %s\\n\r\nLZwei %d\\n\r\n"
       "; cvtool merge: new, untranslated (reference line 4)\r\n?OS2LOS/2 three %u\\n\r\n"
       "; cvtool merge: new, untranslated (reference line 5)\r\n?DOSLDOS three %u\\n\r\n"
       ";\r\nP0 Corvane\r\n"},
      {"dropped", "L2\nLOne %s\\n\nLTwo %d\\n\n",
       "L3\r\nLEins %s\\n\r\nLZwei %d\\n\r\n?OS2LNur OS/2 %ld\\n\r\n?DOSLNur DOS %ld\\n\r\n"
       "T1b 2d00\r\n",
       "L2\r\nLEins %s\\n\r\nLZwei %d\\n\r\n"
       "; cvtool merge: dropped, no longer in the reference: ?OS2LNur OS/2 %ld\\n\r\n"
       "; cvtool merge: dropped, no longer in the reference: ?DOSLNur DOS %ld\\n\r\n"
       "T1b 2d00\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("reference.src", c.reference);
    dir.write("translation.src", c.translation);
    const auto result =
        cvtool({"merge", "--reference", "reference.src", "translation.src", "-o", "merged.src"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.read("merged.src"), c.merged);
    expect_compiled_and_checked("reference.src", "merged.src",
                                std::string(c.name) == "gained" ? 1 : 0);
  }
}

// A translation with a line longer than a source line holds, zero bytes and
// a message dropped behind them: nothing is lost, and the result compiles.
TEST_F(MergeTest, LongLinesAndZeroBytesStaySafe) {
  const std::string long_line = "LEin langer Text " + std::string(300, 'x') + "\n";
  dir.write("reference.src", "L1\nLOne %s\n");
  dir.write("translation.src", "L2\nLEins %s\n" + std::string("; zero\0byte\n", 12) + long_line);
  const auto result = cvtool({"merge", "--reference", "reference.src", "translation.src"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.substr(0, result.out.find(";", result.out.find("zero") + 1)),
            "L1\nLEins %s\n" + std::string("; zero\0byte\n", 12));
  dir.write("merged.src", result.out);
  expect_compiled_and_checked("reference.src", "merged.src", 0);
  std::string kept;  // the long line, out of its comments
  for (std::size_t at = result.out.find("; cvtool merge"); at < result.out.size();) {
    const std::size_t end = result.out.find('\n', at);
    const std::string line = result.out.substr(at, end - at);
    EXPECT_LE(line.size(), 252U);
    kept += line.substr(kept.empty() ? line.find(": L") + 2 : 1);
    at = end + 1;
  }
  EXPECT_EQ(kept + "\n", long_line);
}

TEST_F(MergeTest, FilesThatCannotBeMerged) {
  ASSERT_EQ(run_in(dir.path(), LANGCOMPP_PATH, {"english.src", "english.lng"}).exit_status, 0);
  std::string broken = dir.read("english.lng");
  broken[7] = 0x7F;  // the first message's fixup, far behind the characters
  dir.write("broken.lng", broken);
  dir.make_dir("folder");
  // More than any language source holds: refused before it fills memory.
  std::string huge = "L1\nLEins\n";
  while (huge.size() <= 4 * 1024 * 1024) huge += "; " + std::string(1000, '.') + "\n";
  dir.write("huge.src", huge);
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"merge", "--reference", "english.src", "missing.src"},
       "cvtool: missing.src: no such file\n"},
      {{"merge", "--reference", "missing.src", "old.src"}, "cvtool: missing.src: no such file\n"},
      {{"merge", "--reference", "english.lng", "old.src"},
       "cvtool: english.lng: is a compiled language file; merge takes language sources\n"},
      {{"merge", "--reference", "english.src", "broken.lng"},
       "cvtool: broken.lng: is a compiled language file; merge takes language sources\n"},
      {{"merge", "--reference", "english.src", "folder"}, "cvtool: folder: not a file\n"},
      {{"merge", "--reference", "english.src", "huge.src"},
       "cvtool: huge.src: is larger than 4194304 bytes, more than a language source holds\n"},
  };
  for (const auto& c : cases) {
    const auto result = cvtool(c.arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
  // The reference is never written over.
  const auto over_reference =
      cvtool({"merge", "--reference", "english.src", "old.src", "-o", "english.src"});
  EXPECT_EQ(over_reference.exit_status, 2);
  EXPECT_EQ(over_reference.out, "");
  EXPECT_EQ(over_reference.err.rfind("cvtool: english.src: cannot be created\n", 0), 0U)
      << over_reference.err;
  EXPECT_EQ(dir.read("english.src"), example_source());
  const auto into_folder =
      cvtool({"merge", "--reference", "english.src", "old.src", "-o", "folder"});
  EXPECT_EQ(into_folder.exit_status, 2);
  EXPECT_EQ(into_folder.err.rfind("cvtool: folder: cannot be created\n", 0), 0U) << into_folder.err;
  EXPECT_EQ(dir.read("old.src"), older_translation());
}

}  // namespace
}  // namespace cvtool_e2e

// A translation against its reference, both read from sources in a folder of
// the test's own: every line printed, and whether all files could be read.
#include "cvtool/check/translation_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/working_folder.h"

namespace cvtool {
namespace {

// Six messages; message 3 differs between the builds.
constexpr char kReference[] =
    "L6 messages\n"                 // 1
    "LWelcome\\n\n"                 // 2  message 0
    "LCalling %s\\n\n"              // 3  message 1
    "LConnected at %u baud\\n\n"    // 4  message 2
    "?OS2LRunning under OS/2\\n\n"  // 5  message 3, 32-bit build
    "?DOSLRunning under DOS\\n\n"   // 6  message 3, 16-bit build
    "LMail for %s: %d files\\n\n"   // 7  message 4
    "LBye\n";                       // 8  message 5

struct Outcome {
  bool read;
  int findings;
  std::string out;
  std::string err;
};

class TranslationCheckTest : public ::testing::Test {
 protected:
  Outcome check(const std::string& translation,
                const build_variants::BuildVariant& checked_build = build_variants::kOs2Build,
                bool statistics = false) {
    work.folder().write("ref.src", kReference);
    work.folder().write("tr.src", translation);
    return check_files("ref.src", {"tr.src"}, checked_build, statistics);
  }

  Outcome check_files(const std::string& reference, const std::vector<std::string>& files,
                      const build_variants::BuildVariant& checked_build = build_variants::kOs2Build,
                      bool statistics = false) {
    test_support::CapturedStream out;
    test_support::CapturedStream err;
    Findings findings(out.get());
    const bool read = check_translations(disk, reference, files, checked_build, statistics,
                                         findings, out.get(), err.get());
    return Outcome{read, findings.count(), out.text(), err.text()};
  }

  test_support::WorkingFolder work;
  test_support::FailingDisk disk;
};

TEST_F(TranslationCheckTest, DirectivesAndLineEndsOncePerMessageWhateverTheBuild) {
  const Outcome outcome = check(
      "L6\n"
      "LWillkommen\\n\n"
      "LRufe %s an\n"
      "LVerbunden mit %s\\n\n"
      "?OS2LL\\x84uft unter OS/2\\n\n"
      "?DOSLL\\x84uft unter DOS %s\\n\n"
      "LPost f\\x81r %s: %d Dateien\\n\n"
      "LTschuess\\n\n");
  EXPECT_TRUE(outcome.read);
  EXPECT_EQ(outcome.findings, 4);
  EXPECT_EQ(
      outcome.out,
      "tr.src:3: warning: message 1 ends without a line feed, ref.src:3 ends with one: the screen "
      "layout breaks [CV301]\n"
      "tr.src:4: error: message 2 has the directive '%s', ref.src:4 has the directive '%u': the "
      "mailer passes a number where this message reads a text [CV300]\n"
      "tr.src:6: error: message 3 in the 16-bit build has the directive '%s', ref.src:6 has no "
      "directive: this message reads a text that the mailer does not pass [CV300]\n"
      "tr.src:8: warning: message 5 ends with a line feed, ref.src:8 does not: the screen layout "
      "breaks [CV301]\n");
  EXPECT_EQ(outcome.err, "");
}

// The translation's comments are taken in the order of its lines: each
// silences the line after it before that line's findings are reported.
TEST_F(TranslationCheckTest, SilencingCommentsOfTheTranslationSilenceTheLineAfterThem) {
  work.folder().write("ref.src", kReference);
  work.folder().write("tr.src",
                      "L6\n"
                      "LWillkommen\\n\n"
                      "; cvtool: ignore CV301\n"
                      "LRufe %s an\n"
                      "; cvtool:\n"
                      "LVerbunden mit %s\\n\n"
                      "?OS2LL\\x84uft unter OS/2\\n\n"
                      "?DOSLL\\x84uft unter DOS\\n\n"
                      "LPost f\\x81r %s: %d Dateien\\n\n"
                      "LTschuess\n");
  const Outcome outcome = check_files("ref.src", {"tr.src"});
  EXPECT_TRUE(outcome.read);
  EXPECT_EQ(outcome.findings, 2);
  EXPECT_EQ(outcome.out,
            "tr.src:5: warning: nothing follows 'cvtool:', where 'ignore' and the codes to "
            "silence belong: the comment silences nothing [CV400]\n"
            "tr.src:6: error: message 2 has the directive '%s', ref.src:4 has the directive "
            "'%u': the mailer passes a number where this message reads a text [CV300]\n");
}

// A lost or an added message is named once where it shows; the messages
// behind it, which match the reference's one number further on, are not.
TEST_F(TranslationCheckTest, ALostOrAnAddedMessageIsNamedOnce) {
  const struct {
    const char* name;
    std::string translation;
    std::string out;
  } cases[] = {
      {"lost",
       "L5\nLWillkommen\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n?DOSLDOS\\n\n"
       "LPost f\\x81r %s: %d Dateien\\n\nLTschuess\n",
       "tr.src:3: error: a message seems missing before this line (message 1 of the reference, "
       "ref.src:3, \"Calling %s\\n\"): from here on every message stands one number too low "
       "[CV302]\n"
       "tr.src: error: 5 messages, ref.src has 6 [CV304]\n"},
      {"added",
       "L7\nLWillkommen\\n\nLHinweis\\n\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n"
       "?DOSLDOS\\n\nLPost f\\x81r %s: %d Dateien\\n\nLTschuess\n",
       "tr.src:3: error: message 1 \"Hinweis\\n\" seems extra: the reference has none like it "
       "here, and "
       "from here on every message stands one number too high [CV303]\n"
       "tr.src: error: 7 messages, ref.src has 6 [CV304]\n"},
      {"lost in one build",
       "L6\nLWillkommen\\n\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n"
       "LPost f\\x81r %s: %d Dateien\\n\nLTschuess\n",
       "tr.src:6: error: a message seems missing before this line (message 3 of the reference in "
       "the "
       "16-bit build, ref.src:6, \"Running under DOS\\n\"): from here on every message stands "
       "one number too low [CV302]\n"
       "tr.src: error: 5 messages in the 16-bit build, ref.src has 6 [CV304]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = check(c.translation);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.findings, 2);
  }
}

// Many messages read no value: a message that lost its directive, among
// such messages, is that message's finding, not a shift.
TEST_F(TranslationCheckTest, AChangedMessageAmongPlainOnesIsNoShift) {
  work.folder().write("plain.src", "L5\nLOne %s\\n\nLTwo\\n\nLThree\\n\nLFour\\n\nLFive\\n\n");
  work.folder().write("tr.src", "L5\nLEins\\n\nLZwei\\n\nLDrei\\n\nLVier\\n\nLF\\x81nf\\n\n");
  const Outcome outcome = check_files("plain.src", {"tr.src"});
  EXPECT_EQ(
      outcome.out,
      "tr.src:2: error: message 0 has no directive, plain.src:2 has the directive '%s': the mailer "
      "passes a text for '%s' that this message does not show [CV300]\n");
}

TEST_F(TranslationCheckTest, StatisticsOfTheCheckedBuild) {
  const std::string translation =
      "L6\nLWelcome\\n\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LRunning under OS/2\\n\n"
      "?DOSLDOS %d\\n\nLMail for %s: %d files\\n\nLTschuess\n";
  const std::string finding =
      "tr.src:6: error: message 3 in the 16-bit build has the directive '%d', ref.src:6 has no "
      "directive: this message reads a number that the mailer does not pass [CV300]\n";
  EXPECT_EQ(check(translation, build_variants::kOs2Build, true).out,
            finding +
                "tr.src: 6 messages, 3 identical to the reference's (likely not yet translated), "
                "0 with findings\n");
  EXPECT_EQ(check(translation, build_variants::kDosBuild, true).out,
            finding +
                "tr.src: 6 messages, 2 identical to the reference's (likely not yet translated), "
                "1 with findings\n");
}

TEST_F(TranslationCheckTest, FilesThatCannotBeRead) {
  work.folder().write("ref.src", kReference);
  // The first read tells a source from a compiled file; the second is the
  // source's own, line by line.
  disk.fail(test_support::DiskOperation::kRead, 2);
  Outcome failed_read = check_files("ref.src", {"ref.src"});
  EXPECT_FALSE(failed_read.read);
  EXPECT_EQ(failed_read.err, "cvtool: ref.src: cannot be read\n");

  disk = test_support::FailingDisk();
  work.folder().make_dir("folder.src");
  Outcome outcome = check_files("ref.src", {"gone.src", "folder.src", "ref.src"});
  EXPECT_FALSE(outcome.read);
  EXPECT_EQ(outcome.out, "");  // the reference matches itself
  EXPECT_EQ(outcome.err, "cvtool: gone.src: no such file\ncvtool: folder.src: not a file\n");

  outcome = check_files("gone.src", {"ref.src"});
  EXPECT_FALSE(outcome.read);
  EXPECT_EQ(outcome.err, "cvtool: gone.src: no such file\n");
}

}  // namespace
}  // namespace cvtool

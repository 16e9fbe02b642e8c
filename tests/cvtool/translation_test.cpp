// cvtool check --reference: the example translation against its English
// reference, and a translation with the mistakes translators make, as
// sources and as the files both compilers write from them.
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"

namespace cvtool_e2e {
namespace {

// german.src with a message lost, a value read as another kind and a line
// end lost in the 16-bit build's own message. It compiles: the compilers
// cannot tell.
constexpr char kFaultyTranslation[] =
    "; German, with mistakes\n"
    "L8\n"
    "LWillkommen beim Corvane-Mailer\\r\\n\n"
    "LMit Escape geht es in die Mailbox\\n\n"
    "LW\\x84hle %d\n"
    "LVerbunden mit %u Baud\\n\n"
    "?OS2LL\\x84uft unter OS/2\\n\n"
    "?DOSLL\\x84uft unter DOS\n"
    "LPost f\\x81r %s\\; bitte warten\\n\n"
    "LDatei %s empfangen\\x07\\n\n"
    "LTsch\\x81ss\\b\n";

class TranslationTest : public CvtoolRun, public testing::Test {
 protected:
  void SetUp() override {
    dir.write("english.src", example_source());
    dir.write("german.src", kFaultyTranslation);
  }
};

TEST_F(TranslationTest, TheExampleTranslationMatchesItsReference) {
  dir.write("deutsch.src", test_support::read_file(EXAMPLE_TRANSLATION));
  const auto result = cvtool({"check", "--reference", "english.src", "deutsch.src"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");

  const auto statistics =
      cvtool({"check", "--statistics", "--reference", "english.src", "deutsch.src", "english.src"});
  EXPECT_EQ(statistics.exit_status, 0);
  EXPECT_EQ(statistics.out,
            "deutsch.src: 9 messages, 1 identical to the reference's (likely not yet translated), "
            "0 with findings\n"
            "english.src: 9 messages, 9 identical to the reference's (likely not yet translated), "
            "0 with findings\n");
  EXPECT_EQ(statistics.err, "");
}

TEST_F(TranslationTest, SourceAgainstSourceInBothBuilds) {
  const std::string findings =
      "german.src:5: error: message 2 has the directive '%d', english.src:17 has the directive "
      "'%s': "
      "the mailer passes a text where this message reads a number [CV300]\n"
      "german.src:8: warning: message 4 in the 16-bit build ends without a line feed, "
      "english.src:20 "
      "ends with one: the screen layout breaks [CV301]\n"
      "german.src:9: error: a message seems missing before this line (message 5 of the reference, "
      "english.src:21, \"No carrier\\n\"): from here on every message stands one number too "
      "low [CV302]\n"
      "german.src: error: 8 messages, english.src has 9 [CV304]\n";
  const auto result = cvtool({"check", "--statistics", "--reference", "english.src", "german.src"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, findings +
                            "german.src: 8 messages, 0 identical to the reference's (likely not "
                            "yet translated), 1 with findings\n");
  EXPECT_EQ(result.err, "");

  const auto sixteen =
      cvtool({"check", "--16", "--statistics", "--reference", "english.src", "german.src"});
  EXPECT_EQ(sixteen.exit_status, 1);
  EXPECT_EQ(sixteen.out, findings +
                             "german.src: 8 messages, 0 identical to the reference's (likely not "
                             "yet translated), 2 with findings\n");
}

// A compiled file holds one build's messages: it is compared with the
// checked build of a source, and its messages are named by their offset.
TEST_F(TranslationTest, SourcesAgainstTheFilesOfEachCompiler) {
  const char* const compilers[] = {LANGCOMPP_PATH, LANGCOMP_PATH};
  for (int build = 0; build < 2; ++build) {
    SCOPED_TRACE(compilers[build]);
    ASSERT_EQ(run_in(dir.path(), compilers[build], {"english.src", "english.lng"}).exit_status, 0);
    ASSERT_EQ(run_in(dir.path(), compilers[build], {"german.src", "german.lng"}).exit_status, 0);
    const std::string build_name = build == 0 ? "32-bit build" : "16-bit build";
    std::vector<std::string> arguments = {"check", "--reference", "english.lng", "german.src"};
    if (build == 1) arguments.insert(arguments.begin() + 1, "--16");

    const auto compiled_reference = cvtool(arguments);
    EXPECT_EQ(compiled_reference.exit_status, 1);
    std::string expected =
        "german.src:5: error: message 2 has the directive '%d', english.lng at offset 103 has the "
        "directive '%s': the mailer passes a text where this message reads a number [CV300]\n";
    if (build == 1) {
      expected +=
          "german.src:8: warning: message 4 in the 16-bit build ends without a line feed, "
          "english.lng at "
          "offset 137 ends with one: the screen layout breaks [CV301]\n";
    }
    expected +=
        "german.src:9: error: a message seems missing before this line (message 5 of the "
        "reference, english.lng at offset " +
        std::string(build == 0 ? "157" : "156") +
        ", \"No carrier\\n\"): from here on every message stands one number too low [CV302]\n"
        "german.src: error: 8 messages in the " +
        build_name + ", english.lng has 9 [CV304]\n";
    EXPECT_EQ(compiled_reference.out, expected);
    EXPECT_EQ(compiled_reference.err, "");

    arguments = {"check", "--reference", "english.src", "german.lng"};
    if (build == 1) arguments.insert(arguments.begin() + 1, "--16");
    const auto compiled_translation = cvtool(arguments);
    EXPECT_EQ(compiled_translation.exit_status, 1);
    expected =
        "german.lng: error: message 2 at offset 104 has the directive '%d', english.src:17 has the "
        "directive '%s': the mailer passes a text where this message reads a number [CV300]\n";
    if (build == 1) {
      expected +=
          "german.lng: warning: message 4 at offset 136 in the 16-bit build ends without a line "
          "feed, "
          "english.src:20 ends with one: the screen layout breaks [CV301]\n";
    }
    expected += "german.lng: error: a message seems missing before message 5 at offset " +
                std::string(build == 0 ? "154" : "152") +
                " (message 5 of the reference, english.src:21, \"No carrier\\n\"): from here on "
                "every message stands one number too low [CV302]\n"
                "german.lng: error: 8 messages in the " +
                build_name + ", english.src has 9 [CV304]\n";
    EXPECT_EQ(compiled_translation.out, expected);
    EXPECT_EQ(compiled_translation.err, "");
  }
}

TEST_F(TranslationTest, ACompiledFileAgainstAnotherAndFilesThatCannotBeRead) {
  ASSERT_EQ(run_in(dir.path(), LANGCOMPP_PATH, {"english.src", "english.lng"}).exit_status, 0);
  ASSERT_EQ(run_in(dir.path(), LANGCOMPP_PATH, {"german.src", "german.lng"}).exit_status, 0);
  const auto result =
      cvtool({"check", "--reference", "english.lng", "missing.lng", "german.lng", "english.lng"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(
      result.out,
      "german.lng: error: message 2 at offset 104 has the directive '%d', english.lng at offset "
      "103 has the directive '%s': the mailer passes a text where this message reads a "
      "number [CV300]\n"
      "german.lng: error: a message seems missing before message 5 at offset 154 (message 5 of the "
      "reference, english.lng at offset 157, \"No carrier\\n\"): from here on every message "
      "stands one number too low [CV302]\n"
      "german.lng: error: 8 messages, english.lng has 9 [CV304]\n");
  EXPECT_EQ(result.err, "cvtool: missing.lng: no such file\n");

  const auto no_reference = cvtool({"check", "--reference", "missing.src", "german.src"});
  EXPECT_EQ(no_reference.exit_status, 2);
  EXPECT_EQ(no_reference.out, "");
  EXPECT_EQ(no_reference.err, "cvtool: missing.src: no such file\n");
}

TEST_F(TranslationTest, AnAddedMessageALineFeedTooManyAndAnUnknownDirective) {
  dir.write("added.src",
            "L10\n"
            "LWillkommen beim Corvane-Mailer\\r\\n\n"
            "LMit Escape geht es in die Mailbox\\n\n"
            "LDas ist neu\\n\n"
            "LW\\x84hle %s\n"
            "LVerbunden mit %u Baud\\n\n"
            "?OS2LL\\x84uft unter OS/2\\n\n"
            "?DOSLL\\x84uft unter DOS\\n\n"
            "LNo carrier\\n\n"
            "LPost f\\x81r %s\\; zu 100%\\n\n"
            "LDatei %s empfangen\\x07\\n\n"
            "LTsch\\x81ss\\n\n");
  const auto result = cvtool({"check", "--reference", "english.src", "added.src"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(
      result.out,
      "added.src:4: error: message 2 \"Das ist neu\\n\" seems extra: the reference has none "
      "like it here, and from here on every message stands one number too high [CV303]\n"
      "added.src:10: error: message 7 has the directives '%s' '%\\x0A', english.src:22 has the "
      "directive '%s': '%\\x0A' is no directive printf knows: what the mailer shows there "
      "is undefined [CV300]\n"
      "added.src:12: warning: message 9 ends with a line feed, english.src:24 does not: the screen "
      "layout breaks [CV301]\n"
      "added.src: error: 10 messages, english.src has 9 [CV304]\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(TranslationTest, WrongCommandLinesAndACompiledFileWhoseFixupLeadsNowhere) {
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"check", "--reference"}, "cvtool: check: --reference needs a file name\n" + kUsage},
      {{"check", "--reference", "english.src"}, "cvtool: check: no file named\n" + kUsage},
      {{"check", "--all", "--reference", "english.src", "german.src"},
       "cvtool: check: --all does not go with --reference\n" + kUsage},
      {{"check", "--statistics", "german.src"},
       "cvtool: check: --statistics goes only with --reference\n" + kUsage},
  };
  for (const auto& c : cases) {
    const auto result = cvtool(c.arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }

  ASSERT_EQ(run_in(dir.path(), LANGCOMPP_PATH, {"german.src", "german.lng"}).exit_status, 0);
  std::string bytes = dir.read("german.lng");
  bytes[7] = 0x7F;  // the first message's fixup, far behind the characters
  dir.write("broken.lng", bytes);
  const auto broken = cvtool({"check", "--reference", "english.src", "broken.lng"});
  EXPECT_EQ(broken.exit_status, 2);
  EXPECT_EQ(broken.out, "");
  EXPECT_EQ(broken.err,
            "cvtool: broken.lng: is a compiled language file whose message 0 has no text: "
            "its fixup 2130706432 leads outside the message characters\n");
}

// A comment on the line before a message silences the codes it names on
// that message, in both builds; a comment further up does not, and a
// finding about the file as a whole cannot be silenced.
TEST_F(TranslationTest, ACommentSilencesTheCodesItNamesOnTheNextMessage) {
  const auto translation = [](const std::string& before_directive,
                              const std::string& before_line_end) {
    return "; German\n"
           "L9\n"
           "LWillkommen beim Corvane-Mailer\\r\\n\n"
           "LMit Escape geht es in die Mailbox\\n\n" +
           before_directive +
           "LW\\x84hle %d\n"
           "LVerbunden mit %u Baud\\n\n"
           "?OS2LL\\x84uft unter OS/2\\n\n" +
           before_line_end +
           "?DOSLL\\x84uft unter DOS\n"
           "LKeine Verbindung\\n\n"
           "LPost f\\x81r %s\\; bitte warten\\n\n"
           "LDatei %s empfangen\\x07\\n\n"
           "LTsch\\x81ss\\b\n";
  };
  const struct {
    std::string translation;
    std::string out;
  } cases[] = {
      {translation("; cvtool: ignore CV300\n", "% CVTOOL: Ignore cv301\n"), ""},
      {translation("; cvtool: ignore CV300\n", "; cvtool: ignore CV301\n; 16-bit build\n"),
       "german.src:11: warning: message 4 in the 16-bit build ends without a line feed, "
       "english.src:20 ends with one: the screen layout breaks [CV301]\n"},
      {translation("; cvtool: ignore CV30\n", "; cvtool: ignore CV301\n"),
       "german.src:5: warning: 'CV30' is no code of cvtool check: the comment silences nothing "
       "for it [CV400]\n"
       "german.src:6: error: message 2 has the directive '%d', english.src:17 has the directive "
       "'%s': the mailer passes a text where this message reads a number [CV300]\n"},
  };
  for (const auto& c : cases) {
    dir.write("german.src", c.translation);
    for (const std::vector<std::string>& build :
         {std::vector<std::string>{}, std::vector<std::string>{"--16"}}) {
      std::vector<std::string> arguments = {"check"};
      arguments.insert(arguments.end(), build.begin(), build.end());
      arguments.insert(arguments.end(), {"--reference", "english.src", "german.src"});
      const auto result = cvtool(arguments);
      EXPECT_EQ(result.out, c.out) << c.translation << build.size();
      EXPECT_EQ(result.exit_status, c.out.empty() ? 0 : 1) << c.translation << build.size();
      EXPECT_EQ(result.err, "");
    }
  }

  // The count is the file's: no comment silences it.
  dir.write("german.src", "; cvtool: ignore CV304\n" + std::string(kFaultyTranslation));
  const auto count = cvtool({"check", "--reference", "english.src", "german.src"});
  EXPECT_EQ(count.exit_status, 1);
  EXPECT_NE(count.out.find("german.src: error: 8 messages, english.src has 9 [CV304]\n"),
            std::string::npos)
      << count.out;
}

}  // namespace
}  // namespace cvtool_e2e

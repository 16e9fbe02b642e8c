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

// The exit status is part of what these tests pin down: 0 with nothing found or with notes alone,
// 1 with findings, 2 when a file cannot be read or the command line is wrong. The expected output
// is mostly compared whole, so a changed word, line number or offset in a finding fails the test.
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

  // Naming the reference as a translation of itself gives the upper bound of the count, 9 of 9
  // identical. The exit status stays 0, so identical messages are counted here without being
  // findings.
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

// The lost message stands among look-alikes: the run is named, in the
// build checked first, with the line end lost in one of them.
TEST_F(TranslationTest, SourceAgainstSourceInBothBuilds) {
  // The number of the directive's message is that of the translation, the line behind it that of
  // the reference. Up to message 2 nothing is lost, so both sides still count alike.
  const std::string directive =
      "german.src:5: error: message 2 has the directive '%d', english.src:17 has the directive "
      "'%s': the mailer passes a text where this message reads a number [CV300]\n";
  // The reference's messages 4 and 5 both lack directives and end with a line feed, and the
  // translation has one message between its '%u' and '%s' neighbours. Nothing in its form tells
  // which of the two it translates, so the finding names the whole run. BUILD is a placeholder
  // that in_build fills in.
  const std::string run =
      " for the reference's messages 4 to 5 (english.src:BUILD to 21), with 1 message missing "
      "among them: which cannot be told, as they are alike in directives, line end and control "
      "sequences; from here on every message stands one number too low [CV330]\n";
  // These two findings are the same whichever build is checked first: the lost line end is named
  // with its 16-bit build even in the 32-bit check, and the count names no build because two
  // sources are compared.
  const std::string line_end =
      "german.src:8: warning: message 4 in the 16-bit build ends without a line feed, "
      "english.src:20 ends with one: the screen layout breaks [CV301]\n"
      "german.src: error: 8 messages, english.src has 9 [CV304]\n";
  const auto in_build = [&](const std::string& first_line) {
    std::string named = run;
    named.replace(named.find("BUILD"), 5, first_line);
    return named;
  };
  const auto result = cvtool({"check", "--statistics", "--reference", "english.src", "german.src"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, directive + "german.src:7: error: this message stands in the 32-bit build" +
                            in_build("19") + line_end +
                            "german.src: 8 messages, 0 identical to the reference's (likely not "
                            "yet translated), 1 with findings\n");
  EXPECT_EQ(result.err, "");

  const auto sixteen =
      cvtool({"check", "--16", "--statistics", "--reference", "english.src", "german.src"});
  EXPECT_EQ(sixteen.exit_status, 1);
  EXPECT_EQ(sixteen.out, directive +
                             "german.src:8: error: this message stands in the 16-bit build" +
                             in_build("20") + line_end +
                             "german.src: 8 messages, 0 identical to the reference's (likely not "
                             "yet translated), 2 with findings\n");
}

// A compiled file holds one build's messages: it is compared with the
// checked build of a source, and its messages are named by their offset.
TEST_F(TranslationTest, SourcesAgainstTheFilesOfEachCompiler) {
  // The order matters: index 0 is the 32-bit compiler and index 1 the 16-bit one, and the rest of
  // the loop picks build name, option, lines and offsets by that index.
  const char* const compilers[] = {LANGCOMPP_PATH, LANGCOMP_PATH};
  for (int build = 0; build < 2; ++build) {
    SCOPED_TRACE(compilers[build]);
    // Both compilers must take the faulty source too, or there would be no german.lng to compare.
    // ASSERT ends the test here instead of letting later checks fail on a file that is not there.
    ASSERT_EQ(run_in(dir.path(), compilers[build], {"english.src", "english.lng"}).exit_status, 0);
    ASSERT_EQ(run_in(dir.path(), compilers[build], {"german.src", "german.lng"}).exit_status, 0);
    const std::string build_name = build == 0 ? "32-bit build" : "16-bit build";
    std::vector<std::string> arguments = {"check", "--reference", "english.lng", "german.src"};
    // The option goes in behind the subcommand, which has to stay first. It must match the
    // compiler that wrote the .lng file, as the source side is read for the build chosen here.
    if (build == 1) arguments.insert(arguments.begin() + 1, "--16");

    const std::string run =
        " with 1 message missing among them: which cannot be told, as they are alike in "
        "directives, line end and control sequences; from here on every message stands one "
        "number too low [CV330]\n";
    const auto compiled_reference = cvtool(arguments);
    EXPECT_EQ(compiled_reference.exit_status, 1);
    // Offsets in english.lng are the same up to message 4 at 137. Its text with the line feed and
    // the closing zero takes 20 bytes in the 32-bit build (\"Running under OS/2\") and 19 in the
    // 16-bit build (\"Running under DOS\"), so message 5 starts at 157 or 156.
    std::string expected =
        "german.src:5: error: message 2 has the directive '%d', english.lng at offset 103 has the "
        "directive '%s': the mailer passes a text where this message reads a number [CV300]\n" +
        std::string(build == 0 ? "german.src:7" : "german.src:8") +
        ": error: this message stands in the " + build_name +
        " for the reference's messages 4 to 5 (english.lng at offset 137 to " +
        (build == 0 ? "157" : "156") + ")," + run;
    // Only the 16-bit message lost its line feed. A compiled reference holds one build, so the
    // 32-bit pass has nothing to say about it, unlike source against source.
    if (build == 1) {
      expected +=
          "german.src:8: warning: message 4 in the 16-bit build ends without a line feed, "
          "english.lng at "
          "offset 137 ends with one: the screen layout breaks [CV301]\n";
    }
    // The count names the build as soon as one side is a source and the other compiled, because 8
    // is then the number of messages in that build and not in the file as a whole.
    expected +=
        "german.src: error: 8 messages in the " + build_name + ", english.lng has 9 [CV304]\n";
    EXPECT_EQ(compiled_reference.out, expected);
    EXPECT_EQ(compiled_reference.err, "");

    // The same pair the other way round: now the translation is compiled, so its messages are
    // named by number and offset and the reference by line.
    arguments = {"check", "--reference", "english.src", "german.lng"};
    if (build == 1) arguments.insert(arguments.begin() + 1, "--16");
    const auto compiled_translation = cvtool(arguments);
    EXPECT_EQ(compiled_translation.exit_status, 1);
    // The offsets follow from the file's layout: 4 bytes and 8 fixups of 4 bytes put message 0 at
    // 36; its 33 bytes with the closing zero lead to 69, the next 35 to 104 for message 2, then 9
    // and 23 to 136 for message 4.
    expected =
        "german.lng: error: message 2 at offset 104 has the directive '%d', english.src:17 has the "
        "directive '%s': the mailer passes a text where this message reads a number [CV300]\n"
        "german.lng: error: message 4 at offset 136 stands in the " +
        build_name +
        " for the reference's messages 4 to 5 (english.src:" + (build == 0 ? "19" : "20") +
        " to 21)," + run;
    if (build == 1) {
      expected +=
          "german.lng: warning: message 4 at offset 136 in the 16-bit build ends without a line "
          "feed, "
          "english.src:20 ends with one: the screen layout breaks [CV301]\n";
    }
    expected +=
        "german.lng: error: 8 messages in the " + build_name + ", english.src has 9 [CV304]\n";
    EXPECT_EQ(compiled_translation.out, expected);
    EXPECT_EQ(compiled_translation.err, "");
  }
}

TEST_F(TranslationTest, ACompiledFileAgainstAnotherAndFilesThatCannotBeRead) {
  ASSERT_EQ(run_in(dir.path(), LANGCOMPP_PATH, {"english.src", "english.lng"}).exit_status, 0);
  ASSERT_EQ(run_in(dir.path(), LANGCOMPP_PATH, {"german.src", "german.lng"}).exit_status, 0);
  // A file that cannot be read does not end the run: german.lng behind it is still checked and
  // reported on the normal output. The exit status is then 2, which outranks the 1 its findings
  // would give. english.lng against itself adds no line.
  const auto result =
      cvtool({"check", "--reference", "english.lng", "missing.lng", "german.lng", "english.lng"});
  EXPECT_EQ(result.exit_status, 2);
  // With both sides compiled, no finding names a build.
  EXPECT_EQ(result.out,
            "german.lng: error: message 2 at offset 104 has the directive '%d', english.lng at "
            "offset 103 has the directive '%s': the mailer passes a text where this message reads "
            "a number [CV300]\n"
            "german.lng: error: message 4 at offset 136 stands for the reference's messages 4 to 5 "
            "(english.lng at offset 137 to 157), with 1 message missing among them: which cannot "
            "be told, as they are alike in directives, line end and control sequences; from here "
            "on every message stands one number too low [CV330]\n"
            "german.lng: error: 8 messages, english.lng has 9 [CV304]\n");
  EXPECT_EQ(result.err, "cvtool: missing.lng: no such file\n");

  // Without its reference nothing can be compared, so here the run stops with the error alone,
  // although german.src exists.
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
  EXPECT_EQ(result.out,
            "added.src:3-4: error: these 2 messages stand for the reference's message 1 "
            "(english.src:16), with 1 message extra among them: which cannot be told, as they are "
            "alike in directives, line end and control sequences; from here on every message "
            "stands one number too high [CV330]\n"
            "added.src:10: error: message 7 has the directives '%s' '%\\x0A', english.src:22 has "
            "the directive '%s': '%\\x0A' is no directive printf knows: what the mailer shows "
            "there is undefined [CV300]\n"
            "added.src:12: warning: message 9 ends with a line feed, english.src:24 does not: the "
            "screen layout breaks [CV301]\n"
            "added.src: error: 10 messages, english.src has 9 [CV304]\n");
  EXPECT_EQ(result.err, "");
}

// A blank after the line feed, before a comment on the line, leaves the
// message without its line end: named once, as the line end, in either
// build and in the compiled file.
TEST_F(TranslationTest, ABlankAfterTheLineFeedIsTheLineEndLostOnce) {
  std::string source = test_support::read_file(EXAMPLE_TRANSLATION);
  const std::string written = "LWillkommen beim Corvane-Mailer\\r\\n\n";
  // The text looked for ends with the real line end, so the comment goes on the same line and
  // later line numbers stay as they are. If the example is reworded, find gives npos and replace
  // throws, which fails the test.
  source.replace(source.find(written), written.size(),
                 "LWillkommen beim Corvane-Mailer\\r\\n ; die Begr\\x81\\xe1ung\n");
  dir.write("blank.src", source);
  const std::string why =
      " ends without a line feed, english.src:15 ends with one: the screen layout breaks "
      "[CV301]\n";
  for (const bool sixteen : {false, true}) {
    SCOPED_TRACE(sixteen ? "16-bit build" : "32-bit build");
    std::vector<std::string> arguments = {"check", "--reference", "english.src", "blank.src"};
    if (sixteen) arguments.insert(arguments.begin() + 1, "--16");
    const auto result = cvtool(arguments);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "blank.src:11: warning: message 0" + why);
    EXPECT_EQ(result.err, "");

    ASSERT_EQ(
        run_in(dir.path(), sixteen ? LANGCOMP_PATH : LANGCOMPP_PATH, {"blank.src", "blank.lng"})
            .exit_status,
        0);
    // Only the translation's name is swapped, so --16, where given, stays and the compiled file is
    // read as the build that its compiler wrote.
    arguments.back() = "blank.lng";
    const auto compiled = cvtool(arguments);
    EXPECT_EQ(compiled.exit_status, 1);
    // Message 0 is the first text behind the table: 4 bytes and 9 fixups of 4 bytes make offset
    // 40, in either build.
    EXPECT_EQ(compiled.out, "blank.lng: warning: message 0 at offset 40" + why);
  }
}

// Messages that no other looks like: a lost one, an added one and one lost
// at the very end are each named once where they belong, in either build,
// and a lost bell beside the last is named at its own line.
TEST_F(TranslationTest, LostAddedAndControlSequencesInBothBuildsAndCompiledFiles) {
  // The count hides part of this: 9 messages, less \"Connected\", plus \"Bitte warten, %d
  // Anrufe\", less the closing one, make 8. The blank at the end of the '%s' line belongs to the
  // message and counts in the offsets.
  dir.write("other.src",
            "; German, with other mistakes\n"
            "L8\n"
            "LWillkommen beim Corvane-Mailer\\r\\n\n"
            "LMit Escape geht es in die Mailbox\\n\n"
            "LW\\x84hle %s \n"
            "?OS2LL\\x84uft unter OS/2\\n\n"
            "?DOSLL\\x84uft unter DOS\\n\n"
            "LKeine Verbindung\\n\n"
            "LBitte warten, %d Anrufe\\n\n"
            "LPost f\\x81r %s\\; bitte warten\\n\n"
            "LDatei %s empfangen\\n\n");
  const std::string lost =
      ": error: message 3 of the reference (english.src:18, \"Connected at %u baud\\n\") is "
      "missing before ";
  const std::string after_lost = ": from here on every message stands one number too low [CV302]\n";
  const std::string extra =
      " \"Bitte warten, %d Anrufe\\n\" is extra: the reference has none like it here, and from "
      "here on every message stands one number too high [CV303]\n";
  const std::string bell =
      " has no control sequence, english.src:23 has the control sequence \"\\x07\": the terminal "
      "is not sent the reference's \"\\x07\" [CV331]\n";
  const std::string lost_at_end =
      ": error: message 8 of the reference (english.src:24, \"Bye \") is missing after ";
  // A message lost at the end shifts no other, so this wording replaces the one about the numbers
  // that follow. It uses the last message as its anchor, with \"after\" instead of \"before\".
  const std::string end = ": the translation ends without it [CV302]\n";

  for (const bool sixteen : {false, true}) {
    SCOPED_TRACE(sixteen ? "16-bit build" : "32-bit build");
    std::vector<std::string> arguments = {"check", "--reference", "english.src", "other.src"};
    if (sixteen) arguments.insert(arguments.begin() + 1, "--16");
    const auto source = cvtool(arguments);
    EXPECT_EQ(source.exit_status, 1);
    // Lost before the platform lines: the line of the checked build's.
    EXPECT_EQ(source.out, "other.src:" + std::string(sixteen ? "7" : "6") + lost + "this line" +
                              after_lost + "other.src:9: error: message 5" + extra +
                              "other.src:11: warning: message 7" + bell + "other.src:11" +
                              lost_at_end + "this line" + end +
                              "other.src: error: 8 messages, english.src has 9 [CV304]\n");
    EXPECT_EQ(source.err, "");

    ASSERT_EQ(
        run_in(dir.path(), sixteen ? LANGCOMP_PATH : LANGCOMPP_PATH, {"other.src", "other.lng"})
            .exit_status,
        0);
    arguments.back() = "other.lng";
    const auto compiled = cvtool(arguments);
    EXPECT_EQ(compiled.exit_status, 1);
    // The two builds part at message 3, whose DOS text is one byte shorter than the OS/2 one.
    // Message 3 itself starts at 114 in both, while message 5 starts at 149 or 150 and message 7
    // at 201 or 202.
    const std::string last = sixteen ? "201" : "202";
    EXPECT_EQ(compiled.out,
              "other.lng" + lost + "message 3 at offset 114" + after_lost +
                  "other.lng: error: message 5 at offset " + (sixteen ? "149" : "150") + extra +
                  "other.lng: warning: message 7 at offset " + last + bell + "other.lng" +
                  lost_at_end + "message 7 at offset " + last + end +
                  "other.lng: error: 8 messages in the " +
                  (sixteen ? "16-bit build" : "32-bit build") + ", english.src has 9 [CV304]\n");
    EXPECT_EQ(compiled.err, "");
  }
}

// The example translation with faults of its own source, which the
// compilers take without a word: each is named once, at its line and with
// its cause, in either build, and not again by what it does to the message.
TEST_F(TranslationTest, FaultsOfTheTranslationsOwnSourceInBothBuilds) {
  std::string source = test_support::read_file(EXAMPLE_TRANSLATION);
  const struct {
    std::string written;
    std::string faulty;
  } faults[] = {
      {"LMit Escape geht es in die Mailbox\\n\n",
       "L\\x1b[1;33mMit Escape\\x1b[0m geht es in die Mailbox\\n\n"},
      {"LVerbunden mit %u Baud\\n\n", "LVerbunden mit %u Baud" + std::string(240, '.') + "\\n\n"},
      {"LNo carrier\\n\n", "L\\1b[HNo carrier\\n\n"},
      {"LPost f\\x81r %s\\; bitte warten\\n\n", "LPost f\\x81r %s; bitte warten\\n\n"},
      {"A001B \\x1b[0m\n", "A001B \\e[0m\n"},
  };
  // Each pair ends with exactly one real line end, so the replacements keep the line count and the
  // line numbers expected below are those of the example. The ASSERT names the text that is no
  // longer in the example, before replace could throw.
  for (const auto& fault : faults) {
    const std::size_t at = source.find(fault.written);
    ASSERT_NE(at, std::string::npos) << fault.written;
    source.replace(at, fault.written.size(), fault.faulty);
  }
  dir.write("faulty.src", source);
  for (const char* const compiler : kCompilers) {
    EXPECT_EQ(run_in(dir.path(), compiler, {"faulty.src", "faulty.lng"}).exit_status, 0);
  }
  // "faulty.src:LINE: warning: WHY [CODE]".
  const auto at = [](int line, const std::string& why, const char* code) {
    return "faulty.src:" + std::to_string(line) + ": warning: " + why + " [" + code + "]\n";
  };
  const std::string comment = "' is read as a comment (a ';' in the text is written \\;)";
  // The second fault makes a line of 264 characters: 22 up to \"Baud\", 240 dots and the 2 of the
  // written \\n. That is over the 253 the finding names. In the first one the ';' inside the
  // colour sequence ends the message after \"[1\", so nearly all of its text is lost.
  const std::string findings =
      at(12, "';' ends the message: '33mMit Escape\\x1b[0m geht es in die Mailbox\\n" + comment,
         "CV252") +
      at(14, "longer than 253 characters: the rest is read as a line of its own", "CV200") +
      at(17,
         "'\\1b' is no escape: it is read as '1b', the backslash dropped (a byte by its number is "
         "written \\xHH, in hexadecimal, or \\0OOO, in octal)",
         "CV250") +
      at(18, "';' ends the message: ' bitte warten\\n" + comment, "CV252") +
      at(24,
         "'\\e' is no escape: it is read as 'e', the backslash dropped (an escape character is "
         "written \\x1b)",
         "CV250");
  for (const bool sixteen : {false, true}) {
    std::vector<std::string> arguments = {"check", "--reference", "english.src", "faulty.src"};
    if (sixteen) arguments.insert(arguments.begin() + 1, "--16");
    const auto result = cvtool(arguments);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, findings);
    EXPECT_EQ(result.err, "");
    // The same findings as a check of the source alone.
    arguments.erase(arguments.end() - 3, arguments.end() - 1);
    EXPECT_EQ(cvtool(arguments).out, findings);
  }
}

// Messages still as the reference has them are notes, named on request in
// the order of the lines; they make the exit status 1 only when
// --fail-on=note asks for notes.
TEST_F(TranslationTest, UntranslatedMessagesAreNamedAsNotesInBothBuilds) {
  dir.write("deutsch.src", test_support::read_file(EXAMPLE_TRANSLATION));
  for (const bool sixteen : {false, true}) {
    std::vector<std::string> arguments = {"check", "--untranslated", "--reference", "english.src",
                                          "deutsch.src"};
    if (sixteen) arguments.insert(arguments.begin() + 1, "--16");
    const auto result = cvtool(arguments);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out,
              "deutsch.src:17: note: message 5 has the same text as english.src:21: likely not "
              "yet translated [CV360]\n");
    EXPECT_EQ(result.err, "");
    // The same command with one more option: the output was a single note and the status 0, and
    // only the option turns that into 1.
    arguments.insert(arguments.begin() + 1, "--fail-on=note");
    EXPECT_EQ(cvtool(arguments).exit_status, 1);
  }
  // Among findings, in the order of their places; a compiled translation
  // names them by offset.
  dir.write("halb.src",
            "L9\nLWillkommen\\r\\n\nLPress Escape to enter the BBS\\n\nLW\\x84hle %d\n"
            "LConnected at %u baud\\n\n?OS2LRunning under OS/2\\n\n"
            "?DOSLRunning under DOS\\n\nLNo carrier\\n\nLPost %s\\n\n"
            "LDatei %s\\x07\\n\nLBye\\b\n");
  ASSERT_EQ(run_in(dir.path(), LANGCOMP_PATH, {"halb.src", "halb.lng"}).exit_status, 0);
  // "WHERE: note: message MESSAGE has the same text as english.src:LINE: ...".
  const auto note = [](const std::string& where, const std::string& message, int line) {
    return where + ": note: message " + message +
           " has the same text as english.src:" + std::to_string(line) +
           ": likely not yet translated [CV360]\n";
  };
  const auto source = cvtool({"check", "--untranslated", "--reference", "english.src", "halb.src"});
  EXPECT_EQ(source.exit_status, 1);
  EXPECT_EQ(source.out, note("halb.src:3", "1", 16) +
                            "halb.src:4: error: message 2 has the directive '%d', english.src:17 "
                            "has the directive '%s': the mailer passes a text where this message "
                            "reads a number [CV300]\n" +
                            note("halb.src:5", "3", 18) +
                            note("halb.src:6", "4 in the 32-bit build", 19) +
                            note("halb.src:8", "5", 21) + note("halb.src:11", "8", 24));
  const auto compiled =
      cvtool({"check", "--16", "--untranslated", "--reference", "english.src", "halb.lng"});
  EXPECT_EQ(compiled.exit_status, 1);
  EXPECT_EQ(compiled.out, note("halb.lng", "1 at offset 53", 16) +
                              "halb.lng: error: message 2 at offset 84 has the directive '%d', "
                              "english.src:17 has the directive '%s': the mailer passes a text "
                              "where this message reads a number [CV300]\n" +
                              note("halb.lng", "3 at offset 93", 18) +
                              note("halb.lng", "4 at offset 115 in the 16-bit build", 20) +
                              note("halb.lng", "5 at offset 134", 21) +
                              note("halb.lng", "8 at offset 166", 24));
}

TEST_F(TranslationTest, WrongCommandLinesAndACompiledFileWhoseFixupLeadsNowhere) {
  // Each case names an option without what it needs or beside one it does not go with. All end
  // with status 2, an error followed by the usage on the error output, and nothing on the normal
  // output.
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
      {{"check", "--untranslated", "german.src"},
       "cvtool: check: --untranslated goes only with --reference\n" + kUsage},
  };
  for (const auto& c : cases) {
    const auto result = cvtool(c.arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }

  ASSERT_EQ(run_in(dir.path(), LANGCOMPP_PATH, {"german.src", "german.lng"}).exit_status, 0);
  std::string bytes = dir.read("german.lng");
  // The first fixup takes bytes 4 to 7, lowest byte first, and is 0 in a good file. Setting its
  // top byte gives 0x7F000000, the 2130706432 in the message. The file must be refused as
  // unreadable, with status 2, not reported as a translation with findings.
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
  // Builds a translation with the full 9 messages, so that no finding about the count gets in the
  // way. What remains is the '%d' in message 2 and the line feed missing from the 16-bit message
  // 4, each with a place for comment lines directly before it.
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
      // The size printed on failure tells the builds apart: 0 is the 32-bit run without an option,
      // 1 the run with --16.
      EXPECT_EQ(result.out, c.out) << c.translation << build.size();
      EXPECT_EQ(result.exit_status, c.out.empty() ? 0 : 1) << c.translation << build.size();
      EXPECT_EQ(result.err, "");
    }
  }

  // The count is the file's: no comment silences it.
  dir.write("german.src", "; cvtool: ignore CV304\n" + std::string(kFaultyTranslation));
  const auto count = cvtool({"check", "--reference", "english.src", "german.src"});
  EXPECT_EQ(count.exit_status, 1);
  // Looks only for the count, since the other findings of the faulty translation are in the output
  // as well.
  EXPECT_NE(count.out.find("german.src: error: 8 messages, english.src has 9 [CV304]\n"),
            std::string::npos)
      << count.out;
}

}  // namespace
}  // namespace cvtool_e2e

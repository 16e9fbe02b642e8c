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
  int findings;  // of severity warning or error
  std::string out;
  std::string err;
  int notes = 0;  // findings of severity note, with untranslated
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
                      bool statistics = false, bool untranslated = false) {
    test_support::CapturedStream out;
    test_support::CapturedStream err;
    Findings findings(out.get());
    const bool read = check_translations(disk, reference, files, checked_build, statistics,
                                         findings, out.get(), err.get(), untranslated);
    const int faults = findings.count_at_least(Severity::kWarning);
    return Outcome{read, faults, out.text(), err.text(), findings.count() - faults};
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
// silences the line after it before that line's findings are reported,
// those of the comparison and those of the translation's own source.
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
                      "LTschuess\n"
                      "; cvtool: ignore CV214\n"
                      "lBye\n");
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

// A fault of the translation's own source is named once, at its line and
// with its cause, as `cvtool check` names it: not again by what it does to
// the message's directives, line end or number. A difference elsewhere is
// still the comparison's.
TEST_F(TranslationCheckTest, ASourceFaultIsNamedOnceAtItsLine) {
  work.folder().write("ansi.src",
                      "L4\n"
                      "L\\x1b[1\\;33mWarning:\\x1b[0m %s\\n\n"
                      "L\\x1b[HHome\\n\n"
                      "LMail for %s\\; please wait\\n\n"
                      "LBye %s\\n\n");
  // "tr.src:LINE: warning: WHY [CODE]".
  const auto at = [](int line, const std::string& why, const char* code) {
    return "tr.src:" + std::to_string(line) + ": warning: " + why + " [" + code + "]\n";
  };
  const auto cut = [&](int line, const std::string& rest) {
    return at(line,
              "';' ends the message: '" + rest +
                  "' is read as a comment (a ';' in the text is written \\;)",
              "CV252");
  };
  const std::string kGood[] = {"L\\x1b[1\\;33mAchtung:\\x1b[0m %s\\n\n", "L\\x1b[HStart\\n\n",
                               "LPost f\\x81r %s\\; bitte warten\\n\n", "LTsch\\x81ss %s\\n\n"};
  const struct {
    const char* name;
    int line;  // of kGood that the case replaces; the others stay as they are
    std::string text;
    std::string out;
  } cases[] = {
      {"';' in a control sequence", 2, "L\\x1b[1;33mAchtung:\\x1b[0m %s\\n\n",
       cut(2, "33mAchtung:\\x1b[0m %s\\n")},
      {"';' in a sentence", 4, "LPost f\\x81r %s; bitte warten\\n\n", cut(4, " bitte warten\\n")},
      {"escape character lost", 3, "L\\1b[HStart\\n\n",
       at(3,
          "'\\1b' is no escape: it is read as '1b', the backslash dropped (a byte by its number "
          "is written \\xHH, in hexadecimal, or \\0OOO, in octal)",
          "CV250")},
      {"line end escaped wrong", 3, "L\\x1b[HStart\\N\n",
       at(3,
          "'\\N' is no escape: it is read as 'N', the backslash dropped (escapes are lower case: "
          "\\n)",
          "CV250")},
      {"split at the read room", 5, "LTsch\\x81ss %s " + std::string(250, '.') + "\\n\n",
       at(5, "longer than 253 characters: the rest is read as a line of its own", "CV200")},
      {"a zero byte", 5, "LTsch\\x81ss\\0 %s\\n\n",
       at(5, "a zero byte ends the message: the 5 bytes decoded after it are dropped", "CV207")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string translation = "L4\n";
    for (int line = 2; line <= 5; ++line) translation += line == c.line ? c.text : kGood[line - 2];
    work.folder().write("tr.src", translation);
    const Outcome outcome = check_files("ansi.src", {"tr.src"});
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.findings, 1);

    // With a value read wrong on another line, each is named at its own.
    const int other = c.line == 5 ? 2 : 5;
    const std::string wrong =
        other == 2 ? "L\\x1b[1\\;33mAchtung:\\x1b[0m %d\\n\n" : "LTsch\\x81ss %d\\n\n";
    const std::string wrong_why = "tr.src:" + std::to_string(other) + ": error: message " +
                                  std::to_string(other - 2) +
                                  " has the directive '%d', ansi.src:" + std::to_string(other) +
                                  " has the directive '%s': the mailer passes a text where this "
                                  "message reads a number [CV300]\n";
    translation = "L4\n";
    for (int line = 2; line <= 5; ++line) {
      translation += line == c.line ? c.text : line == other ? wrong : kGood[line - 2];
    }
    work.folder().write("tr.src", translation);
    const Outcome both = check_files("ansi.src", {"tr.src"});
    EXPECT_EQ(both.out, other == 2 ? wrong_why + c.out : c.out + wrong_why);
    EXPECT_EQ(both.findings, 2);
  }
}

// Two sources are compared in both builds, so a fault on a line that only
// the other build reads is named too, once, whichever build is checked.
TEST_F(TranslationCheckTest, AFaultOnALineOfOneBuildIsNamedInEither) {
  const std::string translation =
      "L6\nLWillkommen\\n\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n"
      "?DOSL\\x1b[1;33mDOS\\n\nLPost f\\x81r %s: %d Dateien\\n\nLTschuess\n";
  for (const build_variants::BuildVariant& build :
       {build_variants::kOs2Build, build_variants::kDosBuild}) {
    const Outcome outcome = check(translation, build);
    EXPECT_EQ(outcome.out,
              "tr.src:6: warning: ';' ends the message: '33mDOS\\n' is read as a comment (a ';' in "
              "the text is written \\;) [CV252]\n");
    EXPECT_EQ(outcome.findings, 1);
  }
}

// Notes name each message whose text is the reference's, in the checked
// build, among the findings in the order of their lines, as notes.
TEST_F(TranslationCheckTest, UntranslatedMessagesAreNotesAtTheirLines) {
  const std::string translation =
      "L6\nLWelcome\\n\nLRufe %s\\n\nLVerbunden mit %s Baud\\n\n?OS2LRunning under OS/2\\n\n"
      "?DOSLDOS\\n\nLMail for %s: %d files\\n\nLTschuess\n";
  work.folder().write("ref.src", kReference);
  work.folder().write("tr.src", translation);
  const std::string kWrongType =
      "tr.src:4: error: message 2 has the directive '%s', ref.src:4 has the directive '%u': the "
      "mailer passes a number where this message reads a text [CV300]\n";
  // "tr.src:LINE: note: message ... likely not yet translated [CV360]".
  const auto note = [](int line, const std::string& message) {
    return "tr.src:" + std::to_string(line) + ": note: message " + message +
           " has the same text as ref.src:" + std::to_string(line) +
           ": likely not yet translated [CV360]\n";
  };
  const struct {
    const build_variants::BuildVariant& build;
    std::string out;
    int notes;
  } cases[] = {
      {build_variants::kOs2Build,
       note(2, "0") + kWrongType + note(5, "3 in the 32-bit build") + note(7, "4"), 3},
      {build_variants::kDosBuild, note(2, "0") + kWrongType + note(7, "4"), 2},
  };
  for (const auto& c : cases) {
    const Outcome outcome = check_files("ref.src", {"tr.src"}, c.build, false, true);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.findings, 1);
    EXPECT_EQ(outcome.notes, c.notes);
    // Without the option the notes are left out.
    EXPECT_EQ(check_files("ref.src", {"tr.src"}, c.build).out, kWrongType);
  }
  // A translation as its reference has it: notes alone, no finding.
  const Outcome same = check_files("ref.src", {"ref.src"}, build_variants::kOs2Build, false, true);
  EXPECT_EQ(same.findings, 0);
  EXPECT_EQ(same.notes, 6);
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

// A translation against its reference, both read from sources in a folder of
// the test's own: every line printed, and whether all files could be read.
#include "cvtool/check/translation_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/largest_source.h"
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
  // Writes both files anew on each call, so a test may call it twice, as the statistics test does
  // for its two builds.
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

// Each lost or added message is named once, at the translation line where
// it belongs; the messages behind it, which match the reference's one
// number further on, are not, and a mistake beside it is named at its own
// line.
TEST_F(TranslationCheckTest, EachLostOrAddedMessageIsNamedOnce) {
  const std::string lost_first =
      "error: message 1 of the reference (ref.src:3, \"Calling %s\\n\") is missing before this "
      "line: from here on every message stands one number too low [CV302]\n";
  const struct {
    const char* name;
    std::string translation;
    std::string out;
  } cases[] = {
      {"lost",
       "L5\nLWillkommen\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n?DOSLDOS\\n\n"
       "LPost f\\x81r %s: %d Dateien\\n\nLTschuess\n",
       "tr.src:3: " + lost_first + "tr.src: error: 5 messages, ref.src has 6 [CV304]\n"},
      {"added",
       "L7\nLWillkommen\\n\nLHinweis %d\\n\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n"
       "?DOSLDOS\\n\nLPost f\\x81r %s: %d Dateien\\n\nLTschuess\n",
       "tr.src:3: error: message 1 \"Hinweis %d\\n\" is extra: the reference has none like it "
       "here, and from here on every message stands one number too high [CV303]\n"
       "tr.src: error: 7 messages, ref.src has 6 [CV304]\n"},
      {"lost in one build",
       "L6\nLWillkommen\\n\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n"
       "LPost f\\x81r %s: %d Dateien\\n\nLTschuess\n",
       "tr.src:6: error: message 3 of the reference in the 16-bit build (ref.src:6, \"Running "
       "under DOS\\n\") is missing before this line: from here on every message stands one number "
       "too low [CV302]\n"
       "tr.src: error: 5 messages in the 16-bit build, ref.src has 6 [CV304]\n"},
      {"lost at the start",
       "L5\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n?DOSLDOS\\n\n"
       "LPost f\\x81r %s: %d Dateien\\n\nLTschuess\n",
       "tr.src:2: error: message 0 of the reference (ref.src:2, \"Welcome\\n\") is missing before "
       "this line: from here on every message stands one number too low [CV302]\n"
       "tr.src: error: 5 messages, ref.src has 6 [CV304]\n"},
      {"lost at the end",
       "L5\nLWillkommen\\n\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n?DOSLDOS\\n\n"
       "LPost f\\x81r %s: %d Dateien\\n\n",
       "tr.src:7: error: message 5 of the reference (ref.src:8, \"Bye\") is missing after this "
       "line: the translation ends without it [CV302]\n"
       "tr.src: error: 5 messages, ref.src has 6 [CV304]\n"},
      {"added at the end",
       "L7\nLWillkommen\\n\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n?DOSLDOS\\n\n"
       "LPost f\\x81r %s: %d Dateien\\n\nLTschuess\nLNoch etwas: %d\n",
       "tr.src:9: error: message 6 \"Noch etwas: %d\" is extra: the reference has none like it "
       "here [CV303]\n"
       "tr.src: error: 7 messages, ref.src has 6 [CV304]\n"},
      {"two lost side by side",
       "L4\nLWillkommen\\n\n?OS2LOS/2\\n\n?DOSLDOS\\n\nLPost f\\x81r %s: %d Dateien\\n\n"
       "LTschuess\n",
       "tr.src:3: " + lost_first +
           "tr.src:3: error: message 2 of the reference (ref.src:4, \"Connected at %u baud\\n\") "
           "is missing before this line: from here on every message stands one number too low "
           "[CV302]\n"
           "tr.src: error: 4 messages, ref.src has 6 [CV304]\n"},
      {"lost, the next message without its line feed",
       "L5\nLWillkommen\\n\nLVerbunden mit %u Baud\n?OS2LOS/2\\n\n?DOSLDOS\\n\n"
       "LPost f\\x81r %s: %d Dateien\\n\nLTschuess\n",
       "tr.src:3: " + lost_first +
           "tr.src:3: warning: message 1 ends without a line feed, ref.src:4 ends with one: the "
           "screen layout breaks [CV301]\n"
           "tr.src: error: 5 messages, ref.src has 6 [CV304]\n"},
      {"added at the start, lost at the end",
       "L6\nLHinweis %d\\n\nLWillkommen\\n\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n"
       "?DOSLDOS\\n\nLPost f\\x81r %s: %d Dateien\\n\n",
       "tr.src:2: error: message 0 \"Hinweis %d\\n\" is extra: the reference has none like it "
       "here, and from here on every message stands one number too high [CV303]\n"
       "tr.src:8: error: message 5 of the reference (ref.src:8, \"Bye\") is missing after this "
       "line: the translation ends without it [CV302]\n"},
      {"none left", "L0\n",
       "tr.src: error: message 0 of the reference (ref.src:2, \"Welcome\\n\") is missing: the "
       "translation ends without it [CV302]\n"
       "tr.src: error: message 1 of the reference (ref.src:3, \"Calling %s\\n\") is missing: the "
       "translation ends without it [CV302]\n"
       "tr.src: error: message 2 of the reference (ref.src:4, \"Connected at %u baud\\n\") is "
       "missing: the translation ends without it [CV302]\n"
       "tr.src: error: message 3 of the reference in the 32-bit build (ref.src:5, \"Running under "
       "OS/2\\n\") is missing: the translation ends without it [CV302]\n"
       "tr.src: error: message 4 of the reference (ref.src:7, \"Mail for %s: %d files\\n\") is "
       "missing: the translation ends without it [CV302]\n"
       "tr.src: error: message 5 of the reference (ref.src:8, \"Bye\") is missing: the translation "
       "ends without it [CV302]\n"
       "tr.src: error: message 3 of the reference in the 16-bit build (ref.src:6, \"Running under "
       "DOS\\n\") is missing: the translation ends without it [CV302]\n"
       "tr.src:1: warning: the header declares 0 messages: the next 'L' line is a header again "
       "[CV204]\n"
       "tr.src: error: 0 messages, ref.src has 6 [CV304]\n"},
      // Look-alikes: which one was added cannot be told, so the run is
      // named, and nothing after it.
      {"added among look-alikes",
       "L7\nLWillkommen\\n\nLHinweis\\n\nLRufe %s\\n\nLVerbunden mit %u Baud\\n\n?OS2LOS/2\\n\n"
       "?DOSLDOS\\n\nLPost f\\x81r %s: %d Dateien\\n\nLTschuess\n",
       "tr.src:2-3: error: these 2 messages stand for the reference's message 0 (ref.src:2), with "
       "1 message extra among them: which cannot be told, as they are alike in directives, line "
       "end and control sequences; from here on every message stands one number too high [CV330]\n"
       "tr.src: error: 7 messages, ref.src has 6 [CV304]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = check(c.translation);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.findings, std::count(c.out.begin(), c.out.end(), '\n'));
  }
}

// Look-alike messages with one lost: the run is named once, a message of it
// that differs from all of them is named too, and what follows is compared
// in its place.
TEST_F(TranslationCheckTest, ARunOfLookAlikes) {
  work.folder().write("alike.src",
                      "L6\nLOne %d\\n\nLTwo\\n\nLThree\\n\nLFour\\n\nLFive %s\\n\nLSix\\n\n");
  work.folder().write("tr.src", "L5\nLEins %d\\n\nLZwei\\n\nLDrei\nLF\\x81nf %d\\n\nLSechs\\n\n");
  const Outcome outcome = check_files("alike.src", {"tr.src"}, build_variants::kOs2Build, true);
  EXPECT_EQ(outcome.out,
            "tr.src:3-4: error: these 2 messages stand for the reference's messages 1 to 3 "
            "(alike.src:3 to 5), with 1 message missing among them: which cannot be told, as they "
            "are alike in directives, line end and control sequences; from here on every message "
            "stands one number too low [CV330]\n"
            "tr.src:4: warning: message 2 ends without a line feed, alike.src:4 ends with one: the "
            "screen layout breaks [CV301]\n"
            "tr.src:5: error: message 3 has the directive '%d', alike.src:6 has the directive "
            "'%s': the mailer passes a text where this message reads a number [CV300]\n"
            "tr.src: error: 5 messages, alike.src has 6 [CV304]\n"
            "tr.src: 5 messages, 0 identical to the reference's (likely not yet translated), 2 "
            "with findings\n");
}

// With shapes that alternate, the first message lost is missing: the
// translation's first message is not extra.
TEST_F(TranslationCheckTest, TheFirstOfAlternatingShapesLost) {
  work.folder().write("alternating.src",
                      "L5\nLCalling %s\\n\nLWait\\n\nLMail for %s\\n\nLBusy\\n\nLFile %s\\n\n");
  work.folder().write("tr.src", "L4\nLWarte\\n\nLPost f\\x81r %s\\n\nLBesetzt\\n\nLDatei %s\\n\n");
  EXPECT_EQ(
      check_files("alternating.src", {"tr.src"}).out,
      "tr.src:2: error: message 0 of the reference (alternating.src:2, \"Calling %s\\n\") is "
      "missing before this line: from here on every message stands one number too low [CV302]\n"
      "tr.src: error: 4 messages, alternating.src has 5 [CV304]\n");
}

// A lost message is named by the start of its text, cut to a readable
// length.
TEST_F(TranslationCheckTest, ALostLongMessageIsNamedByItsStart) {
  work.folder().write("long.src",
                      "L2\nLYour session ends in %d minutes: please finish your download now\\n\n"
                      "LBye %s\n");
  work.folder().write("tr.src", "L1\nLTsch\\x81ss %s\n");
  EXPECT_EQ(check_files("long.src", {"tr.src"}).out,
            "tr.src:2: error: message 0 of the reference (long.src:2, \"Your session ends in %d "
            "minutes: please \"...) is missing before this line: from here on every message "
            "stands one number too low [CV302]\n"
            "tr.src: error: 1 messages, long.src has 2 [CV304]\n");
}

// Escape and control bytes act on the terminal: a translation must send the
// same, in the same order.
TEST_F(TranslationCheckTest, ControlSequencesDiffer) {
  work.folder().write("ansi.src",
                      "L4\nL\\x1b[1\\;33mWarning\\x1b[0m\\n\nLBell\\x07\\n\nLWelcome\\r\\n\n"
                      "L\\x1b[2JClear\\n\n");
  work.folder().write("tr.src",
                      "L4\nL[1\\;33mWarnung\\x1b[0m\\n\nLKlingel\\n\nLWillkommen\\r\\n\n"
                      "L\\x1b[2JLeeren\\x1b[1\\;31m\\n\n");
  const Outcome outcome = check_files("ansi.src", {"tr.src"});
  EXPECT_EQ(outcome.out,
            "tr.src:2: warning: message 0 has the control sequence \"\\x1B[0m\", ansi.src:2 has "
            "the control sequences \"\\x1B[1;33m\" \"\\x1B[0m\": the terminal is not sent the "
            "reference's \"\\x1B[1;33m\" [CV331]\n"
            "tr.src:3: warning: message 1 has no control sequence, ansi.src:3 has the control "
            "sequence \"\\x07\": the terminal is not sent the reference's \"\\x07\" [CV331]\n"
            "tr.src:5: warning: message 3 has the control sequences \"\\x1B[2J\" \"\\x1B[1;31m\", "
            "ansi.src:5 has the control sequence \"\\x1B[2J\": the terminal is sent "
            "\"\\x1B[1;31m\" that the reference does not send [CV331]\n");
}

// The same values read in another form are printed, only otherwise: a
// warning; a value of another type, or one more, is an error.
TEST_F(TranslationCheckTest, ADirectiveInAnotherFormIsAWarningAnotherTypeAnError) {
  const Outcome outcome = check(
      "L6\nLWillkommen\\n\nLRufe %-12s an\\n\nLVerbunden mit %lu baud\\n\n"
      "?OS2LL\\x84uft unter OS/2\\n\n?DOSLL\\x84uft unter DOS\\n\n"
      "LPost f\\x81r %s: %i Dateien\\n\nLTschuess\n");
  EXPECT_EQ(outcome.findings, 3);
  EXPECT_EQ(outcome.out,
            "tr.src:3: warning: message 1 has the directive '%-12s', ref.src:3 has the directive "
            "'%s': the same value is shown in another form: '%-12s' where the reference has "
            "'%s' [CV332]\n"
            "tr.src:4: error: message 2 has the directive '%lu', ref.src:4 has the directive "
            "'%u': the mailer passes a number where this message reads a long number [CV300]\n"
            "tr.src:7: warning: message 4 has the directives '%s' '%i', ref.src:7 has the "
            "directives '%s' '%d': the same value is shown in another form: '%i' where the "
            "reference has '%d' [CV332]\n");
}

// A line longer than the reader's room is read in pieces: the messages after
// it are still named at their own lines.
TEST_F(TranslationCheckTest, AMessageAfterAVeryLongLineKeepsItsLine) {
  const Outcome outcome =
      check("L6\n; " + std::string(700, 'x') +
            "\nLWillkommen\\n\nLRufe %s\\n\nLVerbunden mit %s\\n\n?OS2LOS/2\\n\n"
            "?DOSLDOS\\n\nLPost f\\x81r %s: %d Dateien\\n\nLTschuess\n");
  EXPECT_EQ(outcome.out,
            "tr.src:2: warning: longer than 253 characters: the rest is read as a line of its "
            "own [CV200]\n"
            "tr.src:5: error: message 2 has the directive '%s', ref.src:4 has the directive '%u': "
            "the mailer passes a number where this message reads a text [CV300]\n");
}

// A translation with the reference's very messages passes the comparison,
// however many of them look alike, and costs no alignment. (Its own source
// has remap numbers wider than 16 bits, which the check of a source names.)
TEST_F(TranslationCheckTest, TheLargestSourceAgainstItself) {
  work.folder().write("largest.src", compiler_e2e::largest_source());
  const Outcome outcome =
      check_files("largest.src", {"largest.src"}, build_variants::kOs2Build, true);
  EXPECT_EQ(outcome.out.find("[CV3"), std::string::npos);
  const std::string statistics =
      "largest.src: 1000 messages, 1000 identical to the reference's (likely not yet "
      "translated), 0 with findings\n";
  ASSERT_GE(outcome.out.size(), statistics.size());
  EXPECT_EQ(outcome.out.substr(outcome.out.size() - statistics.size()), statistics);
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
  // The reference is read first, so the failure falls on it and the run ends before the same file
  // is read again as a translation: one line on `err`, not two.
  Outcome failed_read = check_files("ref.src", {"ref.src"});
  EXPECT_FALSE(failed_read.read);
  EXPECT_EQ(failed_read.err, "cvtool: ref.src: cannot be read\n");

  // A new disk, so that the failure set above does not reach the reads below.
  disk = test_support::FailingDisk();
  work.folder().make_dir("folder.src");
  // The folder stands behind the missing file, so its line on `err` shows that the run goes on
  // after a failure.
  Outcome outcome = check_files("ref.src", {"gone.src", "folder.src", "ref.src"});
  EXPECT_FALSE(outcome.read);
  EXPECT_EQ(outcome.out, "");  // the reference matches itself
  EXPECT_EQ(outcome.err, "cvtool: gone.src: no such file\ncvtool: folder.src: not a file\n");

  // The translation could be read, but without its reference nothing is checked and only the
  // reference is named.
  outcome = check_files("gone.src", {"ref.src"});
  EXPECT_FALSE(outcome.read);
  EXPECT_EQ(outcome.err, "cvtool: gone.src: no such file\n");
}

}  // namespace
}  // namespace cvtool

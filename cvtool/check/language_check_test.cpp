/*
 * Runs the language source check over small sources written to a temporary directory and compares
 * everything it prints, so an extra, lost or reordered finding fails a test just as a wrong word
 * does. The fixture's check() writes the text, runs one build over it and returns the findings
 * without the directory name. One test asks review_language_source() for its misread lines
 * instead, and the unreadable-file test calls the checker directly, because check() expects
 * success. Sources that hold messages start with a header whose count must match the 'L' lines
 * behind it: a change to a case that breaks the match brings in a CV211 line.
 */
#include "cvtool/check/language_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"

namespace cvtool {
namespace {

using build_variants::BuildVariant;
using build_variants::kDosBuild;
using build_variants::kOs2Build;

// GoogleTest builds a new fixture for each test, so the directory and the disk are not shared
// between tests. Within one test they are: repeated calls of check() write to the same file, one
// after the other.
class LanguageCheckTest : public ::testing::Test {
 protected:
  // The findings for a source holding `text`, as `build` compiles it.
  std::string check(const std::string& text, const build_variants::BuildVariant& build) {
    // The name is the same for every case, so the loops below rely on write() replacing the
    // earlier text; the expected findings start with this name too.
    dir.write("l.src", text);
    test_support::CapturedStream out;
    // Made anew on each call, together with the stream, so the returned text holds the findings of
    // this call alone.
    Findings findings(out.get());
    // True says that the source was read to its end, not that it has no errors: cases that expect
    // "error:" lines pass here as well. It is an EXPECT because GoogleTest's ASSERT macros need a
    // function that returns void.
    EXPECT_TRUE(check_language_source(disk, dir / "l.src", build, findings));
    // Findings name the file as given; the tests name it by its last part.
    std::string printed = out.text();
    // Must end in the separator, since the expected texts begin with "l.src" directly, and must
    // not be empty: find() would then report a match at 0 without end.
    const std::string prefix = dir / "";
    // Each round erases one occurrence and searches again from the start, so a run with several
    // findings loses the directory from all of them.
    for (std::size_t at; (at = printed.find(prefix)) != std::string::npos;) {
      printed.erase(at, prefix.size());
    }
    return printed;
  }

  test_support::TempDir dir;
  // Behaves as an ordinary disk until a test calls fail() on it, which the test of the unreadable
  // source does.
  test_support::FailingDisk disk;
};

// Covers the faults that both builds report in the same words, apart from the build's name in the
// count mismatch.
TEST_F(LanguageCheckTest, IgnoredAndMisreadLinesInBothBuilds) {
  // Some cases also show what must stay quiet. Behind the rejected "P-1 D" the line "Lnot read"
  // gives nothing, as reading has stopped there. After "L0" the line "L1" is taken as a header
  // again, so "Lx" is its one message and the count is right. Numbers are cut to their low bits:
  // \x1b0 is 0x1b0 and keeps 0xb0, \0777 is 511 and keeps 255, and T12345 keeps 0x2345.
  const struct {
    std::string text;
    std::string findings;  // the same in both builds
  } cases[] = {
      {"; comment\n\nthe end\nL1\nLHello ; greeting\nA001B \\x1b[0m ; reset\nP-1 X\nP0 Y\n"
       "T1b 2d00\nU1b 2d00\n",
       ""},
      {"lHello\n",
       "l.src:1: warning: 'l' is no line kind (only 'L' is): the line is ignored [CV214]\n"},
      {"t1b 2d00\n",
       "l.src:1: warning: 't' is no line kind (only 'T' is): the line is ignored [CV214]\n"},
      {" L1\n",
       "l.src:1: warning: starts with a blank: 'L' is a line kind only in the first column; the "
       "line is "
       "ignored [CV213]\n"},
      {"?os2L1\n",
       "l.src:1: warning: platform prefix '?os2' names neither build (OS2 or DOS, in capitals): "
       "the line "
       "is ignored [CV216]\n"},
      {"?OS2?DOSL1\n",
       "l.src:1: warning: its platform prefixes name both builds: neither takes the line "
       "[CV215]\n"},
      {"L\nL;\n",
       "l.src:1: warning: the text is empty: neither header nor message, not counted [CV201]\n"
       "l.src:2: warning: the text is empty: neither header nor message, not counted [CV201]\n"},
      {"LHello\nL0\nL1\nLx\n",
       "l.src:1: warning: no message count at its start: tried as the header line and ignored "
       "[CV202]\n"
       "l.src:2: warning: the header declares 0 messages: the next 'L' line is a header again "
       "[CV204]\n"},
      {"L2 0\nLa\nLb\nLc\n",
       "l.src:1: error: the header declares 2 messages, but the BUILD reads 3: the compiler fails "
       "[CV211]\n"},
      {"L1\nLHello\\0World\n",
       "l.src:2: warning: a zero byte ends the message: the 6 bytes decoded after it are dropped "
       "[CV207]\n"},
      {"L1\nL\\x1b0\nA001B \\0777\n",
       "l.src:2: error: a numeric escape stands for more than a byte: only its low 8 bits are kept "
       "(every digit that follows belongs to the number) [CV206]\n"
       "l.src:3: error: a numeric escape stands for more than a byte: only its low 8 bits are kept "
       "(every digit that follows belongs to the number) [CV206]\n"},
      {"A0041 x y\nA0041  x\nA41 x\nAzzzz x\n",
       "l.src:1: warning: the ANSI text ends at the first blank: 'y' is dropped (a blank is "
       "written \\b) [CV220]\n"
       "l.src:2: warning: the ANSI text must start right after the one blank: ignored [CV218]\n"
       "l.src:3: warning: an 'A' line needs a blank in position 6, behind four code digits: "
       "ignored [CV217]\n"
       "l.src:4: warning: no hexadecimal code in positions 2 to 5: the entry gets code 0 "
       "[CV219]\n"},
      {"P256 Name\nP-2 Name\nP5 Name ; old\nP5 New\n",
       "l.src:1: warning: product code 256 is outside -1 to 255: the line is ignored [CV222]\n"
       "l.src:2: warning: product code -2 is outside -1 to 255: the line is ignored [CV222]\n"
       "l.src:3: warning: ';' is part of the product name 'Name ; old', not a comment [CV223]\n"
       "l.src:4: warning: product 5 was named on line 3; this line replaces that name [CV224]\n"},
      {"P0 A\nP-1 D\nLnot read\n",
       "l.src:2: error: a default product line after a product name or another default: the "
       "compiler "
       "rejects the source here [CV210]\n"},
      {"T\nU1\nT12345 1\n",
       "l.src:1: warning: no hexadecimal number: the entry holds two zeros [CV225]\n"
       "l.src:2: warning: one hexadecimal number only: the entry's first half stays zero [CV226]\n"
       "l.src:3: error: a number wider than 16 bits keeps only its low 16 bits [CV227]\n"},
  };
  for (const auto& c : cases) {
    for (const build_variants::BuildVariant& build :
         {build_variants::kOs2Build, build_variants::kDosBuild}) {
      // A copy, because the table is const and the second build needs the placeholder untouched.
      std::string expected = c.findings;
      const std::string name = std::to_string(build.declared_count_bits) + "-bit build";
      // "BUILD" in capitals is a placeholder of five characters for the build's name, "32-bit
      // build" or "16-bit build". One replacement is enough, as no case holds it twice.
      if (auto at = expected.find("BUILD"); at != std::string::npos) {
        expected.replace(at, 5, name);
      }
      EXPECT_EQ(check(c.text, build), expected) << c.text << name;
    }
  }
}

// Escapes the decoder does not know and a ';' that cuts a text where it
// plainly goes on; the same texts written as meant, and real comments, are
// no findings. The rest of a line behind a ';' is a comment: its escapes are
// not looked at.
TEST_F(LanguageCheckTest, TextsThatTheDecoderReadsOtherwiseThanMeant) {
  // "l.src:LINE: warning: WHY [CODE]".
  const auto at = [](int line, const std::string& why, const char* code) {
    return "l.src:" + std::to_string(line) + ": warning: " + why + " [" + code + "]\n";
  };
  // For a backslash before a digit that starts no number the decoder knows: \1b and \27 lack the
  // 'x' or the leading zero. `escape` is all that the finding quotes, so for \27 it holds both
  // digits.
  const auto number = [&](int line, const std::string& escape) {
    return at(line,
              "'\\" + escape + "' is no escape: it is read as '" + escape +
                  "', the backslash dropped (a byte by its number is written \\xHH, in "
                  "hexadecimal, or \\0OOO, in octal)",
              "CV250");
  };
  // `text` names what was cut, "message" or "ANSI text". `rest` is the source as it stands behind
  // the ';', with its leading blank kept and its escapes not decoded, as in " please wait\\n".
  const auto cut = [&](int line, const std::string& text, const std::string& rest) {
    return at(line,
              "';' ends the " + text + ": '" + rest +
                  "' is read as a comment (a ';' in the text is written \\;)",
              "CV252");
  };
  // The first case holds the quiet forms: a ';' with a blank before it, one right behind \n, and
  // one with nothing after it. The fourth holds their loud neighbours: "1;33m", "%s; please",
  // "%d;%d" and a ';' right behind \x1b. A change to the rule that tells comments from cut texts
  // has to keep both sides.
  const struct {
    std::string text;
    std::string findings;  // the same in both builds
  } cases[] = {
      {"L8\nL\\x1b[HHome\\n\nL\\033[1\\;33m\\r\\n\nLa \\\\ b \\; c \\b\\n\n"
       "LSay \\\"hi\\\" \\'x\\' \\?\nLCalling %s ; the number goes into %s, \\t \\1\n"
       "LDone\\n;comment\\n\nLHello;\nLBye ; \\1b\nA001B \\x1b[0m ; reset\\n\n",
       ""},
      {"L4\nL\\1b[HHome\\n\nL\\27[0m\nL\\x1b\\9\nL\\1\n",
       number(2, "1b") + number(3, "27") + number(4, "9") + number(5, "1")},
      {"L4\nLName:\\tvalue\\N\nL\\e[0m\\a\nLat 100\\%\nLend\\\n",
       at(2,
          "'\\t' is no escape: it is read as 't', the backslash dropped (a tab is written \\x09)",
          "CV250") +
           at(2,
              "'\\N' is no escape: it is read as 'N', the backslash dropped (escapes are lower "
              "case: \\n)",
              "CV250") +
           at(3,
              "'\\e' is no escape: it is read as 'e', the backslash dropped (an escape character "
              "is written \\x1b)",
              "CV250") +
           at(3,
              "'\\a' is no escape: it is read as 'a', the backslash dropped (a bell is written "
              "\\x07)",
              "CV250") +
           at(4,
              "'\\%' is no escape: it is read as '%', the backslash dropped (the escapes are \\n, "
              "\\r, \\b, \\xHH, \\0OOO, \\\\ and \\;)",
              "CV250") +
           at(5, "a backslash at the end of the text escapes nothing: it is dropped", "CV251")},
      {"L4\nL\\x1b[1;33mWarning\\x1b[0m\\n\nLMail for %s; please wait\\n\nLAt %d;%d\n"
       "L\\x1b;[0m\n",
       cut(2, "message", "33mWarning\\x1b[0m\\n") + cut(3, "message", " please wait\\n") +
           cut(4, "message", "%d") + cut(5, "message", "[0m")},
      {"A001B \\x1b[1;33m\nA0009 \\t\n",
       cut(1, "ANSI text", "33m") +
           at(2,
              "'\\t' is no escape: it is read as 't', the backslash dropped (a tab is written "
              "\\x09)",
              "CV250")},
  };
  for (const auto& c : cases) {
    for (const BuildVariant& build : {kOs2Build, kDosBuild}) {
      EXPECT_EQ(check(c.text, build), c.findings) << c.text;
    }
  }
}

// The lines whose text a finding says is misread, which a comparison with a
// reference leaves to that finding; other findings mark no line.
TEST_F(LanguageCheckTest, TheLinesWhoseTextIsMisread) {
  dir.write("l.src", "L6\nLa\\q\nLb\nL\\x1b[1;33m\nLc\\0d\nL\\x1b0\nA0041 \\e\nlx\nL" +
                         std::string(300, 'm') + "\n");
  const std::optional<LanguageSourceReview> review =
      review_language_source(disk, dir / "l.src", kOs2Build);
  // An ASSERT, since the loop below dereferences the optional and must not run without a value.
  ASSERT_TRUE(review);
  std::vector<long> misread;
  for (long line = 1; line <= 10; ++line) {
    if (review->misread.contains(line)) misread.push_back(line);
  }
  EXPECT_EQ(misread, (std::vector<long>{2, 4, 5, 6, 7, 9}));
}

// The same two numbers give different findings because the builds hold them in different widths.
TEST_F(LanguageCheckTest, WidthsOfThe16BitBuild) {
  const std::string text = "L70000\nP65535 Default\n";
  // With 32 bits both values survive as written, so 70000 is measured against the limit of 1000
  // and 65535 against the range of product codes. No message follows the header, hence the
  // mismatch with 0 as well.
  EXPECT_EQ(
      check(text, build_variants::kOs2Build),
      "l.src:1: error: the header declares 70000 messages, more than the 1000 the compiler holds: "
      "it fails [CV205]\n"
      "l.src:1: error: the header declares 70000 messages, but the 32-bit build reads 0: the "
      "compiler fails [CV211]\n"
      "l.src:2: warning: product code 65535 is outside -1 to 255: the line is ignored [CV222]\n");
  // With 16 bits 70000 becomes 70000 - 65536 = 4464, and the later findings go on with that value.
  // 65535 becomes -1, which is a valid code, so the range warning CV222 gives way to CV221.
  EXPECT_EQ(
      check(text, build_variants::kDosBuild),
      "l.src:1: error: count 70000 does not fit the 16-bit build: read as 4464 [CV203]\n"
      "l.src:1: error: the header declares 4464 messages, more than the 1000 the compiler holds: "
      "it fails [CV205]\n"
      "l.src:1: error: the header declares 4464 messages, but the 16-bit build reads 0: the "
      "compiler fails [CV211]\n"
      "l.src:2: error: product code 65535 is read as -1 by the 16-bit build [CV221]\n");
}

TEST_F(LanguageCheckTest, PlatformMessagesThatOnlyOneBuildReads) {
  // The example's way: one message for each platform at the same place.
  EXPECT_EQ(check("L2\n?OS2LOn OS/2\n?DOSLOn DOS\nLBye\n", build_variants::kOs2Build), "");
  // One platform only: the builds count differently.
  const std::string one_sided = "L3\nLa\n?OS2Lb\nLc\n";
  EXPECT_EQ(
      check(one_sided, build_variants::kOs2Build),
      "l.src:3: warning: only the 32-bit build reads this message (number 1); the 16-bit build has "
      "no message of its own there (32-bit build: 3 messages, 16-bit build: 2) [CV228]\n");
  EXPECT_EQ(
      check(one_sided, build_variants::kDosBuild),
      "l.src:1: error: the header declares 3 messages, but the 16-bit build reads 2: the compiler "
      "fails [CV211]\n"
      "l.src:3: warning: only the 32-bit build reads this message (number 1); the 16-bit build has "
      "no message of its own there (32-bit build: 3 messages, 16-bit build: 2) [CV228]\n");
  // Both platforms, at different places: the builds number the messages differently.
  const std::string shifted = "L3\n?OS2La\nLb\n?DOSLc\nLd\n";
  // The 32-bit build numbers a, b, d as 0, 1, 2 and the 16-bit build b, c, d. Both counts are 3
  // and match the header, so the warnings are the one sign that "b" is message 1 in one build and
  // 0 in the other.
  const std::string findings =
      "l.src:2: warning: only the 32-bit build reads this message (number 0); the 16-bit build has "
      "no "
      "message of its own there (32-bit build: 3 messages, 16-bit build: 3) [CV228]\n"
      "l.src:4: warning: only the 16-bit build reads this message (number 1); the 32-bit build has "
      "no "
      "message of its own there (32-bit build: 3 messages, 16-bit build: 3) [CV228]\n";
  EXPECT_EQ(check(shifted, build_variants::kOs2Build), findings);
  EXPECT_EQ(check(shifted, build_variants::kDosBuild), findings);
  // A blank behind the prefix: the line is lost in the build it names.
  EXPECT_EQ(check("?OS2 L1\n", build_variants::kOs2Build),
            "l.src:1: warning: no line kind behind the platform prefix (' L1'): the line is "
            "ignored [CV212]\n");
  // The prefix names the other build, so this one passes over the line and has nothing to say
  // about what stands behind it.
  EXPECT_EQ(check("?OS2 L1\n", build_variants::kDosBuild), "");
}

TEST_F(LanguageCheckTest, CapacitiesThatTheCompilerEnforces) {
  // Messages: 200 of 201 bytes each cross the 32000 bytes at message 159.
  std::string bytes = "L200\n";
  for (int i = 0; i < 200; ++i) bytes += "L" + std::string(200, 'm') + "\n";
  EXPECT_EQ(
      check(bytes, build_variants::kOs2Build),
      "l.src:161: error: the messages up to here need 32160 bytes, more than the 32000 available: "
      "the compiler fails [CV209]\n");

  std::string count = "L1001\n";
  for (int i = 0; i < 1001; ++i) count += "Lm\n";
  EXPECT_EQ(
      check(count, build_variants::kOs2Build),
      "l.src:1: error: the header declares 1001 messages, more than the 1000 the compiler holds: "
      "it fails [CV205]\n"
      "l.src:1002: error: message 1000 is one more than the 1000 the compiler holds: it fails "
      "[CV208]\n");

  std::string remaps;
  for (int i = 0; i < 1025; ++i) remaps += "T1 2\n";
  // The last line would give CV214 if it were read. Its absence from the output shows that the
  // check stops where the compiler rejects the source.
  EXPECT_EQ(
      check(remaps + "lignored\n", build_variants::kOs2Build),
      "l.src:1025: error: the terminal remap table would exceed its 1024 entries: the compiler "
      "rejects the source here [CV210]\n");

  std::string ansi;  // 256 entries of 10 bytes fill the table exactly
  for (int i = 0; i < 256; ++i) ansi += "A0041 abcdefg\n";
  EXPECT_EQ(check(ansi, build_variants::kOs2Build), "");
  // Even an entry with an empty text needs room of its own, so a full table has no place for it.
  // The exact fit just before and this line together pin the limit from both sides.
  EXPECT_EQ(check(ansi + "A0041 \n", build_variants::kOs2Build),
            "l.src:257: error: the ANSI translate table would exceed its 2560 bytes: the compiler "
            "rejects the source here [CV210]\n");

  std::string products;  // 32 names of 256 bytes fill the product memory exactly
  // The codes 0 to 31 differ on purpose: naming one code twice would give the warning CV224. A
  // line is at most 204 characters long, so it is not split either.
  for (int i = 0; i < 32; ++i)
    products += "P" + std::to_string(i) + " " + std::string(200, 'n') + "\n";
  EXPECT_EQ(check(products, build_variants::kOs2Build), "");
}

TEST_F(LanguageCheckTest, LongLinesAreReadInChunks) {
  // The 'L' and 252 letters make exactly 253 characters, the longest line that is read in one
  // piece.
  const std::string message = "L1\nL" + std::string(253 - 1, 'm');
  EXPECT_EQ(check(message + "\n", build_variants::kOs2Build),
            "");  // 253 characters and the line feed
  EXPECT_EQ(
      check(message + "Lx\n", build_variants::kOs2Build),
      "l.src:1: error: the header declares 1 messages, but the 32-bit build reads 2: the compiler "
      "fails [CV211]\n"
      "l.src:2: warning: longer than 253 characters: the rest is read as a line of its own "
      "[CV200]\n");
}

// Every piece after the first of a long line gives the same finding: the
// pieces of one line, and long lines one after the other, give it once,
// over the lines they span.
TEST_F(LanguageCheckTest, ALongLineRepeatedOnTheNextLinesIsOneFindingOverThem) {
  const std::string head = "L1\nLx\n";
  // Split as 253 + 253 + 94. Each piece starts with ';' and so is a comment itself, which keeps
  // other findings out of the result.
  const std::string comment(600, ';');  // three pieces
  const std::string kLonger =
      "warning: longer than 253 characters: the rest is read as a line of its own [CV200]\n";
  const struct {
    std::string text;
    std::string findings;
  } cases[] = {
      {head + comment + "\n", "l.src:3: " + kLonger},
      {head + std::string(100000, ';'), "l.src:3: " + kLonger},
      {head + comment + "\n" + comment + "\r\n" + comment + "\n; short\n" + comment + "\n",
       "l.src:3-5: " + kLonger + "l.src:7: " + kLonger},
      // A finding of its own within the range comes after it.
      {head + comment + "\nl" + comment + "\n" + comment,
       "l.src:3-5: " + kLonger +
           "l.src:4: warning: 'l' is no line kind (only 'L' is): the line is ignored [CV214]\n"},
  };
  for (const auto& c : cases) {
    // Cut to 300 characters so that a failure does not print the whole 100000.
    EXPECT_EQ(check(c.text, build_variants::kOs2Build), c.findings) << c.text.substr(0, 300);
  }
}

TEST_F(LanguageCheckTest, ASourceThatCannotBeReadToItsEnd) {
  dir.write("l.src", "L1\nLx\n");
  // The file exists and can be opened; what fails is reading it, which is a different path from
  // the missing file below.
  disk.fail(test_support::DiskOperation::kRead, 1);
  test_support::CapturedStream out;
  Findings findings(out.get());
  EXPECT_FALSE(check_language_source(disk, dir / "l.src", build_variants::kOs2Build, findings));
  EXPECT_FALSE(
      check_language_source(disk, dir / "missing.src", build_variants::kOs2Build, findings));
  // Both calls wrote to the same stream, so one comparison shows that neither printed anything,
  // not even a finding for the part before the failure.
  EXPECT_EQ(out.text(), "");
}

// The comments are taken in the order of the lines: each silences the line
// after it before that line's findings are reported, and a comment's own
// fault stands among the findings of the lines around it. A finding over
// several lines is silenced by a comment before its first.
TEST_F(LanguageCheckTest, SilencingCommentsSilenceTheLineAfterThem) {
  const std::string findings = check(
      "; cvtool: ignore CV213\n L1\n;cvtool: ignore\nlBye\n% CVTOOL: IGNORE cv214, cv216\n"
      "lBye\n?os2L1\n; cvtool: ignore CV200\n" +
          std::string(2 * compiler::kSourceLineRoom, 'x') + "\n" +
          std::string(2 * compiler::kSourceLineRoom, 'x') + "\n",
      kOs2Build);
  EXPECT_EQ(findings,
            "l.src:3: warning: the comment names no code to silence: it silences nothing "
            "[CV400]\n"
            "l.src:4: warning: 'l' is no line kind (only 'L' is): the line is ignored [CV214]\n"
            "l.src:7: warning: platform prefix '?os2' names neither build (OS2 or DOS, in "
            "capitals): the line is ignored [CV216]\n");
}

}  // namespace
}  // namespace cvtool

/*
 * Runs the configuration check over small files written into a working folder and compares the
 * text of its findings, word for word in nearly all cases, with what is expected. Most tests go
 * through the fixture's check and check_text, which build a fresh ConfigCheck for one run, so that
 * values, counts and limits start anew with each call while the folder's files stay. Tests that
 * need a failing disk or the finished records build the ConfigCheck themselves. The order of calls
 * is that of a real run: check_file for the files in their reading order, then check_record, then
 * records_written. Since findings carry path, line number and code, adding a line to a test text
 * shifts the numbers expected after it.
 */
#include "cvtool/check/config_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "converter/home_directory.h"
#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/working_folder.h"

namespace cvtool {
namespace {

using build_variants::BuildVariant;
using build_variants::kDosBuild;
using build_variants::kOs2Build;
using test_support::CapturedStream;
using test_support::WorkingFolder;

// Checks files of a working folder of the test's own as one run.
class ConfigCheckTest : public ::testing::Test {
 protected:
  // One call is one run of the converter: all `files` go through the same ConfigCheck in the order
  // given, so an address in the first counts for the second. `environment` is taken by value
  // because the check wants writable char pointers, and those point into this copy. Tests that
  // want the notes on passed lines must set every_passed_line before calling, as it is handed over
  // at construction.
  std::string check(const std::vector<std::string>& files,
                    const build_variants::BuildVariant& build,
                    std::vector<std::string> environment = {}, bool with_record = false) {
    // The block holds bare pointers into `environment`, so that vector must neither grow nor
    // change while `run` is in use. The closing null ends the list; with no entries the block is
    // that null alone, which means an environment without variables.
    std::vector<char*> block;
    for (std::string& entry : environment) block.push_back(entry.data());
    block.push_back(nullptr);
    CapturedStream out;
    Findings findings(out.get());
    ConfigCheck run(disk, block.data(), build, findings, every_passed_line);
    // A file that cannot be read fails the test but does not end the call, so the findings
    // gathered up to then are still returned and shown by the caller's comparison.
    for (const std::string& file : files) EXPECT_TRUE(run.check_file(file)) << file;
    // The verdict is on the whole run, but its findings need a path to stand under: the last
    // file's, as with Corvane.Cfg after Corvane.Evt. Without `with_record` an incomplete text
    // yields the findings on its lines alone, which lets most tests use texts of one or two lines.
    if (with_record) run.check_record(files.back());
    return out.text();
  }

  // Corvane.Cfg holding `text`, checked as the given build.
  std::string check_text(const std::string& text, const build_variants::BuildVariant& build) {
    // Each call replaces the file of the call before. As the file lies in the current folder, it
    // also decides where the home folder is: the converter prefers a Corvane.Cfg here to the
    // CORVANE variable, so no Include gets a folder put in front of it.
    work.folder().write("Corvane.Cfg", text);
    return check({"Corvane.Cfg"}, build);
  }

  // Declared before `disk` and therefore destroyed after it. The tests open their files by
  // relative names such as "Corvane.Cfg", so they rely on this folder being the current one for as
  // long as the fixture lives.
  WorkingFolder work;
  test_support::FailingDisk disk;
  bool every_passed_line = false;  // check --all
};

// The folder and the file below are what the directory lines of the table are measured against.
// "NetMail mail/" and "Hold mail\" name the folder in another case and with either separator and
// stay silent, while "NetFile afile" meets a file and gets CV122 instead of CV121. Findings show
// directory names with their words capitalised, as in 'Missing/Dir' for missing/dir.
TEST_F(ConfigCheckTest, EachLineThatIsPassedOverOrMisreadIsNamed) {
  work.folder().make_dir("Mail");
  work.folder().write("Afile", "");
  // Several texts hold a line that must stay silent beside one that is reported. In "Address
  // 1:105/42, Zone 0, Aka 105/43, Aka 105/44" the zero goes to 105/43 alone; 105/44 falls back to
  // the primary address's zone 1 and is not named. Texts with a zero byte are built with an
  // explicit length, as the string would otherwise end there: "System A" is 8 characters, so the
  // zero byte is in column 9.
  const struct {
    std::string text;
    std::string findings;  // the same in both builds
  } cases[] = {
      {"; comment\n% comment\n\n  \t\nZone 2\nSystem Hub\nNetMail mail/\nAka 1:2/3\n", ""},
      // Lines for the mailer itself are no finding; a mistyped keyword is.
      {"Baud 9600\nPort 1\nModem ATZ|\nStatusLog x\nx\nSys\n", ""},
      {"Adress 2:250/1\nsysup Me\nNetMial mail\nHld x\nAdress2:250/1\nAk 1\nZoone 2\n",
       "Corvane.Cfg:1: warning: 'Adress' is not a keyword the converter reads, but looks like the "
       "keyword "
       "'Address' mistyped; line passed over [CV110]\n"
       "Corvane.Cfg:2: warning: 'sysup' is not a keyword the converter reads, but looks like the "
       "keyword "
       "'Sysop' mistyped; line passed over [CV110]\n"
       "Corvane.Cfg:3: warning: 'NetMial' is not a keyword the converter reads, but looks like the "
       "keyword 'NetMail' mistyped; line passed over [CV110]\n"
       "Corvane.Cfg:4: warning: 'Hld' is not a keyword the converter reads, but looks like the "
       "keyword "
       "'Hold' mistyped; line passed over [CV110]\n"
       "Corvane.Cfg:5: warning: 'Adress2:250/1' is not a keyword the converter reads, but looks "
       "like the "
       "keyword 'Address' mistyped; line passed over [CV110]\n"
       "Corvane.Cfg:6: warning: 'Ak' is not a keyword the converter reads, but looks like the "
       "keyword "
       "'Aka' mistyped; line passed over [CV110]\n"
       "Corvane.Cfg:7: warning: 'Zoone' is not a keyword the converter reads, but looks like the "
       "keyword "
       "'Zone' mistyped; line passed over [CV110]\n"},
      {"Systemname Hub\nSysopp Me\n",
       "Corvane.Cfg:1: warning: 'Systemname' is read as the keyword 'System' with the argument "
       "'name Hub' [CV108]\n"
       "Corvane.Cfg:2: warning: 'Sysopp' is read as the keyword 'Sysop' with the argument 'p Me' "
       "[CV108]\n"},
      {" Zone 2\n",
       "Corvane.Cfg:1: warning: starts with a blank: the keyword 'Zone' counts only in the first "
       "column; "
       "line passed over [CV109]\n"},
      {"Systems Hub\n",
       "Corvane.Cfg:1: warning: 'Systems' is read as the keyword 'System' with the argument 's "
       "Hub' [CV108]\n"},
      {"AKA2:250/1\n", ""},  // a number right after the keyword is its argument
      {"NetMailPath mail\n",
       "Corvane.Cfg:1: warning: 'NetMailPath' is read as the keyword 'NetMail' with the argument "
       "'Path mail' [CV108]\n"
       "Corvane.Cfg:1: warning: directory 'Path Mail' does not exist: the converter warns and the "
       "NetMail "
       "directory becomes none [CV121]\n"},
      {"Zone 0\n",
       "Corvane.Cfg:1: warning: zone 0 is illegal: the converter warns, and the next address "
       "without a "
       "zone gets zone 0 [CV114]\n"},
      {"Zone\n",
       "Corvane.Cfg:1: warning: no zone number is illegal: the converter warns, and the next "
       "address "
       "without a zone gets zone 0 [CV114]\n"},
      {"Address 1:105\nPoint 7\n",
       "Corvane.Cfg:1: warning: '1:105' is an address in neither form (zone:net/node.point or "
       "net/node.point); line passed over [CV117]\n"
       "Corvane.Cfg:2: warning: '7' is a point number alone: a Point line takes the whole "
       "address, zone:net/node.7, the boss's address and the point number; line passed over "
       "[CV155]\n"},
      {"Address 1:105/42\nZone 0\nAka 105/43\nAka 105/44\n",
       "Corvane.Cfg:2: warning: zone 0 is illegal: the converter warns, and the next address "
       "without a "
       "zone gets zone 0 [CV114]\n"
       "Corvane.Cfg:3: error: address 0:105/43.0 has zone 0: the list of addresses ends before it "
       "[CV119]\n"},
      {"Zone 0\nAddress 105/42\n",
       "Corvane.Cfg:1: warning: zone 0 is illegal: the converter warns, and the next address "
       "without a "
       "zone gets zone 0 [CV114]\n"
       "Corvane.Cfg:2: error: address 0:105/42.0 has zone 0: the list of addresses ends before it "
       "[CV119]\n"},
      {"NetMail missing/dir/\nHold\nNetFile afile\nHold mail\\\n",
       "Corvane.Cfg:1: warning: directory 'Missing/Dir' does not exist: the converter warns and "
       "the "
       "NetMail directory becomes none [CV121]\n"
       "Corvane.Cfg:2: warning: no directory given: the Hold directory becomes none [CV120]\n"
       "Corvane.Cfg:3: warning: directory 'Afile' is a file: the converter warns and the NetFile "
       "directory becomes none [CV122]\n"},
      {"Boss 0/1\nBoss x\nBoss 250/1\nPrivateNet\nPrivateNet 5\n",
       "Corvane.Cfg:1: warning: net 0: the line changes nothing [CV116]\n"
       "Corvane.Cfg:2: warning: no net to read (net/node): the line changes nothing [CV115]\n"
       "Corvane.Cfg:4: warning: no number: the private net becomes 0 [CV123]\n"},
      {"System\nSysop   \n",
       "Corvane.Cfg:1: warning: empty System text: it counts as present [CV112]\n"
       "Corvane.Cfg:2: warning: empty Sysop text: it counts as present [CV112]\n"},
      {std::string("System A\0B\n", 11),
       "Corvane.Cfg:1: warning: zero byte in column 9: the rest of the line is passed over "
       "[CV107]\n"},
      // Before a zero byte, a line is checked as any other.
      {std::string("Systems A\0B\nAdress 2\0:250/1\n", 29),
       "Corvane.Cfg:1: warning: zero byte in column 10: the rest of the line is passed over "
       "[CV107]\n"
       "Corvane.Cfg:1: warning: 'Systems' is read as the keyword 'System' with the argument 's A' "
       "[CV108]\n"
       "Corvane.Cfg:2: warning: zero byte in column 9: the rest of the line is passed over "
       "[CV107]\n"
       "Corvane.Cfg:2: warning: 'Adress' is not a keyword the converter reads, but looks like the "
       "keyword "
       "'Address' mistyped; line passed over [CV110]\n"},
  };
  // Both builds share one expected text, so a case whose numbers pass the 16-bit range does not
  // belong in this table. The text is printed on failure because the cases have no names.
  for (const auto& c : cases) {
    EXPECT_EQ(check_text(c.text, build_variants::kOs2Build), c.findings) << c.text;
    EXPECT_EQ(check_text(c.text, build_variants::kDosBuild), c.findings) << c.text;
  }
}

// Lines the converter takes, but surely not as their author meant: each
// finding says what the converter takes and what to write. The lines beside
// them that look alike are right, and no finding.
TEST_F(ConfigCheckTest, LinesTakenOtherwiseThanMeantAreNamedWithWhatToWrite) {
  // This folder separates the two comment cases at the end of the table. For "NetMail Mail ; net
  // mail" the part before the semicolon exists, so the finding can say what to write (CV156). For
  // "NetFile Gone ; files" neither the whole name nor 'Gone' exists, and the plain CV121 is left.
  work.folder().make_dir("Mail");
  // The 16-bit texts differ where a number wraps: 65536 becomes 0, so "Boss 65536:100/1" changes
  // nothing there but sets net 65536 in the 32-bit build, and 65538 becomes 2. The zone cases
  // follow one rule. After "Address 2:280/1" and "Zone 3", 100/5 takes zone 3, and both 100/6.2
  // and 100/7 fall back to 2 and are named, since the Zone line stays remembered until an address
  // writes its own zone.
  const struct {
    std::string text;
    std::string findings;      // in both builds unless the 16-bit build's are given
    std::string dos_findings;  // "=": as in the 32-bit build
  } cases[] = {
      {"Boss 2480/47\nBoss 2480\nBoss 2480/\nBoss 2480/47.1\nBoss 2480/47 ; boss\n", "", "="},
      {"Boss 2:2480/47\nBoss 2:2480\n",
       "Corvane.Cfg:1: warning: '2:2480/47' is read as net 2, the zone: Boss takes net/node, "
       "without a zone, so the private net becomes 2; write 'Boss 2480/47' [CV150]\n"
       "Corvane.Cfg:2: warning: '2:2480' is read as net 2, the zone: Boss takes net/node, "
       "without a zone, so the private net becomes 2; write 'Boss 2480' [CV150]\n",
       "="},
      // A zone of 0 leaves the private net: one finding says why, and what to write.
      {"PrivateNet 5\nBoss 0:2480/47\nBoss 65536:100/1\n",
       "Corvane.Cfg:2: warning: '0:2480/47' is read as net 0, the zone: Boss takes net/node, "
       "without a zone, so the line changes nothing; write 'Boss 2480/47' [CV150]\n"
       "Corvane.Cfg:3: warning: '65536:100/1' is read as net 65536, the zone: Boss takes "
       "net/node, without a zone, so the private net becomes 65536; write 'Boss 100/1' "
       "[CV150]\n",
       "Corvane.Cfg:2: warning: '0:2480/47' is read as net 0, the zone: Boss takes net/node, "
       "without a zone, so the line changes nothing; write 'Boss 2480/47' [CV150]\n"
       "Corvane.Cfg:3: error: number 65536 does not fit the 16-bit build: read as 0 [CV113]\n"
       "Corvane.Cfg:3: warning: '65536:100/1' is read as net 0, the zone: Boss takes net/node, "
       "without a zone, so the line changes nothing; write 'Boss 100/1' [CV150]\n"},
      {"PrivateNet 2480\nPrivateNet 2480/47\nPrivateNet 31000 ; fake net\n", "", "="},
      {"PrivateNet 2:2480\nPrivateNet 2:2480/47\n",
       "Corvane.Cfg:1: warning: '2:2480' is read as 2, the number before the colon, and the "
       "private net becomes 2; write 'PrivateNet 2480' [CV151]\n"
       "Corvane.Cfg:2: warning: '2:2480/47' is read as 2, the number before the colon, and the "
       "private net becomes 2; write 'PrivateNet 2480' [CV151]\n",
       "="},
      {"PrivateNet 65538:2480\n",
       "Corvane.Cfg:1: warning: '65538:2480' is read as 65538, the number before the colon, and "
       "the private net becomes 65538; write 'PrivateNet 2480' [CV151]\n",
       "Corvane.Cfg:1: error: number 65538 does not fit the 16-bit build: read as 2 [CV113]\n"
       "Corvane.Cfg:1: warning: '65538:2480' is read as 2, the number before the colon, and the "
       "private net becomes 2; write 'PrivateNet 2480' [CV151]\n"},
      // One address a line; a domain or a comment behind it is no further one.
      {"Address 2:280/1@fidonet\nAka 2:280/2 ; old 2:280/9\nAka 280/3 2\nAka 2:280/4.1,\n", "",
       "="},
      {"Address 2:280/1,2:280/2\nAka 280/3 280/4 280/5\nAka 2:280/6@fidonet 1:1/1@other\n",
       "Corvane.Cfg:1: warning: only the first address, 2:280/1.0, is read: an address line "
       "takes one address, and the rest, '2:280/2', is ignored; write each further address on a "
       "line of its own [CV153]\n"
       "Corvane.Cfg:2: warning: only the first address, 2:280/3.0, is read: an address line "
       "takes one address, and the rest, '280/4 280/5', is ignored; write each further address "
       "on a line of its own [CV153]\n"
       "Corvane.Cfg:3: warning: only the first address, 2:280/6.0, is read: an address line "
       "takes one address, and the rest, '1:1/1@other', is ignored; write each further address "
       "on a line of its own [CV153]\n",
       "="},
      // A Zone line counts for the next address without a zone alone.
      {"Address 2:280/1\nZone 3\nAka 100/5\nAka 100/6.2\nPoint 100/7\n",
       "Corvane.Cfg:4: warning: address 2:100/6.2 gets zone 2, the primary address's, not zone 3 "
       "of the Zone line at Corvane.Cfg:2, which counts for the next address without a zone "
       "alone; write 'Aka 3:100/6.2' [CV154]\n"
       "Corvane.Cfg:5: warning: address 2:100/7.0 gets zone 2, the primary address's, not zone 3 "
       "of the Zone line at Corvane.Cfg:2, which counts for the next address without a zone "
       "alone; write 'Point 3:100/7' [CV154]\n",
       "="},
      // A zone written out ends it; a Zone line of the primary's zone, or
      // before the primary, is what the addresses get anyway.
      {"Address 2:280/1\nZone 3\nAka 100/5\nAka 1:100/6\nAka 100/7\nZone 2\nAka 100/8\n"
       "Aka 100/9\n",
       "", "="},
      {"Zone 3\nAddress 280/1\nAka 280/2\n", "", "="},
      {"Point 7 \nPoint 2:250/1.7\n",
       "Corvane.Cfg:1: warning: '7' is a point number alone: a Point line takes the whole "
       "address, zone:net/node.7, the boss's address and the point number; line passed over "
       "[CV155]\n",
       "="},
      {"Aka 7\n",
       "Corvane.Cfg:1: warning: '7' is an address in neither form (zone:net/node.point or "
       "net/node.point); line passed over [CV117]\n",
       "="},
      // A comment mark counts only in the first column.
      {"NetMail Mail ; net mail\nNetFile Gone ; files\n",
       "Corvane.Cfg:1: warning: directory 'Mail ; Net Mail' does not exist: the converter warns "
       "and the NetMail directory becomes none; ';' starts a comment only in the first column, "
       "and 'Mail' is there: write 'NetMail Mail' and the comment on a line of its own [CV156]\n"
       "Corvane.Cfg:2: warning: directory 'Gone ; Files' does not exist: the converter warns and "
       "the NetFile directory becomes none [CV121]\n",
       "="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_text(c.text, build_variants::kOs2Build), c.findings) << c.text;
    // The marker has to be "=" and not an empty string, because an empty string is itself an
    // expectation: that the build reports nothing.
    EXPECT_EQ(check_text(c.text, build_variants::kDosBuild),
              c.dos_findings == "=" ? c.findings : c.dos_findings)
        << c.text;
  }
}

// The converter puts the home folder in front of every Include name: a
// name from a drive or the root finds its file there only by chance.
TEST_F(ConfigCheckTest, AnIncludeFromADriveOrTheRootIsNamedWithTheNameToWrite) {
  every_passed_line = true;  // "Baud" shows that a file was read
  // Two files of the same name, one below Cfg and one directly in Home, let the path in the note
  // tell which of them an Include reached. The number after "Baud" does not appear in a finding
  // and cannot serve for that.
  work.folder().write("Home/Cfg/Paths.Cfg", "Baud 1\n");
  work.folder().write("Home/Paths.Cfg", "Baud 2\n");
  const std::string home_folder = work.folder() / "Home";
  // Kept as a variable that can be changed, since the environment array below points into it; it
  // must outlive the call that settles the home folder. The same text is later copied into the
  // environment of each check.
  std::string variable = "CORVANE=" + home_folder;
  char* environment[] = {variable.data(), nullptr};
  // As the converter settles it, its words capitalised.
  const std::string home = converter::settle_home_directory(disk, environment, false).value();
  // Points at a file that exists, yet the Include still fails: the home folder is put in front of
  // the whole name, which gives home folder, home folder again, then /Cfg/Paths.Cfg. The check can
  // therefore offer the part behind the home folder as the name to write.
  const std::string from_root = home_folder + "/Cfg/Paths.Cfg";
  // Builds the CV152 text from the parts that vary. `blanks` is the remark on blanks at the name's
  // end, empty if there are none, and `fix` is the advice. The name looked for is `home` followed
  // directly by `name`, with no separator added, since `home` already ends in one.
  const auto looked_for = [&](const std::string& name, const std::string& blanks,
                              const std::string& fix) {
    return "warning: Include " + quoted(name) + " is looked for as " + quoted(home + name) +
           " and passed over" + blanks +
           ": the converter puts the home folder in front of every Include name, even one with a "
           "drive or a root of its own; " +
           fix + " [CV152]\n";
  };
  // The finding carries the path of the included file and not that of Corvane.Cfg, so its presence
  // proves that the Include was followed and shows the name it was opened under.
  const auto read = [](const std::string& file) {
    return file +
           ":1: note: 'Baud' is not a keyword the converter reads; line passed over "
           "[CV111]\n";
  };
  work.folder().write("Home/Corvane.Cfg", "Include " + from_root +
                                              "\nInclude C:\\FD\\CFG\\PATHS.CFG\n"
                                              "Include \\Cfg\\Paths.Cfg\nInclude Paths.Cfg\n"
                                              "Include Paths.Cfg ; the paths\nInclude " +
                                              home_folder + "/Gone.Cfg  \n");
  EXPECT_EQ(
      check({"Home/Corvane.Cfg"}, build_variants::kOs2Build, {variable}),
      "Home/Corvane.Cfg:1: " + looked_for(from_root, "", "write 'Include Cfg/Paths.Cfg'") +
          "Home/Corvane.Cfg:2: " +
          looked_for("C:\\FD\\CFG\\PATHS.CFG", "",
                     "write the name relative to the home folder " + quoted(home)) +
          // Found below the home folder, as the name's root counts for nothing.
          read(home + "\\Cfg\\Paths.Cfg") + read(home + "Paths.Cfg") +
          "Home/Corvane.Cfg:5: warning: Include " + quoted(home + "Paths.Cfg ; the paths") +
          " cannot be opened, passed over; ';' starts a comment only in the first column, "
          "and 'Paths.Cfg' is there: write 'Include Paths.Cfg' and the comment on a line "
          "of its own [CV156]\n"
          "Home/Corvane.Cfg:6: " +
          looked_for(home_folder + "/Gone.Cfg  ", " (the blanks at its end are part of the name)",
                     "write 'Include Gone.Cfg'"));

  // With no home folder, each name is read as written.
  work.folder().write("Corvane.Cfg", "Include " + from_root + "\nInclude C:\\FD\\CFG\\PATHS.CFG\n");
  // The variable is still passed, but the Corvane.Cfg just written into the current folder takes
  // precedence, and the home folder is gone. The full name from the root now finds its file, and
  // the drive name gets the ordinary CV103 without advice about the home folder.
  EXPECT_EQ(check({"Corvane.Cfg"}, build_variants::kOs2Build, {variable}),
            read(from_root) +
                "Corvane.Cfg:2: warning: Include 'C:\\FD\\CFG\\PATHS.CFG' cannot be opened: "
                "passed over [CV103]\n");
}

// A number too large for the build is cut to its low bits, and the checks that follow work on what
// is left. In 16 bits 65536 becomes 0, so the first line is reported twice: as not fitting and as
// an illegal zone. 70000 - 65536 gives 4464 and 65537 gives 1.
TEST_F(ConfigCheckTest, NumbersThatTheBuildsWidthChanges) {
  const std::string text = "Zone 65536\nPrivateNet 70000\nAddress 1:65537/2\n";
  EXPECT_EQ(check_text(text, build_variants::kOs2Build), "");
  EXPECT_EQ(
      check_text(text, build_variants::kDosBuild),
      "Corvane.Cfg:1: error: number 65536 does not fit the 16-bit build: read as 0 [CV113]\n"
      "Corvane.Cfg:1: warning: zone 0 is illegal: the converter warns, and the next address "
      "without a zone gets zone 0 [CV114]\n"
      "Corvane.Cfg:2: error: number 70000 does not fit the 16-bit build: read as 4464 [CV113]\n"
      "Corvane.Cfg:3: error: number 65537 does not fit the 16-bit build: read as 1 [CV113]\n");
  // The 32-bit build has its own limit: 5000000000 - 4294967296 = 705032704.
  EXPECT_EQ(check_text("PrivateNet 5000000000\n", build_variants::kOs2Build),
            "Corvane.Cfg:1: error: number 5000000000 does not fit the 32-bit build: read as "
            "705032704 [CV113]\n");
}

TEST_F(ConfigCheckTest, LongLinesAreReadInChunks) {
  // With "System " in front, 7 characters, this fills the first piece to exactly 254, so whatever
  // a test appends begins the second piece at its first character. Were the filler one shorter or
  // longer, the appended keyword would not stand in the first column of its piece and would not be
  // taken. The limit is written out here and in the expected texts, so a change of it has to be
  // made in both.
  const std::string filler(254 - 7, 'x');
  EXPECT_EQ(check_text("System " + filler + "Zone 0\n", build_variants::kOs2Build),
            "Corvane.Cfg:1: warning: longer than 254 characters: the rest is read as a line of its "
            "own [CV106]\n"
            "Corvane.Cfg:1: warning: zone 0 is illegal: the converter warns, and the next address "
            "without a zone gets zone 0 [CV114]\n");
  // The rest is read as a line: its keyword counts, a mistyped one is not
  // looked for.
  EXPECT_EQ(check_text("System " + filler + "Systems Hub\nSystem " + filler + "Adress 2\n",
                       build_variants::kOs2Build),
            "Corvane.Cfg:1: warning: longer than 254 characters: the rest is read as a line of its "
            "own [CV106]\n"
            "Corvane.Cfg:1: warning: 'Systems' is read as the keyword 'System' with the argument "
            "'s Hub' [CV108]\n"
            "Corvane.Cfg:2: warning: longer than 254 characters: the rest is read as a line of its "
            "own [CV106]\n");
  // Exactly the limit and its line feed: the lone line feed changes nothing.
  EXPECT_EQ(check_text("System " + filler + "\nZone 0\n", build_variants::kOs2Build),
            "Corvane.Cfg:2: warning: zone 0 is illegal: the converter warns, and the next address "
            "without a zone gets zone 0 [CV114]\n");
}

// The switch adds notes without changing the warnings: 'Systme' is still named once, as mistyped,
// and gets no second finding as a passed line. The comment and the blank line stay unnamed even
// so. By default, 'Baud' and 'x' would leave no trace.
TEST_F(ConfigCheckTest, EveryLinePassedOverIsNamedWhenAskedFor) {
  every_passed_line = true;
  EXPECT_EQ(
      check_text("Baud 9600\nx\nSystme Hub\n; comment\n\n", build_variants::kOs2Build),
      "Corvane.Cfg:1: note: 'Baud' is not a keyword the converter reads; line passed over [CV111]\n"
      "Corvane.Cfg:2: note: 'x' is not a keyword the converter reads; line passed over [CV111]\n"
      "Corvane.Cfg:3: warning: 'Systme' is not a keyword the converter reads, but looks like the "
      "keyword 'System' mistyped; line passed over [CV110]\n");
}

TEST_F(ConfigCheckTest, AddressesCountOverTheWholeRun) {
  std::string event;
  for (int i = 1; i <= 10; ++i) event += "Aka 1:2/" + std::to_string(i) + "\n";
  std::string config;
  for (int i = 11; i <= 16; ++i) config += "Aka 1:2/" + std::to_string(i) + "\n";
  work.folder().write("Corvane.Evt", event);
  work.folder().write("Corvane.Cfg", config);
  EXPECT_EQ(check({"Corvane.Evt", "Corvane.Cfg"}, build_variants::kOs2Build),
            "Corvane.Cfg:6: warning: address number 16: the table holds 15; ignored [CV118]\n");
}

TEST_F(ConfigCheckTest, IncludesAreFollowedAndTheirProblemsNamed) {
  every_passed_line = true;  // "Baud 1" shows that a file was read
  // The third line of Corvane.Cfg names this file too, but with two blanks behind it. The blanks
  // are kept as part of the name, so it is not found, and the single note from nodes.cfg stems
  // from the first Include.
  work.folder().write("nodes.cfg", "Baud 1\n");
  work.folder().make_dir("folder.cfg");
  work.folder().write("Corvane.Cfg",
                      "Include nodes.cfg\nInclude missing.cfg\nInclude nodes.cfg  \n"
                      "Include folder.cfg\n");
  EXPECT_EQ(
      check({"Corvane.Cfg"}, build_variants::kOs2Build),
      "nodes.cfg:1: note: 'Baud' is not a keyword the converter reads; line passed over [CV111]\n"
      "Corvane.Cfg:2: warning: Include 'missing.cfg' cannot be opened: passed over [CV103]\n"
      "Corvane.Cfg:3: warning: Include 'nodes.cfg  ' cannot be opened (the blanks at its end are "
      "part of the name): passed over [CV103]\n"
      "Corvane.Cfg:4: warning: Include 'folder.cfg' is a folder, not a file: passed over "
      "[CV104]\n");
}

// The two limits guard against different shapes. A file that includes itself once forms a chain,
// which the 32 levels end; the repeated Include is named once and not at every level. A file that
// includes itself twice doubles the reads at each level, and depth alone would still allow
// billions, so a count over the whole run has to end it.
TEST_F(ConfigCheckTest, IncludeLimitsAreNamedOnce) {
  work.folder().write("loop.cfg", "Include loop.cfg\n");
  EXPECT_EQ(
      check({"loop.cfg"}, build_variants::kOs2Build),
      "loop.cfg:1: warning: Include 'loop.cfg' is a file being read already: it is read again at "
      "every level up to the nesting limit [CV100]\n"
      "loop.cfg:1: warning: Include nested deeper than 32 levels: passed over [CV101]\n");
  // Included twice at every level: the count limit ends it long before 2^32 reads.
  work.folder().write("twice.cfg", "Include twice.cfg\nInclude twice.cfg\n");
  // The fixture's disk has already counted the opens of the first check, so the second is measured
  // as a difference. The limit on Include lines needs no such care, as it belongs to the run and
  // each call of check starts one.
  const int opened_before = disk.calls(test_support::DiskOperation::kOpen);
  const std::string twice = check({"twice.cfg"}, build_variants::kOs2Build);
  // Searches for the one line that matters here, as the nesting and repetition findings stand in
  // the same output.
  EXPECT_NE(
      twice.find(
          "twice.cfg:2: warning: more than 256 Include lines in one run: passed over [CV102]\n"),
      std::string::npos)
      << twice;
  // One open for twice.cfg as the file checked and 256 for the Includes followed. The exact number
  // shows that Includes beyond the limit are passed over without touching the disk, and that
  // setting up the check opens no file.
  EXPECT_EQ(disk.calls(test_support::DiskOperation::kOpen) - opened_before, 1 + 256);
}

// The same environment is given three times, and the results differ by build and by what lies in
// the current folder. The path in the first finding, Home/nodes.cfg, shows the value "home/" in
// capitalised form put in front of the name. Without a home folder the bare 'nodes.cfg' is looked
// for in the current folder, where it does not exist, which gives CV103.
TEST_F(ConfigCheckTest, IncludesAreFoundBelowTheHomeDirectoryAsEachBuildFindsIt) {
  every_passed_line = true;  // "Baud 1" shows that a file was read
  work.folder().write("Home/nodes.cfg", "Baud 1\n");
  work.folder().write("Home/Corvane.Cfg", "Include nodes.cfg\n");
  const std::vector<std::string> environment = {"Corvane=home/"};
  EXPECT_EQ(check({"Home/Corvane.Cfg"}, build_variants::kOs2Build, environment),
            "Home/nodes.cfg:1: note: 'Baud' is not a keyword the converter reads; line passed over "
            "[CV111]\n");
  EXPECT_EQ(
      check({"Home/Corvane.Cfg"}, build_variants::kDosBuild, environment),
      "Home/Corvane.Cfg:1: warning: Include 'nodes.cfg' cannot be opened: passed over [CV103]\n");
  // A Corvane.Cfg in the current folder wins over the variable.
  work.folder().write("Corvane.Cfg", "");
  // The file in the current folder is empty and is not itself checked; that it exists is enough to
  // set the variable aside. It has to be written last, as it would take the home folder away from
  // the first check as well.
  EXPECT_EQ(
      check({"Home/Corvane.Cfg"}, build_variants::kOs2Build, environment),
      "Home/Corvane.Cfg:1: warning: Include 'nodes.cfg' cannot be opened: passed over [CV103]\n");
}

// An Include that the converter finds but cannot read ends its run there:
// the finding says so with the converter's own words, nothing after it is
// read, and no verdict on the record follows, as the run never comes to it.
TEST_F(ConfigCheckTest, AnIncludedFileThatCannotBeOpenedOrReadStopsTheRun) {
  // Occurrences count from 1 over the whole run. Opening Corvane.Cfg is the first open and
  // nodes.cfg the second. For reads, the short Corvane.Cfg is fetched in one, so the second
  // already belongs to nodes.cfg. A further open or read added before the Include would make the
  // failure hit another file.
  const struct {
    test_support::DiskOperation operation;
    int occurrence;
    const char* finding;
  } cases[] = {
      {test_support::DiskOperation::kOpen, 2,
       "Corvane.Cfg:2: error: Include 'nodes.cfg' cannot be opened: the converter stops here with "
       "\"Unable to read nodes.cfg\" [CV105]\n"},
      // The first read of nodes.cfg.
      {test_support::DiskOperation::kRead, 2,
       "Corvane.Cfg:2: error: Include 'nodes.cfg' cannot be read to its end: the converter stops "
       "here "
       "with \"Unable to read nodes.cfg\" [CV105]\n"},
  };
  for (const auto& c : cases) {
    // A new disk for each case, so that its counts start at nothing; with the fixture's disk the
    // second case would inherit the calls of the first.
    test_support::FailingDisk failing;
    work.folder().write("nodes.cfg", "Adress 1:2/3\n");
    // The misspelt lines act as probes. 'Sysopp' before the Include must be reported, as findings
    // made before the stop remain. 'Adress' in nodes.cfg and again behind the Include would each
    // give CV110 if they were read, so their absence proves that the reading ended.
    work.folder().write("Corvane.Cfg", "Sysopp\nInclude nodes.cfg\nAdress 2:3/4\n");
    failing.fail(c.operation, c.occurrence);
    CapturedStream out;
    Findings findings(out.get());
    char* no_environment[] = {nullptr};
    ConfigCheck run(failing, no_environment, build_variants::kOs2Build, findings);
    // True although the run stopped, because the result speaks of Corvane.Cfg itself, which could
    // be opened and read; the failure lies in the included file. The stop is remembered in the
    // object, and the check_record call that follows stays silent about a record that lacks nearly
    // everything.
    EXPECT_TRUE(run.check_file("Corvane.Cfg"));
    run.check_record("Corvane.Cfg");
    EXPECT_EQ(
        out.text(),
        std::string("Corvane.Cfg:1: warning: 'Sysopp' is read as the keyword 'Sysop' with the "
                    "argument 'p' [CV108]\n") +
            c.finding);
  }
}

TEST_F(ConfigCheckTest, TheConverterVerdictOnTheRecordNamesEachThingMissing) {
  work.folder().make_dir("Mail/Netmail");
  work.folder().make_dir("Mail/Files");
  work.folder().make_dir("Mail/Hold");
  // Appended behind a case's own lines, so that these keep their line numbers from 1.
  const std::string directories = "NetMail mail/netmail\nNetFile mail/files\nHold mail/hold\n";
  // Closes the findings of an incomplete record. Cases without it are those the converter accepts,
  // among them the one with no address line: it is reported as an error, yet the run goes on.
  const std::string stop =
      "Corvane.Cfg: error: the record is incomplete: the converter stops with \"Not enough "
      "information "
      "to establish Netmail session\" [CV178]\n";
  const struct {
    std::string text;
    std::string findings;  // after those of the lines, the same in both builds
  } cases[] = {
      {"System X\nSysop Y\nAddress 2:280/1\n" + directories, ""},
      {"System X\nAddress 2:280/1.5\n" + directories,
       "Corvane.Cfg: error: the primary address 2:280/1.5 is a point and no PrivateNet or Boss "
       "line "
       "gives its net [CV172]\n"
       "Corvane.Cfg: error: no Sysop line [CV175]\n" +
           stop},
      {"System X\nSysop Y\nAddress 2:280/1.5\nPrivateNet 999\n" + directories, ""},
      {"System X\nSysop Y\nBoss 280/1\nAddress 2:280/1.5\n" + directories, ""},
      {"System X\nSysop Y\nPrivateNet 999\nPrivateNet\nAddress 2:280/1.5\n" + directories,
       "Corvane.Cfg:4: warning: no number: the private net becomes 0 [CV123]\n"
       "Corvane.Cfg: error: the primary address 2:280/1.5 is a point and no PrivateNet or Boss "
       "line "
       "gives its net [CV172]\n" +
           stop},
      // No address at all passes the converter's test, with 1:-1/-1.0.
      {"System X\nSysop Y\n" + directories,
       "Corvane.Cfg: error: no address line: the primary address stays 1:-1/-1.0 [CV170]\n"},
      {"System X\nSysop Y\nZone 0\nAddress 280/1\nAka 2:280/2\n" + directories,
       "Corvane.Cfg:3: warning: zone 0 is illegal: the converter warns, and the next address "
       "without a "
       "zone gets zone 0 [CV114]\n"
       "Corvane.Cfg:4: error: address 0:280/1.0 has zone 0: the list of addresses ends before it "
       "[CV119]\n"
       "Corvane.Cfg: error: the primary address 0:280/1.0 has zone 0 [CV171]\n" +
           stop},
      {"System X\nSysop Y\nAddress 2:0/1\n" + directories,
       "Corvane.Cfg: error: the primary address 2:0/1.0 has net 0 [CV173]\n" + stop},
      {"Sysop Y\nAddress 2:280/1\nHold mail/hold\nHold mail/gone\nNetFile\n",
       "Corvane.Cfg:4: warning: directory 'Mail/Gone' does not exist: the converter warns and the "
       "Hold "
       "directory becomes none [CV121]\n"
       "Corvane.Cfg:5: warning: no directory given: the NetFile directory becomes none [CV120]\n"
       "Corvane.Cfg: error: no System line [CV174]\n"
       "Corvane.Cfg: error: the Hold directory is none: its last line (Corvane.Cfg:4) names no "
       "existing "
       "directory [CV177]\n"
       "Corvane.Cfg: error: the NetFile directory is none: its last line (Corvane.Cfg:5) names no "
       "existing directory [CV177]\n"
       "Corvane.Cfg: error: no NetMail line: the NetMail directory is none [CV176]\n" +
           stop},
  };
  for (const auto& c : cases) {
    work.folder().write("Corvane.Cfg", c.text);
    EXPECT_EQ(check({"Corvane.Cfg"}, build_variants::kOs2Build, {}, true), c.findings) << c.text;
    EXPECT_EQ(check({"Corvane.Cfg"}, build_variants::kDosBuild, {}, true), c.findings) << c.text;
  }
}

// The run's values carry over: Corvane.Evt's address is the primary one.
TEST_F(ConfigCheckTest, TheVerdictIsOnTheWholeRun) {
  // One folder serves NetMail, NetFile and Hold alike; the record's test does not ask for three
  // different ones.
  work.folder().make_dir("Mail");
  work.folder().write("Corvane.Evt", "Address 2:280/1.5\nPrivateNet 999\n");
  work.folder().write("Corvane.Cfg", "System X\nSysop Y\nNetMail mail\nNetFile mail\nHold mail\n");
  EXPECT_EQ(check({"Corvane.Evt", "Corvane.Cfg"}, build_variants::kOs2Build, {}, true), "");
  // The counterpart to the check above: without Corvane.Evt the same Corvane.Cfg has no address.
  // This shows that the silence before came from the values of the first file, and that nothing is
  // carried from one run into the next.
  EXPECT_EQ(check({"Corvane.Cfg"}, build_variants::kOs2Build, {}, true),
            "Corvane.Cfg: error: no address line: the primary address stays 1:-1/-1.0 [CV170]\n");
}

// The records a run would write come from its values as the converter's
// do: the primary point moved onto the private net, each number in the
// build's width, a text reference for each text present, and Mail.Sys
// repeating the first two entries and the NetMail and NetFile texts.
TEST_F(ConfigCheckTest, TheRecordsWrittenHoldTheRunsValuesInTheBuildsWidth) {
  work.folder().make_dir("Mail");
  work.folder().make_dir("Files");
  // Complete but for an address, which the cases add. The directories are written in lower case,
  // with and without a separator at the end, so that the stored form below is seen to be made by
  // the check and not copied from the line.
  const std::string node = "System Hub\nSysop Me\nNetMail mail\nNetFile files/\nHold mail\n";
  // Entries read zone, net, node, point. For 2:280/1.7 on private net 900 the point number becomes
  // the node, giving 2:900/7.0, though PrivateNet comes last; the Aka keeps its own net. In the
  // 16-bit case 70000 is stored as 4464, and 65537/2 takes zone 2 from the primary address and net
  // 1 from the cut number. With no address line the second entry stays all zero.
  const struct {
    const char* what;
    std::string lines;
    const BuildVariant* build;
    converter::StoredAddress primary;
    converter::StoredAddress second;
  } cases[] = {
      {"a point moves onto the private net",
       "Point 2:280/1.7\nAka 2:280/1\nPrivateNet 900\n",
       &kOs2Build,
       {2, 900, 7, 0},
       {2, 280, 1, 0}},
      {"a number is kept in the 16-bit width",
       "Address 2:70000/1\nAka 65537/2\n",
       &kDosBuild,
       {2, 4464, 1, 0},
       {2, 1, 2, 0}},
      {"no address keeps the converter's first entry", "", &kOs2Build, {1, -1, -1, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    work.folder().write("Corvane.Cfg", node + c.lines);
    CapturedStream out;
    Findings findings(out.get());
    ConfigCheck run(disk, nullptr, *c.build, findings);
    ASSERT_TRUE(run.check_file("Corvane.Cfg"));
    run.check_record("Corvane.Cfg");
    const std::optional<ConfigCheck::RecordsWritten> records = run.records_written();
    // Must hold before the records are read, as an empty optional has nothing to refer to. The
    // findings are printed with a failure because they say why the run would have stopped.
    // Findings alone do not prevent the records: the 16-bit case reports numbers that do not fit,
    // and the case without an address reports CV170, and both have records.
    ASSERT_TRUE(records) << out.text();
    const converter::StoredAddress& primary = records->control.address_table[0];
    EXPECT_EQ(primary.zone, c.primary.zone);
    EXPECT_EQ(primary.net, c.primary.net);
    EXPECT_EQ(primary.node, c.primary.node);
    EXPECT_EQ(primary.point, c.primary.point);
    const converter::StoredAddress& second = records->control.address_table[1];
    EXPECT_EQ(second.zone, c.second.zone);
    EXPECT_EQ(second.net, c.second.net);
    EXPECT_EQ(second.node, c.second.node);
    EXPECT_EQ(second.point, c.second.point);
    // The mail record repeats node and net without zone or point, so the private net must already
    // be in place when it is filled: for the first case it holds 7 and 900, not 1 and 280.
    EXPECT_EQ(records->mail.primary_node, c.primary.node);
    EXPECT_EQ(records->mail.primary_net, c.primary.net);
    EXPECT_EQ(records->mail.second_node, c.second.node);
    EXPECT_EQ(records->mail.second_net, c.second.net);
    EXPECT_EQ(records->netmail_path, "Mail\\");
    EXPECT_EQ(records->netfile_path, "Files\\");
    EXPECT_EQ(records->hold_path, "Mail\\");
    // The mail record keeps its paths in arrays of fixed size; making a string from data() reads
    // up to the first zero byte and leaves out the unused rest.
    EXPECT_EQ(std::string(records->mail.mail_path.data()), "Mail\\");
    EXPECT_EQ(std::string(records->mail.file_path.data()), "Files\\");
    // Compared with zero alone, since where a text lies in the file is a matter of layout, which
    // these records leave open. Zero would mean that the text is absent.
    for (const std::uint32_t reference :
         {records->control.netmail_path, records->control.netfile_path, records->control.hold_path,
          records->control.system_name, records->control.sysop_name}) {
      EXPECT_NE(reference, 0u);
    }
  }
}

// Nothing is written by a run that stops, whatever stops it; a directory
// too long for Mail.Sys is named at its line.
TEST_F(ConfigCheckTest, ARunThatStopsWritesNoRecords) {
  // The name itself has 79 characters and would just fit; the separator stored behind it makes 80,
  // one more than Mail.Sys holds. A name of 78 would pass. The folder must exist, or the line
  // would be reported as a missing directory and the length would not come into play.
  const std::string too_long(79, 'd');
  work.folder().make_dir("Mail");
  work.folder().make_dir(too_long);
  const std::string node = "System Hub\nSysop Me\nAddress 2:280/1\nNetFile mail\nHold mail\n";
  // Unlike in the other tables, empty `findings` here means that the text is not compared, not
  // that nothing is reported: the incomplete record does give findings, and their wording is
  // tested with the verdicts on the record.
  const struct {
    const char* what;
    std::string lines;
    std::string findings;
  } cases[] = {
      {"incomplete", "", ""},
      {"a NetMail directory too long for Mail.Sys", "NetMail " + too_long + "\n",
       "Corvane.Cfg:6: error: the NetMail directory is 80 characters long, more than the 79 "
       "Mail.Sys "
       "holds: the converter stops with \"NetMail directory 'D" +
           std::string(78, 'd') +
           "\\' is longer than 79 characters and cannot be stored in MAIL.SYS\" [CV190]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    work.folder().write("Corvane.Cfg", node + c.lines);
    CapturedStream out;
    Findings findings(out.get());
    ConfigCheck run(disk, nullptr, kOs2Build, findings);
    run.check_file("Corvane.Cfg");
    run.check_record("Corvane.Cfg");
    EXPECT_FALSE(run.records_written());
    if (!c.findings.empty()) {
      EXPECT_EQ(out.text(), c.findings);
    }
  }
}

// A comment silences the codes it names on the next line of its own file,
// an included one too; not on a line after another comment, and not when
// it stands in the rest of a line too long for one piece, which the
// converter reads as a line of its own.
TEST_F(ConfigCheckTest, SilencingCommentsSilenceTheLineAfterThem) {
  work.folder().write("Part.Cfg", "% cvtool: ignore CV121\nNetMail gone\nNetMail gone\n");
  work.folder().write("Corvane.Cfg",
                      "; cvtool: ignore CV103, CV110\nInclude Gone.Cfg\n"
                      "Include Part.Cfg\n" +
                          std::string(converter::kReadLimit, 'x') +
                          "; cvtool: ignore CV114\nZone 0\n"
                          "; cvtool: ignroe CV110\nAdress 2:280/1\n"
                          "; cvtool: ignore CV114\n; another comment\nZone 0\n");
  EXPECT_EQ(
      check({"Corvane.Cfg"}, kOs2Build),
      "Part.Cfg:3: warning: directory 'Gone' does not exist: the converter warns and the "
      "NetMail directory becomes none [CV121]\n"
      "Corvane.Cfg:4: warning: longer than " +
          std::to_string(converter::kReadLimit) +
          " characters: the rest is read as a line of its own [CV106]\n"
          "Corvane.Cfg:5: warning: zone 0 is illegal: the converter warns, and the next address "
          "without a zone gets zone 0 [CV114]\n"
          "Corvane.Cfg:6: warning: 'ignroe' follows 'cvtool:', where 'ignore' and the codes to "
          "silence belong: the comment silences nothing [CV400]\n"
          "Corvane.Cfg:7: warning: 'Adress' is not a keyword the converter reads, but looks "
          "like the keyword 'Address' mistyped; line passed over [CV110]\n"
          "Corvane.Cfg:10: warning: zone 0 is illegal: the converter warns, and the next "
          "address without a zone gets zone 0 [CV114]\n");
}

}  // namespace
}  // namespace cvtool

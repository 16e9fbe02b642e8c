/*
 * Writes small configuration files, runs ConfigCheck over them and compares the findings as text,
 * mostly in full, so that an extra, lost or reordered finding fails too. Each call of check()
 * makes a new ConfigCheck, so zones, address counts and Include counts start afresh, while the
 * folder and the disk last for the whole test. check_record is not called, so the expected texts
 * hold only what check_file reports.
 */
#include "config_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captured_stream.h"
#include "failing_disk.h"
#include "working_folder.h"

namespace cvtool {
namespace {

using converter::ConfigBuild;
using converter::kConfigBuild16;
using converter::kConfigBuild32;
using test_support::CapturedStream;
using test_support::WorkingFolder;

// Checks files of a working folder of the test's own as one run.
class ConfigCheckTest : public ::testing::Test {
 protected:
  // One ConfigCheck reads all of `files` in order, so values set in the first still hold in the
  // next. `environment` is taken by value because the block needs writable pointers into its
  // strings, which must stay alive during the run.
  std::string check(const std::vector<std::string>& files, const ConfigBuild& build,
                    std::vector<std::string> environment = {}) {
    std::vector<char*> block;
    for (std::string& entry : environment) block.push_back(entry.data());
    // The null pointer ends the block. Without entries it is the whole block, and CORVANE is then
    // not set.
    block.push_back(nullptr);
    CapturedStream out;
    Findings findings(out.get());
    ConfigCheck run(disk, block.data(), build, findings);
    for (const std::string& file : files) EXPECT_TRUE(run.check_file(file)) << file;
    return out.text();
  }

  // Corvane.Cfg holding `text`, checked as the given build.
  std::string check_text(const std::string& text, const ConfigBuild& build) {
    work.folder().write("Corvane.Cfg", text);
    return check({"Corvane.Cfg"}, build);
  }

  WorkingFolder work;
  // Failures and call counts belong to this one disk and run on over several check() calls in a
  // test, so a count for one call has to be taken as a difference.
  test_support::FailingDisk disk;
};

// The folder and the file are there for the directory rows. The expected texts show how a name is
// changed before it is looked up: "missing/dir/" becomes 'Missing/Dir', so "mail/" finds Mail and
// "afile" finds the file Afile.
TEST_F(ConfigCheckTest, EachLineThatIsPassedOverOrMisreadIsNamed) {
  work.folder().make_dir("Mail");
  work.folder().write("Afile", "");
  // Each row is a run of its own. In the row with two Aka lines after "Zone 0", only the first,
  // 105/43, draws a finding, and 105/44 stays silent. The last row gives its length, 11, because a
  // string made from the bare literal would end at the zero byte. Eight characters stand before
  // that byte, hence column 9.
  const struct {
    std::string text;
    std::string findings;  // the same in both builds
  } cases[] = {
      {"; comment\n% comment\n\n  \t\nZone 2\nSystem Hub\nNetMail mail/\nAka 1:2/3\n", ""},
      {"Baud 9600\n",
       "Corvane.Cfg:1: 'Baud' is not a keyword the converter reads; line passed over\n"},
      {"x\n", "Corvane.Cfg:1: 'x' is not a keyword the converter reads; line passed over\n"},
      {" Zone 2\n",
       "Corvane.Cfg:1: starts with a blank: the keyword 'Zone' counts only in the first column; "
       "line passed over\n"},
      {"Systems Hub\n",
       "Corvane.Cfg:1: 'Systems' is read as the keyword 'System' with the argument 's Hub'\n"},
      {"AKA2:250/1\n", ""},  // a number right after the keyword is its argument
      {"NetMailPath mail\n",
       "Corvane.Cfg:1: 'NetMailPath' is read as the keyword 'NetMail' with the argument "
       "'Path mail'\n"
       "Corvane.Cfg:1: directory 'Path Mail' does not exist: the converter warns and the NetMail "
       "directory becomes none\n"},
      {"Zone 0\n",
       "Corvane.Cfg:1: zone 0 is illegal: the converter warns, and the next address without a "
       "zone gets zone 0\n"},
      {"Zone\n",
       "Corvane.Cfg:1: no zone number is illegal: the converter warns, and the next address "
       "without a zone gets zone 0\n"},
      {"Address 1:105\nPoint 7\n",
       "Corvane.Cfg:1: '1:105' is an address in neither form (zone:net/node.point or "
       "net/node.point); line passed over\n"
       "Corvane.Cfg:2: '7' is an address in neither form (zone:net/node.point or "
       "net/node.point); line passed over\n"},
      {"Address 1:105/42\nZone 0\nAka 105/43\nAka 105/44\n",
       "Corvane.Cfg:2: zone 0 is illegal: the converter warns, and the next address without a "
       "zone gets zone 0\n"
       "Corvane.Cfg:3: address 0:105/43.0 has zone 0: the list of addresses ends before it\n"},
      {"Zone 0\nAddress 105/42\n",
       "Corvane.Cfg:1: zone 0 is illegal: the converter warns, and the next address without a "
       "zone gets zone 0\n"
       "Corvane.Cfg:2: address 0:105/42.0 has zone 0: the list of addresses ends before it\n"},
      {"NetMail missing/dir/\nHold\nNetFile afile\nHold mail\\\n",
       "Corvane.Cfg:1: directory 'Missing/Dir' does not exist: the converter warns and the "
       "NetMail directory becomes none\n"
       "Corvane.Cfg:2: no directory given: the Hold directory becomes none\n"
       "Corvane.Cfg:3: directory 'Afile' is a file: the converter warns and the NetFile "
       "directory becomes none\n"},
      {"Boss 0/1\nBoss x\nBoss 250/1\nPrivateNet\nPrivateNet 5\n",
       "Corvane.Cfg:1: net 0: the line changes nothing\n"
       "Corvane.Cfg:2: no net to read (net/node): the line changes nothing\n"
       "Corvane.Cfg:4: no number: the private net becomes 0\n"},
      {"System\nSysop   \n",
       "Corvane.Cfg:1: empty System text: it counts as present\n"
       "Corvane.Cfg:2: empty Sysop text: it counts as present\n"},
      {std::string("System A\0B\n", 11),
       "Corvane.Cfg:1: zero byte in column 9: the rest of the line is passed over\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_text(c.text, kConfigBuild32), c.findings) << c.text;
    // The numbers in the table fit in 16 bits, so the narrower build must give the same text.
    EXPECT_EQ(check_text(c.text, kConfigBuild16), c.findings) << c.text;
  }
}

TEST_F(ConfigCheckTest, NumbersThatTheBuildsWidthChanges) {
  const std::string text = "Zone 65536\nPrivateNet 70000\nAddress 1:65537/2\n";
  EXPECT_EQ(check_text(text, kConfigBuild32), "");
  EXPECT_EQ(check_text(text, kConfigBuild16),
            "Corvane.Cfg:1: number 65536 does not fit the 16-bit build: read as 0\n"
            "Corvane.Cfg:1: zone 0 is illegal: the converter warns, and the next address "
            "without a zone gets zone 0\n"
            "Corvane.Cfg:2: number 70000 does not fit the 16-bit build: read as 4464\n"
            "Corvane.Cfg:3: number 65537 does not fit the 16-bit build: read as 1\n");
  // The wider build narrows as well: 5000000000 less 4294967296 is 705032704.
  EXPECT_EQ(check_text("PrivateNet 5000000000\n", kConfigBuild32),
            "Corvane.Cfg:1: number 5000000000 does not fit the 32-bit build: read as "
            "705032704\n");
}

TEST_F(ConfigCheckTest, LongLinesAreReadInChunks) {
  const std::string filler(254 - 7, 'x');
  EXPECT_EQ(check_text("System " + filler + "Zone 0\n", kConfigBuild32),
            "Corvane.Cfg:1: longer than 254 characters: the rest is read as a line of its own\n"
            "Corvane.Cfg:1: zone 0 is illegal: the converter warns, and the next address "
            "without a zone gets zone 0\n");
  // Exactly the limit and its line feed: the lone line feed changes nothing.
  EXPECT_EQ(check_text("System " + filler + "\nBaud\n", kConfigBuild32),
            "Corvane.Cfg:2: 'Baud' is not a keyword the converter reads; line passed over\n");
}

TEST_F(ConfigCheckTest, AddressesCountOverTheWholeRun) {
  std::string event;
  for (int i = 1; i <= 10; ++i) event += "Aka 1:2/" + std::to_string(i) + "\n";
  std::string config;
  for (int i = 11; i <= 16; ++i) config += "Aka 1:2/" + std::to_string(i) + "\n";
  work.folder().write("Corvane.Evt", event);
  work.folder().write("Corvane.Cfg", config);
  EXPECT_EQ(check({"Corvane.Evt", "Corvane.Cfg"}, kConfigBuild32),
            "Corvane.Cfg:6: address number 16: the table holds 15; ignored\n");
}

TEST_F(ConfigCheckTest, IncludesAreFollowedAndTheirProblemsNamed) {
  work.folder().write("nodes.cfg", "Baud 1\n");
  work.folder().make_dir("folder.cfg");
  work.folder().write("Corvane.Cfg",
                      "Include nodes.cfg\nInclude missing.cfg\nInclude nodes.cfg  \n"
                      "Include folder.cfg\n");
  // The finding in nodes.cfg comes first because an Include is followed where it stands, before
  // the next line is checked. The third line names an existing file but for its two trailing
  // blanks, and these alone make it fail.
  EXPECT_EQ(check({"Corvane.Cfg"}, kConfigBuild32),
            "nodes.cfg:1: 'Baud' is not a keyword the converter reads; line passed over\n"
            "Corvane.Cfg:2: Include 'missing.cfg' cannot be opened: passed over\n"
            "Corvane.Cfg:3: Include 'nodes.cfg  ' cannot be opened (the blanks at its end are "
            "part of the name): passed over\n"
            "Corvane.Cfg:4: Include 'folder.cfg' is a folder, not a file: passed over\n");
}

TEST_F(ConfigCheckTest, IncludeLimitsAreNamedOnce) {
  // The file includes itself at every level, yet each of the two problems is expected once, not
  // once per level.
  work.folder().write("loop.cfg", "Include loop.cfg\n");
  EXPECT_EQ(check({"loop.cfg"}, kConfigBuild32),
            "loop.cfg:1: Include 'loop.cfg' is a file being read already: it is read again at "
            "every level up to the nesting limit\n"
            "loop.cfg:1: Include nested deeper than 32 levels: passed over\n");
  // Included twice at every level: the count limit ends it long before 2^32 reads.
  work.folder().write("twice.cfg", "Include twice.cfg\nInclude twice.cfg\n");
  // The run above has already opened files through this disk, so its calls are subtracted below.
  const int opened_before = disk.calls(test_support::DiskOperation::kOpen);
  const std::string twice = check({"twice.cfg"}, kConfigBuild32);
  EXPECT_NE(twice.find("twice.cfg:2: more than 256 Include lines in one run: passed over\n"),
            std::string::npos)
      << twice;
  // The file itself is opened once and 256 Includes are followed. The exact count also proves that
  // an Include past the limit is refused without opening anything.
  EXPECT_EQ(disk.calls(test_support::DiskOperation::kOpen) - opened_before, 1 + 256);
}

TEST_F(ConfigCheckTest, IncludesAreFoundBelowTheHomeDirectoryAsEachBuildFindsIt) {
  work.folder().write("Home/nodes.cfg", "Baud 1\n");
  work.folder().write("Home/Corvane.Cfg", "Include nodes.cfg\n");
  // Name and value differ in case from CORVANE and from the folder Home. The 32-bit build still
  // finds the file there, and the 16-bit build does not.
  const std::vector<std::string> environment = {"Corvane=home/"};
  EXPECT_EQ(check({"Home/Corvane.Cfg"}, kConfigBuild32, environment),
            "Home/nodes.cfg:1: 'Baud' is not a keyword the converter reads; line passed over\n");
  // nodes.cfg lies beside the file that includes it and is still not found, so the folder of the
  // including file is not searched.
  EXPECT_EQ(check({"Home/Corvane.Cfg"}, kConfigBuild16, environment),
            "Home/Corvane.Cfg:1: Include 'nodes.cfg' cannot be opened: passed over\n");
  // A Corvane.Cfg in the current folder wins over the variable.
  work.folder().write("Corvane.Cfg", "");
  // This is the call that found nodes.cfg above. Only the new Corvane.Cfg differs, so it must not
  // be written before the earlier checks.
  EXPECT_EQ(check({"Home/Corvane.Cfg"}, kConfigBuild32, environment),
            "Home/Corvane.Cfg:1: Include 'nodes.cfg' cannot be opened: passed over\n");
}

TEST_F(ConfigCheckTest, AnIncludedFileThatCannotBeReadToItsEnd) {
  work.folder().write("nodes.cfg", "Baud 1\n");
  work.folder().write("Corvane.Cfg", "Include nodes.cfg\n");
  disk.fail(test_support::DiskOperation::kRead, 2);  // the first read of nodes.cfg
  // The 'Baud' line of nodes.cfg is not reported, because its text never arrived. check_file still
  // returns true, since the file it was given could be read.
  EXPECT_EQ(
      check({"Corvane.Cfg"}, kConfigBuild32),
      "Corvane.Cfg:1: Include 'nodes.cfg' cannot be read to its end: the converter stops here\n");
}

TEST_F(ConfigCheckTest, AnIncludedFileThatIsThereButCannotBeOpened) {
  work.folder().write("nodes.cfg", "Baud 1\n");
  work.folder().write("Corvane.Cfg", "Include nodes.cfg\n");
  // The name limits the failure to nodes.cfg. Otherwise the first open, that of Corvane.Cfg, would
  // be the one to fail. A file that exists but does not open stops the converter, whereas a
  // missing one is only passed over.
  disk.fail(test_support::DiskOperation::kOpen, 1, false, "nodes.cfg");
  EXPECT_EQ(check({"Corvane.Cfg"}, kConfigBuild32),
            "Corvane.Cfg:1: Include 'nodes.cfg' is there but cannot be opened: the converter stops "
            "here\n");
}

}  // namespace
}  // namespace cvtool

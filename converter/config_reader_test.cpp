#include "converter/config_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "converter/fatal_error.h"
#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/working_folder.h"

namespace converter {
namespace {

using test_support::CapturedStream;
using test_support::WorkingFolder;

// Reads lines into a fresh record in a folder of the test's own, as the
// converter reads its files: each call a file of its own, read in the same
// run as the ones before.
class ConfigReaderTest : public ::testing::Test {
 protected:
  ConfigReaderTest() { init_control_record(record); }

  void apply(const std::string& text) {
    work.folder().write("lines.cfg", text);
    read_config_file(reader, "lines.cfg");
  }
  void apply_all(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += line;
    apply(text);
  }
  // Disk look-ups so far, but for those of the files read: each file is
  // looked at once before it is opened.
  int directory_lookups() const {
    return disk.calls(test_support::DiskOperation::kStat) -
           disk.calls(test_support::DiskOperation::kOpen);
  }
  const Address& entry(int k) const { return record.address_table[k]; }
  std::string printed() const { return out.text(); }

  WorkingFolder work;
  test_support::FailingDisk disk;
  CapturedStream out;
  std::optional<std::string> home;
  ControlRecord record;
  ConfigValues values;
  ConfigReader reader{disk, out.get(), home, record, values};
};

void expect_address(const Address& a, Integer zone, Integer net, Integer node, Integer point) {
  EXPECT_EQ(a.zone, zone);
  EXPECT_EQ(a.net, net);
  EXPECT_EQ(a.node, node);
  EXPECT_EQ(a.point, point);
}

TEST_F(ConfigReaderTest, CommentsShortLinesAndUnknownLinesChangeNothing) {
  apply_all({"; System x\n", "%Sysop y\n", "Zo\n", " Zone 3\n", "Nodelist x\n", "\n", "Ak\n"});
  EXPECT_FALSE(record.system_name);
  EXPECT_FALSE(record.sysop_name);
  EXPECT_EQ(values.default_zone, 1);
  EXPECT_EQ(values.address_count, 0);
  EXPECT_EQ(printed(), "");
}

TEST_F(ConfigReaderTest, TextsAreTakenAfterBlanksWithTrailingBlanksKept) {
  apply_all({"Systems Hub\n", "Sysop \t Jo Doe  \n"});
  EXPECT_EQ(record.system_name, "s Hub");
  EXPECT_EQ(record.sysop_name, "Jo Doe  ");
  apply("System   \n");
  EXPECT_EQ(record.system_name, "");       // present, though empty
  apply(std::string("Sysop A\0B\n", 10));  // the text ends at its zero byte
  EXPECT_EQ(record.sysop_name, "A");
}

TEST_F(ConfigReaderTest, ZoneGivesItsZoneToTheNextZonelessAddressOnly) {
  apply_all({"Zone 3\n", "Address 105/42\n"});
  expect_address(entry(0), 3, 105, 42, 0);
  apply_all({"Zone 5\n", "Aka 2:250/1\n", "Aka 100/5\n"});
  expect_address(entry(1), 2, 250, 1, 0);
  expect_address(entry(2), 3, 100, 5, 0);  // back to the primary zone
}

TEST_F(ConfigReaderTest, ZoneAfterFirstAddressThenAkas) {
  apply_all({"Address 2:250/1\n", "Zone 3\n", "Aka 100/5\n", "Aka 100/6\n"});
  expect_address(entry(1), 3, 100, 5, 0);
  expect_address(entry(2), 2, 100, 6, 0);
  EXPECT_EQ(values.address_count, 3);
}

TEST_F(ConfigReaderTest, IllegalZoneQuotesTheArgumentAsWritten) {
  apply_all({"Zone 0\n", "Zone  junk\n"});
  EXPECT_EQ(printed(), "Illegal zone:  0\nIllegal zone:   junk\n");
  EXPECT_EQ(values.default_zone, 0);
  apply("Aka 10/20\n");  // a zone-less address then takes zone 0
  expect_address(entry(0), 0, 10, 20, 0);
}

TEST_F(ConfigReaderTest, AddressLinesThatCannotBeReadLeaveTheTableAlone) {
  apply_all({"Point 7\n", "Aka 1:105\n", "Address\n", "Aka x/y\n"});
  EXPECT_EQ(values.address_count, 0);
  expect_address(entry(0), 1, -1, -1, 0);
  apply("Point 2:250/1.7\n");
  expect_address(entry(0), 2, 250, 1, 7);
  apply("Aka 105/42.3 trailing\n");
  expect_address(entry(1), 2, 105, 42, 3);
}

TEST_F(ConfigReaderTest, SixteenthAddressIsIgnoredWithAWarning) {
  std::string table;
  for (int i = 1; i <= 15; ++i) table += "Aka 1:100/" + std::to_string(i) + "\n";
  apply(table);
  apply_all({"Zone 7\n", "Aka 2:200/16\n", "Aka  300/17\n",
             "Aka 1:bad\n"});  // not an address: silent as ever
  EXPECT_EQ(printed(),
            "Too many addresses, ignored:  2:200/16\n"
            "Too many addresses, ignored:   300/17\n");
  EXPECT_EQ(values.address_count, 15);
  EXPECT_EQ(values.default_zone, 7);
  expect_address(entry(14), 1, 100, 15, 0);
}

TEST_F(ConfigReaderTest, BossAndPrivateNet) {
  apply_all({"PrivateNet 999\n", "Boss 250/1\n"});
  EXPECT_EQ(values.private_net, 250);
  apply("Boss 0/1\n");
  EXPECT_EQ(values.private_net, 250);
  apply("PrivateNet 777\n");
  apply("Boss junk\n");  // no net: the earlier Boss net does not come back
  apply("Boss\n");
  EXPECT_EQ(values.private_net, 777);
  apply("PrivateNet x\n");
  EXPECT_EQ(values.private_net, 0);
}

TEST_F(ConfigReaderTest, CheckDirectoryNormalisesAndWarns) {
  work.folder().make_dir("Mail/Netmail");
  // The trailing separator goes before the lookup; a backslash ends the text.
  apply("NetMail mail/netmail/\n");
  EXPECT_EQ(record.netmail_path, "Mail/Netmail\\");
  record.netmail_path.reset();
  apply("NetMail MAIL/NETMAIL\n");
  EXPECT_EQ(record.netmail_path, "Mail/Netmail\\");
  apply("NetMail mail/outbound\\  \n");
  EXPECT_FALSE(record.netmail_path);
  EXPECT_EQ(printed(),
            "Directory 'Mail/Outbound' does not exist!\n"
            "  Corvane may fail to execute properly because of this!\n");
  apply("Hold mail\n");
  EXPECT_EQ(record.hold_path, "Mail\\");
  apply("Hold   \n");  // nothing after the keyword: none, silently
  EXPECT_FALSE(record.hold_path);
  apply("NetFile /\n");
  EXPECT_EQ(record.netfile_path, "/");
}

TEST_F(ConfigReaderTest, ADirectoryTextIsLookedUpOncePerRunAndWarnsEveryTime) {
  work.folder().make_dir("Mail/Netmail");
  // Three spellings of one text, then a missing directory twice.
  apply_all({"NetMail mail/netmail/\n", "Hold MAIL/NETMAIL\n", "NetFile mail/netmail\\\n",
             "NetMail mail/outbound\n", "Hold mail/outbound/\n"});
  EXPECT_EQ(record.netfile_path, "Mail/Netmail\\");
  EXPECT_FALSE(record.netmail_path);
  EXPECT_FALSE(record.hold_path);
  const std::string warning =
      "Directory 'Mail/Outbound' does not exist!\n"
      "  Corvane may fail to execute properly because of this!\n";
  EXPECT_EQ(printed(), warning + warning);
  EXPECT_EQ(directory_lookups(), 2);

  // Once a run remembers all it may, a new argument is looked up each time
  // it comes, unless its text was looked up before.
  std::string filler;
  for (std::size_t k = reader.directories.remembered(); k < kDirectoriesRemembered; ++k) {
    filler += "Hold d" + std::to_string(k) + "\n";
  }
  apply(filler);
  ASSERT_EQ(reader.directories.remembered(), kDirectoriesRemembered);
  const int looked_up = directory_lookups();
  apply_all({"Hold one more\n", "Hold one more\n"});
  EXPECT_EQ(directory_lookups(), looked_up + 2);
  apply("Hold mail/NetMail/\n");
  EXPECT_EQ(record.hold_path, "Mail/Netmail\\");
  EXPECT_EQ(directory_lookups(), looked_up + 2);
}

TEST_F(ConfigReaderTest, AFileNamedLikeTheDirectoryIsNoDirectory) {
  work.folder().write("Inbound", "x");
  apply("NetFile inbound\n");
  EXPECT_FALSE(record.netfile_path);
}

TEST_F(ConfigReaderTest, LongLinesArriveInChunksOf254) {
  // 254 characters of comment, then the rest of the same line is a line of
  // its own; a CR LF end never counts toward the chunk.
  const std::string filler = "; " + std::string(252, 'x');
  work.folder().write("Corvane.Cfg",
                      filler + "Sysop Chunk\r\n" + "System " + std::string(246, 's') + "\r\n");
  read_config_file(reader, "Corvane.Cfg");
  EXPECT_EQ(record.sysop_name, "Chunk");
  EXPECT_EQ(record.system_name, std::string(246, 's'));
}

TEST_F(ConfigReaderTest, IncludeIsReadWhereItsLineStands) {
  work.folder().write("Corvane.Cfg", "Aka 1:1/1\nInclude   more.cfg\nAka 1:1/3\n");
  work.folder().write("more.cfg", "Aka 1:1/2\nInclude missing.cfg\nInclude .\n");
  read_config_file(reader, "Corvane.Cfg");
  EXPECT_EQ(values.address_count, 3);
  EXPECT_EQ(entry(1).node, 2);
  EXPECT_EQ(entry(2).node, 3);
  EXPECT_EQ(printed(), "");
}

TEST_F(ConfigReaderTest, IncludeDepthIsCapped) {
  // Level n sets the system name and includes level n + 1.
  for (int level = 1; level <= 40; ++level) {
    work.folder().write("level" + std::to_string(level), "System Level " + std::to_string(level) +
                                                             "\nInclude level" +
                                                             std::to_string(level + 1) + "\n");
  }
  work.folder().write("Corvane.Cfg", "Include level1\n");
  read_config_file(reader, "Corvane.Cfg");
  EXPECT_EQ(record.system_name, "Level 32");
}

TEST_F(ConfigReaderTest, IncludesFollowedInOneRunAreCapped) {
  // Including itself twice would take 2^32 reads with the depth cap alone.
  work.folder().write("Corvane.Cfg", "Include Corvane.Cfg\nAka 1:1/1\nInclude Corvane.Cfg\n");
  read_config_file(reader, "Corvane.Cfg");
  EXPECT_EQ(reader.includes_read, kMaxIncludesRead);
  EXPECT_EQ(disk.calls(test_support::DiskOperation::kOpen), kMaxIncludesRead + 1);
  EXPECT_EQ(values.address_count, kAddressTableSize);
}

TEST_F(ConfigReaderTest, HomeDirectoryIsPutBeforeEveryName) {
  home = "Home/";
  work.folder().write("Home/Corvane.Cfg", "Include nodes.cfg\n");
  work.folder().write("Home/nodes.cfg", "Sysop Found\n");
  work.folder().write("nodes.cfg", "Sysop Wrong\n");
  read_config_file(reader, "Corvane.Cfg");
  EXPECT_EQ(record.sysop_name, "Found");
}

// Lines left out unnoticed would give a record that looks complete: a file
// that exists but cannot be opened or read to its end stops the run, while
// a missing file or a folder is passed over as before.
TEST_F(ConfigReaderTest, AFileThatCannotBeReadEndsTheRun) {
  using test_support::DiskOperation;
  work.folder().write("Corvane.Cfg", "Sysop Before\nInclude more.cfg\nSysop After\n");
  work.folder().write("more.cfg", "Aka 1:1/1\n");
  const struct {
    const char* what;
    DiskOperation operation;
    int nth;
    const char* suffix;
    const char* name;
    int files_opened;
  } cases[] = {
      {"read error in the first file", DiskOperation::kRead, 1, "", "Corvane.Cfg", 1},
      {"read error in the included file", DiskOperation::kRead, 2, "", "more.cfg", 2},
      {"included file cannot be opened", DiskOperation::kOpen, 1, "more.cfg", "more.cfg", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::FailingDisk failing;
    failing.fail(c.operation, c.nth, false, c.suffix);
    CapturedStream printed;
    ConfigReader failing_reader{failing, printed.get(), home, record, values};
    EXPECT_THROW(read_config_file(failing_reader, "Corvane.Cfg"), FatalError);
    EXPECT_EQ(printed.text(), std::string("\r\nUnable to read ") + c.name + "\n");
    // Every file opened was closed again.
    EXPECT_EQ(failing.calls(DiskOperation::kClose), c.files_opened);
  }

  work.folder().make_dir("folder.cfg");
  work.folder().write("Corvane.Cfg", "Include folder.cfg\nInclude missing.cfg\nInclude x/y\n");
  read_config_file(reader, "Corvane.Cfg");
  EXPECT_EQ(printed(), "");
}

}  // namespace
}  // namespace converter

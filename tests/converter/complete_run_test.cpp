// Complete runs: the summary, both files byte for byte, nothing else left.
#include <gtest/gtest.h>

#include "tests/converter/converter_harness.h"

namespace converter_e2e {
namespace {

using RunTest = ConverterTest;

// Runs the converter on configurations it can complete and compares exit status, printed summary,
// Corvane.Prm and Mail.Sys with values worked out by the harness. Each test first makes the mail
// directories, because a configuration naming absent ones does not complete, then writes its input
// files, runs the program once and reads back what it left. The expected summary is put together
// in print order: warnings, texts, addresses, paths, then the written lines. Both builds go
// through the same tests, so anything that depends on integer width is taken from build() or
// wide().
TEST_P(RunTest, CompleteRunWritesBothFiles) {
  make_mail_directories();
  // The event file's address comes out first, so it is the primary one and supplies the first node
  // and net in Mail.Sys.
  dir.write("Corvane.Evt", "; events\nAddress 2:250/100\n");
  dir.write("Corvane.Cfg", std::string(kTexts) + "Aka 2:250/101.3\nInclude more.cfg\nAka 1:1/1\n");
  // Written without a zone, 150/7 comes out as 2:150/7.0, in the zone of the addresses before it.
  // It also stands between 2:250/101.3 and 1:1/1, since an Include is read at the place where it
  // is named.
  dir.write("more.cfg", "Aka 150/7\n");
  const auto result = run({{"PATH", "/usr/bin:/bin"}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, banner(build()));
  EXPECT_EQ(result.out, std::string(kTextLines) +
                            "Address 2:250/100.0\nAddress 2:250/101.3\n"
                            "Address 2:150/7.0\nAddress 1:1/1.0\n" +
                            kPathLines + kWrittenLines);
  EXPECT_EQ(
      dir.read("Corvane.Prm"),
      control_file(build(), {{2, 250, 100, 0}, {2, 250, 101, 3}, {2, 150, 7, 0}, {1, 1, 1, 0}}));
  EXPECT_EQ(dir.read("Mail.Sys"), mail_file(100, 250, 101, 250));
  // The exact listing also catches a leftover working file or a second copy under another
  // spelling. Names are in byte order, so more.cfg follows the capitals.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"Corvane.Cfg", "Corvane.Evt", "Corvane.Prm",
                                                  "Mail", "Mail.Sys", "more.cfg"}));
}

TEST_P(RunTest, CrLfLinesReadLikeLfLines) {
  make_mail_directories();
  std::string text = std::string(kTexts) + "Address 1:2/3\n";
  std::string crlf;
  // Only the newline grows to two characters. Every other character is copied as it is, so the two
  // texts differ in nothing but line ends.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  dir.write("Corvane.Cfg", crlf);
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 1:2/3.0\n" + kPathLines + kWrittenLines);
  EXPECT_EQ(dir.read("Corvane.Prm"), control_file(build(), {{1, 2, 3, 0}}));
}

TEST_P(RunTest, WithoutAddressLinesThePrimaryIsOneMinusOneMinusOne) {
  make_mail_directories();
  dir.write("Corvane.Cfg", kTexts);
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  // The summary prints the unset net and node as unsigned numbers, 65535 or 4294967295 by build,
  // while the record below holds them as -1. Both are the same bits, all ones.
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 1:" + minus_one() + "/" + minus_one() +
                            ".0\n" + kPathLines + kWrittenLines);
  EXPECT_EQ(dir.read("Corvane.Prm"), control_file(build(), {{1, -1, -1, 0}}));
  // With no second address, its node and net in Mail.Sys stay 0 and not -1.
  EXPECT_EQ(dir.read("Mail.Sys"), mail_file(-1, -1, 0, 0));
}

TEST_P(RunTest, PointSystemMovesOntoItsPrivateNet) {
  make_mail_directories();
  // For a point system the private net replaces the net and the point number becomes the node:
  // 2:250/0.7 with net 999 gives 2:999/7.0. The Aka keeps its own point, so 2:250/5.3 is
  // unchanged.
  dir.write("Corvane.Cfg",
            std::string(kTexts) + "Point 2:250/0.7\nPrivateNet 999\nAka 2:250/5.3\n");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 2:999/7.0\nAddress 2:250/5.3\n" +
                            kPathLines + kWrittenLines);
  EXPECT_EQ(dir.read("Corvane.Prm"), control_file(build(), {{2, 999, 7, 0}, {2, 250, 5, 3}}));
  EXPECT_EQ(dir.read("Mail.Sys"), mail_file(7, 999, 5, 250));
}

TEST_P(RunTest, NumbersKeepTheLowBitsOfTheBuildsWidth) {
  make_mail_directories();
  dir.write("Corvane.Cfg", std::string(kTexts) +
                               "Point 1:250/1.7\nPrivateNet 70000\n"
                               "Aka 1:-2/65537\n");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  // Sixteen bits keep the remainder modulo 65536: 70000 - 65536 = 4464, and 65537 - 65536 = 1 for
  // the node.
  const long long net = wide() ? 70000 : 4464;
  const long long node = wide() ? 65537 : 1;
  // The net -2 prints as 65534 or 4294967294. The expected files are still given -2, because put()
  // cuts it to the same low bytes.
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 1:" + std::to_string(net) + "/7.0\n" +
                            "Address 1:" + (wide() ? "4294967294" : "65534") + "/" +
                            std::to_string(node) + ".0\n" + kPathLines + kWrittenLines);
  EXPECT_EQ(dir.read("Corvane.Prm"), control_file(build(), {{1, net, 7, 0}, {1, -2, node, 0}}));
  EXPECT_EQ(dir.read("Mail.Sys"), mail_file(7, net, node, -2));
}

TEST_P(RunTest, SummaryEndsAtTheFirstZoneZeroButTheRecordKeepsEveryEntry) {
  make_mail_directories();
  // The zone 0 entry sits between two ordinary ones, so the test can tell a summary that stops
  // there from one that merely skips the entry: 1:2/2 must not be printed, yet it keeps its third
  // slot in the record.
  dir.write("Corvane.Cfg", std::string(kTexts) + "Address 1:1/1\nAka 0:5/5\nAka 1:2/2\n");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 1:1/1.0\n" + kPathLines + kWrittenLines);
  EXPECT_EQ(dir.read("Corvane.Prm"),
            control_file(build(), {{1, 1, 1, 0}, {0, 5, 5, 0}, {1, 2, 2, 0}}));
}

TEST_P(RunTest, SixteenthAddressIsReportedAndLeftOut) {
  make_mail_directories();
  std::string config = kTexts;
  std::string summary;
  std::vector<Addr> table;
  // Fifteen addresses fill the table exactly, and each one is expected both in the summary and in
  // the record.
  for (int node = 1; node <= 15; ++node) {
    config += "Aka 3:30/" + std::to_string(node) + "\n";
    summary += "Address 3:30/" + std::to_string(node) + ".0\n";
    table.push_back({3, 30, node, 0});
  }
  // Three more follow, with and without a zone. The warnings repeat the argument as it was
  // written, so 40/16 appears without the zone 9 in force, and the run still ends with status 0.
  config += "Zone 9\nAka 40/16\nAka 3:30/17\nAka 41/18\n";
  dir.write("Corvane.Cfg", config);
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  // The warnings stand where the lines were read, ahead of the summary.
  EXPECT_EQ(result.out, std::string("Too many addresses, ignored:  40/16\n"
                                    "Too many addresses, ignored:  3:30/17\n"
                                    "Too many addresses, ignored:  41/18\n") +
                            kTextLines + summary + kPathLines + kWrittenLines);
  EXPECT_EQ(dir.read("Corvane.Prm"), control_file(build(), table));
}

TEST_P(RunTest, EarlierFilesAreReplacedWhole) {
  make_mail_directories();
  dir.write("Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\n");
  // 5000 bytes is longer than either output of either build (at most 1171), so writing over the
  // start without cutting the rest would leave old letters at the end and fail the comparison.
  dir.write("Corvane.Prm", std::string(5000, 'p'));
  dir.write("Mail.Sys", std::string(5000, 'm'));
  ASSERT_EQ(run().exit_status, 0);
  EXPECT_EQ(dir.read("Corvane.Prm"), control_file(build(), {{1, 2, 3, 0}}));
  EXPECT_EQ(dir.read("Mail.Sys"), mail_file(3, 2, 0, 0));
}

TEST_P(RunTest, SeventyNineCharacterDirectoriesFitMailSys) {
  // 78 characters and the backslash the converter appends.
  const std::string mail = "Netmail" + std::string(71, 'x');
  // 5 + 73 = 78 characters, as for the mail directory. The configuration already ends this one
  // with a backslash, and the output must not gain a second.
  const std::string files = "Files" + std::string(73, 'y');
  dir.make_dir(mail);
  dir.make_dir(files);
  dir.make_dir("Hold");
  dir.write("Corvane.Cfg", "System S\nSysop O\nAddress 1:2/3\nNetMail " + mail + "\nNetFile " +
                               files + "\\\nHold hold\n");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "System: S\nSysop:  O\nAddress 1:2/3.0\nNet Mailpath " + mail +
                            "\\\nNet Filepath " + files + "\\\n\n" + kWrittenLines);
  // A path of 79 characters and its closing zero fill the 80 bytes between one path's offset and
  // the next field (12 to 92 and 92 to 172 in the wide build).
  EXPECT_EQ(dir.read("Mail.Sys"), mail_system_file(build(), 3, 2, 0, 0, mail + "\\", files + "\\"));
}

INSTANTIATE_TEST_SUITE_P(Builds, RunTest, ::testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace converter_e2e

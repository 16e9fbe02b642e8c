// Where the converter looks for its files and how it reads them: the home
// directory, Include, and input of any content.
#include <gtest/gtest.h>

#include "tests/converter/converter_harness.h"
#include "tests/support/windows_programs.h"

namespace converter_e2e {
namespace {

using ConfigurationTest = ConverterTest;

// Checks which folder the converter takes its configuration from and how it treats the lines found
// there. A Corvane.Cfg in the current folder comes first, and the folder named by CORVANE serves
// when there is none; outputs go to the same folder as the configuration. Most tests show which
// input was read through the addresses in Corvane.Prm or the System name in the summary. Others
// feed includes that loop, are missing or are too many, and lines of arbitrary bytes, and expect
// the run to go on past them.
TEST_P(ConfigurationTest, HomeDirectoryFromCorvaneHoldsEveryFile) {
  make_mail_directories();
  dir.write("Home/Corvane.Evt", "Address 1:2/3\n");
  dir.write("Home/Corvane.Cfg", std::string(kTexts) + "Include nodes.cfg\n");
  dir.write("Home/nodes.cfg", "Aka 1:2/4\n");
  // The trailing blanks are dropped and the first letter is capitalised, so the value leads to the
  // folder Home.
  const auto result = run({{"CORVANE", "home/  "}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 1:2/3.0\nAddress 1:2/4.0\n" +
                            kPathLines + kWrittenLines);
  EXPECT_EQ(dir.read("Home/Corvane.Prm"), control_file(build(), {{1, 2, 3, 0}, {1, 2, 4, 0}}));
  EXPECT_EQ(dir.read("Home/Mail.Sys"), mail_file(3, 2, 4, 2));
  // Only the top level is listed: no output may appear in the current folder when the home
  // directory is used.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"Home", "Mail"}));
}

TEST_P(ConfigurationTest, LocalConfigurationWinsOverCorvane) {
  make_mail_directories();
  dir.write("Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\n");
  // The address 9:9/9 would show up in the record if the home configuration were read as well.
  dir.write("Home/Corvane.Cfg", "Address 9:9/9\n");
  const auto result = run({{"CORVANE", "home/"}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir.read("Corvane.Prm"), control_file(build(), {{1, 2, 3, 0}}));
  EXPECT_FALSE(dir.exists("Home/Corvane.Prm"));
}

TEST_P(ConfigurationTest, OnlyTheThirtyTwoBitBuildFindsCorvaneInAnyCase) {
  make_mail_directories();
  dir.write("Home/Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\n");
  // The variable's name is in mixed case here, unlike the other tests. The 16-bit build then has
  // no home directory, finds no configuration and stops for lack of information.
  const auto result = run({{"Corvane", "home/"}});
  if (wide()) {
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(dir.read("Home/Corvane.Prm"), control_file(build(), {{1, 2, 3, 0}}));
  } else {
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_TRUE(result.out.ends_with("Not enough information to establish Netmail session\n"));
    EXPECT_FALSE(dir.exists("Home/Corvane.Prm"));
  }
}

TEST_P(ConfigurationTest, HomeDirectoryWithItsBackslashNamesTheFolderInAnyCase) {
  // "home" gains a backslash and its capital: "Home\" is the folder "home".
  make_mail_directories();
  dir.write("home/Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\n");
  const auto result = run({{"CORVANE", "home"}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir.read("home/Corvane.Prm"), control_file(build(), {{1, 2, 3, 0}}));
  EXPECT_EQ(dir.read("home/Mail.Sys"), mail_file(3, 2, 0, 0));
  // The folder keeps its lower-case name and no second one called Home appears beside it. In byte
  // order capitals come first, so Mail precedes home.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"Mail", "home"}));
}

TEST_P(ConfigurationTest, HomeDirectoryOfAnyLength) {
  SKIP_UNLESS_POSIX_PROGRAMS("the Windows file calls take names of up to 260 characters");
  std::string home;
  // Each level is 5 + 10 + 1 = 16 characters, so twenty levels make 320, above both the 300
  // asserted below and the 260 of the Windows calls.
  for (int i = 0; i < 20; ++i) home += "Level" + std::string(10, 'x') + "/";
  ASSERT_GT(home.size(), 300u);
  make_mail_directories();
  dir.write(home + "Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\n");
  const auto result = run({{"CORVANE", home}});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir.read(home + "Corvane.Prm"), control_file(build(), {{1, 2, 3, 0}}));
  EXPECT_EQ(dir.read(home + "Mail.Sys"), mail_file(3, 2, 0, 0));
}

TEST_P(ConfigurationTest, FileIncludingItselfStopsAtTheDepthCap) {
  make_mail_directories();
  dir.write("Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\nInclude loop.cfg\n");
  // The Include stands before the System line, so every level goes down first. Looped can appear
  // in the summary only if reading resumes after the cap has stopped the descent.
  dir.write("loop.cfg", "Include loop.cfg\nSystem Looped\n");
  // The program is started directly because run() has no parameters for the limits. With many open
  // files allowed and only 256 KiB of stack, nested includes have to fit a small stack.
  test_support::ProgramRun program;
  program.program = build().program;
  program.working_directory = dir.path();
  program.open_file_limit = 20000;
  program.stack_limit = 256 * 1024;
  const auto result = test_support::run_program(program);
  // Signal 0 tells a normal end from a run killed by a stack overflow.
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "System: Looped\nSysop:  Test Operator\nAddress 1:2/3.0\n" +
                            std::string(kPathLines) + kWrittenLines);
}

TEST_P(ConfigurationTest, IncludesThatCannotBeReadArePassedOver) {
  make_mail_directories();
  // One name does not exist, one is the Mail folder and one is empty. None leaves a message, and
  // the Address line after them still counts.
  dir.write("Corvane.Cfg",
            std::string(kTexts) + "Include missing.cfg\nInclude mail\nInclude\nAddress 1:2/3\n");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 1:2/3.0\n" + kPathLines + kWrittenLines);
}

TEST_P(ConfigurationTest, BossWithoutANetLeavesThePrivateNet) {
  make_mail_directories();
  dir.write(
      "Corvane.Cfg",
      std::string(kTexts) + "Point 2:250/0.7\nBoss 250/1\nPrivateNet 999\nBoss junk\nBoss 0/5\n");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(dir.read("Corvane.Prm"), control_file(build(), {{2, 999, 7, 0}}));
  EXPECT_EQ(dir.read("Mail.Sys"), mail_file(7, 999, 0, 0));
}

TEST_P(ConfigurationTest, AnyBytesInAnyLineAreReadAsTheGrammarSays) {
  make_mail_directories();
  std::string config;
  // A line far longer than one chunk and without a keyword, which must pass without effect.
  config += std::string(10000, 'x') + "\n";
  // The first chunk holds 254 characters of the line. "System " takes 7 of them, which leaves the
  // 247 letters expected in the summary.
  config += "System " + std::string(9993, 'n') + "\n";  // only the first chunk is the name
  config += std::string("Sysop Op\0erator\n", 16);      // the text ends at its zero byte
  // The explicit length is needed because the literal starts with a zero byte. That byte ends the
  // text at once, so Hidden does not replace the name set above.
  config += std::string("\0System Hidden\n", 15);
  config += "\x01\x02\x7f\xff\xfe\n";
  config += "Zone \x07\xe9\n";
  // A zone that is no number drops the address without a message; the record below holds 2:3/4
  // alone.
  config += "Aka \xff:1/2\n";
  config += "Address 2:3/4\r\x1b[0m\n";
  // The t comes back as a capital because the byte before it does not count as a letter. The
  // directory is missing, so a warning follows, and the next NetMail line supplies the one that is
  // used.
  config += "NetMail \xe9t\xe9\n";
  config += "NetMail mail/netmail\nNetFile mail/files\nHold mail/hold\n";
  config += std::string(300, '\0') + "\n";
  config += "\r\r\n";
  dir.write("Corvane.Cfg", config);
  const auto result = run();
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out,
            "Illegal zone:  \x07\xe9\n"
            "Directory '\xe9T\xe9' does not exist!\n"
            "  Corvane may fail to execute properly because of this!\n"
            "System: " +
                std::string(247, 'n') +
                "\nSysop:  Op\n"
                "Address 2:3/4.0\n" +
                kPathLines + kWrittenLines);
  EXPECT_EQ(dir.read("Corvane.Prm"), control_file(build(), {{2, 3, 4, 0}}));
}

TEST_P(ConfigurationTest, AFolderNamedCorvaneCfgKeepsTheHomeDirectoryUnused) {
  make_mail_directories();
  // A folder of this name is enough to count as a local configuration, so CORVANE is not
  // consulted. Nothing can be read from it either, and the run stops with the initial address.
  dir.make_dir("Corvane.Cfg");
  dir.write("Home/Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\n");
  const auto result = run({{"CORVANE", "home/"}});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "Address 1:" + minus_one() + "/" + minus_one() +
                            ".0\n\n\r\nNot enough information to establish Netmail session\n");
  EXPECT_EQ(dir.list("Home"), std::vector<std::string>{"Corvane.Cfg"});
}

TEST_P(ConfigurationTest, TwoHundredFiftySixIncludesAreFollowedAndNoMore) {
  make_mail_directories();
  std::string config = std::string(kTexts) + "Address 2/3\n";
  // All 257 files exist and each sets System, so the name that remains tells which was read last.
  // Inc 256 means that the 257th was passed over for the count and not for being absent. The
  // includes are not nested, so this limit is on their number.
  for (int n = 1; n <= 257; ++n) {
    config += "Include inc" + std::to_string(n) + "\n";
    dir.write("inc" + std::to_string(n), "System Inc " + std::to_string(n) + "\n");
  }
  dir.write("Corvane.Cfg", config);
  const auto result = run();
  EXPECT_EQ(result.exit_status, 0);
  // The address without a zone, before any Zone line, is in zone 1.
  EXPECT_EQ(result.out, "System: Inc 256\nSysop:  Test Operator\nAddress 1:2/3.0\n" +
                            std::string(kPathLines) + kWrittenLines);
}

TEST_P(ConfigurationTest, DirectoryKeywordsWithoutAnArgumentClearTheirFieldSilently) {
  make_mail_directories();
  // kTexts has already set the three directories. The later lines have nothing, blanks or a tab
  // after the keyword; each empties its field without a "does not exist" warning, so both path
  // lines vanish from the summary and the record is incomplete.
  dir.write("Corvane.Cfg", std::string(kTexts) + "Address 1:2/3\nHold\nNetFile   \nNetMail\t\n");
  const auto result = run();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, std::string(kTextLines) + "Address 1:2/3.0\n\n" +
                            "\r\nNot enough information to establish Netmail session\n");
}

INSTANTIATE_TEST_SUITE_P(Builds, ConfigurationTest, ::testing::ValuesIn(kBuilds), build_name);

}  // namespace
}  // namespace converter_e2e

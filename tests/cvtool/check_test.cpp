// cvtool check on a node's configuration as a sysop keeps it: mostly lines
// for the mailer itself, which are no finding, a mistyped keyword, which
// is, and the converter's verdict on the record the run would give.
#include <string>

#include "tests/cvtool/cvtool_harness.h"

namespace cvtool_e2e {
namespace {

class CheckTest : public CvtoolRun, public testing::Test {
 protected:
  void SetUp() override {
    dir.make_dir("Mail/Netmail");
    dir.make_dir("Mail/Files");
    dir.make_dir("Mail/Hold");
    // The converter's event file holds no line the converter reads.
    dir.write("Corvane.Evt", "; events\nEvent All 00:00 01:00 ZMH\n");
  }
};

TEST_F(CheckTest, ACompleteNodePassesWhateverElseItsConfigurationHolds) {
  dir.write("Corvane.Cfg",
            "System Harbour\nSysop Ann Example\nAddress 2:280/1\nNetMail Mail\\Netmail\\\n"
            "NetFile Mail\\Files\nHold Mail\\Hold\nBaud 38400\nPort 1\nModem ATZ|\n"
            "StatusLog Corvane.Log\n");
  const auto result = cvtool({"check", "Corvane.Evt", "Corvane.Cfg"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

TEST_F(CheckTest, NamesMistypedKeywordsAndWhatTheConverterWouldLack) {
  dir.write("Corvane.Cfg",
            "System Harbour\nSysopp\nAdress 2:280/2\nAddress 2:280/1.5\nNetMail Mail\\Netmail\n"
            "NetFile Mail\\Files\nHold Mail\\Held\nBaud 38400\nPort 1\n");
  const std::string findings =
      "Corvane.Cfg:2: 'Sysopp' is read as the keyword 'Sysop' with the argument 'p'\n"
      "Corvane.Cfg:3: 'Adress' is not a keyword the converter reads, but looks like the keyword "
      "'Address' mistyped; line passed over\n"
      "Corvane.Cfg:7: directory 'Mail\\Held' does not exist: the converter warns and the Hold "
      "directory becomes none\n";
  const std::string verdict =
      "Corvane.Cfg: the primary address 2:280/1.5 is a point and no PrivateNet or Boss line "
      "gives its net\n"
      "Corvane.Cfg: the Hold directory is none: its last line (Corvane.Cfg:7) names no "
      "existing directory\n"
      "Corvane.Cfg: the record is incomplete: the converter stops with \"Not enough "
      "information to establish Netmail session\"\n";
  const auto result = cvtool({"check", "Corvane.Evt", "Corvane.Cfg"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, findings + verdict);
  EXPECT_EQ(result.err, "");

  const auto all = cvtool({"check", "--all", "Corvane.Evt", "Corvane.Cfg"});
  EXPECT_EQ(all.exit_status, 1);
  EXPECT_EQ(all.out,
            "Corvane.Evt:2: 'Event' is not a keyword the converter reads; line passed over\n" +
                findings +
                "Corvane.Cfg:8: 'Baud' is not a keyword the converter reads; line passed over\n"
                "Corvane.Cfg:9: 'Port' is not a keyword the converter reads; line passed over\n" +
                verdict);
}

// What the converter does with such a node: the same verdict.
TEST_F(CheckTest, TheConverterStopsWhereCheckSaidItWould) {
  dir.write("Corvane.Cfg",
            "System Harbour\nAddress 2:280/1.5\nNetMail Mail\\Netmail\nNetFile Mail\\Files\n"
            "Hold Mail\\Hold\n");
  const auto check = cvtool({"check", "Corvane.Evt", "Corvane.Cfg"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.out,
            "Corvane.Cfg: the primary address 2:280/1.5 is a point and no PrivateNet or Boss line "
            "gives its net\n"
            "Corvane.Cfg: no Sysop line\n"
            "Corvane.Cfg: the record is incomplete: the converter stops with \"Not enough "
            "information to establish Netmail session\"\n");
  const auto converter = run_in(dir.path(), CFGCONVP_PATH, {});
  EXPECT_EQ(converter.exit_status, 1);
  EXPECT_NE(converter.out.find("Not enough information to establish Netmail session"),
            std::string::npos)
      << converter.out;
}

}  // namespace
}  // namespace cvtool_e2e

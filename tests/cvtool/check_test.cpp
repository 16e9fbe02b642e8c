// cvtool check on a node's configuration as a sysop keeps it: mostly lines
// for the mailer itself, which are no finding, a mistyped keyword, which
// is, and the converter's verdict on the record the run would give.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"
#include "tests/support/json_value.h"
#include "tests/support/windows_programs.h"

namespace cvtool_e2e {
namespace {

// Each converter with the check of its build, the records' standing left
// out: the findings alone are looked at.
const struct {
  const char* converter;
  std::vector<std::string> check;
} kQuietChecks[] = {
    {CFGCONVP_PATH, {"check", "-q"}},
    {CFGCONV_PATH, {"check", "--16", "-q"}},
};

// The verdict on a node that the converter would convert, and the lines on
// its records when it was never converted.
const std::string kWouldWrite = "Corvane.Cfg: the converter would write Corvane.Prm and Mail.Sys\n";
const std::string kNeverConverted =
    "Corvane.Prm: missing; the converter would write it\n"
    "Mail.Sys: missing; the converter would write it\n";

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
  EXPECT_EQ(result.out, kWouldWrite + kNeverConverted);
  EXPECT_EQ(result.err, "");
}

TEST_F(CheckTest, NamesMistypedKeywordsAndWhatTheConverterWouldLack) {
  dir.write("Corvane.Cfg",
            "System Harbour\nSysopp\nAdress 2:280/2\nAddress 2:280/1.5\nNetMail Mail\\Netmail\n"
            "NetFile Mail\\Files\nHold Mail\\Held\nBaud 38400\nPort 1\n");
  const std::string findings =
      "Corvane.Cfg:2: warning: 'Sysopp' is read as the keyword 'Sysop' with the argument 'p' "
      "[CV108]\n"
      "Corvane.Cfg:3: warning: 'Adress' is not a keyword the converter reads, but looks like the "
      "keyword "
      "'Address' mistyped; line passed over [CV110]\n"
      "Corvane.Cfg:7: warning: directory 'Mail\\Held' does not exist: the converter warns and the "
      "Hold "
      "directory becomes none [CV121]\n";
  const std::string verdict =
      "Corvane.Cfg: error: the primary address 2:280/1.5 is a point and no PrivateNet or Boss line "
      "gives its net [CV172]\n"
      "Corvane.Cfg: error: the Hold directory is none: its last line (Corvane.Cfg:7) names no "
      "existing directory [CV177]\n"
      "Corvane.Cfg: error: the record is incomplete: the converter stops with \"Not enough "
      "information to establish Netmail session\" [CV178]\n";
  const auto result = cvtool({"check", "Corvane.Evt", "Corvane.Cfg"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, findings + verdict);
  EXPECT_EQ(result.err, "");

  const auto all = cvtool({"check", "--all", "Corvane.Evt", "Corvane.Cfg"});
  EXPECT_EQ(all.exit_status, 1);
  EXPECT_EQ(all.out,
            "Corvane.Evt:2: note: 'Event' is not a keyword the converter reads; line passed over "
            "[CV111]\n" +
                findings +
                "Corvane.Cfg:8: note: 'Baud' is not a keyword the converter reads; line passed "
                "over [CV111]\n"
                "Corvane.Cfg:9: note: 'Port' is not a keyword the converter reads; line passed "
                "over [CV111]\n" +
                verdict);
}

// `cvtool check ... >log 2>&1`: each message on standard error stands where
// it came among the findings, however many findings came before it.
TEST_F(CheckTest, MessagesKeepTheirPlaceAmongTheFindingsInALogOfBothStreams) {
  SKIP_UNLESS_POSIX_PROGRAMS("a log of both streams");
  const std::string mistyped = "Adress 2:280/1\n";
  const auto finding = [](int line) {
    return "Corvane.Cfg:" + std::to_string(line) +
           ": warning: 'Adress' is not a keyword the converter reads, but looks like the keyword "
           "'Address' mistyped; line passed over [CV110]\n";
  };
  // Far more findings than an output buffer holds, before and after the
  // line whose drive is not mapped.
  constexpr int kBefore = 2000;
  std::string config;
  std::string log;
  for (int line = 1; line <= kBefore; ++line) {
    config += mistyped;
    log += finding(line);
  }
  config +=
      "System Harbour\nSysop Ann Example\nAddress 2:280/1\nNetMail Mail\\Netmail\n"
      "NetFile Mail\\Files\nHold D:\\Mail\\Hold\n";
  log += "cvtool: drive D: is not mapped; set CORVANE_DRIVES\n" + std::string("Corvane.Cfg:") +
         std::to_string(kBefore + 6) +
         ": warning: directory 'D:\\Mail\\Hold' does not exist: the converter warns and the Hold "
         "directory becomes none [CV121]\n";
  for (int line = kBefore + 7; line <= 2 * kBefore; ++line) {
    config += mistyped;
    log += finding(line);
  }
  dir.write("Corvane.Cfg", config);
  log +=
      "cvtool: Missing.Cfg: no such file\n"
      "Corvane.Cfg: error: the Hold directory is none: its last line (Corvane.Cfg:" +
      std::to_string(kBefore + 6) +
      ") names no existing directory [CV177]\n"
      "Corvane.Cfg: error: the record is incomplete: the converter stops with \"Not enough "
      "information to establish Netmail session\" [CV178]\n";

  test_support::ProgramRun run;
  run.program = CVTOOL_PATH;
  run.arguments = {"check", "Corvane.Evt", "Corvane.Cfg", "Missing.Cfg"};
  run.working_directory = dir.path();
  run.environment = {{"PATH", "/usr/bin:/bin"}};
  run.stderr_to_stdout = true;
  const auto result = test_support::run_program(run);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, log);
}

// What the converter does with such a node: the same verdict.
TEST_F(CheckTest, TheConverterStopsWhereCheckSaidItWould) {
  dir.write("Corvane.Cfg",
            "System Harbour\nAddress 2:280/1.5\nNetMail Mail\\Netmail\nNetFile Mail\\Files\n"
            "Hold Mail\\Hold\n");
  const auto check = cvtool({"check", "Corvane.Evt", "Corvane.Cfg"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(
      check.out,
      "Corvane.Cfg: error: the primary address 2:280/1.5 is a point and no PrivateNet or Boss line "
      "gives its net [CV172]\n"
      "Corvane.Cfg: error: no Sysop line [CV175]\n"
      "Corvane.Cfg: error: the record is incomplete: the converter stops with \"Not enough "
      "information to establish Netmail session\" [CV178]\n");
  const auto converter = run_in(dir.path(), CFGCONVP_PATH, {});
  EXPECT_EQ(converter.exit_status, 1);
  EXPECT_NE(converter.out.find("Not enough information to establish Netmail session"),
            std::string::npos)
      << converter.out;
}

// An Include of a file being read already is named at that Include line,
// however deep it stands, not at the Include that began the nesting.
TEST_F(CheckTest, AnIncludeOfAFileBeingReadIsNamedAtItsOwnLine) {
  dir.write("Corvane.Cfg",
            "System Harbour\nSysop Ann Example\nAddress 2:280/1\nNetMail Mail\\Netmail\n"
            "NetFile Mail\\Files\nHold Mail\\Hold\nInclude Part.Cfg\n");
  dir.write("Part.Cfg", "; a part\nInclude Part.Cfg\n");
  const auto result = cvtool({"check", "Corvane.Evt", "Corvane.Cfg"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(
      result.out,
      "Part.Cfg:2: warning: Include 'Part.Cfg' is a file being read already: it is read again at "
      "every level up to the nesting limit [CV100]\n"
      "Part.Cfg:2: warning: Include nested deeper than 32 levels: passed over [CV101]\n" +
          kWouldWrite + kNeverConverted);
  EXPECT_EQ(result.err, "");
}

// In the 16-bit build, Boss 65536 keeps no bit of its net: the private net
// that PrivateNet gave stays, in check as in the converter.
TEST_F(CheckTest, ABossNetThatKeepsNoBitLeavesThePrivateNet) {
  dir.write("Corvane.Cfg",
            "System Harbour\nSysop Ann Example\nAddress 2:280/1.5\nNetMail Mail\\Netmail\n"
            "NetFile Mail\\Files\nHold Mail\\Hold\nPrivateNet 5\nBoss 65536/1\n");
  const auto check = cvtool({"check", "--16", "Corvane.Evt", "Corvane.Cfg"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.out,
            "Corvane.Cfg:8: error: number 65536 does not fit the 16-bit build: read as 0 [CV113]\n"
            "Corvane.Cfg:8: warning: net 0: the line changes nothing [CV116]\n" +
                kWouldWrite + kNeverConverted);
  EXPECT_EQ(check.err, "");
  // The point 2:280/1.5 moves onto the private net that PrivateNet gave.
  const auto converter = run_in(dir.path(), CFGCONV_PATH, {});
  EXPECT_EQ(converter.exit_status, 0);
  EXPECT_NE(converter.out.find("Address 2:5/5.0\n"), std::string::npos) << converter.out;
}

// A point of the boss 2:2480/47 whose Boss line has a zone, and two AKAs on
// one line: check names what each build's converter makes of them, and the
// converter makes exactly that.
TEST_F(CheckTest, LinesTakenOtherwiseThanMeantAreNamedAsEachConverterTakesThem) {
  const std::string node =
      "System Harbour\nSysop Ann Example\nPoint 2:2480/47.12\nBoss 2:2480/47\n"
      "Aka 2:2480/48,2:2480/49\nNetMail Mail\\Netmail\nNetFile Mail\\Files\nHold Mail\\Hold\n";
  const struct {
    const char* converter;
    std::vector<std::string> check;
  } builds[] = {
      {CFGCONVP_PATH, {"check"}},
      {CFGCONV_PATH, {"check", "--16"}},
  };
  // Each check sees a node never converted: the records of the run before
  // are no concern here.
  const auto remove_records = [&] {
    std::filesystem::remove(dir / "Corvane.Prm");
    std::filesystem::remove(dir / "Mail.Sys");
  };
  for (const auto& build : builds) {
    remove_records();
    dir.write("Corvane.Cfg", node);
    const auto check = cvtool(build.check);
    EXPECT_EQ(check.exit_status, 1) << build.converter;
    EXPECT_EQ(check.out,
              "Corvane.Cfg:4: warning: '2:2480/47' is read as net 2, the zone: Boss takes "
              "net/node, without a zone, so the private net becomes 2; write 'Boss 2480/47' "
              "[CV150]\n"
              "Corvane.Cfg:5: warning: only the first address, 2:2480/48.0, is read: an address "
              "line takes one address, and the rest, '2:2480/49', is ignored; write each further "
              "address on a line of its own [CV153]\n" +
                  kWouldWrite + kNeverConverted)
        << build.converter;
    EXPECT_EQ(check.err, "");
    const auto converted = run_in(dir.path(), build.converter, {});
    EXPECT_EQ(converted.exit_status, 0) << converted.out;
    EXPECT_NE(converted.out.find("Address 2:2/12.0\nAddress 2:2480/48.0\nNet Mailpath"),
              std::string::npos)
        << converted.out;

    // As the findings say to write it.
    dir.write("Corvane.Cfg",
              "System Harbour\nSysop Ann Example\nPoint 2:2480/47.12\nBoss 2480/47\n"
              "Aka 2:2480/48\nAka 2:2480/49\nNetMail Mail\\Netmail\nNetFile Mail\\Files\n"
              "Hold Mail\\Hold\n");
    remove_records();
    const auto fixed = cvtool(build.check);
    EXPECT_EQ(fixed.exit_status, 0) << fixed.out;
    EXPECT_EQ(fixed.out, kWouldWrite + kNeverConverted);
    const auto reconverted = run_in(dir.path(), build.converter, {});
    EXPECT_NE(reconverted.out.find(
                  "Address 2:2480/12.0\nAddress 2:2480/48.0\nAddress 2:2480/49.0\nNet Mailpath"),
              std::string::npos)
        << reconverted.out;
  }
}

// A Boss or PrivateNet line with the zone alone, "2:": the converter reads
// the zone as the net, and the point moves onto that net.
TEST_F(CheckTest, AZoneAloneOnABossOrPrivateNetLineIsNamed) {
  const struct {
    std::string line;
    std::string finding;
  } cases[] = {
      {"Boss 2:",
       "'2:' is read as net 2, the zone: Boss takes net/node, without a zone, so the private net "
       "becomes 2; write the boss's net/node alone [CV150]"},
      {"PrivateNet 2:",
       "'2:' is read as 2, the number before the colon, and the private net becomes 2; write "
       "the net alone [CV151]"},
  };
  for (const auto& build : kQuietChecks) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line + ", " + build.converter);
      // The records of the run before are no concern here.
      std::filesystem::remove(dir / "Corvane.Prm");
      std::filesystem::remove(dir / "Mail.Sys");
      dir.write("Corvane.Cfg",
                "System Harbour\nSysop Ann Example\nPoint 2:2480/47.12\n" + c.line +
                    "\nNetMail Mail\\Netmail\nNetFile Mail\\Files\nHold Mail\\Hold\n");
      const auto check = cvtool(build.check);
      EXPECT_EQ(check.exit_status, 1);
      EXPECT_EQ(check.out, "Corvane.Cfg:4: warning: " + c.finding + "\n");
      EXPECT_EQ(check.err, "");
      const auto converted = run_in(dir.path(), build.converter, {});
      EXPECT_EQ(converted.exit_status, 0) << converted.out;
      EXPECT_NE(converted.out.find("Address 2:2/12.0\n"), std::string::npos) << converted.out;
    }
  }
}

// A Corvane.Cfg saved as UTF-8 with a byte order mark: the converter reads
// no keyword on its first line, and stops for want of what it gives.
TEST_F(CheckTest, AByteOrderMarkBeforeAKeywordIsNamed) {
  dir.write("Corvane.Cfg",
            "\xEF\xBB\xBFSystem Harbour\nSysop Ann Example\nAddress 2:280/1\n"
            "NetMail Mail\\Netmail\nNetFile Mail\\Files\nHold Mail\\Hold\n");
  for (const auto& build : kQuietChecks) {
    SCOPED_TRACE(build.converter);
    const auto check = cvtool(build.check);
    EXPECT_EQ(check.exit_status, 1);
    EXPECT_EQ(check.out,
              "Corvane.Cfg:1: warning: starts with a UTF-8 byte order mark: the keyword "
              "'System' counts only in the first column; line passed over; save the file "
              "without the mark [CV157]\n"
              "Corvane.Cfg: error: no System line [CV174]\n"
              "Corvane.Cfg: error: the record is incomplete: the converter stops with \"Not "
              "enough information to establish Netmail session\" [CV178]\n");
    EXPECT_EQ(check.err, "");
    const auto converted = run_in(dir.path(), build.converter, {});
    EXPECT_EQ(converted.exit_status, 1);
    EXPECT_NE(converted.out.find("Not enough information to establish Netmail session"),
              std::string::npos)
        << converted.out;
  }
}

// A node in C:\Node whose Include names its file from the drive: the
// converter looks for it below the home folder, passes it over, and lacks
// what it holds. The finding says what to write, and that is read.
TEST_F(CheckTest, AnIncludeFromTheDriveIsNamedWithTheNameBelowTheHomeFolder) {
  SKIP_UNLESS_POSIX_PROGRAMS("CORVANE_DRIVES maps drive letters on POSIX hosts only");
  dir.make_dir("C/Node/Mail/Netmail");
  dir.make_dir("C/Node/Mail/Files");
  dir.make_dir("C/Node/Mail/Hold");
  dir.write("C/Node/Cfg/Paths.Cfg",
            "NetMail C:\\Node\\Mail\\Netmail\nNetFile C:\\Node\\Mail\\Files\n"
            "Hold C:\\Node\\Mail\\Hold\n");
  const std::string identity = "System Harbour\nSysop Ann Example\nAddress 2:280/1\n";
  const auto run = [&](const std::string& program, const std::vector<std::string>& arguments) {
    test_support::ProgramRun in_node;
    in_node.program = program;
    in_node.arguments = arguments;
    in_node.working_directory = dir.path();
    in_node.environment = {
        {"PATH", "/usr/bin:/bin"}, {"CORVANE", "C:\\NODE"}, {"CORVANE_DRIVES", "C=" + (dir / "C")}};
    return test_support::run_program(in_node);
  };
  // The name as written, and what the finding adds to the name to write:
  // a comment behind the name is read as part of it, so the name to write
  // leaves it out.
  const struct {
    std::string include;
    std::string fix;
  } names[] = {
      {"C:\\NODE\\CFG\\PATHS.CFG", ""},
      {"C:\\NODE\\CFG\\PATHS.CFG ; the paths",
       "; ';' starts a comment only in the first column: write the comment on a line of its "
       "own"},
  };
  for (const char* converter : {CFGCONVP_PATH, CFGCONV_PATH}) {
    // -q: the records' standing is no concern here.
    const std::vector<std::string> check = converter == std::string(CFGCONVP_PATH)
                                               ? std::vector<std::string>{"check", "-q"}
                                               : std::vector<std::string>{"check", "--16", "-q"};
    for (const auto& name : names) {
      SCOPED_TRACE(name.include);
      std::filesystem::remove(dir / "C/Node/Corvane.Prm");
      std::filesystem::remove(dir / "C/Node/Mail.Sys");
      dir.write("C/Node/Corvane.Cfg", identity + "Include " + name.include + "\n");
      const auto passed_over = run(CVTOOL_PATH, check);
      EXPECT_EQ(passed_over.exit_status, 1);
      EXPECT_EQ(passed_over.out,
                "C:\\Node\\Corvane.Cfg:4: warning: Include '" + name.include +
                    "' is looked for as 'C:\\Node\\" + name.include +
                    "' and passed over: the converter puts the home folder in front of every "
                    "Include name, even one with a drive or a root of its own; write 'Include "
                    "CFG\\PATHS.CFG'" +
                    name.fix +
                    " [CV152]\n"
                    "C:\\Node\\Corvane.Cfg: error: no Hold line: the Hold directory is none "
                    "[CV176]\n"
                    "C:\\Node\\Corvane.Cfg: error: no NetFile line: the NetFile directory is "
                    "none [CV176]\n"
                    "C:\\Node\\Corvane.Cfg: error: no NetMail line: the NetMail directory is "
                    "none [CV176]\n"
                    "C:\\Node\\Corvane.Cfg: error: the record is incomplete: the converter "
                    "stops with \"Not enough information to establish Netmail session\" "
                    "[CV178]\n");
      EXPECT_EQ(passed_over.err, "");
      EXPECT_EQ(run(converter, {}).exit_status, 1);
    }

    dir.write("C/Node/Corvane.Cfg", identity + "Include CFG\\PATHS.CFG\n");
    const auto read = run(CVTOOL_PATH, check);
    EXPECT_EQ(read.exit_status, 0) << read.out;
    EXPECT_EQ(read.out, "");
    EXPECT_EQ(run(converter, {}).exit_status, 0);
  }
}

// Notes never set the exit status; warnings do unless --fail-on=error asks
// only for what makes the converter stop; --fail-on=note asks for all.
TEST_F(CheckTest, TheExitStatusComesFromTheSeveritiesAskedFor) {
  const std::string node =
      "System Harbour\nAddress 2:280/1\nNetMail Mail\\Netmail\nNetFile Mail\\Files\n"
      "Hold Mail\\Hold\n";
  const std::string complete = node + "Sysop Ann Example\n";
  const struct {
    std::string config;
    std::vector<std::string> options;
    int status;
    int converter_status;
  } cases[] = {
      // A line for the mailer, named with --all: a note.
      {complete + "Baud 9600\n", {"--all"}, 0, 0},
      {complete + "Baud 9600\n", {"--all", "--fail-on=warning"}, 0, 0},
      {complete + "Baud 9600\n", {"--all", "--fail-on=note"}, 1, 0},
      // A mistyped keyword next to the right one: a warning.
      {complete + "NetMial Mail\n", {}, 1, 0},
      {complete + "NetMial Mail\n", {"--fail-on", "error"}, 0, 0},
      {complete + "NetMial Mail\n", {"--fail-on=note"}, 1, 0},
      // No Sysop line: the converter stops, an error at every severity.
      {node, {"--fail-on=error"}, 1, 1},
      {node, {}, 1, 1},
  };
  for (const auto& c : cases) {
    dir.write("Corvane.Cfg", c.config);
    std::vector<std::string> arguments = {"check"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), {"Corvane.Evt", "Corvane.Cfg"});
    const auto check = cvtool(arguments);
    EXPECT_EQ(check.exit_status, c.status) << c.config << check.out;
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(run_in(dir.path(), CFGCONVP_PATH, {}).exit_status, c.converter_status) << c.config;
  }
}

// The formats for editors and tools name the host's files, so that every
// entry can be opened: the Include "paths.cfg" is the file PATHS.CFG here,
// and a finding on the record as a whole goes to the first line of its file.
TEST_F(CheckTest, EditorAndToolFormatsNameFilesThatOpen) {
  dir.write("Corvane.Cfg",
            "System Harbour\nAddress 2:280/1\nNetMail Mail\\Netmail\nNetFile Mail\\Files\n"
            "Hold Mail\\Hold\nInclude paths.cfg\n");
  dir.write("PATHS.CFG", "; paths\nNetMial Mail\\Netmail\n");
  const std::vector<std::string> files = {"Corvane.Evt", "Corvane.Cfg"};
  const auto run = [&](const std::string& format) {
    std::vector<std::string> arguments = {"check", "--format=" + format};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const auto result = cvtool(arguments);
    EXPECT_EQ(result.exit_status, 1) << format;
    EXPECT_EQ(result.err, "") << format;
    return result.out;
  };
  // Windows finds the file under the name as written, in any letter case,
  // and so does an editor there; this host's file system needs its own.
  const bool windows = test_support::windows_programs();
  const std::string host_paths_cfg = windows ? "paths.cfg" : "PATHS.CFG";
  const auto opens = [&](const std::string& path) {
    return windows || std::filesystem::is_regular_file(std::filesystem::path(dir.path()) / path);
  };

  EXPECT_EQ(run("gcc"),
            host_paths_cfg +
                ":2:1: warning: 'NetMial' is not a keyword the converter reads, but looks "
                "like the keyword 'NetMail' mistyped; line passed over [CV110]\n"
                "Corvane.Cfg:1:1: error: no Sysop line [CV175]\n"
                "Corvane.Cfg:1:1: error: the record is incomplete: the converter stops with \"Not "
                "enough information to establish Netmail session\" [CV178]\n");
  EXPECT_EQ(run("text"),
            "paths.cfg:2: warning: 'NetMial' is not a keyword the converter reads, but looks "
            "like the keyword 'NetMail' mistyped; line passed over [CV110]\n"
            "Corvane.Cfg: error: no Sysop line [CV175]\n"
            "Corvane.Cfg: error: the record is incomplete: the converter stops with \"Not "
            "enough information to establish Netmail session\" [CV178]\n");

  const auto json = test_support::JsonReader::parse(run("json"));
  ASSERT_TRUE(json);
  ASSERT_EQ(json->items.size(), 3U);
  EXPECT_EQ((*json)[0]["file"].text, "paths.cfg");
  EXPECT_EQ((*json)[0]["host_path"].text, host_paths_cfg);
  EXPECT_EQ((*json)[0]["line"].number, 2);
  EXPECT_EQ((*json)[0]["code"].text, "CV110");
  EXPECT_EQ((*json)[2]["severity"].text, "error");
  for (const auto& finding : json->items) EXPECT_TRUE(opens(finding["host_path"].text));

  const auto sarif = test_support::JsonReader::parse(run("sarif"));
  ASSERT_TRUE(sarif);
  const auto& results = (*sarif)["runs"][0]["results"];
  ASSERT_EQ(results.items.size(), 3U);
  for (const auto& result : results.items) {
    const auto& location = result["locations"][0]["physicalLocation"];
    EXPECT_TRUE(opens(location["artifactLocation"]["uri"].text));
    EXPECT_GE(location["region"]["startLine"].number, 1);
  }
  EXPECT_EQ(results[0]["level"].text, "warning");

  // A file that cannot be read is named on standard error; standard output
  // still holds one document.
  const auto missing = cvtool({"check", "--format=json", "Missing.Cfg", "Corvane.Cfg"});
  EXPECT_EQ(missing.exit_status, 2);
  EXPECT_EQ(missing.err, "cvtool: Missing.Cfg: no such file\n");
  const auto document = test_support::JsonReader::parse(missing.out);
  ASSERT_TRUE(document) << missing.out;
  EXPECT_EQ(document->items.size(), 3U);
}

// A comment on the line before a line silences the codes it names there,
// in an included file too; the converter takes it as a comment, and what
// is silenced leaves the exit status 0 (-q: no verdict line beside). A comment further up, one that
// names a code that does not exist, and a line finding with no comment
// still count.
TEST_F(CheckTest, ACommentSilencesTheCodesItNamesOnTheNextLine) {
  const std::string node =
      "System Harbour\nSysop Ann Example\nAddress 2:280/1\nNetMail Mail\\Netmail\n"
      "NetFile Mail\\Files\nHold Mail\\Hold\n";
  // Line 8 has two findings, line 10 one.
  const std::string boss = "Boss 4294967296/1\n";
  const std::string mistyped = "NetMial Mail\n";
  const std::string boss_findings =
      "Corvane.Cfg:8: error: number 4294967296 does not fit the 32-bit build: read as 0 "
      "[CV113]\n"
      "Corvane.Cfg:8: warning: net 0: the line changes nothing [CV116]\n";
  const std::string mistyped_finding =
      "Corvane.Cfg:10: warning: 'NetMial' is not a keyword the converter reads, but looks like "
      "the keyword 'NetMail' mistyped; line passed over [CV110]\n";
  dir.write("Part.Cfg", "; cvtool: ignore CV110\nAdress 2:280/2\n");
  const struct {
    std::string lines;  // after the node's own, from line 7 on
    std::string out;
    int status;
  } cases[] = {
      {"; cvtool: ignore CV113, CV116\n" + boss + "% CVTOOL: IGNORE cv110\n" + mistyped +
           "Include Part.Cfg\n",
       "", 0},
      // One code of the two.
      {"; cvtool: ignore CV116\n" + boss + "% cvtool: ignore CV110\n" + mistyped,
       "Corvane.Cfg:8: error: number 4294967296 does not fit the 32-bit build: read as 0 "
       "[CV113]\n",
       1},
      // A comment between: the line after the silencing comment is a comment.
      {"; cvtool: ignore CV113, CV116\n" + boss + "; cvtool: ignore CV110\n; NetMail\n" + mistyped,
       "Corvane.Cfg:11: warning: 'NetMial' is not a keyword the converter reads, but looks "
       "like the keyword 'NetMail' mistyped; line passed over [CV110]\n",
       1},
      // A mistyped code silences nothing, and says so; the codes beside it
      // still silence.
      {"; cvtool: ignore CV113, CV16\n" + boss + "; cvtool: ignore CV110\n" + mistyped,
       "Corvane.Cfg:7: warning: 'CV16' is no code of cvtool check: the comment silences nothing "
       "for it [CV400]\n"
       "Corvane.Cfg:8: warning: net 0: the line changes nothing [CV116]\n",
       1},
      {"; cvtool: ignore\n" + boss + "; cvtool: ignroe CV110\n" + mistyped,
       "Corvane.Cfg:7: warning: the comment names no code to silence: it silences nothing "
       "[CV400]\n" +
           boss_findings +
           "Corvane.Cfg:9: warning: 'ignroe' follows 'cvtool:', where 'ignore' and the codes to "
           "silence belong: the comment silences nothing [CV400]\n" +
           mistyped_finding,
       1},
  };
  for (const auto& c : cases) {
    dir.write("Corvane.Cfg", node + c.lines);
    const auto check = cvtool({"check", "-q", "Corvane.Evt", "Corvane.Cfg"});
    EXPECT_EQ(check.out, c.out) << c.lines;
    EXPECT_EQ(check.exit_status, c.status) << c.lines;
    EXPECT_EQ(check.err, "");
  }

  // The converter writes the same records with the comments as without.
  dir.write("Corvane.Cfg", node + cases[0].lines);
  ASSERT_EQ(run_in(dir.path(), CFGCONVP_PATH, {}).exit_status, 0);
  const std::string with_comments =
      test_support::read_file(dir / "Corvane.Prm") + test_support::read_file(dir / "Mail.Sys");
  dir.write("Corvane.Cfg", node + boss + mistyped + "Include Part.Cfg\n");
  ASSERT_EQ(run_in(dir.path(), CFGCONVP_PATH, {}).exit_status, 0);
  EXPECT_EQ(
      test_support::read_file(dir / "Corvane.Prm") + test_support::read_file(dir / "Mail.Sys"),
      with_comments);
  // Without them, check names the three findings of Corvane.Cfg.
  const auto unsilenced = cvtool({"check", "-q", "Corvane.Evt", "Corvane.Cfg"});
  EXPECT_EQ(unsilenced.exit_status, 1);
  EXPECT_EQ(unsilenced.out,
            "Corvane.Cfg:7: error: number 4294967296 does not fit the 32-bit build: read as 0 "
            "[CV113]\n"
            "Corvane.Cfg:7: warning: net 0: the line changes nothing [CV116]\n"
            "Corvane.Cfg:8: warning: 'NetMial' is not a keyword the converter reads, but looks "
            "like the keyword 'NetMail' mistyped; line passed over [CV110]\n");
}

// In a language source a silencing comment is a line the compiler ignores:
// the compiled file is the same with it as without it, in both builds.
TEST_F(CheckTest, ACommentSilencesALanguageSourceLineThatTheCompilersIgnore) {
  const std::string source = "; English\nL1\nlHello\nLHello\\n\n";
  const std::string silenced = "; English\nL1\n; cvtool: ignore CV214\nlHello\nLHello\\n\n";
  dir.write("plain.src", source);
  dir.write("silenced.src", silenced);
  const auto plain = cvtool({"check", "plain.src"});
  EXPECT_EQ(plain.exit_status, 1);
  EXPECT_EQ(plain.out,
            "plain.src:3: warning: 'l' is no line kind (only 'L' is): the line is ignored "
            "[CV214]\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"check", "silenced.src"},
        std::vector<std::string>{"check", "--16", "--language", "silenced.src"},
        std::vector<std::string>{"check", "--format=json", "silenced.src"}}) {
    const auto check = cvtool(arguments);
    EXPECT_EQ(check.exit_status, 0) << arguments.back();
    EXPECT_EQ(check.out, arguments[1] == "--format=json" ? "[]\n" : "");
    EXPECT_EQ(check.err, "");
  }
  for (const char* compiler : kCompilers) {
    ASSERT_EQ(run_in(dir.path(), compiler, {"plain.src", "plain.lng"}).exit_status, 0);
    ASSERT_EQ(run_in(dir.path(), compiler, {"silenced.src", "silenced.lng"}).exit_status, 0);
    EXPECT_EQ(test_support::read_file(dir / "silenced.lng"),
              test_support::read_file(dir / "plain.lng"))
        << compiler;
  }
}

}  // namespace
}  // namespace cvtool_e2e

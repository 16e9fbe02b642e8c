// cvtool check with no file: the files the converter would read in the
// folder it is run in, found by the converter's own folder rules.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"
#include "tests/support/json_value.h"
#include "tests/support/windows_programs.h"

namespace cvtool_e2e {
namespace {

// Runs cvtool check in temporary folders and compares what it prints, and mostly its exit status,
// with text put together by small helpers. The first test varies which configuration files and
// which CORVANE variable exist, on nodes that hold no converted records. The parameterized tests
// let a converter write Corvane.Prm and Mail.Sys and compare them with the configuration as it
// stands later. There the order matters: converting comes before the edit, since the records go
// stale only when the configuration changes behind them. The last test reverses this and checks
// first, to compare a forecast with what the converter then writes.
const std::string kNode =
    "System Harbour\nSysop Ann Example\nAddress 2:280/1\nNetMail Mail\\Netmail\n"
    "NetFile Mail\\Files\nHold Mail\\Hold\nAdress 2:280/2\n";

std::string mistyped(const std::string& file, int line) {
  return file + ":" + std::to_string(line) +
         ": warning: 'Adress' is not a keyword the converter reads, but looks like the keyword "
         "'Address' mistyped; line passed over [CV110]\n";
}

// The verdict on a node in `folder` ("" or "Node\\") never converted.
std::string never_converted(const std::string& folder) {
  // The folder goes before every file name: with "Node\\" the first line reads "Node\Corvane.Cfg:
  // the converter would write Node\Corvane.Prm and Node\Mail.Sys". Missing records are no finding,
  // so a case that expects this text alone expects exit status 0.
  return folder + "Corvane.Cfg: the converter would write " + folder + "Corvane.Prm and " + folder +
         "Mail.Sys\n" + folder + "Corvane.Prm: missing; the converter would write it\n" + folder +
         "Mail.Sys: missing; the converter would write it\n";
}

TEST(NodeCheckTest, ChecksTheFilesTheConverterWouldReadHere) {
  // On Windows the variable's name and the folders' names are found in any
  // letter case by the system itself, whatever the build.
  SKIP_UNLESS_POSIX_PROGRAMS("letter case of CORVANE and of the node's folder");
  struct Build {
    std::vector<std::string> arguments;
    // Whether this build finds CORVANE when it is set as "corvane"; it picks the expectation in
    // the loop below.
    bool environment_name_ignores_case;
  };
  const Build builds[] = {{{"check"}, true}, {{"check", "--16"}, false}};
  const struct {
    const char* what;
    // Paths below the temporary folder, with their content. The folder is "node" on disk, while
    // the expected output spells it "Node\".
    std::map<std::string, std::string> files;
    // With nullopt the program is run without the variable.
    std::optional<std::pair<std::string, std::string>> variable;  // CORVANE, in some case
    std::string out;
    std::string err;
    int exit_status;
    // When set, out, err and exit_status hold for the 32-bit run alone; the 16-bit run must end as
    // if CORVANE had not been set.
    bool only_when_name_ignores_case;  // otherwise the variable is not found
  } cases[] = {
      {"the event file, then the configuration",
       {{"Corvane.Evt", "Adress 2:280/3\n"}, {"Corvane.Cfg", kNode}},
       std::nullopt,
       mistyped("Corvane.Evt", 1) + mistyped("Corvane.Cfg", 7) + never_converted(""),
       "",
       1,
       false},
      {"a missing event file is passed over",
       {{"Corvane.Cfg", kNode}},
       std::nullopt,
       mistyped("Corvane.Cfg", 7) + never_converted(""),
       "",
       1,
       false},
      {"a complete node passes with its verdict alone",
       {{"Corvane.Cfg",
         "System Harbour\nSysop Ann Example\nAddress 2:280/1\n"
         "NetMail Mail\\Netmail\nNetFile Mail\\Files\nHold Mail\\Hold\n"}},
       std::nullopt,
       never_converted(""),
       "",
       0,
       false},
      {"CORVANE's folder when Corvane.Cfg is not here",
       {{"node/Corvane.Evt", "Adress 2:280/3\n"}, {"node/Corvane.Cfg", kNode}},
       std::pair<std::string, std::string>{"CORVANE", "node"},
       mistyped("Node\\Corvane.Evt", 1) + mistyped("Node\\Corvane.Cfg", 7) +
           never_converted("Node\\"),
       "",
       1,
       false},
      {"the current folder wins over CORVANE's",
       {{"Corvane.Cfg", kNode}, {"node/Corvane.Evt", "Adress 2:280/3\n"}},
       std::pair<std::string, std::string>{"CORVANE", "node"},
       mistyped("Corvane.Cfg", 7) + never_converted(""),
       "",
       1,
       false},
      {"the variable's name in another case, where the build finds it",
       {{"node/Corvane.Cfg", kNode}},
       std::pair<std::string, std::string>{"corvane", "node"},
       mistyped("Node\\Corvane.Cfg", 7) + never_converted("Node\\"),
       "",
       1,
       true},
      {"no Corvane.Cfg, no CORVANE",
       {{"Corvane.Evt", "Adress 2:280/3\n"}},
       std::nullopt,
       "",
       "cvtool: Corvane.Cfg: not in the current folder, and CORVANE names no other\n",
       2,
       false},
      {"no Corvane.Cfg here nor in CORVANE's folder",
       {{"node/Corvane.Evt", "Adress 2:280/3\n"}},
       std::pair<std::string, std::string>{"CORVANE", "node"},
       "",
       "cvtool: Corvane.Cfg: neither in the current folder nor in Node\\ (CORVANE)\n",
       2,
       false},
  };
  for (const Build& build : builds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (build.environment_name_ignores_case ? "" : ", 16-bit"));
      // A new folder for every run, so that no file of one case can be found by the next.
      test_support::TempDir dir;
      // The directories kNode names. They stand beside node and not in it, yet the cases with
      // node/Corvane.Cfg expect no finding about them either: the relative names count from the
      // folder the program runs in.
      dir.make_dir("Mail/Netmail");
      dir.make_dir("Mail/Files");
      dir.make_dir("Mail/Hold");
      dir.make_dir("node");
      for (const auto& [name, content] : c.files) dir.write(name, content);
      test_support::ProgramRun run;
      run.program = CVTOOL_PATH;
      run.arguments = build.arguments;
      run.working_directory = dir.path();
      run.environment = {{"PATH", "/usr/bin:/bin"}};
      if (c.variable) run.environment.insert(*c.variable);
      const auto result = test_support::run_program(run);
      // The variable is there under a name this build does not match, so the message is the one
      // for no CORVANE at all, not the one that names its folder.
      if (c.only_when_name_ignores_case && !build.environment_name_ignores_case) {
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "cvtool: Corvane.Cfg: not in the current folder, and CORVANE names no other\n");
        // The case's own expectations describe the build that finds the variable and must not be
        // applied here.
        continue;
      }
      EXPECT_EQ(result.exit_status, c.exit_status);
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err, c.err);
    }
  }
}

// A node converted by one build, then checked as that build after an edit:
// whether Corvane.Prm and Mail.Sys are still what the converter would write.
class NodeRecordsTest : public CvtoolRun, public testing::TestWithParam<ConverterBuild> {
 protected:
  // cvtool check in `folder`, as the build of the test (--16 for 16 bits).
  test_support::ProgramResult check_as_built(const std::string& folder,
                                             std::vector<std::string> options = {}) const {
    // The subcommand has to come first, then the layout, then the options of the case. No file is
    // named: running in the folder is what makes check look for the node there.
    std::vector<std::string> arguments = {"check"};
    if (GetParam().width == 2) arguments.push_back("--16");
    arguments.insert(arguments.end(), options.begin(), options.end());
    return run_in(dir / folder, CVTOOL_PATH, arguments);
  }

  // Replaces `from` with `to` in the Corvane.Cfg of `folder`.
  void edit(const std::string& folder, const std::string& from, const std::string& to) const {
    std::string config = test_support::read_file(dir / (folder + "/Corvane.Cfg"));
    const std::size_t at = config.find(from);
    // A text that is not found would leave the configuration as converted and let a case pass or
    // fail for the wrong reason. The assertion ends only this method, not the test that called it;
    // the failure is still recorded.
    ASSERT_NE(at, std::string::npos) << config;
    // Only the first occurrence is replaced. The records beside the file stay as they were, which
    // is what makes them stale.
    dir.write(folder + "/Corvane.Cfg", config.replace(at, from.size(), to));
  }
};

// The verdict that precedes the lines on the two records in the text form; -q leaves it out,
// together with the "up to date" lines.
const std::string kWouldWrite = "Corvane.Cfg: the converter would write Corvane.Prm and Mail.Sys\n";
const std::string kPrmUpToDate = "Corvane.Prm: up to date\n";
const std::string kSysUpToDate = "Mail.Sys: up to date\n";

// `differences`, as diff tells them, turn the file into what the converter
// would write now.
std::string out_of_date(const std::string& file, const std::string& differences, int count) {
  // The count is given apart from the differences, which are joined by "; ". For example "primary
  // address 280/1  ->  281/1; mail_path" goes with 2 and gives "2 differences", while a count of 1
  // takes the singular.
  return file + ": warning: out of date: " + std::to_string(count) +
         (count == 1 ? " difference" : " differences") +
         " from what the converter would write now (" + differences +
         "); --print shows that record [CV191]\n";
}

// Status 1 comes from a stale record or a configuration error; a record that is merely missing
// keeps status 0. Entries count from 0 with the primary address first, so the Aka 2:280/2 is entry
// 1 and one added behind it is entry 2.
TEST_P(NodeRecordsTest, SaysWhetherTheRecordsAreWhatTheConverterWouldWriteNow) {
  const struct {
    const char* what;
    std::string from, to;  // the edit after converting; none when empty
    // Removes Mail.Sys after converting, leaving Corvane.Prm to be compared as usual.
    bool remove_mail_system;
    std::vector<std::string> options;
    std::string out;
    int exit_status;
  } cases[] = {
      {"as converted", "", "", false, {}, kWouldWrite + kPrmUpToDate + kSysUpToDate, 0},
      {"-q", "", "", false, {"-q"}, "", 0},
      {"an Aka changed",
       "Aka 2:280/2",
       "Aka 2:280/3",
       false,
       {},
       kWouldWrite +
           out_of_date("Corvane.Prm", "address 2:280/2.0 at entry 1 replaced by 2:280/3.0", 1) +
           out_of_date("Mail.Sys", "address 280/2 at entry 1 replaced by 280/3", 1),
       1},
      {"-q with an Aka changed",
       "Aka 2:280/2",
       "Aka 2:280/3",
       false,
       {"-q"},
       out_of_date("Corvane.Prm", "address 2:280/2.0 at entry 1 replaced by 2:280/3.0", 1) +
           out_of_date("Mail.Sys", "address 280/2 at entry 1 replaced by 280/3", 1),
       1},
      {"an Aka added",
       "Aka 2:280/2",
       "Aka 2:280/2\nAka 3:50/8",
       false,
       {},
       kWouldWrite + out_of_date("Corvane.Prm", "address 3:50/8.0 added at entry 2", 1) +
           kSysUpToDate,
       1},
      {"the primary address and the NetMail directory changed",
       "Address 2:280/1",
       "Address 2:281/1\nNetMail mail/hold",
       false,
       {},
       kWouldWrite + out_of_date("Corvane.Prm", "primary address 2:280/1.0  ->  2:281/1.0", 1) +
           out_of_date("Mail.Sys", "primary address 280/1  ->  281/1; mail_path", 2),
       1},
      // Text references are compared as present or absent.
      {"the System text changed",
       "System Test Node",
       "System Another Node",
       false,
       {},
       kWouldWrite + kPrmUpToDate + kSysUpToDate,
       0},
      {"Mail.Sys removed",
       "",
       "",
       true,
       {},
       kWouldWrite + kPrmUpToDate + "Mail.Sys: missing; the converter would write it\n",
       0},
      {"a record the converter would not write",
       "Sysop Test Operator\n",
       "",
       false,
       {},
       "Corvane.Cfg: error: no Sysop line [CV175]\nCorvane.Cfg: error: the record is incomplete: "
       "the converter stops with \"Not enough information to establish Netmail session\" "
       "[CV178]\n",
       1},
  };
  int case_number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one temporary folder, so each converts in a subfolder of its own, from case1
    // on; otherwise the edit of one would be seen by the next.
    const std::string folder = "case" + std::to_string(++case_number);
    // Both addresses are needed: the edits in the table look for these very lines. The records are
    // written here, before anything is changed.
    convert(GetParam().program, folder, "Address 2:280/1\nAka 2:280/2\n");
    if (!c.from.empty()) edit(folder, c.from, c.to);
    if (c.remove_mail_system) std::filesystem::remove(dir / (folder + "/Mail.Sys"));
    const auto result = check_as_built(folder, c.options);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, c.exit_status);
  }
}

// The findings on the records reach every format; the lines that say all
// is well go with the text form alone, and a stale record is a warning, not
// the converter's failure.
TEST_P(NodeRecordsTest, TheRecordsFindingsReachEveryFormat) {
  convert(GetParam().program, "node", "Address 2:280/1\nAka 2:280/2\n");
  edit("node", "Aka 2:280/2", "Aka 2:280/3");
  // This form puts a position after the file name, and as a record has no source lines it is 1:1.
  // The verdict line is expected to be absent.
  const auto gcc = check_as_built("node", {"--format=gcc"});
  EXPECT_EQ(gcc.exit_status, 1);
  EXPECT_EQ(gcc.err, "");
  EXPECT_EQ(gcc.out,
            "Corvane.Prm:1:1: warning: out of date: 1 difference from what the converter would "
            "write now (address 2:280/2.0 at entry 1 replaced by 2:280/3.0); --print shows that "
            "record [CV191]\n"
            "Mail.Sys:1:1: warning: out of date: 1 difference from what the converter would write "
            "now (address 280/2 at entry 1 replaced by 280/3); --print shows that record "
            "[CV191]\n");

  const auto json = check_as_built("node", {"--format=json"});
  const auto document = test_support::JsonReader::parse(json.out);
  ASSERT_TRUE(document) << json.out;
  // The size is asserted before the items are indexed, so a missing finding stops the test here.
  ASSERT_EQ(document->items.size(), 2U);
  EXPECT_EQ((*document)[0]["file"].text, "Corvane.Prm");
  EXPECT_EQ((*document)[1]["file"].text, "Mail.Sys");
  for (const auto& finding : document->items) EXPECT_EQ(finding["code"].text, "CV191");

  // The same two warnings are still printed, but with the threshold at error they no longer give
  // status 1.
  const auto ci = check_as_built("node", {"--fail-on=error", "-q"});
  EXPECT_EQ(ci.exit_status, 0);
  EXPECT_EQ(ci.out,
            out_of_date("Corvane.Prm", "address 2:280/2.0 at entry 1 replaced by 2:280/3.0", 1) +
                out_of_date("Mail.Sys", "address 280/2 at entry 1 replaced by 280/3", 1));

  // Up to date, a machine-readable form holds no finding at all.
  edit("node", "Aka 2:280/3", "Aka 2:280/2");
  EXPECT_EQ(check_as_built("node", {"--format=gcc"}).out, "");
  const auto clean = check_as_built("node", {"--format=json"});
  EXPECT_EQ(clean.exit_status, 0);
  const auto empty = test_support::JsonReader::parse(clean.out);
  ASSERT_TRUE(empty) << clean.out;
  // Having no finding still gives a document that parses, an empty array, and not empty output as
  // in the gcc form.
  EXPECT_EQ(empty->items.size(), 0U);
}

// Records the other build wrote are named as of its layout, with the option
// that compares them.
TEST_P(NodeRecordsTest, RecordsOfTheOtherBuildAreNamedWithTheOptionThatChecksThem) {
  // Relies on the order of kConverters: the 32-bit build (width 4) at index 0, the 16-bit one at
  // index 1.
  const ConverterBuild& other = GetParam().width == 4 ? kConverters[1] : kConverters[0];
  convert(other.program, "node", "Address 2:280/1\n");
  const auto result = check_as_built("node");
  const std::string why =
      GetParam().width == 4
          ? ": warning: a record of the 16-bit layout, not of the 32-bit build checked; check "
            "with --16 to compare it [CV192]\n"
          : ": warning: a record of the 32-bit layout, not of the 16-bit build checked; check "
            "without --16 to compare it [CV192]\n";
  EXPECT_EQ(result.out, kWouldWrite + "Corvane.Prm" + why + "Mail.Sys" + why);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 1);

  // Twelve bytes, the length of neither layout, so the advice about --16 gives way to the size
  // message. Corvane.Prm is untouched and keeps its own warning.
  dir.write("node/Mail.Sys", "not a record");
  EXPECT_EQ(check_as_built("node").out,
            kWouldWrite + "Corvane.Prm" + why +
                "Mail.Sys: warning: 12 bytes, a record of neither layout (184 or 174 bytes): the "
                "converter would replace it [CV193]\n");
}

// --print on a node of DOS names on a mapped drive: the records as show
// shows the files the converter then writes, and the host folder of each
// directory.
TEST_P(NodeRecordsTest, PrintShowsTheRecordsTheConverterWritesAndTheHostFolders) {
  SKIP_UNLESS_POSIX_PROGRAMS("CORVANE_DRIVES");
  // Upper case on disk, while the configuration below mixes cases and both kinds of slash, so the
  // names must be matched regardless of case to reach these folders.
  dir.make_dir("c/FD/MAIL/NETMAIL");
  dir.make_dir("c/FD/MAIL/FILES");
  dir.make_dir("c/FD/MAIL/HOLD");
  dir.write("c/FD/CORVANE.CFG",
            "System Harbour\nSysop Ann Example\nPoint 2:280/1.7\nAka 2:280/1\nPrivateNet 900\n"
            "NetMail C:\\FD\\MAIL\\NETMAIL\nNetFile c:/fd/mail/files\nHold C:\\fd\\Mail\\Hold\\\n");
  // The converter and cvtool must see the same drive C: and the same working folder, or their
  // records could not be compared.
  const auto run = [&](const std::string& program, const std::vector<std::string>& arguments) {
    test_support::ProgramRun each;
    each.program = program;
    each.arguments = arguments;
    each.working_directory = dir / "c/FD";
    each.environment = {{"PATH", "/usr/bin:/bin"}, {"CORVANE_DRIVES", "C=" + (dir / "c")}};
    return test_support::run_program(each);
  };
  std::vector<std::string> print = {"check", "--print"};
  if (GetParam().width == 2) print.push_back("--16");
  // Has to run before the converter, while the records do not exist yet; its output is kept until
  // show can tell what was really written.
  const auto before = run(CVTOOL_PATH, print);
  EXPECT_EQ(before.err, "");
  EXPECT_EQ(before.exit_status, 0);

  ASSERT_EQ(run(GetParam().program, {}).exit_status, 0);
  const auto shown = run(CVTOOL_PATH, {"show", "Corvane.Prm", "Mail.Sys"});
  ASSERT_EQ(shown.exit_status, 0) << shown.err;
  // The names as the record holds them, a backslash added where the configuration had none at the
  // end, then the folder as spelled on disk. The order is not that of the configuration, where
  // NetMail comes first.
  const std::string host_folders =
      "Hold C:\\Fd\\Mail\\Hold\\ is the host folder " + (dir / "c/FD/MAIL/HOLD") + "\n" +
      "NetFile C:/Fd/Mail/Files\\ is the host folder " + (dir / "c/FD/MAIL/FILES") + "\n" +
      "NetMail C:\\Fd\\Mail\\Netmail\\ is the host folder " + (dir / "c/FD/MAIL/NETMAIL") + "\n";
  const std::string never_converted_here =
      "Corvane.Prm: missing; the converter would write it\n"
      "Mail.Sys: missing; the converter would write it\n";
  // The forecast made before converting must equal, byte for byte, what show prints of the files
  // written afterwards.
  EXPECT_EQ(before.out, "Corvane.Cfg: the converter would write Corvane.Prm and Mail.Sys\n" +
                            never_converted_here + shown.out + "\n" + host_folders);

  // With -q the verdict and the "up to date" lines go, but the records and folders asked for with
  // --print stay. The option remains in the list for the last run too.
  print.push_back("-q");
  const auto after = run(CVTOOL_PATH, print);
  EXPECT_EQ(after.err, "");
  EXPECT_EQ(after.exit_status, 0);
  EXPECT_EQ(after.out, shown.out + "\n" + host_folders);

  dir.write("c/FD/CORVANE.CFG", "System Harbour\n");
  const auto stopped = run(CVTOOL_PATH, print);
  EXPECT_EQ(stopped.exit_status, 1);
  // Takes the last line alone. The search starts at size - 2 to step over the final newline: in
  // "a\nb\n" it finds index 1, and the text from index 2 is "b\n". With a single line nothing is
  // found, and npos + 1 is 0, which takes the whole output.
  EXPECT_EQ(stopped.out.substr(stopped.out.rfind('\n', stopped.out.size() - 2) + 1),
            "Corvane.Cfg: the converter would stop and write nothing\n");
}

// Runs every NodeRecordsTest once for each entry of kConverters, with layout_name giving the
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Builds, NodeRecordsTest, testing::ValuesIn(kConverters), layout_name);

}  // namespace
}  // namespace cvtool_e2e

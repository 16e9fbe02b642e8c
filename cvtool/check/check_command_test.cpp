// cvtool check from its command line to its exit status, in folders of the
// tests' own: what it prints on each stream and the status it returns.
#include "cvtool/check/check_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cvtool/command_line.h"
#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/working_folder.h"

namespace cvtool {
namespace {

using test_support::CapturedStream;

// The records' fields belong to the verbs that look into files; here they
// are told apart by their bytes alone, and shown by name and size.
std::vector<std::string> differing_bytes(std::string_view expected, std::string_view found) {
  // Compares up to the shorter length, so a surplus tail goes unreported: "abc" against "axcd"
  // gives "byte 1" and nothing for the fourth byte.
  std::vector<std::string> offsets;
  for (std::size_t i = 0; i < expected.size() && i < found.size(); ++i) {
    if (expected[i] != found[i]) offsets.push_back("byte " + std::to_string(i));
  }
  return offsets;
}

// Ends with one newline; the blank line that --print shows behind a record is added by the caller.
void show_size(const std::string& name, std::string_view bytes, std::FILE* out) {
  std::fprintf(out, "%s: %zu bytes\n", name.c_str(), bytes.size());
}

const RecordInspection kInspection{&differing_bytes, &show_size};

// What one run left behind. The texts are copies, so they outlive the two streams, which are
// closed when check returns.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// googletest builds a new fixture for each test, so files written and disk failures armed in one
// test do not reach the next. Relative names in the arguments and in the expected output are meant
// against the fixture's own folder.
class CheckCommandTest : public ::testing::Test {
 protected:
  // Takes both lists by value because run_check wants writable char pointers, which point into
  // these strings; neither vector may grow once its pointers are taken. The closing null is not
  // counted in argc. The environment passed on is this list alone, so by default CORVANE is unset,
  // whatever the machine running the tests has set.
  Result check(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> block;
    for (std::string& entry : environment) block.push_back(entry.data());
    block.push_back(nullptr);
    CapturedStream out;
    CapturedStream err;
    const int status = run_check(static_cast<int>(arguments.size()), argv.data(), disk,
                                 block.data(), kInspection, out.get(), err.get());
    return Result{status, out.text(), err.text()};
  }

  const test_support::TempDir& folder() const { return work.folder(); }

  test_support::WorkingFolder work;
  test_support::FailingDisk disk;
};

// The findings on `file` of a record that lacks `missing`, and the stop.
std::string incomplete_record(const std::string& file, const std::vector<std::string>& missing) {
  // The output is compared as a whole, so `missing` must list the reasons in the order the check
  // prints them. These lines carry no line number, because they judge the record of the whole run
  // and not one line of a file.
  std::string lines;
  for (const std::string& why : missing) lines += file + ": error: " + why + "\n";
  return lines + file +
         ": error: the record is incomplete: the converter stops with \"Not enough information to "
         "establish Netmail session\" [CV178]\n";
}

// Stands in the printed order: Hold, NetFile, NetMail. It fits configurations without a line for
// any of the three; a directory line that names a missing folder gives a different finding.
const std::vector<std::string> kNoDirectories = {
    "no Hold line: the Hold directory is none [CV176]",
    "no NetFile line: the NetFile directory is none [CV176]",
    "no NetMail line: the NetMail directory is none [CV176]"};

// `first` is a copy, so a braced list can be passed and kNoDirectories stays unchanged for the
// other tests.
std::vector<std::string> plus(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

TEST_F(CheckCommandTest, UsageErrors) {
  // The file exists, so a status of 2 in the cases that name it cannot come from a missing file.
  folder().write("Corvane.Cfg", "Zone 2\n");
  // Options that take a value swallow the next word: in "--reference a.src" the name is the
  // reference, which leaves no file to check. The last two cases name no file either, yet get the
  // message about --print, since parse_options refuses the combination before files are looked
  // for.
  const struct {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{"--verbose", "Corvane.Cfg"}, "unknown option --verbose"},
      {{"--json", "Corvane.Cfg"}, "unknown option --json"},
      {{"--config", "--language", "Corvane.Cfg"}, "--language does not go with --config"},
      {{"--language", "--language", "Corvane.Cfg"}, "--language given twice"},
      {{"--reference"}, "--reference needs a file name"},
      {{"--reference", "a.src"}, "no file named"},
      {{"--language"}, "no file named"},
      {{"--reference", "a.src", "--reference", "b.src", "c.src"}, "--reference given twice"},
      {{"--all", "--reference", "a.src", "b.src"}, "--all does not go with --reference"},
      {{"--reference", "a.src", "--language", "b.src"}, "--language does not go with --reference"},
      {{"--statistics", "Corvane.Cfg"}, "--statistics goes only with --reference"},
      {{"--untranslated", "Corvane.Cfg"}, "--untranslated goes only with --reference"},
      {{"-q", "--reference", "a.src", "b.src"}, "-q does not go with --reference"},
      {{"--print", "--reference", "a.src", "b.src"}, "--print does not go with --reference"},
      {{"--print", "--format=json"}, "--print does not go with --format=json"},
      {{"--print", "--format=gcc"}, "--print does not go with --format=gcc"},
  };
  for (const auto& c : cases) {
    const Result result = check(c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "cvtool: check: " + c.problem + "\n" + usage_text());
  }
}

// Notes on untranslated messages are printed with --untranslated alone, and
// count toward the exit status only when --fail-on=note asks for notes.
TEST_F(CheckCommandTest, UntranslatedNotesLeaveTheExitStatusToTheFindings) {
  folder().write("ref.src", "L2\nLHello\\n\nLBye %s\\n\n");
  folder().write("same.src", "L2\nLHello\\n\nLTschuess %s\\n\n");
  folder().write("wrong.src", "L2\nLHello\\n\nLTschuess %d\\n\n");
  // Lacks the file name, which the cases put in front, because two translations share the finding.
  const std::string note =
      ": note: message 0 has the same text as ref.src:2: likely not yet translated [CV360]\n";
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;
  } cases[] = {
      {{"--reference", "ref.src", "same.src"}, 0, ""},
      {{"--untranslated", "--reference", "ref.src", "same.src"}, 0, "same.src:2" + note},
      {{"--fail-on=note", "--untranslated", "--reference", "ref.src", "same.src"},
       1,
       "same.src:2" + note},
      {{"--reference", "ref.src", "--untranslated", "wrong.src"},
       1,
       "wrong.src:2" + note +
           "wrong.src:3: error: message 1 has the directive '%d', ref.src:3 has the directive "
           "'%s': the mailer passes a text where this message reads a number [CV300]\n"},
  };
  for (const auto& c : cases) {
    const Result result = check(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
  }
}

// A translation's findings count toward the exit status by their severity
// as a configuration's do.
TEST_F(CheckCommandTest, TranslationFindingsGiveTheExitStatusBySeverity) {
  folder().write("ref.src", "L2 messages\nLBye\\n\nLCalling %s\n");
  folder().write("line_end.src", "L2 messages\nLBye\nLCalling %s\n");      // a warning
  folder().write("directive.src", "L2 messages\nLBye\\n\nLCalling %d\n");  // an error
  // Pairs a severity with a threshold: a warning reaches "warning" but not "error", while an error
  // reaches "error".
  const struct {
    std::string translation;
    std::string fail_on;
    int status;
  } cases[] = {
      {"line_end.src", "--fail-on=warning", 1},
      {"line_end.src", "--fail-on=error", 0},
      {"directive.src", "--fail-on=error", 1},
  };
  for (const auto& c : cases) {
    const Result result = check({c.fail_on, "--reference", "ref.src", c.translation});
    EXPECT_EQ(result.status, c.status) << c.translation << " " << c.fail_on << "\n" << result.out;
    // Holds for the case with status 0 as well: --fail-on changes the status and does not hide the
    // finding.
    EXPECT_NE(result.out, "");
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CheckCommandTest, FileErrorsNameTheFileAndTheOthersAreStillChecked) {
  folder().make_dir("folder");
  folder().write("bad.cfg", "Systems Hub\n");
  folder().write("unclear", "; a comment\n");
  // Three names fail in three ways before the last file is reached, which proves that the loop
  // goes on. The status is 2 although bad.cfg has findings, because check() tests for a failed
  // file before it counts them.
  const Result result = check({"missing.cfg", "folder", "unclear", "bad.cfg"});
  EXPECT_EQ(result.status, 2);
  // "Systems Hub" still sets the system name, to "s Hub", so the list of missing lines has no
  // entry for System. There is no verdict line, since one failed file is enough to leave it out.
  EXPECT_EQ(result.out,
            "bad.cfg:1: warning: 'Systems' is read as the keyword 'System' with the argument 's "
            "Hub' [CV108]\n" +
                incomplete_record(
                    "bad.cfg", plus({"no address line: the primary address stays 1:-1/-1.0 [CV170]",
                                     "no Sysop line [CV175]"},
                                    kNoDirectories)));
  EXPECT_EQ(result.err,
            "cvtool: missing.cfg: no such file\n"
            "cvtool: folder: not a file\n"
            "cvtool: unclear: cannot tell a configuration from a language source; give "
            "--config or --language\n");

  // The name bad.cfg does not settle the kind, so the content has to be read for that first. When
  // reading fails, the file is not remembered as a configuration, and so no findings on an
  // incomplete record follow.
  disk.fail(test_support::DiskOperation::kRead, 1, true);
  const Result unreadable = check({"bad.cfg"});
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_EQ(unreadable.out, "");
  EXPECT_EQ(unreadable.err, "cvtool: bad.cfg: cannot be read\n");
}

TEST_F(CheckCommandTest, TheExamplesHaveNothingToFindInEitherBuild) {
  std::filesystem::copy(EXAMPLE_NODE_DIR, folder().path(),
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy(EXAMPLE_SOURCE, folder() / "english.src");
  // "--" merely ends the options; it stands in for "no option", so that both rounds pass the same
  // number of arguments and the second checks the 32-bit build.
  for (const char* build : {"--16", "--"}) {
    const Result result = check({build, "Corvane.Evt", "Corvane.Cfg", "english.src"});
    EXPECT_EQ(result.status, 0) << build;
    // The verdict names Corvane.Cfg, the last configuration, although english.src comes after it.
    // Nothing is said of the records in the folder, because three files were named where the
    // converter would read two.
    EXPECT_EQ(result.out, "Corvane.Cfg: the converter would write Corvane.Prm and Mail.Sys\n")
        << build;
    EXPECT_EQ(result.err, "") << build;
  }
}

TEST_F(CheckCommandTest, EachFileIsCheckedAsWhatItsContentSays) {
  // 65536 fits 32 bits, but its low 16 bits are 0, so this line is faulty in the 16-bit build
  // alone. The address brings its own zone, which keeps an address finding out of both results.
  folder().write("Corvane.Cfg", "Zone 65536\nAddress 1:2/3\n");
  folder().write("english.src", "L1\nlHello\nLBye\n");
  const Result as32 = check({"Corvane.Cfg", "english.src"});
  EXPECT_EQ(as32.status, 1);
  // Shared by both builds and expected last, behind the findings on english.src, because the
  // record is judged after the loop over the files.
  const std::string record = incomplete_record(
      "Corvane.Cfg", plus({"no System line [CV174]", "no Sysop line [CV175]"}, kNoDirectories));
  EXPECT_EQ(
      as32.out,
      "english.src:2: warning: 'l' is no line kind (only 'L' is): the line is ignored [CV214]\n" +
          record);
  EXPECT_EQ(as32.err, "");

  const Result as16 = check({"--16", "Corvane.Cfg", "english.src"});
  EXPECT_EQ(as16.status, 1);
  EXPECT_EQ(
      as16.out,
      "Corvane.Cfg:1: error: number 65536 does not fit the 16-bit build: read as 0 [CV113]\n"
      "Corvane.Cfg:1: warning: zone 0 is illegal: the converter warns, and the next address "
      "without a zone gets zone 0 [CV114]\n"
      "english.src:2: warning: 'l' is no line kind (only 'L' is): the line is ignored [CV214]\n" +
          record);
}

TEST_F(CheckCommandTest, KindGivenOnTheCommandLine) {
  // The leading dash makes the name look like an option, hence the "--" in front of it below. The
  // single line is foreign to both kinds of file, so the given kind alone decides what is
  // reported.
  folder().write("-short", "Zx\n");
  const Result config = check({"--config", "--all", "--", "-short"});
  // The 1 comes from the incomplete record; the note on 'Zx' is below the default threshold and is
  // printed because of --all.
  EXPECT_EQ(config.status, 1);
  EXPECT_EQ(
      config.out,
      "-short:1: note: 'Zx' is not a keyword the converter reads; line passed over [CV111]\n" +
          incomplete_record("-short",
                            plus({"no address line: the primary address stays 1:-1/-1.0 [CV170]",
                                  "no System line [CV174]", "no Sysop line [CV175]"},
                                 kNoDirectories)));
  const Result language = check({"--language", "--", "-short"});
  EXPECT_EQ(language.status, 0);
  EXPECT_EQ(language.out, "");
}

TEST_F(CheckCommandTest, IncludesAreFoundAsTheConverterFindsThem) {
  folder().write("Node/Corvane.Cfg", "Include paths.cfg\n");
  folder().write("Node/paths.cfg", "NetMail mail\n");
  // The Include line gives no folder, and paths.cfg does not stand in the working directory.
  // CORVANE says "node/" while the folder is "Node", so letter case must not matter either.
  const Result result = check({"Node/Corvane.Cfg"}, {"CORVANE=node/"});
  EXPECT_EQ(result.status, 1);
  // NetMail does have a line here, but no folder Mail was made, so its finding is CV177 with the
  // place of that line instead of "no NetMail line". That is why kNoDirectories is not used.
  EXPECT_EQ(
      result.out,
      "Node/paths.cfg:1: warning: directory 'Mail' does not exist: the converter warns and the "
      "NetMail directory becomes none [CV121]\n" +
          incomplete_record(
              "Node/Corvane.Cfg",
              {"no address line: the primary address stays 1:-1/-1.0 [CV170]",
               "no System line [CV174]", "no Sysop line [CV175]",
               "no Hold line: the Hold directory is none [CV176]",
               "no NetFile line: the NetFile directory is none [CV176]",
               "the NetMail directory is none: its last line (Node/paths.cfg:1) names no "
               "existing directory [CV177]"}));
}

// The converter's own files are configurations by their name alone, in any
// letter case and folder; any other name is told by its content.
TEST_F(CheckCommandTest, TheConvertersOwnFileNamesAreConfigurations) {
  // Ends in lines that look like a language source, so that telling the kind by content would not
  // give a configuration.
  const std::string events = "; ev\nEvent All 00:00 01:00 ZMH\nL1\nLHello\n";
  for (const char* name : {"Corvane.Evt", "CORVANE.CFG", "sub/corvane.evt", "sub\\Corvane.Cfg"}) {
    folder().write("Corvane.Evt", events);
    folder().write("CORVANE.CFG", events);
    folder().write("sub/corvane.evt", events);
    folder().write("sub/Corvane.Cfg", events);
    const Result result = check({"--all", name});
    EXPECT_EQ(result.status, 1) << name;
    // Compares the first line of output alone; the findings on the incomplete record follow it and
    // give the status of 1. Without a newline in the output, find() + 1 wraps to 0 and the
    // comparison fails on an empty text.
    EXPECT_EQ(
        result.out.substr(0, result.out.find('\n') + 1),
        std::string(name) +
            ":2: note: 'Event' is not a keyword the converter reads; line passed over [CV111]\n")
        << name;
    EXPECT_EQ(result.err, "") << name;
  }
  // The same text under another name is taken as a language source: as a configuration it would
  // have given the record's findings and a status of 1.
  folder().write("Corvane.Evt.bak", events);
  const Result other = check({"Corvane.Evt.bak"});
  EXPECT_EQ(other.status, 0);
  EXPECT_EQ(other.out, "");
}

TEST_F(CheckCommandTest, AFileOfAGivenKindThatCannotBeReadIsAFileError) {
  folder().write("Node.cfg", "Zone 2\n");
  for (const char* kind : {"--config", "--language"}) {
    // Armed anew for each kind. As the kind is given, check() does not open the file to find it
    // out, so the failure meets the configuration check or the language check itself.
    disk.fail(test_support::DiskOperation::kOpen, 1, true, "Node.cfg");
    const Result result = check({kind, "Node.cfg"});
    EXPECT_EQ(result.status, 2) << kind;
    EXPECT_EQ(result.out, "") << kind;
    EXPECT_EQ(result.err, "cvtool: Node.cfg: cannot be read\n") << kind;
  }
}

// The records beside the configuration are this run's to judge only when
// the files checked are those the converter would read there, in its
// order, under any name that stands for them.
TEST_F(CheckCommandTest, TheRecordsStandingIsToldForTheNodesOwnFilesAlone) {
  // The directory has to exist: with none for NetMail, NetFile or Hold the record would be
  // incomplete, and no verdict would be reached.
  folder().make_dir("Mail");
  folder().write("Corvane.Evt", "; events\n");
  folder().write("Corvane.Cfg",
                 "System Hub\nSysop Me\nAddress 2:280/1\nNetMail Mail\nNetFile Mail\nHold Mail\n");
  folder().write("Other.Cfg", "Zone 1\n");
  folder().write("Corvane.Prm", std::string(765, '\0'));  // the 16-bit layout
  const std::string verdict = "Corvane.Cfg: the converter would write Corvane.Prm and Mail.Sys\n";
  // The first line is a finding and the second a plain remark that all is well, a difference on
  // which the -q cases rest. The order is that of the records, Corvane.Prm before Mail.Sys.
  const std::string standing =
      "Corvane.Prm: warning: a record of the 16-bit layout, not of the 32-bit build checked; check "
      "with --16 to compare it [CV192]\n"
      "Mail.Sys: missing; the converter would write it\n";
  // Names are matched by count first and then pair by pair as files on the disk. Corvane.Cfg alone
  // fails by count, 1 against 2, because Corvane.Evt is present; the swapped pair has the right
  // count but fails at its first file. The verdict repeats the last name as it was typed, hence
  // "./CORVANE.CFG".
  const struct {
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      {{}, verdict + standing},
      {{"Corvane.Evt", "Corvane.Cfg"}, verdict + standing},
      {{"corvane.evt", "./CORVANE.CFG"},
       "./CORVANE.CFG: the converter would write Corvane.Prm and Mail.Sys\n" + standing},
      // Not the converter's run: Corvane.Evt left out, another file added,
      // the order changed.
      {{"Corvane.Cfg"}, verdict},
      {{"Corvane.Evt", "Other.Cfg", "Corvane.Cfg"}, verdict},
      {{"Corvane.Cfg", "Corvane.Evt"},
       "Corvane.Evt: the converter would write Corvane.Prm and Mail.Sys\n"},
      // -q leaves out the lines that say all is well, not the findings.
      {{"-q"}, standing.substr(0, standing.find('\n') + 1)},
      {{"-q", "Corvane.Cfg"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Result result = check(c.arguments);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    // "layout" occurs in the CV192 warning and in no other expected text, so the status is 1
    // exactly where that warning is due.
    EXPECT_EQ(result.status, c.out.find("layout") != std::string::npos ? 1 : 0);
  }
}

TEST_F(CheckCommandTest, PrintShowsTheRecordsOrSaysThatNothingWouldBeWritten) {
  folder().make_dir("Mail");
  folder().write("Corvane.Cfg",
                 "System Hub\nSysop Me\nAddress 2:280/1\nNetMail Mail\nNetFile Mail\nHold Mail\n");
  // No file is named and there is no Corvane.Evt, so Corvane.Cfg is the whole run. -q drops the
  // verdict and the remarks on missing records, but not what --print asks for.
  const Result written = check({"--print", "-q", "--16"});
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.out,
            "Corvane.Prm: 765 bytes\n\n"
            "Mail.Sys: 174 bytes\n\n"
            "Hold Mail\\ is the host folder Mail\n"
            "NetFile Mail\\ is the host folder Mail\n"
            "NetMail Mail\\ is the host folder Mail\n");

  // Replaces the configuration by one without directory lines, so the record is incomplete and
  // there is nothing to print.
  folder().write("Corvane.Cfg", "System Hub\nSysop Me\nAddress 2:280/1\n");
  const Result stopped = check({"--print"});
  EXPECT_EQ(stopped.status, 1);
  // Picks the last line, behind the findings. The search starts at size - 2 to step over the final
  // newline: in "a\nb\n" it starts at 2, finds the newline at 1 and leaves "b\n".
  EXPECT_EQ(stopped.out.substr(stopped.out.rfind('\n', stopped.out.size() - 2) + 1),
            "Corvane.Cfg: the converter would stop and write nothing\n");
}

}  // namespace
}  // namespace cvtool

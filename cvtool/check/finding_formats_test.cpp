/*
 * Checks the four output forms and the host paths. The line forms and HostPaths are called
 * directly, while the document forms are produced through Findings, so that dropping repeats and
 * holding output back until finish() are covered too. document() makes one fixed set of reports,
 * which two tests parse back and compare field by field. Changing a report there means changing
 * the expectations in both.
 */
#include "cvtool/check/finding_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cvtool/check/findings.h"
#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/json_value.h"
#include "tests/support/working_folder.h"

namespace cvtool {
namespace {

using test_support::JsonReader;
using test_support::JsonValue;

// Each case gives one finding and its line in both forms. The gcc form puts the host path in place
// of the name as written, adds the column and leaves out the end of a range.
TEST(FindingFormatsTest, LineFormatsNameTheirPlaces) {
  const Finding on_line{FindingCode::kIllegalZone, "C:\\FD\\PATHS.CFG", {3, 3}, 7, "zone 0"};
  const Finding over_lines{FindingCode::kSourceLineTooLong, "l.src", {3, 5}, 1, "long"};
  const Finding whole_file{
      FindingCode::kNoSysopLine, "Corvane.Cfg", {kWholeFile, kWholeFile}, 1, "no Sysop line"};
  // The escape byte 1B comes out as \x1B, while byte 9B is left as it is. known_plain stays false
  // here, so the search for controls is made. The gcc line shows none of the file's controls,
  // because the host path replaces the name.
  const Finding controls{FindingCode::kMistypedKeyword, "a\x1b]0;b", {2, 2}, 1, "'\x9b' \x1b[2J"};
  const struct {
    Finding finding;
    std::string text;
    std::string gcc;  // with the host path "host"
  } cases[] = {
      {on_line, "C:\\FD\\PATHS.CFG:3: warning: zone 0 [CV114]\n",
       "host:3:7: warning: zone 0 [CV114]\n"},
      // Every gcc entry names a line, so that a quickfix list can go to it.
      {over_lines, "l.src:3-5: warning: long [CV200]\n", "host:3:1: warning: long [CV200]\n"},
      {whole_file, "Corvane.Cfg: error: no Sysop line [CV175]\n",
       "host:1:1: error: no Sysop line [CV175]\n"},
      {controls, "a\\x1B]0;b:2: warning: '\x9b' \\x1B[2J [CV110]\n",
       "host:2:1: warning: '\x9b' \\x1B[2J [CV110]\n"},
  };
  for (const auto& c : cases) {
    // Fresh strings for each case, because append_finding_line adds to what is already there.
    std::string text, gcc;
    append_finding_line(text, FindingFormat::kText, c.finding, "host");
    append_finding_line(gcc, FindingFormat::kGcc, c.finding, "host");
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(gcc, c.gcc);
  }
}

// DOS names as the sysop wrote them become the names of the host's files,
// relative to the current folder below it.
TEST(FindingFormatsTest, HostPathsAreTheFilesAnEditorOpens) {
  test_support::WorkingFolder work;
  work.folder().make_dir("Node");
  work.folder().write("Node/PATHS.CFG", "Hold x\n");
  test_support::FailingDisk disk;
  const std::string here = work.folder().path();
  HostPaths paths(disk, here);
  // The name may differ from the file on disk in letter case and in the kind of slash. The
  // absolute form finds the same file and is then cut to the part below the current folder.
  EXPECT_EQ(paths.of("Node/paths.cfg"), "Node/PATHS.CFG");
  EXPECT_EQ(paths.of("Node\\Paths.Cfg"), "Node/PATHS.CFG");
  EXPECT_EQ(paths.of(here + "/Node/paths.cfg"), "Node/PATHS.CFG");
  // Outside the current folder the path stays absolute, and a name with no file behind it comes
  // back as written.
  EXPECT_EQ(paths.of("/elsewhere/x.cfg"), "/elsewhere/x.cfg");
  EXPECT_EQ(paths.of("Missing.Cfg"), "Missing.Cfg");
  // A folder whose name only begins like the current one is not below it.
  EXPECT_EQ(HostPaths(disk, here + "/No").of(here + "/Node/paths.cfg"), here + "/Node/PATHS.CFG");
}

// The findings of one check, reported in each document format.
std::string document(FindingFormat format) {
  // Four reports make three findings, since the second repeats the first. Between them they use
  // the three overloads of report: one line, a range of lines and the whole file.
  test_support::CapturedStream out;
  Findings findings(out.get(), format);
  findings.report(FindingCode::kMistypedKeyword, "Corvane.Cfg", 5, "'Akka' \"x\"", 3);
  findings.report(FindingCode::kMistypedKeyword, "Corvane.Cfg", 5, "'Akka' \"x\"", 3);  // again
  // The file name is a temporary string, gone before finish() runs; the document can still name it
  // because Findings keeps its own copy.
  findings.report(FindingCode::kSourceLineTooLong, "l\xE9.src", LineRange{2, 4}, "long");
  findings.report(FindingCode::kRecordIncomplete, "Corvane.Cfg", "the record is incomplete");
  EXPECT_EQ(out.text(), "") << "nothing before the check is done";
  findings.finish();
  return out.text();
}

TEST(FindingFormatsTest, JsonIsOneArrayOfTheFindings) {
  const std::optional<JsonValue> json = JsonReader::parse(document(FindingFormat::kJson));
  // ASSERT rather than EXPECT, since the lines below dereference the result and index its items.
  ASSERT_TRUE(json);
  ASSERT_EQ(json->kind, JsonValue::Kind::kArray);
  ASSERT_EQ(json->items.size(), 3U);
  const JsonValue& first = (*json)[0];
  EXPECT_EQ(first["file"].text, "Corvane.Cfg");
  EXPECT_EQ(first["host_path"].text, "Corvane.Cfg");  // no host paths given
  EXPECT_EQ(first["line"].number, 5);
  EXPECT_EQ(first["end_line"].number, 5);
  EXPECT_EQ(first["column"].number, 3);
  EXPECT_EQ(first["severity"].text, "warning");
  EXPECT_EQ(first["code"].text, "CV110");
  EXPECT_EQ(first["message"].text, "'Akka' \"x\"");
  const JsonValue& range = (*json)[1];
  EXPECT_EQ(range["file"].text, "l\xC3\xA9.src");  // the byte E9 as U+00E9
  EXPECT_EQ(range["line"].number, 2);
  EXPECT_EQ(range["end_line"].number, 4);
  const JsonValue& whole = (*json)[2];
  EXPECT_EQ(whole["line"].kind, JsonValue::Kind::kNull);
  EXPECT_EQ(whole["column"].kind, JsonValue::Kind::kNull);
  EXPECT_EQ(whole["severity"].text, "error");

  // A check without findings must still print a valid document, here an empty array.
  test_support::CapturedStream out;
  Findings none(out.get(), FindingFormat::kJson);
  none.finish();
  EXPECT_EQ(out.text(), "[]\n");
}

TEST(FindingFormatsTest, SarifHoldsTheRulesAndTheResults) {
  const std::optional<JsonValue> sarif = JsonReader::parse(document(FindingFormat::kSarif));
  ASSERT_TRUE(sarif);
  EXPECT_EQ((*sarif)["version"].text, "2.1.0");
  EXPECT_NE((*sarif)["$schema"].text.find("sarif-2.1.0"), std::string::npos);
  ASSERT_EQ((*sarif)["runs"].items.size(), 1U);
  const JsonValue& run = (*sarif)["runs"][0];
  const JsonValue& driver = run["tool"]["driver"];
  EXPECT_EQ(driver["name"].text, "cvtool");
  EXPECT_FALSE(driver["version"].text.empty());
  const JsonValue& rules = driver["rules"];
  ASSERT_EQ(rules.items.size(), finding_code_rules().size());
  // Compares by position as well as by content, because a result refers to its rule by its place
  // in this array.
  for (std::size_t i = 0; i < rules.items.size(); ++i) {
    const FindingCodeRule& rule = finding_code_rules()[i];
    EXPECT_EQ(rules[i]["id"].text, rule.id);
    EXPECT_FALSE(rules[i]["name"].text.empty());
    EXPECT_EQ(rules[i]["shortDescription"]["text"].text, rule.title);
    EXPECT_EQ(rules[i]["fullDescription"]["text"].text, rule.help);
    EXPECT_EQ(rules[i]["help"]["text"].text, rule.help);
    EXPECT_EQ(rules[i]["defaultConfiguration"]["level"].text, severity_name(rule.severity));
  }
  EXPECT_EQ(rules[1]["name"].text, "IncludeNestedTooDeep");

  const JsonValue& results = run["results"];
  // Stops on any other count, since the loop below uses the same index for `expected`, which has
  // three entries.
  ASSERT_EQ(results.items.size(), 3U);
  const struct {
    std::string rule;
    std::string level;
    std::string uri;
    double start_line;
    double start_column;
    bool end_line;
  } expected[] = {
      {"CV110", "warning", "Corvane.Cfg", 5, 3, false},
      {"CV200", "warning", "l%E9.src", 2, 1, true},
      {"CV178", "error", "Corvane.Cfg", 1, 1, false},  // the file as a whole: its first line
  };
  for (std::size_t i = 0; i < results.items.size(); ++i) {
    const JsonValue& result = results[i];
    EXPECT_EQ(result["ruleId"].text, expected[i].rule);
    // Follows the index into the rules and expects the id that ruleId names, which fails if the
    // enumerators and the table drift apart.
    const auto index = static_cast<std::size_t>(result["ruleIndex"].number);
    EXPECT_EQ(rules[index]["id"].text, expected[i].rule);
    EXPECT_EQ(result["level"].text, expected[i].level);
    EXPECT_FALSE(result["message"]["text"].text.empty());
    const JsonValue& location = result["locations"][0]["physicalLocation"];
    EXPECT_EQ(location["artifactLocation"]["uri"].text, expected[i].uri);
    EXPECT_EQ(location["region"]["startLine"].number, expected[i].start_line);
    EXPECT_EQ(location["region"]["startColumn"].number, expected[i].start_column);
    EXPECT_EQ(location["region"].has("endLine"), expected[i].end_line);
  }
  EXPECT_EQ(results[1]["locations"][0]["physicalLocation"]["region"]["endLine"].number, 4);
}

}  // namespace
}  // namespace cvtool

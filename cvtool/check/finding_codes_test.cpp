#include "cvtool/check/finding_codes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace cvtool {
namespace {

// Codes are looked up by users and silenced by them: each is "CV" and three
// digits, given once, rising with the table so that each group keeps its
// range, and comes with a title and a help text that ends on an example.
TEST(FindingCodesTest, EachCodeIsStableUniqueAndExplained) {
  std::set<std::string_view> ids;
  std::string_view previous;
  for (const FindingCodeRule& rule : finding_code_rules()) {
    EXPECT_EQ(&finding_code_rule(rule.code), &rule);
    ASSERT_EQ(rule.id.size(), 5U) << rule.id;
    EXPECT_EQ(rule.id.substr(0, 2), "CV");
    for (const char digit : rule.id.substr(2)) EXPECT_TRUE(std::isdigit(digit)) << rule.id;
    EXPECT_TRUE(ids.insert(rule.id).second) << rule.id << " twice";
    EXPECT_LT(previous, rule.id);
    previous = rule.id;
    EXPECT_FALSE(rule.title.empty()) << rule.id;
    EXPECT_NE(rule.help.find(" Example"), std::string_view::npos) << rule.id;
  }
  EXPECT_EQ(severity_name(Severity::kError), "error");
  EXPECT_EQ(severity_name(Severity::kWarning), "warning");
  EXPECT_EQ(severity_name(Severity::kNote), "note");
}

// The codes that the manual's FINDINGS section lists, with their severity:
// each entry is ".BR CV104 \" (warning)\"".
std::vector<std::pair<std::string, std::string>> manual_codes(const std::string& page) {
  std::vector<std::pair<std::string, std::string>> codes;
  const std::size_t start = page.find(".SH FINDINGS\n");
  if (start == std::string::npos) return codes;
  const std::size_t end = page.find("\n.SH ", start + 1);
  const std::string entry = ".BR CV";
  for (std::size_t at = page.find(entry, start); at < end; at = page.find(entry, at + 1)) {
    if (page[at - 1] != '\n') continue;
    const std::string line = page.substr(at, page.find('\n', at) - at);
    const std::size_t open = line.find(" \" (");
    const std::size_t close = line.rfind(")\"");
    if (open == std::string::npos || close == std::string::npos || close < open) {
      codes.emplace_back(line, "?");
      continue;
    }
    codes.emplace_back(line.substr(4, open - 4), line.substr(open + 4, close - open - 4));
  }
  return codes;
}

TEST(FindingCodesTest, TheManualListsEveryCodeWithItsSeverity) {
  const std::vector<std::pair<std::string, std::string>> listed =
      manual_codes(test_support::read_file(CVTOOL_MANUAL_PAGE));
  std::vector<std::pair<std::string, std::string>> table;
  for (const FindingCodeRule& rule : finding_code_rules()) {
    table.emplace_back(std::string(rule.id), std::string(severity_name(rule.severity)));
  }
  EXPECT_EQ(listed, table);
  // The reading of an entry keeps what it is meant to keep.
  EXPECT_EQ(manual_codes(".SH FINDINGS\n.TP\n.BR CV104 \" (warning)\"\nText.\n.SH EXIT STATUS\n"
                         ".BR CV999 \" (note)\"\n"),
            (std::vector<std::pair<std::string, std::string>>{{"CV104", "warning"}}));
}

}  // namespace
}  // namespace cvtool

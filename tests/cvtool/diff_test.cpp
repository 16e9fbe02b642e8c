// cvtool diff: the differing fields of two records of one layout and of two
// compiled language files, and the files it refuses to compare.
#include <cstdio>
#include <string>

#include "cvtool_harness.h"

namespace cvtool_e2e {
namespace {

std::string line(std::size_t offset, const std::string& name, const std::string& change) {
  char head[48];
  std::snprintf(head, sizeof head, "%6zu  %-22s  ", offset, name.c_str());
  return head + change + "\n";
}

class RecordDiffTest : public CvtoolRun, public testing::TestWithParam<ConverterBuild> {
 protected:
  bool wide() const { return GetParam().width == 4; }
};

TEST_P(RecordDiffTest, ListsTheFieldsThatDiffer) {
  convert(GetParam().program, "a", "Address 2:250/100\nAka 2:250/101\n");
  convert(GetParam().program, "b", "Address 2:250/100\nAka 2:250/102\nAka 1:2/3.4\n");
  const std::size_t entry = 4 * GetParam().width;
  const auto prm = cvtool({"diff", "a/Corvane.Prm", "b/Corvane.Prm"});
  EXPECT_EQ(prm.exit_status, 1);
  EXPECT_EQ(prm.out, line(2 + entry, "address_table[1]", "2:250/101.0  ->  2:250/102.0") +
                         line(2 + 2 * entry, "address_table[2]", "0:0/0.0 (unused)  ->  1:2/3.4"));
  EXPECT_EQ(prm.err, "");

  const auto sys = cvtool({"diff", "a/Mail.Sys", "b/Mail.Sys"});
  EXPECT_EQ(sys.exit_status, 1);
  EXPECT_EQ(sys.out, line(wide() ? 176 : 170, "second_node", "101  ->  102"));

  const auto same = cvtool({"diff", "a/Mail.Sys", "a/Mail.Sys"});
  EXPECT_EQ(same.exit_status, 0);
  EXPECT_EQ(same.out, "");
  EXPECT_EQ(same.err, "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecordDiffTest, testing::ValuesIn(kConverters), layout_name);

class DiffTest : public CvtoolRun, public testing::Test {};

// The two builds compile the example source differently where its platform
// lines differ; a shorter message is no difference of the ones behind it.
TEST_F(DiffTest, ListsTheDifferencesOfTheTwoBuildsOfALanguageFile) {
  compile(LANGCOMPP_PATH, example_source(), "os2.lng");
  compile(LANGCOMP_PATH, example_source(), "dos.lng");
  const auto result = cvtool({"diff", "os2.lng", "dos.lng"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out,
            line(2, "message_bytes", "179  ->  178") +
                line(137, "message[4]", "\"Running under OS/2\\n\"  ->  \"Running under DOS\\n\"") +
                line(235, "unattended_remap[1]", "44 4401  ->  44 4400"));
  EXPECT_EQ(result.err, "");
}

TEST_F(DiffTest, NamesTablesOfDifferentLengthsAndRunsOfProductCodes) {
  compile(LANGCOMPP_PATH, "L1\nLOne\nP-1 Any\nA0041 a\n", "a.lng");
  compile(LANGCOMPP_PATH, "L2\nLOne\nLTwo\nP-1 Other\nP9 Nine\n", "b.lng");
  const auto result = cvtool({"diff", "a.lng", "b.lng"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out,
            line(0, "message_count", "1  ->  2") + line(2, "message_bytes", "4  ->  8") +
                line(16, "message[1]", "(none)  ->  \"Two\"") +
                line(18, "product_bytes", "4  ->  11") +
                line(1044, "product_string[0]",
                     "\"Any\" (fixup 0, codes 0-255)  ->  \"Other\" (fixup 0, codes 0-8, 10-255)") +
                line(1058, "product_string[1]", "(none)  ->  \"Nine\"") +
                line(1044, "product[0-8]", "\"Any\"  ->  \"Other\"") +
                line(1044, "product[9]", "\"Any\" (fixup 0)  ->  \"Nine\" (fixup 6)") +
                line(1044, "product[10-255]", "\"Any\"  ->  \"Other\"") +
                line(1048, "ansi_entry_count", "1  ->  0") + line(1050, "ansi_bytes", "4  ->  0") +
                line(1052, "ansi[0]", "0041 \"a\"  ->  (none)"));
}

// Tables of the same lengths pair up by position; a run of product codes
// that changed together is still one line, and the fields around it that
// stayed are no difference.
TEST_F(DiffTest, GroupsRunsOfProductCodesInFilesOfTheSameShape) {
  compile(LANGCOMPP_PATH, "L2\nLOne\nLTwo\nT1 2\nP-1 Any\nP9 Nine\n", "a.lng");
  compile(LANGCOMPP_PATH, "L2\nLOne\nLTwo\nT1 3\nP-1 All\nP9 Nine\n", "b.lng");
  const auto result = cvtool({"diff", "a.lng", "b.lng"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, line(22, "terminal_remap[0]", "1 2  ->  1 3") +
                            line(1056, "product_string[0]", "\"Any\"  ->  \"All\"") +
                            line(1056, "product[0-8]", "\"Any\"  ->  \"All\"") +
                            line(1056, "product[10-255]", "\"Any\"  ->  \"All\""));
  EXPECT_EQ(result.err, "");
}

TEST_F(DiffTest, RefusesFilesOfDifferentKindsOrLayouts) {
  convert(CFGCONVP_PATH, "wide", "");
  convert(CFGCONV_PATH, "narrow", "");
  compile(LANGCOMPP_PATH, "", "empty.lng");
  const struct {
    std::string a, b, message;
  } cases[] = {
      {"wide/Corvane.Prm", "narrow/Corvane.Prm",
       "wide/Corvane.Prm is a Corvane.Prm in the 32-bit layout and narrow/Corvane.Prm a "
       "Corvane.Prm in the 16-bit layout; only files of one kind and layout compare"},
      {"narrow/Mail.Sys", "wide/Mail.Sys",
       "narrow/Mail.Sys is a Mail.Sys in the 16-bit layout and wide/Mail.Sys a Mail.Sys in the "
       "32-bit layout; only files of one kind and layout compare"},
      {"wide/Mail.Sys", "empty.lng",
       "wide/Mail.Sys is a Mail.Sys in the 32-bit layout and empty.lng a compiled language "
       "file; only files of one kind and layout compare"},
      {"empty.lng", "missing", "missing: cannot be opened"},
      {"wide/Corvane.Cfg", "empty.lng",
       "wide/Corvane.Cfg: not a Corvane.Prm, Mail.Sys or compiled language file: message count "
       "31059 is more than 1000"},
  };
  for (const auto& c : cases) {
    const auto result = cvtool({"diff", c.a, c.b});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "cvtool: " + c.message + "\n");
  }
}

}  // namespace
}  // namespace cvtool_e2e

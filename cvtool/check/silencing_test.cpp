/*
 * Checks three steps of silencing apart from each other: parsing a comment line, wording the
 * faults of a parsed comment, and looking up a code by file and line. Most tests run a table of
 * cases through one function and stream the case's input into the failure message. The fault cases
 * are built by hand, so they do not depend on the parser. Only the lookup test carries state from
 * one call to the next, and there the order of calls matters.
 */
#include "cvtool/check/silencing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cvtool {
namespace {

using Codes = std::vector<std::string>;

TEST(SilencingTest, ReadsTheCodesOfACommentInAnyCaseAndSeparation) {
  const struct {
    std::string line;
    Codes codes;
  } cases[] = {
      {"; cvtool: ignore CV104", {"CV104"}},
      {"% cvtool: ignore CV104", {"CV104"}},
      {";cvtool:ignore CV104,CV110", {"CV104", "CV110"}},
      {";\t CVTOOL: IGNORE cv104 ,  cv110\r", {"CV104", "CV110"}},
      {"; Cvtool: Ignore CV104\tCV110,,CV201,", {"CV104", "CV110", "CV201"}},
      // Every word after "ignore" is a code: a word that is none is named.
      {"; cvtool: ignore CV104 because", {"CV104", "BECAUSE"}},
      // A zero byte ends the line for both programs.
      {std::string("; cvtool: ignore CV104\0CV110", 28), {"CV104"}},
      {"; cvtool: ignore", {}},
  };
  for (const auto& c : cases) {
    const std::optional<SilencingComment> comment = read_silencing_comment(c.line);
    // The assertion leaves the test here when nothing was parsed, since the lines below
    // dereference the optional.
    ASSERT_TRUE(comment) << c.line;
    EXPECT_FALSE(comment->other_word) << c.line;
    EXPECT_EQ(comment->codes, c.codes) << c.line;
  }
}

TEST(SilencingTest, OtherLinesAreNoSilencingComment) {
  // The mark must match in full: "; cvtool" leaves six characters to compare with the seven of
  // "cvtool:".
  for (const std::string line :
       {"", "Zone 2", "; comment", " ; cvtool: ignore CV104", "cvtool: ignore CV104",
        "LHello ; cvtool: ignore CV104", "; cvtool ignore CV104", "; cvtools: ignore CV104", ";",
        "; cvtool"}) {
    EXPECT_FALSE(read_silencing_comment(line)) << line;
  }
  // A zero byte ends the line before the mark.
  EXPECT_FALSE(read_silencing_comment(std::string("; cvtool\0: ignore CV104", 23)));
  // The skipping of blanks stops at the zero byte, so the comparison starts with it and fails.
  EXPECT_FALSE(read_silencing_comment(std::string(";\0cvtool: ignore CV104", 22)));
}

TEST(SilencingTest, AWordOtherThanIgnoreIsKeptToBeNamed) {
  // A colon separates no words, so "ignore:CV104" is read as one word, whereas a carriage return
  // does and leaves the word empty.
  const struct {
    std::string line;
    std::string word;
  } cases[] = {
      {"; cvtool: ignroe CV104", "ignroe"},
      {"; cvtool: ignore:CV104", "ignore:CV104"},
      {"; cvtool:", ""},
      {"; cvtool:   \r", ""},
  };
  for (const auto& c : cases) {
    const std::optional<SilencingComment> comment = read_silencing_comment(c.line);
    ASSERT_TRUE(comment) << c.line;
    // An unset optional is not equal to "", so the cases with an empty word also prove that
    // other_word was set.
    EXPECT_EQ(comment->other_word, c.word) << c.line;
    EXPECT_TRUE(comment->codes.empty()) << c.line;
  }
}

bool is_test_code(std::string_view code) { return code == "CV104" || code == "CV110"; }

TEST(SilencingTest, NamesEachFaultOfAComment) {
  const struct {
    SilencingComment comment;
    std::vector<std::string> faults;
  } cases[] = {
      {{std::nullopt, {"CV104", "CV110"}}, {}},
      {{std::nullopt, {"CV104", "CV999", "BECAUSE"}},
       {"'CV999' is no code of cvtool check: the comment silences nothing for it",
        "'BECAUSE' is no code of cvtool check: the comment silences nothing for it"}},
      {{std::nullopt, {}}, {"the comment names no code to silence: it silences nothing"}},
      {{"ignroe", {}},
       {"'ignroe' follows 'cvtool:', where 'ignore' and the codes to silence belong: the "
        "comment silences nothing"}},
      {{"", {}},
       {"nothing follows 'cvtool:', where 'ignore' and the codes to silence belong: the "
        "comment silences nothing"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(silencing_faults(c.comment, is_test_code), c.faults);
  }
}

TEST(SilencingTest, SilencesTheNamedCodesOnTheirLineAlone) {
  SilencedLines silenced;
  EXPECT_FALSE(silenced.is_silenced("a.cfg", 3, "CV104"));
  silenced.silence("a.cfg", 7, {"CV110"});
  silenced.silence("a.cfg", 3, {"CV104", "CV110"});  // a line before those kept
  silenced.silence("a.cfg", 5, {});                  // a comment that names no code
  // The file read again, at another Include level.
  silenced.silence("a.cfg", 3, {"CV104", "CV110"});
  silenced.silence("a.cfg", 7, {"CV110"});
  silenced.silence("b.cfg", 1, {"CV201"});
  const struct {
    std::string file;
    long line;
    std::string code;
    bool silenced;
  } cases[] = {
      {"a.cfg", 3, "CV104", true},  {"a.cfg", 3, "CV110", true},  {"a.cfg", 7, "CV110", true},
      {"b.cfg", 1, "CV201", true},  {"a.cfg", 3, "CV111", false}, {"a.cfg", 2, "CV104", false},
      {"a.cfg", 4, "CV104", false}, {"a.cfg", 5, "CV104", false}, {"a.cfg", 7, "CV104", false},
      {"a.cfg", 8, "CV110", false}, {"b.cfg", 3, "CV104", false}, {"c.cfg", 3, "CV104", false},
      {"a.cfg", 1, "CV201", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(silenced.is_silenced(c.file, c.line, c.code), c.silenced)
        << c.file << ":" << c.line << " " << c.code;
  }
}

}  // namespace
}  // namespace cvtool

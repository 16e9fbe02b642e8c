#include "cvtool/check/findings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/captured_stream.h"

namespace {

using cvtool::Findings;
using cvtool::LineRange;
using test_support::CapturedStream;

TEST(FindingsTest, PrintsEachFindingOnceWhateverOrderItsReadingsCome) {
  CapturedStream out;
  Findings findings(out.get());
  // A file read at two Include levels gives its findings again; a second
  // finding on a line, another file, the file as a whole and a range that
  // starts on a line with a finding do not repeat.
  findings.print_once("Part.Cfg", 3, "zone 0 is illegal");
  findings.print_once("Part.Cfg", 3, "number 70000 does not fit");
  findings.print_once("Part.Cfg", 9, "zone 0 is illegal");
  findings.print_once("Part.Cfg", 3, "zone 0 is illegal");
  findings.print_once("Part.Cfg", 3, "number 70000 does not fit");
  findings.print_once("Part.Cfg", 9, "zone 0 is illegal");
  findings.print_once("Other.Cfg", 3, "zone 0 is illegal");
  findings.print_once("Part.Cfg", "no System line");
  findings.print_once("Part.Cfg", "no System line");
  findings.print_once("Part.Cfg", 4, "zone 0 is illegal");
  findings.print_once("Part.Cfg", LineRange{3, 5}, "zone 0 is illegal");
  findings.print_once("Part.Cfg", LineRange{3, 5}, "zone 0 is illegal");
  findings.print_once("Part.Cfg", LineRange{6, 6}, "zone 0 is illegal");
  findings.print_once("Part.Cfg", 6, "zone 0 is illegal");
  EXPECT_EQ(out.text(),
            "Part.Cfg:3: zone 0 is illegal\n"
            "Part.Cfg:3: number 70000 does not fit\n"
            "Part.Cfg:9: zone 0 is illegal\n"
            "Other.Cfg:3: zone 0 is illegal\n"
            "Part.Cfg: no System line\n"
            "Part.Cfg:4: zone 0 is illegal\n"
            "Part.Cfg:3-5: zone 0 is illegal\n"
            "Part.Cfg:6: zone 0 is illegal\n");
  EXPECT_EQ(findings.count(), 8);
}

// Findings in every order, against a set of those printed so far: readings
// from the top, lines that go back on every call, and a few files and
// whys, so that the same finding comes again in all of these ways. Some
// lines lie at the far ends of the range.
TEST(FindingsTest, RemembersFindingsExactlyInAnyOrderOfLines) {
  std::uint32_t state = 12345;
  const auto next = [&](std::uint32_t range) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % range;
  };
  const std::vector<std::string> files = {"A.Cfg", "B.Cfg", "C:1"};
  std::vector<std::string> whys = {"one", "two", "three"};
  for (int rare = 0; rare < 300; ++rare) whys.push_back("rare why " + std::to_string(rare));
  CapturedStream out;
  Findings findings(out.get());
  std::set<std::tuple<std::string, long, std::string>> printed;
  std::string expected;
  long line = 0;
  for (int call = 0; call < 20000; ++call) {
    switch (next(6)) {
      case 0: line = static_cast<long>(next(50)); break;  // anywhere
      case 1:  // on down the file, short of the range's end
        if (line < std::numeric_limits<long>::max() - 2) line += static_cast<long>(next(3));
        break;
      case 2: line = 1000 - call % 997; break;  // always further up
      case 3:                                   // far away
        line = next(2) == 0 ? std::numeric_limits<long>::max() - static_cast<long>(next(3))
                            : std::numeric_limits<long>::min() + 1 + static_cast<long>(next(3));
        break;
      default: break;  // the same line again
    }
    const std::string& file = files[next(3)];
    const std::string& why = whys[next(50) == 0 ? 3 + next(300) : next(3)];
    const bool whole_file = next(50) == 0;
    if (whole_file) {
      findings.print_once(file, why);
    } else {
      findings.print_once(file, line, why);
    }
    const long key = whole_file ? std::numeric_limits<long>::min() : line;
    if (printed.emplace(file, key, why).second) {
      expected += whole_file ? file + ": " + why + "\n"
                             : file + ":" + std::to_string(line) + ": " + why + "\n";
    }
  }
  EXPECT_EQ(out.text(), expected);
  EXPECT_EQ(findings.count(), static_cast<int>(printed.size()));
}

// A check that reports a file's findings once it has read it hands its
// comments over line by line between them: each comment's faults stand in
// the order of the lines, and each silences the line after it.
TEST(FindingsTest, TakesSilencingCommentsInTheOrderOfTheLines) {
  CapturedStream out;
  Findings findings(out.get());
  const std::vector<cvtool::SilencingCommentAt> comments = {
      {2, {std::nullopt, {"CV104"}}},
      {4, {std::nullopt, {"CV104", "CV1"}}},
      {9, {std::nullopt, {}}},
  };
  std::size_t next = 0;
  findings.take_silencing_comments_before("l.src", comments, &next, 1);
  findings.print_once("l.src", 1, "first");
  findings.take_silencing_comments_before("l.src", comments, &next, 5);
  EXPECT_EQ(next, 2u);
  EXPECT_TRUE(findings.is_silenced("l.src", 3, "CV104"));
  EXPECT_TRUE(findings.is_silenced("l.src", 5, "CV104"));
  EXPECT_FALSE(findings.is_silenced("l.src", 4, "CV104"));
  findings.print_once("l.src", 5, "fifth");
  findings.take_silencing_comments_before("l.src", comments, &next,
                                          std::numeric_limits<long>::max());
  EXPECT_EQ(next, comments.size());
  EXPECT_EQ(out.text(),
            "l.src:1: first\n"
            "l.src:4: 'CV1' is no code of cvtool check: the comment silences nothing for it\n"
            "l.src:5: fifth\n"
            "l.src:9: the comment names no code to silence: it silences nothing\n");
}

}  // namespace

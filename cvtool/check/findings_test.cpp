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
using test_support::CapturedStream;

TEST(FindingsTest, PrintsEachFindingOnceWhateverOrderItsReadingsCome) {
  CapturedStream out;
  Findings findings(out.get());
  // A file read at two Include levels gives its findings again; a second
  // finding on a line, another file and the file as a whole do not repeat.
  findings.add("Part.Cfg", 3, "zone 0 is illegal");
  findings.add("Part.Cfg", 3, "number 70000 does not fit");
  findings.add("Part.Cfg", 9, "zone 0 is illegal");
  findings.add("Part.Cfg", 3, "zone 0 is illegal");
  findings.add("Part.Cfg", 3, "number 70000 does not fit");
  findings.add("Part.Cfg", 9, "zone 0 is illegal");
  findings.add("Other.Cfg", 3, "zone 0 is illegal");
  findings.add("Part.Cfg", "no System line");
  findings.add("Part.Cfg", "no System line");
  findings.add("Part.Cfg", 4, "zone 0 is illegal");
  EXPECT_EQ(out.text(),
            "Part.Cfg:3: zone 0 is illegal\n"
            "Part.Cfg:3: number 70000 does not fit\n"
            "Part.Cfg:9: zone 0 is illegal\n"
            "Other.Cfg:3: zone 0 is illegal\n"
            "Part.Cfg: no System line\n"
            "Part.Cfg:4: zone 0 is illegal\n");
  EXPECT_EQ(findings.count(), 6);
}

// A why numbered ahead is the same why as its text: the finding is printed
// once, in whichever form it comes first, and a why numbered before any
// other stays good however many whys come after it.
TEST(FindingsTest, AWhyNumberedAheadIsTheSameWhyAsItsText) {
  CapturedStream out;
  Findings findings(out.get());
  const Findings::Why full = findings.why("the table is full");
  findings.add("Part.Cfg", 3, full);
  findings.add("Part.Cfg", 3, "the table is full");
  for (int other = 0; other < 100; ++other)
    findings.add("Part.Cfg", 4, "why " + std::to_string(other));
  findings.add("Part.Cfg", 5, "the table is full");
  findings.add("Part.Cfg", 5, full);
  findings.add("Part.Cfg", 6, full);
  findings.add("Part.Cfg", 3, full);
  const std::string text = out.text();
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "Part.Cfg:3: the table is full\n");
  EXPECT_EQ(text.substr(text.find("Part.Cfg:5")),
            "Part.Cfg:5: the table is full\n"
            "Part.Cfg:6: the table is full\n");
  EXPECT_EQ(findings.count(), 103);
}

// Findings in every order, against a set of those printed so far: readings
// from the top, lines that go back on every call, and a few files and
// whys, so that the same finding comes again in all of these ways. Some
// lines lie at the far end of the range or far apart, and some whys come
// late, so that lines, their distances and whys are remembered at every
// width.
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
        line = next(2) == 0
                   ? std::numeric_limits<long>::max() - static_cast<long>(next(3))
                   : static_cast<long>(next(3) + 1) * (std::numeric_limits<long>::max() / 8);
        break;
      default: break;  // the same line again
    }
    const std::string& file = files[next(3)];
    const std::string& why = whys[next(50) == 0 ? 3 + next(300) : next(3)];
    const bool whole_file = next(50) == 0;
    if (whole_file) {
      findings.add(file, why);
    } else {
      findings.add(file, line, why);
    }
    const long key = whole_file ? -1000000 : line;
    if (printed.emplace(file, key, why).second) {
      expected += whole_file ? file + ": " + why + "\n"
                             : file + ":" + std::to_string(line) + ": " + why + "\n";
    }
  }
  EXPECT_EQ(out.text(), expected);
  EXPECT_EQ(findings.count(), static_cast<int>(printed.size()));
}

}  // namespace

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

using cvtool::FindingCode;
using cvtool::Findings;
using cvtool::LineRange;
using cvtool::Severity;
using test_support::CapturedStream;

TEST(FindingsTest, PrintsEachFindingOnceWhateverOrderItsReadingsCome) {
  CapturedStream out;
  Findings findings(out.get());
  // A file read at two Include levels gives its findings again; a second
  // finding on a line, another file, the file as a whole and a range that
  // starts on a line with a finding do not repeat.
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", 3, "zone 0 is illegal");
  findings.report(FindingCode::kNumberDoesNotFit, "Part.Cfg", 3, "number 70000 does not fit");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", 9, "zone 0 is illegal");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", 3, "zone 0 is illegal");
  findings.report(FindingCode::kNumberDoesNotFit, "Part.Cfg", 3, "number 70000 does not fit");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", 9, "zone 0 is illegal");
  findings.report(FindingCode::kIllegalZone, "Other.Cfg", 3, "zone 0 is illegal");
  findings.report(FindingCode::kNoSystemLine, "Part.Cfg", "no System line");
  findings.report(FindingCode::kNoSystemLine, "Part.Cfg", "no System line");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", 4, "zone 0 is illegal");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", LineRange{3, 5}, "zone 0 is illegal");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", LineRange{3, 5}, "zone 0 is illegal");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", LineRange{6, 6}, "zone 0 is illegal");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", 6, "zone 0 is illegal");
  // The same words under another code are another finding.
  findings.report(FindingCode::kLinePassedOver, "Part.Cfg", 3, "zone 0 is illegal");
  EXPECT_EQ(out.text(),
            "Part.Cfg:3: warning: zone 0 is illegal [CV114]\n"
            "Part.Cfg:3: error: number 70000 does not fit [CV113]\n"
            "Part.Cfg:9: warning: zone 0 is illegal [CV114]\n"
            "Other.Cfg:3: warning: zone 0 is illegal [CV114]\n"
            "Part.Cfg: error: no System line [CV174]\n"
            "Part.Cfg:4: warning: zone 0 is illegal [CV114]\n"
            "Part.Cfg:3-5: warning: zone 0 is illegal [CV114]\n"
            "Part.Cfg:6: warning: zone 0 is illegal [CV114]\n"
            "Part.Cfg:3: note: zone 0 is illegal [CV111]\n");
  EXPECT_EQ(findings.count(), 9);
  EXPECT_EQ(findings.count_at_least(Severity::kNote), 9);
  EXPECT_EQ(findings.count_at_least(Severity::kWarning), 8);
  EXPECT_EQ(findings.count_at_least(Severity::kError), 2);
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
  // Two codes of different severities, so that a why under each is two findings.
  const FindingCode codes[] = {FindingCode::kIllegalZone, FindingCode::kNoSystemLine};
  const std::string tails[] = {": warning: ", ": error: "};
  const std::string ids[] = {" [CV114]\n", " [CV174]\n"};
  std::set<std::tuple<std::string, long, int, std::string>> printed;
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
    const int code = next(10) == 0 ? 1 : 0;
    if (whole_file) {
      findings.report(codes[code], file, why);
    } else {
      findings.report(codes[code], file, line, why);
    }
    const long key = whole_file ? std::numeric_limits<long>::min() : line;
    if (printed.emplace(file, key, code, why).second) {
      expected +=
          (whole_file ? file : file + ":" + std::to_string(line)) + tails[code] + why + ids[code];
    }
  }
  EXPECT_EQ(out.text(), expected);
  EXPECT_EQ(findings.count(), static_cast<int>(printed.size()));
}

// A silencing comment keeps the codes it names from being reported on the
// next line alone, and what is silenced is not counted. A finding over a
// range of lines is silenced by a comment before its first line; a finding
// about the file as a whole stands on no line.
TEST(FindingsTest, ASilencingCommentSilencesItsCodesOnTheNextLine) {
  CapturedStream out;
  Findings findings(out.get());
  findings.take_silencing_comment("Part.Cfg", 2, {std::nullopt, {"CV114", "CV174"}});
  findings.take_silencing_comment("Part.Cfg", 6, {std::nullopt, {"CV114"}});
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", 3, "zone 0 is illegal");
  findings.report(FindingCode::kNumberDoesNotFit, "Part.Cfg", 3, "number 70000 does not fit");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", 4, "zone 0 is illegal");
  findings.report(FindingCode::kIllegalZone, "Other.Cfg", 3, "zone 0 is illegal");
  findings.report(FindingCode::kNoSystemLine, "Part.Cfg", "no System line");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", LineRange{7, 9}, "zone 0 is illegal");
  findings.report(FindingCode::kIllegalZone, "Part.Cfg", LineRange{6, 7}, "zone 0 is illegal");
  EXPECT_EQ(out.text(),
            "Part.Cfg:3: error: number 70000 does not fit [CV113]\n"
            "Part.Cfg:4: warning: zone 0 is illegal [CV114]\n"
            "Other.Cfg:3: warning: zone 0 is illegal [CV114]\n"
            "Part.Cfg: error: no System line [CV174]\n"
            "Part.Cfg:6-7: warning: zone 0 is illegal [CV114]\n");
  EXPECT_EQ(findings.count(), 5);
  EXPECT_EQ(findings.count_at_least(Severity::kWarning), 5);
}

// A check that reports a file's findings once it has read it hands its
// comments over line by line between them: each comment's faults stand in
// the order of the lines, and each silences the line after it before that
// line's findings come. A document format keeps no silenced finding either.
TEST(FindingsTest, TakesSilencingCommentsInTheOrderOfTheLines) {
  const std::vector<cvtool::SilencingCommentAt> comments = {
      {2, {std::nullopt, {"CV213"}}},
      {4, {std::nullopt, {"CV213", "CV1"}}},
      {9, {std::nullopt, {}}},
  };
  const auto run = [&](cvtool::FindingFormat format) {
    CapturedStream out;
    Findings findings(out.get(), format);
    std::size_t next = 0;
    for (const long line : {1, 3, 5}) {
      findings.take_silencing_comments_before("l.src", comments, &next, line);
      findings.report(FindingCode::kBlankBeforeLineKind, "l.src", line, "starts with a blank");
    }
    EXPECT_EQ(next, 2U);
    findings.take_silencing_comments_before("l.src", comments, &next,
                                            std::numeric_limits<long>::max());
    EXPECT_EQ(next, comments.size());
    findings.finish();
    EXPECT_EQ(findings.count(), 3);
    return out.text();
  };
  EXPECT_EQ(run(cvtool::FindingFormat::kText),
            "l.src:1: warning: starts with a blank [CV213]\n"
            "l.src:4: warning: 'CV1' is no code of cvtool check: the comment silences nothing for "
            "it [CV400]\n"
            "l.src:9: warning: the comment names no code to silence: it silences nothing "
            "[CV400]\n");
  const std::string json = run(cvtool::FindingFormat::kJson);
  EXPECT_EQ(json.find("\"line\": 3"), std::string::npos) << json;
  EXPECT_EQ(json.find("\"line\": 5"), std::string::npos) << json;
  EXPECT_NE(json.find("\"line\": 1"), std::string::npos) << json;
}

}  // namespace

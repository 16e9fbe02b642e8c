/*
 * Tests the merge from source text to source text: strings are read into a MergeSource, merged
 * under a pairing written by hand or drawn at random, and the result is compared as text, read
 * back, or both. The pairings come from step strings rather than from a pairing algorithm, so a
 * failure points at reading or merging. A table of small cases pins the exact output, and the
 * tests after it cover long lines, odd bytes, line ends, steps out of range and random input.
 * Reading back matters because the merge must hold for both builds, and one line can be a message
 * for one build and nothing for the other.
 */
#include "cvtool/check/translation_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "tests/support/memory_disk.h"

namespace cvtool {
namespace {

// Reads through an in-memory disk, so no test touches a real file. A failed read is reported but
// does not stop the test, which goes on with whatever the source then holds.
MergeSource read_source(const std::string& text) {
  test_support::MemoryDisk disk(text);
  MergeSource source;
  EXPECT_EQ(read_merge_source(disk, disk.file(), source), SourceReading::kRead);
  return source;
}

// Copies each text into a string of its own, since text() returns a view into the source's buffer.
// The copies can be compared after the source is gone, and hold zero bytes if the view does.
std::vector<std::string> texts_of(const MergeSource& source, int build) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < source.builds[build].texts.size(); ++i) {
    texts.emplace_back(source.text(build, i));
  }
  return texts;
}

// The lines are copied for the same reason as in texts_of: line() gives views into the source's
// one buffer, and tests call this on sources that live only briefly.
std::vector<std::string> lines_of(const MergeSource& source) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < source.line_count(); ++i) lines.emplace_back(source.line(i));
  return lines;
}

// A planted pairing: 'P' pairs the next reference message with the next
// translation message, 'M' takes the next reference message as missing, 'E'
// the next translation message as extra; a '[' ... ']' stretch is uncertain.
MessagePairing planted(std::string_view steps) {
  // For "[PM]P" the steps become paired (0, 0), missing (1, 1) and paired (2, 1), with one
  // uncertain run over steps 0 to 1 that counts 1 missing and 0 extra. A step that uses up a
  // message of one side alone still records where the other side stands, without advancing it.
  MessagePairing pairing;
  std::size_t i = 0;
  std::size_t j = 0;
  std::size_t run_start = 0;
  for (const char step : steps) {
    switch (step) {
      case 'P': pairing.steps.push_back({PairKind::kPaired, i++, j++}); break;
      case 'M': pairing.steps.push_back({PairKind::kMissing, i++, j}); break;
      case 'E': pairing.steps.push_back({PairKind::kExtra, i, j++}); break;
      case '[': run_start = pairing.steps.size(); break;
      case ']': {
        // last_step is inclusive, hence the minus one, so at least one step must stand before the
        // closing bracket. A run enters the pairing only here: a '[' that is not closed leaves no
        // trace.
        UncertainRun run{run_start, pairing.steps.size() - 1, 0, 0};
        for (std::size_t s = run.first_step; s <= run.last_step; ++s) {
          if (pairing.steps[s].kind == PairKind::kMissing) ++run.missing;
          if (pairing.steps[s].kind == PairKind::kExtra) ++run.extra;
        }
        pairing.uncertain.push_back(run);
        break;
      }
      default: ADD_FAILURE() << "no step " << step;
    }
  }
  return pairing;
}

// What each build of the merged source must read: the translation's text of
// each paired message, the reference's of each missing one, in the
// reference's order; and a count line that declares as many.
void expect_messages_in_reference_order(const MergeSource& reference,
                                        const MergeSource& translation,
                                        const std::array<MessagePairing, 2>& pairings,
                                        const MergeSource& merged) {
  for (int b = 0; b < 2; ++b) {
    std::vector<std::string> expected;
    // An extra step adds nothing to what is expected, so a dropped message that either build still
    // reads as a message makes the comparison fail.
    for (const PairStep& step : pairings[b].steps) {
      if (step.kind == PairKind::kPaired)
        expected.emplace_back(translation.text(b, step.translation));
      if (step.kind == PairKind::kMissing) expected.emplace_back(reference.text(b, step.reference));
    }
    EXPECT_EQ(texts_of(merged, b), expected) << "build " << b;
    // The count read back is held to the reference's own count and not just to the steps, so a
    // pairing that leaves out a reference message is noticed too.
    EXPECT_EQ(merged.builds[b].count, reference.builds[b].count) << "build " << b;
    // What both compilers hold the count line to.
    if (!expected.empty()) {
      // Checked only for a build that has messages: with none expected, the merged source may lack
      // a count line for that build.
      EXPECT_TRUE(merged.builds[b].count_line) << "build " << b;
      EXPECT_EQ(merged.builds[b].declared, merged.builds[b].count) << "build " << b;
    }
  }
}

constexpr char kReference[] =
    "; reference\n"
    "L3 messages\n"
    "LOne\\n\n"
    "LTwo %s\\n\n"
    "LThree\\n\n"
    "A001B \\x1b[0m\n";

// One merge: both sources, the steps that pair them and the exact text that must come out, marks
// included. A change to the wording of a mark in the merge has to be made in `merged` as well.
struct MergeCase {
  const char* name;
  const char* reference;
  const char* translation;
  const char* steps;          // both builds, or the 32-bit build's when the next is given
  const char* sixteen_steps;  // the 16-bit build's; null for the same
  const char* merged;
};

// Where the builds have different steps, follow each build by itself. With "PM" and "MP" for One
// and Two against Een, the 32-bit build pairs One with Een and lacks Two, while the 16-bit build
// lacks One and pairs Two with Een. The first must read Een, Two and the second One, Een, so no
// bare line can serve both and each message stands behind a prefix.
const MergeCase kCases[] = {
    {"nothing changed: every line as written", kReference,
     "; vertaling\nL3\n; een\nLEen\\n\nLTwee %s\\n\nLDrie\\n\nA001B \\x1b[0m\nP0 Corvane\n", "PPP",
     nullptr,
     "; vertaling\nL3\n; een\nLEen\\n\nLTwee %s\\n\nLDrie\\n\nA001B \\x1b[0m\nP0 Corvane\n"},
    {"gained in the middle: taken from the reference, before the next one's comments", kReference,
     "; vertaling\nL2 berichten\nLEen\\n\n; drie\nLDrie\\n\nA001B \\x1b[0m\n", "PMP", nullptr,
     "; vertaling\nL3 berichten\nLEen\\n\n"
     "; cvtool merge: new, untranslated (reference line 4)\nLTwo %s\\n\n"
     "; drie\nLDrie\\n\nA001B \\x1b[0m\n"},
    {"gained at the start and the end: behind the count, before the other lines", kReference,
     "; vertaling\nL1\n\nLTwee %s\\n\n;\nT1b 2d00\n", "MPM", nullptr,
     "; vertaling\nL3\n"
     "; cvtool merge: new, untranslated (reference line 3)\nLOne\\n\n"
     "\nLTwee %s\\n\n"
     "; cvtool merge: new, untranslated (reference line 5)\nLThree\\n\n"
     ";\nT1b 2d00\n"},
    {"dropped: kept in a comment at its place", "L2\nLOne\\n\nLThree\\n\n",
     "L3\nLEen\\n\n; twee\nLTwee %s\\n\nLDrie\\n\n", "PEP", nullptr,
     "L2\nLEen\\n\n; twee\n; cvtool merge: dropped, no longer in the reference: LTwee %s\\n\n"
     "LDrie\\n\n"},
    {"gained and dropped in one place", "L2\nLOne\\n\nLNew %u\\n\n", "L2\nLEen\\n\nLOud %s\\n\n",
     "PEM", nullptr,
     "L2\nLEen\\n\n; cvtool merge: dropped, no longer in the reference: LOud %s\\n\n"
     "; cvtool merge: new, untranslated (reference line 3)\nLNew %u\\n\n"},
    {"a platform message gained in the reference, as written",
     "L3\nLOne\n?OS2LOS/2 only\n?DOSLDOS only\nLThree\n",
     "L2\nLEen\n?OS2?OS2LDrie\n?DOS?DOSLDrie\n", "PMP", nullptr,
     "L3\nLEen\n"
     "; cvtool merge: new, untranslated (reference line 3)\n?OS2LOS/2 only\n"
     "; cvtool merge: new, untranslated (reference line 4)\n?DOSLDOS only\n"
     "?OS2?OS2LDrie\n?DOS?DOSLDrie\n"},
    {"a platform message the reference no longer has", "L2\nLOne\nLThree\n",
     "L3\nLEen\n?OS2LOS/2-versie\n?DOSLDOS-versie\nLDrie\n", "PEP", nullptr,
     "L2\nLEen\n"
     "; cvtool merge: dropped, no longer in the reference: ?OS2LOS/2-versie\n"
     "; cvtool merge: dropped, no longer in the reference: ?DOSLDOS-versie\n"
     "LDrie\n"},
    {"one build's messages translated apart: each line kept", "L1\nLRunning\n",
     "L1\n?OS2LDraait onder OS/2\n?DOSLDraait onder DOS\n", "P", nullptr,
     "L1\n?OS2LDraait onder OS/2\n?DOSLDraait onder DOS\n"},
    {"one message for what the reference gives each build: one line for each",
     "L1\n?OS2LOn OS/2\n?DOSLOn DOS\n", "L1\nLOveral\\n\n", "P", nullptr,
     "L1\n; cvtool merge: taken apart, each build's message on a line of its own: LOveral\\n\n"
     "?OS2LOveral\\n\n?DOSLOveral\\n\n"},
    {"gained in one build alone: that build's message written anew", "L2\nLOne\nLTwo\n",
     "L1\nLEen\n", "PM", "MP",
     "L2\n"
     "; cvtool merge: taken apart, each build's message on a line of its own: LEen\n"
     "?OS2LEen\n"
     "; cvtool merge: new in the 16-bit build, untranslated (reference line 2)\n?DOSLOne\n"
     "; cvtool merge: new in the 32-bit build, untranslated (reference line 3)\n?OS2LTwo\n"
     "?DOSLEen\n"},
    {"a count each build declares on its own line", "L2\nLOne\nLTwo\n",
     "?OS2L1 in OS/2\n?DOSL1 in DOS\nLEen\n", "PM", nullptr,
     "?OS2L2 in OS/2\n?DOSL2 in DOS\nLEen\n"
     "; cvtool merge: new, untranslated (reference line 3)\nLTwo\n"},
    {"a count that differs by build, on one line", "?OS2L2\n?DOSL1\nLOne\n?OS2LTwo\n", "L1\nLEen\n",
     "PM", "P",
     "; cvtool merge: count line set to the reference's count in each build: L1\n"
     "?OS2L2\n?DOSL1\nLEen\n"
     "; cvtool merge: new, untranslated (reference line 4)\n?OS2LTwo\n"},
    {"a count written with an escape", "L2\nLOne\nLTwo\n", "L\\x31\nLEen\n", "PM", nullptr,
     "; cvtool merge: count line set to the reference's count: L\\x31\nL2\nLEen\n"
     "; cvtool merge: new, untranslated (reference line 3)\nLTwo\n"},
    {"an empty translation: the reference's count and messages, each marked",
     "; en\nL2\nLOne\nLTwo\nP0 X\n", "; nl\n", "MM", nullptr,
     "; nl\n; cvtool merge: count line taken from the reference\nL2\n"
     "; cvtool merge: new, untranslated (reference line 3)\nLOne\n"
     "; cvtool merge: new, untranslated (reference line 4)\nLTwo\n"},
    {"no count for one build: its messages follow at the end", "L1\nLOne\n", "?OS2L1\n?OS2LEen\n",
     "P", "M",
     "?OS2L1\n?OS2LEen\n"
     "; cvtool merge: no count line for the 16-bit build: the reference's messages of it follow\n"
     "?DOSL1\n; cvtool merge: new in the 16-bit build, untranslated (reference line "
     "2)\n?DOSLOne\n"},
    {"an uncertain run: merged in its order and named", "L3\nLA %s\nLB %s\nLC\n", "L2\nLa %s\nLc\n",
     "[PM]P", nullptr,
     "L3\n"
     "; cvtool merge: not paired for certain, merged in their order (reference lines 2 to 3, 1 "
     "new, 0 dropped): messages that read alike, check each one from here\n"
     "La %s\n; cvtool merge: new, untranslated (reference line 3)\nLB %s\nLc\n"},
    {"an uncertain run that starts with a dropped message", "L2\nLA %s\nLC\n",
     "L3\nLa %s\nLb %s\nLc\n", "[EP]P", nullptr,
     "L2\n"
     "; cvtool merge: not paired for certain, merged in their order (reference line 2, 0 new, 1 "
     "dropped): messages that read alike, check each one from here\n"
     "; cvtool merge: dropped, no longer in the reference: La %s\nLb %s\nLc\n"},
    {"an uncertain run in one build alone is named with it", "L2\nLA %s\n?OS2LB %s\n?DOSLB\n",
     "L1\nLa %s\n", "[PM]", "PM",
     "L2\n"
     "; cvtool merge: not paired for certain, merged in their order (reference lines 2 to 3, 1 "
     "new, 0 dropped): messages that read alike, check each one from here in the 32-bit build\n"
     "La %s\n; cvtool merge: new, untranslated (reference line 3)\n?OS2LB %s\n"
     "; cvtool merge: new, untranslated (reference line 4)\n?DOSLB\n"},
};

// Adds nothing to the fixture; it exists so that the table's cases can be passed in as parameters.
class TranslationMergeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(TranslationMergeTest, MergesAsATranslatorWould) {
  const MergeCase& c = GetParam();
  const MergeSource reference = read_source(c.reference);
  const MergeSource translation = read_source(c.translation);
  // Index 0 is the 32-bit build and index 1 the 16-bit one, the same order as MergeSource::builds.
  const std::array<MessagePairing, 2> pairings = {
      planted(c.steps), planted(c.sixteen_steps != nullptr ? c.sixteen_steps : c.steps)};
  const std::string merged = merge_translation(reference, translation, pairings, "\n");
  EXPECT_EQ(merged, c.merged);
  // The exact text has been compared already; reading it back also checks the table itself, since
  // an expected text that a build would misread fails here.
  expect_messages_in_reference_order(reference, translation, pairings, read_source(merged));
}

// Cases are named by their index, Case0 and so on, because GoogleTest allows only letters, digits
// and underscores in these names and the table's descriptions hold spaces and punctuation.
// Inserting a case in the middle renumbers those behind it.
INSTANTIATE_TEST_SUITE_P(Cases, TranslationMergeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MergeCase>& param) {
                           return "Case" + std::to_string(param.index);
                         });

// A dropped line longer than a source line holds stays whole in comments
// that no rest of a line can turn into a message; a line that ends in a CR,
// and zero bytes, are kept.
TEST(TranslationMergeEdgeTest, LongDroppedLinesAndOddBytesStayComments) {
  // 361 characters in all, so the comment that keeps it must run on over further lines. The second
  // 'L' inside it would show up if some rest of the line were read as a message.
  const std::string long_text = "LDropped " + std::string(150, 'x') + " L" + std::string(200, 'y');
  // The length is given because a plain literal would end at the zero byte. The CR added here
  // belongs to the line: the source below follows it with a CR LF of its own, and only that second
  // CR goes with the line end.
  const std::string odd = std::string("LZero\0byte", 10) + "\r";
  const MergeSource reference = read_source("L1\nLOne\n");
  const MergeSource translation = read_source("L3\n" + long_text + "\n" + odd + "\r\nLEen\n");
  ASSERT_EQ(translation.builds[0].texts.size(), 3U);  // the rest of the long line is a message too
  // Both builds drop the first two messages and pair the third, Een, with the reference's only
  // one.
  const std::array<MessagePairing, 2> pairings = {planted("EEP"), planted("EEP")};
  for (const char* line_end : {"\n", "\r\n"}) {
    const std::string merged = merge_translation(reference, translation, pairings, line_end);
    const MergeSource back = read_source(merged);
    EXPECT_EQ(texts_of(back, 0), std::vector<std::string>{"Een"});
    EXPECT_EQ(texts_of(back, 1), std::vector<std::string>{"Een"});
    std::string kept;  // what the comments hold, the marks and continuations left out
    // Rebuilds the dropped lines from the comments. A mark starts a new entry at the 'L' behind
    // its last colon and space, and any other comment is glued on without its semicolon. A comment
    // that is neither a dropped line nor its continuation would therefore end up in `kept` and
    // fail the comparison below.
    for (const std::string& line : lines_of(back)) {
      EXPECT_LE(line.size(), 252U);
      if (line.rfind("; cvtool merge: dropped", 0) == 0) {
        kept += "\n" + line.substr(line.find(": L") + 2);
      } else if (line.rfind(";", 0) == 0) {
        kept += line.substr(1);
      }
    }
    EXPECT_EQ(kept, "\n" + long_text + "\n" + odd) << line_end;
    EXPECT_EQ(lines_of(back).back(), "LEen");
  }
}

// The line end the caller gives is every line's; one merge of the merged
// file changes nothing.
TEST(TranslationMergeEdgeTest, LineEndsAndAMergeOfTheMerged) {
  const MergeSource reference = read_source(kReference);
  const MergeSource translation = read_source("L2\r\nLEen\\n\r\nLDrie\\n\r\n");
  const std::array<MessagePairing, 2> pairings = {planted("PMP"), planted("PMP")};
  const std::string merged = merge_translation(reference, translation, pairings, "\r\n");
  // Only the message and the count come from the reference: its comment and its A001B line do not
  // appear, as the translation has neither.
  EXPECT_EQ(merged,
            "L3\r\nLEen\\n\r\n; cvtool merge: new, untranslated (reference line 4)\r\n"
            "LTwo %s\\n\r\nLDrie\\n\r\n");
  // The merged file now has three messages, so each pairs with one of the reference, and the
  // earlier mark is an ordinary comment that stays where it is.
  const std::array<MessagePairing, 2> again = {planted("PPP"), planted("PPP")};
  EXPECT_EQ(merge_translation(reference, read_source(merged), again, "\r\n"), merged);
}

// A pairing that names messages neither file has is passed over: the merge
// still holds every reference message once.
TEST(TranslationMergeEdgeTest, StepsOutsideTheFilesArePassedOver) {
  const MergeSource reference = read_source("L2\nLOne\nLTwo\n");
  const MergeSource translation = read_source("L1\nLEen\n");
  MessagePairing wild;
  // The first step names a translation message that does not exist, the second a reference message
  // that does not exist; only the third is usable. One must still come out, although its only step
  // is passed over, and it comes out in the reference's wording.
  wild.steps = {{PairKind::kPaired, 0, 7}, {PairKind::kPaired, 9, 0}, {PairKind::kMissing, 1, 1}};
  // The first run ends far past the last step and the second ends before it starts. Neither may
  // lead the merge outside the list of steps.
  wild.uncertain = {{2, 40, 1, 0}, {5, 1, 0, 0}};
  const std::array<MessagePairing, 2> pairings = {wild, wild};
  const MergeSource back = read_source(merge_translation(reference, translation, pairings, "\n"));
  EXPECT_EQ(texts_of(back, 0), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(back.builds[0].count, 2);
}

// A random source: messages bare and behind prefixes, a count line bare,
// split by build or missing, comments, other line kinds, and lines that are
// long, end in a CR or hold zero bytes.
std::string random_source(std::mt19937& random, const char* word) {
  // The standard fixes the numbers mt19937 yields for a seed, but not those of its distributions,
  // so a plain remainder draws the same sources with every library.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::string source;
  // Three of the seven draws fall to the plain count line. The count is 9 however many messages
  // follow, so the merge has to set it and cannot pass by leaving it alone.
  switch (pick(7)) {
    case 0: break;  // no count line
    case 1: source += "?OS2L9\n?DOSL9\n"; break;
    case 2: source += "?OS2L9\n"; break;
    case 3: source += "L\\x39\n"; break;
    default: source += "L9 messages\n"; break;
  }
  const int lines = pick(9);
  for (int i = 0; i < lines; ++i) {
    const std::string text = word + std::to_string(i);
    // Draws 9 to 11 have no case of their own and give an ordinary message, which keeps these more
    // frequent than each special kind.
    switch (pick(15)) {
      // By its form this could be a count line as well, so a merge that looks for a number behind
      // the 'L' anywhere in the file would alter a message.
      case 14: source += "L5 " + text + " begins with a number\n"; break;
      case 12: source += "?DOS?OS2L" + text + " for neither build\n"; break;
      case 13: source += "?OS2?OS2L" + text + "\n"; break;
      case 0: source += "?OS2L" + text + " %s\n"; break;
      case 1: source += "?DOSL" + text + "\\n\n"; break;
      case 2: source += "; about " + text + "\n"; break;
      case 3: source += "\n"; break;
      case 4: source += "A001B \\x1b[0m\nP0 " + text + "\n"; break;
      case 5:  // a comment cuts the message; its rest holds another
        source += "L" + text + " ;" + std::string(250, '.') + "L rest " + text + "\n";
        break;
      // The first CR is part of the message and the second belongs to the line end.
      case 6: source += "L" + text + " ends in a CR\r\r\n"; break;
      case 7: source += "L" + text + std::string(" zero\0byte\n", 11); break;
      // The 11 counts the zero byte and the line feed, so the text goes on past the zero byte.
      case 8: source += "; " + std::string(300, '-') + text + "\n"; break;
      default: source += "L" + text + " %d\\n\n"; break;
    }
  }
  return source;
}

// A random pairing of `references` with `translations` messages, in the
// order of both, some of it uncertain.
MessagePairing random_pairing(std::mt19937& random, std::size_t references,
                              std::size_t translations) {
  std::string steps;
  std::size_t i = 0;
  std::size_t j = 0;
  bool in_run = false;
  while (i < references || j < translations) {
    const unsigned choice = random() % 4;
    // Nothing is used up here, so the loop runs again and a step follows the bracket; no run can
    // be empty. Inside a run a draw of 3 opens nothing and falls through to the choices below.
    if (choice == 3 && !in_run) {
      steps += '[';
      in_run = true;
      continue;
    }
    if (i < references && j < translations && choice < 2) {
      steps += 'P';
      ++i;
      ++j;
    } else if (i < references && (choice == 2 || j == translations)) {
      // Also taken, whatever the draw, once the translation is used up. The branch after it is
      // thus reached only while translation messages remain, and neither index can pass its end.
      steps += 'M';
      ++i;
    } else {
      steps += 'E';
      ++j;
    }
    if (in_run && random() % 2 == 0) {
      steps += ']';
      in_run = false;
    }
  }
  // A run still open at the end has to be closed, since planted records runs only at the closing
  // bracket.
  if (in_run) steps += ']';
  return planted(steps);
}

// Whatever the sources and the pairing: each build reads the reference's
// messages in its order, and every line of the translation stays in the
// merged source, as it was or in a comment.
TEST(TranslationMergeEdgeTest, RandomSourcesAndPairingsKeepEveryLine) {
  // A fixed seed makes every run go through the same rounds, so a failure can be repeated.
  std::mt19937 random(20270104);
  for (int round = 0; round < 2000; ++round) {
    const std::string reference_text = random_source(random, "Ref");
    const std::string translation_text = random_source(random, "Tr");
    // Prints both sources with any failure of this round, including those raised inside the
    // helpers.
    SCOPED_TRACE("reference:\n" + reference_text + "translation:\n" + translation_text);
    const MergeSource reference = read_source(reference_text);
    const MergeSource translation = read_source(translation_text);
    std::array<MessagePairing, 2> pairings;
    for (int b = 0; b < 2; ++b) {
      // The builds are paired independently, so they often disagree about the same line and force
      // the merge to write a message apart for each build.
      pairings[b] = random_pairing(random, reference.builds[b].texts.size(),
                                   translation.builds[b].texts.size());
    }
    const std::string merged = merge_translation(reference, translation, pairings, "\n");
    const MergeSource back = read_source(merged);
    expect_messages_in_reference_order(reference, translation, pairings, back);
    // The merge's comments unfolded: a line of 252 characters goes on in the next.
    std::vector<std::string> unfolded;
    bool goes_on = false;
    for (const std::string& line : lines_of(back)) {
      if (goes_on) {
        unfolded.back() += line.substr(1);
      } else {
        unfolded.push_back(line);
      }
      // Only a merge comment, or the continuation of one, can go on, and only when it fills all
      // 252 characters. A long comment of the translator's own is left as it is.
      goes_on = line.rfind("; cvtool merge: ", 0) == 0 || (goes_on && line[0] == ';')
                    ? line.size() == 252
                    : false;
    }
    for (std::size_t at = 0; at < translation.line_count(); ++at) {
      const std::string line(translation.line(at));
      // A line is kept if it stands unchanged or if a merge comment ends with it. The end is
      // compared because the mark comes first and the original line follows it to the end of the
      // comment.
      const bool kept = std::any_of(unfolded.begin(), unfolded.end(), [&](const std::string& out) {
        return out == line || (out.rfind("; cvtool merge: ", 0) == 0 && out.size() >= line.size() &&
                               out.compare(out.size() - line.size(), line.size(), line) == 0);
      });
      // A count line may be rewritten with the new number and so match nothing. An empty optional
      // equals no index, so a build without a count line excuses no line.
      const bool count_line =
          translation.builds[0].count_line == at || translation.builds[1].count_line == at;
      EXPECT_TRUE(kept || count_line) << "lost: " << line << "\nmerged:\n" << merged;
    }
    // Stops at the first bad round, whose sources are printed, rather than repeating a similar
    // failure for the rounds that remain.
    if (HasFailure()) break;
  }
}

// A message of nearly a whole line leaves no room for a prefix: written
// for one build alone it is cut, and a comment says so and keeps it whole.
TEST(TranslationMergeEdgeTest, AMessageTooLongForAPrefixIsCutAndSaysSo) {
  const std::string longest(252, 'x');
  const MergeSource reference = read_source("L1\nL" + longest + "\n");
  const MergeSource translation = read_source("L1\nLEen\n");
  // The 32-bit build takes the long message as missing and drops Een, while the 16-bit build pairs
  // the two. Een is therefore kept for the 16-bit build alone and not marked as dropped.
  const std::array<MessagePairing, 2> pairings = {planted("ME"), planted("P")};
  const std::string merged = merge_translation(reference, translation, pairings, "\n");
  const std::string cut =
      "; cvtool merge: too long for a line of one build alone, cut to 247 characters from: ";
  // "?OS2L" takes 5 of the line's 252 characters and leaves 247 for the message. The comment above
  // it holds all 252: as many as fit behind the mark, then, after a semicolon, exactly as many as
  // the mark took up.
  EXPECT_EQ(merged,
            "L1\n"
            "; cvtool merge: new in the 32-bit build, untranslated (reference line 2)\n" +
                cut + std::string(252 - cut.size(), 'x') + "\n;" + std::string(cut.size(), 'x') +
                "\n?OS2L" + std::string(247, 'x') +
                "\n"
                "; cvtool merge: kept for the 16-bit build alone, on a line of its own: LEen\n"
                "?DOSLEen\n");
  const MergeSource back = read_source(merged);
  EXPECT_EQ(texts_of(back, 0), std::vector<std::string>{std::string(247, 'x')});
  EXPECT_EQ(texts_of(back, 1), std::vector<std::string>{"Een"});
}

// The semicolon in the second message is escaped because a bare one would begin a comment and cut
// the sequence short. The lengths 6 and 10 count the zero bytes, at which a plain literal would
// end. The line feed looked for is the escape in the message: the third message ends its source
// line like the others and still has none.
TEST(TranslationMergeEdgeTest, ShapesHoldDirectivesControlsAndLineEnd) {
  const MergeSource source =
      read_source("L3\nLCalling %s at %u\\n\nL\\x1b[1\\;33mHi\\x07\nLPlain\n");
  MessageShapes of_source;
  add_message_shapes(source, 0, of_source);
  const std::span<const MessageShape> shapes = of_source.shapes();
  ASSERT_EQ(shapes.size(), 3U);
  EXPECT_EQ(shapes[0].directives, std::string_view("%s\0%u\0", 6));
  EXPECT_EQ(shapes[0].controls, "");
  EXPECT_TRUE(shapes[0].line_feed);
  EXPECT_EQ(shapes[1].directives, "");
  // Each sequence followed by a zero byte, as check --reference reads them.
  EXPECT_EQ(shapes[1].controls, std::string_view("\x1b[1;33m\0\x07\0", 10));
  EXPECT_FALSE(shapes[1].line_feed);
  EXPECT_EQ(shapes[2], (MessageShape{"", "", false}));
}

// Only the result is checked; what the source holds after a failed read is left open, so callers
// should not build on it.
TEST(TranslationMergeEdgeTest, AReadErrorIsNoSource) {
  test_support::MemoryDisk disk("L1\nLOne\n", 4);
  MergeSource source;
  EXPECT_EQ(read_merge_source(disk, disk.file(), source), SourceReading::kReadError);
}

}  // namespace
}  // namespace cvtool

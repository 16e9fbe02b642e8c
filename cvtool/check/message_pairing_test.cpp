#include "cvtool/check/message_pairing.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace cvtool {
namespace {

// Shapes written as letters: each capital one shape, its small letter the
// same directives without the line feed (a message that lost it).
class Shapes {
 public:
  explicit Shapes(const std::string& letters) {
    for (const char letter : letters) {
      const char capital = static_cast<char>(letter & ~0x20);
      directives_.push_back(std::string("%") + capital + '\0');
    }
    for (std::size_t k = 0; k < letters.size(); ++k) {
      shapes_.push_back(MessageShape{directives_[k], {}, (letters[k] & 0x20) == 0});
    }
  }
  std::span<const MessageShape> get() const { return shapes_; }

 private:
  std::deque<std::string> directives_;  // stays where it is as it grows
  std::vector<MessageShape> shapes_;
};

// "0:0 -1 +1 [2:2 -3]": reference:translation pairs, a reference message
// missing, a translation message extra; an uncertain run in brackets, with
// its counts checked against its steps.
std::string render(const MessagePairing& pairing) {
  std::string out;
  std::size_t run = 0;
  for (std::size_t s = 0; s < pairing.steps.size(); ++s) {
    if (!out.empty()) out += ' ';
    const bool run_starts =
        run < pairing.uncertain.size() && pairing.uncertain[run].first_step == s;
    if (run_starts) out += '[';
    const PairStep& step = pairing.steps[s];
    switch (step.kind) {
      case PairKind::kPaired:
        out += std::to_string(step.reference) + ":" + std::to_string(step.translation);
        break;
      case PairKind::kMissing: out += "-" + std::to_string(step.reference); break;
      case PairKind::kExtra: out += "+" + std::to_string(step.translation); break;
    }
    if (run < pairing.uncertain.size() && pairing.uncertain[run].last_step == s) {
      const UncertainRun& r = pairing.uncertain[run];
      std::size_t missing = 0;
      std::size_t extra = 0;
      for (std::size_t k = r.first_step; k <= r.last_step; ++k) {
        missing += pairing.steps[k].kind == PairKind::kMissing;
        extra += pairing.steps[k].kind == PairKind::kExtra;
      }
      EXPECT_EQ(r.missing, missing);
      EXPECT_EQ(r.extra, extra);
      out += ']';
      ++run;
    }
  }
  return out;
}

std::string pair(const std::string& reference, const std::string& translation) {
  const Shapes a(reference);
  const Shapes b(translation);
  return render(pair_messages(a.get(), b.get()));
}

TEST(MessagePairingTest, LossesAdditionsAndChangesEachWhereTheyStand) {
  const struct {
    const char* name;
    const char* reference;
    const char* translation;
    const char* pairing;
  } cases[] = {
      {"nothing moved", "PQRS", "PQRS", "0:0 1:1 2:2 3:3"},
      {"lost", "PQRS", "PRS", "0:0 -1 2:1 3:2"},
      {"gained", "PRS", "PQRS", "0:0 +1 1:2 2:3"},
      {"lost at the start", "PQR", "QR", "-0 1:0 2:1"},
      {"lost at the end", "PQR", "PQ", "0:0 1:1 -2"},
      {"extra at the start", "QR", "PQR", "+0 0:1 1:2"},
      {"extra at the end", "PQ", "PQR", "0:0 1:1 +2"},
      {"several apart", "PQRSTU", "PRSU", "0:0 -1 2:1 3:2 -4 5:3"},
      {"side by side", "PQRST", "PST", "0:0 -1 -2 3:1 4:2"},
      {"lost and added apart", "PQRSTU", "PRSTVU", "0:0 -1 2:1 3:2 4:3 +4 5:5"},
      {"all lost", "PQ", "", "-0 -1"},
      {"all extra", "", "PQ", "+0 +1"},
      // A message that changed stays paired with the one it stands for.
      {"changed in place", "PQR", "PqR", "0:0 1:1 2:2"},
      {"changed to another's shape", "PQR", "PPR", "0:0 1:1 2:2"},
      {"changed next to a loss", "PQRS", "PrS", "0:0 -1 2:1 3:2"},
      {"changed beside a gain", "PRS", "PQrS", "0:0 +1 1:2 2:3"},
      // The first of alternating shapes lost, or one added before them.
      {"alternating, first lost", "PQPQP", "QPQP", "-0 1:0 2:1 3:2 4:3"},
      {"alternating, one added first", "QPQP", "PQPQP", "+0 0:1 1:2 2:3 3:4"},
      // Look-alikes: which of them is lost or added cannot be told, and
      // nothing outside them is uncertain.
      {"a look-alike lost", "PQQQR", "PQQR", "0:0 [1:1 2:2 -3] 4:3"},
      {"a look-alike added", "PQQR", "PQQQR", "0:0 [1:1 2:2 +3] 3:4"},
      {"look-alikes at the start", "QQR", "QR", "[0:0 -1] 2:1"},
      {"look-alikes at the end", "PQQ", "PQ", "0:0 [1:1 -2]"},
      {"a look-alike lost, a change after them", "PQQRS", "PQrS", "0:0 [1:1 -2] 3:2 4:3"},
      {"two runs apart", "PQQRTUSS", "PQRTUSSS", "0:0 [1:1 -2] 3:2 4:3 5:4 [6:5 7:6 +7]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pair(c.reference, c.translation), c.pairing);
  }
}

// 1000 messages of distinct shapes with losses and additions far apart:
// each is found where it was made; unchanged files and one message changed
// among look-alikes cost no alignment of the whole file.
TEST(MessagePairingTest, LargeFiles) {
  std::vector<std::string> directives;
  for (int k = 0; k < 1200; ++k) directives.push_back("%" + std::to_string(k) + 'd' + '\0');
  std::vector<MessageShape> reference;
  for (int k = 0; k < 1000; ++k) reference.push_back(MessageShape{directives[k], {}, true});
  std::vector<MessageShape> translation;
  std::string expected;
  std::size_t j = 0;
  const auto add = [&](const std::string& step) {
    expected += (expected.empty() ? "" : " ") + step;
  };
  for (std::size_t i = 0; i < reference.size(); ++i) {
    if (i == 0 || i == 300 || i == 301 || i == 999) {
      add("-" + std::to_string(i));
      continue;
    }
    if (i == 500 || i == 998) {
      translation.push_back(MessageShape{directives[1000 + i / 100], {}, true});
      add("+" + std::to_string(j++));
    }
    translation.push_back(reference[i]);
    add(std::to_string(i) + ":" + std::to_string(j++));
  }
  EXPECT_EQ(render(pair_messages(reference, translation)), expected);

  // Nothing moved in look-alikes, or one of them changed in place: every
  // message keeps its partner, and nothing is uncertain. (What it costs is
  // the benchmark's to measure.)
  const std::vector<MessageShape> alike(1000, MessageShape{directives[0], {}, true});
  std::vector<MessageShape> one_changed = alike;
  const std::vector<MessageShape>* const translations[] = {&alike, &one_changed};
  one_changed[500].line_feed = false;
  for (const std::vector<MessageShape>* changed : translations) {
    const MessagePairing pairing = pair_messages(alike, *changed);
    ASSERT_EQ(pairing.steps.size(), 1000u);
    ASSERT_TRUE(pairing.uncertain.empty());
  }
}

// Sources no compiler takes may hold far more messages than a compiled file:
// a loss among 200,000 look-alikes is aligned over a bounded stretch, and
// named uncertain there, at no cost the size of both files squared.
TEST(MessagePairingTest, FilesBeyondAnyCompiledOne) {
  const std::string directives;
  const std::vector<MessageShape> reference(200000, MessageShape{directives, {}, true});
  const std::vector<MessageShape> translation(reference.begin() + 1, reference.end());
  const MessagePairing pairing = pair_messages(reference, translation);
  ASSERT_EQ(pairing.steps.size(), reference.size());
  ASSERT_EQ(pairing.uncertain.size(), 1u);
  EXPECT_EQ(pairing.uncertain[0].missing, 1u);
  EXPECT_EQ(pairing.uncertain[0].extra, 0u);
  EXPECT_EQ(pairing.uncertain[0].last_step, reference.size() - 1);

  // Unlike messages, all of them changed: paired place by place.
  std::vector<std::string> written;
  for (int k = 0; k < 3000; ++k) written.push_back("%" + std::to_string(k) + "d" + '\0');
  std::vector<MessageShape> a;
  std::vector<MessageShape> b;
  for (int k = 0; k < 1500; ++k) a.push_back(MessageShape{written[k], {}, true});
  for (int k = 1500; k < 3000; ++k) b.push_back(MessageShape{written[k], {}, true});
  b.pop_back();
  const MessagePairing changed = pair_messages(a, b);
  ASSERT_EQ(changed.steps.size(), a.size());
  EXPECT_EQ(changed.steps.back().kind, PairKind::kMissing);
  ASSERT_EQ(changed.uncertain.size(), 1u);
  EXPECT_EQ(changed.uncertain[0].first_step, 0u);
}

TEST(MessagePairingTest, ShapesOfMessages) {
  MessageShapes shapes;
  shapes.add("Calling %s at %-5d\n");
  for (int k = 0; k < 100; ++k) shapes.add("\x1b[1;33mBye\a");  // moves the characters
  shapes.add("");
  ASSERT_EQ(shapes.shapes().size(), 102u);
  const MessageShape& first = shapes.shapes()[0];
  EXPECT_EQ(first.directives, std::string_view("%s\0%-5d\0", 8));
  EXPECT_EQ(first.controls, "");
  EXPECT_TRUE(first.line_feed);
  EXPECT_EQ(shapes.shapes()[100].directives, "");
  EXPECT_EQ(shapes.shapes()[100].controls, std::string_view("\x1b[1;33m\0\a\0", 10));
  EXPECT_FALSE(shapes.shapes()[100].line_feed);
  EXPECT_EQ(shapes.shapes()[101], MessageShape{});
}

}  // namespace
}  // namespace cvtool

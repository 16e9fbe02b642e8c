// The pairing of a translation's messages with the reference's, on shapes
// that stand once each: the input plants losses and additions in a copy of
// the reference, and the pairing must find exactly those, with no run it
// calls uncertain. A loss and an addition near each other could as well be
// one message changed, so runs of the two kinds stand apart by more kept
// messages than both hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cvtool/check/message_pairing.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using cvtool::MessagePairing;
using cvtool::MessageShape;
using cvtool::PairKind;
using cvtool::PairStep;
using fuzz_support::check;

// Shape `k`, unlike every other: its own directives, and a line end and
// control sequences that vary, as a file's do.
struct ShapeStore {
  std::vector<std::string> directives;
  std::vector<MessageShape> shapes;

  void make(std::size_t count) {
    directives.clear();
    for (std::size_t k = 0; k < count; ++k) {
      std::string written = k % 4 == 0 ? std::string("%s", 2) + '\0' : std::string();
      written += "%" + std::to_string(k) + "d" + '\0';
      directives.push_back(written);
    }
    shapes.clear();
    for (std::size_t k = 0; k < count; ++k) {
      shapes.push_back(MessageShape{
          directives[k], k % 5 == 0 ? std::string_view("\x1b[0m\0", 5) : "", k % 3 != 0});
    }
  }
};

ShapeStore store;

// Messages a run of losses or of additions holds at most.
constexpr std::size_t kMostInRun = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte: how many reference messages (up to 255); then per
  // byte one edit: the low bits how many messages to keep before it, bit 6
  // a loss or an addition, bit 7 two of them.
  const std::size_t reference_count = data[0];
  store.make(reference_count + 2 * size);
  const std::vector<MessageShape> reference(store.shapes.begin(),
                                            store.shapes.begin() + reference_count);
  std::vector<MessageShape> translation;
  std::vector<PairStep> planted;
  std::size_t next_new = reference_count;  // the next shape no file holds yet
  std::size_t i = 0;
  int run_kind = -1;           // of the run of edits of one kind
  std::size_t run_size = 0;    // messages lost or added in it
  std::size_t kept_since = 0;  // messages kept since its last edit
  const auto keep = [&] {
    planted.push_back({PairKind::kPaired, i, translation.size()});
    translation.push_back(reference[i++]);
    ++kept_since;
  };
  for (std::size_t at = 1; at < size; ++at) {
    const std::uint8_t edit = data[at];
    for (std::size_t k = edit & 0x1F; k > 0 && i < reference.size(); --k) keep();
    const int kind = (edit >> 6) & 1;
    const std::size_t count = edit & 0x80 ? 2 : 1;
    if (kind != run_kind) {
      // A run of the other kind ends: the kept messages after it outnumber
      // what it and the new run can hold together.
      if (run_kind >= 0) {
        while (kept_since <= run_size + kMostInRun && i < reference.size()) keep();
        if (kept_since <= run_size + kMostInRun) break;
      }
      run_kind = kind;
      run_size = 0;
    }
    if (run_size + count > kMostInRun) continue;
    if (kind == 0) {
      if (i + count > reference.size()) break;
      for (std::size_t k = 0; k < count; ++k) {
        planted.push_back({PairKind::kMissing, i++, translation.size()});
      }
    } else {
      for (std::size_t k = 0; k < count; ++k) {
        planted.push_back({PairKind::kExtra, i, translation.size()});
        translation.push_back(store.shapes[next_new++]);
      }
    }
    run_size += count;
    kept_since = 0;
  }
  while (i < reference.size()) keep();

  const MessagePairing pairing = cvtool::pair_messages(reference, translation);
  check(pairing.uncertain.empty(), "an uncertain run among shapes that stand once");
  check(pairing.steps.size() == planted.size(), "not every message paired once");
  for (std::size_t s = 0; s < planted.size(); ++s) {
    const PairStep& found = pairing.steps[s];
    const PairStep& made = planted[s];
    if (found.kind != made.kind || found.reference != made.reference ||
        found.translation != made.translation) {
      std::fprintf(stderr, "step %zu: found %d %zu %zu, planted %d %zu %zu\n", s,
                   static_cast<int>(found.kind), found.reference, found.translation,
                   static_cast<int>(made.kind), made.reference, made.translation);
      check(false, "the pairing differs from the planted one");
    }
  }
  return 0;
}

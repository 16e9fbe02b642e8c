#include "cvtool/check/message_pairing.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "cvtool/check/control_sequences.h"
#include "cvtool/check/printf_directives.h"

namespace cvtool {

void MessageShapes::add(std::string_view text) {
  const char* const directives_were = directives_.data();
  const char* const controls_were = controls_.data();
  Place place{directives_.size(), 0, controls_.size(), 0};
  append_directive_signature(directives_, text);
  append_control_signature(controls_, text);
  place.directives_size = directives_.size() - place.directives_start;
  place.controls_size = controls_.size() - place.controls_start;
  places_.push_back(place);
  shapes_.push_back({{}, {}, !text.empty() && text.back() == '\n'});
  // Characters that moved take every shape's view with them.
  const bool moved = directives_.data() != directives_were || controls_.data() != controls_were;
  point_into(moved ? 0 : shapes_.size() - 1);
}

void MessageShapes::clear() {
  directives_.clear();
  controls_.clear();
  places_.clear();
  shapes_.clear();
}

void MessageShapes::point_into(std::size_t from) {
  const std::string_view directives = directives_;
  const std::string_view controls = controls_;
  for (std::size_t k = from; k < shapes_.size(); ++k) {
    const Place& place = places_[k];
    shapes_[k].directives = directives.substr(place.directives_start, place.directives_size);
    shapes_[k].controls = controls.substr(place.controls_start, place.controls_size);
  }
}

namespace {

// What a pair is worth. Two messages of one shape are worth more than any
// two pairs of unlike messages, so a lost message is never taken for a row
// of changed ones.
constexpr std::int32_t kEqualShape = 64;
// What a lost or added message costs. A message lost and another added
// near it cost more than two messages changed in place: a translator
// retypes a directive far more often than they lose one message and add
// another, and a shape met twice may be that of another message.
constexpr std::int32_t kLostOrAdded = 24;

// Stretches of fewer cells than this are aligned as they are: the
// alignment weighs every choice. Larger ones are first split at shapes that
// stand once in each file, so that the cost stays near the size of what
// changed.
constexpr std::size_t kAlignedWhole = 128 * 128;

// The most cells a stretch is aligned over: more than a compiled file's
// 1000 messages against as many can ask for. A larger stretch, which only
// sources no compiler takes can give, is paired place by place and called
// uncertain as a whole where it loses or adds.
constexpr std::size_t kMostAlignedCells = 1200 * 1200;

// Unlike shapes: the more of a shape they share, the more likely one is the
// other's translation. Always less than half of kEqualShape.
std::int32_t unlike_score(const MessageShape& a, const MessageShape& b) {
  std::int32_t score = 1;
  if (a.line_feed == b.line_feed) score += 2;
  if (a.controls == b.controls) score += 2;
  if (a.directives == b.directives) {
    score += 12;
  } else {
    const auto count = [](std::string_view directives) {
      return std::count(directives.begin(), directives.end(), '\0');
    };
    if (count(a.directives) == count(b.directives)) score += 4;
    // Directives that agree from the first on: a lost or retyped one late
    // in a message leaves the rest alike.
    std::size_t same = 0;
    std::size_t at = 0;
    while (same < 4 && at < a.directives.size() && at < b.directives.size()) {
      const std::size_t end = a.directives.find('\0', at);
      if (end == std::string_view::npos ||
          a.directives.substr(at, end - at + 1) != b.directives.substr(at, end - at + 1)) {
        break;
      }
      ++same;
      at = end + 1;
    }
    score += static_cast<std::int32_t>(same);
  }
  return score;
}

// Each distinct shape as a number, so that shapes compare at the cost of an
// integer.
struct ShapeIds {
  std::vector<std::uint32_t> reference;
  std::vector<std::uint32_t> translation;
  std::vector<MessageShape> shapes;  // by id
};

ShapeIds number_shapes(std::span<const MessageShape> reference,
                       std::span<const MessageShape> translation) {
  ShapeIds ids;
  std::map<std::tuple<std::string_view, std::string_view, bool>, std::uint32_t> known;
  const auto id_of = [&](const MessageShape& shape) {
    const auto [place, added] =
        known.try_emplace({shape.directives, shape.controls, shape.line_feed},
                          static_cast<std::uint32_t>(ids.shapes.size()));
    if (added) ids.shapes.push_back(shape);
    return place->second;
  };
  for (const MessageShape& shape : reference) ids.reference.push_back(id_of(shape));
  for (const MessageShape& shape : translation) ids.translation.push_back(id_of(shape));
  return ids;
}

// A stretch of both files: reference messages [r0, r1), translation
// messages [t0, t1).
struct Region {
  std::size_t r0, r1, t0, t1;
};

// A pair of messages of equal shape taken as partners before any alignment.
struct Fixed {
  std::size_t reference;
  std::size_t translation;
};

// Finds the pairs that need no alignment within reference [r0, r1) and
// translation [t0, t1): the common start and end, then shapes that stand
// once in each (as patience diff anchors lines), in order, and the same
// again between them. What stays between the pairs found is aligned.
class Anchoring {
 public:
  explicit Anchoring(const ShapeIds& ids)
      : ids_(ids), seen_in_reference_(ids.shapes.size()), seen_in_translation_(ids.shapes.size()) {}

  // Finds them all, in the order of both files. A stretch waits on a list
  // of its own rather than the stack: a file of many messages may be split
  // many times over.
  void split(std::size_t r0, std::size_t r1, std::size_t t0, std::size_t t1) {
    std::vector<Region> waiting{{r0, r1, t0, t1}};
    while (!waiting.empty()) {
      Region region = waiting.back();
      waiting.pop_back();
      split_once(region, waiting);
    }
    std::sort(fixed.begin(), fixed.end(),
              [](const Fixed& a, const Fixed& b) { return a.reference < b.reference; });
  }

  std::vector<Fixed> fixed;

 private:
  // Takes the common start and end of `region`, and in a large one the
  // shapes that stand once; the stretches between them go on `waiting`.
  void split_once(Region region, std::vector<Region>& waiting) {
    const std::vector<std::uint32_t>& ref = ids_.reference;
    const std::vector<std::uint32_t>& tr = ids_.translation;
    auto& [r0, r1, t0, t1] = region;
    while (r0 < r1 && t0 < t1 && ref[r0] == tr[t0]) fixed.push_back({r0++, t0++});
    while (r0 < r1 && t0 < t1 && ref[r1 - 1] == tr[t1 - 1]) fixed.push_back({--r1, --t1});
    if (r0 == r1 || t0 == t1 || (r1 - r0) * (t1 - t0) <= kAlignedWhole) return;
    const std::vector<Fixed> anchors = unique_anchors(r0, r1, t0, t1);
    if (anchors.empty()) return;
    std::size_t r = r0;
    std::size_t t = t0;
    for (const Fixed& anchor : anchors) {
      waiting.push_back({r, anchor.reference, t, anchor.translation});
      fixed.push_back(anchor);
      r = anchor.reference + 1;
      t = anchor.translation + 1;
    }
    waiting.push_back({r, r1, t, t1});
  }

  // The pairs of shapes that stand once in each side, the longest chain of
  // them that keeps both orders.
  std::vector<Fixed> unique_anchors(std::size_t r0, std::size_t r1, std::size_t t0,
                                    std::size_t t1) {
    const std::vector<std::uint32_t>& ref = ids_.reference;
    const std::vector<std::uint32_t>& tr = ids_.translation;
    // Counts of each shape in the stretch, and where it stands; reset after.
    for (std::size_t i = r0; i < r1; ++i) ++seen_in_reference_[ref[i]].count;
    for (std::size_t j = t0; j < t1; ++j) {
      seen_in_translation_[tr[j]].count++;
      seen_in_translation_[tr[j]].at = j;
    }
    std::vector<Fixed> candidates;
    for (std::size_t i = r0; i < r1; ++i) {
      const Seen& in_translation = seen_in_translation_[ref[i]];
      if (seen_in_reference_[ref[i]].count == 1 && in_translation.count == 1) {
        candidates.push_back({i, in_translation.at});
      }
    }
    for (std::size_t i = r0; i < r1; ++i) seen_in_reference_[ref[i]] = {};
    for (std::size_t j = t0; j < t1; ++j) seen_in_translation_[tr[j]] = {};
    return longest_increasing_chain(candidates);
  }

  // Of `candidates`, in reference order, the longest chain whose
  // translation places rise too (patience sorting).
  static std::vector<Fixed> longest_increasing_chain(const std::vector<Fixed>& candidates) {
    std::vector<std::size_t> pile_tops;  // index in candidates of each pile's top
    std::vector<std::size_t> below(candidates.size());
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      const auto pile = std::lower_bound(
          pile_tops.begin(), pile_tops.end(), k, [&](std::size_t top, std::size_t item) {
            return candidates[top].translation < candidates[item].translation;
          });
      below[k] = pile == pile_tops.begin() ? candidates.size() : *(pile - 1);
      if (pile == pile_tops.end()) {
        pile_tops.push_back(k);
      } else {
        *pile = k;
      }
    }
    std::vector<Fixed> chain;
    if (pile_tops.empty()) return chain;
    for (std::size_t k = pile_tops.back(); k < candidates.size(); k = below[k]) {
      chain.push_back(candidates[k]);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

  struct Seen {
    std::size_t count = 0;
    std::size_t at = 0;
  };
  const ShapeIds& ids_;
  std::vector<Seen> seen_in_reference_;
  std::vector<Seen> seen_in_translation_;
};

// The best alignment of one region by dynamic programming, and where it is
// not the only best one.
class RegionAlignment {
 public:
  RegionAlignment(const ShapeIds& ids, const Region& region)
      : ids_(ids), region_(region), rows_(region.r1 - region.r0), columns_(region.t1 - region.t0) {}

  void align(MessagePairing& pairing) {
    if (rows_ == 0 || columns_ == 0) {
      // One side alone: no choice to make.
      for (std::size_t i = region_.r0; i < region_.r1; ++i) {
        pairing.steps.push_back({PairKind::kMissing, i, region_.t1});
      }
      for (std::size_t j = region_.t0; j < region_.t1; ++j) {
        pairing.steps.push_back({PairKind::kExtra, region_.r1, j});
      }
      return;
    }
    if ((rows_ + 1) * (columns_ + 1) > kMostAlignedCells) {
      pair_by_place(pairing);
      return;
    }
    fill_scores();
    const std::size_t first_step = pairing.steps.size();
    std::vector<std::size_t> step_start;  // each step's antidiagonal, in step order
    // Forward along one best path: a pair where one is best, else a lost
    // message, else an added one, so that a loss stands as late as it can.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < rows_ || j < columns_) {
      step_start.push_back(i + j);
      const std::int32_t here = after(i, j);
      if (i < rows_ && j < columns_ && pair_score(i, j) + after(i + 1, j + 1) == here) {
        pairing.steps.push_back({PairKind::kPaired, region_.r0 + i, region_.t0 + j});
        ++i;
        ++j;
      } else if (i < rows_ && after(i + 1, j) - kLostOrAdded == here) {
        pairing.steps.push_back({PairKind::kMissing, region_.r0 + i, region_.t0 + j});
        ++i;
      } else {
        pairing.steps.push_back({PairKind::kExtra, region_.r0 + i, region_.t0 + j});
        ++j;
      }
    }
    mark_uncertain(pairing, first_step, step_start);
  }

 private:
  void pair_by_place(MessagePairing& pairing) const {
    const std::size_t first_step = pairing.steps.size();
    const std::size_t common = std::min(rows_, columns_);
    for (std::size_t k = 0; k < common; ++k) {
      pairing.steps.push_back({PairKind::kPaired, region_.r0 + k, region_.t0 + k});
    }
    for (std::size_t i = common; i < rows_; ++i) {
      pairing.steps.push_back({PairKind::kMissing, region_.r0 + i, region_.t1});
    }
    for (std::size_t j = common; j < columns_; ++j) {
      pairing.steps.push_back({PairKind::kExtra, region_.r1, region_.t0 + j});
    }
    if (rows_ != columns_) {
      pairing.uncertain.push_back(
          {first_step, pairing.steps.size() - 1, rows_ - common, columns_ - common});
    }
  }

  std::int32_t pair_score(std::size_t i, std::size_t j) const {
    const std::uint32_t a = ids_.reference[region_.r0 + i];
    const std::uint32_t b = ids_.translation[region_.t0 + j];
    return a == b ? kEqualShape : unlike_score(ids_.shapes[a], ids_.shapes[b]);
  }
  std::int32_t& before(std::size_t i, std::size_t j) { return before_[i * (columns_ + 1) + j]; }
  std::int32_t& after(std::size_t i, std::size_t j) { return after_[i * (columns_ + 1) + j]; }

  // The best score of every prefix and of every suffix of the region.
  void fill_scores() {
    const std::size_t cells = (rows_ + 1) * (columns_ + 1);
    before_.assign(cells, 0);
    after_.assign(cells, 0);
    const auto lost = [](std::size_t count) {
      return -static_cast<std::int32_t>(count) * kLostOrAdded;
    };
    for (std::size_t i = 0; i <= rows_; ++i) {
      before(i, 0) = lost(i);
      after(i, columns_) = lost(rows_ - i);
    }
    for (std::size_t j = 0; j <= columns_; ++j) {
      before(0, j) = lost(j);
      after(rows_, j) = lost(columns_ - j);
    }
    for (std::size_t i = 1; i <= rows_; ++i) {
      for (std::size_t j = 1; j <= columns_; ++j) {
        before(i, j) = std::max({before(i - 1, j) - kLostOrAdded, before(i, j - 1) - kLostOrAdded,
                                 before(i - 1, j - 1) + pair_score(i - 1, j - 1)});
      }
    }
    for (std::size_t i = rows_; i-- > 0;) {
      for (std::size_t j = columns_; j-- > 0;) {
        after(i, j) = std::max({after(i + 1, j) - kLostOrAdded, after(i, j + 1) - kLostOrAdded,
                                after(i + 1, j + 1) + pair_score(i, j)});
      }
    }
  }

  // Every best path passes each antidiagonal once, at a cell or halfway
  // along a pair. Where only one best path passes, all agree; a stretch of
  // antidiagonals that several pass is a run whose pairing cannot be told.
  void mark_uncertain(MessagePairing& pairing, std::size_t first_step,
                      const std::vector<std::size_t>& step_start) {
    const std::int32_t best = after(0, 0);
    const std::size_t diagonals = rows_ + columns_ + 1;
    std::vector<std::uint32_t> passing(diagonals, 0);
    for (std::size_t i = 0; i <= rows_; ++i) {
      for (std::size_t j = 0; j <= columns_; ++j) {
        const std::int32_t to_here = before(i, j);
        if (to_here + after(i, j) == best) ++passing[i + j];
        if (i < rows_ && j < columns_ && to_here + pair_score(i, j) + after(i + 1, j + 1) == best) {
          ++passing[i + j + 1];
        }
      }
    }
    const std::size_t steps = pairing.steps.size() - first_step;
    std::size_t k = 0;
    while (k < diagonals) {
      if (passing[k] < 2) {
        ++k;
        continue;
      }
      const std::size_t from = k - 1;  // antidiagonal 0 is passed by every path
      while (k < diagonals && passing[k] >= 2) ++k;
      const std::size_t to = k;  // passed by one path, or the end
      // The steps of the chosen path between the two.
      std::size_t first = steps;
      std::size_t last = 0;
      UncertainRun run{0, 0, 0, 0};
      for (std::size_t s = 0; s < steps; ++s) {
        const PairStep& step = pairing.steps[first_step + s];
        const std::size_t end = step_start[s] + (step.kind == PairKind::kPaired ? 2 : 1);
        if (step_start[s] < from || end > to) continue;
        first = std::min(first, s);
        last = s;
        if (step.kind == PairKind::kMissing) ++run.missing;
        if (step.kind == PairKind::kExtra) ++run.extra;
      }
      if (first <= last && run.missing + run.extra > 0) {
        run.first_step = first_step + first;
        run.last_step = first_step + last;
        pairing.uncertain.push_back(run);
      }
    }
  }

  const ShapeIds& ids_;
  Region region_;
  std::size_t rows_;
  std::size_t columns_;
  std::vector<std::int32_t> before_;
  std::vector<std::int32_t> after_;
};

// The stretches between the fixed pairs kept, each with its alignment, in
// order. A lost or added message beside fixed pairs of its own shape could
// be any of them: those pairs are let go into its stretch, which is aligned
// again (as one with the stretch before it when it reaches it), until each
// stretch holds every look-alike of what it loses or adds beside it, and
// its alignment tells where the losses cannot be placed.
class Stretches {
 public:
  Stretches(const ShapeIds& ids, const std::vector<Fixed>& fixed)
      : ids_(ids), fixed_(fixed), mark_(ids.shapes.size(), 0) {}

  void settle() {
    // The gap before fixed pair k, for every k and the end.
    for (std::size_t k = 0; k <= fixed_.size(); ++k) {
      if (!settled_.empty() && k <= settled_.back().end) continue;  // inside it
      Stretch stretch{k, k, {}};
      if (cells(stretch) == 1) continue;  // two fixed pairs side by side
      grow(stretch);
      settled_.push_back(std::move(stretch));
    }
  }

  // Every step of both files, the fixed pairs kept between the stretches.
  MessagePairing steps() const {
    MessagePairing pairing;
    pairing.steps.reserve(ids_.reference.size() + ids_.translation.size());
    std::size_t next = 0;  // the next fixed pair not yet passed
    const auto pairs_up_to = [&](std::size_t end) {
      for (; next < end; ++next) {
        pairing.steps.push_back(
            {PairKind::kPaired, fixed_[next].reference, fixed_[next].translation});
      }
    };
    for (const Stretch& stretch : settled_) {
      pairs_up_to(stretch.begin);
      next = stretch.end;  // the pairs let go are in its alignment
      const std::size_t offset = pairing.steps.size();
      pairing.steps.insert(pairing.steps.end(), stretch.aligned.steps.begin(),
                           stretch.aligned.steps.end());
      for (UncertainRun run : stretch.aligned.uncertain) {
        run.first_step += offset;
        run.last_step += offset;
        pairing.uncertain.push_back(run);
      }
    }
    pairs_up_to(fixed_.size());
    return pairing;
  }

 private:
  // Fixed pairs [begin, end) let go into it; it runs from after fixed pair
  // begin - 1 (or the start) to before fixed pair end (or the end).
  struct Stretch {
    std::size_t begin;
    std::size_t end;
    MessagePairing aligned;
  };

  Region region_of(const Stretch& stretch) const {
    const bool at_start = stretch.begin == 0;
    const bool at_end = stretch.end == fixed_.size();
    return Region{at_start ? 0 : fixed_[stretch.begin - 1].reference + 1,
                  at_end ? ids_.reference.size() : fixed_[stretch.end].reference,
                  at_start ? 0 : fixed_[stretch.begin - 1].translation + 1,
                  at_end ? ids_.translation.size() : fixed_[stretch.end].translation};
  }

  std::size_t cells(const Stretch& stretch) const {
    const Region region = region_of(stretch);
    return (region.r1 - region.r0 + 1) * (region.t1 - region.t0 + 1);
  }

  // Aligns `stretch`; lets go the fixed pairs on either side that hold the
  // shape of a message it loses or adds, and aligns it again, while it
  // stays within what is aligned at all.
  void grow(Stretch& stretch) {
    for (;;) {
      stretch.aligned = MessagePairing{};
      RegionAlignment(ids_, region_of(stretch)).align(stretch.aligned);
      ++stamp_;
      for (const PairStep& step : stretch.aligned.steps) {
        if (step.kind == PairKind::kMissing) mark_[ids_.reference[step.reference]] = stamp_;
        if (step.kind == PairKind::kExtra) mark_[ids_.translation[step.translation]] = stamp_;
      }
      const auto look_alike = [&](std::size_t k) {
        return mark_[ids_.reference[fixed_[k].reference]] == stamp_ &&
               cells(stretch) < kMostAlignedCells;
      };
      bool grew = false;
      while (stretch.begin > 0 && look_alike(stretch.begin - 1)) {
        --stretch.begin;
        grew = true;
        // It reaches the stretch before it: the two are one.
        if (!settled_.empty() && settled_.back().end == stretch.begin) {
          stretch.begin = settled_.back().begin;
          settled_.pop_back();
        }
      }
      while (stretch.end < fixed_.size() && look_alike(stretch.end)) {
        ++stretch.end;
        grew = true;
      }
      if (!grew) return;
    }
  }

  const ShapeIds& ids_;
  const std::vector<Fixed>& fixed_;
  std::vector<std::size_t> mark_;
  std::size_t stamp_ = 0;
  std::vector<Stretch> settled_;  // in order
};

}  // namespace

MessagePairing pair_messages(std::span<const MessageShape> reference,
                             std::span<const MessageShape> translation) {
  const ShapeIds ids = number_shapes(reference, translation);
  Anchoring anchoring(ids);
  anchoring.split(0, reference.size(), 0, translation.size());
  Stretches stretches(ids, anchoring.fixed);
  stretches.settle();
  return stretches.steps();
}

}  // namespace cvtool

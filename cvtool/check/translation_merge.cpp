#include "cvtool/check/translation_merge.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "build/build_variants.h"
#include "compiler/escape_decoder.h"
#include "compiler/escape_encoder.h"
#include "compiler/source_grammar.h"
#include "cvtool/check/build_names.h"
#include "platform/text_reader.h"

namespace cvtool {

using build_variants::kBuilds;

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr unsigned kBothBuilds = 3;
constexpr unsigned build_bit(int build) { return 1U << build; }

// The longest line the merge writes of its own: it reaches the compilers as
// one piece, so no rest of it is ever read as a line of its own.
constexpr std::size_t kWrittenLineRoom = compiler::kSourceLineRoom - 1;

constexpr char kMark[] = "; cvtool merge: ";

// "?OS2": the prefix that keeps a line for `build` alone.
std::string platform_prefix(int build) { return std::string("?") + kBuilds[build]->platform_name; }

// Where the messages of one build of a source stand, line by line.
struct LineMessages {
  std::vector<std::size_t> first;  // the first message on each line; kNone for none
  std::vector<std::size_t> count;  // how many messages each line holds
};

struct SourceMap {
  LineMessages builds[2];
  // The builds in which each line holds a message or declares the count.
  std::vector<unsigned> active;
  std::vector<unsigned> counts;  // the builds whose count line each line is
};

SourceMap map_source(const MergeSource& source) {
  SourceMap map;
  const std::size_t lines = source.line_count();
  map.active.assign(lines, 0);
  map.counts.assign(lines, 0);
  for (int b = 0; b < 2; ++b) {
    LineMessages& on_line = map.builds[b];
    on_line.first.assign(lines, kNone);
    on_line.count.assign(lines, 0);
    const std::vector<std::size_t>& places = source.builds[b].message_lines;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const std::size_t line = places[i];
      if (on_line.first[line] == kNone) on_line.first[line] = i;
      ++on_line.count[line];
      map.active[line] |= build_bit(b);
    }
    if (const auto count_line = source.builds[b].count_line) {
      map.active[*count_line] |= build_bit(b);
      map.counts[*count_line] |= build_bit(b);
    }
  }
  return map;
}

// The line of `line_text`, an 'L' count line, with its number set to
// `count`; nothing when the number is not written plainly at its start.
std::optional<std::string> with_count(std::string_view line_text, std::int64_t count) {
  if (line_text.size() > kWrittenLineRoom) return std::nullopt;  // its count may lie in a rest
  std::size_t at = 0;
  while (at < line_text.size() && line_text[at] == '?') at += 1 + compiler::kPlatformNameLength;
  if (at >= line_text.size() || line_text[at] != 'L') return std::nullopt;
  ++at;
  while (at < line_text.size() && std::strchr(" \t\v\f\r", line_text[at]) != nullptr) ++at;
  const std::size_t number = at;
  if (at < line_text.size() && (line_text[at] == '+' || line_text[at] == '-')) ++at;
  const std::size_t digits = at;
  while (at < line_text.size() && line_text[at] >= '0' && line_text[at] <= '9') ++at;
  if (at == digits) return std::nullopt;
  // An escape behind the digits may decode to one more.
  if (at < line_text.size() && line_text[at] == '\\') return std::nullopt;
  return std::string(line_text.substr(0, number)) + std::to_string(count) +
         std::string(line_text.substr(at));
}

// One thing the merge writes in the reference's order.
struct Emission {
  enum class Kind {
    kKept,     // translation line `line` as written
    kNew,      // reference line `line` as written, marked as new
    kOneBuild  // `text`, a message of build `build` alone, on a line of its own
  };
  Kind kind;
  std::size_t line = kNone;        // kKept, kNew; for kOneBuild the translation line it comes from
  std::size_t reference_line = 0;  // the reference line it stands for
  int build = 0;
  std::string_view text;      // in the source it comes from
  bool untranslated = false;  // kOneBuild taken from the reference
  // A message taken from the reference: the translation line it goes
  // before, behind whatever was dropped there; kNone for anywhere.
  std::size_t place = kNone;
};

// A comment on a pairing that is not certain, before what it names.
struct UncertainNote {
  bool at_translation_line;  // else before the emissions of a reference line
  std::size_t where;
  std::string text;  // without its build
  unsigned builds;
};

class Merger {
 public:
  Merger(const MergeSource& reference, const MergeSource& translation,
         std::span<const MessagePairing, 2> pairings, const char* line_end)
      : reference_(reference),
        translation_(translation),
        reference_map_(map_source(reference)),
        translation_map_(map_source(translation)),
        line_end_(line_end) {
    for (int b = 0; b < 2; ++b) read_pairing(b, pairings[b]);
  }

  std::string merge();

 private:
  void read_pairing(int build, const MessagePairing& pairing);
  void note_uncertain(int build, const MessagePairing& pairing, const UncertainRun& run);
  std::optional<std::size_t> keepable(std::size_t reference_line, unsigned group) const;
  bool all_new(std::size_t reference_line, unsigned group) const;
  void plan(std::size_t reference_line);
  std::size_t region_start() const;
  std::size_t comments_before(std::size_t line, std::size_t floor) const;
  std::size_t place_of_new(int build, std::size_t message) const;

  void put(std::string_view content);
  void put_comment(std::string_view what, std::string_view text);
  void put_notes_before(bool at_translation_line, std::size_t where);
  void put_translation_line(std::size_t line);
  void put_count_line(std::string_view text, unsigned builds, unsigned l_line, bool holds_message);
  void put_one_build(const Emission& emission);
  void flush_to(std::size_t line);
  void put_lacking_build(int build);

  const MergeSource& reference_;
  const MergeSource& translation_;
  const SourceMap reference_map_;
  const SourceMap translation_map_;
  const char* line_end_;
  std::vector<std::size_t> partner_[2];  // of each reference message; kNone for none
  std::vector<bool> used_[2];            // each translation message, paired
  // Of each reference message without a partner: the translation message it
  // comes before.
  std::vector<std::size_t> missing_before_[2];
  unsigned lacking_ = 0;  // builds whose messages the translation declares no count for
  std::vector<Emission> emissions_;
  std::vector<bool> kept_;  // translation lines written as written by an emission
  std::vector<UncertainNote> notes_;
  std::string out_;
  std::size_t cursor_ = 0;  // the first translation line not yet written
  bool reference_count_lines_put_ = false;
};

void Merger::read_pairing(int build, const MessagePairing& pairing) {
  const std::size_t references = reference_.builds[build].message_lines.size();
  const std::size_t translations = translation_.builds[build].message_lines.size();
  partner_[build].assign(references, kNone);
  used_[build].assign(translations, false);
  missing_before_[build].assign(references, kNone);
  for (const PairStep& step : pairing.steps) {
    if (step.kind == PairKind::kMissing && step.reference < references) {
      missing_before_[build][step.reference] = std::min(step.translation, translations);
    }
    if (step.kind != PairKind::kPaired || step.reference >= references ||
        step.translation >= translations || partner_[build][step.reference] != kNone) {
      continue;
    }
    partner_[build][step.reference] = step.translation;
    used_[build][step.translation] = true;
  }
  for (const UncertainRun& run : pairing.uncertain) note_uncertain(build, pairing, run);
}

void Merger::note_uncertain(int build, const MessagePairing& pairing, const UncertainRun& run) {
  if (run.first_step > run.last_step || run.last_step >= pairing.steps.size()) return;
  const std::vector<std::size_t>& reference_lines = reference_.builds[build].message_lines;
  const std::vector<std::size_t>& translation_lines = translation_.builds[build].message_lines;
  std::size_t first_line = kNone;
  std::size_t last_line = 0;
  for (std::size_t s = run.first_step; s <= run.last_step; ++s) {
    const PairStep& step = pairing.steps[s];
    if (step.kind == PairKind::kExtra || step.reference >= reference_lines.size()) continue;
    first_line = std::min(first_line, reference_lines[step.reference]);
    last_line = std::max(last_line, reference_lines[step.reference]);
  }
  const PairStep& first = pairing.steps[run.first_step];
  UncertainNote note{};
  if (first.kind == PairKind::kExtra) {
    if (first.translation >= translation_lines.size()) return;
    note.at_translation_line = true;
    note.where = translation_lines[first.translation];
  } else {
    if (first.reference >= reference_lines.size()) return;
    note.at_translation_line = false;
    note.where = reference_lines[first.reference];
  }
  const std::string lines = first_line == kNone ? std::string("no reference line")
                            : first_line == last_line
                                ? "reference line " + std::to_string(first_line + 1)
                                : "reference lines " + std::to_string(first_line + 1) + " to " +
                                      std::to_string(last_line + 1);
  note.text = "not paired for certain, merged in their order (" + lines + ", " +
              std::to_string(run.missing) + " new, " + std::to_string(run.extra) +
              " dropped): messages that read alike, check each one from here";
  note.builds = build_bit(build);
  for (UncertainNote& other : notes_) {
    if (other.at_translation_line == note.at_translation_line && other.where == note.where &&
        other.text == note.text) {
      other.builds |= note.builds;
      return;
    }
  }
  notes_.push_back(std::move(note));
}

// The translation line that holds exactly the partners of the messages of
// `reference_line` in every build of `group`, and nothing for other builds.
std::optional<std::size_t> Merger::keepable(std::size_t reference_line, unsigned group) const {
  std::optional<std::size_t> found;
  for (int b = 0; b < 2; ++b) {
    if ((group & build_bit(b)) == 0) continue;
    const std::size_t first = reference_map_.builds[b].first[reference_line];
    const std::size_t count = reference_map_.builds[b].count[reference_line];
    if (first == kNone) return std::nullopt;
    const std::size_t partner = partner_[b][first];
    if (partner == kNone) return std::nullopt;
    const std::size_t line = translation_.builds[b].message_lines[partner];
    if (found && *found != line) return std::nullopt;
    found = line;
    const LineMessages& on_line = translation_map_.builds[b];
    if (on_line.first[line] != partner || on_line.count[line] != count) return std::nullopt;
    for (std::size_t k = 1; k < count; ++k) {
      if (partner_[b][first + k] != partner + k) return std::nullopt;
    }
  }
  // A line that another build reads as an 'L' line could be a header or a
  // message there where it lands: it is kept only where no other build reads it.
  if (!found || translation_map_.active[*found] != group ||
      translation_.l_line_builds[*found] != group || translation_map_.counts[*found] != 0 ||
      kept_[*found]) {
    return std::nullopt;
  }
  return found;
}

bool Merger::all_new(std::size_t reference_line, unsigned group) const {
  for (int b = 0; b < 2; ++b) {
    if ((group & build_bit(b)) == 0) continue;
    const std::size_t first = reference_map_.builds[b].first[reference_line];
    for (std::size_t k = 0; k < reference_map_.builds[b].count[reference_line]; ++k) {
      if (partner_[b][first + k] != kNone) return false;
    }
  }
  return reference_map_.active[reference_line] == group &&
         reference_.l_line_builds[reference_line] == group;
}

void Merger::plan(std::size_t reference_line) {
  unsigned group = 0;
  for (int b = 0; b < 2; ++b) {
    if (reference_map_.builds[b].count[reference_line] != 0) group |= build_bit(b);
  }
  group &= ~lacking_;
  if (group == 0) return;
  const auto keep = [&](std::size_t line) {
    kept_[line] = true;
    emissions_.push_back({Emission::Kind::kKept, line, reference_line, 0, {}, false, kNone});
  };
  if (const auto line = keepable(reference_line, group)) return keep(*line);
  if (all_new(reference_line, group)) {
    Emission taken{Emission::Kind::kNew, reference_line, reference_line, 0, {}, true};
    for (int b = 0; b < 2; ++b) {
      if ((group & build_bit(b)) == 0) continue;
      taken.place =
          std::min(taken.place, place_of_new(b, reference_map_.builds[b].first[reference_line]));
    }
    emissions_.push_back(std::move(taken));
    return;
  }
  for (int b = 0; b < 2; ++b) {
    if ((group & build_bit(b)) == 0) continue;
    if (const auto line = keepable(reference_line, build_bit(b))) {
      keep(*line);
      continue;
    }
    const std::size_t first = reference_map_.builds[b].first[reference_line];
    for (std::size_t k = 0; k < reference_map_.builds[b].count[reference_line]; ++k) {
      const std::size_t partner = partner_[b][first + k];
      if (partner == kNone) {
        emissions_.push_back({Emission::Kind::kOneBuild, kNone, reference_line, b,
                              reference_.text(b, first + k), true, place_of_new(b, first + k)});
      } else {
        emissions_.push_back({Emission::Kind::kOneBuild,
                              translation_.builds[b].message_lines[partner], reference_line, b,
                              translation_.text(b, partner), false});
      }
    }
  }
}

// The first of the comment lines right before `line`, none of them before
// `floor`: they stay with it.
std::size_t Merger::comments_before(std::size_t line, std::size_t floor) const {
  while (line > floor && translation_map_.active[line - 1] == 0) {
    const std::string_view before = translation_.line(line - 1);
    if (!before.empty() && compiler::may_hold_a_line_kind(before[0])) break;
    --line;
  }
  return line;
}

std::size_t Merger::place_of_new(int build, std::size_t message) const {
  const std::size_t before = missing_before_[build][message];
  const std::vector<std::size_t>& lines = translation_.builds[build].message_lines;
  if (before == kNone || lines.empty()) return kNone;
  if (before < lines.size()) return comments_before(lines[before], 0);
  return lines.back() + 1;
}

// Where messages go that come before every one kept: behind the count
// lines, before the first message line of the translation.
std::size_t Merger::region_start() const {
  const std::size_t lines = translation_.line_count();
  std::size_t start = kNone;
  for (const Emission& emission : emissions_) {
    if (emission.kind == Emission::Kind::kKept) {
      start = emission.line;
      break;
    }
  }
  if (start == kNone) {
    for (std::size_t line = 0; line < lines; ++line) {
      if (translation_map_.active[line] != translation_map_.counts[line]) {
        start = line;
        break;
      }
    }
  }
  start = start == kNone ? lines : comments_before(start, 0);
  bool any_count = false;
  std::size_t behind_counts = 0;
  for (int b = 0; b < 2; ++b) {
    if (const auto count_line = translation_.builds[b].count_line) {
      any_count = true;
      behind_counts = std::max(behind_counts, *count_line + 1);
    }
  }
  if (!any_count) return lines;
  return std::max(start, behind_counts);
}

void Merger::put(std::string_view content) {
  out_ += content;
  // "\r\r\n" is read back as the line and its CR.
  out_ += !content.empty() && content.back() == '\r' ? "\r\n" : line_end_;
}

// "; cvtool merge: <what><text>", on as many lines as it takes, each one of
// them a comment to both compilers however long `text` is.
void Merger::put_comment(std::string_view what, std::string_view text) {
  std::string whole = std::string(kMark) + std::string(what) + std::string(text);
  std::string_view rest = whole;
  put(rest.substr(0, kWrittenLineRoom));
  rest.remove_prefix(std::min(rest.size(), kWrittenLineRoom));
  while (!rest.empty()) {
    const std::size_t take = std::min(rest.size(), kWrittenLineRoom - 1);
    put(";" + std::string(rest.substr(0, take)));
    rest.remove_prefix(take);
  }
}

void Merger::put_notes_before(bool at_translation_line, std::size_t where) {
  for (const UncertainNote& note : notes_) {
    if (note.at_translation_line != at_translation_line || note.where != where) continue;
    const std::string which =
        note.builds == kBothBuilds ? std::string() : in_build(note.builds == 1 ? 0 : 1);
    put_comment("", note.text + which);
  }
}

// `text`, the count line of `builds`, read as an 'L' line by the builds
// `l_line`, with the reference's count. It stays as written where no other
// build reads it; a line that also holds a message is kept in a comment
// with it.
void Merger::put_count_line(std::string_view text, unsigned builds, unsigned l_line,
                            bool holds_message) {
  const std::int64_t counts[2] = {reference_.builds[0].count, reference_.builds[1].count};
  bool kept_in_comment = holds_message;
  const auto keep_in_comment = [&](const char* why) {
    if (!kept_in_comment) put_comment(why, text);
    kept_in_comment = true;
  };
  if (l_line == kBothBuilds && builds == kBothBuilds && counts[0] == counts[1]) {
    if (const auto set = with_count(text, counts[0])) return put(*set);
    keep_in_comment("count line set to the reference's count: ");
    return put("L" + std::to_string(counts[0]));
  }
  for (int b = 0; b < 2; ++b) {
    if ((builds & build_bit(b)) == 0) continue;
    if (l_line == build_bit(b)) {
      if (const auto set = with_count(text, counts[b])) {
        put(*set);
        continue;
      }
    }
    keep_in_comment("count line set to the reference's count in each build: ");
    put(platform_prefix(b) + "L" + std::to_string(counts[b]));
  }
}

void Merger::put_translation_line(std::size_t line) {
  put_notes_before(true, line);
  const std::string_view text = translation_.line(line);
  const unsigned counts = translation_map_.counts[line];
  const unsigned messages = translation_map_.active[line] & ~counts;
  if (counts != 0) {
    put_count_line(text, counts, translation_.l_line_builds[line], messages != 0);
  }
  if (messages == 0) {
    if (counts == 0) put(text);
    return;
  }
  if (kept_[line]) return;  // written where its reference message stands
  unsigned used = 0;
  for (int b = 0; b < 2; ++b) {
    const std::size_t first = translation_map_.builds[b].first[line];
    for (std::size_t k = 0; k < translation_map_.builds[b].count[line]; ++k) {
      if (used_[b][first + k]) used |= build_bit(b);
    }
  }
  if (used == 0) return put_comment("dropped, no longer in the reference: ", text);
  if (used != messages) {
    const int alone = used == 1 ? 0 : 1;
    return put_comment(std::string("kept for the ") + kBuilds[alone]->build_name +
                           " build alone, on a line of its own: ",
                       text);
  }
  put_comment("taken apart, each build's message on a line of its own: ", text);
}

// A message for one build alone, written anew from its text.
void Merger::put_one_build(const Emission& emission) {
  const std::string head = platform_prefix(emission.build) + "L";
  std::string line = head + compiler::escape_text(emission.text, compiler::TextKind::kMessage,
                                                  compiler::Style::kReadable);
  std::string_view text = emission.text;
  // A prefix takes room that a message of nearly a whole line needs: such a
  // message can stand for one build alone only shortened, and says so.
  while (line.size() > kWrittenLineRoom) {
    line =
        head + compiler::escape_text(text, compiler::TextKind::kMessage, compiler::Style::kCompact);
    if (line.size() > kWrittenLineRoom) text.remove_suffix(1);
  }
  if (emission.untranslated) {
    put_comment("new" + in_build(emission.build) + ", untranslated (reference line " +
                    std::to_string(emission.reference_line + 1) + ")",
                "");
  }
  if (text.size() < emission.text.size()) {
    put_comment("too long for a line of one build alone, cut to " + std::to_string(text.size()) +
                    " characters from: ",
                compiler::escape_text(emission.text, compiler::TextKind::kMessage,
                                      compiler::Style::kCompact));
  }
  put(line);
}

void Merger::flush_to(std::size_t line) {
  line = std::min(line, translation_.line_count());
  while (cursor_ < line) put_translation_line(cursor_++);
}

// A build whose count the translation never declares has no message there:
// the reference's messages of it follow at the end, behind a count line.
void Merger::put_lacking_build(int build) {
  const MergeBuild& messages = reference_.builds[build];
  put_comment(std::string("no count line for the ") + kBuilds[build]->build_name +
                  " build: the reference's messages of it follow",
              "");
  put(platform_prefix(build) + "L" + std::to_string(messages.count));
  for (std::size_t i = 0; i < messages.texts.size(); ++i) {
    put_one_build({Emission::Kind::kOneBuild, kNone, messages.message_lines[i], build,
                   reference_.text(build, i), true, kNone});
  }
}

std::string Merger::merge() {
  const std::size_t lines = translation_.line_count();
  kept_.assign(lines, false);
  // Nearly every line is written once, as it was.
  out_.reserve(translation_.bytes.size() + 2 * lines);
  const bool both_lack = !translation_.builds[0].count_line && !translation_.builds[1].count_line;
  if (!both_lack) {
    for (int b = 0; b < 2; ++b) {
      if (!translation_.builds[b].count_line && reference_.builds[b].count > 0) {
        lacking_ |= build_bit(b);
      }
    }
  }
  for (std::size_t line = 0; line < reference_.line_count(); ++line) plan(line);
  const std::size_t start = region_start();

  std::size_t planned_for = kNone;  // the reference line whose notes were written
  for (const Emission& emission : emissions_) {
    const bool anchored = emission.line != kNone && emission.kind != Emission::Kind::kNew;
    if (anchored && emission.line >= cursor_) {
      if (emission.kind == Emission::Kind::kKept) {
        flush_to(comments_before(emission.line, cursor_));
      } else {
        flush_to(emission.line + 1);
      }
    } else {
      flush_to(std::max(start, emission.place == kNone ? 0 : emission.place));
    }
    if (both_lack && !reference_count_lines_put_) {
      reference_count_lines_put_ = true;
      for (std::size_t line = 0; line < reference_.line_count(); ++line) {
        if (reference_map_.counts[line] == 0) continue;
        put_comment("count line taken from the reference", "");
        put_count_line(reference_.line(line), reference_map_.counts[line],
                       reference_.l_line_builds[line], false);
      }
    }
    if (planned_for != emission.reference_line) {
      planned_for = emission.reference_line;
      put_notes_before(false, emission.reference_line);
    }
    switch (emission.kind) {
      case Emission::Kind::kKept:
        // Its comments, between the cursor and it, go with it.
        if (emission.line >= cursor_) {
          while (cursor_ < emission.line) put(translation_.line(cursor_++));
          ++cursor_;
        }
        put(translation_.line(emission.line));
        break;
      case Emission::Kind::kNew:
        put_comment("new, untranslated (reference line " + std::to_string(emission.line + 1) + ")",
                    "");
        put(reference_.line(emission.line));
        break;
      case Emission::Kind::kOneBuild: put_one_build(emission); break;
    }
  }
  flush_to(lines);
  for (int b = 0; b < 2; ++b) {
    if ((lacking_ & build_bit(b)) != 0) put_lacking_build(b);
  }
  return std::move(out_);
}

}  // namespace

SourceReading read_merge_source(platform::Disk& disk, std::FILE* file, MergeSource& source) {
  source = MergeSource{};
  // Off the stack, as every reader of a whole file is.
  const auto reader = std::make_unique<platform::TextReader>(disk, file);
  platform::TextReader::Line piece;
  char line[compiler::kSourceLineRoom + 1];  // the piece as fgets() stores it; classified in place
  compiler::MessageTally tallies[2];
  std::size_t total = 0;
  bool line_open = false;  // the last line read has no line end yet
  for (;;) {
    const auto status = reader->next_line(compiler::kSourceLineRoom, &piece);
    if (status == platform::TextReader::Status::kError) return SourceReading::kReadError;
    if (status == platform::TextReader::Status::kEnd) break;
    total += piece.size();
    if (total > kLargestMergedSource) return SourceReading::kTooLarge;
    if (!line_open) {
      source.lines.push_back({source.bytes.size(), 0});
      source.l_line_builds.push_back(0);
    }
    const std::size_t index = source.lines.size() - 1;
    source.bytes.append(piece.text, piece.length);
    source.lines.back().length += piece.length;
    line_open = !piece.line_feed;
    if (piece.length == 0 || !compiler::may_hold_a_line_kind(piece.text[0])) continue;
    // A line without a platform prefix reads alike in both builds: it is
    // filed and decoded once, and its text kept once.
    const bool both_alike = piece.text[0] != '?';
    char* text = nullptr;
    std::optional<TextPiece> kept;  // where the text of this line is kept, once it is
    for (int b = 0; b < 2; ++b) {
      if (b == 0 || !both_alike) {
        std::memcpy(line, piece.text, piece.length);
        if (piece.line_feed) line[piece.length] = '\n';
        line[piece.size()] = '\0';
        const compiler::SourceLine kind =
            compiler::classify_source_line(line, kBuilds[b]->platform_name);
        text = nullptr;
        kept.reset();
        if (kind.kind != compiler::LineKind::kMessage) continue;
        text = kind.text + 1;
        compiler::decode_escapes(text);
      }
      if (text == nullptr) continue;
      source.l_line_builds[index] |= build_bit(b);
      MergeBuild& build = source.builds[b];
      const compiler::MessageLine read =
          compiler::tally_message_line(tallies[b], text, kBuilds[b]->declared_count_bits);
      if (read == compiler::MessageLine::kHeader && tallies[b].declared != 0 && !build.count_line) {
        build.count_line = index;
        build.declared = tallies[b].declared;
      }
      if (read == compiler::MessageLine::kStored || read == compiler::MessageLine::kNotStored) {
        if (!kept) {
          kept = TextPiece{source.decoded.size(), std::strlen(text)};
          source.decoded.append(text, kept->length);
        }
        build.message_lines.push_back(index);
        build.texts.push_back(*kept);
      }
      build.count = tallies[b].messages_read;
    }
  }
  return SourceReading::kRead;
}

void add_message_shapes(const MergeSource& source, int build, MessageShapes& shapes) {
  const std::size_t messages = source.builds[build].texts.size();
  for (std::size_t i = 0; i < messages; ++i) shapes.add(source.text(build, i));
}

std::string merge_translation(const MergeSource& reference, const MergeSource& translation,
                              std::span<const MessagePairing, 2> pairings, const char* line_end) {
  return Merger(reference, translation, pairings, line_end).merge();
}

}  // namespace cvtool

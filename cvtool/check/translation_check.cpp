#include "cvtool/check/translation_check.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "build/build_variants.h"
#include "cvtool/check/build_names.h"
#include "cvtool/check/control_sequences.h"
#include "cvtool/check/message_pairing.h"
#include "cvtool/check/printf_directives.h"
#include "cvtool/display_text.h"
#include "cvtool/error_output.h"
#include "platform/terminal_controls.h"

namespace cvtool {

namespace {

// The start of a message's text that a finding quotes to name it.
constexpr std::size_t kQuotedStart = 40;

// Where `build` stands in build_variants::kBuilds, as its messages stand in
// LanguageMessages::builds.
int index_of(const build_variants::BuildVariant& build) {
  // Compared by platform name and not by address, so a copy of a variant is found too. A variant
  // other than the first counts as the second.
  return std::string_view(build.platform_name) == build_variants::kBuilds[0]->platform_name ? 0 : 1;
}

// "one number", "2 numbers".
std::string numbers(std::size_t count) {
  return count == 1 ? "one number" : std::to_string(count) + " numbers";
}

// "1 message", "2 messages".
std::string messages(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " message" : " messages");
}

// One build's messages of a file, with the shapes the pairing reads.
struct BuildForms {
  std::vector<const LanguageMessage*> messages;
  std::vector<std::string_view> texts;
  MessageShapes shapes;

  std::size_t size() const { return messages.size(); }
  const MessageShape& shape(std::size_t i) const { return shapes.shapes()[i]; }
};

void read_forms(const LanguageMessages& file, int build, BuildForms& forms) {
  const std::vector<LanguageMessage>& messages = file.builds[build].messages;
  forms.messages.clear();
  forms.texts.clear();
  forms.shapes.clear();
  for (const LanguageMessage& message : messages) {
    forms.messages.push_back(&message);
    forms.texts.push_back(file.text(message));
    forms.shapes.add(forms.texts.back());
  }
}

struct LineFinding {
  long where;        // in the translation: its line, or the offset in a compiled file
  long last;         // the last line of a finding over several
  FindingCode code;  // a run comes before the findings of its messages
  std::string why;
};

// One translation against its reference, over one build or both.
class TranslationComparison {
 public:
  // `name_identical`: each message counted as not yet translated is also
  // named, in TranslationStatistics::identical_messages.
  TranslationComparison(const TranslationFile& reference, const TranslationFile& translation,
                        bool name_identical)
      : reference_(reference), translation_(translation), name_identical_(name_identical) {}

  // Compares build `reference_build` of the reference with `translation_build`
  // of the translation; `build` names it (or is negative when two compiled
  // files give no build a name).
  TranslationStatistics compare(int reference_build, int translation_build, int build);

  // The findings of every compare(), in the order of their places in the
  // translation; they are handed over once.
  std::vector<LineFinding> take_findings();

 private:
  void compare_pair(std::size_t i, std::size_t j, TranslationStatistics& statistics);
  void report_missing(std::size_t i, std::size_t j);
  void report_extra(std::size_t j, TranslationStatistics& statistics);
  void report_uncertain(const MessagePairing& pairing, const UncertainRun& run,
                        TranslationStatistics& statistics);

  // "message 3", "message 3 at offset 120", with " in the 16-bit build" when
  // either message stands behind a platform prefix.
  std::string translation_label(std::size_t j, const LanguageMessage* reference_message) const;
  std::string reference_location(const LanguageMessage& message) const;
  std::string text_start(std::string_view text) const;
  bool add(FindingCode code, long reference_where, long translation_where, std::string why,
           long translation_last = -1);
  // Counts tr[j], whose text is ref[i]'s, as not yet translated.
  void note_identical(std::size_t i, std::size_t j, TranslationStatistics& statistics) const;

  const TranslationFile& reference_;
  const TranslationFile& translation_;
  bool name_identical_;
  BuildForms reference_forms_;
  BuildForms translation_forms_;
  int build_ = -1;
  std::set<std::tuple<FindingCode, long, long>> reported_;
  std::vector<LineFinding> line_findings_;
};

std::string TranslationComparison::translation_label(
    std::size_t j, const LanguageMessage* reference_message) const {
  const LanguageMessage& message = *translation_forms_.messages[j];
  std::string label = "message " + std::to_string(j);
  if (translation_.messages.compiled) label += " at offset " + std::to_string(message.where);
  const bool one_build =
      message.one_build_only || (reference_message != nullptr && reference_message->one_build_only);
  if (one_build && build_ >= 0) label += in_build(build_);
  return label;
}

std::string TranslationComparison::reference_location(const LanguageMessage& message) const {
  if (reference_.messages.compiled) {
    return reference_.path + " at offset " + std::to_string(message.where);
  }
  return reference_.path + ":" + std::to_string(message.where);
}

std::string TranslationComparison::text_start(std::string_view text) const {
  if (text.size() <= kQuotedStart) return quoted_bytes(text);
  return quoted_bytes(text.substr(0, kQuotedStart)) + "...";
}

bool TranslationComparison::add(FindingCode code, long reference_where, long translation_where,
                                std::string why, long translation_last) {
  // A message that the translation's own source misreads differs from its
  // reference's by that fault, named at its line already. A message missing
  // before it, or a run it stands in, is no consequence of it.
  if (code != FindingCode::kMessageMissing && code != FindingCode::kMessagesUncertain &&
      translation_.review != nullptr && translation_.review->misread.contains(translation_where)) {
    return false;
  }
  const long last = translation_last < 0 ? translation_where : translation_last;
  // A message lost in both builds, alone or in a run, belongs before the
  // same translation message, which may stand on another line in each: it
  // is named once.
  const bool by_reference =
      code == FindingCode::kMessageMissing || code == FindingCode::kMessagesUncertain;
  const long key = reference_where;
  const long at = by_reference ? 0 : translation_where;
  if (!reported_.emplace(code, key, at).second) return false;
  line_findings_.push_back(LineFinding{translation_where, last, code, std::move(why)});
  return true;
}

void TranslationComparison::note_identical(std::size_t i, std::size_t j,
                                           TranslationStatistics& statistics) const {
  ++statistics.identical;
  // The note is written only when it is shown: a file not yet translated
  // would cost a note for every message.
  if (!name_identical_) return;
  const LanguageMessage& reference_message = *reference_forms_.messages[i];
  statistics.identical_messages.push_back(
      MessageNote{translation_forms_.messages[j]->where,
                  translation_label(j, &reference_message) + " has the same text as " +
                      reference_location(reference_message) + ": likely not yet translated"});
}

void TranslationComparison::compare_pair(std::size_t i, std::size_t j,
                                         TranslationStatistics& statistics) {
  const BuildForms& ref = reference_forms_;
  const BuildForms& tr = translation_forms_;
  if (ref.shape(i) == tr.shape(j)) {
    if (ref.texts[i] == tr.texts[j]) note_identical(i, j, statistics);
    return;
  }
  const LanguageMessage& reference_message = *ref.messages[i];
  const LanguageMessage& message = *tr.messages[j];
  const std::string label = translation_label(j, &reference_message);
  const std::string there = reference_location(reference_message);
  if (ref.shape(i).directives != tr.shape(j).directives) {
    const std::vector<PrintfDirective> passed = printf_directives(ref.texts[i]);
    const std::vector<PrintfDirective> read = printf_directives(tr.texts[j]);
    add(same_values(passed, read) ? FindingCode::kDirectiveForm : FindingCode::kDirectivesDiffer,
        reference_message.where, message.where,
        label + " has " + name_directives(read) + ", " + there + " has " + name_directives(passed) +
            ": " + directive_difference(passed, read));
  }
  if (ref.shape(i).line_feed != tr.shape(j).line_feed) {
    add(FindingCode::kLineEndDiffers, reference_message.where, message.where,
        label +
            (tr.shape(j).line_feed ? " ends with a line feed, " + there + " does not"
                                   : " ends without a line feed, " + there + " ends with one") +
            ": the screen layout breaks");
  }
  if (ref.shape(i).controls != tr.shape(j).controls) {
    const std::vector<std::string> sent = control_sequences(ref.texts[i]);
    const std::vector<std::string> sends = control_sequences(tr.texts[j]);
    add(FindingCode::kControlsDiffer, reference_message.where, message.where,
        label + " has " + name_controls(sends) + ", " + there + " has " + name_controls(sent) +
            ": " + control_difference(sent, sends));
  }
  ++statistics.with_findings;
}

void TranslationComparison::report_missing(std::size_t i, std::size_t j) {
  const BuildForms& tr = translation_forms_;
  const LanguageMessage& reference_message = *reference_forms_.messages[i];
  const bool at_end = j >= tr.size();
  // Where it belongs: before the translation's message j, or after its last.
  const std::size_t beside = at_end ? tr.size() - 1 : j;
  std::string place;
  long where = -1;  // the file as a whole when the translation has no message
  if (tr.size() > 0) {
    where = tr.messages[beside]->where;
    place = std::string(at_end ? " after " : " before ") +
            (translation_.messages.compiled
                 ? "message " + std::to_string(beside) + " at offset " + std::to_string(where)
                 : std::string("this line"));
  }
  // Named by its build when it stands in one alone; one of both builds is
  // missing in both, and named once.
  const bool one_build = reference_message.one_build_only;
  add(FindingCode::kMessageMissing, reference_message.where, where,
      "message " + std::to_string(i) + " of the reference" +
          (one_build && build_ >= 0 ? in_build(build_) : "") + " (" +
          reference_location(reference_message) + ", " + text_start(reference_forms_.texts[i]) +
          ") is missing" + place +
          (at_end ? std::string(": the translation ends without it")
                  : std::string(": from here on every message stands one number too low")));
}

void TranslationComparison::report_extra(std::size_t j, TranslationStatistics& statistics) {
  const BuildForms& tr = translation_forms_;
  add(FindingCode::kMessageExtra, -1, tr.messages[j]->where,
      translation_label(j, nullptr) + " " + text_start(tr.texts[j]) +
          " is extra: the reference has none like it here" +
          (j + 1 < tr.size()
               ? std::string(", and from here on every message stands one number too high")
               : std::string()));
  ++statistics.with_findings;
}

// Messages alike, some lost or added among them: which ones cannot be told,
// so the run is named as a whole.
void TranslationComparison::report_uncertain(const MessagePairing& pairing, const UncertainRun& run,
                                             TranslationStatistics& statistics) {
  const BuildForms& ref = reference_forms_;
  const BuildForms& tr = translation_forms_;
  std::size_t reference_first = ref.size(), reference_last = 0;
  std::size_t first = tr.size(), last = 0;
  bool one_build = false;
  bool reference_alike = true;  // every reference message of the run has one shape
  for (std::size_t s = run.first_step; s <= run.last_step; ++s) {
    const PairStep& step = pairing.steps[s];
    if (step.kind != PairKind::kExtra) {
      if (reference_first < ref.size() &&
          !(ref.shape(step.reference) == ref.shape(reference_first))) {
        reference_alike = false;
      }
      reference_first = std::min(reference_first, step.reference);
      reference_last = std::max(reference_last, step.reference);
      one_build = one_build || ref.messages[step.reference]->one_build_only;
    }
    if (step.kind != PairKind::kMissing) {
      first = std::min(first, step.translation);
      last = std::max(last, step.translation);
      one_build = one_build || tr.messages[step.translation]->one_build_only;
    }
  }
  for (std::size_t s = run.first_step; s <= run.last_step; ++s) {
    const PairStep& step = pairing.steps[s];
    if (step.kind == PairKind::kExtra) ++statistics.with_findings;
    if (step.kind != PairKind::kPaired) continue;
    if (reference_alike) {
      // Whichever message of the run it stands for, it differs alike.
      compare_pair(step.reference, step.translation, statistics);
    } else if (ref.texts[step.reference] == tr.texts[step.translation]) {
      note_identical(step.reference, step.translation, statistics);
    }
  }
  // A run holds a pair or an added message: one side alone is no choice.
  if (first > last || reference_first > reference_last) return;
  const bool compiled = translation_.messages.compiled;
  std::string these;
  if (compiled) {
    these = first == last ? "message " + std::to_string(first) + " at offset " +
                                std::to_string(tr.messages[first]->where) + " stands"
                          : "messages " + std::to_string(first) + " to " + std::to_string(last) +
                                " at offsets " + std::to_string(tr.messages[first]->where) +
                                " to " + std::to_string(tr.messages[last]->where) + " stand";
  } else {
    these = first == last ? std::string("this message stands")
                          : "these " + messages(last - first + 1) + " stand";
  }
  if (one_build && build_ >= 0) these += in_build(build_);
  std::string lost;
  if (run.missing > 0) lost = messages(run.missing) + " missing";
  if (run.extra > 0) lost += (lost.empty() ? "" : " and ") + messages(run.extra) + " extra";
  std::string shift;
  if (run.missing > run.extra) {
    shift = "; from here on every message stands " + numbers(run.missing - run.extra) + " too low";
  } else if (run.extra > run.missing) {
    shift = "; from here on every message stands " + numbers(run.extra - run.missing) + " too high";
  }
  const std::string stand_for =
      reference_first == reference_last
          ? "the reference's message " + std::to_string(reference_first) + " (" +
                reference_location(*ref.messages[reference_first]) + ")"
          : "the reference's messages " + std::to_string(reference_first) + " to " +
                std::to_string(reference_last) + " (" +
                reference_location(*ref.messages[reference_first]) + " to " +
                std::to_string(ref.messages[reference_last]->where) + ")";
  add(FindingCode::kMessagesUncertain, ref.messages[reference_last]->where,
      tr.messages[first]->where,
      these + " for " + stand_for + ", with " + lost +
          " among them: which cannot be told, as they are alike in directives, line end and "
          "control sequences" +
          shift,
      compiled ? -1 : tr.messages[last]->where);
}

TranslationStatistics TranslationComparison::compare(int reference_build, int translation_build,
                                                     int build) {
  build_ = build;
  read_forms(reference_.messages, reference_build, reference_forms_);
  read_forms(translation_.messages, translation_build, translation_forms_);

  TranslationStatistics statistics;
  statistics.messages = translation_.messages.builds[translation_build].count;
  const MessagePairing pairing =
      pair_messages(reference_forms_.shapes.shapes(), translation_forms_.shapes.shapes());
  std::size_t next_run = 0;
  for (std::size_t s = 0; s < pairing.steps.size(); ++s) {
    if (next_run < pairing.uncertain.size() && pairing.uncertain[next_run].first_step == s) {
      report_uncertain(pairing, pairing.uncertain[next_run], statistics);
      s = pairing.uncertain[next_run++].last_step;
      continue;
    }
    const PairStep& step = pairing.steps[s];
    switch (step.kind) {
      case PairKind::kPaired: compare_pair(step.reference, step.translation, statistics); break;
      case PairKind::kMissing: report_missing(step.reference, step.translation); break;
      case PairKind::kExtra: report_extra(step.translation, statistics); break;
    }
  }
  return statistics;
}

std::vector<LineFinding> TranslationComparison::take_findings() {
  // A run comes before the findings of its messages.
  std::stable_sort(line_findings_.begin(), line_findings_.end(),
                   [](const LineFinding& a, const LineFinding& b) {
                     return a.where < b.where ||
                            (a.where == b.where && a.code == FindingCode::kMessagesUncertain &&
                             b.code != FindingCode::kMessagesUncertain);
                   });
  return std::move(line_findings_);
}

// A line that check --reference reports about a translation.
struct ReportedLine {
  LineRange where;  // in a compiled file, offsets
  FindingCode code;
  const std::string* why;
};

// The translation's findings, its own source's and the comparison's, and
// the notes on it when asked for, in the order of their places in it: a
// source's fault before what the comparison finds at the same line.
// `both_builds`: the comparison was made in both builds.
void report_in_order(const TranslationFile& translation, bool both_builds,
                     const std::vector<LineFinding>& comparison_findings,
                     const std::vector<MessageNote>* notes, Findings& findings) {
  std::vector<ReportedLine> lines;
  if (translation.review != nullptr) {
    for (const SourceFinding& finding : translation.review->findings) {
      // The comparison of both builds names such a message as lost or added
      // in one of them.
      if (both_builds && finding.code == FindingCode::kOneBuildMessage) continue;
      lines.push_back(ReportedLine{finding.lines, finding.code, &finding.why});
    }
  }
  for (const LineFinding& finding : comparison_findings) {
    lines.push_back(
        ReportedLine{LineRange{finding.where, finding.last}, finding.code, &finding.why});
  }
  if (notes != nullptr) {
    for (const MessageNote& note : *notes) {
      lines.push_back(ReportedLine{LineRange{note.where, note.where},
                                   FindingCode::kUntranslatedMessage, &note.why});
    }
  }
  std::stable_sort(lines.begin(), lines.end(), [](const ReportedLine& a, const ReportedLine& b) {
    return a.where.first < b.where.first;
  });
  // A compiled file has no comments; a source's are taken before the
  // lines after them are reported.
  const std::vector<SilencingCommentAt> none;
  const std::vector<SilencingCommentAt>& comments =
      translation.review != nullptr ? translation.review->comments : none;
  std::size_t comment = 0;
  for (const ReportedLine& line : lines) {
    // A message missing from a translation that has none belongs nowhere
    // in it.
    if (translation.messages.compiled || line.where.first < 0) {
      findings.report(line.code, translation.path, *line.why);
    } else {
      findings.take_silencing_comments_before(translation.path, comments, &comment,
                                              line.where.first);
      findings.report(line.code, translation.path, line.where, *line.why);
    }
  }
  findings.take_silencing_comments_before(translation.path, comments, &comment,
                                          std::numeric_limits<long>::max());
}

}  // namespace

TranslationStatistics check_translation(const TranslationFile& reference,
                                        const TranslationFile& translation,
                                        const build_variants::BuildVariant& checked,
                                        Findings& findings, bool untranslated) {
  const int checked_build = index_of(checked);
  TranslationComparison comparison(reference, translation, untranslated);
  const bool both_sources = !reference.messages.compiled && !translation.messages.compiled;
  const bool any_source = !reference.messages.compiled || !translation.messages.compiled;
  TranslationStatistics statistics;
  // Message counts, one pair per compared build.
  std::vector<std::pair<std::int64_t, std::int64_t>> counts;
  std::vector<int> count_builds;
  if (both_sources) {
    // The checked build first, so that its statistics are the ones kept and
    // a finding both builds share names its numbers.
    for (const int build : {checked_build, 1 - checked_build}) {
      const TranslationStatistics of_build = comparison.compare(build, build, build);
      if (build == checked_build) statistics = of_build;
      counts.emplace_back(reference.messages.builds[build].count,
                          translation.messages.builds[build].count);
      count_builds.push_back(build);
    }
  } else {
    const int reference_build = reference.messages.compiled ? 0 : checked_build;
    const int translation_build = translation.messages.compiled ? 0 : checked_build;
    statistics =
        comparison.compare(reference_build, translation_build, any_source ? checked_build : -1);
    counts.emplace_back(reference.messages.builds[reference_build].count,
                        translation.messages.builds[translation_build].count);
    count_builds.push_back(any_source ? checked_build : -1);
  }
  report_in_order(translation, both_sources, comparison.take_findings(),
                  untranslated ? &statistics.identical_messages : nullptr, findings);

  const bool builds_agree = counts.size() == 2 && counts[0] == counts[1];
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const auto [reference_count, translation_count] = counts[k];
    if (reference_count == translation_count) continue;
    const std::string which =
        !builds_agree && count_builds[k] >= 0 ? in_build(count_builds[k]) : std::string();
    findings.report(FindingCode::kMessageCountDiffers, translation.path,
                    std::to_string(translation_count) + " messages" + which + ", " +
                        reference.path + " has " + std::to_string(reference_count));
    if (builds_agree) break;
  }
  return statistics;
}

std::string statistics_line(const std::string& translation_path,
                            const TranslationStatistics& statistics) {
  // A file name may hold control characters that a terminal would act on, so it is escaped before
  // it is printed.
  return platform::escape_terminal_controls(translation_path) + ": " +
         std::to_string(statistics.messages) + " messages, " +
         std::to_string(statistics.identical) +
         " identical to the reference's (likely not yet translated), " +
         std::to_string(statistics.with_findings) + " with findings\n";
}

bool check_translations(platform::Disk& disk, const std::string& reference_path,
                        const std::vector<std::string>& translation_paths,
                        const build_variants::BuildVariant& checked_build, bool statistics,
                        Findings& findings, std::FILE* out, std::FILE* err, bool untranslated) {
  const ReadMessages reference = read_language_messages(disk, reference_path);
  if (!reference.messages) {
    print_error(out, err, reference_path, reference.problem);
    return false;
  }
  bool read_all = true;
  for (const std::string& path : translation_paths) {
    const ReadMessages translation = read_language_messages(disk, path);
    if (!translation.messages) {
      print_error(out, err, path, translation.problem);
      read_all = false;
      continue;
    }
    std::optional<LanguageSourceReview> review;
    if (!translation.messages->compiled) {
      // Two sources are compared in both builds.
      review = review_language_source(disk, path, checked_build, !reference.messages->compiled);
      if (!review) {
        print_error(out, err, path, "cannot be read");
        read_all = false;
        continue;
      }
    }
    const TranslationStatistics of_file =
        check_translation(TranslationFile{reference_path, *reference.messages},
                          TranslationFile{path, *translation.messages, review ? &*review : nullptr},
                          checked_build, findings, untranslated);
    if (statistics) std::fputs(statistics_line(path, of_file).c_str(), out);
  }
  return read_all;
}

}  // namespace cvtool

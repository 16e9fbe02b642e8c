#include "cvtool/check/translation_check.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "build/build_variants.h"
#include "cvtool/check/printf_directives.h"
#include "cvtool/display_text.h"
#include "cvtool/error_output.h"
#include "platform/terminal_controls.h"

namespace cvtool {

namespace {

// Messages that must match one further on before a message is taken as lost
// or added: fewer could be chance, as many messages read no value at all.
constexpr std::size_t kShiftWindow = 3;

// " in the 32-bit build": the build a message stands in alone.
std::string in_build(int build) {
  return std::string(" in the ") + build_variants::kBuilds[build]->build_name + " build";
}

// Where `build` stands in build_variants::kBuilds, as its messages stand in
// LanguageMessages::builds.
int index_of(const build_variants::BuildVariant& build) {
  return std::string_view(build.platform_name) == build_variants::kBuilds[0]->platform_name ? 0 : 1;
}

// What a message must keep in every language.
struct MessageForm {
  const LanguageMessage* message = nullptr;
  std::string_view text;
  // append_directive_signature(), at its place in MessageForms::signatures.
  std::size_t directives_start = 0;
  std::string_view directives;
  bool line_feed = false;
};

// The forms of one build's messages.
struct MessageForms {
  std::string signatures;
  std::vector<MessageForm> forms;

  std::size_t size() const { return forms.size(); }
  const MessageForm& operator[](std::size_t i) const { return forms[i]; }
};

bool same_directives(const MessageForm& a, const MessageForm& b) {
  return a.directives == b.directives;
}

bool same_form(const MessageForm& a, const MessageForm& b) {
  return a.line_feed == b.line_feed && same_directives(a, b);
}

void read_forms(const LanguageMessages& file, int build, MessageForms& forms) {
  const std::vector<LanguageMessage>& messages = file.builds[build].messages;
  forms.signatures.clear();
  forms.forms.clear();
  forms.forms.reserve(messages.size());
  for (const LanguageMessage& message : messages) {
    const std::string_view text = file.text(message);
    MessageForm form{
        &message, text, forms.signatures.size(), {}, !text.empty() && text.back() == '\n'};
    append_directive_signature(forms.signatures, text);
    forms.forms.push_back(form);
  }
  // The signatures no longer move: each form can see its own.
  const std::string_view signatures = forms.signatures;
  for (std::size_t i = 0; i < forms.forms.size(); ++i) {
    const std::size_t end =
        i + 1 < forms.forms.size() ? forms.forms[i + 1].directives_start : signatures.size();
    forms.forms[i].directives =
        signatures.substr(forms.forms[i].directives_start, end - forms.forms[i].directives_start);
  }
}

struct LineFinding {
  long where;  // in the translation: its line, or the offset in a compiled file
  FindingCode code;
  std::string why;
};

// One translation against its reference, over one build or both.
class TranslationComparison {
 public:
  TranslationComparison(const TranslationFile& reference, const TranslationFile& translation)
      : reference_(reference), translation_(translation) {}

  // Compares build `reference_build` of the reference with `translation_build`
  // of the translation; `build` names it (or is negative when two compiled
  // files give no build a name).
  TranslationStatistics compare(int reference_build, int translation_build, int build);

  // The findings of every compare(), in the order of their places in the
  // translation; they are handed over once.
  std::vector<LineFinding> take_findings();

 private:
  enum class Shift { kNone, kMissing, kExtra };
  Shift find_shift(std::size_t i, std::size_t j) const;

  // "message 3", "message 3 at offset 120", with " in the 16-bit build" when
  // either message stands behind a platform prefix.
  std::string translation_label(std::size_t j, const LanguageMessage* reference_message) const;
  std::string reference_location(const LanguageMessage& message) const;
  bool add(FindingCode code, long reference_where, long translation_where, std::string why);
  // Counts tr[j], whose text is ref[i]'s, as not yet translated.
  void note_identical(std::size_t i, std::size_t j, TranslationStatistics& statistics) const;

  const TranslationFile& reference_;
  const TranslationFile& translation_;
  MessageForms reference_forms_;
  MessageForms translation_forms_;
  int build_ = -1;
  std::int64_t reference_count_ = 0;
  std::int64_t translation_count_ = 0;
  std::set<std::tuple<FindingCode, long, long>> reported_;
  std::vector<LineFinding> line_findings_;
};

TranslationComparison::Shift TranslationComparison::find_shift(std::size_t i, std::size_t j) const {
  const MessageForms& ref = reference_forms_;
  const MessageForms& tr = translation_forms_;
  // Whether the messages from ref[a] and tr[b] on match for a full window,
  // or up to the end of both, and better than they do without the shift.
  const auto shifted_match = [&](std::size_t a, std::size_t b, std::size_t unshifted_a,
                                 std::size_t unshifted_b) {
    const std::size_t n = std::min(
        {kShiftWindow, ref.size() - std::min(a, ref.size()), tr.size() - std::min(b, tr.size())});
    if (n == 0) return false;
    if (n < kShiftWindow && (a + n != ref.size() || b + n != tr.size())) return false;
    std::size_t unshifted = 0;
    for (std::size_t k = 0; k < n; ++k) {
      if (!same_form(ref[a + k], tr[b + k])) return false;
      if (unshifted_a + k < ref.size() && unshifted_b + k < tr.size() &&
          same_form(ref[unshifted_a + k], tr[unshifted_b + k])) {
        ++unshifted;
      }
    }
    return unshifted < n;
  };
  const bool missing = shifted_match(i + 1, j, i + 1, j + 1);
  const bool extra = shifted_match(i, j + 1, i + 1, j + 1);
  if (missing && extra) {
    // The counts say which: a lost message leaves the translation shorter.
    if (translation_count_ < reference_count_) return Shift::kMissing;
    if (translation_count_ > reference_count_) return Shift::kExtra;
    return Shift::kNone;
  }
  if (missing) return Shift::kMissing;
  if (extra) return Shift::kExtra;
  return Shift::kNone;
}

std::string TranslationComparison::translation_label(
    std::size_t j, const LanguageMessage* reference_message) const {
  const LanguageMessage& message = *translation_forms_[j].message;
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

bool TranslationComparison::add(FindingCode code, long reference_where, long translation_where,
                                std::string why) {
  // A message that the translation's own source misreads differs from its
  // reference's by that fault, named at its line already. A message missing
  // before it is no consequence of it.
  if (code != FindingCode::kMessageMissing && translation_.review != nullptr &&
      translation_.review->misread.contains(translation_where)) {
    return false;
  }
  if (!reported_.emplace(code, reference_where, translation_where).second) return false;
  line_findings_.push_back(LineFinding{translation_where, code, std::move(why)});
  return true;
}

void TranslationComparison::note_identical(std::size_t i, std::size_t j,
                                           TranslationStatistics& statistics) const {
  ++statistics.identical;
  const LanguageMessage& reference_message = *reference_forms_[i].message;
  statistics.identical_messages.push_back(
      MessageNote{translation_forms_[j].message->where,
                  translation_label(j, &reference_message) + " has the same text as " +
                      reference_location(reference_message) + ": likely not yet translated"});
}

TranslationStatistics TranslationComparison::compare(int reference_build, int translation_build,
                                                     int build) {
  build_ = build;
  read_forms(reference_.messages, reference_build, reference_forms_);
  read_forms(translation_.messages, translation_build, translation_forms_);
  reference_count_ = reference_.messages.builds[reference_build].count;
  translation_count_ = translation_.messages.builds[translation_build].count;
  const MessageForms& ref = reference_forms_;
  const MessageForms& tr = translation_forms_;

  TranslationStatistics statistics;
  statistics.messages = translation_.messages.builds[translation_build].count;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < ref.size() && j < tr.size()) {
    const LanguageMessage& reference_message = *ref[i].message;
    const LanguageMessage& message = *tr[j].message;
    if (same_form(ref[i], tr[j])) {
      if (ref[i].text == tr[j].text) note_identical(i, j, statistics);
      ++i;
      ++j;
      continue;
    }
    switch (find_shift(i, j)) {
      case Shift::kMissing: {
        const std::string before = translation_.messages.compiled
                                       ? "before message " + std::to_string(j) + " at offset " +
                                             std::to_string(message.where)
                                       : std::string("before this line");
        const bool one_build = reference_message.one_build_only || message.one_build_only;
        add(FindingCode::kMessageMissing, reference_message.where, message.where,
            "a message seems missing " + before + " (message " + std::to_string(i) +
                " of the reference" + (one_build && build_ >= 0 ? in_build(build_) : "") + ", " +
                reference_location(reference_message) + ", " + quoted_bytes(ref[i].text) +
                "): from here on every message stands one number too low");
        ++i;
        continue;
      }
      case Shift::kExtra:
        add(FindingCode::kMessageExtra, -1, message.where,
            translation_label(j, nullptr) + " " + quoted_bytes(tr[j].text) +
                " seems extra: the reference has none like it here, and from here on every "
                "message stands one number too high");
        ++statistics.with_findings;
        ++j;
        continue;
      case Shift::kNone: break;
    }
    const std::string label = translation_label(j, &reference_message);
    const std::string there = reference_location(reference_message);
    if (!same_directives(ref[i], tr[j])) {
      const std::vector<PrintfDirective> passed = printf_directives(ref[i].text);
      const std::vector<PrintfDirective> read = printf_directives(tr[j].text);
      add(FindingCode::kDirectivesDiffer, reference_message.where, message.where,
          label + " has " + name_directives(read) + ", " + there + " has " +
              name_directives(passed) + ": " + directive_difference(passed, read));
    }
    if (ref[i].line_feed != tr[j].line_feed) {
      add(FindingCode::kLineEndDiffers, reference_message.where, message.where,
          label +
              (tr[j].line_feed ? " ends with a line feed, " + there + " does not"
                               : " ends without a line feed, " + there + " ends with one") +
              ": the screen layout breaks");
    }
    ++statistics.with_findings;
    ++i;
    ++j;
  }
  return statistics;
}

std::vector<LineFinding> TranslationComparison::take_findings() {
  std::stable_sort(line_findings_.begin(), line_findings_.end(),
                   [](const LineFinding& a, const LineFinding& b) { return a.where < b.where; });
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
        ReportedLine{LineRange{finding.where, finding.where}, finding.code, &finding.why});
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
    if (translation.messages.compiled) {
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
  TranslationComparison comparison(reference, translation);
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

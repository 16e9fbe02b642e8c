/*
 * Lets through the findings that are neither silenced nor reported before. report() asks silenced_
 * first, then printed_before(), which records the finding in a map and leaves last_ on its entry;
 * from that entry report() builds the Finding, counts it, and prints it or keeps it for finish().
 * A silencing comment therefore has to be taken before the findings on the line after it are
 * reported. Kept findings point into the map, so its entries must not be removed.
 */
#include "cvtool/check/findings.h"

#include <algorithm>
#include <functional>

#include "platform/terminal_controls.h"

namespace cvtool {

namespace {

// Whether `code` ("CV104") is the code of a finding.
bool is_finding_code(std::string_view code) {
  const std::span<const FindingCodeRule> rules = finding_code_rules();
  return std::any_of(rules.begin(), rules.end(),
                     [&](const FindingCodeRule& rule) { return rule.id == code; });
}

bool comes_before(const LineRange& a, const LineRange& b) {
  return a.first < b.first || (a.first == b.first && a.last < b.last);
}

// Puts `item` in its place in `items`, which are in the order of `less`,
// unless it is there already; whether it was put there.
template <typename Items, typename Item, typename Less>
bool insert_if_new(Items& items, const Item& item, Less less) {
  // One reading of a file gives its findings line after line: most belong
  // at the end.
  if (items.empty() || less(items.back(), item)) {
    items.push_back(item);
    return true;
  }
  const auto place = std::lower_bound(items.begin(), items.end(), item, less);
  // lower_bound cannot give the end here, as the last item is not less than the new one. If
  // neither is less, the two are equal: in 2, 5, 9 a second 5 is refused, while 7 goes in before
  // 9.
  if (!less(item, *place)) return false;
  items.insert(place, item);
  return true;
}

}  // namespace

void Findings::report(FindingCode code, const std::string& file, long line, std::string_view why,
                      long column) {
  report(code, file, LineRange{line, line}, why, column);
}

void Findings::report(FindingCode code, const std::string& file, LineRange lines,
                      std::string_view why, long column) {
  // A silenced finding leaves before it is remembered or counted. One about the whole file stands
  // on no line, so no comment silences it.
  if (lines.first != kWholeFile &&
      silenced_.is_silenced(file, lines.first, finding_code_rule(code).id)) {
    return;
  }
  // The column is not compared: the same finding at another column of the line is a repeat, and
  // the first column stands.
  if (printed_before(code, file, lines, why)) return;
  // The names and the why kept in the map stay where they are.
  const auto& [kept_file, kept_code, kept_why] = last_->first;
  const Finding finding{kept_code, kept_file, lines, column, kept_why, last_->second.plain};
  ++reported_[static_cast<int>(finding_code_rule(code).severity)];
  if (prints_lines(format_)) {
    print(finding);
  } else {
    kept_.push_back(finding);
  }
}

void Findings::finish() {
  // The kept findings are not cleared, so this is to be called once, after the last report.
  if (!prints_lines(format_)) print_finding_document(out_, format_, kept_, host_paths_);
}

void Findings::report(FindingCode code, const std::string& file, std::string_view why) {
  report(code, file, LineRange{kWholeFile, kWholeFile}, why);
}

int Findings::count_at_least(Severity least) const {
  int count = 0;
  for (int severity = static_cast<int>(least); severity <= static_cast<int>(Severity::kError);
       ++severity) {
    count += reported_[severity];
  }
  return count;
}

void Findings::take_silencing_comment(const std::string& file, long line,
                                      const SilencingComment& comment) {
  silenced_.silence(file, line + 1, comment.codes);
  for (const std::string& why : silencing_faults(comment, is_finding_code)) {
    report(FindingCode::kSilencingCommentFault, file, line, why);
  }
}

void Findings::take_silencing_comments_before(const std::string& file,
                                              const std::vector<SilencingCommentAt>& comments,
                                              std::size_t* next, long line) {
  // The comments must be in rising order of their lines, as the loop stops at the first that is
  // not before `line`. The caller keeps `*next` between calls, so that each comment is taken once.
  for (; *next < comments.size() && comments[*next].line < line; ++*next) {
    take_silencing_comment(file, comments[*next].line, comments[*next].comment);
  }
}

bool Findings::printed_before(FindingCode code, const std::string& file, LineRange lines,
                              std::string_view why) {
  if (last_ == printed_by_file_and_why_.end() || std::get<1>(last_->first) != code ||
      std::get<0>(last_->first) != file || std::get<2>(last_->first) != why) {
    const auto [place, added] =
        printed_by_file_and_why_.try_emplace(std::make_tuple(file, code, std::string(why)));
    last_ = place;
    if (added) {
      last_->second.plain =
          !platform::contains_terminal_control(file) && !platform::contains_terminal_control(why);
    }
  }
  Printed& printed = last_->second;
  // A finding about the whole file has equal ends too, so it is kept among the lines, where its
  // value sorts first.
  if (lines.first == lines.last) {
    return !insert_if_new(printed.lines, lines.first, std::less<long>());
  }
  return !insert_if_new(printed.ranges, lines, comes_before);
}

void Findings::print(const Finding& finding) {
  text_.clear();
  const std::string_view host_path = format_ != FindingFormat::kText && host_paths_ != nullptr
                                         ? std::string_view(host_paths_->of(finding.file))
                                         : finding.file;
  append_finding_line(text_, format_, finding, host_path);
  std::fwrite(text_.data(), 1, text_.size(), out_);
}

std::string quoted(const std::string& text) {
  constexpr std::size_t kShown = 60;
  std::string result = "'";
  // Cut before escaping, so that the limit counts bytes of the text itself and no \xHH is split;
  // the result can be longer than 60.
  platform::append_escaping_terminal_controls(result, std::string_view(text).substr(0, kShown));
  if (text.size() > kShown) result += "...";
  return result + "'";
}

}  // namespace cvtool

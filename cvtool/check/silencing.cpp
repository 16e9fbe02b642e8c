#include "cvtool/check/silencing.h"

#include <algorithm>

#include "cvtool/check/findings.h"
#include "platform/ascii.h"

namespace cvtool {

namespace {

// Words stand apart by white space (a line feed or a carriage return
// included) or commas.
bool is_separator(char c) { return platform::is_white_space(c) || c == ','; }

bool same_ignoring_case(std::string_view text, std::string_view word) {
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(),
                    [](char a, char b) { return platform::to_lower(a) == platform::to_lower(b); });
}

// The next word of `text` from `at` on, `at` moved behind it; empty at the
// end.
std::string_view next_word(std::string_view text, std::size_t& at) {
  while (at < text.size() && is_separator(text[at])) ++at;
  const std::size_t start = at;
  while (at < text.size() && !is_separator(text[at])) ++at;
  return text.substr(start, at - start);
}

}  // namespace

std::optional<SilencingComment> read_silencing_comment(std::string_view text) {
  if (text.empty() || (text[0] != ';' && text[0] != '%')) return std::nullopt;
  std::size_t at = 1;
  while (at < text.size() && platform::is_blank(text[at])) ++at;
  // A zero byte is no blank and no letter of the mark: a line that it ends
  // before the mark is told by the mark already, and only a comment of
  // cvtool's own is looked through for one.
  constexpr std::string_view kMark = "cvtool:";
  if (!same_ignoring_case(text.substr(at, kMark.size()), kMark)) return std::nullopt;
  at += kMark.size();
  text = text.substr(0, text.find('\0'));
  SilencingComment comment;
  const std::string_view verb = next_word(text, at);
  if (!same_ignoring_case(verb, "ignore")) {
    comment.other_word = std::string(verb);
    return comment;
  }
  for (std::string_view word; !(word = next_word(text, at)).empty();) {
    std::string code(word);
    std::transform(code.begin(), code.end(), code.begin(), platform::to_upper);
    comment.codes.push_back(std::move(code));
  }
  return comment;
}

std::vector<std::string> silencing_faults(const SilencingComment& comment,
                                          bool (*is_known)(std::string_view code)) {
  if (comment.other_word) {
    return {(comment.other_word->empty() ? std::string("nothing") : quoted(*comment.other_word)) +
            " follows 'cvtool:', where 'ignore' and the codes to silence belong: the comment "
            "silences nothing"};
  }
  if (comment.codes.empty()) return {"the comment names no code to silence: it silences nothing"};
  std::vector<std::string> faults;
  for (const std::string& code : comment.codes) {
    if (!is_known(code)) {
      faults.push_back(quoted(code) +
                       " is no code of cvtool check: the comment silences nothing for it");
    }
  }
  return faults;
}

void SilencedLines::silence(const std::string& file, long line,
                            const std::vector<std::string>& codes) {
  if (codes.empty()) return;
  std::vector<Line>& lines = by_file_[file];
  if (lines.empty() || lines.back().line < line) {
    lines.push_back(Line{line, codes});
    return;
  }
  const auto place = std::lower_bound(lines.begin(), lines.end(), line,
                                      [](const Line& a, long b) { return a.line < b; });
  if (place->line != line) lines.insert(place, Line{line, codes});
}

bool SilencedLines::is_silenced(const std::string& file, long line, std::string_view code) const {
  // Most checks meet no silencing comment at all.
  if (by_file_.empty()) return false;
  const auto of_file = by_file_.find(file);
  if (of_file == by_file_.end()) return false;
  const std::vector<Line>& lines = of_file->second;
  const auto place = std::lower_bound(lines.begin(), lines.end(), line,
                                      [](const Line& a, long b) { return a.line < b; });
  if (place == lines.end() || place->line != line) return false;
  return std::find(place->codes.begin(), place->codes.end(), code) != place->codes.end();
}

}  // namespace cvtool

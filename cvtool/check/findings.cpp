#include "cvtool/check/findings.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>

#include "platform/ascii.h"
#include "platform/terminal_controls.h"

namespace cvtool {

namespace {

// The line of a finding about the file as a whole, before every line.
constexpr long kWholeFile = std::numeric_limits<long>::min();

// A word of the form of a finding code: "CV" and three digits.
bool has_code_form(std::string_view word) {
  return word.size() == 5 && word.substr(0, 2) == "CV" &&
         std::all_of(word.begin() + 2, word.end(), platform::is_digit);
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
  if (!less(item, *place)) return false;
  items.insert(place, item);
  return true;
}

}  // namespace

void Findings::print_once(const std::string& file, long line, std::string_view why) {
  print_once(file, LineRange{line, line}, why);
}

void Findings::print_once(const std::string& file, LineRange lines, std::string_view why) {
  if (!printed_before(file, lines, why)) print(file, lines, why);
}

void Findings::print_once(const std::string& file, std::string_view why) {
  print_once(file, LineRange{kWholeFile, kWholeFile}, why);
}

void Findings::take_silencing_comment(const std::string& file, long line,
                                      const SilencingComment& comment) {
  silenced_.silence(file, line + 1, comment.codes);
  for (const std::string& why : silencing_faults(comment, has_code_form)) {
    print_once(file, line, why);
  }
}

void Findings::take_silencing_comments_before(const std::string& file,
                                              const std::vector<SilencingCommentAt>& comments,
                                              std::size_t* next, long line) {
  for (; *next < comments.size() && comments[*next].line < line; ++*next) {
    take_silencing_comment(file, comments[*next].line, comments[*next].comment);
  }
}

bool Findings::printed_before(const std::string& file, LineRange lines, std::string_view why) {
  if (last_ == printed_by_file_and_why_.end() || last_->first.first != file ||
      last_->first.second != why) {
    last_ = printed_by_file_and_why_.try_emplace(std::make_pair(file, std::string(why))).first;
  }
  Printed& printed = last_->second;
  if (lines.first == lines.last) {
    return !insert_if_new(printed.lines, lines.first, std::less<long>());
  }
  return !insert_if_new(printed.ranges, lines, comes_before);
}

void Findings::print(const std::string& file_name, LineRange lines, std::string_view why_text) {
  // Names and quoted lines come from outside: nothing in them may act on
  // the terminal. Most hold no control at all, and are printed as they are.
  std::string escaped_file, escaped_why;
  std::string_view file = file_name, why = why_text;
  if (platform::contains_terminal_control(file)) {
    escaped_file = platform::escape_terminal_controls(file);
    file = escaped_file;
  }
  if (platform::contains_terminal_control(why)) {
    escaped_why = platform::escape_terminal_controls(why);
    why = escaped_why;
  }
  constexpr std::size_t kLongestNumber = std::numeric_limits<long>::digits10 + 2;  // and a sign
  const std::size_t longest = file.size() + 2 * kLongestNumber + 4 + why.size();
  if (text_.size() < longest) text_.resize(longest);
  char* const start = text_.data();
  char* at = std::copy(file.begin(), file.end(), start);
  *at++ = ':';
  if (lines.first != kWholeFile) {
    at = std::to_chars(at, at + kLongestNumber, lines.first).ptr;
    if (lines.last != lines.first) {
      *at++ = '-';
      at = std::to_chars(at, at + kLongestNumber, lines.last).ptr;
    }
    *at++ = ':';
  }
  *at++ = ' ';
  at = std::copy(why.begin(), why.end(), at);
  *at++ = '\n';
  std::fwrite(start, 1, static_cast<std::size_t>(at - start), out_);
  ++printed_;
}

std::string quoted(const std::string& text) {
  constexpr std::size_t kShown = 60;
  std::string result = "'";
  platform::append_escaping_terminal_controls(result, std::string_view(text).substr(0, kShown));
  if (text.size() > kShown) result += "...";
  return result + "'";
}

}  // namespace cvtool

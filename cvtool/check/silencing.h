// Comments that silence findings: "; cvtool: ignore CV104, CV110" on the
// line before a line keeps cvtool check from reporting those codes on that
// line, and on that line alone. Both programs take such a line as a comment:
// the converter every line that starts with ';' or '%', the compiler every
// line that starts with no line kind. A finding over a range of lines is
// silenced by a comment before its first line; a finding about a file as a
// whole stands on no line and cannot be silenced.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvtool {

// What a comment of cvtool's own asks for: "cvtool:" after the ';' or '%',
// then the word "ignore" and the codes, separated by blanks or commas;
// letter case does not matter.
struct SilencingComment {
  // The word after "cvtool:" when it is not "ignore" (empty when there is
  // none): the comment silences nothing then.
  std::optional<std::string> other_word;
  // The words after "ignore", in capitals.
  std::vector<std::string> codes;
};

// A silencing comment and the line it stands on.
struct SilencingCommentAt {
  long line;
  SilencingComment comment;
};

// The comment that `text`, a line up to its end, holds; nothing when the
// line is no comment of cvtool's own. A zero byte ends the line, as it does
// for both programs. Most lines are decided by their first character.
std::optional<SilencingComment> read_silencing_comment(std::string_view text);

// Why `comment` does not silence all that it seems to, one why per fault:
// a word other than "ignore", no code, or a word that `is_known` takes for
// no finding code (a mistyped code would otherwise silently not work).
std::vector<std::string> silencing_faults(const SilencingComment& comment,
                                          bool (*is_known)(std::string_view code));

// The codes silenced on each line of each file.
class SilencedLines {
 public:
  // Silences `codes` on line `line` of `file`. A file read again (at another
  // Include level) gives its comments again; they change nothing.
  void silence(const std::string& file, long line, const std::vector<std::string>& codes);

  // Whether `code` ("CV104") is silenced on line `line` of `file`.
  bool is_silenced(const std::string& file, long line, std::string_view code) const;

 private:
  struct Line {
    long line;
    std::vector<std::string> codes;
  };
  // Each file's lines in rising order: a file's comments come line by line.
  std::map<std::string, std::vector<Line>, std::less<>> by_file_;
};

}  // namespace cvtool

#include "cvtool/inspect/language_source_writer.h"

#include <charconv>
#include <cstring>
#include <map>
#include <vector>

#include "compiler/source_grammar.h"

namespace cvtool {

using compiler::append_escaped;
using compiler::Style;
using compiler::TextKind;

// Room for one source line, its line feed included; a longer line is cut and
// its rest read as a line of its own.
constexpr std::size_t kLineRoom = compiler::kSourceLineRoom;

namespace {

std::string hex4(unsigned value) {
  std::string text = compiler::lower_case_digits(value, 16);
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return text;
}

// Whether `line` fits a source line. A longer line is cut after kLineRoom
// characters and its rest read as a line of its own, so the line feed may
// fall behind the cut, and so may what only keeps a CR at the end from
// pairing with the line feed: a ';' behind an escaped text, a zero byte
// behind a product name (a line that starts with either is ignored).
bool fits(std::string_view line, bool escaped) {
  std::size_t size = line.size();
  const char guard = escaped ? ';' : '\0';
  if (size >= 2 && line[size - 2] == '\r' && line[size - 1] == guard) --size;
  return size <= kLineRoom;
}

class SourceBuilder {
 public:
  // Adds the first of `candidates` that fits a source line, or fails.
  void line(const std::vector<std::string>& candidates, const std::string& what,
            bool escaped = false) {
    if (failed()) return;
    for (const std::string& candidate : candidates) {
      if (add_if_fits(candidate, escaped)) return;
    }
    fail_too_long(what, candidates.back());
  }
  // The same for two candidates, the second made only when the first is too long.
  template <typename MakeSecond>
  void line(const std::string& first, MakeSecond make_second, const std::string& what) {
    if (failed() || add_if_fits(first, true)) return;
    const std::string second = make_second();
    if (!add_if_fits(second, true)) fail_too_long(what, second);
  }
  void line(std::string_view text) {
    if (!failed() && !add_if_fits(text, false)) fail_too_long("", text);
  }
  bool add_if_fits(std::string_view candidate, bool escaped) {
    if (!fits(candidate, escaped)) return false;
    source_ += candidate;
    source_ += '\n';
    return true;
  }
  void fail_too_long(const std::string& what, std::string_view longest) {
    fail(what + " needs a source line of " + std::to_string(longest.size()) +
         " characters, more than the " + std::to_string(kLineRoom) + " a line holds");
  }
  void reserve(std::size_t size) { source_.reserve(size); }
  void fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
  }
  bool failed() const { return !problem_.empty(); }
  Decompilation result() {
    if (failed()) return {std::nullopt, problem_};
    return {std::move(source_), {}};
  }

 private:
  std::string source_;
  std::string problem_;
};

// `head` followed by the escaped `text`.
std::string escaped_line(std::string_view head, std::string_view text, TextKind kind, Style style) {
  std::string line(head);
  append_escaped(line, text, kind, style);
  return line;
}

void add_messages(SourceBuilder& out, const compiler::LanguageFile& file) {
  out.line("; Messages; the first line declares how many follow.");
  out.line("L" + std::to_string(file.message_count));
  std::size_t expected = 0;
  std::string line;
  for (std::size_t i = 0; i < file.message_fixup.size() && !out.failed(); ++i) {
    const std::string name = "message " + std::to_string(i);
    const std::int32_t fixup = file.message_fixup[i];
    if (fixup < 0 || static_cast<std::size_t>(fixup) != expected) {
      out.fail(name + " starts at fixup " + std::to_string(fixup) + ", not at " +
               std::to_string(expected) + " right behind the message before it");
      return;
    }
    const auto text = compiler::string_at(file.messages, fixup);
    if (!text) {
      out.fail(name + " has no zero byte before the end of the message characters");
      return;
    }
    if (text->empty()) {
      out.fail(name + " is empty, and a source line with an empty message is no message");
      return;
    }
    line.assign("L");  // the room of the line before is kept
    append_escaped(line, *text, TextKind::kMessage);
    out.line(
        line, [&] { return escaped_line("L", *text, TextKind::kMessage, Style::kCompact); }, name);
    expected += text->size() + 1;
  }
  if (!out.failed() && expected != file.messages.size()) {
    out.fail(std::to_string(file.messages.size() - expected) +
             " bytes of message characters lie behind the last message");
  }
}

void add_remap(SourceBuilder& out, const char* comment, char kind,
               const std::vector<compiler::RemapEntry>& table) {
  if (table.empty()) return;
  out.line(comment);
  for (const compiler::RemapEntry& entry : table) {
    // The line's first number is the entry's second half.
    char text[16];
    char* at = text;
    *at++ = kind;
    at = std::to_chars(at, text + sizeof text, entry.second_half, 16).ptr;
    *at++ = ' ';
    at = std::to_chars(at, text + sizeof text, entry.first_half, 16).ptr;
    out.line(std::string_view(text, static_cast<std::size_t>(at - text)));
  }
}

void add_ansi(SourceBuilder& out, const compiler::LanguageFile& file) {
  if (file.ansi.empty()) return;
  out.line("; ANSI translate entries.");
  for (std::size_t i = 0; i < file.ansi.size() && !out.failed(); ++i) {
    const compiler::AnsiEntry& entry = file.ansi[i];
    const std::string name = "ANSI entry " + std::to_string(i);
    // The entry keeps the decoded text up to its first zero byte and zeros
    // behind it, whatever the escapes gave there.
    const std::size_t zero = entry.text.find('\0');
    if (zero != std::string_view::npos &&
        entry.text.find_first_not_of('\0', zero) != std::string_view::npos) {
      out.fail(name + " holds bytes behind a zero byte, which the reader never stores");
      return;
    }
    const std::string head = "A" + hex4(entry.code) + " ";
    if (entry.text.empty()) {
      out.line(head + ";");  // a text that a comment ends at once
      continue;
    }
    out.line(
        escaped_line(head, entry.text, TextKind::kAnsi, Style::kReadable),
        [&] { return escaped_line(head, entry.text, TextKind::kAnsi, Style::kCompact); }, name);
  }
}

// Why `name` cannot stand behind the code of a 'P' line, which takes it
// verbatim up to the line end, skips the blanks before it and drops blanks
// behind it; empty when it can.
std::string product_name_problem(std::string_view name) {
  if (name.find('\n') != std::string_view::npos) return "holds a line feed";
  if (!name.empty() && name.front() == ' ') return "starts with a blank";
  if (!name.empty() && name.back() == ' ') return "ends with a blank";
  return "";
}

// Whether the decimal conversion of a 'P' line would find a number at the
// start of `text`: white space, a sign, then a digit.
bool starts_a_number(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::strchr(" \t\n\v\f\r", text[at]) != nullptr && text[at] != '\0')
    ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// The 'P' lines for `name` under `code`, the readable one first; the blank
// between code and name can go when the name cannot be read as more digits.
// The reader takes a name up to a zero byte, so one behind a CR at its end
// keeps the CR from pairing with the line feed.
std::vector<std::string> product_lines(const std::string& code, std::string_view name) {
  const bool guard = !name.empty() && name.back() == '\r';
  auto line = [&](std::string_view number, bool blank) {
    std::string text;
    text.reserve(number.size() + name.size() + 3);
    text += 'P';
    text += number;
    if (blank) text += ' ';
    text += name;
    if (guard) text += '\0';
    return text;
  };
  std::vector<std::string> lines;
  lines.reserve(3);
  lines.push_back(line(code, true));
  if (!name.empty() && (name.front() < '0' || name.front() > '9')) {
    lines.push_back(line(code, false));
  }
  // With no number at all the code is 0.
  if (code == "0" && !name.empty() && !starts_a_number(name)) lines.push_back(line("", false));
  return lines;
}

void add_products(SourceBuilder& out, const compiler::LanguageFile& file) {
  const std::string_view characters = file.products;
  if (characters.empty()) {
    for (int code = 0; code < compiler::kProductPointerCount; ++code) {
      if (file.product_fixup[code] != 0) {
        out.fail("product code " + std::to_string(code) + " has fixup " +
                 std::to_string(file.product_fixup[code]) + " but there are no product names");
        return;
      }
    }
    return;
  }
  if (characters.back() != '\0') {
    out.fail("the product characters do not end with a zero byte");
    return;
  }
  // The strings in the order the lines stored them; the first is the default.
  std::vector<std::string_view> names;
  std::map<std::int32_t, std::size_t> index_at;
  for (std::size_t at = 0; at < characters.size();) {
    const std::size_t zero = characters.find('\0', at);
    index_at[static_cast<std::int32_t>(at)] = names.size();
    names.push_back(characters.substr(at, zero - at));
    at = zero + 1;
  }
  // The code whose last line stored each name; -1 when none did.
  std::vector<int> owner(names.size(), -1);
  std::vector<std::size_t> final_name(compiler::kProductPointerCount, 0);
  for (int code = 0; code < compiler::kProductPointerCount; ++code) {
    const std::int32_t fixup = file.product_fixup[code];
    const auto found = index_at.find(fixup);
    if (found == index_at.end()) {
      out.fail("product code " + std::to_string(code) + " has fixup " + std::to_string(fixup) +
               ", which is not the start of a product name");
      return;
    }
    final_name[code] = found->second;
    if (found->second == 0) continue;  // the default product string
    if (owner[found->second] >= 0) {
      out.fail("product codes " + std::to_string(owner[found->second]) + " and " +
               std::to_string(code) + " share the name at fixup " + std::to_string(fixup) +
               ", and each source line stores a name of its own");
      return;
    }
    owner[found->second] = code;
  }

  // Each name with the code whose line stores it. A name no code points at
  // was stored and then named again: it goes to a code that a later line
  // takes back, its own name or, by a line without a name, the default.
  std::vector<int> code_of(names.size(), -1);
  int reset_code = -1;
  std::size_t reset_after = 0;
  for (std::size_t j = 1; j < names.size(); ++j) {
    code_of[j] = owner[j];
    for (int c = 0; code_of[j] < 0 && c < compiler::kProductPointerCount; ++c) {
      if (final_name[c] == 0 || final_name[c] > j) code_of[j] = c;
    }
    if (owner[j] < 0 && code_of[j] >= 0 && final_name[code_of[j]] == 0) {
      reset_code = code_of[j];  // always the lowest such code
      reset_after = j;
    }
  }

  // A failure further down fails the whole source, so lines go out as they
  // are found.
  out.line("; Product names; the default first.");
  for (std::size_t j = 0; j < names.size() && !out.failed(); ++j) {
    const std::string where =
        "the product name at fixup " + std::to_string(names[j].data() - characters.data());
    if (const std::string problem = product_name_problem(names[j]); !problem.empty()) {
      out.fail(where + " " + problem + ", which no 'P' line keeps");
      return;
    }
    if (j == 0) {
      // The default product string; as the name of code 0 it takes one
      // character less, and code 0 is always taken back by its own last line.
      std::vector<std::string> candidates = product_lines("-1", names[0]);
      if (names[0].empty()) candidates = {"P-1"};
      for (const std::string& line : product_lines("0", names[0])) candidates.push_back(line);
      out.line(candidates, where);
    } else if (names[j].empty()) {
      out.fail(where + " is empty, and a 'P' line without a name stores none");
      return;
    } else if (code_of[j] < 0) {
      out.fail(where + " belongs to no code, and no later line could have named one again");
      return;
    } else {
      out.line(product_lines(std::to_string(code_of[j]), names[j]), where);
    }
    if (reset_code >= 0 && j == reset_after) out.line("P" + std::to_string(reset_code));
  }
}

}  // namespace

Decompilation decompile_language_file(const compiler::LanguageFile& file) {
  SourceBuilder out;
  // A source comes to little more than the file it gives; room taken once,
  // so that growing never copies it.
  out.reserve(2 * (file.messages.size() + file.products.size()) +
              12 * (file.terminal_remap.size() + file.unattended_remap.size()) + 4096);
  out.line("; Language source written by cvtool decompile.");
  add_messages(out, file);
  add_remap(out, "; Terminal mode remaps.", 'T', file.terminal_remap);
  add_remap(out, "; Unattended mode remaps.", 'U', file.unattended_remap);
  add_ansi(out, file);
  add_products(out, file);
  return out.result();
}

}  // namespace cvtool

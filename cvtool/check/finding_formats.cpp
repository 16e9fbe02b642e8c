/*
 * Turns findings into the text that is written out, in two ways. For a line format,
 * append_finding_line adds one finished line to the caller's string; for a document format,
 * print_finding_document builds JSON or SARIF in a buffer and writes it in pieces. Both take
 * severity and id from the rule table by the finding's code. A finding about a whole file carries
 * kWholeFile, the smallest long, so it is tested for before a line number is printed. HostPaths
 * supplies the host's file names and remembers those it has resolved.
 */
#include "cvtool/check/finding_formats.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "cvtool/display_text.h"
#include "platform/terminal_controls.h"
#include "version.h"

namespace cvtool {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void append_number(std::string& text, long number) {
  // digits10 is one less than the digits of the largest long, so 3 more give room for that digit,
  // a sign and a spare: 21 characters for a 64-bit long, whose longest number takes 20. to_chars
  // writes no terminating zero, hence the append up to its end pointer.
  char digits[std::numeric_limits<long>::digits10 + 3];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, end);
}

// The path as a URI reference: relative names as they are, absolute ones
// as file: URIs; every byte but the unreserved ones and '/' percent-encoded.
std::string uri_of(std::string path) {
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '\\', '/');
  const bool drive = path.size() > 1 && path[1] == ':';
#else
  const bool drive = false;
#endif
  std::string uri;
  if (!path.empty() && path[0] == '/') uri = "file://";
  if (drive) uri = "file:///";
  for (const char c : path) {
    // Unsigned, because a negative char would shift to a negative index into kHexDigits; byte E9
    // becomes %E9. A colon outside a drive path is encoded too, so that a relative name such as
    // a:b is not read as a URI with a scheme.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || std::string_view("-._~/").find(c) != std::string::npos ||
        (drive && c == ':')) {
      uri += c;
    } else {
      uri += '%';
      uri += kHexDigits[byte >> 4];
      uri += kHexDigits[byte & 0xF];
    }
  }
  return uri;
}

// "IncludeOfAFileBeingReadAlready": a rule's name, made of its title.
std::string rule_name(std::string_view title) {
  std::string name;
  bool word_start = true;
  for (const char c : title) {
    const bool letter_or_digit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // Anything else is dropped and makes the next character start a word, so "too deep" gives
    // "TooDeep".
    if (!letter_or_digit) {
      word_start = true;
      continue;
    }
    name += word_start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    word_start = false;
  }
  return name;
}

// SARIF knows the levels error, warning and note, the same words that severity_name gives.
// Renaming a severity for the other formats would call for a mapping here.
std::string_view sarif_level(Severity severity) { return severity_name(severity); }

// A finding about the file as a whole stands at its first line, so that
// every entry names a place an editor can go to.
long first_line(const Finding& finding) {
  return finding.lines.first == kWholeFile ? 1 : finding.lines.first;
}

void append_json_finding(std::string& text, const Finding& finding, std::string_view host_path) {
  const FindingCodeRule& rule = finding_code_rule(finding.code);
  const bool whole_file = finding.lines.first == kWholeFile;
  text += "{\"file\": ";
  append_json_utf8_string(text, finding.file);
  text += ", \"host_path\": ";
  append_json_utf8_string(text, host_path);
  text += ", \"line\": ";
  // kWholeFile must not reach the output as a number; null in all three fields tells a script that
  // there is no line.
  if (whole_file) {
    text += "null, \"end_line\": null, \"column\": null";
  } else {
    append_number(text, finding.lines.first);
    text += ", \"end_line\": ";
    append_number(text, finding.lines.last);
    text += ", \"column\": ";
    append_number(text, finding.column);
  }
  text += ", \"severity\": \"";
  text += severity_name(rule.severity);
  text += "\", \"code\": \"";
  text += rule.id;
  text += "\", \"message\": ";
  append_json_utf8_string(text, finding.why);
  text += '}';
}

void append_sarif_rules(std::string& text) {
  bool first = true;
  for (const FindingCodeRule& rule : finding_code_rules()) {
    text += first ? "\n" : ",\n";
    first = false;
    text += "            {\"id\": \"";
    text += rule.id;
    text += "\", \"name\": ";
    append_json_utf8_string(text, rule_name(rule.title));
    text += ", \"shortDescription\": {\"text\": ";
    append_json_utf8_string(text, rule.title);
    text += "}, \"fullDescription\": {\"text\": ";
    append_json_utf8_string(text, rule.help);
    text += "}, \"help\": {\"text\": ";
    append_json_utf8_string(text, rule.help);
    text += "}, \"defaultConfiguration\": {\"level\": \"";
    text += sarif_level(rule.severity);
    text += "\"}}";
  }
}

void append_sarif_result(std::string& text, const Finding& finding, std::string_view host_path) {
  const FindingCodeRule& rule = finding_code_rule(finding.code);
  text += "        {\"ruleId\": \"";
  text += rule.id;
  text += "\", \"ruleIndex\": ";
  // The enumerator's value serves as the index into the rules array, which holds as long as the
  // enumerators count from 0 in the order of the table that append_sarif_rules walks.
  append_number(text, static_cast<long>(finding.code));
  text += ", \"level\": \"";
  text += sarif_level(rule.severity);
  text += "\", \"message\": {\"text\": ";
  append_json_utf8_string(text, finding.why);
  text += "}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": ";
  append_json_utf8_string(text, uri_of(std::string(host_path)));
  text += "}, \"region\": {\"startLine\": ";
  append_number(text, first_line(finding));
  text += ", \"startColumn\": ";
  append_number(text, finding.lines.first == kWholeFile ? 1 : finding.column);
  // SARIF takes a missing endLine to be the start line, so just a range such as 2 to 4 needs one.
  if (finding.lines.first != kWholeFile && finding.lines.last != finding.lines.first) {
    text += ", \"endLine\": ";
    append_number(text, finding.lines.last);
  }
  text += "}}}]}";
}

void flush_text(std::FILE* out, std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out);
  text.clear();
}

}  // namespace

// Each name is resolved on the disk once and then served from known_. The returned reference stays
// valid as long as this object, because a std::map does not move its entries when others are
// added.
const std::string& HostPaths::of(std::string_view file) {
  const auto known = known_.find(file);
  if (known != known_.end()) return known->second;
  const std::string name(file);
  std::string path = disk_.host_name(name.c_str()).value_or(name);
  // The byte after the folder must be a slash, or /a/No would count as the parent of
  // /a/Node/x.cfg. The size test makes sure that some name is left: from /a/No/x.cfg, below /a/No,
  // 6 characters go and x.cfg remains.
  if (!current_folder_.empty() && path.size() > current_folder_.size() + 1 &&
      path.compare(0, current_folder_.size(), current_folder_) == 0 &&
      path[current_folder_.size()] == '/') {
    path.erase(0, current_folder_.size() + 1);
  }
  return known_.emplace(name, std::move(path)).first->second;
}

bool prints_lines(FindingFormat format) {
  return format == FindingFormat::kText || format == FindingFormat::kGcc;
}

void append_finding_line(std::string& text, FindingFormat format, const Finding& finding,
                         std::string_view host_path) {
  const FindingCodeRule& rule = finding_code_rule(finding.code);
  const bool gcc = format == FindingFormat::kGcc;
  // Names and quoted lines come from outside: in a line that a terminal
  // shows, nothing of them may act on it. Most hold no control at all, and
  // are copied as they are.
  std::string escaped_file, escaped_why;
  std::string_view file = gcc ? host_path : finding.file, why = finding.why;
  // known_plain speaks of the name as written, not of the host's name, so the gcc form searches
  // the latter every time.
  if ((gcc || !finding.known_plain) && platform::contains_terminal_control(file)) {
    escaped_file = platform::escape_terminal_controls(file);
    file = escaped_file;
  }
  if (!finding.known_plain && platform::contains_terminal_control(why)) {
    escaped_why = platform::escape_terminal_controls(why);
    why = escaped_why;
  }
  // Written in place: a check of a large configuration prints a hundred
  // thousand of these lines (docs/speed.md).
  const std::string_view severity = severity_name(rule.severity);
  constexpr std::size_t kLongestNumber = std::numeric_limits<long>::digits10 + 2;  // and a sign
  const std::size_t start = text.size();
  // Room for the longest line, since the copies below do not check for space. The 10 are the fixed
  // characters, as in "f:3-5: warning: w [CV200]": three colons, a hyphen, three spaces, two
  // brackets and the line feed. The pointers are taken after the resize, which may move the text.
  text.resize(start + file.size() + 2 * kLongestNumber + severity.size() + why.size() +
              rule.id.size() + 10);
  char* const begin = text.data() + start;
  char* const limit = text.data() + text.size();
  char* at = std::copy(file.begin(), file.end(), begin);
  *at++ = ':';
  const bool whole_file = finding.lines.first == kWholeFile;
  if (gcc) {
    // Every entry names a line and a column, so that a quickfix list can go
    // to it: a finding about the file as a whole goes to its start.
    at = std::to_chars(at, limit, whole_file ? 1 : finding.lines.first).ptr;
    *at++ = ':';
    at = std::to_chars(at, limit, whole_file ? 1 : finding.column).ptr;
    *at++ = ':';
  } else if (!whole_file) {
    at = std::to_chars(at, limit, finding.lines.first).ptr;
    if (finding.lines.last != finding.lines.first) {
      *at++ = '-';
      at = std::to_chars(at, limit, finding.lines.last).ptr;
    }
    *at++ = ':';
  }
  *at++ = ' ';
  at = std::copy(severity.begin(), severity.end(), at);
  *at++ = ':';
  *at++ = ' ';
  at = std::copy(why.begin(), why.end(), at);
  *at++ = ' ';
  *at++ = '[';
  at = std::copy(rule.id.begin(), rule.id.end(), at);
  *at++ = ']';
  *at++ = '\n';
  // Cuts off the room that shorter numbers left unused.
  text.resize(static_cast<std::size_t>(at - text.data()));
}

void print_finding_document(std::FILE* out, FindingFormat format, std::span<const Finding> findings,
                            HostPaths* host_paths) {
  const auto host_path = [&](const Finding& finding) -> std::string_view {
    return host_paths != nullptr ? std::string_view(host_paths->of(finding.file)) : finding.file;
  };
  // Written a piece at a time: a check can find a hundred thousand things.
  constexpr std::size_t kPiece = 1 << 16;
  std::string text;
  // Any format but kJson is written as SARIF below, so callers ask prints_lines first.
  if (format == FindingFormat::kJson) {
    text += '[';
    for (std::size_t i = 0; i < findings.size(); ++i) {
      text += i == 0 ? "\n  " : ",\n  ";
      append_json_finding(text, findings[i], host_path(findings[i]));
      // Tested after a whole finding, so the buffer can pass 65536 bytes by the length of one
      // entry.
      if (text.size() > kPiece) flush_text(out, text);
    }
    // With no findings the bracket closes on the same line, which gives "[]".
    text += findings.empty() ? "]\n" : "\n]\n";
    flush_text(out, text);
    return;
  }
  text +=
      "{\n"
      "  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
      "  \"version\": \"2.1.0\",\n"
      "  \"runs\": [\n"
      "    {\n"
      "      \"tool\": {\n"
      "        \"driver\": {\n"
      "          \"name\": \"cvtool\",\n"
      "          \"version\": \"";
  text += build_version::kVersion;
  text += "\",\n          \"rules\": [";
  append_sarif_rules(text);
  text +=
      "\n          ]\n"
      "        }\n"
      "      },\n"
      "      \"results\": [";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    text += i == 0 ? "\n" : ",\n";
    append_sarif_result(text, findings[i], host_path(findings[i]));
    if (text.size() > kPiece) flush_text(out, text);
  }
  text += findings.empty() ? "]\n" : "\n      ]\n";
  text +=
      "    }\n"
      "  ]\n"
      "}\n";
  flush_text(out, text);
}

}  // namespace cvtool

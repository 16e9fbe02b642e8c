// The usage and --help texts, made from the option table.
#include <algorithm>
#include <cstring>
#include <string>

#include "cvtool/command_line.h"
#include "cvtool/option_table.h"

namespace cvtool {

using namespace option_table;

namespace {

// Whether `rule` has a place in the usage line of `form`.
bool belongs_to(const OptionRule& rule, const UsageForm& form) {
  if (!takes(rule, form.verb) || rule.option == form.without) return false;
  // --statistics goes only with --reference, so the check form without --reference drops it and
  // the TRANSLATION form keeps it.
  if (rule.pairing == Pairing::kOnlyWith) return rule.partner != form.without;
  // The reverse case: --all is never used with --reference, so only the form without that option
  // shows it.
  if (rule.pairing == Pairing::kNeverWith) return rule.partner != form.with;
  return true;
}

void append_option(std::string& line, const OptionRule& rule) {
  line += rule.name;
  if (rule.value != nullptr) {
    // A value of a few words, in the form its help gives ("--fail-on=error").
    line += value_choices(rule.option) != nullptr ? '=' : ' ';
    line += rule.value;
  }
}

// "[--json]", "[--config | --language]" for a group at its first member,
// "--reference REFERENCE" for the option that makes the form.
void append_options(std::string& line, const UsageForm& form) {
  // The usage shows options in table order, as this loop goes through the table once for each
  // form.
  for (const OptionRule& rule : kOptions) {
    if (!belongs_to(rule, form)) continue;
    if (rule.option == form.with) {
      line += ' ';
      append_option(line, rule);
      continue;
    }
    // The first entry has no neighbour before it, hence the address test. Looking back one entry
    // is enough because the members of a group stand together in the table.
    if (rule.group != kNoGroup && &rule != &kOptions[0] && (&rule - 1)->group == rule.group) {
      continue;  // written with the first member
    }
    line += " [";
    append_option(line, rule);
    // Later members are written without a belongs_to test of their own, so the members of a group
    // must share their verbs and pairing, as --config and --language do.
    for (const OptionRule* member = &rule + 1;
         rule.group != kNoGroup && member != std::end(kOptions) && member->group == rule.group;
         ++member) {
      line += " | ";
      append_option(line, *member);
    }
    line += ']';
  }
}

// The verb's paragraph with each "{option}" replaced by that option's help.
std::string verb_paragraph(const VerbRule& verb) {
  // Copies the help up to each brace, adds the option's text and goes on behind the closing brace.
  std::string text;
  for (const char* at = verb.help; *at != '\0';) {
    const char* open = std::strchr(at, '{');
    if (open == nullptr) {
      text += at;
      break;
    }
    text.append(at, open);
    const char* close = std::strchr(open, '}');
    // An opening brace that is never closed ends the paragraph, and the text from it on is left
    // out.
    if (close == nullptr) break;
    const std::string name(open + 1, close);
    for (const OptionRule& rule : kOptions) {
      // The name in braces must be spelled as in the table, dashes included. A name that matches
      // no option of this verb, or an option without help, adds nothing.
      if (takes(rule, verb.verb) && name == rule.name && rule.help != nullptr) text += rule.help;
    }
    at = close + 1;
  }
  return text;
}

constexpr char kAbout[] =
    "Looks into the files of the Corvane utilities, in the 32-bit and the 16-bit\n"
    "layout alike.\n";

constexpr char kExitStatuses[] =
    "Exit status: 0 all well, 1 something found (a difference, a finding that is\n"
    "no note, a file no source gives), 2 a wrong command line or a file that\n"
    "cannot be read or fits no layout.\n";

}  // namespace

std::string usage_text() {
  std::string text;
  for (const UsageForm& form : kUsageForms) {
    // Only the first form finds the text empty. The seven blanks are as wide as "Usage: ", so the
    // forms line up.
    text += text.empty() ? "Usage: " : "       ";
    text += "cvtool ";
    text += verb_rule(form.verb).name;
    if (form.files_before_options) {
      text += ' ';
      text += form.files;
    }
    append_options(text, form);
    if (!form.files_before_options) {
      text += ' ';
      text += form.files;
    }
    text += '\n';
  }
  // These requests belong to no verb, so they have no entry among the forms and get their line
  // here.
  text += "       cvtool ";
  text += kHelpRequest;
  text += " | ";
  text += kVersionRequest;
  text += '\n';
  return text;
}

std::string help_text() {
  std::size_t name_width = 0;
  for (const VerbRule& verb : kVerbs) name_width = std::max(name_width, std::strlen(verb.name));
  const std::size_t indent = 2 + name_width + 2;

  std::string text = usage_text() + "\n" + kAbout + "\n";
  for (const VerbRule& verb : kVerbs) {
    std::string line = "  ";
    line += verb.name;
    // Pads the name to the column where the help starts: "  show" grows from 6 characters to 13.
    line.resize(indent, ' ');
    for (const char c : verb_paragraph(verb)) {
      line += c;
      // Each line break in the help is followed by the same indent, so later lines start under the
      // first.
      if (c == '\n') line.append(indent, ' ');
    }
    text += line + "\n";
  }
  return text + "\n" + kExitStatuses;
}

}  // namespace cvtool

// The one description of cvtool's verbs and options. The command line is
// read by it, and the usage and --help texts are made from it, so an option
// added here is read, refused where it does not belong and described at once.
#pragma once

#include <iterator>

#include "cvtool/command_line.h"

namespace cvtool::option_table {

constexpr unsigned bit(Verb verb) { return 1U << static_cast<unsigned>(verb); }

// How an option stands to one other option of its verb, its partner.
enum class Pairing { kFree, kOnlyWith, kNeverWith };

inline constexpr int kNoGroup = 0;
inline constexpr int kSourceKindGroup = 1;

struct OptionRule {
  Option option;
  const char* name;
  const char* value;  // the usage's name for the value it takes; null when it takes none
  unsigned verbs;     // bit(verb) for each verb that takes it
  int group;          // options of one group other than kNoGroup exclude each other, and go once
  Pairing pairing;
  Option partner;  // for kOnlyWith and kNeverWith
  // What the option adds to its verb's paragraph in --help; null when the
  // usage line says enough.
  const char* help;
};

// In the order of Option and of the usage lines; the members of a group
// stand together. When several options are out of place, the last of them
// is named.
inline constexpr OptionRule kOptions[] = {
    {Option::kJson, "--json", nullptr, bit(Verb::kShow) | bit(Verb::kDiff), kNoGroup,
     Pairing::kFree, Option::kCount, "--json for scripts"},
    {Option::kOutput, "-o", "SOURCE", bit(Verb::kDecompile) | bit(Verb::kMerge), kNoGroup,
     Pairing::kFree, Option::kCount, "on standard\noutput or in SOURCE"},
    {Option::kSixteenBit, "--16", nullptr, bit(Verb::kCheck), kNoGroup, Pairing::kFree,
     Option::kCount, nullptr},
    {Option::kAll, "--all", nullptr, bit(Verb::kCheck), kNoGroup, Pairing::kNeverWith,
     Option::kReference, "--all also names every\nline the converter passes over"},
    {Option::kConfig, "--config", nullptr, bit(Verb::kCheck), kSourceKindGroup, Pairing::kNeverWith,
     Option::kReference, nullptr},
    {Option::kLanguage, "--language", nullptr, bit(Verb::kCheck), kSourceKindGroup,
     Pairing::kNeverWith, Option::kReference, nullptr},
    {Option::kStatistics, "--statistics", nullptr, bit(Verb::kCheck), kNoGroup, Pairing::kOnlyWith,
     Option::kReference, nullptr},
    {Option::kUntranslated, "--untranslated", nullptr, bit(Verb::kCheck), kNoGroup,
     Pairing::kOnlyWith, Option::kReference,
     "--untranslated also names each message whose\ntext is the reference's, as a note"},
    {Option::kReference, "--reference", "REFERENCE", bit(Verb::kCheck) | bit(Verb::kMerge),
     kNoGroup, Pairing::kFree, Option::kCount,
     "with --reference, every\nmessage of a translation whose printf directives, line end or\n"
     "number differ from the reference's, and the faults of its\nsource"},
    {Option::kFailOn, "--fail-on", "SEVERITY", bit(Verb::kCheck), kNoGroup, Pairing::kFree,
     Option::kCount,
     "SEVERITY (error, warning or note) is the least\nthat gives exit status 1, by default "
     "warning"},
    {Option::kFormat, "--format", "FORMAT", bit(Verb::kCheck), kNoGroup, Pairing::kFree,
     Option::kCount,
     "FORMAT is text (the default), gcc (file:line:column:,\nfor editors), json or sarif"},
    {Option::kQuiet, "-q", nullptr, bit(Verb::kCheck), kNoGroup, Pairing::kNeverWith,
     Option::kReference, "-q leaves out the lines that say\nall is well"},
    {Option::kPrint, "--print", nullptr, bit(Verb::kCheck), kNoGroup, Pairing::kNeverWith,
     Option::kReference,
     "--print shows the records it would write, as show\ndoes, and the host folder of each "
     "directory"},
};

// Options whose value is one of a few words; any other value is a wrong
// command line. The usage shows them as "--fail-on=SEVERITY".
struct ValueChoices {
  Option option;
  const char* words[5];  // ends at the first null
};

inline constexpr ValueChoices kValueChoices[] = {
    {Option::kFailOn, {"error", "warning", "note", nullptr}},
    {Option::kFormat, {"text", "gcc", "json", "sarif", nullptr}},
};

// The choices of `option`; null when it takes any value.
constexpr const ValueChoices* value_choices(Option option) {
  for (const ValueChoices& choices : kValueChoices) {
    if (choices.option == option) return &choices;
  }
  return nullptr;
}

struct VerbRule {
  Verb verb;
  const char* name;
  // Its paragraph in --help: "{--json}" stands for that option's help, and
  // "\n" starts a new line under the one before. Lines are broken by hand,
  // where they read best.
  const char* help;
};

// In the order of Verb, and of --help.
inline constexpr VerbRule kVerbs[] = {
    {Verb::kShow, "show",
     "every field of Corvane.Prm, Mail.Sys or a compiled language\n"
     "file, with its offset and its meaning; {--json}"},
    {Verb::kDiff, "diff",
     "the fields that differ between two files of one kind and layout;\n{--json}"},
    {Verb::kDecompile, "decompile",
     "the language source of a compiled language file, {-o}; both compilers turn it back into "
     "the\nsame bytes"},
    {Verb::kCheck, "check",
     "every line of a configuration or a language source that the\n"
     "programs would take differently from what was meant, and what\n"
     "the converter would lack to finish; {--all}; {--reference}; {--untranslated};\n"
     "with no file, the Corvane.Evt and Corvane.Cfg that the converter\n"
     "would read here, and whether the Corvane.Prm and Mail.Sys there\n"
     "are what it would write now; {-q}; {--print};\n{--fail-on};\n{--format}"},
    {Verb::kMerge, "merge",
     "the translation brought up to the reference: its messages in the\n"
     "reference's order, each translated one as written, each one the\n"
     "reference gained taken from it and marked as new, each one it no\n"
     "longer has kept in a comment, the count set; written {-o}, which may be the "
     "translation itself"},
};

// A line of the usage. A verb whose options make two kinds of run has a
// form for each: one with the option that makes the difference, and one
// without it. An option that goes only with that option, or never, has its
// place in the one form or the other.
struct UsageForm {
  Verb verb;
  const char* files;          // the usage's name for the files it takes
  bool files_before_options;  // "decompile LANGFILE [-o SOURCE]"
  Option with;                // given in this form; kCount for none
  Option without;             // not given in this form; kCount for none
};

inline constexpr UsageForm kUsageForms[] = {
    {Verb::kShow, "FILE...", false, Option::kCount, Option::kCount},
    {Verb::kDiff, "FILE1 FILE2", false, Option::kCount, Option::kCount},
    {Verb::kDecompile, "LANGFILE", true, Option::kCount, Option::kCount},
    {Verb::kCheck, "[FILE...]", false, Option::kCount, Option::kReference},
    {Verb::kCheck, "TRANSLATION...", false, Option::kReference, Option::kCount},
    {Verb::kMerge, "TRANSLATION", false, Option::kReference, Option::kCount},
};

inline const VerbRule& verb_rule(Verb verb) { return kVerbs[static_cast<int>(verb)]; }

inline bool takes(const OptionRule& rule, Verb verb) { return (rule.verbs & bit(verb)) != 0; }

// Each table holds every value of its enum once, in the enum's order, so
// that a value finds its rule by its number; an option that goes only with
// another, or never, names it.
constexpr bool well_formed() {
  for (int i = 0; i < static_cast<int>(std::size(kOptions)); ++i) {
    if (static_cast<int>(kOptions[i].option) != i) return false;
    if (kOptions[i].pairing != Pairing::kFree && kOptions[i].partner == Option::kCount)
      return false;
  }
  for (int i = 0; i < static_cast<int>(std::size(kVerbs)); ++i) {
    if (static_cast<int>(kVerbs[i].verb) != i) return false;
  }
  return std::size(kOptions) == static_cast<std::size_t>(Option::kCount) &&
         std::size(kVerbs) == static_cast<std::size_t>(Verb::kMerge) + 1;
}
static_assert(well_formed());

inline const OptionRule& option_rule(Option option) { return kOptions[static_cast<int>(option)]; }

}  // namespace cvtool::option_table

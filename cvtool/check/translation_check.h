// Checks a translation against the language file it was translated from,
// message by message and build by build: the mailer passes each message the
// same values whatever the language, so every message must read them with
// the same printf directives, end its line where the reference does, and
// stand at the same number.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "build/build_variants.h"
#include "cvtool/check/findings.h"
#include "cvtool/check/language_check.h"
#include "cvtool/check/language_messages.h"
#include "platform/disk.h"

namespace cvtool {

struct TranslationFile {
  const std::string& path;
  const LanguageMessages& messages;
  // A translation that is a source: what `cvtool check` finds in it. Its
  // findings are reported with the comparison's, and a message at one of
  // its misread lines gets no finding of the comparison: whatever differs
  // about it follows from the fault already named there.
  const LanguageSourceReview* review = nullptr;
};

// A message that needs no change but may need a look.
struct MessageNote {
  long where;  // in the translation: its line, or the offset in a compiled file
  std::string why;
};

// How a translation stands in the build that is checked.
struct TranslationStatistics {
  std::int64_t messages = 0;
  int identical = 0;      // the same text as the reference's: likely not yet translated
  int with_findings = 0;  // messages with a finding of their own
  // Those counted in `identical`, in order; only when they are to be named.
  std::vector<MessageNote> identical_messages;
};

// Two sources are compared in both builds; a compiled file, which holds one
// build's messages, with the build `checked_build` of a source. A finding
// that both builds share is reported once. With `untranslated`, each message
// of the checked build whose text is the reference's is named there, among
// the findings in the order of their lines, as a note.
TranslationStatistics check_translation(const TranslationFile& reference,
                                        const TranslationFile& translation,
                                        const build_variants::BuildVariant& checked_build,
                                        Findings& findings, bool untranslated = false);

// "deutsch.src: 9 messages, 1 identical to the reference's (likely not yet
// translated), 0 with findings", with its line feed.
std::string statistics_line(const std::string& translation_path,
                            const TranslationStatistics& statistics);

// Reads `reference_path` and checks every file of `translation_paths`
// against it, a source also as `cvtool check` checks a language source,
// reporting the findings (with `untranslated`, the notes on the messages not
// yet translated too) and printing, with `statistics`, one statistics line
// per translation on `out`; a file that cannot be read is named on `err`.
// False when a file could not be read.
bool check_translations(platform::Disk& disk, const std::string& reference_path,
                        const std::vector<std::string>& translation_paths,
                        const build_variants::BuildVariant& checked_build, bool statistics,
                        Findings& findings, std::FILE* out, std::FILE* err,
                        bool untranslated = false);

}  // namespace cvtool

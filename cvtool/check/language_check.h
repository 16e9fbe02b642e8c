// Checks a language source as one build of the compiler reads it, and its
// platform lines against the other build: every line that the reader ignores
// (and why), every line it takes differently from what its author most
// likely meant, every table that would overflow, and every platform-specific
// message that only one build sees, with each build's message count.
#pragma once

#include <string>

#include "compiler/source_grammar.h"
#include "cvtool/check/findings.h"
#include "platform/disk.h"

namespace cvtool {

// False when `path` cannot be read to its end; nothing is reported then.
bool check_language_source(platform::Disk& disk, const std::string& path,
                           const build_variants::BuildVariant& build, Findings& findings);

}  // namespace cvtool

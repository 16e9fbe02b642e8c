// Tells a mistyped keyword ("Adress", "Sysopp", "NetMial") from the many
// lines of a mailer configuration that are meant for the mailer itself
// ("Baud 38400", "Port 1"): only the former are worth a finding by default.
#pragma once

#include <optional>
#include <string_view>

#include "converter/keyword_match.h"

namespace cvtool {

// The keyword that `word` is one edit away from (a letter inserted, dropped
// or replaced, or two neighbours swapped; ASCII letter case ignored), if
// any. A word that is a keyword itself is no mistyped one.
std::optional<converter::Keyword> mistyped_keyword(std::string_view word);

}  // namespace cvtool

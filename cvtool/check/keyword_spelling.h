// Tells a mistyped keyword ("Adress", "Sysopp", "NetMial") from the many
// lines of a mailer configuration that are meant for the mailer itself
// ("Baud 38400", "Port 1"): only the former are worth a finding by default.
#pragma once

#include <string_view>

namespace cvtool {

// The row (converter::kZone to converter::kPrivateNet) of the keyword that
// `word` is one edit away from (a letter inserted, dropped or replaced, or
// two neighbours swapped; ASCII letter case ignored); -1 when there is none.
// A word that is a keyword itself is no mistyped one.
int mistyped_keyword(std::string_view word);

}  // namespace cvtool

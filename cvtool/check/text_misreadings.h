// What the compiler's escape decoding makes of a message or ANSI text that
// its author most likely meant otherwise, told from the text as written: an
// escape that the decoder does not know, whose backslash it drops, and a
// ';' that ends the text where the text plainly goes on behind it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cvtool/check/finding_codes.h"

namespace cvtool {

// The text a finding names: a message or an ANSI text.
enum class DecodedText { kMessage, kAnsi };

struct UnknownEscape {
  FindingCode code;
  std::string why;
};

// One finding for each escape of `written` (a zero-terminated text from
// behind its line kind, as the source holds it) that the decoder does not
// know, in their order, up to where decoding stops: "'\1' is no escape: it
// is read as '1', the backslash dropped (...)".
std::vector<UnknownEscape> unknown_escapes(const char* written);

// The finding for a ';' of `written` that ends the text `decoded` (what the
// decoder made of `written`, every byte it wrote) while the text plainly
// goes on: the ';' stands inside a control sequence, it is set between two
// words with no blank, or what follows it ends with a line end that the
// text lacks; any ';' inside an ANSI text, which ends at its first blank.
// Empty when no ';' cuts the text.
std::string semicolon_cut(const char* written, std::string_view decoded, DecodedText kind);

}  // namespace cvtool

// The grammar of a language source, apart from any build: how a line is
// filed by its line kind and platform prefixes, the forms of 'A', 'P', 'T'
// and 'U' lines, and how 'L' lines become the header or messages. The
// readers of both builds and `cvtool check` use these same rules, with the
// build's values (platform name, integer widths) passed in, so the check can
// never read a line differently from the compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "build/build_variants.h"
#include "compiler/language_tables.h"

namespace compiler {

// Room for the characters of one line, its line feed included; a longer
// line is cut, and its rest comes as the next line.
inline constexpr std::size_t kSourceLineRoom = 253;

// A platform prefix is '?' and a platform name of this many characters.
inline constexpr std::size_t kPlatformNameLength = 3;

// Whether `text` begins with the platform name of either build ("OS2",
// "DOS"): a prefix that one build or the other takes.
bool starts_with_a_platform_name(const char* text);

enum class LineKind {
  kMessage,          // 'L'
  kAnsi,             // 'A'
  kProduct,          // 'P'
  kTerminalRemap,    // 'T'
  kUnattendedRemap,  // 'U'
  kOtherPlatform,    // a platform prefix naming another build: the whole line is ignored
  kIgnored,          // any other first character
};

struct SourceLine {
  LineKind kind = LineKind::kIgnored;
  // From the line kind on, behind every matching prefix; for kOtherPlatform
  // the prefix that does not match.
  char* text = nullptr;
  int prefixes = 0;  // matching platform prefixes stepped over
};

// Files a line by its first character. A prefix naming `platform_name`
// (compared exactly, case and all) hands the rest of the line on as a line of
// its own, so prefixes may follow one another.
SourceLine classify_source_line(char* line, const char* platform_name);

// Whether a line that starts with `first` may be anything but ignored: a
// line kind, or a platform prefix in front of one.
// Asked of nearly every line of a source: one bit per such character, from
// '?' on, so that the answer is a shift and a test.
constexpr bool may_hold_a_line_kind(char first) {
  constexpr unsigned kLowest = '?';
  constexpr std::uint64_t kFirstCharacters = 1ULL << ('L' - kLowest) | 1ULL << ('A' - kLowest) |
                                             1ULL << ('P' - kLowest) | 1ULL << ('T' - kLowest) |
                                             1ULL << ('U' - kLowest) | 1ULL << ('?' - kLowest);
  const unsigned offset = static_cast<unsigned char>(first) - kLowest;
  return offset < 64 && (kFirstCharacters >> offset & 1) != 0;
}

// 'A' lines: 'A', the code in hexadecimal in positions 2 to 5, a blank in
// position 6, the text from position 7 to the first blank.
enum class AnsiForm { kEntry, kNoBlankAfterCode, kTextStartsWithBlank };

AnsiForm ansi_line_form(const char* line);
// The code read with "%4x" from position 2; nothing when no digit stands there.
std::optional<std::uint16_t> ansi_code(const char* line);
// The text of an entry-form line, cut at its first blank in place (not yet
// decoded).
char* ansi_text(char* line);

// 'P' lines: 'P', a decimal product code, blanks, the product name.
struct ProductLine {
  std::int32_t full_code = 0;  // as converted, before the build's width applies
  std::int32_t code = 0;       // in the build's width: -1 default, 0 to 255 a product
  char* name = nullptr;        // verbatim, its trailing blanks and line feeds cut in place
  std::size_t length = 0;
};

ProductLine read_product_line(char* line, int product_code_bits);

// 'T' and 'U' lines: 'T' or 'U', then "%hx %hx".
struct RemapLine {
  int numbers = 0;  // how many of the two were read
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  RemapEntry entry{0, 0};  // what the table gets: second number first, each its low 16 bits
};

RemapLine read_remap_line(const char* line);

// 'L' lines, decoded: the header until a count other than 0 is declared,
// then messages, counted even when they no longer fit.
struct MessageTally {
  std::int32_t declared = 0;  // in the build's width; 0 while the header is pending
  // Wide enough never to wrap, however long the source, so a total beyond
  // the capacity always fails its check.
  std::int64_t messages_read = 0;
  std::int64_t running_total = 0;  // text lengths plus their zero bytes
};

enum class MessageLine {
  kEmpty,       // decodes to nothing: neither header nor message
  kNotAHeader,  // no number at the start while the header is pending
  kHeader,      // declares a count (0 keeps the header pending)
  kStored,      // a message that fits
  kNotStored,   // a message beyond a capacity: counted only
};

// The number at the start of a decoded header text, before the build's
// width applies ("%d"); nothing when the text does not begin with one.
std::optional<std::int32_t> written_message_count(const char* decoded);

// `decoded` ends at its first zero byte.
MessageLine tally_message_line(MessageTally& tally, const char* decoded, int declared_count_bits);

}  // namespace compiler

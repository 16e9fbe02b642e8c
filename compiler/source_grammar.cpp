#include "compiler/source_grammar.h"

#include <cstring>

#include "compiler/number_scan.h"

namespace compiler {

namespace {

// The low `bits` bits of `value` as a signed number of that width; the
// builds have 16 and 32.
std::int32_t keep_low_bits(std::int32_t value, int bits) {
  if (bits >= 32) return value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace

SourceLine classify_source_line(char* line, const char* platform_name) {
  SourceLine result;
  while (line[0] == '?') {
    if (std::strncmp(line + 1, platform_name, kPlatformNameLength) != 0) {
      result.kind = LineKind::kOtherPlatform;
      result.text = line;
      return result;
    }
    line += 1 + kPlatformNameLength;
    ++result.prefixes;
  }
  result.text = line;
  switch (line[0]) {
    case 'L': result.kind = LineKind::kMessage; break;
    case 'A': result.kind = LineKind::kAnsi; break;
    case 'P': result.kind = LineKind::kProduct; break;
    case 'T': result.kind = LineKind::kTerminalRemap; break;
    case 'U': result.kind = LineKind::kUnattendedRemap; break;
    default: result.kind = LineKind::kIgnored; break;  // comments, empty lines and the rest
  }
  return result;
}

AnsiForm ansi_line_form(const char* line) {
  if (std::strlen(line) < 6 || line[5] != ' ') return AnsiForm::kNoBlankAfterCode;
  if (line[6] == ' ') return AnsiForm::kTextStartsWithBlank;
  return AnsiForm::kEntry;
}

std::optional<std::uint16_t> ansi_code(const char* line) {
  const Scan code = scan_hex(line + 1, 4);
  if (!code.matched) return std::nullopt;
  return static_cast<std::uint16_t>(code.value);
}

char* ansi_text(char* line) {
  char* text = line + 6;
  if (char* blank = std::strchr(text, ' ')) *blank = '\0';
  return text;
}

ProductLine read_product_line(char* line, int product_code_bits) {
  const LongConversion number = convert_long(line + 1, 10);
  ProductLine product;
  product.full_code = number.value;
  product.code = keep_low_bits(number.value, product_code_bits);

  // The name is used verbatim: no escapes, and a ';' belongs to it.
  char* name = line + (number.end - line);
  while (*name == ' ') ++name;
  std::size_t length = std::strlen(name);
  while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == '\n')) --length;
  name[length] = '\0';
  product.name = name;
  product.length = length;
  return product;
}

RemapLine read_remap_line(const char* line) {
  // "%hx %hx": a number that is not there leaves its half zero.
  RemapLine remap;
  const Scan first = scan_hex(line + 1, 0);
  if (!first.matched) return remap;
  remap.numbers = 1;
  remap.first = first.value;
  remap.entry.second_half = static_cast<std::uint16_t>(first.value);
  const Scan second = scan_hex(first.end, 0);
  if (!second.matched) return remap;
  remap.numbers = 2;
  remap.second = second.value;
  remap.entry.first_half = static_cast<std::uint16_t>(second.value);
  return remap;
}

std::optional<std::int32_t> written_message_count(const char* decoded) {
  const Scan header = scan_decimal(decoded);
  if (!header.matched) return std::nullopt;
  return static_cast<std::int32_t>(header.value);
}

MessageLine tally_message_line(MessageTally& tally, const char* decoded, int declared_count_bits) {
  const std::size_t length = std::strlen(decoded);  // a decoded zero byte ends the message
  if (length == 0) return MessageLine::kEmpty;

  // Until a header line declares a count other than 0, every message line is
  // tried as the header line.
  if (tally.declared == 0) {
    const std::optional<std::int32_t> written = written_message_count(decoded);
    if (!written) return MessageLine::kNotAHeader;
    // Stored in the build's width, keeping the low bits.
    tally.declared = keep_low_bits(*written, declared_count_bits);
    return MessageLine::kHeader;
  }

  // Messages beyond a capacity are counted but not stored; since the total
  // only grows, the stored ones are always the first of the file.
  tally.running_total += static_cast<std::int64_t>(length) + 1;
  const bool fits =
      tally.running_total <= kMessageMemorySize && tally.messages_read < kMessagePointerCount;
  ++tally.messages_read;
  return fits ? MessageLine::kStored : MessageLine::kNotStored;
}

bool starts_with_a_platform_name(const char* text) {
  for (const build_variants::BuildVariant* build : build_variants::kBuilds) {
    if (std::strncmp(text, build->platform_name, kPlatformNameLength) == 0) return true;
  }
  return false;
}

}  // namespace compiler

// The fields of a compiled language file, from the compiler's own byte map.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

#include "display_text.h"
#include "field_list.h"

namespace cvtool {

namespace {

using compiler::LanguageFile;
using compiler::Section;

std::string_view slice(std::string_view bytes, std::size_t offset, std::size_t size) {
  return bytes.substr(offset, size);
}

// Appends `value` in decimal.
void append_number(std::string& out, long long value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<std::size_t>(end - digits));
}

// {"fixup":12,"text":"..."}, the text null when the fixup leads to none.
void set_fixup_json(std::string& json, long long fixup, std::optional<std::string_view> text) {
  json = "{\"fixup\":";
  append_number(json, fixup);
  json += ",\"text\":";
  if (text) {
    append_json_string(json, *text);
  } else {
    json += "null";
  }
  json += '}';
}

// A message or product code: its fixup followed to its string. Offered to
// the sink with its compared bytes, made whole only when it is wanted.
void offer_string_field(FieldSink& sink, Field& field, std::string_view table, bool grouped,
                        int index, std::size_t fixup_offset, std::int32_t fixup,
                        const Section& section, std::string_view characters,
                        const char* section_name, std::string_view bytes, FieldUse use) {
  start_table_field(field, fixup_offset, table, index, grouped);
  const auto text = compiler::string_at(characters, fixup);
  if (text) field.offset = section.offset + static_cast<std::size_t>(fixup);
  // Two files agree on a string when its text does: a longer text before it
  // moves every fixup behind it, and that is no difference of its own.
  if (use.raw) field.raw.append(text ? *text : slice(bytes, fixup_offset, compiler::kFixupSize));
  if (!sink.wants(field)) return;
  name_table_field(field, table);

  field.note = "fixup ";
  append_number(field.note, fixup);
  if (text) {
    append_quoted_bytes(field.value, *text);
  } else {
    field.value = "(none)";
    const bool inside = fixup >= 0 && static_cast<std::size_t>(fixup) < characters.size();
    field.note += inside ? ": no zero byte before the end of the " : " lies outside the ";
    field.note += section_name;
  }
  if (use.json) {
    set_fixup_json(field.json, fixup, text);
  }
  sink.take(field);
}

// "1b 2d00": the number in hexadecimal without leading zeros.
void append_hex(std::string& out, unsigned value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  char digits[8];
  char* const end = digits + sizeof digits;
  char* at = end;
  do {
    *--at = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  out.append(at, static_cast<std::size_t>(end - at));
}

void offer_remap(FieldSink& sink, Field& field, const char* name, std::size_t count_offset,
                 const Section& entries, const std::vector<compiler::RemapEntry>& table,
                 std::string_view bytes, FieldUse use) {
  offer(sink, number_field(count_offset, std::string(name) + "_count",
                           static_cast<long long>(table.size()), "",
                           slice(bytes, count_offset, compiler::kCountSize)));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const compiler::RemapEntry& entry = table[i];
    const std::size_t offset = entries.offset + compiler::kRemapEntrySize * i;
    start_table_field(field, offset, name, static_cast<int>(i), false);
    if (use.raw) field.raw.append(slice(bytes, offset, compiler::kRemapEntrySize));
    if (!sink.wants(field)) continue;
    name_table_field(field, name);
    // In the order of the source line: its first number is the entry's second half.
    append_hex(field.value, entry.second_half);
    field.value += ' ';
    append_hex(field.value, entry.first_half);
    if (use.json) {
      field.json = "{\"first\":";
      append_number(field.json, entry.second_half);
      field.json += ",\"second\":";
      append_number(field.json, entry.first_half);
      field.json += '}';
    }
    sink.take(field);
  }
}

// "0-2, 7, 9-255"
std::string code_list(const std::vector<int>& codes) {
  std::string text;
  for (std::size_t i = 0; i < codes.size();) {
    std::size_t j = i;
    while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(codes[i]);
    if (j > i) text += "-" + std::to_string(codes[j]);
    i = j + 1;
  }
  return text;
}

// Every string of the product characters, the ones no code points at (names
// given again later) included.
void offer_product_strings(FieldSink& sink, Field& field, const LanguageFile& file, FieldUse use) {
  const std::string_view characters = file.products;
  // Each code with its fixup, in the order of the fixups and then the codes,
  // so the strings, walked from the first, meet their codes in turn.
  std::array<std::pair<std::int32_t, int>, compiler::kProductPointerCount> fixup_code;
  for (int code = 0; code < compiler::kProductPointerCount; ++code) {
    fixup_code[code] = {file.product_fixup[code], code};
  }
  std::sort(fixup_code.begin(), fixup_code.end());
  std::size_t next = 0;
  std::vector<int> codes;
  int index = 0;
  for (std::size_t at = 0; at < characters.size(); ++index) {
    const std::size_t zero = characters.find('\0', at);
    const std::size_t end = zero == std::string_view::npos ? characters.size() : zero;
    const std::string_view text = characters.substr(at, end - at);
    while (next < fixup_code.size() && fixup_code[next].first < static_cast<std::int64_t>(at)) {
      ++next;
    }
    codes.clear();
    for (; next < fixup_code.size() && fixup_code[next].first == static_cast<std::int64_t>(at);
         ++next) {
      codes.push_back(fixup_code[next].second);
    }
    const std::string codes_text = code_list(codes);
    start_table_field(field, file.product_characters.offset + at, "product_string", index, false);
    if (use.raw) {
      field.raw.append(text);
      field.raw += '\0';
      field.raw += codes_text;
    }
    if (sink.wants(field)) {
      name_table_field(field, "product_string");
      append_quoted_bytes(field.value, text);
      field.note = "fixup ";
      append_number(field.note, static_cast<long long>(at));
      field.note += ", ";
      field.note += codes.empty() ? "no code" : (codes.size() == 1 ? "code " : "codes ");
      field.note += codes_text;
      if (zero == std::string_view::npos) field.note += ", no zero byte ends it";
      if (use.json) {
        set_fixup_json(field.json, static_cast<long long>(at), text);
      }
      sink.take(field);
    }
    at = end + 1;
  }
}

}  // namespace

bool same_language_field_names(const LanguageFile& a, const LanguageFile& b) {
  // The product strings as offer_product_strings walks them: one for each
  // zero byte, and one for characters behind the last.
  auto strings = [](std::string_view characters) {
    return std::count(characters.begin(), characters.end(), '\0') +
           (!characters.empty() && characters.back() != '\0' ? 1 : 0);
  };
  return a.message_fixup.size() == b.message_fixup.size() &&
         a.terminal_remap.size() == b.terminal_remap.size() &&
         a.unattended_remap.size() == b.unattended_remap.size() &&
         strings(a.products) == strings(b.products) && a.ansi.size() == b.ansi.size();
}

void language_file_fields(const LanguageFile& file, std::string_view bytes, FieldUse use,
                          FieldSink& sink) {
  Field field;  // refilled for every entry of a table
  offer(sink, number_field(0, "message_count", file.message_count, "", slice(bytes, 0, 2)));
  offer(sink, number_field(2, "message_bytes", file.message_bytes, "", slice(bytes, 2, 2)));
  for (std::size_t i = 0; i < file.message_fixup.size(); ++i) {
    // Every message on its own line: no run.
    offer_string_field(sink, field, "message", false, static_cast<int>(i),
                       file.message_fixups.offset + compiler::kFixupSize * i, file.message_fixup[i],
                       file.message_characters, file.messages, "message characters", bytes, use);
  }

  offer_remap(sink, field, "terminal_remap", file.terminal_count_offset, file.terminal_entries,
              file.terminal_remap, bytes, use);
  offer_remap(sink, field, "unattended_remap", file.unattended_count_offset,
              file.unattended_entries, file.unattended_remap, bytes, use);

  const std::size_t p = file.product_header_offset;
  offer(sink, number_field(p, "product_count", file.product_count, "", slice(bytes, p, 2)));
  offer(sink, number_field(p + 2, "product_bytes", file.product_bytes, "", slice(bytes, p + 2, 2)));
  offer_product_strings(sink, field, file, use);
  for (int code = 0; code < compiler::kProductPointerCount; ++code) {
    offer_string_field(sink, field, "product", true, code,
                       file.product_fixups.offset + compiler::kFixupSize * code,
                       file.product_fixup[code], file.product_characters, file.products,
                       "product characters", bytes, use);
  }

  const std::size_t a = file.ansi_header_offset;
  offer(sink, number_field(a, "ansi_entry_count", file.ansi_entry_count, "", slice(bytes, a, 2)));
  offer(sink, number_field(a + 2, "ansi_bytes", file.ansi_bytes, "", slice(bytes, a + 2, 2)));
  for (std::size_t i = 0; i < file.ansi.size(); ++i) {
    const compiler::AnsiEntry& entry = file.ansi[i];
    start_table_field(field, entry.offset, "ansi", static_cast<int>(i), false);
    if (use.raw) {
      field.raw.append(slice(bytes, entry.offset, compiler::kAnsiEntryHeadSize));
      field.raw += entry.text;
    }
    if (!sink.wants(field)) continue;
    name_table_field(field, "ansi");
    char code[8];
    std::snprintf(code, sizeof code, "%04x", entry.code);
    field.value = code;
    field.value += ' ';
    append_quoted_bytes(field.value, entry.text);
    field.note = "length ";
    append_number(field.note, static_cast<long long>(entry.text.size()));
    if (use.json) {
      field.json = "{\"code\":";
      append_number(field.json, entry.code);
      field.json += ",\"text\":";
      append_json_string(field.json, entry.text);
      field.json += '}';
    }
    sink.take(field);
  }
}

}  // namespace cvtool

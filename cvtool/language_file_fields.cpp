// The fields of a compiled language file, from the compiler's own byte map.
#include <cstdio>
#include <map>

#include "display_text.h"
#include "field_list.h"

namespace cvtool {

namespace {

using compiler::LanguageFile;
using compiler::Section;

std::string_view slice(std::string_view bytes, std::size_t offset, std::size_t size) {
  return bytes.substr(offset, size);
}

// A message or product code: its fixup followed to its string.
Field string_field(const std::string& run, int index, std::size_t fixup_offset, std::int32_t fixup,
                   const Section& section, std::string_view characters, const char* section_name,
                   std::string_view bytes, FieldUse use) {
  Field field = run_field(fixup_offset, run, index);
  const std::string fixup_text = "fixup " + std::to_string(fixup);
  if (const auto text = compiler::string_at(characters, fixup)) {
    field.offset = section.offset + static_cast<std::size_t>(fixup);
    field.value = quoted_bytes(*text);
    if (use.json) {
      field.json = "{\"fixup\":" + std::to_string(fixup) + ",\"text\":" + json_string(*text) + "}";
    }
    field.note = fixup_text;
    // Two files agree on a string when its text does: a longer text before
    // it moves every fixup behind it, and that is no difference of its own.
    if (use.raw) field.raw = std::string(*text);
  } else {
    field.value = "(none)";
    field.json = "{\"fixup\":" + std::to_string(fixup) + ",\"text\":null}";
    field.raw = std::string(slice(bytes, fixup_offset, compiler::kFixupSize));
    const bool inside = fixup >= 0 && static_cast<std::size_t>(fixup) < characters.size();
    field.note = fixup_text +
                 (inside ? ": no zero byte before the end of the " : " lies outside the ") +
                 section_name;
  }
  return field;
}

// "1b 2d00": the numbers in hexadecimal without leading zeros.
std::string hex(unsigned value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  char text[8];
  char* end = text + sizeof text;
  char* at = end;
  do {
    *--at = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  return std::string(at, end);
}

Field remap_field(const std::string& run, int index, std::size_t offset,
                  const compiler::RemapEntry& entry, std::string_view bytes, FieldUse use) {
  Field field = run_field(offset, run, index);
  // In the order of the source line: its first number is the entry's second half.
  field.value = hex(entry.second_half) + " " + hex(entry.first_half);
  if (use.json) {
    field.json = "{\"first\":" + std::to_string(entry.second_half) +
                 ",\"second\":" + std::to_string(entry.first_half) + "}";
  }
  if (use.raw) field.raw = std::string(slice(bytes, offset, compiler::kRemapEntrySize));
  field.run.clear();  // every entry on its own line
  return field;
}

void add_remap(std::vector<Field>& list, const std::string& name, std::size_t count_offset,
               const Section& entries, const std::vector<compiler::RemapEntry>& table,
               std::string_view bytes, FieldUse use) {
  list.push_back(number_field(count_offset, name + "_count", static_cast<long long>(table.size()),
                              "", slice(bytes, count_offset, compiler::kCountSize)));
  for (std::size_t i = 0; i < table.size(); ++i) {
    list.push_back(remap_field(name, static_cast<int>(i),
                               entries.offset + compiler::kRemapEntrySize * i, table[i], bytes,
                               use));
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
void add_product_strings(std::vector<Field>& list, const LanguageFile& file) {
  const std::string_view characters = file.products;
  std::map<std::int32_t, std::vector<int>> codes_at;
  for (int code = 0; code < compiler::kProductPointerCount; ++code) {
    codes_at[file.product_fixup[code]].push_back(code);
  }
  int index = 0;
  for (std::size_t at = 0; at < characters.size(); ++index) {
    const std::size_t zero = characters.find('\0', at);
    const std::size_t end = zero == std::string_view::npos ? characters.size() : zero;
    const std::string_view text = characters.substr(at, end - at);
    const auto found = codes_at.find(static_cast<std::int32_t>(at));
    const std::vector<int> codes = found != codes_at.end() ? found->second : std::vector<int>{};
    Field field = run_field(file.product_characters.offset + at, "product_string", index);
    field.run.clear();  // each string stands on its own line
    field.value = quoted_bytes(text);
    field.json = "{\"fixup\":" + std::to_string(at) + ",\"text\":" + json_string(text) + "}";
    field.note = "fixup " + std::to_string(at) + ", " +
                 (codes.empty() ? std::string("no code")
                                : (codes.size() == 1 ? "code " : "codes ") + code_list(codes));
    if (zero == std::string_view::npos) field.note += ", no zero byte ends it";
    field.raw = std::string(text) + '\0' + code_list(codes);
    list.push_back(std::move(field));
    at = end + 1;
  }
}

}  // namespace

std::vector<Field> language_file_fields(const LanguageFile& file, std::string_view bytes,
                                        FieldUse use) {
  std::vector<Field> list;
  list.reserve(16 + file.message_fixup.size() + file.terminal_remap.size() +
               file.unattended_remap.size() + 2 * compiler::kProductPointerCount +
               file.ansi.size());
  list.push_back(number_field(0, "message_count", file.message_count, "", slice(bytes, 0, 2)));
  list.push_back(number_field(2, "message_bytes", file.message_bytes, "", slice(bytes, 2, 2)));
  for (std::size_t i = 0; i < file.message_fixup.size(); ++i) {
    Field field =
        string_field("message", static_cast<int>(i),
                     file.message_fixups.offset + compiler::kFixupSize * i, file.message_fixup[i],
                     file.message_characters, file.messages, "message characters", bytes, use);
    field.run.clear();  // every message on its own line
    list.push_back(std::move(field));
  }

  add_remap(list, "terminal_remap", file.terminal_count_offset, file.terminal_entries,
            file.terminal_remap, bytes, use);
  add_remap(list, "unattended_remap", file.unattended_count_offset, file.unattended_entries,
            file.unattended_remap, bytes, use);

  const std::size_t p = file.product_header_offset;
  list.push_back(number_field(p, "product_count", file.product_count, "", slice(bytes, p, 2)));
  list.push_back(
      number_field(p + 2, "product_bytes", file.product_bytes, "", slice(bytes, p + 2, 2)));
  add_product_strings(list, file);
  for (int code = 0; code < compiler::kProductPointerCount; ++code) {
    list.push_back(string_field("product", code,
                                file.product_fixups.offset + compiler::kFixupSize * code,
                                file.product_fixup[code], file.product_characters, file.products,
                                "product characters", bytes, use));
  }

  const std::size_t a = file.ansi_header_offset;
  list.push_back(
      number_field(a, "ansi_entry_count", file.ansi_entry_count, "", slice(bytes, a, 2)));
  list.push_back(number_field(a + 2, "ansi_bytes", file.ansi_bytes, "", slice(bytes, a + 2, 2)));
  for (std::size_t i = 0; i < file.ansi.size(); ++i) {
    const compiler::AnsiEntry& entry = file.ansi[i];
    Field field = run_field(entry.offset, "ansi", static_cast<int>(i));
    field.run.clear();
    char code[8];
    std::snprintf(code, sizeof code, "%04x", entry.code);
    field.value = std::string(code) + " " + quoted_bytes(entry.text);
    field.json =
        "{\"code\":" + std::to_string(entry.code) + ",\"text\":" + json_string(entry.text) + "}";
    field.note = "length " + std::to_string(entry.text.size());
    field.raw = std::string(slice(bytes, entry.offset, compiler::kAnsiEntryHeadSize)) +
                std::string(entry.text);
    list.push_back(std::move(field));
  }
  return list;
}

}  // namespace cvtool

// The fields of a compiled language file, from the compiler's own byte map.
#include <algorithm>
#include <array>

#include "cvtool/inspect/field_list.h"

namespace cvtool {

namespace {

using compiler::LanguageFile;
using compiler::Section;

std::string_view slice(std::string_view bytes, std::size_t offset, std::size_t size) {
  return bytes.substr(offset, size);
}

Field table_entry(std::size_t offset, const char* table, int index, bool grouped) {
  Field field;
  field.offset = offset;
  field.name = table;
  field.index = index;
  field.grouped = grouped;
  return field;
}

// A message or product code: its fixup followed to its string.
Field string_field(const char* table, bool grouped, int index, std::size_t fixup_offset,
                   std::int32_t fixup, const Section& section, std::string_view characters,
                   const char* section_name, std::string_view bytes) {
  Field field = table_entry(fixup_offset, table, index, grouped);
  FieldValue& value = field.value;
  value.kind = FieldValue::Kind::kFixupText;
  value.number = fixup;
  value.section = section_name;
  const auto text = compiler::string_at(characters, fixup);
  if (text) {
    field.offset = section.offset + static_cast<std::size_t>(fixup);
    value.text = *text;
  } else {
    value.present = false;
    value.inside = fixup >= 0 && static_cast<std::size_t>(fixup) < characters.size();
  }
  // Two files agree on a string when its text does: a longer text before it
  // moves every fixup behind it, and that is no difference of its own.
  field.comparison_key = text ? *text : slice(bytes, fixup_offset, compiler::kFixupSize);
  return field;
}

void remap_fields(FieldVisitor& visitor, const char* name, const char* count_name,
                  std::size_t count_offset, const Section& entries,
                  const std::vector<compiler::RemapEntry>& table, std::string_view bytes) {
  visitor.visit(number_field(count_offset, count_name, static_cast<long long>(table.size()), "",
                             slice(bytes, count_offset, compiler::kCountSize)));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const compiler::RemapEntry& entry = table[i];
    const std::size_t offset = entries.offset + compiler::kRemapEntrySize * i;
    Field field = table_entry(offset, name, static_cast<int>(i), false);
    field.value.kind = FieldValue::Kind::kRemap;
    // In the order of the source line: its first number is the entry's second half.
    field.value.parts[0] = entry.second_half;
    field.value.parts[1] = entry.first_half;
    field.comparison_key = slice(bytes, offset, compiler::kRemapEntrySize);
    visitor.visit(field);
  }
}

// "0-2, 7, 9-255"
void append_code_list(std::string& text, const std::vector<int>& codes) {
  for (std::size_t i = 0; i < codes.size();) {
    std::size_t j = i;
    while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
    if (i > 0) text += ", ";
    text += std::to_string(codes[i]);
    if (j > i) text += "-" + std::to_string(codes[j]);
    i = j + 1;
  }
}

// Every string of the product characters, the ones no code points at (names
// given again later) included.
void product_string_fields(FieldVisitor& visitor, const LanguageFile& file) {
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
  std::string key;  // the text, a zero byte and the codes; refilled for each string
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
    Field field = table_entry(file.product_characters.offset + at, "product_string", index, false);
    FieldValue& value = field.value;
    value.kind = FieldValue::Kind::kProductString;
    value.number = static_cast<long long>(at);
    value.text = text;
    value.code_count = codes.size();
    if (zero == std::string_view::npos) value.ending = FieldValue::Ending::kNoZero;
    // Compared: the text, and the codes that lead to it.
    key.assign(text);
    key += '\0';
    append_code_list(key, codes);
    field.comparison_key = key;
    value.codes = std::string_view(key).substr(text.size() + 1);
    visitor.visit(field);
    at = end + 1;
  }
}

}  // namespace

bool same_language_field_names(const LanguageFile& a, const LanguageFile& b) {
  // The product strings as product_string_fields walks them: one for each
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

void language_file_fields(const LanguageFile& file, std::string_view bytes, FieldVisitor& visitor) {
  visitor.visit(number_field(0, "message_count", file.message_count, "", slice(bytes, 0, 2)));
  visitor.visit(number_field(2, "message_bytes", file.message_bytes, "", slice(bytes, 2, 2)));
  for (std::size_t i = 0; i < file.message_fixup.size(); ++i) {
    // Every message on its own line: no run.
    visitor.visit(string_field("message", false, static_cast<int>(i),
                               file.message_fixups.offset + compiler::kFixupSize * i,
                               file.message_fixup[i], file.message_characters, file.messages,
                               "message characters", bytes));
  }

  remap_fields(visitor, "terminal_remap", "terminal_remap_count", file.terminal_count_offset,
               file.terminal_entries, file.terminal_remap, bytes);
  remap_fields(visitor, "unattended_remap", "unattended_remap_count", file.unattended_count_offset,
               file.unattended_entries, file.unattended_remap, bytes);

  const std::size_t p = file.product_header_offset;
  visitor.visit(number_field(p, "product_count", file.product_count, "", slice(bytes, p, 2)));
  visitor.visit(
      number_field(p + 2, "product_bytes", file.product_bytes, "", slice(bytes, p + 2, 2)));
  product_string_fields(visitor, file);
  for (int code = 0; code < compiler::kProductPointerCount; ++code) {
    visitor.visit(string_field("product", true, code,
                               file.product_fixups.offset + compiler::kFixupSize * code,
                               file.product_fixup[code], file.product_characters, file.products,
                               "product characters", bytes));
  }

  const std::size_t a = file.ansi_header_offset;
  visitor.visit(number_field(a, "ansi_entry_count", file.ansi_entry_count, "", slice(bytes, a, 2)));
  visitor.visit(number_field(a + 2, "ansi_bytes", file.ansi_bytes, "", slice(bytes, a + 2, 2)));
  for (std::size_t i = 0; i < file.ansi.size(); ++i) {
    const compiler::AnsiEntry& entry = file.ansi[i];
    Field field = table_entry(entry.offset, "ansi", static_cast<int>(i), false);
    field.value.kind = FieldValue::Kind::kAnsi;
    field.value.number = entry.code;
    field.value.text = entry.text;
    // The head (code and length) and the text follow each other in the file.
    field.comparison_key =
        slice(bytes, entry.offset, compiler::kAnsiEntryHeadSize + entry.text.size());
    visitor.visit(field);
  }
}

}  // namespace cvtool

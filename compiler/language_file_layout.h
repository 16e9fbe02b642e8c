// The byte map of a compiled language file, the same in every build: the
// writer encodes its items with it and cvtool decodes whole files with it.
//
// All integers are little-endian; counts are 16 bits, fixups 32 bits (the
// byte offset of a string inside its characters section). No padding.
//
//   message count, message bytes          2 + 2
//   message fixups                        4 each
//   message characters                    message bytes
//   terminal remap count, entries         2, then 4 each
//   unattended remap count, entries       2, then 4 each
//   product count (256), product bytes    2 + 2
//   product fixups                        4 each, always 256
//   product characters                    product bytes
//   ANSI entry count, ANSI bytes          2 + 2
//   ANSI translate entries                ANSI bytes (code 2, length 1, text)
//
// A remap entry is the second number of its line, then the first, 2 bytes
// each. The capacities of the language tables bound every count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

// The capacities of the language file's tables: what the compiler takes
// room for, and what a reader of the file finds at most.
inline constexpr int kMessageMemorySize = 32000;
inline constexpr int kMessagePointerCount = 1000;
inline constexpr int kRemapTableSize = 1024;
inline constexpr int kProductMemorySize = 8192;
inline constexpr int kProductPointerCount = 256;
inline constexpr int kAnsiTableSize = 2560;

// One entry of a remap table, halves in file order: the first half holds the
// second number of its source line, the second half the first number.
struct RemapEntry {
  std::uint16_t first_half;
  std::uint16_t second_half;
};

inline constexpr std::size_t kSectionHeaderSize = 4;  // a count, then a byte size
inline constexpr std::size_t kCountSize = 2;
inline constexpr std::size_t kFixupSize = 4;
inline constexpr std::size_t kRemapEntrySize = 4;
inline constexpr std::size_t kAnsiEntryHeadSize = 3;  // code 2, length 1

// The fixed parts: three section headers, two remap counts, 256 product fixups.
inline constexpr std::size_t kFixedPartsSize =
    3 * kSectionHeaderSize + 2 * kCountSize + kProductPointerCount * kFixupSize;

void encode_section_header(unsigned char* item, std::int16_t count, std::int16_t bytes);
void encode_count(unsigned char* item, std::int16_t count);
void encode_fixup(unsigned char* item, std::int32_t fixup);
void encode_remap_entry(unsigned char* item, const RemapEntry& entry);
// The head of an ANSI translate entry; its `length` text bytes follow it.
void encode_ansi_entry_head(unsigned char* entry, std::uint16_t code, std::uint8_t length);

// Where a part of the file lies.
struct Section {
  std::size_t offset = 0;
  std::size_t size = 0;
};

struct AnsiEntry {
  std::size_t offset = 0;  // of its head, in the file
  std::uint16_t code = 0;
  std::string_view text;  // its length bytes
};

// A whole file as decoded: the counts, fixups, entries and characters, each
// with where it lies. The views point into the decoded bytes.
struct LanguageFile {
  std::uint16_t message_count = 0;
  std::uint16_t message_bytes = 0;
  Section message_fixups;
  std::vector<std::int32_t> message_fixup;
  Section message_characters;
  std::string_view messages;

  std::size_t terminal_count_offset = 0;
  Section terminal_entries;
  std::vector<RemapEntry> terminal_remap;
  std::size_t unattended_count_offset = 0;
  Section unattended_entries;
  std::vector<RemapEntry> unattended_remap;

  std::size_t product_header_offset = 0;
  std::uint16_t product_count = 0;
  std::uint16_t product_bytes = 0;
  Section product_fixups;
  std::vector<std::int32_t> product_fixup;
  Section product_characters;
  std::string_view products;

  std::size_t ansi_header_offset = 0;
  std::uint16_t ansi_entry_count = 0;
  std::uint16_t ansi_bytes = 0;
  Section ansi_entries;
  std::vector<AnsiEntry> ansi;

  std::size_t size = 0;
};

struct LanguageFileDecoding {
  std::optional<LanguageFile> file;
  std::string problem;  // what does not add up, when there is no file
};

// Decodes `bytes` as a compiled language file: every count within its
// capacity, the product count 256, the ANSI entries filling their bytes and
// the sections adding up to exactly the size of `bytes`. The fixups are not
// followed; see string_at().
LanguageFileDecoding decode_language_file(std::string_view bytes);

// The zero-terminated string at `fixup` in a characters section, without its
// zero byte; nothing when the fixup lies outside the section or the string
// runs to its end without a zero byte.
std::optional<std::string_view> string_at(std::string_view characters, std::int32_t fixup);

// The length of a file with these counts.
std::size_t language_file_size(std::size_t messages, std::size_t message_bytes,
                               std::size_t terminal, std::size_t unattended,
                               std::size_t product_bytes, std::size_t ansi_bytes);

}  // namespace compiler

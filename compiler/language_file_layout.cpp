/*
 * Encodes the small fixed-size items of a compiled language file and decodes a whole file back
 * into its parts, with numbers in little-endian order. decode_language_file drives a Walk over the
 * bytes: each part taken moves the position on, and the counts read first give the sizes of the
 * parts behind them. The first problem sticks and later parts are then refused, so the decoder can
 * run on to its end and report that problem there.
 */
#include "compiler/language_file_layout.h"

#include <string>

#include "platform/little_endian.h"

namespace compiler {

namespace {

std::uint16_t get_16(const unsigned char* at) {
  return static_cast<std::uint16_t>(platform::get_little_endian(at, 2));
}

}  // namespace

// Eight 16-bit counts take 16 bytes; the other 1024 are the product fixups, 256 of four bytes
// each, which are there however few products are defined.
static_assert(kFixedPartsSize == 1040);

// Writes four bytes at `item`. The casts keep the bit pattern, and the decoder reads both values
// as unsigned, so a negative count would come back as a large one: -1 as 65535.
void encode_section_header(unsigned char* item, std::int16_t count, std::int16_t bytes) {
  platform::put_little_endian(item, 2, static_cast<std::uint16_t>(count));
  platform::put_little_endian(item + 2, 2, static_cast<std::uint16_t>(bytes));
}

void encode_count(unsigned char* item, std::int16_t count) {
  platform::put_little_endian(item, 2, static_cast<std::uint16_t>(count));
}

// A negative fixup survives the round trip: -1 is written as four 0xFF bytes, Walk::fixups casts
// it back to -1, and string_at gives no string for it.
void encode_fixup(unsigned char* item, std::int32_t fixup) {
  platform::put_little_endian(item, 4, static_cast<std::uint32_t>(fixup));
}

void encode_remap_entry(unsigned char* item, const RemapEntry& entry) {
  platform::put_little_endian(item, 2, entry.first_half);
  platform::put_little_endian(item + 2, 2, entry.second_half);
}

// Writes only the three bytes before the text. The length has one byte, so an entry's text is at
// most 255 bytes long.
void encode_ansi_entry_head(unsigned char* entry, std::uint16_t code, std::uint8_t length) {
  platform::put_little_endian(entry, 2, code);
  entry[2] = length;
}

std::size_t language_file_size(std::size_t messages, std::size_t message_bytes,
                               std::size_t terminal, std::size_t unattended,
                               std::size_t product_bytes, std::size_t ansi_bytes) {
  // The product fixups are already in kFixedPartsSize. Two messages of 7 bytes together and one
  // entry in each remap table, with no product or ANSI bytes, give 1040 + 8 + 7 + 8 = 1063.
  return kFixedPartsSize + kFixupSize * messages + message_bytes +
         kRemapEntrySize * (terminal + unattended) + product_bytes + ansi_bytes;
}

namespace {

// Walks the file front to back; the first part that does not fit is the
// problem.
class Walk {
 public:
  explicit Walk(std::string_view bytes) : bytes_(bytes) {}

  bool failed() const { return !problem_.empty(); }
  const std::string& problem() const { return problem_; }
  std::size_t position() const { return position_; }

  // The next `size` bytes, named `what` for the problem when they are not there.
  std::optional<Section> take(std::size_t size, const char* what) {
    if (failed()) return std::nullopt;
    // position_ never passes the end, so the subtraction cannot wrap; comparing with what is left
    // also avoids a sum that could overflow.
    const std::size_t left = bytes_.size() - position_;
    if (size > left) {
      fail("the file ends inside the " + std::string(what) + " (" + std::to_string(left) + " of " +
           std::to_string(size) + " bytes)");
      return std::nullopt;
    }
    const Section section{position_, size};
    position_ += size;
    return section;
  }

  // A 16-bit count, checked against its capacity.
  std::uint16_t count(const char* what, long capacity, const char* verb = "is") {
    const auto at = take(kCountSize, what);
    // The 0 stands for "not read". It does no harm as a size, because the walk has failed and
    // every later take gives nothing.
    if (!at) return 0;
    const std::uint16_t value = get_16(data(at->offset));
    // A value over the capacity is still returned, but the recorded problem keeps the part it
    // would size from being taken.
    if (value > capacity) {
      fail(std::string(what) + " " + std::to_string(value) + " " + verb + " more than " +
           std::to_string(capacity));
    }
    return value;
  }

  std::vector<std::int32_t> fixups(const Section& section) const {
    std::vector<std::int32_t> values;
    // The section's size must be a multiple of kFixupSize and the section must come from take,
    // since data checks no bounds.
    for (std::size_t at = 0; at < section.size; at += kFixupSize) {
      values.push_back(
          static_cast<std::int32_t>(platform::get_little_endian(data(section.offset + at), 4)));
    }
    return values;
  }

  std::vector<RemapEntry> remap(const Section& section) const {
    std::vector<RemapEntry> entries;
    for (std::size_t at = 0; at < section.size; at += kRemapEntrySize) {
      const unsigned char* item = data(section.offset + at);
      entries.push_back({get_16(item), get_16(item + 2)});
    }
    return entries;
  }

  std::string_view view(const Section& section) const {
    // The view points into the bytes given to the constructor; nothing is copied.
    return bytes_.substr(section.offset, section.size);
  }

  const unsigned char* data(std::size_t offset) const {
    return reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
  }

  void fail(std::string problem) {
    // Keeps the first problem, as later ones may only follow from it.
    if (!failed()) problem_ = std::move(problem);
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  std::string problem_;
};

// The ANSI entries laid end to end over exactly their section.
std::vector<AnsiEntry> ansi_entries(Walk& walk, const Section& section, std::size_t count) {
  std::vector<AnsiEntry> entries;
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The head must fit before its length byte at offset 2 may be read, so the order of the two
    // tests matters. In a section of 5 bytes, a first entry with length 4 needs 3 + 4 = 7 and
    // fails.
    if (at + kAnsiEntryHeadSize > section.size ||
        at + kAnsiEntryHeadSize + *walk.data(section.offset + at + 2) > section.size) {
      walk.fail("ANSI entry " + std::to_string(i) + " runs past the " +
                std::to_string(section.size) + " ANSI bytes");
      return entries;
    }
    const unsigned char* head = walk.data(section.offset + at);
    const std::size_t length = head[2];
    entries.push_back({section.offset + at, get_16(head),
                       walk.view({section.offset + at + kAnsiEntryHeadSize, length})});
    at += kAnsiEntryHeadSize + length;
  }
  // Too small a count leaves bytes over: one entry with a text of 2 bytes takes 5 of 8. A count of
  // zero passes only with an empty section.
  if (at != section.size) {
    walk.fail("the ANSI entries take " + std::to_string(at) + " of the " +
              std::to_string(section.size) + " ANSI bytes");
  }
  return entries;
}

}  // namespace

LanguageFileDecoding decode_language_file(std::string_view bytes) {
  Walk walk(bytes);
  LanguageFile file;
  file.size = bytes.size();

  file.message_count = walk.count("message count", kMessagePointerCount);
  file.message_bytes = walk.count("message bytes", kMessageMemorySize, "are");
  if (auto fixups = walk.take(kFixupSize * file.message_count, "message fixups")) {
    file.message_fixups = *fixups;
    file.message_fixup = walk.fixups(*fixups);
  }
  if (auto characters = walk.take(file.message_bytes, "message characters")) {
    file.message_characters = *characters;
    file.messages = walk.view(*characters);
  }

  // The offset is noted before the count is read, so it points at the count itself and not at the
  // entries.
  file.terminal_count_offset = walk.position();
  const std::uint16_t terminal = walk.count("terminal remap count", kRemapTableSize);
  if (auto entries = walk.take(kRemapEntrySize * terminal, "terminal remap entries")) {
    file.terminal_entries = *entries;
    file.terminal_remap = walk.remap(*entries);
  }
  file.unattended_count_offset = walk.position();
  const std::uint16_t unattended = walk.count("unattended remap count", kRemapTableSize);
  if (auto entries = walk.take(kRemapEntrySize * unattended, "unattended remap entries")) {
    file.unattended_entries = *entries;
    file.unattended_remap = walk.remap(*entries);
  }

  file.product_header_offset = walk.position();
  file.product_count = walk.count("product count", kProductPointerCount);
  // count only rejects values above the capacity. A smaller one must fail too, because the fixup
  // table below is taken at its full size whatever the count says.
  if (!walk.failed() && file.product_count != kProductPointerCount) {
    walk.fail("product count " + std::to_string(file.product_count) + " is not " +
              std::to_string(kProductPointerCount));
  }
  file.product_bytes = walk.count("product bytes", kProductMemorySize, "are");
  if (auto fixups = walk.take(kFixupSize * kProductPointerCount, "product fixups")) {
    file.product_fixups = *fixups;
    file.product_fixup = walk.fixups(*fixups);
  }
  if (auto characters = walk.take(file.product_bytes, "product characters")) {
    file.product_characters = *characters;
    file.products = walk.view(*characters);
  }

  file.ansi_header_offset = walk.position();
  // The entries themselves bound their count.
  file.ansi_entry_count = walk.count("ANSI entry count", 0xFFFF);
  file.ansi_bytes = walk.count("ANSI bytes", kAnsiTableSize, "are");
  if (auto entries = walk.take(file.ansi_bytes, "ANSI translate entries")) {
    file.ansi_entries = *entries;
    file.ansi = ansi_entries(walk, *entries, file.ansi_entry_count);
  }

  // After a failure the position stands somewhere inside the file, so bytes left over mean
  // something only when all parts were read.
  if (!walk.failed() && walk.position() != bytes.size()) {
    const std::size_t left = bytes.size() - walk.position();
    walk.fail(std::to_string(left) + (left == 1 ? " byte" : " bytes") +
              " left after the ANSI table");
  }
  // A failed walk gives up the partly filled file and returns the problem alone.
  if (walk.failed()) return {std::nullopt, walk.problem()};
  return {std::move(file), {}};
}

// Gives the string without its zero byte. In "Hi", zero, "Yes", zero, a fixup of 3 gives "Yes" and
// 2 gives an empty string, while 7 is past the end and gives nothing. A string with no zero byte
// behind it gives nothing either.
std::optional<std::string_view> string_at(std::string_view characters, std::int32_t fixup) {
  if (fixup < 0 || static_cast<std::size_t>(fixup) >= characters.size()) return std::nullopt;
  const std::size_t end = characters.find('\0', static_cast<std::size_t>(fixup));
  if (end == std::string_view::npos) return std::nullopt;
  return characters.substr(static_cast<std::size_t>(fixup), end - fixup);
}

}  // namespace compiler

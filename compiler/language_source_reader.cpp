#include "language_source_reader.h"

#include <cstring>

#include "escape_decoder.h"
#include "language_file_layout.h"
#include "number_scan.h"
#include "text_reader.h"

namespace compiler {

namespace {

constexpr std::size_t kPlatformNameLength = sizeof(build_settings::kPlatformName) - 1;
static_assert(kPlatformNameLength == 3, "a platform prefix is '?' and three characters");

}  // namespace

bool LanguageSourceReader::handle_line(char* line) {
  // A matching prefix hands the rest of the line on as a line of its own, so
  // prefixes may nest; the name is compared exactly, case and all.
  while (line[0] == '?') {
    if (std::strncmp(line + 1, build_settings::kPlatformName, kPlatformNameLength) != 0) {
      return true;
    }
    line += 1 + kPlatformNameLength;
  }
  switch (line[0]) {
    case 'L': handle_message(line + 1); return true;
    case 'A': return handle_ansi(line);
    case 'P': return handle_product(line);
    case 'T':
      return handle_remap(line, tables_.terminal_remap, tables_.terminal_remap_count,
                          "Terminal remap table");
    case 'U':
      return handle_remap(line, tables_.unattended_remap, tables_.unattended_remap_count,
                          "Unattended remap table");
    default: return true;  // comments, empty lines and every other first character
  }
}

void LanguageSourceReader::handle_message(char* text) {
  decode_escapes(text);
  const std::size_t length = std::strlen(text);  // a decoded zero byte ends the message
  if (length == 0) return;

  // Until a header line declares a count other than 0, every message line is
  // tried as the header line.
  if (declared_count_ == 0) {
    const Scan header = scan_decimal(text);
    if (!header.matched) return;
    // Stored in the build's integer width, keeping the low bits.
    declared_count_ =
        static_cast<build_settings::DeclaredMessageCount>(static_cast<std::int32_t>(header.value));
    if (declared_count_ > kMessagePointerCount) {
      std::fprintf(err_, "Messages in file = %d, Pointer array size = %d\n",
                   static_cast<int>(declared_count_), kMessagePointerCount);
      result_ = kTooManyDeclaredMessages;
    }
    return;
  }

  // Messages beyond a capacity are counted but not stored; since the total
  // only grows, the stored ones are always the first of the file.
  running_total_ += static_cast<std::int64_t>(length) + 1;
  if (running_total_ <= kMessageMemorySize && messages_read_ < kMessagePointerCount) {
    std::memcpy(tables_.message_memory + message_cursor_, text, length + 1);
    tables_.message_pointers[pointer_cursor_++] = message_cursor_;
    message_cursor_ += static_cast<std::int32_t>(length) + 1;
  }
  ++messages_read_;
}

bool LanguageSourceReader::handle_ansi(char* line) {
  // 'A', four positions of code, a blank, then the text from position 7.
  const std::size_t line_length = std::strlen(line);
  if (line_length < 6 || line[5] != ' ' || line[6] == ' ') return true;
  const Scan code = scan_hex(line + 1, 4);

  char* text = line + 6;
  if (char* blank = std::strchr(text, ' ')) *blank = '\0';
  const std::size_t length = decode_escapes(text);  // zero bytes from escapes included

  const std::size_t entry_size = kAnsiEntryHeadSize + length;
  if (tables_.ansi_bytes_used + entry_size > static_cast<std::size_t>(kAnsiTableSize)) {
    std::fprintf(err_, "ANSI translate entries exceed the %d bytes of the ANSI translate table\n",
                 kAnsiTableSize);
    return reject(kTableFull);
  }
  unsigned char* entry = tables_.ansi_table + tables_.ansi_bytes_used;
  // A line leaves room for fewer than 256 text bytes.
  encode_ansi_entry_head(entry, code.matched ? static_cast<std::uint16_t>(code.value) : 0,
                         static_cast<std::uint8_t>(length));
  // The text up to its first zero byte; the rest of the entry is zero.
  const void* zero = std::memchr(text, '\0', length);
  const std::size_t shown =
      zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length;
  std::memcpy(entry + kAnsiEntryHeadSize, text, shown);
  std::memset(entry + kAnsiEntryHeadSize + shown, 0, length - shown);
  tables_.ansi_entry_count = static_cast<std::int16_t>(tables_.ansi_entry_count + 1);
  tables_.ansi_bytes_used = static_cast<std::int16_t>(tables_.ansi_bytes_used + entry_size);
  return true;
}

bool LanguageSourceReader::handle_product(char* line) {
  const LongConversion number = convert_long(line + 1, 10);
  std::int32_t code = number.value;
  if constexpr (build_settings::kProductCodeIsShort) code = static_cast<std::int16_t>(code);

  // The name is used verbatim: no escapes, and a ';' belongs to it.
  char* name = line + (number.end - line);
  while (*name == ' ') ++name;
  std::size_t length = std::strlen(name);
  while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == '\n')) --length;
  name[length] = '\0';
  const auto size = static_cast<std::int32_t>(length) + 1;

  if (code == -1) {
    // The default product string goes to the first byte, where every code
    // without a name of its own points; it would overwrite a stored name.
    if (tables_.product_bytes_used != 0) {
      std::fprintf(err_, "Default product string must come once, before every product name\n");
      return reject(kMisplacedDefaultProduct);
    }
    std::memcpy(tables_.product_memory, name, length + 1);
    product_cursor_ = size;
    tables_.product_bytes_used = static_cast<std::int16_t>(size);
    return true;
  }
  if (code < 0 || code >= kProductPointerCount) return true;
  if (length == 0) {
    tables_.product_pointers[code] = 0;
    return true;
  }
  if (tables_.product_bytes_used + size > kProductMemorySize) {
    std::fprintf(err_, "Product names exceed the %d bytes of product string memory\n",
                 kProductMemorySize);
    return reject(kTableFull);
  }
  std::memcpy(tables_.product_memory + product_cursor_, name, length + 1);
  tables_.product_pointers[code] = product_cursor_;
  product_cursor_ += size;
  tables_.product_bytes_used = static_cast<std::int16_t>(tables_.product_bytes_used + size);
  return true;
}

bool LanguageSourceReader::handle_remap(char* line, RemapEntry* table, std::int16_t& count,
                                        const char* table_name) {
  if (count == kRemapTableSize) {
    std::fprintf(err_, "%s exceeds its %d entries\n", table_name, kRemapTableSize);
    return reject(kTableFull);
  }
  // "%hx %hx": a number that is not there leaves its half zero.
  RemapEntry entry{0, 0};
  const Scan first = scan_hex(line + 1, 0);
  if (first.matched) {
    entry.second_half = static_cast<std::uint16_t>(first.value);
    const Scan second = scan_hex(first.end, 0);
    if (second.matched) entry.first_half = static_cast<std::uint16_t>(second.value);
  }
  table[count] = entry;
  count = static_cast<std::int16_t>(count + 1);
  return true;
}

bool LanguageSourceReader::reject(int result) {
  result_ = result;
  return false;
}

int LanguageSourceReader::finish() {
  if (messages_read_ > kMessagePointerCount) {
    std::fprintf(err_, "%lld messages read exceeds pointer array size of %d\n",
                 static_cast<long long>(messages_read_), kMessagePointerCount);
    result_ = kTooManyMessages;
  }
  if (running_total_ > kMessageMemorySize) {
    std::fprintf(err_, "Required memory of %lld bytes exceeds %d bytes available\n",
                 static_cast<long long>(running_total_), kMessageMemorySize);
    result_ = kMessagesTooLarge;
  }
  if (declared_count_ != messages_read_) {
    std::fprintf(err_, "Count of %d lines does not match %lld lines actually read\n",
                 static_cast<int>(declared_count_), static_cast<long long>(messages_read_));
    result_ = kMessageCountMismatch;
  }
  if (result_ == kReadOk) {
    tables_.message_count = static_cast<std::int16_t>(messages_read_);
    tables_.message_bytes_used = static_cast<std::int16_t>(running_total_);
  }
  return result_;
}

int read_language_source(platform::Disk& disk, const char* path, LanguageTables& tables,
                         std::FILE* err) {
  // A folder cannot be read as a source; it fails like a missing file.
  std::FILE* file = nullptr;
  if (disk.stat(path) != platform::PathKind::kDirectory) file = disk.open(path, "rb");
  if (file == nullptr) {
    std::fprintf(err, "Can not open input file %s\n", path);
    return kCannotOpenSource;
  }

  LanguageSourceReader reader(tables, err);
  platform::TextReader lines(disk, file);
  char line[LanguageSourceReader::kLineRoom + 1];
  std::size_t length = 0;
  for (;;) {
    const auto status = lines.read_line(line, LanguageSourceReader::kLineRoom, &length);
    if (status == platform::TextReader::Status::kEnd) break;
    if (status == platform::TextReader::Status::kError) {
      // Only a real end of file ends the source; a shorter one is no source.
      disk.close(file);
      std::fprintf(err, "Error reading input file %s\n", path);
      return kSourceReadError;
    }
    if (!reader.handle_line(line)) {
      disk.close(file);
      return reader.result();
    }
  }
  disk.close(file);
  return reader.finish();
}

}  // namespace compiler

/*
 * Fills the language tables from a source file, one line at a time. Each line is copied into a
 * buffer, sorted by kind and handed to the handler of that kind, which decodes it and appends to
 * its table. Two sorts of failure are kept apart: a full table or a misplaced default product
 * stops the reading at once, while problems with the message count and size are recorded and
 * judged at the end. The message counts reach the tables only if the whole source was accepted;
 * the other counts grow as lines are read.
 */
#include "compiler/language_source_reader.h"

#include <cstdarg>
#include <cstring>

#include "compiler/escape_decoder.h"
#include "compiler/language_file_layout.h"
#include "compiler/source_file_reading.h"
#include "platform/terminal_controls.h"

namespace compiler {

// With kObserved the observer is called without a null check, so that form may run only when there
// is one; read_language_source() chooses the form accordingly. A false result means the line was
// rejected and result_ says why.
template <bool kObserved>
bool LanguageSourceReader::take_piece_as(const platform::TextReader::Line& piece) {
  if constexpr (kObserved) observer_->piece_read(piece);
  // Comments, empty lines and every other line of no kind the compiler
  // reads are told by their first byte and passed over where they lie; the
  // others are copied out, since decoding changes them in place.
  if (piece.length == 0 || !may_hold_a_line_kind(piece.text[0])) {
    if constexpr (kObserved) observer_->piece_passed_over();
    return true;
  }
  // The copy is ended with a zero byte because the handlers treat the line as a C string.
  std::memcpy(line_, piece.text, piece.length);
  if (piece.line_feed) line_[piece.length] = '\n';
  line_[piece.size()] = '\0';
  return handle_line<kObserved>(line_);
}

template <bool kObserved>
bool LanguageSourceReader::handle_line(char* line) {
  const SourceLine source = classify_source_line(line, build_.platform_name);
  if constexpr (kObserved) observer_->line_filed(source);
  // The handlers work from the text the classifier returns, which need not be the start of the
  // buffer.
  line = source.text;
  switch (source.kind) {
    // The message text begins after the kind letter. A message line never stops the reading.
    case LineKind::kMessage: handle_message<kObserved>(line + 1); return true;
    case LineKind::kAnsi: return handle_ansi(line);
    case LineKind::kProduct: return handle_product(line);
    case LineKind::kTerminalRemap:
      return handle_remap(line, tables_.terminal_remap, tables_.terminal_remap_count,
                          "Terminal remap table");
    case LineKind::kUnattendedRemap:
      return handle_remap(line, tables_.unattended_remap, tables_.unattended_remap_count,
                          "Unattended remap table");
    case LineKind::kOtherPlatform:
    case LineKind::kIgnored: return true;
  }
  // Every case above returns, so only a value outside them gets here.
  return true;
}

template <bool kObserved>
void LanguageSourceReader::handle_message(char* text) {
  // Escapes are decoded before the tally, so that messages are counted and measured as they will
  // be stored.
  decode_escapes(text);
  const MessageLine kind = tally_message_line(messages_, text, build_.declared_count_bits);
  if constexpr (kObserved) observer_->message_tallied(text, kind, messages_);
  switch (kind) {
    case MessageLine::kHeader:
      // Only recorded: reading goes on, and a later check in finish() may replace this result.
      if (messages_.declared > kMessagePointerCount) {
        complain("Messages in file = %d, Pointer array size = %d\n",
                 static_cast<int>(messages_.declared), kMessagePointerCount);
        result_ = kTooManyDeclaredMessages;
      }
      return;
    case MessageLine::kStored: {
      // No room is checked here, so the tally must give kStored only to a message that fits both
      // the characters and the pointers. A pointer is the offset of the message's first byte: "Hi"
      // goes to 0 and "Yes" to 3, leaving the cursor at 7. A zero byte made by an escape ends the
      // stored message.
      const std::size_t length = std::strlen(text);
      std::memcpy(tables_.message_memory + message_cursor_, text, length + 1);
      tables_.message_pointers[pointer_cursor_++] = message_cursor_;
      message_cursor_ += static_cast<std::int32_t>(length) + 1;
      return;
    }
    case MessageLine::kEmpty:
    case MessageLine::kNotAHeader:
    case MessageLine::kNotStored: return;
  }
}

bool LanguageSourceReader::handle_ansi(char* line) {
  // 'A', four positions of code, a blank, then the text from position 7.
  if (ansi_line_form(line) != AnsiForm::kEntry) return true;
  // Read before the text is decoded in place; a code that cannot be read becomes 0.
  const std::uint16_t code = ansi_code(line).value_or(0);
  char* text = ansi_text(line);
  const std::size_t length = decode_escapes(text);  // zero bytes from escapes included

  const std::size_t entry_size = kAnsiEntryHeadSize + length;
  // An entry may end exactly at the capacity: with 2554 bytes used, a 6-byte entry still fits,
  // with 2555 it does not. The check precedes every write, so a rejected entry leaves the table as
  // it was.
  if (tables_.ansi_bytes_used + entry_size > static_cast<std::size_t>(kAnsiTableSize)) {
    complain("ANSI translate entries exceed the %d bytes of the ANSI translate table\n",
             kAnsiTableSize);
    return reject(kTableFull);
  }
  unsigned char* entry = tables_.ansi_table + tables_.ansi_bytes_used;
  // A line leaves room for fewer than 256 text bytes.
  encode_ansi_entry_head(entry, code, static_cast<std::uint8_t>(length));
  // The text up to its first zero byte; the rest of the entry is zero.
  const void* zero = std::memchr(text, '\0', length);
  // The length byte keeps the full decoded length, since a reader steps from entry to entry by it.
  // A text of 5 bytes whose third is zero is stored as its first two bytes and three zeros.
  const std::size_t shown =
      zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length;
  std::memcpy(entry + kAnsiEntryHeadSize, text, shown);
  std::memset(entry + kAnsiEntryHeadSize + shown, 0, length - shown);
  tables_.ansi_entry_count = static_cast<std::int16_t>(tables_.ansi_entry_count + 1);
  tables_.ansi_bytes_used = static_cast<std::int16_t>(tables_.ansi_bytes_used + entry_size);
  return true;
}

// Names are packed one after another with their zero bytes, and a code's pointer is the offset of
// its name. After "P-1 Any" the cursor is 4; "P0 Zero" then gets pointer 4 and moves the cursor to
// 9.
bool LanguageSourceReader::handle_product(char* line) {
  const ProductLine product = read_product_line(line, build_.product_code_bits);
  const std::int32_t code = product.code;
  const char* name = product.name;
  const std::size_t length = product.length;
  const auto size = static_cast<std::int32_t>(length) + 1;

  if (code == -1) {
    // The default product string goes to the first byte, where every code
    // without a name of its own points; it would overwrite a stored name.
    if (tables_.product_bytes_used != 0) {
      complain("Default product string must come once, before every product name\n");
      return reject(kMisplacedDefaultProduct);
    }
    std::memcpy(tables_.product_memory, name, length + 1);
    product_cursor_ = size;
    tables_.product_bytes_used = static_cast<std::int16_t>(size);
    return true;
  }
  // Codes outside 0 to 255 are passed over without a message.
  if (code < 0 || code >= kProductPointerCount) return true;
  // An empty name sends the code back to the default string and takes no memory, even if an
  // earlier line had given it a name.
  if (length == 0) {
    tables_.product_pointers[code] = 0;
    return true;
  }
  // The zero byte counts too: with 8187 bytes used, a four-letter name fills the memory exactly;
  // with 8188 it is refused.
  if (tables_.product_bytes_used + size > kProductMemorySize) {
    complain("Product names exceed the %d bytes of product string memory\n", kProductMemorySize);
    return reject(kTableFull);
  }
  std::memcpy(tables_.product_memory + product_cursor_, name, length + 1);
  tables_.product_pointers[code] = product_cursor_;
  product_cursor_ += size;
  tables_.product_bytes_used = static_cast<std::int16_t>(tables_.product_bytes_used + size);
  return true;
}

// `count` refers to the table's own counter, so the new entry counts at once. Testing it before
// the store keeps the index within 0 to 1023; the 1025th line is rejected.
bool LanguageSourceReader::handle_remap(char* line, RemapEntry* table, std::int16_t& count,
                                        const char* table_name) {
  if (count == kRemapTableSize) {
    complain("%s exceeds its %d entries\n", table_name, kRemapTableSize);
    return reject(kTableFull);
  }
  table[count] = read_remap_line(line).entry;
  count = static_cast<std::int16_t>(count + 1);
  return true;
}

// Returns false so that a handler can pass it straight on as its own result. finish() does not run
// after a rejection, so the observer hears of the end here instead.
bool LanguageSourceReader::reject(int result) {
  result_ = result;
  if (observer_ != nullptr) observer_->source_rejected(result);
  return false;
}

// Says nothing when there is no error stream. The arguments go to vfprintf unchecked, which is why
// callers cast them to the exact type their format names.
void LanguageSourceReader::complain(const char* format, ...) {
  if (err_ == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(err_, format, arguments);
  va_end(arguments);
}

// The checks are not alternatives: each one that fails prints its line, and the last sets the
// result. With 1001 messages read and 1000 declared, both the pointer line and the mismatch line
// appear and kMessageCountMismatch is returned.
int LanguageSourceReader::finish() {
  if (messages_.messages_read > kMessagePointerCount) {
    complain("%lld messages read exceeds pointer array size of %d\n",
             static_cast<long long>(messages_.messages_read), kMessagePointerCount);
    result_ = kTooManyMessages;
  }
  if (messages_.running_total > kMessageMemorySize) {
    complain("Required memory of %lld bytes exceeds %d bytes available\n",
             static_cast<long long>(messages_.running_total), kMessageMemorySize);
    result_ = kMessagesTooLarge;
  }
  if (messages_.declared != messages_.messages_read) {
    complain("Count of %d lines does not match %lld lines actually read\n",
             static_cast<int>(messages_.declared), static_cast<long long>(messages_.messages_read));
    result_ = kMessageCountMismatch;
  }
  if (observer_ != nullptr) observer_->source_finished(result_, messages_);
  // Past the checks the values are at most 1000 and 32000, so both fit 16 bits. After a failure
  // these two fields are left untouched.
  if (result_ == kReadOk) {
    tables_.message_count = static_cast<std::int16_t>(messages_.messages_read);
    tables_.message_bytes_used = static_cast<std::int16_t>(messages_.running_total);
  }
  return result_;
}

int read_language_source(platform::Disk& disk, const char* path, LanguageTables& tables,
                         std::FILE* err, const build_variants::BuildVariant& build,
                         SourceReadObserver* observer) {
  LanguageSourceReader reader(tables, err, build, observer);
  // Told once, not per line, whether anybody watches. Unwatched, the pieces
  // of no line kind are passed over inside the reader, by their first byte.
  const SourceRead outcome = observer == nullptr
                                 ? read_source_lines_starting(
                                       disk, path, LanguageSourceReader::kLineRoom,
                                       [](char first) { return may_hold_a_line_kind(first); },
                                       [&](const platform::TextReader::Line& piece) {
                                         // The filter above and take_piece_as() use the same
                                         // first-byte test, so watched and unwatched runs must be
                                         // kept agreeing on which lines count.
                                         return reader.take_piece_as<false>(piece);
                                       })
                                 : read_source_lines(disk, path, LanguageSourceReader::kLineRoom,
                                                     [&](const platform::TextReader::Line& piece) {
                                                       return reader.take_piece_as<true>(piece);
                                                     });
  switch (outcome) {
    case SourceRead::kRead: return reader.finish();
    // The handler that stopped the reading has already printed its line and set the result; the
    // closing checks would only judge a partial count.
    case SourceRead::kStopped: return reader.result();
    case SourceRead::kCannotOpen:
      if (err != nullptr) {
        // The path is printed with its control characters escaped, so that a file name cannot
        // steer the terminal.
        std::fprintf(err, "Can not open input file %s\n",
                     platform::escape_terminal_controls(path).c_str());
      }
      return kCannotOpenSource;
    case SourceRead::kNotAFile:
    case SourceRead::kReadError:
      if (err != nullptr) {
        std::fprintf(err, "Error reading input file %s\n",
                     platform::escape_terminal_controls(path).c_str());
      }
      return kSourceReadError;
  }
  return kSourceReadError;
}

}  // namespace compiler

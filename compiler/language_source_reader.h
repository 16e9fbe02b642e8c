// Reads a language source file into the language tables. Each line is filed
// by its first character (its line kind); lines behind a platform prefix
// count only in the build that the prefix names. At the end of the file the
// messages are checked against the capacities and against the count that the
// header line declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "build_settings.h"
#include "disk.h"
#include "language_tables.h"
#include "source_grammar.h"

namespace compiler {

// The platform prefix is checked by its length.
static_assert(std::char_traits<char>::length(build_settings::kThisBuild.platform_name) ==
              kPlatformNameLength);

// Results of a read; 0 is success.
enum ReadResult : int {
  kReadOk = 0,
  kCannotOpenSource = -1,
  kTooManyDeclaredMessages = -2,
  kTooManyMessages = -3,
  kMessagesTooLarge = -4,
  kMessageCountMismatch = -5,
  kTableFull = -6,                // a remap table, the product names or the ANSI table overflow
  kMisplacedDefaultProduct = -7,  // a default product line after a product name or another default
  kSourceReadError = -8,          // the source could not be read to its end
};

class LanguageSourceReader {
 public:
  static constexpr std::size_t kLineRoom = kSourceLineRoom;

  // `tables` were made by create_language_tables().
  LanguageSourceReader(LanguageTables& tables, std::FILE* err) : tables_(tables), err_(err) {}

  // Files one zero-terminated line of at most kLineRoom characters, changing
  // it in place. False when the source is rejected at once (a table would
  // overflow); result() then tells why.
  bool handle_line(char* line);

  // The end-of-file checks, all made in order; on success the message count
  // and message bytes used are set. Returns the result.
  int finish();

  int result() const { return result_; }

 private:
  void handle_message(char* text);
  bool handle_ansi(char* line);
  bool handle_product(char* line);
  bool handle_remap(char* line, RemapEntry* table, std::int16_t& count, const char* table_name);
  bool reject(int result);

  LanguageTables& tables_;
  std::FILE* err_;
  MessageTally messages_;
  std::int32_t message_cursor_ = 0;  // offset of the next message text
  int pointer_cursor_ = 0;
  std::int32_t product_cursor_ = 0;  // offset of the next product name
  int result_ = kReadOk;
};

// Reads the source file `path` through `disk` into `tables`, printing every
// message on `err`. Returns a ReadResult.
int read_language_source(platform::Disk& disk, const char* path, LanguageTables& tables,
                         std::FILE* err);

}  // namespace compiler

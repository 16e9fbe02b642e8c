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

#include "compiler/language_tables.h"
#include "compiler/source_grammar.h"
#include "compiler/source_read_observer.h"
#include "platform/disk.h"
#include "platform/text_reader.h"

namespace compiler {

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

  // `tables` were made by create_language_tables(); the source is read as
  // `build` reads it. `err` takes the reader's messages (null: nowhere);
  // `observer` (null: none) is told of each step.
  LanguageSourceReader(LanguageTables& tables, std::FILE* err,
                       const build_variants::BuildVariant& build,
                       SourceReadObserver* observer = nullptr)
      : tables_(tables), err_(err), build_(build), observer_(observer) {}

  // The end-of-file checks, all made in order; on success the message count
  // and message bytes used are set. Returns the result.
  int finish();

  int result() const { return result_; }

 private:
  friend int read_language_source(platform::Disk& disk, const char* path, LanguageTables& tables,
                                  std::FILE* err, const build_variants::BuildVariant& build,
                                  SourceReadObserver* observer);

  // Files one piece of at most kLineRoom characters as read. False when the
  // source is rejected at once (a table would overflow); result() then
  // tells why. The same steps with and without an observer, so that the
  // compilers' reading pays nothing for it.
  template <bool kObserved>
  bool take_piece_as(const platform::TextReader::Line& piece);
  template <bool kObserved>
  bool handle_line(char* line);
  template <bool kObserved>
  void handle_message(char* text);
  bool handle_ansi(char* line);
  bool handle_product(char* line);
  bool handle_remap(char* line, RemapEntry* table, std::int16_t& count, const char* table_name);
  bool reject(int result);
  [[gnu::format(printf, 2, 3)]] void complain(const char* format, ...);

  LanguageTables& tables_;
  std::FILE* err_;
  const build_variants::BuildVariant build_;
  SourceReadObserver* observer_;
  MessageTally messages_;
  std::int32_t message_cursor_ = 0;  // offset of the next message text
  int pointer_cursor_ = 0;
  std::int32_t product_cursor_ = 0;  // offset of the next product name
  int result_ = kReadOk;
  char line_[kLineRoom + 1];  // the piece being filed, decoded in place
};

// Reads the source file `path` through `disk` into `tables` as `build`
// reads it, printing every message on `err` (null: nowhere) and telling
// `observer` (null: none) of each step. Returns a ReadResult.
int read_language_source(platform::Disk& disk, const char* path, LanguageTables& tables,
                         std::FILE* err, const build_variants::BuildVariant& build,
                         SourceReadObserver* observer);

// The same as this build of the compiler reads (this_build_source_reading.cpp,
// part of each build's compiler), with no observer.
int read_language_source(platform::Disk& disk, const char* path, LanguageTables& tables,
                         std::FILE* err);

}  // namespace compiler

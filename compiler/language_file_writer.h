// Writes the language tables as a compiled language file, in one forward
// pass, and reports the size of each section and of the whole file.
#pragma once

#include <cstdio>

#include "compiler/language_tables.h"
#include "platform/disk.h"

namespace compiler {

// Results of a write; 0 is success.
enum WriteResult : int {
  kWriteOk = 0,
  kCannotOpenOutput = -1,
  kCannotWriteRecord = -2,  // a header, count, fixup or block of remap entries
  kCannotWriteBytes = -3,   // message characters, product characters or ANSI entries
  kCannotCloseOutput = -4,  // closing, finding the size or putting the file in place
};

// Writes `tables` to `path` through `disk`, printing progress and failure
// lines on `err`. The file takes its name only when it is complete; on any
// failure a previous file of that name stays as it was. An output that is
// the same file as `source` (when given) cannot be opened. Returns a
// WriteResult.
int write_language_file(platform::Disk& disk, const char* path, const LanguageTables& tables,
                        std::FILE* err, const char* source = nullptr);

}  // namespace compiler

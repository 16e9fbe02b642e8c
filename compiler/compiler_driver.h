// The language compiler's main sequence: banner, command line, tables,
// reader, writer. Everything is printed on `err`; the exit code is returned.
#pragma once

#include <cstdio>

#include "compiler/language_tables.h"
#include "platform/disk.h"

namespace compiler {

int run_compiler(platform::Disk& disk, TableMemory& memory, int argc, char** argv, std::FILE* err);

// The same with the tables taken from the heap.
int run_compiler(platform::Disk& disk, int argc, char** argv, std::FILE* err);

}  // namespace compiler

// A source the compiler accepts, compiled, decompiled and compiled again,
// gives the same bytes: the decompiled source holds no platform lines, so
// the build that compiles it does not matter, and this build's reader and
// writer stand for both.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "compiler/language_file_layout.h"
#include "compiler/language_file_writer.h"
#include "compiler/language_source_reader.h"
#include "compiler/language_tables.h"
#include "cvtool/inspect/language_source_writer.h"
#include "platform/disk.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using fuzz_support::check;
using fuzz_support::read_all;

std::FILE* sink = nullptr;

// Compiles `source_path` into `output_path`; false when the source is refused.
bool compile(const char* source_path, const char* output_path) {
  platform::RealDisk disk;
  compiler::HeapMemory memory;
  compiler::LanguageTables tables;
  check(compiler::create_language_tables(tables, memory, sink), "tables not created");
  if (compiler::read_language_source(disk, source_path, tables, sink) != 0) return false;
  check(compiler::write_language_file(disk, output_path, tables, sink) == 0, "write failed");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_scratch_folder("corvane-fuzz-decompile");
  sink = fuzz_support::open_discarding_stream();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::write_all("Source.Src", data, size);
  if (!compile("Source.Src", "First.Lng")) return 0;
  const std::string first = read_all("First.Lng");

  const auto decoding = compiler::decode_language_file(first);
  check(decoding.file.has_value(), "a compiled file does not decode");
  const cvtool::Decompilation decompiled = cvtool::decompile_language_file(*decoding.file);
  if (!decompiled.source) std::fprintf(stderr, "%s\n", decompiled.problem.c_str());
  check(decompiled.source.has_value(), "a compiled file does not decompile");

  fuzz_support::write_all("Back.Src", decompiled.source->data(), decompiled.source->size());
  check(compile("Back.Src", "Second.Lng"), "the decompiled source is refused");
  check(read_all("Second.Lng") == first, "the decompiled source compiles to other bytes");
  return 0;
}

// cvtool check's verdict on a language source against this build's
// compiler: for every input, the compiler fails exactly when check says it
// fails or rejects the source. Check judges each line as the compiler's own
// reader files it, told through the reader's observer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "build_settings.h"
#include "compiler/language_source_reader.h"
#include "compiler/language_tables.h"
#include "cvtool/check/findings.h"
#include "cvtool/check/language_check.h"
#include "platform/disk.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/silencing_comment_lines.h"

namespace {

using fuzz_support::check;

std::FILE* sink = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_scratch_folder("corvane-fuzz-check-verdict");
  sink = fuzz_support::open_discarding_stream();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::write_all("Source.Src", data, size);
  fuzz_support::UnsyncedDisk disk;
  compiler::HeapMemory memory;
  compiler::LanguageTables tables;
  check(compiler::create_language_tables(tables, memory, sink), "tables not created");
  const bool compiler_fails = compiler::read_language_source(disk, "Source.Src", tables, sink) != 0;

  std::FILE* out = std::fopen("Findings.txt", "w");
  check(out != nullptr, "findings file not opened");
  cvtool::Findings findings(out);
  const bool read =
      cvtool::check_language_source(disk, "Source.Src", build_settings::kThisBuild, findings);
  check(std::fclose(out) == 0, "findings file not written");
  check(read, "check could not read a source the compiler read");
  const std::string said = fuzz_support::read_all("Findings.txt");
  // By how its findings end, with their codes: a quoted text of the source
  // may say anything, but holds no line feed.
  bool check_says_it_fails = false;
  for (const char* end : {"fails [CV205]\n", "fails [CV208]\n", "fails [CV209]\n",
                          "fails [CV211]\n", "the compiler rejects the source here [CV210]\n"}) {
    if (said.find(end) != std::string::npos) check_says_it_fails = true;
  }
  // A silenced verdict is the input's own choice.
  if (fuzz_support::holds_silencing_comment(data, size)) return 0;
  check(compiler_fails == check_says_it_fails, "check's verdict differs from the compiler's");
  return 0;
}

// cvtool check --reference on a translation that is its reference: a
// language source against itself in both builds, and, when this build's
// compiler takes it, the source against the file it compiles to, either
// way round. Nothing differs, so the comparison may find nothing, whatever
// the pairing of the messages makes of them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "build_settings.h"
#include "compiler/language_file_writer.h"
#include "compiler/language_source_reader.h"
#include "compiler/language_tables.h"
#include "cvtool/check/findings.h"
#include "cvtool/check/translation_check.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using fuzz_support::check;

std::FILE* sink = nullptr;

// Compiles `source_path` into `output_path`; false when the source is refused.
bool compile(const char* source_path, const char* output_path) {
  fuzz_support::UnsyncedDisk disk;
  compiler::HeapMemory memory;
  compiler::LanguageTables tables;
  check(compiler::create_language_tables(tables, memory, sink), "tables not created");
  if (compiler::read_language_source(disk, source_path, tables, sink) != 0) return false;
  check(compiler::write_language_file(disk, output_path, tables, sink) == 0, "write failed");
  return true;
}

// Whether a line of the findings in text form is one of the comparison's,
// by the code it ends with: "... [CV3nn]". The translation's own source may
// have faults of its own, which its check names with other codes.
bool is_comparison_finding(const std::string& line) {
  return line.size() >= 8 && line.compare(line.size() - 8, 4, " [CV") == 0 &&
         line[line.size() - 4] == '3' && line.back() == ']';
}

// Checks `translation` against `reference` in `build`; aborts on any finding
// of the comparison.
void check_nothing_found(const char* reference, const char* translation,
                         const build_variants::BuildVariant& build) {
  fuzz_support::UnsyncedDisk disk;
  std::FILE* out = std::fopen("Findings.txt", "w");
  check(out != nullptr, "findings file not opened");
  cvtool::Findings findings(out);
  const bool read =
      cvtool::check_translations(disk, reference, {translation}, build, false, findings, out, out);
  check(std::fclose(out) == 0, "findings file not written");
  check(read, "a file written here could not be read");
  const std::string said = fuzz_support::read_all("Findings.txt");
  for (std::size_t start = 0; start < said.size();) {
    const std::size_t end = std::min(said.find('\n', start), said.size());
    const std::string line = said.substr(start, end - start);
    if (is_comparison_finding(line)) {
      std::fprintf(stderr, "%s\n", line.c_str());
      check(false, "a file checked against itself has findings of the comparison");
    }
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_scratch_folder("corvane-fuzz-translation-check");
  sink = fuzz_support::open_discarding_stream();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::write_all("Source.Src", data, size);
  for (const build_variants::BuildVariant* build : build_variants::kBuilds) {
    check_nothing_found("Source.Src", "Source.Src", *build);
  }
  if (!compile("Source.Src", "Source.Lng")) return 0;
  check_nothing_found("Source.Src", "Source.Lng", build_settings::kThisBuild);
  check_nothing_found("Source.Lng", "Source.Src", build_settings::kThisBuild);
  return 0;
}

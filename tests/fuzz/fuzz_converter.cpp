// The converter's whole run on a configuration text. Each input becomes
// Corvane.Cfg in a scratch folder that also holds a few directories and a
// second configuration file to include; Corvane.Evt is absent.
//
// Invariants beyond "no crash":
// - a complete run (status 0) writes Corvane.Prm and Mail.Sys of exactly the
//   layout's sizes, version 16, a primary address with non-zero zone and net
//   and point 0, all five text references non-zero, and Mail.Sys carrying
//   the same primary node and net;
// - a failed run (status 1) writes neither file;
// - no temporary file is ever left behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "converter/control_record.h"
#include "converter/converter_driver.h"
#include "converter/mail_system_record.h"
#include "platform/disk.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using fuzz_support::check;
using fuzz_support::exists;
using fuzz_support::read_all;

std::FILE* sink = nullptr;

// Little-endian signed integer of the build's width at `offset`.
long long integer_at(const std::string& bytes, std::size_t offset) {
  const std::size_t width = sizeof(converter::Integer);
  unsigned long long value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value |= static_cast<unsigned long long>(static_cast<unsigned char>(bytes[offset + i]))
             << (8 * i);
  }
  const unsigned long long sign = 1ull << (8 * width - 1);
  return static_cast<long long>(value ^ sign) - static_cast<long long>(sign);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_node_folder("corvane-fuzz-converter");
  sink = fuzz_support::open_discarding_stream();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::remove("Corvane.Prm");
  std::remove("Mail.Sys");
  fuzz_support::write_all("Corvane.Cfg", data, size);

  fuzz_support::UnsyncedDisk disk;
  char* environment[] = {nullptr};
  const int status = converter::run_converter(disk, environment, sink, sink);

  check(!fuzz_support::temporary_file_left(), "a temporary file was left");
  if (status != 0) {
    check(status == 1, "exit status is neither 0 nor 1");
    check(!exists("Corvane.Prm") && !exists("Mail.Sys"), "a failed run wrote a file");
    return 0;
  }
  const std::string prm = read_all("Corvane.Prm");
  const std::string sys = read_all("Mail.Sys");
  check(prm.size() == converter::kControlRecordSize, "Corvane.Prm has the wrong size");
  check(sys.size() == converter::kMailSystemRecordSize, "Mail.Sys has the wrong size");
  check(prm[0] == 16 && prm[1] == 0, "wrong version bytes");
  const std::size_t width = sizeof(converter::Integer);
  check(integer_at(prm, 2) != 0, "primary zone is 0");
  check(integer_at(prm, 2 + width) != 0, "primary net is 0");
  check(integer_at(prm, 2 + 3 * width) == 0, "primary address has a point");
  const std::size_t references = width == 4 ? 922 : 516;
  for (std::size_t offset :
       {references, references + 4, references + 8, references + 28, references + 32}) {
    check(prm.compare(offset, 4, std::string(4, '\0')) != 0, "a text reference is zero");
  }
  const std::size_t primary_net = width == 4 ? 172 : 168;
  check(integer_at(sys, 0) == integer_at(prm, 2 + 2 * width), "Mail.Sys node differs");
  check(integer_at(sys, primary_net) == integer_at(prm, 2 + width), "Mail.Sys net differs");
  return 0;
}

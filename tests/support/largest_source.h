// The largest source the language file allows: every table filled to its
// capacity. Shared by the compiler's and cvtool's end-to-end tests and the
// speed measurements.
#pragma once

#include <string>

namespace compiler_e2e {

// 1000 messages of 31 characters (32000 bytes with their zero bytes), 1024
// 'T' and 1024 'U' lines, 8192 bytes of product names and 2560 bytes of ANSI
// entries.
inline std::string largest_source() {
  std::string source = "L1000\n";
  for (int i = 0; i < 1000; ++i) {
    source += "LMessage " + std::to_string(100000 + i) + " of padded texts\\n\n";
  }
  for (int i = 0; i < 1024; ++i) {
    source += "T" + std::to_string(i) + " 1" + std::to_string(i) + "\n";
    source += "U" + std::to_string(i) + " 2" + std::to_string(i) + "\n";
  }
  // A default string of 8 bytes, then 255 names of 32 bytes and one of 24.
  source += "P-1 Generic\n";
  for (int code = 0; code < 255; ++code) {
    source += "P" + std::to_string(code) + " Product name " + std::to_string(100000 + code) +
              std::string(12, '.') + "\n";
  }
  source += "P255 " + std::string(23, 'z') + "\n";
  for (int i = 0; i < 20; ++i) {
    source += "A00" + std::to_string(10 + i) + " " + std::string(125, 'e') + "\n";
  }
  return source;
}

}  // namespace compiler_e2e

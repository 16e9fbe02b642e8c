// Reads a file that cvtool looks into, whole, through the file layer.
#pragma once

#include <optional>
#include <string>

#include "platform/disk.h"

namespace cvtool {

// No file of the three kinds is larger: a language file with every table full
// is 55984 bytes. Reading stops here, so a device or a huge file cannot
// exhaust memory.
inline constexpr std::size_t kLargestFileRead = 65536;

struct LoadedFile {
  std::optional<std::string> bytes;
  std::string problem;  // why there are no bytes: "cannot be opened", ...
};

// The whole file, or no bytes and why: a folder, a file that cannot be
// opened or read to its end, or one larger than kLargestFileRead. The file
// is closed either way.
LoadedFile load_file(platform::Disk& disk, const std::string& path);

}  // namespace cvtool

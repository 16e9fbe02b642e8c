// What the file layer does the same way on every host: plain stdio.
#include "platform/disk.h"

#include <string_view>

namespace platform {

std::size_t RealDisk::read(void* data, std::size_t size, std::size_t count, std::FILE* file) {
  return std::fread(data, size, count, file);
}

bool RealDisk::error(std::FILE* file) { return std::ferror(file) != 0; }

std::size_t RealDisk::write(const void* data, std::size_t size, std::size_t count,
                            std::FILE* file) {
  return std::fwrite(data, size, count, file);
}

long RealDisk::tell(std::FILE* file) { return std::ftell(file); }

int RealDisk::close(std::FILE* file) { return std::fclose(file); }

PathKind RealDisk::path_kind(const char* path) {
  // A name on a drive that is not mapped counts as missing. The status call is qualified, so it
  // runs this class's own version even where a derived class overrides it.
  const std::optional<std::string> name = host_name(path);
  return name ? RealDisk::host_file_status(name->c_str()).kind : PathKind::kMissing;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // For "/b" the slash is at 0, and the substr() below would give an empty name instead of the
  // root.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

constexpr char kTemporaryPrefix[] = ".cv-";
constexpr std::size_t kTemporaryLetters = 6;
constexpr char kTemporaryLetterSet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kLongestProcessNumber = 10;

bool temporary_letter(char c) {
  return c != '\0' && std::string_view(kTemporaryLetterSet).find(c) != std::string_view::npos;
}

}  // namespace

std::string temporary_file_prefix(unsigned long process) {
  return kTemporaryPrefix + std::to_string(process) + "-";
}

std::string name_in_folder(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // A path that ends in a slash gives an empty name: "a/b/" gives "".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporary_file_name(unsigned long process, unsigned long long seed) {
  static unsigned long long sequence = 0;
  // The counter grows on each call, so calls with an equal seed still start from different values;
  // the odd multiplier spreads the change over the high bits too.
  unsigned long long value = seed ^ (++sequence * 0x9E3779B97F4A7C15ull);
  std::string name = temporary_file_prefix(process);
  for (std::size_t i = 0; i < kTemporaryLetters; ++i) {
    // Base 36, lowest digit first: a value of 37 gives "bbaaaa". Only the value modulo 36^6 shows,
    // so names can repeat and the creator must be ready to try another.
    name += kTemporaryLetterSet[value % 36];
    value /= 36;
  }
  return name;
}

std::optional<unsigned long> temporary_file_process(std::string_view name) {
  const std::string_view prefix = kTemporaryPrefix;
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  // At least one digit and at most ten, as many as 2147483647 has.
  if (dash == 0 || dash == std::string_view::npos || dash > kLongestProcessNumber) {
    return std::nullopt;
  }
  unsigned long process = 0;
  for (const char digit : name.substr(0, dash)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    process = process * 10 + static_cast<unsigned long>(digit - '0');
  }
  const std::string_view letters = name.substr(dash + 1);
  if (letters.size() != kTemporaryLetters) return std::nullopt;
  for (const char letter : letters) {
    if (!temporary_letter(letter)) return std::nullopt;
  }
  // remove_left_temporaries() hands the number to kill(), where zero or a negative pid would mean
  // a process group, not one process.
  if (process == 0 || process > 0x7fffffff) return std::nullopt;
  return process;
}

}  // namespace platform

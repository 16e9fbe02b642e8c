// What the file layer does the same way on every host: plain stdio.
#include "platform/disk.h"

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
  const std::optional<std::string> name = host_name(path);
  return name ? RealDisk::host_file_status(name->c_str()).kind : PathKind::kMissing;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string temporary_file_name(unsigned long long seed) {
  static unsigned long long sequence = 0;
  unsigned long long value = seed ^ (++sequence * 0x9E3779B97F4A7C15ull);
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".cv";
  for (int i = 0; i < 6; ++i) {
    name += kDigits[value % 36];
    value /= 36;
  }
  return name;
}

}  // namespace platform

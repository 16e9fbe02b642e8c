#include "disk.h"

#include <sys/stat.h>

namespace platform {

std::FILE* RealDisk::open(const char* path, const char* mode) { return std::fopen(path, mode); }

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

int RealDisk::rename(const char* from, const char* to) { return std::rename(from, to); }

int RealDisk::remove(const char* path) { return std::remove(path); }

PathKind RealDisk::stat(const char* path) {
  struct ::stat status {};
  if (::stat(path, &status) != 0) return PathKind::kMissing;
  return S_ISDIR(status.st_mode) ? PathKind::kDirectory : PathKind::kFile;
}

}  // namespace platform

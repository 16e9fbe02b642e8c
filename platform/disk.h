// The programs' only door to the file system. Every open, read, write,
// close, rename, removal and status query goes through a Disk, so that tests
// can make any one of them fail on purpose (see tests/support/failing_disk.h).
#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

// What a file-status query found at a path.
enum class PathKind { kMissing, kFile, kDirectory };

class Disk {
 public:
  virtual ~Disk() = default;

  // fopen(); nullptr when the file cannot be opened.
  virtual std::FILE* open(const char* path, const char* mode) = 0;
  // fread(); a short count with error() true is a read error.
  virtual std::size_t read(void* data, std::size_t size, std::size_t count, std::FILE* file) = 0;
  virtual bool error(std::FILE* file) = 0;
  // fwrite(); complete only when every item was written.
  virtual std::size_t write(const void* data, std::size_t size, std::size_t count,
                            std::FILE* file) = 0;
  // ftell(); -1 on failure.
  virtual long tell(std::FILE* file) = 0;
  // fclose(), which also flushes; 0 on success.
  virtual int close(std::FILE* file) = 0;
  // rename() over an existing file; 0 on success.
  virtual int rename(const char* from, const char* to) = 0;
  // remove(); 0 on success.
  virtual int remove(const char* path) = 0;
  // stat(): whether the path exists and whether it is a directory.
  virtual PathKind stat(const char* path) = 0;
};

// The disk of the running system, through stdio.
class RealDisk : public Disk {
 public:
  std::FILE* open(const char* path, const char* mode) override;
  std::size_t read(void* data, std::size_t size, std::size_t count, std::FILE* file) override;
  bool error(std::FILE* file) override;
  std::size_t write(const void* data, std::size_t size, std::size_t count,
                    std::FILE* file) override;
  long tell(std::FILE* file) override;
  int close(std::FILE* file) override;
  int rename(const char* from, const char* to) override;
  int remove(const char* path) override;
  PathKind stat(const char* path) override;
};

}  // namespace platform

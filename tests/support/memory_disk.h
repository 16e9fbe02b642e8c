// A disk holding one file's bytes in memory, for reading only, that can fail
// a read at a chosen byte: the read that reaches it hands out the bytes before
// it and reports an error, as fread() does when the medium fails part-way.
// Every other call fails.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/disk.h"

namespace test_support {

class MemoryDisk : public platform::Disk {
 public:
  // `error_at` is the offset of the first byte that cannot be read, or
  // std::string::npos for a file that reads to its end.
  explicit MemoryDisk(std::string content, std::size_t error_at = std::string::npos)
      : content_(std::move(content)), error_at_(error_at) {}

  // The file handle to pass to the readers; never dereferenced.
  std::FILE* file() { return reinterpret_cast<std::FILE*>(this); }

  std::FILE* open(const char*, const char*) override { return nullptr; }
  std::size_t read(void* data, std::size_t size, std::size_t count, std::FILE*) override {
    const std::size_t end = error_at_ < content_.size() ? error_at_ : content_.size();
    std::size_t wanted = size * count;
    if (position_ + wanted > end) {
      wanted = end - position_;
      if (end == error_at_) failed_ = true;
    }
    std::memcpy(data, content_.data() + position_, wanted);
    position_ += wanted;
    return size == 0 ? 0 : wanted / size;
  }
  bool error(std::FILE*) override { return failed_; }
  int close(std::FILE*) override { return EOF; }
  platform::PathKind path_kind(const char*) override { return platform::PathKind::kMissing; }
  std::optional<std::string> host_name(const char* path) override { return path; }
  std::optional<std::string> follow_links(const std::string& path, std::string*) override {
    return path;
  }
  platform::FileStatus host_file_status(const char*) override { return {}; }
  platform::FileStatus file_status_in(int, const char*) override { return {}; }
  bool writable(int, const char*) override { return false; }
  std::FILE* open_in_place(const char*) override { return nullptr; }
  std::FILE* create_beside(int, const char*, std::string*) override { return nullptr; }
  int give_name(std::FILE*, int, const char*, std::string*) override { return -1; }
  int adopt(std::FILE*, const platform::FileStatus&) override { return -1; }
  std::size_t write(const void*, std::size_t, std::size_t, std::FILE*) override { return 0; }
  long tell(std::FILE*) override { return -1; }
  int sync(std::FILE*) override { return -1; }
  int rename(int, const char*, const char*) override { return -1; }
  int remove(int, const char*) override { return -1; }
  int sync_folder(int, const char*) override { return -1; }
  void remove_left_temporaries(int, const char*) override {}
  int open_folder(const char*, platform::FileStatus*) override { return platform::kNoFolder; }
  void close_folder(int) override {}
  int try_lock_folder(int) override { return -1; }

 private:
  std::string content_;
  std::size_t error_at_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace test_support

// A real disk that fails one chosen call on purpose: the n-th open, read,
// write, tell, close, rename, removal, status query, sync, adoption of the
// previous file's owner and mode, or naming of a new file that has no name
// (counted from 1), or every call of that kind from the n-th on. Creating a
// new file or opening a device in place counts as an open of its target; a
// failed open says EIO unless told otherwise. A failed close still closes
// the file, as a close whose flush fails does.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/disk.h"

namespace test_support {

enum class DiskOperation {
  kOpen,
  kRead,
  kWrite,
  kTell,
  kClose,
  kRename,
  kRemove,
  kStat,
  kSync,
  kAdopt,
  kName,
  kCount
};

class FailingDisk : public platform::RealDisk {
 public:
  // Makes call number `nth` of `operation` fail (and every later one when
  // `and_after` is set). Only opens whose path ends in `path_suffix` count
  // toward kOpen when a suffix is given.
  void fail(DiskOperation operation, int nth, bool and_after = false, std::string path_suffix = {});
  // The errno of a failed open (EIO unless set).
  void set_open_error(int error) { open_error_ = error; }

  // How many calls of each kind were made so far.
  int calls(DiskOperation operation) const { return calls_[static_cast<int>(operation)]; }

  std::FILE* open(const char* path, const char* mode) override;
  std::size_t read(void* data, std::size_t size, std::size_t count, std::FILE* file) override;
  bool error(std::FILE* file) override;
  std::size_t write(const void* data, std::size_t size, std::size_t count,
                    std::FILE* file) override;
  long tell(std::FILE* file) override;
  int close(std::FILE* file) override;
  int rename(int folder, const char* from, const char* to) override;
  int remove(int folder, const char* path) override;
  platform::PathKind path_kind(const char* path) override;
  platform::FileStatus host_file_status(const char* path) override;
  platform::FileStatus file_status_in(int folder, const char* path) override;
  std::FILE* open_in_place(const char* path) override;
  std::FILE* create_beside(int folder, const char* target, std::string* name) override;
  int give_name(std::FILE* file, int folder, const char* target, std::string* name) override;
  int adopt(std::FILE* file, const platform::FileStatus& previous) override;
  int sync(std::FILE* file) override;

 private:
  bool should_fail(DiskOperation operation);
  bool open_fails(const char* path);

  int calls_[static_cast<int>(DiskOperation::kCount)] = {};
  int open_error_ = EIO;
  bool armed_ = false;
  DiskOperation operation_ = DiskOperation::kOpen;
  int nth_ = 0;
  bool and_after_ = false;
  std::string path_suffix_;
  bool read_failed_ = false;
};

}  // namespace test_support

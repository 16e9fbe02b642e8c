/*
 * Overrides ask should_fail() whether this call is the one to fail, and hand it to RealDisk when
 * it is not. Calls are counted per kind from construction on, whether or not fail() has been
 * called, and one failure setting is held at a time. The three ways to open a file share
 * open_fails(), which filters by path before it counts and sets errno. A failed read also changes
 * what error() reports afterwards.
 */
#include "tests/support/failing_disk.h"

#include <cerrno>
#include <utility>

namespace test_support {

// Replaces the earlier setting but keeps the counts, so `nth` includes calls already made: after
// two reads, fail(kRead, 3) hits the next one.
void FailingDisk::fail(DiskOperation operation, int nth, bool and_after, std::string path_suffix) {
  armed_ = true;
  operation_ = operation;
  nth_ = nth;
  and_after_ = and_after;
  path_suffix_ = std::move(path_suffix);
}

bool FailingDisk::should_fail(DiskOperation operation) {
  const int call = ++calls_[static_cast<int>(operation)];
  if (!armed_ || operation != operation_) return false;
  return and_after_ ? call >= nth_ : call == nth_;
}

bool FailingDisk::open_fails(const char* path) {
  const std::string name(path);
  // The size test keeps the offset from wrapping when the path is shorter than the suffix. For
  // "a/b.cfg" and ".cfg" the comparison starts at 7 - 4 = 3.
  const bool counts =
      path_suffix_.empty() ||
      (name.size() >= path_suffix_.size() &&
       name.compare(name.size() - path_suffix_.size(), path_suffix_.size(), path_suffix_) == 0);
  // The path is tested first because should_fail() counts every call it sees; an open that does
  // not match leaves the count as it was.
  if (!counts || !should_fail(DiskOperation::kOpen)) return false;
  errno = open_error_;
  return true;
}

std::FILE* FailingDisk::open(const char* path, const char* mode) {
  if (open_fails(path)) return nullptr;
  return RealDisk::open(path, mode);
}

std::FILE* FailingDisk::open_in_place(const char* path) {
  if (open_fails(path)) return nullptr;
  return RealDisk::open_in_place(path);
}

std::FILE* FailingDisk::create_beside(int folder, const char* target, std::string* name) {
  if (open_fails(target)) return nullptr;
  return RealDisk::create_beside(folder, target, name);
}

int FailingDisk::give_name(std::FILE* file, int folder, const char* target, std::string* name) {
  if (should_fail(DiskOperation::kName)) return -1;
  return RealDisk::give_name(file, folder, target, name);
}

std::size_t FailingDisk::read(void* data, std::size_t size, std::size_t count, std::FILE* file) {
  if (should_fail(DiskOperation::kRead)) {
    // A count of 0 alone would look like the end of the file. The flag is never cleared and holds
    // for every file of this disk.
    read_failed_ = true;
    return 0;
  }
  return RealDisk::read(data, size, count, file);
}

bool FailingDisk::error(std::FILE* file) { return read_failed_ || RealDisk::error(file); }

// The short count is what tells the caller: of 5 items 2 are written, of a single item none.
std::size_t FailingDisk::write(const void* data, std::size_t size, std::size_t count,
                               std::FILE* file) {
  // A disk that fills up part-way: half of the items reach the file.
  if (should_fail(DiskOperation::kWrite)) return RealDisk::write(data, size, count / 2, file);
  return RealDisk::write(data, size, count, file);
}

long FailingDisk::tell(std::FILE* file) {
  if (should_fail(DiskOperation::kTell)) return -1;
  return RealDisk::tell(file);
}

int FailingDisk::close(std::FILE* file) {
  const int result = RealDisk::close(file);
  if (should_fail(DiskOperation::kClose)) return EOF;
  return result;
}

int FailingDisk::rename(int folder, const char* from, const char* to) {
  if (should_fail(DiskOperation::kRename)) return -1;
  return RealDisk::rename(folder, from, to);
}

int FailingDisk::remove(int folder, const char* path) {
  if (should_fail(DiskOperation::kRemove)) return -1;
  return RealDisk::remove(folder, path);
}

// The three status queries share the kStat count: path_kind() followed by host_file_status() makes
// calls 1 and 2.
platform::PathKind FailingDisk::path_kind(const char* path) {
  if (should_fail(DiskOperation::kStat)) return platform::PathKind::kMissing;
  return RealDisk::path_kind(path);
}

platform::FileStatus FailingDisk::host_file_status(const char* path) {
  if (should_fail(DiskOperation::kStat)) return {};
  return RealDisk::host_file_status(path);
}

platform::FileStatus FailingDisk::file_status_in(int folder, const char* path) {
  if (should_fail(DiskOperation::kStat)) return {};
  return RealDisk::file_status_in(folder, path);
}

int FailingDisk::adopt(std::FILE* file, const platform::FileStatus& previous) {
  if (should_fail(DiskOperation::kAdopt)) return -1;
  return RealDisk::adopt(file, previous);
}

int FailingDisk::sync(std::FILE* file) {
  if (should_fail(DiskOperation::kSync)) return -1;
  return RealDisk::sync(file);
}

}  // namespace test_support

#include "file_replacement.h"

#include <utility>

namespace platform {

FileReplacement::FileReplacement(Disk& disk, std::string target)
    : disk_(disk), target_(std::move(target)), temporary_(target_ + ".tmp") {}

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::open() {
  // The rename at the end would fail on a directory; refuse it before
  // anything is created, as opening it for writing would.
  if (disk_.stat(target_.c_str()) == PathKind::kDirectory) return false;
  file_ = disk_.open(temporary_.c_str(), "wb");
  created_ = file_ != nullptr;
  return created_;
}

bool FileReplacement::write(const void* data, std::size_t size, std::size_t count) {
  return disk_.write(data, size, count, file_) == count;
}

long FileReplacement::tell() { return disk_.tell(file_); }

bool FileReplacement::close() {
  std::FILE* file = file_;
  file_ = nullptr;
  return disk_.close(file) == 0;
}

bool FileReplacement::commit() {
  if (disk_.rename(temporary_.c_str(), target_.c_str()) != 0) return false;
  created_ = false;
  return true;
}

void FileReplacement::abandon() {
  if (file_ != nullptr) {
    disk_.close(file_);
    file_ = nullptr;
  }
  if (created_) {
    disk_.remove(temporary_.c_str());
    created_ = false;
  }
}

}  // namespace platform

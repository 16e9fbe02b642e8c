#include "file_replacement.h"

#include <cerrno>
#include <utility>

#include "run_guard.h"

namespace platform {

FileReplacement::FileReplacement(Disk& disk, std::string target)
    : disk_(disk), target_(std::move(target)) {}

FileReplacement::~FileReplacement() { abandon(); }

void FileReplacement::keep_apart_from(std::string input) { input_ = std::move(input); }

bool FileReplacement::open() {
  if (target_.empty()) return false;
  destination_ = disk_.follow_links(target_);
  previous_ = disk_.status(destination_.c_str());
  if (previous_.kind == PathKind::kDirectory) return false;
  if (!input_.empty() && previous_.kind != PathKind::kMissing) {
    const FileStatus input = disk_.status(input_.c_str());
    if (input.kind != PathKind::kMissing && input.device == previous_.device &&
        input.inode == previous_.inode) {
      return false;
    }
  }
  // A device or FIFO is no file to replace: it is written like any open for
  // writing would write it.
  if (previous_.kind == PathKind::kFile && !previous_.regular) return open_in_place();
  if (previous_.kind == PathKind::kFile && !disk_.writable(destination_.c_str())) return false;

  std::string name;
  file_ = disk_.create_beside(destination_.c_str(), &name);
  if (file_ == nullptr) {
    // A folder closed to new files still lets a writable file be rewritten.
    const bool folder_refused = errno == EACCES || errno == EPERM;
    if (folder_refused && previous_.kind == PathKind::kFile) return open_in_place();
    return false;
  }
  temporary_ = name;
  note_temporary_file(temporary_.c_str());
  if (disk_.adopt(file_, previous_) != 0) {
    abandon();
    return false;
  }
  return true;
}

bool FileReplacement::open_in_place() {
  file_ = disk_.open(destination_.c_str(), "wb");
  in_place_ = file_ != nullptr;
  return in_place_;
}

bool FileReplacement::write(const void* data, std::size_t size, std::size_t count) {
  const std::size_t items = disk_.write(data, size, count, file_);
  written_ += static_cast<long>(items * size);
  return items == count;
}

long FileReplacement::tell() { return in_place_ ? written_ : disk_.tell(file_); }

bool FileReplacement::close() {
  std::FILE* file = file_;
  file_ = nullptr;
  // A device cannot be synced; what reached it is all there is.
  const bool synced = in_place_ || disk_.sync(file) == 0;
  const bool closed = disk_.close(file) == 0;
  return synced && closed;
}

bool FileReplacement::commit() {
  if (in_place_) return true;
  if (disk_.rename(temporary_.c_str(), destination_.c_str()) != 0) return false;
  forget_temporary_file();
  temporary_.clear();
  // The new file is complete and in place now; a folder that cannot be
  // synced only leaves the rename's survival of a power cut to the system,
  // so its result cannot make the run a failure any more.
  (void)disk_.sync_folder(folder_of(destination_).c_str());
  return true;
}

void FileReplacement::abandon() {
  if (file_ != nullptr) {
    disk_.close(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    disk_.remove(temporary_.c_str());
    forget_temporary_file();
    temporary_.clear();
  }
}

}  // namespace platform

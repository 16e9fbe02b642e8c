// The file layer on POSIX hosts: every name goes through host_names first.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "disk.h"

namespace platform {

namespace {

bool exists(const std::string& path) {
  struct ::stat found {};
  return ::lstat(path.c_str(), &found) == 0;
}

}  // namespace

DriveMap host_drive_map(std::FILE* warnings) {
  return read_drive_map(std::getenv("CORVANE_DRIVES"), warnings);
}

std::optional<std::string> RealDisk::host(const char* path) const {
  // One look at the name as written; the folders are listed only when that
  // finds nothing.
  std::optional<std::string> name = names_.direct(path);
  if (!name || exists(*name)) return name;
  return names_.resolve(path);
}

std::FILE* RealDisk::open(const char* path, const char* mode) {
  const auto name = host(path);
  if (!name) {
    errno = ENOENT;
    return nullptr;
  }
  return std::fopen(name->c_str(), mode);
}

int RealDisk::rename(const char* from, const char* to) {
  const auto old_name = host(from), new_name = host(to);
  if (!old_name || !new_name) return -1;
  return std::rename(old_name->c_str(), new_name->c_str());
}

int RealDisk::remove(const char* path) {
  const auto name = host(path);
  return name ? std::remove(name->c_str()) : -1;
}

FileStatus RealDisk::status(const char* path) {
  struct ::stat found {};
  FileStatus result;
  const auto name = host(path);
  if (!name || ::stat(name->c_str(), &found) != 0) return result;
  result.kind = S_ISDIR(found.st_mode) ? PathKind::kDirectory : PathKind::kFile;
  result.regular = S_ISREG(found.st_mode);
  result.mode = found.st_mode & 07777;
  result.owner = found.st_uid;
  result.group = found.st_gid;
  result.device = found.st_dev;
  result.inode = found.st_ino;
  return result;
}

std::string RealDisk::follow_links(const std::string& path) {
  const auto name = host(path.c_str());
  if (!name) return path;  // on no drive: fails wherever it is used
  // As many links as the system itself follows; a longer chain is left to
  // fail where it is used.
  std::string current = *name;
  for (int hop = 0; hop < 40; ++hop) {
    struct ::stat found {};
    if (::lstat(current.c_str(), &found) != 0 || !S_ISLNK(found.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return current;
    const std::string link(target, static_cast<std::size_t>(length));
    current = link[0] == '/' ? link : folder_of(current) + "/" + link;
  }
  return current;
}

bool RealDisk::writable(const char* path) {
  // An open for writing that truncates nothing tells exactly what "wb"
  // would be allowed to do, for any user, root included.
  const auto name = host(path);
  if (!name) return false;
  const int descriptor = ::open(name->c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

std::FILE* RealDisk::create_beside(const char* target, std::string* name) {
  const auto host_target = host(target);
  if (!host_target) {
    errno = ENOENT;
    return nullptr;
  }
  std::string pattern = folder_of(*host_target) + "/.cvXXXXXX";
  // mkstemp() creates with O_EXCL: it neither follows a planted link nor
  // opens a file that already exists.
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int reason = errno;
    ::close(descriptor);
    ::unlink(pattern.c_str());
    errno = reason;
    return nullptr;
  }
  *name = pattern;
  return file;
}

int RealDisk::adopt(std::FILE* file, const FileStatus& previous) {
  const int descriptor = ::fileno(file);
  if (previous.kind == PathKind::kMissing) {
    // The mode that fopen(..., "wb") would have given a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(descriptor, 0666 & ~mask);
  }
  // Only a privileged process may give a file away; for everybody else the
  // owner is already right, or cannot be kept, and the mode still is.
  // The owner goes first, since changing it clears set-id bits.
  (void)!::fchown(descriptor, previous.owner, previous.group);
  return ::fchmod(descriptor, previous.mode);
}

int RealDisk::sync(std::FILE* file) {
  if (std::fflush(file) != 0) return -1;
  return ::fsync(::fileno(file));
}

int RealDisk::sync_folder(const char* folder) {
  const auto name = host(folder);
  if (!name) return -1;
  const int descriptor = ::open(name->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  const int result = ::fsync(descriptor);
  ::close(descriptor);
  return result;
}

}  // namespace platform

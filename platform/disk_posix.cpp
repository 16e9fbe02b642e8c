// The file layer on POSIX hosts: names to read go through host_names on
// every call; an output's name is resolved once and then used as the host's.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/disk.h"

namespace platform {

namespace {

// As many links as the system itself follows in one name.
constexpr int kLinkFollowLimit = 40;

bool exists(const std::string& path) {
  struct ::stat found {};
  return ::lstat(path.c_str(), &found) == 0;
}

// The name under which this process reaches an open file of no name.
std::string descriptor_path(int descriptor) {
  return "/proc/self/fd/" + std::to_string(descriptor);
}

// What tells this process's temporary names from another's.
unsigned long long temporary_name_seed() {
  struct ::timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<unsigned long long>(::getpid()) << 32) ^
         static_cast<unsigned long long>(now.tv_nsec) ^
         (static_cast<unsigned long long>(now.tv_sec) << 20);
}

// A file of no name in `folder` (or the folder at `folder_path` when there
// is no handle), where the system makes one (O_TMPFILE) and this process
// can give it a name later; -1 otherwise.
int create_unnamed(int folder, const std::string& folder_path) {
#ifdef O_TMPFILE
  const int descriptor = folder != kNoFolder
                             ? ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)
                             : ::open(folder_path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (descriptor < 0) return -1;
  // The name is given through the process's own descriptor folder; without
  // it the file could never be named, so a named file is made instead.
  if (::access(descriptor_path(descriptor).c_str(), F_OK) != 0) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
#else
  (void)folder;
  (void)folder_path;
  return -1;
#endif
}

// Where a call taking `folder` finds `host_path`: the folder and the name's
// last component, or the whole name from the current folder.
int at_folder(int folder) { return folder != kNoFolder ? folder : AT_FDCWD; }
std::string at_name(int folder, const std::string& host_path) {
  return folder != kNoFolder ? name_in_folder(host_path) : host_path;
}

// The system's rule for links in shared folders (fs.protected_symlinks),
// applied whatever the system is set to, since the replacement follows the
// output's links itself: in a sticky folder that anyone may write, a link is
// followed only when it belongs to the folder's owner or to this user, so
// that one user cannot steer another's output to a file of the victim's.
bool link_may_be_followed(const std::string& link, const struct ::stat& link_status) {
  struct ::stat folder {};
  if (::stat(folder_of(link).c_str(), &folder) != 0) return true;  // then nothing follows it
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link_status.st_uid == ::geteuid() || link_status.st_uid == folder.st_uid;
}

std::FILE* stream_or_close(int descriptor, const char* mode) {
  std::FILE* file = ::fdopen(descriptor, mode);
  if (file == nullptr) {
    const int reason = errno;
    ::close(descriptor);
    errno = reason;
  }
  return file;
}

}  // namespace

DriveMap host_drive_map(std::FILE* warnings, const char* warning_prefix) {
  return read_drive_map(std::getenv("CORVANE_DRIVES"), warnings, warning_prefix);
}

std::optional<std::string> RealDisk::host_name(const char* path) {
  // One look at the name as written; the folders are listed only when that
  // finds nothing.
  std::optional<std::string> name = names_.direct(path);
  if (!name || exists(*name)) return name;
  return names_.resolve(path);
}

std::FILE* RealDisk::open(const char* path, const char* mode) {
  const auto name = host_name(path);
  if (!name) {
    errno = ENOENT;
    return nullptr;
  }
  // Without O_NONBLOCK the open of a FIFO would wait for a writer.
  const int descriptor = ::open(name->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct ::stat found {};
  if (::fstat(descriptor, &found) != 0 || !S_ISREG(found.st_mode)) {
    const int reason = S_ISDIR(found.st_mode) ? EISDIR : kNotAFileError;
    ::close(descriptor);
    errno = reason;
    return nullptr;
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    return nullptr;
  }
  return stream_or_close(descriptor, mode);
}

std::optional<std::string> RealDisk::follow_links(const std::string& host_path,
                                                  std::string* refused_link) {
  // A loop or an overlong name in the folders above is the system's verdict
  // on the whole name.
  struct ::stat found {};
  if (::stat(host_path.c_str(), &found) != 0 && (errno == ELOOP || errno == ENAMETOOLONG)) {
    return std::nullopt;
  }
  std::string current = host_path;
  for (int hop = 0; hop <= kLinkFollowLimit; ++hop) {
    if (::lstat(current.c_str(), &found) != 0 || !S_ISLNK(found.st_mode)) return current;
    if (hop == kLinkFollowLimit) break;
    if (!link_may_be_followed(current, found)) {
      *refused_link = current;
      errno = EACCES;
      return std::nullopt;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) >= sizeof target) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
    // The link's text is a host name, relative to the link's own folder.
    const std::string link(target, static_cast<std::size_t>(length));
    current = link[0] == '/' ? link : folder_of(current) + "/" + link;
    if (current.size() >= PATH_MAX) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
  }
  errno = ELOOP;
  return std::nullopt;
}

FileStatus RealDisk::host_file_status(const char* host_path) {
  return RealDisk::file_status_in(kNoFolder, host_path);
}

FileStatus RealDisk::file_status_in(int folder, const char* host_path) {
  struct ::stat found {};
  FileStatus result;
  if (::fstatat(at_folder(folder), at_name(folder, host_path).c_str(), &found, 0) != 0) {
    return result;
  }
  result.kind = S_ISDIR(found.st_mode) ? PathKind::kDirectory : PathKind::kFile;
  result.regular = S_ISREG(found.st_mode);
  result.mode = found.st_mode & 07777;
  result.owner = found.st_uid;
  result.group = found.st_gid;
  result.device = found.st_dev;
  result.inode = found.st_ino;
  return result;
}

bool RealDisk::writable(int folder, const char* host_path) {
  // An open for writing that truncates nothing tells exactly what "wb"
  // would be allowed to do, for any user, root included.
  const int descriptor = ::openat(at_folder(folder), at_name(folder, host_path).c_str(),
                                  O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

std::FILE* RealDisk::open_in_place(const char* host_path) { return std::fopen(host_path, "wb"); }

std::FILE* RealDisk::create_beside(int folder, const char* host_target, std::string* name) {
  const std::string folder_path = folder_of(host_target);
  // A file of no name cannot be left behind by a run that is killed.
  const int unnamed = create_unnamed(folder, folder_path);
  if (unnamed >= 0) {
    name->clear();
    return stream_or_close(unnamed, "wb");
  }
  // O_EXCL neither follows a planted link nor opens a file that exists: a
  // taken name means another.
  const unsigned long process = static_cast<unsigned long>(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        folder_path + "/" + temporary_file_name(process, temporary_name_seed());
    const int descriptor =
        ::openat(at_folder(folder), at_name(folder, candidate).c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    std::FILE* file = stream_or_close(descriptor, "wb");
    if (file == nullptr) {
      const int reason = errno;
      ::unlinkat(at_folder(folder), at_name(folder, candidate).c_str(), 0);
      errno = reason;
      return nullptr;
    }
    *name = candidate;
    return file;
  }
  errno = EEXIST;
  return nullptr;
}

int RealDisk::give_name(std::FILE* file, int folder, const char* host_target, std::string* name) {
  const std::string source = descriptor_path(::fileno(file));
  const std::string folder_path = folder_of(host_target);
  const unsigned long process = static_cast<unsigned long>(::getpid());
  // linkat() never replaces a name that exists: a taken name means another.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        folder_path + "/" + temporary_file_name(process, temporary_name_seed());
    if (::linkat(AT_FDCWD, source.c_str(), at_folder(folder), at_name(folder, candidate).c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      *name = candidate;
      return 0;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

int RealDisk::adopt(std::FILE* file, const FileStatus& previous) {
  const int descriptor = ::fileno(file);
  if (previous.kind == PathKind::kMissing) {
    // The mode that fopen(..., "wb") would have given a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(descriptor, 0666 & ~mask);
  }
  // Only a privileged process may give a file away; a member of the file's
  // group may still give it that group. The owner goes first, since
  // changing it clears set-id bits.
  if (::fchown(descriptor, previous.owner, previous.group) != 0) {
    (void)!::fchown(descriptor, static_cast<uid_t>(-1), previous.group);
  }
  return ::fchmod(descriptor, previous.mode);
}

int RealDisk::sync(std::FILE* file) {
  if (std::fflush(file) != 0) return -1;
  return ::fsync(::fileno(file));
}

int RealDisk::rename(int folder, const char* from, const char* to) {
  return ::renameat(at_folder(folder), at_name(folder, from).c_str(), at_folder(folder),
                    at_name(folder, to).c_str());
}

int RealDisk::remove(int folder, const char* host_path) {
  return ::unlinkat(at_folder(folder), at_name(folder, host_path).c_str(), 0);
}

int RealDisk::sync_folder(int folder, const char* host_folder) {
  if (folder != kNoFolder) return ::fsync(folder);
  const int descriptor = ::open(host_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  const int result = ::fsync(descriptor);
  ::close(descriptor);
  return result;
}

void RealDisk::remove_left_temporaries(int folder, const char* host_folder) {
  const int listed = folder != kNoFolder ? ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                         : ::open(host_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* listing = ::fdopendir(listed);
  if (listing == nullptr) {
    ::close(listed);
    return;
  }
  while (const struct ::dirent* entry = ::readdir(listing)) {
    const std::optional<unsigned long> process = temporary_file_process(entry->d_name);
    if (!process) continue;
    // A maker still running, or a process that took its number since,
    // keeps the file: only one that is surely gone loses it.
    if (::kill(static_cast<pid_t>(*process), 0) == 0 || errno != ESRCH) continue;
    struct ::stat found {};
    if (::fstatat(::dirfd(listing), entry->d_name, &found, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(found.st_mode)) {
      ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

int RealDisk::open_folder(const char* host_folder, FileStatus* status) {
  int folder = ::open(host_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
  // A folder that may be searched but not read still gives a handle to
  // work in, though no lock: the system locks only what may be read.
  if (folder < 0 && errno == EACCES) folder = ::open(host_folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
  if (folder < 0) return kNoFolder;
  struct ::stat found {};
  if (::fstat(folder, &found) != 0) {
    ::close(folder);
    return kNoFolder;
  }
  status->kind = PathKind::kDirectory;
  status->mode = found.st_mode & 07777;
  status->owner = found.st_uid;
  status->group = found.st_gid;
  status->device = found.st_dev;
  status->inode = found.st_ino;
  return folder;
}

void RealDisk::close_folder(int folder) {
  if (folder != kNoFolder) ::close(folder);
}

int RealDisk::try_lock_folder(int folder) {
  if (folder == kNoFolder) return -1;
  while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Otherwise ENOLCK, EOPNOTSUPP and the like, a file system without
    // locks, or EBADF, a folder that may not be read.
    return errno == EWOULDBLOCK ? kFolderLockedElsewhere : -1;
  }
  return 0;
}

}  // namespace platform

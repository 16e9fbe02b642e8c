// The file layer on Windows. Drive letters, backslashes and names of any
// letter case are the file system's own there, so every name goes to it as
// written. Files are always opened in binary mode: the programs drop the CR
// of a CR LF pair themselves, and a Ctrl-Z in a text file must not end it
// early, so what is read and written is byte for byte what any host sees.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/disk.h"

namespace platform {

namespace {

// How long a replacement waits for a target another program holds open.
constexpr int kMoveAttempts = 40;
constexpr DWORD kMoveRetryMilliseconds = 25;

// errno for the reasons a Windows call gives that the callers tell apart.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    default: return EIO;
  }
}

// Opens `path` to ask about it, never to read or write it; folders too.
HANDLE open_for_query(const char* path) {
  return ::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The start of the last component of `path`: after the last separator, or
// after "X:" when there is none ("C:name" is `name` in drive C's current
// folder).
std::size_t last_component(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos) return separator + 1;
  if (path.size() >= 2 && path[1] == ':') return 2;
  return 0;
}

// What tells this process's temporary names from another's.
unsigned long long temporary_name_seed() {
  return (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^ ::GetTickCount64();
}

}  // namespace

DriveMap host_drive_map(std::FILE*, const char*) { return {}; }

std::optional<std::string> RealDisk::host_name(const char* path) { return std::string(path); }

std::FILE* RealDisk::open(const char* path, const char* mode) {
  std::string binary = mode;
  if (binary.find('b') == std::string::npos) binary += 'b';
  return std::fopen(path, binary.c_str());
}

int RealDisk::rename(int, const char* from, const char* to) {
  // One call that takes the place of an existing target, as rename() does
  // on POSIX, and returns only once the move is on the disk, so no folder
  // needs a sync afterwards. ReplaceFile would keep more of the previous
  // file's metadata, but refuses a target that does not exist yet and needs
  // a second path for it; a new output file and a replaced one go the same
  // way here.
  //
  // A file that another program has open cannot be replaced; such a hold is
  // mostly short (another run asking about the file, a virus scanner, the
  // mailer reading it), so the move is tried again for about a second before
  // the run gives up. The target stays whole meanwhile.
  for (int attempt = 0;; ++attempt) {
    if (::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    const DWORD error = ::GetLastError();
    const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (!held || attempt == kMoveAttempts) {
      errno = errno_of(error);
      return -1;
    }
    ::Sleep(kMoveRetryMilliseconds);
  }
}

int RealDisk::remove(int, const char* path) { return std::remove(path); }

FileStatus RealDisk::host_file_status(const char* path) {
  FileStatus result;
  const HANDLE handle = open_for_query(path);
  if (handle == INVALID_HANDLE_VALUE) return result;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
  // A console or the NUL device is written in place, like a POSIX device.
  const DWORD type = ::GetFileType(handle);
  ::CloseHandle(handle);
  if (!known) {
    if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) return result;
    result.kind = PathKind::kFile;
    return result;
  }
  const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  result.kind = folder ? PathKind::kDirectory : PathKind::kFile;
  result.regular = !folder && type == FILE_TYPE_DISK;
  // Volume and file index tell two names of one file apart, as device and
  // inode do on POSIX.
  result.device = information.dwVolumeSerialNumber;
  result.inode = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
                 information.nFileIndexLow;
  return result;
}

// Links are the file system's own business on Windows.
std::optional<std::string> RealDisk::follow_links(const std::string& path, std::string*) {
  return path;
}

std::FILE* RealDisk::open_in_place(const char* path) { return std::fopen(path, "wb"); }

FileStatus RealDisk::file_status_in(int /*folder*/, const char* path) {
  return host_file_status(path);
}

bool RealDisk::writable(int /*folder*/, const char* path) {
  // A file with the read-only attribute is refused whoever runs the program
  // (an administrator's open for writing would not be).
  const DWORD attributes = ::GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return false;
  }
  // An open for writing that truncates nothing: refused for a file that
  // another program holds locked.
  // It shares everything, so that it never stands in the way of another
  // run's replacement of the same file.
  const HANDLE handle =
      ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

std::FILE* RealDisk::create_beside(int, const char* target, std::string* name) {
  const std::string folder(target, last_component(target));
  // _O_EXCL: a name that exists, file or link, is never opened; another
  // name is tried instead.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        folder + temporary_file_name(::GetCurrentProcessId(), temporary_name_seed());
    const int descriptor = ::_open(candidate.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                                   _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    std::FILE* file = ::_fdopen(descriptor, "wb");
    if (file == nullptr) {
      const int reason = errno;
      ::_close(descriptor);
      ::_unlink(candidate.c_str());
      errno = reason;
      return nullptr;
    }
    *name = candidate;
    return file;
  }
  errno = EEXIST;
  return nullptr;
}

// create_beside() always names its file here.
int RealDisk::give_name(std::FILE*, int, const char*, std::string*) {
  errno = EINVAL;
  return -1;
}

// A new file gets the folder's usual attributes and access rights; a
// read-only target was refused before.
int RealDisk::adopt(std::FILE*, const FileStatus&) { return 0; }

int RealDisk::sync(std::FILE* file) {
  if (std::fflush(file) != 0) return -1;
  return ::_commit(::_fileno(file));
}

// The rename writes through (see rename above).
int RealDisk::sync_folder(int, const char*) { return 0; }

// Without a folder lock there is no moment at which another run's file is
// known to be no longer in use.
void RealDisk::remove_left_temporaries(int, const char*) {}

// Two runs replacing one file take turns in the move itself.
int RealDisk::open_folder(const char*, FileStatus*) { return kNoFolder; }
void RealDisk::close_folder(int) {}
int RealDisk::try_lock_folder(int) { return -1; }

}  // namespace platform

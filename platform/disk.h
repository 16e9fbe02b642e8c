// The programs' only door to the file system. Every open, read, write,
// sync, close, rename, removal and status query goes through a Disk, so that
// tests can make any one of them fail on purpose (see
// tests/support/failing_disk.h).
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "host_names.h"

namespace platform {

// What a file-status query found at a path.
enum class PathKind { kMissing, kFile, kDirectory };

// What a file-status query tells about an existing file, links followed.
struct FileStatus {
  PathKind kind = PathKind::kMissing;
  bool regular = false;  // a plain file, not a device, FIFO or socket
  unsigned mode = 0;     // permission bits
  unsigned owner = 0;
  unsigned group = 0;
  unsigned long long device = 0;  // with `inode`, tells two names of one file
  unsigned long long inode = 0;
};

class Disk {
 public:
  virtual ~Disk() = default;

  // fopen(); nullptr when the file cannot be opened, errno telling why.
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

  // The same query, with what a replacement must keep of the file.
  virtual FileStatus status(const char* path) = 0;
  // The name that `path` finally stands for once its symbolic links are
  // followed; the path itself when it is no link.
  virtual std::string follow_links(const std::string& path) = 0;
  // Whether an existing file may be opened for writing by this process.
  virtual bool writable(const char* path) = 0;
  // Creates a new file of a unique, short name in the folder of `target`,
  // never following a link and never reusing an existing name, open for
  // binary writing; its name goes to `name`. nullptr (errno set) on failure.
  virtual std::FILE* create_beside(const char* target, std::string* name) = 0;
  // Gives a new file the owner and mode of `previous` (the owner only where
  // this process may set it), or the mode a newly created file gets when
  // there was none. 0 on success.
  virtual int adopt(std::FILE* file, const FileStatus& previous) = 0;
  // Flushes the stream and has the system put its data on the disk.
  virtual int sync(std::FILE* file) = 0;
  // Has the system put a folder's entries (a rename) on the disk.
  virtual int sync_folder(const char* folder) = 0;
};

// The drives of the names the programs are given. On a POSIX host, those
// that CORVANE_DRIVES maps, an entry it cannot use reported on `warnings`;
// on Windows none, since the file system there has drive letters of its own.
DriveMap host_drive_map(std::FILE* warnings);

// The disk of the running system, through stdio and the host's own calls.
// On a POSIX host every name is taken as DOS and OS/2 take it (see
// host_names.h); on Windows names reach the file system as written, and
// every file is opened in binary mode, so that the bytes read and written
// are those of any other host.
class RealDisk : public Disk {
 public:
#ifdef _WIN32
  explicit RealDisk(DriveMap = {}) {}
#else
  explicit RealDisk(DriveMap drives = {}) : names_(std::move(drives)) {}
#endif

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
  FileStatus status(const char* path) override;
  std::string follow_links(const std::string& path) override;
  bool writable(const char* path) override;
  std::FILE* create_beside(const char* target, std::string* name) override;
  int adopt(std::FILE* file, const FileStatus& previous) override;
  int sync(std::FILE* file) override;
  int sync_folder(const char* folder) override;

 private:
#ifndef _WIN32
  // The host name of `path`: as written when that exists, else matched
  // folder by folder; nothing on a drive that is not mapped.
  std::optional<std::string> host(const char* path) const;

  HostNames names_;
#endif
};

// The folder part of a path, "." when it has none ("a/b" gives "a", "/b" gives "/").
std::string folder_of(const std::string& path);

}  // namespace platform

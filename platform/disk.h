// The programs' only door to the file system. Every open, read, write,
// sync, close, rename, removal, lock and status query goes through a Disk,
// so that tests can make any one of them fail on purpose (see
// tests/support/failing_disk.h).
//
// Two kinds of names meet here. Files to read are named as the programs are
// given them, DOS and OS/2 names (host_names.h), and each call resolves its
// name. An output file's name is resolved once, by host_name(), and from then
// on every call of the replacement takes that host name: a name read from a
// link is the host's own and must never be taken as a DOS name again.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host_names.h"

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

// What try_lock_folder() returns while another run holds the lock.
constexpr int kFolderLockedElsewhere = -2;
// A folder that could not be opened: the calls take the whole names.
constexpr int kNoFolder = -1;

// The errno of an open for reading that found a device, FIFO or socket: no
// file to read, since reading it could wait or go on for ever.
constexpr int kNotAFileError = EINVAL;

class Disk {
 public:
  virtual ~Disk() = default;

  // --- Files to read, named as the programs are given them.

  // Opens an existing regular file for reading (fopen()); nullptr when it
  // cannot be opened, errno telling why: ENOENT or ENOTDIR when there is no
  // such file, kNotAFileError for a device, FIFO or socket.
  virtual std::FILE* open(const char* path, const char* mode) = 0;
  // fread(); a short count with error() true is a read error.
  virtual std::size_t read(void* data, std::size_t size, std::size_t count, std::FILE* file) = 0;
  virtual bool error(std::FILE* file) = 0;
  // fclose(), which also flushes; 0 on success.
  virtual int close(std::FILE* file) = 0;
  // Whether the path exists and whether it is a directory.
  virtual PathKind path_kind(const char* path) = 0;
  // The host name that a name given to the programs stands for, resolved
  // once; nothing for a name on a drive that is not mapped.
  virtual std::optional<std::string> host_name(const char* path) = 0;

  // --- Files to write: every name below is a host name. A call that takes
  // a `folder` works in that folder, opened once by open_folder(), where it
  // is not kNoFolder: the last component of each name is taken there, so a
  // link on the way that changes meanwhile cannot move the call elsewhere.

  // The file that `host_path` finally stands for once its symbolic links
  // are followed, as the system follows them; the path itself when it is no
  // link. Nothing, errno set (ELOOP, ENAMETOOLONG), when the system could not
  // follow them: a loop, too many links, a name too long. Nothing, errno
  // EACCES and the link's name in `refused_link`, for a link in a sticky
  // folder that anyone may write whose owner is neither the folder's owner
  // nor this user: the system's own rule for such folders.
  virtual std::optional<std::string> follow_links(const std::string& host_path,
                                                  std::string* refused_link) = 0;
  // The status of a host name, links followed.
  virtual FileStatus host_file_status(const char* host_path) = 0;
  // The same, with the name's last component taken in the open `folder`
  // unless that is kNoFolder: the file looked at is the one in the folder
  // that will be written, whatever links on the way do meanwhile.
  virtual FileStatus file_status_in(int folder, const char* host_path) = 0;
  // Whether an existing file may be opened for writing by this process; its
  // name taken as file_status_in() takes it.
  virtual bool writable(int folder, const char* host_path) = 0;
  // Opens a device or FIFO for writing in place ("wb").
  virtual std::FILE* open_in_place(const char* host_path) = 0;
  // Creates a new file in the folder of `host_target`, open for binary
  // writing, never following a link and never reusing an existing name.
  // Where the system allows it the file has no name yet and `name` is left
  // empty; otherwise its unique, short name goes to `name`. nullptr (errno
  // set) on failure.
  virtual std::FILE* create_beside(int folder, const char* host_target, std::string* name) = 0;
  // Gives a file that create_beside() made without a name a new unique name
  // in the folder of `host_target`. 0 on success.
  virtual int give_name(std::FILE* file, int folder, const char* host_target,
                        std::string* name) = 0;
  // Gives a new file the owner, group and mode of `previous` (owner and
  // group where this process may set them, else the group alone where it
  // may), or the mode a newly created file gets when there was none. 0 on
  // success.
  virtual int adopt(std::FILE* file, const FileStatus& previous) = 0;
  // fwrite(); complete only when every item was written.
  virtual std::size_t write(const void* data, std::size_t size, std::size_t count,
                            std::FILE* file) = 0;
  // ftell(); -1 on failure.
  virtual long tell(std::FILE* file) = 0;
  // Flushes the stream and has the system put its data on the disk.
  virtual int sync(std::FILE* file) = 0;
  // rename() over an existing file, both names in one folder; 0 on success.
  virtual int rename(int folder, const char* from, const char* to) = 0;
  // remove(); 0 on success.
  virtual int remove(int folder, const char* host_path) = 0;
  // Has the system put a folder's entries (a rename) on the disk.
  virtual int sync_folder(int folder, const char* host_folder) = 0;
  // Removes the new files that runs which have ended (a run killed between
  // its create and its rename) left in a folder under a temporary name;
  // called with the folder's lock held, so no run is writing one there.
  virtual void remove_left_temporaries(int folder, const char* host_folder) = 0;
  // Opens a folder to work in and to lock, with its device and inode in
  // `status`; kNoFolder where it cannot be opened or the system has no such
  // handles (the calls then take the whole names).
  virtual int open_folder(const char* host_folder, FileStatus* status) = 0;
  // Closes it, and with it the lock this process took on it.
  virtual void close_folder(int folder) = 0;
  // Takes this process's advisory lock on an open folder, which every
  // replacement in that folder takes, without waiting for it: 0 once taken;
  // kFolderLockedElsewhere while another run holds it; -1 where the folder
  // or its file system takes no locks (the replacement then goes on
  // without one).
  virtual int try_lock_folder(int folder) = 0;
};

// The drives of the names the programs are given. On a POSIX host, those
// that CORVANE_DRIVES maps, an entry it cannot use reported on `warnings`;
// on Windows none, since the file system there has drive letters of its own.
// Each report starts with `warning_prefix`.
DriveMap host_drive_map(std::FILE* warnings, const char* warning_prefix = "");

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
  int close(std::FILE* file) override;
  PathKind path_kind(const char* path) override;
  std::optional<std::string> host_name(const char* path) override;

  std::optional<std::string> follow_links(const std::string& host_path,
                                          std::string* refused_link) override;
  FileStatus host_file_status(const char* host_path) override;
  FileStatus file_status_in(int folder, const char* host_path) override;
  bool writable(int folder, const char* host_path) override;
  std::FILE* open_in_place(const char* host_path) override;
  std::FILE* create_beside(int folder, const char* host_target, std::string* name) override;
  int give_name(std::FILE* file, int folder, const char* host_target, std::string* name) override;
  int adopt(std::FILE* file, const FileStatus& previous) override;
  std::size_t write(const void* data, std::size_t size, std::size_t count,
                    std::FILE* file) override;
  long tell(std::FILE* file) override;
  int sync(std::FILE* file) override;
  int rename(int folder, const char* from, const char* to) override;
  int remove(int folder, const char* host_path) override;
  int sync_folder(int folder, const char* host_folder) override;
  void remove_left_temporaries(int folder, const char* host_folder) override;
  int open_folder(const char* host_folder, FileStatus* status) override;
  void close_folder(int folder) override;
  int try_lock_folder(int folder) override;

#ifndef _WIN32
 private:
  HostNames names_;
#endif
};

// The folder part of a path, "." when it has none ("a/b" gives "a", "/b" gives "/").
std::string folder_of(const std::string& path);
// The last component of a path ("a/b" gives "b").
std::string name_in_folder(const std::string& path);

// A name for a new file beside an output: ".cv-", the number of the process
// that makes it, "-" and six letters or digits, from `seed` (the time) and a
// number that grows with each call, so that it differs between calls and
// between processes; whether it is free only its exclusive creation tells.
// The process number tells a later run whether the file's maker has ended.
std::string temporary_file_name(unsigned long process, unsigned long long seed);
// What such a name starts with for `process`.
std::string temporary_file_prefix(unsigned long process);
// The number of the process that made a file of such a name; nothing for
// any other name.
std::optional<unsigned long> temporary_file_process(std::string_view name);

}  // namespace platform

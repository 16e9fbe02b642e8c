// Puts a new version of an output file in place as a whole or not at all,
// the way careful tools do it: the bytes go to a new file in the target's
// folder (of no name where the system allows it, else of a unique name that
// never existed, never through a link), are put on the disk, and only then
// does that file take the target's name with one rename. At every moment
// the target holds either the previous file or one complete new one; after
// any failure nothing is left behind. The new file keeps the previous one's
// mode, and its owner and group where the process may set them.
//
// Every replacement holds its folder's lock from the moment its name is
// resolved to the rename, so runs that write one file, under any spelling,
// take turns. A lock that another run holds is waited for 30 seconds, or
// as many as CORVANE_LOCK_WAIT says, with a line on standard error; then
// open() fails. Several replacements of one run may be committed together:
// all are written and synced before the first rename.
//
// Every step from the new file's creation to its rename and the folder's
// sync works in the one folder that was opened and locked.
//
// The name is resolved once, as DOS and OS/2 resolve it; a symbolic link is
// then followed as the system follows it, and the file it names is replaced,
// the link staying a link. A link the system cannot follow is refused. A
// device or FIFO is written in place: it is no file to replace. A file this
// process may not write is refused, and so is a regular file in a folder
// that takes no new files: it is never rewritten in place, which could cut
// or blend it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/disk.h"

namespace platform {

class FileReplacement {
 public:
  FileReplacement(Disk& disk, std::string target);
  ~FileReplacement();  // an uncommitted replacement is abandoned
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Makes open() refuse a target that is the same file as `input`, so that
  // a run never replaces what it reads.
  void keep_apart_from(std::string input);

  // Starts the line said while another run's lock is waited for with
  // `prefix` ("cvtool: "), for a program whose every message on standard
  // error starts so; `prefix` must outlive the replacement.
  void set_wait_note_prefix(const char* prefix) { wait_note_prefix_ = prefix; }

  // Resolves the targets of `files` and takes their folders' locks, in one
  // order that every run follows (by device and inode), so that two runs
  // that write into the same two folders never wait for each other. A run
  // that writes several files calls it before it opens the first; open()
  // then fails for a file whose name or lock could not be had.
  static void lock_together(std::initializer_list<FileReplacement*> files);

  // Creates the new file (or opens a device in place). Fails, touching
  // nothing, when the name is empty, names a folder or the input, or the
  // file cannot be written or created.
  bool open();
  // Why open() failed, in words for a message line ("its folder does not
  // allow new files"), where the program's own message does not say it;
  // empty otherwise.
  const std::string& failure_reason() const { return failure_reason_; }
  // One fwrite(); true when all `count` items were written.
  bool write(const void* data, std::size_t size, std::size_t count);
  // Bytes written so far; -1 on failure.
  long tell();
  // Puts the data on the disk and closes the file (a file of no name stays
  // open until commit() names it); true on success.
  bool close();
  // Gives the closed file the target's name; true on success.
  bool commit();
  // Closes and removes the new file, leaving the target as it was.
  void abandon();

  // Gives every closed file of `files` its target's name, in the order
  // given, with the handled signals held from the first name to the last
  // folder sync. Any failure before the first rename leaves every target as
  // it was; the file that failed goes to `failed` when it is given.
  static bool commit_together(std::initializer_list<FileReplacement*> files,
                              const FileReplacement** failed = nullptr);

 private:
  bool resolve();
  int wait_for_folder_lock(int folder, const std::string& folder_path);
  bool take_folder_lock(const std::string& folder_path);
  bool in_locked_folder() const;
  void release_folder_lock();
  bool name_new_file();
  void forget_temporary();

  Disk& disk_;
  std::string target_;
  std::string input_;
  std::string destination_;    // the target's host name, its links followed
  std::string temporary_;      // empty while the new file has no name
  int temporary_number_ = -1;  // as the run guard knows it
  FileStatus previous_;
  std::FILE* file_ = nullptr;
  bool closed_ = false;  // synced; a file of no name is still open
  bool in_place_ = false;
  bool holds_lock_ = false;
  int folder_ = kNoFolder;  // the open folder written in, while the lock is held
  unsigned long long lock_device_ = 0, lock_inode_ = 0;
  long written_ = 0;  // bytes written in place, where a device cannot tell
  std::string failure_reason_;
  const char* wait_note_prefix_ = "";
  enum class Resolution { kNotYet, kDone, kFailed };
  Resolution resolution_ = Resolution::kNotYet;
  std::string locked_folder_;  // the host folder whose lock was taken
};

}  // namespace platform

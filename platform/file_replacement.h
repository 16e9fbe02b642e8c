// Puts a new version of an output file in place as a whole or not at all,
// the way careful tools do it: the bytes go to a new file of a unique name
// in the target's folder (never a name that exists, never through a link),
// are put on the disk, and only then does that file take the target's name
// with one rename. At every moment the target holds either the previous
// file or one complete new one; after any failure the temporary file is
// removed. The new file keeps the previous one's mode (and owner, where the
// process may set it).
//
// Targets that cannot be replaced that way are treated as an ordinary
// open for writing ("wb") would treat them: a link is followed and the file
// it names is replaced, the link staying a link; a device or FIFO is written
// in place; a file this process may not write is refused; a folder that
// cannot take a new file has its writable target written in place.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "disk.h"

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

  // Creates the temporary file (or opens a device in place). Fails, touching
  // nothing, when the name is empty, names a folder or the input, or the
  // file cannot be written or created.
  bool open();
  // One fwrite(); true when all `count` items were written.
  bool write(const void* data, std::size_t size, std::size_t count);
  // Bytes written so far; -1 on failure.
  long tell();
  // Puts the data on the disk and closes the file; true on success.
  bool close();
  // Gives the closed file the target's name; true on success.
  bool commit();
  // Closes and removes the temporary file, leaving the target as it was.
  void abandon();

 private:
  bool open_in_place();

  Disk& disk_;
  std::string target_;
  std::string input_;
  std::string destination_;  // the target with its links followed
  std::string temporary_;    // empty while nothing was created
  FileStatus previous_;
  std::FILE* file_ = nullptr;
  bool in_place_ = false;
  long written_ = 0;  // bytes written in place, where a device cannot tell
};

}  // namespace platform

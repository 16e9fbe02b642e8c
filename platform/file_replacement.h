// Puts a new version of an output file in place as a whole or not at all.
// The bytes go to a temporary file beside the target, which takes the
// target's name only after it was completely written and closed; until then,
// and after any failure, the previous file of that name stays as it was and
// the temporary file is removed.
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

  // Creates the temporary file. Fails when the target names a directory or
  // the temporary file cannot be created (a folder that does not exist).
  bool open();
  // One fwrite(); true when all `count` items were written.
  bool write(const void* data, std::size_t size, std::size_t count);
  // Bytes written so far; -1 on failure.
  long tell();
  // Flushes and closes the temporary file; true on success.
  bool close();
  // Gives the closed temporary file the target's name; true on success.
  bool commit();
  // Closes and removes the temporary file, leaving the target as it was.
  void abandon();

 private:
  Disk& disk_;
  std::string target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool created_ = false;  // the temporary file exists on disk
};

}  // namespace platform

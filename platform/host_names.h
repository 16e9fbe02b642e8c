// DOS and OS/2 names on a POSIX host. The mailer's configuration names its
// files and folders as DOS does ("C:\Mailer\Netmail", "CORVANE.CFG"), while
// a node tree copied to Linux keeps whatever letter case it had. Every name
// the programs use is turned into a host name here, and only here:
// - "\" and "/" both separate components, and repeated separators count as
//   one;
// - a component matches a folder entry whatever its ASCII letter case: an
//   exact match wins, and of several entries that differ only in case the
//   first in byte order is taken, so the result never depends on the order
//   of a folder listing; a component that matches nothing stays as written
//   (the name of a file yet to be created), and so does one in a folder
//   that may be searched but not listed, which is said once;
// - "X:" at the start names a drive, mapped to a host folder by
//   CORVANE_DRIVES ("C=/srv/dos/c;D=/mnt/fido"); "X:name" starts at the
//   drive's root, and ".." never leads out of it. A drive that is not mapped
//   holds nothing;
// - any other name is taken from the current folder, or from the host's
//   root when it starts with a separator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The host folder of each drive letter A to Z; empty when not mapped.
struct DriveMap {
  std::array<std::string, 26> folders{};
  // Where the first name on a drive that no entry maps is reported; not at
  // all when null.
  std::FILE* warnings = nullptr;
  // Put in front of each such report: the program's own name, where its
  // messages carry one.
  const char* warning_prefix = "";

  std::string& operator[](std::size_t drive) { return folders[drive]; }
  const std::string& operator[](std::size_t drive) const { return folders[drive]; }
  friend bool operator==(const DriveMap& a, const DriveMap& b) { return a.folders == b.folders; }
};

// Reads a CORVANE_DRIVES value (nullptr when the variable is not set). An
// entry that is not one letter, '=' and a non-empty folder is reported once
// on `warnings`, quoted, and skipped; so is a second entry for a drive. A
// mapping to a folder that does not exist, and one that holds ":X=" as a
// list in the form of PATH would, is reported and kept. The first name on a
// drive that no entry maps is reported there too, when it is used.
DriveMap read_drive_map(const char* value, std::FILE* warnings, const char* warning_prefix = "");

class HostNames {
 public:
  explicit HostNames(DriveMap drives = {}) : drives_(std::move(drives)) {}

  // The host name of `name` as far as it can be told without asking the
  // file system: separators and drive mapped, letter case as written.
  // Nothing for a name on a drive that is not mapped.
  std::optional<std::string> direct(const std::string& name) const;
  // The host name of `name` with each component matched against the
  // entries of its folder; nothing for a drive that is not mapped.
  std::optional<std::string> resolve(const std::string& name) const;

 private:
  // Reports the drive of `name`, which no entry maps, unless one was
  // reported before: once a run is enough to say what to set.
  void report_unmapped_drive(const std::string& name) const;

  // Says that letter case cannot be matched in a folder that may be
  // searched but not listed, once for each such folder.
  void report_unlisted_folder(const std::string& folder) const;

  DriveMap drives_;
  mutable bool unmapped_drive_reported_ = false;
  mutable std::vector<std::string> unlisted_folders_reported_;
};

}  // namespace platform

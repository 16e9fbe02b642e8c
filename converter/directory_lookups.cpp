/*
 * Answers a directory argument from memory where it can: first by the argument's own text, then by
 * the directory text it comes to, and asks the disk only when both searches fail. A returned
 * reference holds only until the next call, which may grow seen_ or overwrite fresh_.
 */
#include "converter/directory_lookups.h"

#include "converter/text_operations.h"

namespace converter {

namespace {

// Differently written arguments can share one directory text, as when only a trailing separator
// differs.
platform::PathKind kind_of(platform::Disk& disk, const std::vector<DirectoryLookup>& seen,
                           const std::string& directory) {
  for (const DirectoryLookup& lookup : seen) {
    if (lookup.directory == directory) return lookup.kind;
  }
  return disk.path_kind(directory.c_str());
}

}  // namespace

const DirectoryLookup& DirectoryLookups::look_up(platform::Disk& disk, std::string_view argument) {
  for (const DirectoryLookup& seen : seen_) {
    if (same_text(seen.argument, argument)) return seen;
  }
  // An argument not seen before, which is rare.
  fresh_.argument.assign(argument);
  fresh_.directory.assign(argument);
  trim_drop_slash_and_capitalize(fresh_.directory);
  fresh_.kind = kind_of(disk, seen_, fresh_.directory);
  if (fresh_.kind == platform::PathKind::kDirectory) {
    fresh_.stored = fresh_.directory;
    trim_add_backslash_and_capitalize(*fresh_.stored);
  } else {
    fresh_.stored.reset();
  }
  if (seen_.size() < kDirectoriesRemembered) return seen_.emplace_back(fresh_);
  return fresh_;
}

}  // namespace converter

// What the Hold, NetFile and NetMail arguments of one run came to,
// remembered alike by the converter and by cvtool check.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace converter {

// A configuration names the same few directories again and again; a run
// looks each up once. Beyond this many different arguments, further ones are
// looked up every time, so memory stays the same whatever the input.
inline constexpr std::size_t kDirectoriesRemembered = 64;

struct DirectoryLookup {
  std::string argument;   // as written, from its first non-blank character
  std::string directory;  // the text looked up: no trailing separator, words capitalised
  platform::PathKind kind{};
  // The text the record stores: the directory with a trailing backslash;
  // none unless the disk holds a directory there.
  std::optional<std::string> stored;
};

class DirectoryLookups {
 public:
  // What `argument` (from its first non-blank character, not empty) comes
  // to: remembered, or made now. The disk is asked only for a directory
  // text that no remembered argument came to.
  const DirectoryLookup& look_up(platform::Disk& disk, std::string_view argument);

  std::size_t remembered() const { return seen_.size(); }

 private:
  std::vector<DirectoryLookup> seen_;  // at most kDirectoriesRemembered
  DirectoryLookup fresh_;              // one more, once seen_ is full; its storage reused
};

}  // namespace converter

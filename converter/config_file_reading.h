// How the configuration files of one run are read, apart from any build:
// each file and each Include opened, refused or passed over, line by line
// with the text reader, keyword lines handed to whoever takes them. The
// converter takes them into its record; cvtool check takes them to check
// them, and watches everything else the reading does through an observer,
// so the two can never open, follow or stop differently.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "converter/keyword_match.h"
#include "platform/disk.h"
#include "platform/text_reader.h"

namespace converter {

// Why an Include line was passed over without a file read.
enum class IncludePassedOver {
  kMissing,  // no such file (ENOENT or ENOTDIR on open)
  kFolder,
  kTooDeep,  // kMaxIncludeDepth
  kTooMany,  // kMaxIncludesRead
};

// Why a run stopped with "Unable to read <path>".
enum class ReadStop {
  kCannotOpen,  // there, but open refused it: rights, a link loop, a device or FIFO
  kCannotRead,  // opened, but not read to its end
};

// Told of each step of the reading. Every call does nothing unless
// overridden; the programs set no observer at all.
class ConfigReadObserver {
 public:
  virtual ~ConfigReadObserver() = default;
  // A file is open and its lines follow, until file_ended().
  virtual void file_started(const std::string& /*path*/) {}
  virtual void file_ended() {}
  // Every piece read, before it is taken or passed over; `keyword` is the
  // one it starts with (match_keyword), none for a line passed over.
  virtual void line_read(const platform::TextReader::Line& /*piece*/,
                         std::optional<Keyword> /*keyword*/) {}
  // `name` as the Include line wrote it (after its leading blanks), `path`
  // as it was looked for.
  virtual void include_passed_over(const char* /*name*/, const std::string& /*path*/,
                                   IncludePassedOver /*why*/) {}
  // Just before the run ends with FatalError.
  virtual void run_stopped(const std::string& /*path*/, ReadStop /*why*/) {}
};

// A keyword's argument: the text right after the keyword to the end of the
// line or to its first zero byte, whichever comes first, zero-terminated.
struct KeywordArgument {
  const char* text;
  std::size_t length;  // characters before the terminating zero

  // The argument from `at`, a place within it, to its end.
  std::string_view from(const char* at) const {
    return std::string_view(at, length - static_cast<std::size_t>(at - text));
  }
};

// Takes each keyword line other than Include, which the reading follows.
class KeywordLineTaker {
 public:
  virtual ~KeywordLineTaker() = default;
  virtual void take_keyword_line(Keyword keyword, KeywordArgument argument) = 0;
};

// The reading's part of one run.
struct ConfigFiles {
  platform::Disk& disk;
  std::FILE* out;  // where the run's stop is printed; null: nowhere
  const std::optional<std::string>& home;
  int& includes_read;  // Include lines followed so far in this run
  KeywordLineTaker& taker;
  ConfigReadObserver* observer = nullptr;
};

// Reads `path` as named (no home directory in front) at nesting level
// `depth`. A missing file or a folder is passed over in silence; a file that
// exists but cannot be opened or read ends the run through fatal_error
// ("Unable to read <path>").
void read_config_path(ConfigFiles& files, const std::string& path, int depth);

// Follows the Include line with `argument` in a file at level `depth`, unless
// a limit passes it over: reads home + the name.
void follow_include(ConfigFiles& files, const char* argument, int depth);

}  // namespace converter
